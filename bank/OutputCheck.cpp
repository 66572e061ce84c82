/*
 * Checks a bank review before it is handed over and collects Czech messages, each tied to the item
 * to correct, in a TQXConsistList. CheckBQReview runs the full set in a fixed order: document
 * items, risks, owners and dates, then findings and cost method items, and last the pricing of
 * objects. UnassessedBQRisks and BQOutputWarning are short forms that return their messages as
 * text, empty when there is nothing to warn of. All three share CheckRisks. Pricing writes into
 * the data it works on, so it runs on a copy read back from the stored form, while the other
 * checks read the document itself.
 */
#include "OutputCheck.h"

#include "BankData.h"
#include "BankDocument.h"
#include "Cp1250.h"
#include "Findings.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "PropertyTypes.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "RiskTexts.h"
#include "Streams.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Empty: a text of length 0, an empty rich text; no value: the type's no-value sentinel; a
// Double is missing when it is not a number or exactly 0. An item the object lacks counts as
// missing too, so a document of an older class is reported rather than passed.
bool IsMissing(TQXDataObject *o, const char *name)
{
    // A null object gives type 0 and so counts as missing; callers can pass an expert or a method
    // that was not found without testing it first.
    const uint8_t type = o ? o->TestData(name) : 0;
    switch (type) {
    case 0: return true;
    case QX_STRING: return o->GetString(name).Length() == 0;
    case QX_RICHTEXT: {
        TQXRichTextStore *text = o->GetRichText(name);
        return text == nullptr || text->IsEmpty();
    }
    // For the integer types only the sentinel is missing, and a stored 0 counts as filled in.
    // Items where 0 means "not chosen" therefore need IsUnchosen or a direct comparison with 0.
    case QX_BYTE: return o->GetByte(name) == 0xFF;
    case QX_WORD: return o->GetWord(name) == 0xFFFF;
    case QX_DWORD: return o->GetDword(name) == 0xFFFFFFFF;
    case QX_DOUBLE: {
        const double v = o->GetDouble(name);
        return std::isnan(v) || v == 0;
    }
    // Types without a case above, such as a Bool, are never reported as missing.
    default: return false;
    }
}

// Tells an absent item from an empty one, which IsMissing does not. It guards checks that must
// pass over a method whose class lacks the item.
bool HasItem(TQXDataObject *o, const char *name) { return o != nullptr && o->TestData(name) != 0; }

// A year item read as a decimal integer; false when it is not one.
bool ReadYear(TQXDataObject &d, const char *name, int32_t &year)
{
    // The year may be used only after a true result, so callers put this call before the
    // comparison in the same && chain.
    return TryStrToInt(d.GetString(name).ToCharPtr(), year);
}

// CheckBQReview excuses these four type codes from the volume, floor area and budget items of the
// cost method.
bool IsSmallHouseType(uint32_t type) { return type == 6 || type == 7 || type == 106 || type == 107; }

// The fields the findings page asks for by the kind of property, in the order of the check.
struct TRequired {
    enum TWhen { NotLand, Land, Units };
    TWhen When;
    const char *Item;
    const char *Message;
};

// A choice its page's list lacks (the 0 a new document starts with) is not filled in either:
// the page shows it as "Neuvedeno" and leaves the item as it is.
bool IsUnchosen(TQXDataObject *o, const char *name, const SelItem *choices)
{
    // Sentinels and absent items are settled here, so the lookup below sees only a stored value.
    if (IsMissing(o, name))
        return true;
    // The getter has to match the stored width: a Dword item is read whole, anything else as a
    // Byte. Both widen to int64_t without a sign, as the lookup takes one value type.
    const int64_t value = o->TestData(name) == QX_DWORD ? int64_t{o->GetDword(name)} : int64_t{o->GetByte(name)};
    return FindBQFindingsText(choices, value) == nullptr;
}

// The list is held as a function and fetched when the check runs, which lets the table below be
// constexpr.
struct TRequiredChoice {
    const char *Item;
    const SelItem *(*Choices)();
    const char *Message;
};

constexpr TRequiredChoice kFindings[] = {
    {"Technicky stav", &GetBQTechnicalStateSelItems,
     "Na kartě Místopis a rizika musí být vyplněn technický stav stavby."_cz},
    {"Konstrukce", &GetBQConstructionSelItems, "Na kartě Místopis a rizika musí být vyplněna konstrukce stavby."_cz},
    {"Vytapeni", &GetBQHeatingSelItems, "Na kartě Místopis a rizika musí být vyplněna položka Vytápění."_cz},
};

