/*
 * Fills the output object with flags, counts, lists and totals drawn from the review's document,
 * one function for each topic. Some steps also write back: the classification, the unit overview
 * and the attachments change items of the document or its records, and the future land step
 * rebuilds objects of the review. The steps share results through the output object, so order
 * matters: the rent analysis comes before the valuation section, and that one and the attachments
 * come before the chapter numbers. The unit overview accepts a null output object and then updates
 * the document alone.
 */
#include "PrepareSteps.h"
#include "Attachments.h"

#include "BankData.h"
#include "BankDocument.h"
#include "Cp1250.h"
#include "Findings.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXRound.h"
#include "RentAnalysis.h"
#include "RiskTexts.h"
#include "WPDocument.h"
#include "WPRtfWriter.h"

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

TQXSeam<bool (*)()> AutoAttachmentOverviewOption;

namespace {

// Visits the list's data objects in order. A null list is an empty one, and items of another class
// are passed over, so callers test neither. The size is read anew at each step.
template <typename Visit>
void ForEachRecord(TQXList *list, Visit visit)
{
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            visit(o);
}

bool IsAnyOf(uint32_t code, std::initializer_list<uint32_t> codes)
{
    for (uint32_t c : codes)
        if (c == code)
            return true;
    return false;
}

// A null object, or one not attached to a section, does not count as land, so callers may pass the
// result of a failed cast.
bool IsLandObject(const TQXObject *object)
{
    return object != nullptr && object->Section != nullptr && object->Section->GroupCode == "SG_POZEMKY";
}

}  // namespace

// Derives the output's yes/no flags from the property type code, the construction state and the
// group the caller determined. The flags are not exclusive: a commercial property gets both
// "IsStavba" and "IsKomercni". The "BS" items near the end are written into the document itself,
// not the output.
void PrepareClassification(TQXReview *review, TQXDataObject *o, uint32_t group)
{
    TQXDataObject &d = review->Data;
    const uint32_t t = d.GetWord("Typ nemovitosti");
    const uint32_t s = d.GetDword("Typ stavby");

    o->SetBool("SD", !d.GetString("Datum dokonceni").IsEmpty());
    o->SetBool("ZS", !d.GetString("Datum zmeny").IsEmpty());
    o->SetBool("RS", !d.GetString("Datum rekonstrukce").IsEmpty());

    // "IsPosudek" is left alone unless the kind of property decides it
    for (const char *flag : {"IsPozemek", "IsStavba", "IsJednotka", "IsByt", "IsSimpleByt", "IsNebyt", "IsRD",
                             "IsChata", "IsGaraz", "IsBytovyDum", "IsKomercni", "IsPuda", "IsDeveloperskyProjekt"})
        o->SetBool(flag, false);
    const bool opinion = d.GetByte("Type of result") == 1;
    if (group == PTG_OTHER)
        o->SetBool("IsStavba", true);
    if (group == PTG_COMMERCIAL) {
        o->SetBool("IsStavba", true);
        o->SetBool("IsKomercni", true);
        o->SetBool("IsPosudek", opinion);
    }
    if (group == PTG_FARMLAND) {
        o->SetBool("IsPuda", true);
        o->SetBool("IsPosudek", opinion);
    }
    // This has to follow the group tests: for these two types "IsPosudek" ends as false even if
    // the commercial or farmland branch has just set it from the type of result.
    if (t == 81 || t == 82) {
        o->SetBool("IsStavba", true);
        o->SetBool("IsDeveloperskyProjekt", true);
        o->SetBool("IsPosudek", false);
    }
    if (group == PTG_UNITS)
        o->SetBool("IsJednotka", true);
    if (group == PTG_LAND)
        o->SetBool("IsPozemek", true);
    // One type may stand in several rows: type 31 sets both "IsByt" and "IsSimpleByt", type 3 only
    // "IsByt". A type found in no row leaves all these flags at the false set above.
    const struct {
        const char *Flag;
        std::initializer_list<uint32_t> Codes;
    } byCode[] = {
        {"IsByt", {3, 103, 31, 1031}}, {"IsSimpleByt", {31, 1031}}, {"IsNebyt", {4, 104}},
        {"IsRD", {0, 100}},            {"IsChata", {1, 101}},       {"IsGaraz", {2, 102}},
        {"IsBytovyDum", {6, 106, 7, 107}},
    };
    for (const auto &entry : byCode)
        if (IsAnyOf(t, entry.Codes))
            o->SetBool(entry.Flag, true);
    // A construction state other than 0, 1 or 2 leaves all three flags false.
    o->SetBool("IsStavajiciStav", s == 0);
    o->SetBool("IsNovostavba", s == 1);
    o->SetBool("IsRekonstrukce", s == 2);

    o->SetBool("IsCasti", d.GetByte("Druh casti") != 0);
    o->SetBool("IsInterni", IsInternalVariantActive());
    o->SetBool("IsReviewInterni", IsInternalPropertyType(t));
    o->SetBool("IsReviewExterni", IsExternalPropertyType(t));
    TQXDataObject *building = GetFirstSectionMethod(review, "SG_OBJEKTY");
    o->SetBool("IsTableKonstrukce", building != nullptr && t != 5 && t != 105 && group != PTG_COMMERCIAL);
    // The "BS" items follow the construction state on each run: for any state but 0 the
    // construction is copied over from the plain item, replacing what "Konstrukce BS" held, and
    // for state 0 the items are reset so that no values of an earlier choice remain.
    if (s != 0) {
        d.SetByte("Konstrukce BS", d.GetByte("Konstrukce"));
    } else {
        for (const char *item : {"Konstrukce BS", "Druh vytapeni BS", "Druh vyuziti BS", "Druh polohy BS"})
            d.SetByte(item, 0);
        d.SetDword("Druh pripojky BS", 0);
    }
    // The item's type is tested before it is read, because the building's method need not carry a
    // budget flag. A missing flag counts as no budget.
    const bool budget = building != nullptr && building->TestData("AdditionalBQ.IsRozpocet") == QX_BOOL &&
                        building->GetBool("AdditionalBQ.IsRozpocet");
    // Without a building there is never a budget. With one, any state but 0 is enough, even if the
    // flag is off.
    o->SetBool("IsRozpocetPresent", building != nullptr && (budget || s != 0));
    // Two type codes are simple by themselves. An internal property type becomes simple also when
    // its first comparison method has "Typ srovnani" 2, again read only once it is known to be a
    // byte.
    bool simple = t == 31 || t == 1031;
    if (IsInternalPropertyType(t))
        if (TQXDataObject *comparison = GetFirstSectionMethod(review, "SG_POROVNANI");
            comparison != nullptr && comparison->TestData("Typ srovnani") == QX_BYTE &&
            comparison->GetByte("Typ srovnani") == 2)
            simple = true;
    o->SetBool("IsSimplePorov", simple);
}

