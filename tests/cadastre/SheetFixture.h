// What the ownership-sheet tests share: a search double answering from tables, a scripted
// validation window that records what it was shown, and bank documents with sheets built
// in a few lines.
#pragma once

#include "LandComparative.h"
#include "Modules.h"

#include "BankData.h"
#include "BankReview.h"
#include "Cp1250.h"
#include "HookGuard.h"
#include "Katastr.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "RulesTestSupport.h"
#include "SheetValidation.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sheettest {

// Copies the stored bytes without converting them, so expected texts with Czech letters have to be
// written with _cz, not as plain UTF-8 literals.
inline std::string Str(const TQXString &s)
{
    return std::string(s.ToCharPtr(), s.Length());
}

// A missing list gives an empty result. An element that is not a data object stays in as a null
// pointer, so positions match those in the list.
inline std::vector<TQXDataObject *> Elements(TQXDataObject *owner, const char *list)
{
    std::vector<TQXDataObject *> out;
    TQXList *l = owner->GetList(list);
    for (uint16_t i = 0; l && i < l->GetSize(); ++i)
        out.push_back(dynamic_cast<TQXDataObject *>(l->GetItem(i)));
    return out;
}

// Answers from tables by the searched values joined with "|"; a key in Failing fails as the
// transport would, appending its text. Every search is recorded.
class TSearchDouble : public IKatastrSearch {
public:
    // Keys hold the searched values only, without the leading word of the call. An empty value
    // keeps its bar: parcel 45 without a subdivision in area 727121 is "727121|45|".
    std::map<std::string, std::vector<ISKNParcelaDef>> Parcels;
    std::map<std::string, std::vector<ISKNStavbaDef>> Buildings;
    std::map<std::string, std::vector<ISKNJednotkaDef>> Units;
    std::map<std::string, std::vector<ISKNSubjektDef>> Persons;
    // Shared by all four searches and free of the leading word, so a key here fails every kind of
    // search whose joined values are the same.
    std::set<std::string> Failing;
    // Keeps the leading word, as in "parcel 727121|45|", so a test can check both the kind and the
    // order of the searches.
    std::vector<std::string> Calls;

    bool SearchParcels(const TQXString &ku, const TQXString &stem, const TQXString &sub, TQXString &error,
                       std::vector<ISKNParcelaDef> &records) override
    {
        return Answer("parcel " + Str(ku) + "|" + Str(stem) + "|" + Str(sub), Parcels, error, records);
    }
    bool SearchBuildings(const TQXString &part, const TQXString &type, const TQXString &number, TQXString &error,
                         std::vector<ISKNStavbaDef> &records) override
    {
        return Answer("building " + Str(part) + "|" + Str(type) + "|" + Str(number), Buildings, error, records);
    }
    bool SearchUnits(const TQXString &building, const TQXString &house, const TQXString &unit, TQXString &error,
                     std::vector<ISKNJednotkaDef> &records) override
    {
        return Answer("unit " + Str(building) + "|" + Str(house) + "|" + Str(unit), Units, error, records);
    }
    // The kind is part of the key, so the same number can be answered differently for each kind of
    // person.
    bool SearchPersons(const TQXString &number, int kind, TQXString &error,
                       std::vector<ISKNSubjektDef> &records) override
    {
        return Answer("person " + Str(number) + "|" + std::to_string(kind), Persons, error, records);
    }

private:
    template <class R>
    bool Answer(const std::string &call, const std::map<std::string, std::vector<R>> &table, TQXString &error,
                std::vector<R> &records)
    {
        // Recorded before anything is decided, so failing and empty searches appear in Calls as
        // well.
        Calls.push_back(call);
        records.clear();
        // Cuts at the first space only. The leading word has none, so spaces inside the searched
        // values survive.
        const std::string key = call.substr(call.find(' ') + 1);
        // Checked before the table: a key present in both fails and returns no records.
        if (Failing.count(key)) {
            error += "Spojení se službou katastru selhalo"_cz;
            return false;
        }
        if (auto found = table.find(key); found != table.end())
            records = found->second;
        // Finding nothing also returns false but leaves the error text as it was; only a failed
        // search adds to it. The caller needs that text to tell the two apart.
        return !records.empty();
    }
};