// The two kinds of row fail differently in CheckBQReview: a Land item fails at byte 0, a Units
// item only when IsMissing says so. An integer count of 0 underground floors is thus a valid
// answer, while a land type of 0 is not.
constexpr TRequired kLandAndUnits[] = {
    {TRequired::Land, "Typ pozemku", "Na kartě Místopis a rizika musí být vyplněna položka Typ pozemků."_cz},
    {TRequired::Land, "Pristup k pozemkum",
     "Na kartě Místopis a rizika musí být vyplněna položka Přístup k pozemku."_cz},
    {TRequired::Land, "Vyuziti pozemku", "Na kartě Místopis a rizika musí být vyplněna položka Využití pozemku."_cz},
    {TRequired::Units, "Pocet PP", "Na kartě Místopis a rizika musí být vyplněn počet podzemních podlaží."_cz},
    {TRequired::Units, "Pocet NP", "Na kartě Místopis a rizika musí být vyplněn počet nadzemních podlaží."_cz},
    {TRequired::Units, "Pocet bytu", "Na kartě Místopis a rizika musí být vyplněn počet bytů."_cz},
    {TRequired::Units, "Pocet nebytu", "Na kartě Místopis a rizika musí být vyplněn počet nebytových jednotek."_cz},
};

struct TMethodItem {
    const char *Item;
    const char *Message;
};

// These items are looked up in the data of the first SG_OBJEKTY method, not in the document, and
// only for property of the units group.
constexpr TMethodItem kUnitMethod[] = {
    {"AdditionalBQ.Prepoctena plocha", "Na záložce Věcná hodnota musí být vyplněna podlahová plocha jednotky."_cz},
    {"CpCj", "Na záložce Věcná hodnota musí být vyplněna položka Číslo popisné/číslojednotky."_cz},
    {"Podlazi txt", "Na záložce Věcná hodnota musí být vyplněna položka Podlaží."_cz},
    {"Typ txt", "Na záložce Věcná hodnota musí být vyplněna položka Typ jednotky."_cz},
};

void CheckRisks(TQXReview *review, TQXConsistList &list)
{
    TQXDataObject &d = review->Data;
    std::vector<TQXString> texts;
    for (const TRiskGroup &group : BankRiskGroups)
        for (uint8_t index = 0; index < group.Count; ++index) {
            // One vector serves all the questions, so it is emptied before each call; otherwise
            // the texts of earlier risks could end up in this message.
            texts.clear();
            const uint8_t kind = GetRiskTexts(review, group.Code, index, &texts);
            // The kind returned for the question takes part in deciding whether the stored byte is
            // an answer, so GetRiskTexts has to run first. The index goes in beside the item name,
            // whose ".%" marks the place of the array position.
            if (!IsRiskUnanswered(kind, d.GetByte((std::string(group.DocumentItem) + ".%").c_str(), index)))
                continue;
            TQXString message = "Na záložce Rizika musí být označen stav rizika "_cz;
            message += RiskQuestionText(kind, texts);
            message += ".";
            // Every unanswered risk is tied to the same item, so the message text is what tells
            // one from another.
            list.AddError(message, "Číslo odhadu"_cz);
        }
}

void CheckOwners(TQXDataObject &d, TQXConsistList &list)
{
    TQXList *sheets = d.GetList("Listy vlastnictvi");
    // With "Multi LV" at 0 only the first sheet counts: three stored sheets give one pass, no
    // sheets give none. With any other value all the sheets are checked. A document without sheets
    // gets no message from here.
    const uint16_t count = sheets == nullptr ? 0 : d.GetByte("Multi LV") == 0 ? std::min<uint16_t>(1, sheets->GetSize())
                                                                              : sheets->GetSize();
    for (uint16_t i = 0; i < count; ++i) {
        auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i));
        if (sheet == nullptr)
            continue;
        TQXList *owners = sheet->GetList("Vlastnici");
        // A sheet without the owners list is treated like one whose list is empty.
        if (owners != nullptr && owners->GetSize() > 0)
            continue;
        TQXString message = "Na listu vlastnictví "_cz;
        message += sheet->GetString("Název"_cz);
        message += " musí být vyplněn alespoň jeden vlastník."_cz;
        list.AddError(message, "Vlastnici");
    }
}