// Goes over the attachment records twice: first to add up the pages of those marked as appendices,
// then to compose the overview text and set the kind flags of their files. If the document has no
// list of records, the page count is 0 and the photo flag false.
void PrepareAttachments(TQXDataObject &d, TQXDataObject *o)
{
    TQXList *records = d.TestData("Podklady.Podklady") == QX_LIST ? d.GetList("Podklady.Podklady") : nullptr;
    uint16_t pages = 0;
    ForEachRecord(records, [&](TQXDataObject *r) {
        if (r->GetBool("Příloha"_cz))
            pages = static_cast<uint16_t>(pages + r->GetDword("Počet stran"_cz));
    });
    o->SetWord("Počet stran příloh"_cz, pages);

    // The option is a function the program may not have supplied, so the seam is tested before the
    // call. Without composing, "Auto podklady" and "Prehled podkladu" are not touched here.
    const bool compose = *AutoAttachmentOverviewOption && (*AutoAttachmentOverviewOption)();
    TWPDocument overview;
    TWPCharAttr attr;
    attr.FontNr = static_cast<uint8_t>(overview.FontNr("Arial Narrow"));
    attr.Size = 20;
    overview.Par(0)->DefaultAttr = attr;
    if (compose)
        o->SetBool("Auto podklady", true);
    bool first = true, photos = false;
    ForEachRecord(records, [&](TQXDataObject *r) {
        if (compose) {
            // The break goes before each title but the first, so three records give three
            // paragraphs and no empty one at the end. The insertion point is computed again for
            // the title because the break has just lengthened the text.
            if (!first)
                overview.InsertParagraphBreak(overview.GetCharCount(true) - 1);
            overview.InsertText(overview.GetCharCount(true) - 1, r->GetString("Text").ToCharPtr(), attr);
            first = false;
        }
        ForEachRecord(r->GetList("Soubory"), [&](TQXDataObject *f) {
            // The kind flags must be set before the loop below reads them. They are refreshed for
            // every file, also after a photo has been found and when no overview is composed.
            SetBQSheetKindFlags(*f);
            for (const char *flag : {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto33", "IsDruhFoto4",
                                     "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"})
                photos = photos || f->GetBool(flag);
        });
    });
    // without a photo sheet the section would print its heading alone
    o->SetBool("Is fotodokumentace", photos);
    if (compose) {
        std::unique_ptr<TQXRichTextStore> store = CreateRichTextStore();
        store->SetRtf(WriteRtf(overview));
        o->SetRichText("Prehled podkladu", store.get());
    }
}

