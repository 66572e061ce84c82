/*
 * Holds the rules of the parcel sheets of the land methods: which columns a method shows, which
 * cells take input and why others do not, and what an edit does to the row and the document. A
 * column number is first turned into a role by LandColumnRole, so the cell rules do not depend on
 * a method's column order. Edits that touch a parcel's identity withdraw the validated flags
 * through SetLandValidated. Access to the cadastre goes through the functions in LandCadastre,
 * each of which may be absent.
 */
#include "ModulesFrames.h"

#include "Bpej.h"
#include "HrreYield.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"
#include "Validate.h"

#include <string>

namespace
{

using C = TLandColumn;

constexpr uint8_t kBasePriceDecree = 15;
// LandCellState hands these out as plain numbers, so a change of the values has to reach its
// callers too.
constexpr uint8_t kEnabled = 0, kReadOnly = 1, kHidden = 2;

// The columns every member but the BPEJ comparison starts with.
std::vector<TLandColumnDef> Common(std::initializer_list<TLandColumnDef> members)
{
    // The position in this list is the column number in the sheet. A null item marks a column that
    // shows no item of the row, such as the buttons.
    std::vector<TLandColumnDef> c = {
        {C::Lv, "LV", "IdxLV"},
        {C::Stem, "PČ kmen"_cz, "PCKmen"},
        {C::Slash, " ", nullptr},
        {C::Subdivision, "PČ poddělení"_cz, "PCPoddeleni"},
        {C::Part, "PČ díl"_cz, "PCDil"},
        {C::Origin, "Původ pozemku"_cz, "TypParcely"},
        {C::Area, "Výměra"_cz, "Vymera"},
        {C::Validated, "Ověřeno"_cz, "IsValidated"},
        {C::Detail, nullptr, nullptr},
        {C::Validate, nullptr, nullptr},
    };
    // The method's own columns start at index 10, behind the ten common ones, and the split button
    // stays last.
    c.insert(c.end(), members);
    c.push_back({C::Split, nullptr, nullptr});
    return c;
}

// Indexed by the method's number, so the nine entries must keep the order of TLandMethod. Several
// roles may show one item: Srazka and Uprava both edit "Uprava", and other land shows "JC" as
// UnitPrice, which unlike the role Jc can be typed.
const std::vector<std::vector<TLandColumnDef>> &AllColumns()
{
    static const std::vector<std::vector<TLandColumnDef>> all = {
        Common({{C::Bpej, "BPEJ", "BPEJ"}, {C::Jc, "JC", "JC"}}), // JTC
        {
            {C::Lv, "LV", "IdxLV"},
            {C::Stem, "PČ kmen"_cz, "PCKmen"},
            {C::Slash, " ", nullptr},
            {C::Subdivision, "PČ poddělení"_cz, "PCPoddeleni"},
            {C::Part, "PČ díl"_cz, "PCDil"},
            {C::Area, "Výměra"_cz, "Vymera"},
            {C::Bpej, "BPEJ", "BPEJ"},
            {C::Jc, "JC", "JC"},
            {C::Validated, "Ověřeno"_cz, "IsValidated"},
            {C::Detail, nullptr, nullptr},
            {C::Validate, nullptr, nullptr},
            {C::Split, nullptr, nullptr},
        },
        Common({{C::Bpej, "BPEJ", "BPEJ"}, {C::Jc, "JC", "JC"}}),                                       // HRRE
        Common({{C::Bpej, "BPEJ", "BPEJ"}, {C::Oblast, "Oblast", "Oblast"}, {C::Jc, "JC", "JC"}}),      // grassland
        Common({{C::Stari, "Stáří"_cz, "Stari"}, {C::Srazka, "Srážka"_cz, "Uprava"}}),                // vineyard
        Common({{C::Stari, "Stáří"_cz, "Stari"}, {C::Uprava, "Úprava"_cz, "Uprava"}}),                // hop field
        Common({{C::Druh, "Druh", "Druh"}, {C::Stari, "Stáří"_cz, "Stari"}, {C::Uprava, "Úprava"_cz, "Uprava"}}),
        Common({{C::Druh, "Druh", "Druh"}, {C::Stari, "Stáří"_cz, "Stari"}, {C::Bonita, "Bonita", "Bonita"}}),
        Common({{C::UnitPrice, "Jednotková cena"_cz, "JC"}}), // other land
    };
    return all;
}

// Tests that the item exists with the expected type, since not every object passed in has to have
// one.
bool HasValidatedItem(TQXDataObject &o)
{
    return o.TestData("IsValidated") == QX_BOOL;
}

// Every parcel row of the document: the sheets' parcels and those of every method.
bool DocumentKeepsParcel(TQXReview *review, uint32_t index, const TQXDataObject *except)
{
    // Rows are matched by their "Index" number, not by address, because the parts of a split
    // parcel are separate rows with the same number.
    auto holds = [&](TQXList *rows) {
        for (uint16_t i = 0; i < RowCount(rows); ++i)
            if (TQXDataObject *row = RowAt(rows, i); row && row != except && row->TestData("Index") == QX_DWORD &&
                                                      row->GetDword("Index") == index)
                return true;
        return false;
    };
    TQXList *sheets = review->Data.TestData("Listy vlastnictvi") == QX_LIST ? review->Data.GetList("Listy vlastnictvi")
                                                                             : nullptr;
    for (uint16_t i = 0; i < RowCount(sheets); ++i)
        if (TQXDataObject *sheet = RowAt(sheets, i); sheet && sheet->TestData("Pozemky") == QX_LIST &&
                                                     holds(sheet->GetList("Pozemky")))
            return true;
    // Looks through the objects of both states, since a parcel may be used in only one of them.
    for (bool future : {false, true}) {
        TQXList *objects = review->Objects(future);
        for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
            // Items of the list that are not a TQXObject give null here and are passed over by the
            // inner loop's condition.
            auto *object = dynamic_cast<TQXObject *>(objects->GetItem(i));
            for (uint16_t m = 0; object && m < object->GetMethodCount(); ++m) {
                TQXDataObject &data = object->GetMethod(m)->Data;
                if (data.TestData("Pozemky") == QX_LIST && holds(data.GetList("Pozemky")))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

const std::vector<TLandColumnDef> &LandSheetColumns(TLandMethod method)
{
    return AllColumns()[static_cast<uint8_t>(method)];
}

// A number outside the sheet counts as Split. The functions below have no rule for that role, so
// such a column is enabled, has no reason text and accepts any input.
TLandColumn LandColumnRole(TLandMethod method, int32_t column)
{
    const auto &columns = LandSheetColumns(method);
    return column >= 0 && static_cast<size_t>(column) < columns.size() ? columns[column].Role : C::Split;
}

// The reverse of LandColumnRole; -1 when the method lacks the column. Positions differ by method:
// Bpej is column 10 for JTC but 6 for the BPEJ comparison, which has no Origin at all.
int32_t LandColumnIndex(TLandMethod method, TLandColumn role)
{
    const auto &columns = LandSheetColumns(method);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].Role == role)
            return static_cast<int32_t>(i);
    return -1;
}

const char *LandSplitCaption(TLandMethod method)
{
    return method == TLandMethod::Jtc ? "Rozdělit pozemky"_cz : "Rozdělit pozemek"_cz;
}

// The numbers are what the row stores, so they must not be reassigned. Both kinds of "Druh" start
// at 1: the same 1 means Smrk in a forest and Jabloně in an orchard. Null means that the column
// has no fixed list for this method.
const SelItem *LandFixedChoices(TLandMethod method, TLandColumn role)
{
    static const SelItem forest[] = {
        {1, "Smrk", nullptr, -1},      {2, "Jedle", nullptr, -1},  {3, "Borovice", nullptr, -1},
        {4, "Modřín"_cz, nullptr, -1}, {5, "Buk", nullptr, -1},    {6, "Dub", nullptr, -1},
        {7, "Akát"_cz, nullptr, -1},   {8, "Topol", nullptr, -1},  {9, "Osika", nullptr, -1},
        {10, "Bříza"_cz, nullptr, -1}, {11, "Olše"_cz, nullptr, -1}, {12, "Jasan", nullptr, -1},
        {SEL_TABLE_END, nullptr, nullptr, -1},
    };
    static const SelItem orchard[] = {
        {1, "Jabloně"_cz, nullptr, -1}, {2, "Hrušně"_cz, nullptr, -1}, {3, "Třešně"_cz, nullptr, -1},
        {4, "Višně"_cz, nullptr, -1},   {5, "Slivoně"_cz, nullptr, -1}, {6, "Meruňky"_cz, nullptr, -1},
        {7, "Broskvoně"_cz, nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1},
    };
    // Number 1 is also tested in LandSoilChanged to choose the subsidy.
    static const SelItem areas[] = {
        {1, "ostatní"_cz, nullptr, -1}, {2, "horská"_cz, nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
    if (role == C::Druh)
        return method == TLandMethod::Les ? forest : method == TLandMethod::Sad ? orchard : nullptr;
    if (role == C::Oblast && method == TLandMethod::TravaHrre)
        return areas;
    return nullptr;
}

// Each sheet adds two texts, the long one for the list and the bare name for the cell. FItems
// holds only pointers to them, so they are taken from the strings stored in FTexts, not from the
// local one, and FTexts has to keep those strings in place as long as the items are used.
TLandSheetChoices::TLandSheetChoices(TQXReview *review)
{
    if (review != nullptr)
        for (TQXDataObject *sheet : CountingSheets(&review->Data)) {
            TQXString text = "LV: ";
            text += sheet->GetString("Název"_cz);
            text += ", k.ú. "_cz;
            text += sheet->GetString("KU TXT");
            FTexts.push_back(text);
            const char *shown = FTexts.back().ToCharPtr();
            FTexts.push_back(sheet->GetString("Název"_cz));
            FItems.push_back({static_cast<int32_t>(sheet->GetDword("Id")), shown, FTexts.back().ToCharPtr(), -1});
        }
    // Added even without a document, so that a reader looking for the end mark finds one in an
    // empty list.
    FItems.push_back({SEL_TABLE_END, nullptr, nullptr, -1});
}

// The pointers in the items are not compared, as they differ between two lists with the same
// content. Comparing the texts makes a renamed sheet count as a change even though its number
// stays.
bool TLandSheetChoices::operator==(const TLandSheetChoices &other) const
{
    if (FItems.size() != other.FItems.size() || FTexts != other.FTexts)
        return false;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].id != other.FItems[i].id)
            return false;
    return true;
}

// With orFirst a parcel that names no existing sheet falls back to the first one, which the
// cadastre functions need; they make sure beforehand that there are sheets. Without it the result
// is null, so that an edit does not touch the flag of a sheet the parcel does not belong to.
TQXDataObject *LandParcelSheet(TQXReview *review, TQXDataObject &parcel, bool orFirst)
{
    if (review == nullptr || review->Data.TestData("Listy vlastnictvi") != QX_LIST)
        return nullptr;
    TQXList *sheets = review->Data.GetList("Listy vlastnictvi");
    const uint32_t wanted = parcel.GetDword("IdxLV");
    for (uint16_t i = 0; i < RowCount(sheets); ++i)
        if (TQXDataObject *sheet = RowAt(sheets, i); sheet && sheet->GetDword("Id") == wanted)
            return sheet;
    return orFirst ? RowAt(sheets, 0) : nullptr;
}

// The two flags are treated differently: the sheet's follows the argument both ways, while the
// document's is only ever cleared here. One good sheet says nothing about the others.
void SetLandValidated(TQXReview *review, bool validated, TQXDataObject *sheet)
{
    if (sheet && HasValidatedItem(*sheet))
        sheet->SetBool("IsValidated", validated);
    if (!validated && review && HasValidatedItem(review->Data))
        review->Data.SetBool("IsValidated", false);
}

// The counter only rises and a deletion does not lower it, so a number is not given out twice:
// with the counter at 41 the new row gets 42. Links refer to parcels by this number, and a reused
// one would attach old links to a new parcel.
void LandRowInserted(TQXReview *review, TQXDataObject &row)
{
    if (review && review->Data.TestData("Last LV ID") == QX_DWORD) {
        const uint32_t next = review->Data.GetDword("Last LV ID") + 1;
        review->Data.SetDword("Last LV ID", next);
        row.SetDword("Index", next);
    }
    SetLandValidated(review, false, nullptr);
}

// The row is passed as the exception to DocumentKeepsParcel, so the answer is the same whether or
// not it has already left its list. The row must still exist, as its number is read here.
void LandRowDeleted(TQXReview *review, TQXDataObject *row)
{
    SetLandValidated(review, false, nullptr);
    if (row == nullptr || review == nullptr)
        return;
    const uint32_t index = row->GetDword("Index");
    // the other part of a split parcel keeps its links
    if (!DocumentKeepsParcel(review, index, row))
        RemoveParcelLinks(&review->Data, index);
}

// The identifiers belong to the old parcel number; kept, they would lead the cadastre page to the
// wrong parcel. The flag is withdrawn from the row, from its own sheet if it has one, and from the
// document.
void LandNumberChanged(TQXReview *review, TQXDataObject &row)
{
    for (const char *item : {"Id", "IdLV", "IdStavba"})
        row.SetString(item, "");
    row.SetBool("IsValidated", false);
    SetLandValidated(review, false, LandParcelSheet(review, row, false));
}

// Derives the unit price from the soil code; false means that this method takes no price from it
// and nothing was written. A code without a price gives 0, not the price of the previous code. For
// grassland "Oblast" matters as well, so a change there calls for the same step.
bool LandSoilChanged(TLandMethod method, TQXDataObject &row)
{
    const int32_t code = static_cast<int32_t>(row.GetDword("BPEJ"));
    double base = 0;
    // A null result means success here; otherwise the function returns a text.
    const bool priced = GetBpejBasePrice(kBasePriceDecree, code, base) == nullptr;
    switch (method) {
    case TLandMethod::Bpej:
    case TLandMethod::Jtc: row.SetDouble("JC", priced ? base : 0.0); return true;
    case TLandMethod::Hrre:
    case TLandMethod::TravaHrre: {
        // On grassland only area 1 takes "Dotace ostatní"; any other number, an unset 0 included,
        // takes "Dotace hory".
        const char *option = method == TLandMethod::Hrre      ? "Dotace orná"_cz
                             : row.GetByte("Oblast") == 1 ? "Dotace ostatní"_cz
                                                          : "Dotace hory";
        const double h = priced ? GetHrreByBpej(code) : 0.0;
        // A yield of 0.40 and a subsidy of 5000 Kč per hectare give 0.40 / 0.08 + 0.5 = 5.50. A
        // negative yield can outweigh the subsidy, so the result is held at 0 or above.
        double v = priced ? RoundToHundredths(h / 0.08 + LandSubsidyPerM2(option)) : 0.0;
        if (v < 0)
            v = 0;
        row.SetDouble("HRRE", h);
        row.SetDouble("JC", v);
        return true;
    }
    default: return false;
    }
}

// Empty for a method that does not price by this code, for a code not entered yet and for one that
// has a price. The text appears only where LandSoilChanged would have set the price to 0 for an
// entered code.
TQXString LandBpejWithoutPrice(TLandMethod method, TQXDataObject &row)
{
    if (method != TLandMethod::Bpej && method != TLandMethod::Jtc && method != TLandMethod::Hrre &&
        method != TLandMethod::TravaHrre)
        return {};
    const uint32_t code = row.GetDword("BPEJ");
    double base = 0;
    if (code == 0 || code == 0xFFFFFFFFu || GetBpejBasePrice(kBasePriceDecree, static_cast<int32_t>(code), base) == nullptr)
        return {};
    std::string digits = std::to_string(code);
    // Restores the leading zeros lost in the number: 101 becomes 00101. The test comes before the
    // subtraction because sizes are unsigned and 5 - 6 would be a huge count.
    digits.insert(0, digits.size() < 5 ? 5 - digits.size() : 0, '0');
    TQXString text = "Kód BPEJ "_cz;
    text += digits.c_str();
    text += " nemá v tabulce základních cen cenu, jednotková cena pozemku je proto 0 Kč/m2."_cz;
    return text;
}

// Only the three pieces of the parcel number are checked here; the column is resolved by role
// because their positions belong to the method's sheet.
bool LandFieldValid(TLandMethod method, int32_t column, const char *text, TQXString &message)
{
    switch (LandColumnRole(method, column)) {
    case C::Stem: return ValidateStringPNUM5(text, message);
    case C::Subdivision: return ValidateStringPNUM3(text, message);
    case C::Part: return ValidateStringPNUM1(text, message);
    default: return true;
    }
}

// "KindOfPart" is 0 for a whole parcel, 1 for the upper part of a split one and 2 for a part below
// it. A part of kind 2 hides what it shares with the parcel above, such as the sheet and the
// validation. A change here usually needs its counterpart in LandCellReason.
uint8_t LandCellState(TLandMethod method, int32_t column, TQXDataObject &row)
{
    const uint8_t kind = row.GetByte("KindOfPart");
    const bool part = kind == 2, manual = row.GetBool("IsManual");
    switch (LandColumnRole(method, column)) {
    case C::Lv:
    case C::Detail: return part ? kHidden : kEnabled;
    case C::Stem:
    case C::Subdivision: return part || manual ? kReadOnly : kEnabled;
    case C::Slash:
    case C::Part:
    case C::Origin:
    case C::Jc: return kReadOnly;
    // The area of a whole parcel is not typed here; after a split both parts open up so that the
    // area can be divided between them.
    case C::Area: return kind == 0 ? kReadOnly : kEnabled;
    case C::Validated: return part ? kHidden : kReadOnly;
    case C::Validate:
        if (part)
            return kHidden;
        // A parcel entered by hand has nothing to look up, yet the BPEJ comparison keeps the
        // button enabled for it.
        return manual && method != TLandMethod::Bpej ? kReadOnly : kEnabled;
    default: return kEnabled;
    }
}

// The text for Lv concerns a choice list without sheets, since LandCellState never makes that
// column read-only. An empty text means that there is nothing to explain.
const char *LandCellReason(TLandMethod method, int32_t column, TQXDataObject &row)
{
    const bool part = row.GetByte("KindOfPart") == 2, manual = row.GetBool("IsManual");
    switch (LandColumnRole(method, column)) {
    case C::Lv:
        return "Nejsou zadány žádné údaje o LV: list vlastnictví zadejte nebo načtěte na stránce „Identifikace "
               "nemovitosti“, pak jej zde vyberte."_cz;
    case C::Stem:
    case C::Subdivision:
        // Asked before manual, because the part of a manual parcel carries that mark too and the
        // fitting explanation is that it is a part.
        if (part)
            return "Část pozemku nemá vlastní parcelní číslo, patří k pozemku nad ní."_cz;
        return manual ? "Parcelní číslo ručně zadaného pozemku se mění v okně „Detail“."_cz : "";
    case C::Part:
    case C::Origin:
        return "Údaj se přebírá z katastru nemovitostí (tlačítko „Ověřit v KN“) nebo se zadá v okně „Detail“."_cz;
    case C::Area:
        return "Výměra se přebírá z katastru nemovitostí (tlačítko „Ověřit v KN“) nebo se zadá v okně „Detail“ "
               "po zaškrtnutí „Zadat údaje manuálně“. Zde lze upravit výměru pozemku rozděleného tlačítkem "
               "„Rozdělit pozemek“."_cz;
    case C::Jc:
        return method == TLandMethod::Hrre || method == TLandMethod::TravaHrre
                   ? "JC se počítá z výnosu BPEJ (HRRE) a dotace z nastavení programu."_cz
                   : "JC je základní cena zadaného kódu BPEJ."_cz;
    case C::Validated:
        return "Ověřeno se nastaví ověřením pozemku v katastru nemovitostí (tlačítko „Ověřit v KN“)."_cz;
    case C::Validate:
        return manual ? "Ručně zadaný pozemek se v katastru nemovitostí neověřuje."_cz : "";
    default:
        return "";
    }
}

// Matches what ValidateLandRow does on the click: a validated row opens its page, any other is
// validated, and a manual one does neither.
const char *LandValidationCaption(TQXDataObject &row)
{
    if (row.GetBool("IsManual"))
        return "";
    return row.GetBool("IsValidated") ? "Nahlížení do KN"_cz : "Ověřit v KN"_cz;
}

// The new row is a full copy and so keeps the links and the sheet of the parcel. A whole parcel
// (0) becomes 1 with a 2 below it; splitting the first part again gives 1, 2, 2, since a part
// keeps its kind. Null, with nothing changed, for an index past the end or a row that is not a
// TQXDataClassObject.
TQXDataObject *LandSplitRow(TQXList *rows, uint16_t index)
{
    if (index >= RowCount(rows))
        return nullptr;
    TQXDataObject *source = RowAt(rows, index);
    auto *original = dynamic_cast<TQXDataClassObject *>(source);
    if (original == nullptr)
        return nullptr;
    auto *copy = new TQXDataClassObject(original);
    rows->Insert(copy, static_cast<uint16_t>(index + 1));
    if (source->GetByte("KindOfPart") == 0)
        source->SetByte("KindOfPart", 1);
    copy->SetByte("KindOfPart", 2);
    // The copied number is cleared so that the parcel number stands only on the upper row.
    for (const char *item : {"PCKmen", "PCPoddeleni", "PCDil"})
        copy->SetString(item, "");
    return copy;
}

// A member may be null while nothing has supplied it, so callers test each one before they use it.
TQXSeam<TLandCadastre> &LandCadastre()
{
    static TQXSeam<TLandCadastre> cadastre;
    return cadastre;
}

namespace
{

void Message(const char *text, const char *caption)
{
    QXMessageBox(text, caption, MB_OK | MB_ICONINFORMATION);
}

bool HasSheets(TQXReview *review)
{
    return review && review->Data.TestData("Listy vlastnictvi") == QX_LIST &&
           RowCount(review->Data.GetList("Listy vlastnictvi")) > 0;
}

const char *const kNoSheets = "Nejsou zadány žádné údaje o LV"_cz;

// The row's ownership sheet (the first when none is its own); null, the user told, without any.
TQXDataObject *RowSheetOrTell(TQXReview *review, TQXDataObject &row)
{
    if (!HasSheets(review)) {
        Message(kNoSheets, "Upozornění"_cz);
        return nullptr;
    }
    return LandParcelSheet(review, row, true);
}

// The cadastre fails a parcel it does not know without a text; the user still learns which.
bool ValidateRow(const TLandCadastre &cadastre, TQXDataObject &row, TQXDataObject &sheet, TQXString &error)
{
    // The caller must already have tested that Validate is set.
    if (cadastre.Validate(row, sheet, error, true))
        return true;
    if (error.IsEmpty()) {
        // Builds the number as it is usually written: stem 123 with subdivision 4 reads 123/4,
        // without a subdivision just 123.
        error = TQXString("Parcela číslo "_cz) + row.GetString("PCKmen");
        if (!row.GetString("PCPoddeleni").IsEmpty())
            error += TQXString("/") + row.GetString("PCPoddeleni");
        error += " nebyla v katastru nemovitostí nalezena."_cz;
    }
    return false;
}

} // namespace

// True only when no parcel failed. False covers more than a failure: it is also the answer when
// the document is already validated, has no sheets or no cadastre is connected. The count is set
// to 0 first, so it is right after an early return too.
bool ValidateLandParcels(TQXReview *review, TQXList *rows, uint16_t *validated)
{
    if (validated)
        *validated = 0;
    if (review && HasValidatedItem(review->Data) && review->Data.GetBool("IsValidated"))
        return false;
    if (!HasSheets(review)) {
        Message(kNoSheets, "Upozornění"_cz);
        return false;
    }
    const TLandCadastre &cadastre = *LandCadastre();
    if (cadastre.Validate == nullptr)
        return false;
    // Opens the bracket that EndValidation closes, and nothing returns in between. The number
    // passed counts all rows, including the manual ones the loop skips.
    if (cadastre.StartValidation)
        cadastre.StartValidation(RowCount(rows));
    bool ok = true;
    std::vector<TQXString> problems;
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *row = RowAt(rows, i);
        // A manual parcel is neither a success nor a failure: with only such rows the result is
        // true and the count 0.
        if (row == nullptr || row->GetBool("IsManual"))
            continue;
        // The dereference below relies on HasSheets above together with the fallback to the first
        // sheet.
        TQXDataObject *sheet = LandParcelSheet(review, *row, true);
        TQXString error;
        if (!ValidateRow(cadastre, *row, *sheet, error)) {
            problems.push_back(error);
            // The loop goes on after a failure, so the user sees all the problems in one list.
            ok = false;
        } else if (validated) {
            ++*validated;
        }
    }
    if (!ok && cadastre.ShowProblems)
        cadastre.ShowProblems(problems);
    if (cadastre.EndValidation)
        cadastre.EndValidation();
    // No sheet is given, so only a failure has an effect here: it clears the document's flag.
    SetLandValidated(review, ok, nullptr);
    return ok;
}

// One button with two actions. For a validated row true means that its page was opened, for
// another that the cadastre confirmed it; only a failed validation is explained in a message here.
bool ValidateLandRow(TQXReview *review, TQXDataObject &row)
{
    TQXDataObject *sheet = RowSheetOrTell(review, row);
    // The sheets are asked for first, so a manual row in a document without any also brings up the
    // notice.
    if (sheet == nullptr || row.GetBool("IsManual"))
        return false;
    const TLandCadastre &cadastre = *LandCadastre();
    if (row.GetBool("IsValidated"))
        return cadastre.ParcelPage && cadastre.OpenUrl && cadastre.OpenUrl(cadastre.ParcelPage(row.GetString("Id")));
    if (cadastre.Validate == nullptr)
        return false;
    TQXString error;
    if (ValidateRow(cadastre, row, *sheet, error))
        return true;
    Message(error.ToCharPtr(), "Ověření v KN"_cz);
    return false;
}

// False only without a sheet; true says that the step was carried out, not that anything was
// changed.
bool EditLandRow(TQXReview *review, TQXDataObject &row)
{
    TQXDataObject *sheet = RowSheetOrTell(review, row);
    if (sheet == nullptr)
        return false;
    // Set before the dialog opens, so that it works with the municipality of the row's sheet and
    // not an older one.
    row.SetDword("Obec", sheet->GetDword("Obec"));
    if (const auto edit = LandCadastre()->EditParcel)
        edit(row, *sheet);
    // Read after the dialog, which may have changed the flag. A row left without it withdraws the
    // flag of its sheet and of the document.
    if (!row.GetBool("IsValidated"))
        SetLandValidated(review, false, sheet);
    return true;
}