// The document read anew from its stored form. A computation writes what it derives into its
// method's input (coefficients, norms) and into the document's totals (a completion worked out
// anew to its last bit); the check computes the copy's methods and reads only the document.
std::unique_ptr<TQXReview> StoredCopy(const TQXReview &review)
{
    // Lives until the function returns, so it spans both the writing and the reading below.
    const TQXTreeEdits::TReading reading;
    TMemoryStream stream;
    review.Write(stream);
    // Writing leaves the position at the end of the stream; without the rewind the copy would have
    // nothing to read.
    stream.SetPosition(0);
    auto copy = std::make_unique<TQXReview>();
    copy->Read(stream);
    // Set apart from the stream, so that the copy carries the same file name as the document.
    copy->FileName = review.FileName;
    return copy;
}

// A building with a volume and a unit price whose method values it at nothing: its elements'
// shares are all 0 (a type whose share row is not shipped, shares never typed), and the bank
// must not get a cost value silently short of that building.
bool BuildingWorthNothing(TQXMethod *method)
{
    TQuickValues values;
    // Calc has to come before the unit price is chosen, since it fills the values that the
    // fallback and the test below read.
    const double value = method->Calc(values);
    // the unit price typed, or the one the method found in its tables
    const double unitPrice =
        method->Data.TestData("Jedn_cena") == QX_DOUBLE ? method->Data.GetDouble("Jedn_cena") : values.JC;
    // A building with no quantity or no unit price is not reported here, as its zero has another
    // cause. A quantity of 500 at a price of 2000 with a result of 0 is reported; a quantity of 0
    // is not. Writing !(value > 0) instead of value <= 0 also catches a result that is not a
    // number.
    return (values.Requested & QV_OP) != 0 && values.JM > 0 && unitPrice > 0 && !(value > 0);
}

// Farmland is priced by its methods alone: one that values the land at nothing (no parcel, no
// area, a BPEJ without a price) would hand the bank a land value of 0 Kč.
bool FarmlandWorthNothing(TQXMethod *method)
{
    TQuickValues values;
    // Unlike the building test this sets no condition on the inputs, so a method with nothing
    // entered is reported too.
    return !(method->Calc(values) > 0);
}

void CheckZeroPricedObjects(TQXReview *document, TQXConsistList &list)
{
    // The copy owns every object and method visited below and must outlive the loops. Only the
    // messages go out, into the caller's list.
    const std::unique_ptr<TQXReview> copy = StoredCopy(*document);
    TQXReview *review = copy.get();
    // The present objects are gone through first, then the future ones, with the same rules.
    for (const bool future : {false, true})
        for (uint16_t i = 0; i < review->GetObjectCount(future); ++i) {
            TQXObject *object = review->GetObject(i, future);
            if (object == nullptr || object->Section == nullptr || !object->Data.GetBool("Is used"))
                continue;
            const TQXString &group = object->Section->GroupCode;
            const bool building = group == "SG_OBJEKTY" || group == "SG_OSTATNI" || group == "SG_PRISLUSENSTVI";
            const bool farmland = IsFarmlandGroup(group);
            if (!building && !farmland)
                continue;
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
                TQXMethod *method = object->GetMethod(m);
                // Unused methods are left out. The test of Variant is also what the message
                // further down relies on when it falls back to the variant's name.
                if (method == nullptr || !method->Used || method->Variant == nullptr)
                    continue;
                TQXString message = "Objekt "_cz;
                message += object->Data.GetString("Name");
                if (building && BuildingWorthNothing(method)) {
                    message += " má nulovou cenu: zkontrolujte objemové podíly konstrukčních prvků."_cz;
                    list.AddError(message, "Name");
                    // One message per building is enough, because it names only the object. The
                    // farmland branch has no break: each method that values its land at nothing
                    // gets its own message with its name.
                    break;
                }
                if (farmland && FarmlandWorthNothing(method)) {
                    // the object's methods each have their own parcels: say which one is empty
                    message += " má nulovou cenu ("_cz;
                    message += method->Descriptor ? method->Descriptor->Name : method->Variant->Name;
                    message += "): zkontrolujte jeho pozemky, jejich výměry a ceny."_cz;
                    list.AddError(message, "Name");
                }
            }
        }
}