// For a commercial property in construction state 2, replaces the land objects of the future state
// with copies of the current ones. Old copies are removed first, so a repeated run does not pile
// them up, and changes made to land in the future state are lost. In other cases both lists stay
// as they are.
void PrepareFutureLand(TQXReview *review, uint32_t group)
{
    if (group != PTG_COMMERCIAL || review->Data.GetDword("Typ stavby") != 2)
        return;
    TQXList *future = review->Objects(true);
    // The index advances only when nothing was removed: after a removal the next object has moved
    // into the same position and would otherwise be skipped.
    for (uint16_t i = 0; future && i < future->GetSize();)
        if (IsLandObject(dynamic_cast<TQXObject *>(future->GetItem(i))))
            future->Remove(i);
        else
            ++i;
    TQXList *current = review->Objects(false);
    for (uint16_t i = 0; current && future && i < current->GetSize(); ++i) {
        auto *object = dynamic_cast<TQXObject *>(current->GetItem(i));
        if (!IsLandObject(object))
            continue;
        auto *copy = new TQXObject(*object);
        future->Insert(copy);
        for (uint16_t m = 0; m < copy->GetMethodCount(); ++m) {
            TQXMethod *method = copy->GetMethod(m);
            if (method == nullptr)
                continue;
            // The copy's methods must point to the copy and its review, not to the object they
            // were copied from.
            method->Object = copy;
            method->Review = copy->Review;
            if (method->Data.TestData("Pozemky") != QX_LIST)
                continue;
            // the land's future prices are its prices in the future state
            ForEachRecord(method->Data.GetList("Pozemky"), [](TQXDataObject *parcel) {
                parcel->SetDouble("Jednotková cena"_cz, parcel->GetDouble("Jednotková cena B"_cz));
                parcel->SetDouble("Cena", parcel->GetDouble("Cena B"));
            });
        }
    }
}

namespace {

// A flat number carries the garages that name it; no value and 0 are no number (imported
// flats have none, and neither do the garages that belong to no flat).
bool IsFlatNumber(uint32_t number)
{
    return number != 0 && number != 0xFFFFFFFF;
}

// Writes the linked-garage items of a flat from its garages (in list order).
bool LinkGarages(const std::vector<TQXDataObject *> &linked, TQXDataObject *flat, const char *priceItem,
                 const char *netItem)
{
    TQXString buildings, numbers;
    // This value stays when no garage is linked. With several garages the last one in the list
    // decides the floor.
    int8_t floor = -128;
    double price = 0, net = 0;
    for (TQXDataObject *garage : linked) {
        for (auto [text, item] : {std::pair{&buildings, "Objekt"}, std::pair{&numbers, "Cislo"}}) {
            const TQXString &value = garage->GetString(item);
            // The comparison is with the whole text gathered so far, so garages that all stand in
            // building "A" give "A" and not "A, A", and "A", "A", "B" give "A, B".
            if (*text == value)
                continue;
            if (!text->IsEmpty())
                *text += ", ";
            *text += value;
        }
        floor = garage->GetInt8("Podlazi");
        price += garage->GetDouble(priceItem);
        net += garage->GetDouble(netItem);
    }
    const bool found = !linked.empty();
    flat->SetString("GObjekt", buildings);
    flat->SetString("GCislo", numbers);
    flat->SetInt8("GPodlazi", floor);
    // Without garages "GOC" has no value, while the totals below still equal the flat's own price.
    // A flat of 3,000,000 with garages of 200,000 and 250,000 gets "GOC" 450,000 and "COC"
    // 3,450,000; without them NaN and 3,000,000.
    flat->SetDouble("GOC", found ? price : NAN);
    flat->SetDouble("COC", flat->GetDouble(priceItem) + (found ? price : 0));
    flat->SetDouble("COCDPH", flat->GetDouble(netItem) + (found ? net : 0));
    return found;
}

}  // namespace