// Records every call as a line; choices are answered from Answers in order (-1 when none is
// left). A choice line lists the records offered.
class TEvalDouble : public IKatastrEval {
public:
    std::vector<std::string> Lines;
    // One queue for persons and parcels together, so a test must line up its answers in the order
    // in which the choices will come.
    std::deque<int> Answers;
    // One entry for each call of ShowProblems; Lines gets just the word "problems" to mark when it
    // happened.
    std::vector<std::vector<std::string>> Problems;

    void StartValidation(int total) override { Lines.push_back("start " + std::to_string(total)); }
    void ShowPosition(int position) override { Lines.push_back("position " + std::to_string(position)); }
    // A choice of kind 0 between two records gives a line such as "person 0 [column] id1 id2".
    int ChoosePerson(const std::vector<ISKNSubjektDef> &records, const TQXString &firstColumn, int kind) override
    {
        std::string line = "person " + std::to_string(kind) + " [" + Str(firstColumn) + "]";
        for (const ISKNSubjektDef &r : records)
            line += " " + Str(r.idOS);
        Lines.push_back(line);
        return Next();
    }
    int ChooseParcel(const std::vector<ISKNParcelaDef> &records) override
    {
        std::string line = "parcel";
        for (const ISKNParcelaDef &r : records)
            line += " " + Str(r.idPARC);
        Lines.push_back(line);
        return Next();
    }
    void ShowProblems(const std::vector<TQXString> &problems) override
    {
        Lines.push_back("problems");
        std::vector<std::string> texts;
        for (const TQXString &p : problems)
            texts.push_back(Str(p));
        Problems.push_back(texts);
    }
    void EndValidation() override { Lines.push_back("end"); }

private:
    int Next()
    {
        // An unscripted choice yields -1 instead of stopping the test; the line recorded before it
        // still shows that it was asked.
        if (Answers.empty())
            return -1;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

inline ISKNSubjektDef Person(const char *id, const char *type, const char *first = "", const char *last = "",
                             const char *name = "")
{
    ISKNSubjektDef r;
    r.idOS = id;
    r.opsubTyp = type;
    r.jmeno = first;
    r.prijmeni = last;
    r.nazev = name;
    // The address is the same for every person; a test that depends on it changes the returned
    // record.
    r.ulice = "Dlouhá"_cz;
    r.cisloDomovni = "12";
    r.psc = "11000";
    r.obec = "Praha";
    return r;
}

inline ISKNStavbaDef Building(const char *id, const char *number, const char *lv, const char *parcel = "",
                              const char *use = "")
{
    // Only the fields a test names are filled; the rest keep the defaults of the record type.
    ISKNStavbaDef r;
    r.idSTA = id;
    r.cpCe = number;
    r.idLV = lv;
    r.parId = parcel;
    r.zpuvystaKod = use;
    return r;
}

inline ISKNParcelaDef Parcel(const char *id, const char *lv, int32_t area, const char *building = "")
{
    ISKNParcelaDef r;
    r.idPARC = id;
    r.idLV = lv;
    r.vymeraParcely = area;
    r.staId = building;
    return r;
}

inline ISKNJednotkaDef Unit(const char *id, const char *building, const char *lv)
{
    ISKNJednotkaDef r;
    r.idJEDN = id;
    r.staId = building;
    r.idLV = lv;
    return r;
}

// The land and farmland methods, registered before the bank methodology is first built.
inline void RegisterLandMethods()
{
    // The static initialiser runs once per process, however many tests ask. The bank data classes
    // are registered first, then the land method and the farmland modules.
    static const bool registered = [] {
        RegisterBankDataClasses();
        GetPozemkyPMMethod();
        RegisterAGModules();
        return true;
    }();
    (void)registered;
}

inline TQXMReview *Methodology()
{
    // Tests should get the methodology through here, since the methods have to be in place before
    // GetBQReview first builds it.
    RegisterLandMethods();
    return GetBQReview();
}

// A bank document whose sheets the test fills; the search and window doubles installed.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lexicon factory is set before the review is constructed, so the review finds the
        // fake one from the start.
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        review = std::make_unique<TQXReview>(Methodology());
        // Hands out the address of a fixture member, so the service does not own the double and
        // the test can go on filling its tables after this point.
        KatastrSearchService.Set([this] { return static_cast<IKatastrSearch *>(&search); });
        KatastrEvalWindow.Set([this] { return static_cast<IKatastrEval *>(&eval); });
    }