// A bank document whose outputs warn first; an inspection's protocol values nothing.
bool WarnsBeforeOutput(TQXReview *review)
{
    // The null tests stand first because the later operands dereference both pointers.
    // CheckBQReview does not use this test; it looks at "IsDohlidka" itself, and only around the
    // risks.
    return review != nullptr && review->Methodology != nullptr &&
           review->Methodology->DataClass == GetReviewDataClass() && !review->Data.GetBool("IsDohlidka");
}

}  // namespace

TQXString UnassessedBQRisks(TQXReview *review)
{
    if (!WarnsBeforeOutput(review))
        return {};
    // The list is local and only its text leaves the function; the item names attached to the
    // errors are not passed on separately.
    TQXConsistList list;
    CheckRisks(review, list);
    return list.IsError() ? list.AsText() : TQXString();
}

TQXString BQOutputWarning(TQXReview *review)
{
    if (!WarnsBeforeOutput(review))
        return {};
    TQXConsistList list;
    CheckRisks(review, list);
    TQXDataObject &d = review->Data;
    const bool current = d.GetDword("Typ stavby") == 0;
    // With "Typ stavby" 0 the present price must be there. With any other value either price will
    // do: a missing present price and a filled future one give no warning. CheckBQReview is
    // stricter and asks for the future price whenever the type is not 0.
    if (IsMissing(&d, "Obvykla cena SS") && (current || IsMissing(&d, "Obvykla cena BS")))
        list.AddError(current ? "Musí být vyplněna obvyklá cena."_cz : "Musí být vyplněna budoucí obvyklá cena."_cz,
                      current ? "Obvykla cena SS" : "Obvykla cena BS");
    return list.IsError() ? list.AsText() : TQXString();
}