bool SumLinkedGarages(TQXList *garages, TQXDataObject *flat, const char *priceItem, const char *netItem)
{
    const uint32_t number = flat->GetDword("Idx jednotka");
    std::vector<TQXDataObject *> linked;
    // A flat without a number gets an empty selection instead of an early return, so its garage
    // items are still reset below.
    if (IsFlatNumber(number))
        ForEachRecord(garages, [&](TQXDataObject *garage) {
            if (garage->GetDword("Ref jednotka") == number)
                linked.push_back(garage);
        });
    return LinkGarages(linked, flat, priceItem, netItem);
}

namespace {

// Running sums over the flats, non-residential units and garages of one overview. They start at 0
// and have no NaN state, so an overview without any valued unit sums to 0.
struct TUnitSums {
    double UC = 0, CV = 0, VHS = 0;
};

void AddValued(double &sum, double value)
{
    // A unit without a value is left out; adding its NaN would turn the whole sum into NaN.
    if (!std::isnan(value))
        sum += value;
}

// One block of the overview: count, areas, price per adjusted area; adds the comparative and
// income prices to the running sums. Without o only the sums are taken.
void SumUnits(TQXList *units, TQXDataObject *o, const char *prefix, const char *priceItem, bool garages,
              TUnitSums &sums)
{
    double area = 0, balcony = 0, cellar = 0, garden = 0, adjusted = 0, price = 0;
    uint32_t count = 0;
    ForEachRecord(units, [&](TQXDataObject *u) {
        ++count;
        area += u->GetDouble("Plocha");
        balcony += u->GetDouble("Plocha balkon");
        cellar += u->GetDouble("Plocha sklep");
        garden += u->GetDouble("Plocha zahrada");
        adjusted += u->GetDouble("Upravena plocha");
        AddValued(price, u->GetDouble(priceItem));
        AddValued(sums.UC, u->GetDouble("UC"));
        AddValued(sums.CV, u->GetDouble("CV"));
        AddValued(sums.VHS, u->GetDouble("VHS"));
    });
    // The running sums are complete at this point, so a caller that wants only them passes a null
    // object.
    if (o == nullptr)
        return;
    const std::string p(prefix);
    o->SetDword((p + "Count").c_str(), count);
    // garages have no adjusted area: their floor area stands for it
    const double total = garages ? area : adjusted;
    o->SetDouble((p + "Plocha").c_str(), area);
    o->SetDouble((p + "Celkem").c_str(), total);
    // The price per area is formed only above an area of 1, which also rules out division by zero:
    // 6,000,000 over 120 gives 50,000, and an empty list gives 0.
    o->SetDouble((p + "JC").c_str(), total > 1.0 ? RoundHalfUp(price / total) : 0);
    if (!garages) {
        o->SetDouble((p + "Balkon").c_str(), balcony);
        o->SetDouble((p + "Sklep").c_str(), cellar);
        o->SetDouble((p + "Zahrada").c_str(), garden);
    }
}

// The three blocks add into the same sums, and the prefix keeps their output items apart:
// "BCount", "NCount" and "GCount", for example.
TUnitSums SumOverview(TQXDataObject *overview, TQXDataObject *o, const char *priceItem)
{
    TUnitSums sums;
    SumUnits(overview->GetList("Byty"), o, "B", priceItem, false, sums);
    SumUnits(overview->GetList("Nebyty"), o, "N", priceItem, false, sums);
    SumUnits(overview->GetList("Garaze"), o, "G", priceItem, true, sums);
    return sums;
}

}  // namespace

