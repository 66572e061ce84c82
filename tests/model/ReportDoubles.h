// A small appraisal set-up for the report data tests: a methodology of the bank type with six
// sections, variants whose computation fills the quick-values record from the input's "Cena",
// a document class with the items the report functions read, the data objects the shell
// pushes, a lexicon that answers what a test sets, and a report engine whose catalogue holds
// templates written in the test.
#pragma once

#include "../rules/RulesTestSupport.h"
#include "DevelopOverview.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "QuickValues.h"
#include "ReportFunctions.h"
#include "Rules.h"
#include "Streams.h"
#include "UnitOverview.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <memory>
#include <string>

namespace reporttest {

// The tables and classes in this header are built on the first call of their function, so a class
// named inside a table, such as GetAdresaClass(), is ready whatever the order in which source
// files are initialised. An empty entry closes each table, since the class constructor gets no
// item count.
inline TQXDataClass &ReviewClass()
{
    static DataItem items[] = {
        {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Submetodika", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Typ nemovitosti", QX_WORD, {}, 0, 0, true, nullptr},
        {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Číslo odhadu"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {"Datum započtení"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {"Datum vyhotovení"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {"Objednatel", QX_DATAOBJECT, GetAdresaClass(), 0, 0, true, nullptr},
        {"Nemovitost", QX_DATAOBJECT, GetAdresaClass(), 0, 0, true, nullptr},
        {"KU", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Is satelit", QX_BOOL, {}, 0, 0, true, nullptr},
        {"Cena SPoz", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Multi LV", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Listy vlastnictvi", QX_LIST, GetLvClass(), 0, 0, true, nullptr},
        {"Vazby", QX_LIST, GetLvVazbaClass(), 0, 0, true, nullptr},
        {"Přehled jednotek"_cz, QX_DATAOBJECT, GetUnitOverviewClass(), 0, 0, true, nullptr},
        {"Přehled jednotek BS"_cz, QX_DATAOBJECT, GetUnitOverviewClass(), 0, 0, true, nullptr},
        {"Develop", QX_DATAOBJECT, GetDevelopClass(), 0, 0, true, nullptr},
        {},
    };
    // Made once and never freed: the methodology's default data, freed by the registry at
    // exit, needs its class.
    static auto *cls = new TQXDataClass("DC_REPORT_TEST_REVIEW", 0, items, 0, [](TQXDataObject *o) {
        // Gives a new data object of this class its initial values. The five nested objects are
        // created here so that a test can fill them straight away; the lists and the texts are not
        // touched.
        o->SetByte("Druh casti", 0);
        o->SetDword("Submetodika", 141);
        o->SetWord("Typ nemovitosti", 1);
        o->SetDword("Typ stavby", 0);
        o->SetByte("Multi LV", 0);
        o->CreateDataObject("Objednatel");
        o->CreateDataObject("Nemovitost");
        o->CreateDataObject("Přehled jednotek"_cz);
        o->CreateDataObject("Přehled jednotek BS"_cz);
        o->CreateDataObject("Develop");
    });
    return *cls;
}

// Input and result of the test variants: the computation copies "Cena" into the result and
// the quick values, the price before wear being 1.25 times it.
inline TQXDataClass &InputClass()
{
    static DataItem items[] = {
        {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Plocha celkem", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Rozestavenost", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"UJC", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Porovnavaci hodnota", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Seznam", QX_LIST, {}, 0, 0, false, nullptr},
        {},
    };
    static TQXDataClass cls("DC_REPORT_TEST_INPUT", 0, items);
    return cls;
}

inline TQXDataClass &ResultClass()
{
    static DataItem items[] = {
        {"Cena", QX_DOUBLE, {}, 0, 0, false, nullptr},
        {"PPC", QX_DOUBLE, {}, 0, 0, false, nullptr},
        {"BQ_VHS", QX_DOUBLE, {}, 0, 0, false, nullptr},
        {},
    };
    static TQXDataClass cls("DC_REPORT_TEST_V", 0, items);
    return cls;
}

// One row of an income method's object list.
inline TQXDataClass &MultiItemClass()
{
    static DataItem items[] = {{"Object", QX_BASIC, {}, 0, 0, false, nullptr}, {}};
    static TQXDataClass cls("DC_REPORT_TEST_MULTI", 0, items);
    return cls;
}

// For a Cena of 1000 the result gets Cena 1000 and PPC 100, while the quick values become CC 1000,
// CenaBezOpotrebeni 1250, CenaBezUprav 2000 and NakladovaCena 500. As these four differ for a
// price other than zero, a report that prints the wrong one shows it.
inline double Compute(TQXMethod *m, TQuickValues &values, TQXDataObject *result)
{
    const double price = m->Data.GetDouble("Cena");
    result->SetDouble("Cena", price);
    result->SetDouble("PPC", price / 10);
    values.CC = price;
    values.CenaBezOpotrebeni = price * 1.25;
    values.CenaBezUprav = price * 2;
    values.NakladovaCena = price / 2;
    return price;
}

// Borrowed pointers to registry entries. They go stale when the registry is cleared, so fetch them
// through SetUp() and do not keep a copy.
struct TSetUp {
    TQXMReview *Methodology = nullptr;
    TQXMVariant *Cost = nullptr, *Engineering = nullptr, *Land = nullptr, *Bpej = nullptr, *Index = nullptr,
                *Hrre = nullptr;
};

// The variants share input class, result class and computation and differ only in id, kind and the
// texts taken from the id: "RT budova" gives "Sablona RT budova". The true argument leaves it to
// the registry to free them.
inline TQXMVariant *Variant(const char *id, uint16_t kind)
{
    return new TQXMVariant(id, kind, 1, id, nullptr, ("Sablona " + std::string(id)).c_str(), 0, &InputClass(),
                           &ResultClass(), nullptr, nullptr, &Compute, true, nullptr);
}

// Made again when the registry was cleared (a registry test frees every entry).
inline TSetUp &SetUp()
{
    static TSetUp s;
    // Looks the id up and compares addresses. After a clear the lookup gives null, so the set is
    // built again; the old pointer is only compared, never followed.
    if (s.Methodology && TQXRegReviewHierarchy::FindMethodology("RT_TREVANKA") == s.Methodology)
        return s;
    // The new set is complete before it is assigned, and s stays the same object, so a reference
    // returned earlier sees the new entries.
    s = [] {
        RegisterRules();
        RegisterKatastrData();
        RegisterUnitOverview();
        RegisterReportDataClasses();
        for (TQXDataClass *cls : {&ReviewClass(), &InputClass(), &ResultClass(), &MultiItemClass()})
            TQXDataClass::RegisterDataClass(cls);
        TSetUp t;
        t.Cost = Variant("RT budova", 0);
        t.Engineering = Variant("RT ing", 2);
        t.Land = Variant("RT pozemek", 202);
        t.Bpej = Variant("AG bpejporov", 301);
        t.Index = Variant("AG jtcporov", 302);
        t.Hrre = Variant("AG hrre", 303);
        auto *decree = new TQXMMethod("RT vyhláška"_cz, 0, "");
        // DefaultUsed is set because a new descriptor starts with false. Passing a name to
        // AddVariant keeps the variants and their names in step; here the id is the name.
        auto descriptor = [&](const char *id, std::initializer_list<TQXMVariant *> variants) {
            auto *d = new TQXMethodDesc(id, id, nullptr);
            d->DecreeMethod = decree;
            d->DefaultUsed = true;
            for (TQXMVariant *v : variants)
                d->AddVariant(v, v->Id.ToCharPtr(), "");
            return d;
        };
        TQXMethodDesc *cost = descriptor("RT_VECNA", {t.Cost, t.Engineering});
        TQXMethodDesc *land = descriptor("RT_POZEMEK", {t.Land});
        TQXMethodDesc *bpej = descriptor("RT_BPEJ", {t.Bpej});
        TQXMethodDesc *index = descriptor("RT_INDEX", {t.Index});
        TQXMethodDesc *hrre = descriptor("RT_HRRE", {t.Hrre});
        t.Methodology = new TQXMReview(256, "RT_TREVANKA", "Test", "", nullptr, nullptr);
        t.Methodology->TemplateName = "BQ Odhad";
        t.Methodology->DataClass = &ReviewClass();
        t.Methodology->DefaultData = std::make_unique<TQXDataClassObject>(&ReviewClass());
        // Descriptors are shared between sections: land serves five of them, so a change to it
        // shows in all five. RT_VINICE lists it twice, and RT_ORNA has three different ones.
        // AddObject finds a section by the Group column.
        struct TSection {
            const char *Id, *Group, *Caption;
            std::vector<TQXMethodDesc *> Descriptors;
        } sections[] = {
            {"RT_OBJEKTY", "SG_OBJEKTY", "Stavby", {cost}},
            {"RT_OSTATNI", "SG_OSTATNI", "Ostatní stavby"_cz, {cost}},
            {"RT_POZEMKY", "SG_POZEMKY", "Pozemky", {land}},
            {"RT_POROVNANI", "SG_POROVNANI", "Porovnání"_cz, {land}},
            {"RT_VYNOSY", "SG_VYNOSY", "Výnosy"_cz, {land}},
            {"RT_ORNA", "SG_ORNA_PUDA", "Orná půda"_cz, {bpej, index, hrre}},
            {"RT_VINICE", "SG_VINICE", "Vinice", {land, land}},
            {"RT_LESY", "SG_LESY", "Lesy", {land}},
        };
        for (const TSection &sec : sections) {
            auto *section = new TQXMSection(sec.Id, sec.Group, sec.Caption, sec.Caption);
            section->Descriptors = sec.Descriptors;
            t.Methodology->Sections.push_back(section);
        }
        return t;
    }();
    return s;
}

// Adds four settable names to the lexicon of the rules tests, which keeps answering the rest. A
// test sets them through LastLexikon() once MakeDocument has run.
struct FakeLexikon : rulestest::FakeLexikon {
    TQXString Kraj_, Okres_, Obec_, KU_;
    TQXString NazevKraje() const override { return Kraj_; }
    TQXString NazevOkresu() const override { return Okres_; }
    TQXString NazevObce() const override { return Obec_; }
    TQXString NazevKU() const override { return KU_; }
};

// The last lexicon a document of the tests was given.
inline FakeLexikon *&LastLexikon()
{
    // Does not own the lexicon: it is null until a document first asks for one, is overwritten by
    // the next, and must not be used after its document is gone.
    static FakeLexikon *last = nullptr;
    return last;
}

inline std::unique_ptr<TQXReview> MakeDocument()
{
    TSetUp &s = SetUp();
    // The factory is shared by all documents, so it is swapped only while this one is constructed
    // and then put back; a document made elsewhere keeps getting its usual lexicon.
    auto saved = *TQXReview::LexiconFactory;
    TQXReview::LexiconFactory.Set([] {
        auto lexicon = std::make_unique<FakeLexikon>();
        LastLexikon() = lexicon.get();
        return std::unique_ptr<ILexikon>(std::move(lexicon));
    });
    auto review = std::make_unique<TQXReview>(s.Methodology);
    TQXReview::LexiconFactory.Set(saved);
    return review;
}

// A new object in the section of the group, with a price; the document owns it.
inline TQXObject *AddObject(TQXReview &review, const char *group, const char *name, double price,
                            bool future = false, uint32_t part = 0, bool used = true)
{
    // The order matters: the section brings the object its methods, so the loop over
    // GetMethodCount() finds them only after SetSection. The group must be one of those in
    // SetUp(), as an unknown one is looked up as null.
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    object->SetSection(review.Methodology->FindSectionByGroup(group));
    object->Data.SetString("Name", Utf8ToQX(name));
    object->Data.SetDword("Part index", part);
    object->Data.SetBool("Is used", used);
    for (uint16_t i = 0; i < object->GetMethodCount(); ++i)
        object->GetMethod(i)->Data.SetDouble("Cena", price);
    // Kept because release() hands the object over to the list; the returned pointer is borrowed
    // and good only while the document lives.
    TQXObject *raw = object.get();
    review.Objects(future)->Insert(object.release());
    return raw;
}

inline TQXPart *AddPart(TQXReview &review, const char *name)
{
    auto *part = new TQXPart(&review);
    part->Data.SetString("Název"_cz, Utf8ToQX(name));
    review.Parts.Insert(part);
    return part;
}

// What the shell pushes: the document ("Posudek") and the expert's options.
inline TQXDataClass &PosudekClass()
{
    static DataItem items[] = {{"Posudek", QX_POINTER, {}, 0, 0, false, nullptr}, {}};
    static TQXDataClass cls("DC_REPORT_TEST_POSUDEK", 0, items);
    return cls;
}

inline TQXDataClass &UserClass()
{
    static DataItem items[] = {
        {"Znalec", QX_DATAOBJECT, GetAdresaClass(), 0, 0, false, nullptr},
        {"Město v 6 pádě"_cz, QX_STRING, {}, 0, 0, false, nullptr},
        {"Pohlaví"_cz, QX_BYTE, {}, 0, 0, false, nullptr},
        {},
    };
    static TQXDataClass cls("DC_REPORT_TEST_USER", 0, items, 0, [](TQXDataObject *o) {
        o->CreateDataObject("Znalec");
        o->SetByte("Pohlaví"_cz, 0);
    });
    return cls;
}

// A report engine with the report functions and the templates the tests add.
struct TEngine {
    TQXReporter R;
    TQXDataClassObject Posudek{&PosudekClass()};
    TQXDataClassObject User{&UserClass()};

    TEngine()
    {
        // The catalogue and its profile must exist before SetIdProfilu can choose the profile. Add
        // later files its variants under this same first profile.
        R.Catalogue = std::make_unique<TSouborProfilu>();
        R.Catalogue->pridejProfil("Standard", false);
        R.SetIdProfilu(R.Catalogue->profily.Items()[0].id);
        RegisterTemplateFunctions(&R);
    }

    void Add(const char *name, const std::string &body)
    {
        TSouborProfilu &c = *R.Catalogue;
        const int32_t t = c.pridejSablonu(name);
        TVariantaSablony v;
        v.id = c.varianty.getFreeId(false);
        v.jmeno = "Standard";
        v.idSablony = t;
        const TQXString text = Utf8ToQX(body);
        // The body goes in unescaped, so a test may write RTF control words in it, and a plain
        // brace or backslash counts as RTF. Its text is converted to match the code page 1250
        // declared in the header, and the hidden endtemplate follows the body in each template.
        v.rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n\\pard\\plain " +
                std::string(text.ToCharPtr(), text.Length()) + "{\\v endtemplate}\\par}";
        const int32_t vid = v.id;
        c.varianty.Insert(std::move(v));
        // Insert is called on the list directly, so the count is raised here by hand. The next
        // statement makes the variant the profile's choice for this template.
        ++c.pocetSysVariant;
        c.profily.Items()[0].varianty[t] = vid;
    }

    // The merged report of the document as plain text (paragraphs joined by "|").
    std::string Merge(const char *name, TQXReview *review)
    {
        // User goes in first, the document's pointer and its data after it. Without a review only
        // User is pushed, which lets a template be merged with no document.
        R.InsertDataObj(&User);
        if (review) {
            Posudek.SetPointer("Posudek", review);
            R.InsertDataObj(&Posudek);
            R.InsertDataObj(&review->Data);
        }
        std::unique_ptr<TMemoryStream> s = R.ProcessTemplates(name);
        // A failed merge comes back as text with the reporter's error, so the comparison in the
        // test shows the reason.
        if (!s)
            return "<null: " + QXToUtf8(R.LastError()) + ">";
        TWPDocument doc;
        ReadRtf(s->Memory(), static_cast<size_t>(s->Size()), doc);
        std::string text = QXToUtf8(TQXString(DocumentToText(doc).c_str()));
        // For example "A\r\nB\r\n" becomes "A|B|", and the loop below cuts it to "A|B". Trailing
        // empty paragraphs vanish too, and so does a "|" that the template's own text ends with.
        for (size_t i; (i = text.find("\r\n")) != std::string::npos;)
            text.replace(i, 2, "|");
        while (!text.empty() && text.back() == '|')
            text.pop_back();
        return text;
    }
};

}  // namespace reporttest