    TQXDataObject &Data() { return review->Data; }
    TQXDataObject *AddSheet(const char *number)
    {
        TQXDataObject *sheet = rulestest::AddRow(Data(), "Listy vlastnictvi", GetLvClass());
        sheet->SetString("Název"_cz, number);
        // The list already contains the new sheet, so the Ids run 1, 2, 3. The counter "Last LV
        // ID" is not touched, and the Ids stay distinct only while no sheet is removed.
        sheet->SetDword("Id", Data().GetList("Listy vlastnictvi")->GetSize());
        return sheet;
    }
    // An entry of the sheet's list with the next "Index".
    TQXDataObject *Add(TQXDataObject *sheet, const char *list)
    {
        TQXDataObject *e = rulestest::AddRow(*sheet, list, sheet->GetListClass(list));
        // One counter for all lists and sheets: a building may get 1 and the unit after it 2. An
        // "Index" is therefore never shared, as "StavbaIdx" requires.
        e->SetDword("Index", ++lastIndex);
        return e;
    }
    // Without further arguments the owner is of kind 0 and holds the whole, 1/1.
    TQXDataObject *AddOwner(TQXDataObject *sheet, const char *number, uint32_t kind = 0, uint32_t share1 = 1,
                            uint32_t share2 = 1)
    {
        TQXDataObject *o = Add(sheet, "Vlastnici");
        o->SetDword("TypVlastnictviCode", kind);
        o->SetString("Vlastnik.ICO", number);
        o->SetDword("Podil 1", share1);
        o->SetDword("Podil 2", share2);
        return o;
    }
    // Sets CP alone; a test about several house numbers has to fill CPAll itself.
    TQXDataObject *AddBuilding(TQXDataObject *sheet, const char *number, uint32_t part = 400)
    {
        TQXDataObject *b = Add(sheet, "Stavby");
        b->SetString("CP", number);
        b->SetDword("CastObceCode", part);
        return b;
    }
    TQXDataObject *AddParcel(TQXDataObject *sheet, const char *stem, const char *sub = "")
    {
        TQXDataObject *p = Add(sheet, "Pozemky");
        p->SetString("PCKmen", stem);
        p->SetString("PCPoddeleni", sub);
        return p;
    }
    TQXDataObject *AddUnit(TQXDataObject *sheet, const char *house, const char *number, TQXDataObject *building)
    {
        TQXDataObject *u = Add(sheet, "Jednotky");
        u->SetString("CisloStavby", house);
        u->SetString("CisloJednotky", number);
        // Links by the building's "Index", so the building must be added first; null stores the
        // all-ones value for no building. The house number is a separate text and may differ from
        // the building's CP.
        u->SetDword("StavbaIdx", building ? building->GetDword("Index") : 0xFFFFFFFF);
        return u;
    }
    std::vector<std::string> EvalLines() const { return eval.Lines; }

    // Declared first and so destroyed last. The review, declared after the doubles, goes before
    // them, while the search and the window it may use still exist.
    testsupport::HookGuard hooks;
    TSearchDouble search;
    TEvalDouble eval;
    std::unique_ptr<TQXReview> review;
    uint32_t lastIndex = 0;
};

}  // namespace sheettest