// Links garages to flats, sums the units and stores the comparative and income totals in the
// document. It applies only to the four type codes tested first; for other types, or without an
// overview, the totals in the document are left alone.
void PrepareUnitOverview(TQXDataObject &d, TQXDataObject *o)
{
    if (!IsAnyOf(d.GetWord("Typ nemovitosti"), {6, 106, 7, 107}))
        return;
    const uint32_t s = d.GetDword("Typ stavby");
    // State 2 keeps a separate overview for the future state, and the other states use the plain
    // one. The price items are chosen apart from this: state 2 still reads "OCS", and only state 1
    // reads "OCB".
    TQXDataObject *overview = d.GetDataObject(s == 2 ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz);
    if (overview == nullptr)
        return;
    const char *price = s == 1 ? "OCB" : "OCS";
    const char *net = s == 1 ? "OCBDPH" : "OCSDPH";
    // every flat's garages from one pass over the garages: hundreds of flats each looking
    // through every garage was the dear part of a recalculation
    std::unordered_map<uint32_t, std::vector<TQXDataObject *>> garagesOf;
    ForEachRecord(overview->GetList("Garaze"), [&](TQXDataObject *garage) {
        const uint32_t number = garage->GetDword("Ref jednotka");
        if (IsFlatNumber(number))
            garagesOf[number].push_back(garage);
    });
    const std::vector<TQXDataObject *> none;
    bool linked = false;
    ForEachRecord(overview->GetList("Byty"), [&](TQXDataObject *flat) {
        // Garages without a flat number were never put into the map, so a flat with number 0 finds
        // nothing and gets the empty selection.
        const auto it = garagesOf.find(flat->GetDword("Idx jednotka"));
        // The call stands on the left of the "or" on purpose: the other way round, the first
        // linked flat would stop the remaining flats from being written.
        linked = LinkGarages(it == garagesOf.end() ? none : it->second, flat, price, net) || linked;
    });
    if (o != nullptr && linked)
        o->SetBool("IsBytyExtraTable", true);
    const TUnitSums sums = SumOverview(overview, o, price);
    // In state 2 the totals of the current state come from the plain overview, summed without
    // output so that the printed block figures stay those of the future state. If that overview is
    // missing, the sums already taken serve for both.
    TUnitSums current = sums;
    if (s != 0 && s != 1)
        if (TQXDataObject *now = d.GetDataObject("Přehled jednotek"_cz))
            current = SumOverview(now, nullptr, price);
    // State 0 has only "SS" values, state 1 only "BS" values and state 2 both. The side that does
    // not apply gets NaN instead of 0, so it reads as not valued. These four must be stored before
    // the comparison below reads them back.
    d.SetDouble("Porovnavaci SS", s == 1 ? NAN : current.UC);
    d.SetDouble("Porovnavaci BS", s == 0 ? NAN : sums.UC);
    d.SetDouble("Vynosova SS", s == 1 ? NAN : current.CV);
    d.SetDouble("Vynosova BS", s == 0 ? NAN : sums.CV);
    if (o != nullptr) {
        // the report says that the overview's sums are the values the recapitulation states
        // only where they are: a building valued by its volume keeps units' cost values of their own
        const char *state = s == 0 ? "SS" : "BS";
        // A stated value that is missing or 0 contradicts nothing and counts as agreement.
        // Otherwise the difference must be under 1, which absorbs rounding: 5,000,000.4 agrees
        // with 5,000,000, while 5,000,001 does not.
        const auto agrees = [&](double units, const char *method) {
            const double stated = d.GetDouble((std::string(method) + " " + state).c_str());
            return std::isnan(stated) || stated == 0 || std::fabs(units - stated) < 1;
        };
        o->SetBool("Jednotky jako rekapitulace",
                   agrees(sums.UC, "Porovnavaci") && agrees(sums.CV, "Vynosova") && agrees(sums.VHS, "Vecna stav"));
    }
}

// The analysis counts as present if it has a non-empty comment or at least one row in any of its
// lists. The flag is written in either case, so a value from an earlier run does not survive.
void PrepareRentAnalysis(TQXDataObject &d, TQXDataObject *o)
{
    TQXDataObject *analysis = d.TestData("Analyza") == QX_DATAOBJECT ? d.GetDataObject("Analyza") : nullptr;
    bool any = false;
    if (analysis != nullptr) {
        const TQXRichTextStore *comment = analysis->GetRichText("Komentar analyza");
        any = comment != nullptr && !comment->IsEmpty();
        for (const TRentListInfo &list : RentLists()) {
            const TQXList *rows = analysis->GetList(list.List);
            any = any || (rows != nullptr && rows->GetSize() > 0);
        }
    }
    o->SetBool("Is analyza", any);
}

// Reads "Is analyza", so the rent analysis has to be prepared first. If that flag is set, the
// objects are not searched at all.
void PrepareValuationSection(TQXReview *review, TQXDataObject *o)
{
    // the section's loops print used objects of the current state; without one, and without
    // a rent analysis, its heading would stand alone on a page of its own
    bool any = o->GetBool("Is analyza");
    for (uint16_t i = 0; !any && i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        any = object != nullptr && object->Section != nullptr && object->Data.GetBool("Is used") &&
              ValuesSectionGroup(review, object->Section->GroupCode);
    }
    o->SetBool("Bez oceneni", !any);
}