int CheckBQReview(TQXReview *review, TQXConsistList &list)
{
    // The result is 0 on every path, so a caller learns the outcome from the list alone. A null
    // review leaves the list as it was.
    if (review == nullptr)
        return 0;
    TQXDataObject &d = review->Data;
    const uint32_t type = d.GetWord("Typ nemovitosti");
    const uint32_t group = GetPropertyTypeGroup(type);
    const uint32_t typStavby = d.GetDword("Typ stavby");
    const bool land = group == PTG_LAND;
    const bool units = group == PTG_UNITS;
    const bool houses = group == PTG_OTHER;
    // the expert of this document: the second user's options when the document is theirs
    const TExpertOptionsProc expertProc = GetBQExpertOptionsProc();
    // Without a registered procedure the expert stays null, and IsMissing then reports both expert
    // items, the number here and the town near the end.
    TQXDataObject *expert = expertProc ? expertProc(&d) : nullptr;
    // Messages enter the list in the order of these calls, so moving a call changes the order the
    // user sees. The condition is worked out before the call, so any guard has to be inside the
    // condition itself.
    auto require = [&](bool failed, const char *message, const char *item) {
        if (failed)
            list.AddError(message, item);
    };

    // The item is missing from the expert's options, but the error is tied to an item of the
    // document.
    require(IsMissing(expert, "Os cislo"), "V nastaveních programu musí být vyplněno číslo odhadce."_cz,
            "Číslo odhadu"_cz);
    require(IsMissing(&d, "Číslo odhadu"_cz), "Musí být vyplněno číslo odhadu."_cz, "Číslo odhadu"_cz);
    require(IsMissing(&d, "Ucel oceneni"), "Musí být vyplněn účel ocenění."_cz, "Ucel oceneni");
    require(IsMissing(&d, "Datum započtení"_cz), "Musí být vyplněna položka Podle stavu ke dni."_cz,
            "Datum započtení"_cz);
    require(IsMissing(&d, "Datum vyhotovení"_cz), "Musí být vyplněno datum vyhotovení."_cz, "Datum vyhotovení"_cz);
    TQXDateTime valued, made;
    // The dates are compared only when both can be read. Just a valuation date later than the
    // completion date is reported; the same day passes.
    if (valued.DateFromString(d.GetString("Datum započtení"_cz), dfGeneral) &&
        made.DateFromString(d.GetString("Datum vyhotovení"_cz), dfGeneral))
        require(valued > made, "Datum vyhotovení musí být mladší než datum - Podle stavu ke dni."_cz,
                "Datum vyhotovení"_cz);
    if (!d.GetBool("IsDohlidka"))
        CheckRisks(review, list);
    require(IsMissing(&d, "Objednatel.Prijmeni") && IsMissing(&d, "Objednatel.Spolecnost"),
            "Musí být vyplněno příjmení objednatele nebo název společnosti."_cz, "Objednatel.Prijmeni");
    require(IsMissing(&d, "Objednatel.Mesto"), "Musí být vyplněna adresa objednatele."_cz, "Objednatel.Mesto");
    require(IsMissing(&d, "Objednatel.PSC"), "Musí být vyplněno PSČ objednatele."_cz, "Objednatel.PSC");
    require(IsMissing(&d, "Datum objednavky"), "Musí být vyplněno datum objednávky."_cz, "Datum objednavky");
    // ImportBQIdentification fills buildings, units and parcels but no owners, so after an import
    // this check would report every sheet.
    if (!d.GetBool("IsXMLLoaded"))
        CheckOwners(d, list);
    const bool building = !land && group != PTG_FARMLAND;
    require(typStavby == 0 && building && IsMissing(&d, "Datum dokonceni"),
            "Musí být vyplněna položka - Stavba dokončena v roce."_cz, "Datum dokonceni");
    // A bit mask: bit 0 asks for the year of the major change, bit 1 for the year of the partial
    // reconstruction, and the value 3 asks for both.
    const uint32_t rekonstrukce = d.GetDword("Rekonstrukce");
    require(typStavby != 1 && building && (rekonstrukce & 1) && IsMissing(&d, "Datum zmeny"),
            "Musí být vyplněna položka - Zásadní změna stavby v roce."_cz, "Datum zmeny");
    require(typStavby != 1 && building && (rekonstrukce & 2) && IsMissing(&d, "Datum rekonstrukce"),
            "Musí být vyplněna položka - Dílčí rekonstrukce v roce."_cz, "Datum rekonstrukce");
    int32_t finished = 0, year = 0;
    const bool haveFinished = ReadYear(d, "Datum dokonceni", finished);
    // ReadYear fills the shared variable just before it is compared, and the && keeps the
    // comparison from running on a failed read. Finished 1995 and changed 1990 is an error; 1995
    // and 1995 passes. The mask above plays no part, so a typed year is compared even when its bit
    // is not set.
    require(haveFinished && ReadYear(d, "Datum zmeny", year) && finished > year,
            "Rok Zásadní změny stavby nesmí předcházet roku dokončení stavby."_cz, "Datum zmeny");
    require(haveFinished && ReadYear(d, "Datum rekonstrukce", year) && finished > year,
            "Rok Dílčí rekonstrukce nesmí předcházet roku dokončení stavby."_cz, "Datum rekonstrukce");
    require(IsMissing(&d, "Zduvodneni ceny"), "Musí být vyplněno zdůvodnění obvyklé ceny."_cz, "Zduvodneni ceny");
    require(typStavby == 0 && IsMissing(&d, "Obvykla cena SS"), "Musí být vyplněna obvyklá cena."_cz,
            "Obvykla cena SS");
    require(d.GetByte("Ucel uveru") == 0 && IsMissing(&d, "Kupni cena"),
            "Je-li účel úvěru koupě musí být vyplněna položka Kupní cena."_cz, "Kupni cena");
    // last, after the checks of typed items: pricing a method recomputes its results
    if (group == PTG_COMMERCIAL || group == PTG_FARMLAND) {
        // These two groups end here: the findings, the cost method items and the totals below are
        // not asked of them, so the pricing check has to be called before the return.
        CheckZeroPricedObjects(review, list);
        return 0;
    }

    // The test of land comes first, so for land the list of choices is not even fetched.
    for (const TRequiredChoice &r : kFindings)
        require(!land && IsUnchosen(&d, r.Item, r.Choices()), r.Message, r.Item);
    const char *use = typStavby == 0 ? "Druh vyuziti" : "Druh vyuziti BS";
    require(!land && d.GetByte(use) == 0, "Na kartě Místopis a rizika musí být vyplněna položka Využití."_cz, use);
    require(d.GetByte("Druh polohy") == 0, "Na kartě Místopis a rizika musí být vyplněna položka Okolí."_cz,
            "Druh polohy");
    require(IsUnchosen(&d, "Poloha v obci", GetBQLocationSelItems()), "Na kartě Místopis a rizika musí být vyplněna položka Poloha v obci."_cz,
            "Poloha v obci");
    for (const TRequired &r : kLandAndUnits) {
        const bool applies = r.When == TRequired::Land ? land : units;
        const bool failed = r.When == TRequired::Land ? d.GetByte(r.Item) == 0 : IsMissing(&d, r.Item);
        require(applies && failed, r.Message, r.Item);
    }

    // Null when no such method is found. The cost checks below then all drop out instead of
    // reporting each item as missing.
    TQXDataObject *cost = GetFirstSectionMethod(review, "SG_OBJEKTY");
    if (units && cost)
        for (const TMethodItem &m : kUnitMethod)
            require(IsMissing(cost, m.Item), m.Message, m.Item);
    if (houses && cost && !IsSmallHouseType(type)) {
        require(IsMissing(cost, "AdditionalBQ.Obestaveny prostor"),
                "Na záložce Věcná hodnota musí být vyplněn obestavěný prostor stavby."_cz,
                "AdditionalBQ.Obestaveny prostor");
        require(IsMissing(cost, "AdditionalBQ.Zastavena plocha"),
                "Na záložce Věcná hodnota musí být vyplněna zastavěná plocha stavby."_cz,
                "AdditionalBQ.Zastavena plocha");
        auto area = [&](const char *name) {
            // Absent and not-a-number areas become 0 so that the sum can be compared with 0. Left
            // as NaN, two missing areas would add up to NaN, which never equals 0, and the error
            // would be lost. One missing area and one of 40 give 40 and pass.
            const double v = HasItem(cost, name) ? cost->GetDouble(name) : NAN;
            return std::isnan(v) ? 0.0 : v;
        };
        require(area("AdditionalBQ.PP obytna") + area("AdditionalBQ.PP nebytova") == 0,
                "Na záložce Věcná hodnota musí být vyplněna podlahová plocha stavby."_cz, "AdditionalBQ.PP obytna");
        require(IsMissing(cost, "AdditionalBQ.Garaz"), "Na záložce Věcná hodnota musí být vyplněn počet garáží."_cz,
                "AdditionalBQ.Garaz");
        require(IsMissing(cost, "AdditionalBQ.Typ domku"),
                "Na záložce Věcná hodnota musí být vyplněna položka Typ domu."_cz, "AdditionalBQ.Typ domku");
    }
    if (houses)
        if (TQXDataObject *comparison = GetFirstSectionMethod(review, "SG_POROVNANI"))
            require(HasItem(comparison, "Typ srovnani") && comparison->GetByte("Typ srovnani") == 1,
                    "Na záložce Porovnávací hodnota musí být srovnání provádět na základě užitné plochy."_cz,
                    "Typ srovnani");
    // The budget is required when "Typ stavby" is not 0, or when the method has the budget flag
    // and it is set. HasItem stands before GetBool so that the flag is read only where it exists.
    if (!land && !IsSmallHouseType(type) && cost &&
        (typStavby != 0 || (HasItem(cost, "AdditionalBQ.IsRozpocet") && cost->GetBool("AdditionalBQ.IsRozpocet")))) {
        require(IsMissing(cost, "AdditionalBQ.Rozpocet"),
                "Na záložce Věcná hodnota musí být vyplněna položka Rozpočet stavby."_cz, "AdditionalBQ.Rozpocet");
        // IsMissing alone would report a method whose class has no such item, so its presence is
        // tested first.
        require(HasItem(cost, "AdditionalBQ.Zduvodneni") && IsMissing(cost, "AdditionalBQ.Zduvodneni"),
                "Na záložce Věcná hodnota musí být vyplněna položka Stanovisko k rozpočtu a harmonogramu."_cz,
                "AdditionalBQ.Zduvodneni");
    }
    // Which totals are required follows from "Typ stavby". For a building, 0 asks for the present
    // cost value only, 1 for the future market and cost values, and any other value for all three.
    // Land is asked for the future market value alone, and only when the type is not 0.
    require(!land && typStavby != 1 && IsMissing(&d, "Vecna celkem SS"), "Musí být vyplněna věcná hodnota."_cz,
            "Vecna celkem SS");
    require(typStavby != 0 && IsMissing(&d, "Obvykla cena BS"), "Musí být vyplněna budoucí obvyklá cena."_cz,
            "Obvykla cena BS");
    require(typStavby != 0 && !land && IsMissing(&d, "Vecna celkem BS"),
            "Musí být vyplněna budoucí věcná hodnota."_cz, "Vecna celkem BS");
    require(IsMissing(expert, "Město v 6 pádě"_cz),
            "V nastavení programu musí být vyplněna položka - Město v 6. pádě."_cz, "Město v 6 pádě"_cz);
    // Commercial property and farmland have returned above, so each document is priced once, on
    // either path.
    CheckZeroPricedObjects(review, list);
    return 0;
}