// Needs "Bez oceneni" and "Is fotodokumentace" already decided. A chapter that is not printed gets
// 0 and uses up no number.
void PrepareChapterNumbers(TQXDataObject *o)
{
    // the identification is chapter 1 in every report
    uint16_t next = 2;
    // The order of the calls is the order of the chapters. With valuation and photos they run from
    // 2 to 6; without valuation the recapitulation takes 2 and the photos 4.
    const auto number = [&](const char *item, bool printed) { o->SetWord(item, printed ? next++ : 0); };
    number("Kapitola oceneni", !o->GetBool("Bez oceneni"));
    number("Kapitola rekapitulace", true);
    number("Kapitola zaver", true);
    number("Kapitola fotodokumentace", o->GetBool("Is fotodokumentace"));
    number("Kapitola prilohy", true);
}

// Turns the stored risk answers into the entries the report prints, group by group. The kind of a
// question decides how its byte is read: a set of bits for kind 3, a choice in which 2 means the
// risk is present for kinds 1 and 2. Each group ends with a result text.
void PrepareRiskLists(TQXReview *review, TQXDataObject *o)
{
    TQXDataObject &d = review->Data;
    std::vector<TQXString> texts;
    for (const TRiskGroup &group : BankRiskGroups) {
        // An unanswered question is tracked apart from a present risk, but either one keeps the
        // group from being reported as free of risks.
        bool present = false, unanswered = false;
        TQXList *list = o->GetList(group.ListItem);
        const auto add = [&] {
            auto *entry = TQXDataClassObject::CreateDCO(o->GetListClass(group.ListItem));
            list->Insert(entry);
            return entry;
        };
        const std::string item = std::string(group.DocumentItem) + ".%";
        for (uint8_t n = 0; n < group.Count; ++n) {
            // The vector is shared by all questions, so it is emptied before each one; the tests
            // on its size below rely on that.
            texts.clear();
            const uint8_t kind = GetRiskTexts(review, group.Code, n, &texts);
            const uint8_t v = d.GetByte(item.c_str(), n);
            // This test must come before the branches by kind, which would read an open question
            // as an answer; kind 2 would then print its text for no risk.
            if (IsRiskUnanswered(kind, v)) {
                // the report must not assert of an open question that it is no risk
                TQXDataObject *entry = add();
                entry->SetBool("Neposouzeno", true);
                entry->SetString("String1", kind == 2 ? texts[0] : RiskQuestionText(kind, texts));
                if (kind == 2)
                    entry->SetBool("IsVal2", true);
                unanswered = true;
            } else if (kind == 3) {
                // Each set bit selects the text of the same index, and the value as a whole sets
                // the flags of every entry. Value 5 gives entries for texts 0 and 2, both with
                // "Val1" and "Extend"; value 1 gives text 0 with neither; value 2 gives text 1
                // with "Extend" only. The limit of 8 is the number of bits in the answer.
                present = present || v > 2;
                for (size_t i = 0; i < texts.size() && i < 8; ++i) {
                    if ((v & (1u << i)) == 0)
                        continue;
                    TQXDataObject *entry = add();
                    entry->SetBool("Val1", v > 2);
                    entry->SetString("String1", texts[i]);
                    if (v > 1)
                        entry->SetDword("Extend", 1);
                }
            } else if (kind == 1 && texts.size() > 1) {
                // For this kind only a present risk is listed; any other answer adds no entry.
                if (v == 2) {
                    present = true;
                    TQXDataObject *entry = add();
                    entry->SetBool("Val1", true);
                    entry->SetString("String1", texts[1]);
                }
            } else if (kind == 2 && texts.size() > 1) {
                // This kind is listed whatever the answer: text 1 with "Val1" for a present risk,
                // otherwise text 0 with "Val2".
                TQXDataObject *entry = add();
                if (v == 2) {
                    present = true;
                    entry->SetBool("Val1", true);
                    entry->SetString("String1", texts[1]);
                } else {
                    entry->SetBool("Val2", true);
                    entry->SetString("String1", texts[0]);
                }
                entry->SetBool("IsVal2", true);
            }
        }
        // The item is written for every group: "nejsou" only if no risk is present and no question
        // is open, otherwise an empty text that replaces what stood there before.
        o->SetString(group.ResultItem, present || unanswered ? TQXString() : TQXString("nejsou"));
    }
    // the rating as the risks page shows it: its stored text is written only by a change there
    if (const char *rating = FindBQFindingsText(GetBQRiskRatingSelItems(), d.GetByte("Rating rizika")))
        o->SetString("Rating rizika txt", rating);
}
