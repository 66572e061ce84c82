/*
 * Rebuilds or refreshes the land valuation's parcel rows from the ownership sheets. A watch takes
 * a text fingerprint of everything the rows are derived from before an edit and compares it
 * afterwards; a difference runs the synchronization and then a change notice. The synchronization
 * either refreshes existing rows in place, for a commercial property in parts, or empties the list
 * and builds it again, carrying unit prices over by parcel "Index". Shares are summed as reduced
 * fractions and narrowed to the 32 bits a row can hold.
 */
#include "LandRows.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "SheetChecks.h"
#include "SheetValidation.h"

#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>

namespace {

constexpr uint16_t kLandMethodKind = 202;
constexpr uint32_t kNoValue = 0xFFFFFFFF;

// "st. " for a building parcel, the stem number and "/" with the subdivision.
TQXString ParcelNumberText(TQXDataObject &parcel)
{
    // Code 0, stem 123 and subdivision 4 give "st. 123/4"; another code without a subdivision
    // gives plain "123".
    TQXString text = parcel.GetDword("CislovaniCode") == 0 ? TQXString("st. ") : TQXString();
    text += parcel.GetString("PCKmen");
    if (const TQXString &sub = parcel.GetString("PCPoddeleni"); !sub.IsEmpty()) {
        text += "/";
        text += sub;
    }
    return text;
}

// The items a row takes from its parcel, whether rebuilt or refreshed.
void WriteParcel(TQXDataObject &row, TQXDataObject &parcel, TQXDataObject &sheet)
{
    row.SetDword("Index", parcel.GetDword("Index"));
    row.SetDword("CislovaniCode", parcel.GetDword("CislovaniCode"));
    row.SetString("Název"_cz, parcel.GetString("DruhPozemku"));
    row.SetString("Parcelní číslo.Kmen"_cz, parcel.GetString("PCKmen"));
    row.SetString("Parcelní číslo.PozDíl"_cz, parcel.GetString("PCPoddeleni"));
    row.SetString("Parcelní číslo.PC"_cz, ParcelNumberText(parcel));
    // An area never filled in is stored as 0xFFFFFFFF. Without this test it would enter the
    // valuation as 4294967295 instead of 0.
    const uint32_t area = parcel.GetDword("Vymera");
    row.SetDouble("Rozloha", area == kNoValue ? 0.0 : double(area));
    row.SetDword("KU", sheet.GetDword("KU"));
    row.SetString("Katastrální území"_cz, sheet.GetString("KU TXT"));
}

// A null list gives an empty vector and elements of another type are skipped, so callers can loop
// without checks. The pointers are borrowed from the list.
std::vector<TQXDataObject *> Elements(TQXList *list)
{
    std::vector<TQXDataObject *> out;
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *e = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            out.push_back(e);
    return out;
}

// The object's first land method, or null.
TQXMethod *LandMethodOf(TQXObject &object)
{
    for (uint16_t m = 0; m < object.GetMethodCount(); ++m) {
        TQXMethod *method = object.GetMethod(m);
        if (method && method->Variant && method->Variant->Kind == kLandMethodKind)
            return method;
    }
    return nullptr;
}

// A new land object at the end of "Objects", its land method returned; null when the
// methodology has no land section or its land method is not part of the program.
TQXMethod *NewLandObject(TQXReview &review)
{
    TQXMSection *section = review.Methodology ? review.Methodology->FindSectionByGroup("SG_POZEMKY") : nullptr;
    TQXList *objects = review.Objects();
    if (section == nullptr || objects == nullptr)
        return nullptr;
    // The unique_ptr owns the object until every check has passed, so each early return discards
    // it and "Objects" never receives one without a usable parcel list.
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    try {
        object->SetSection(section);
    } catch (const EQXException &) {
        return nullptr;
    }
    TQXMethod *method = LandMethodOf(*object);
    if (method == nullptr || method->Data.GetList("Pozemky") == nullptr)
        return nullptr;
    // The returned method belongs to the object, so it stays usable only as long as the object
    // remains in the list.
    objects->Insert(object.release());
    return method;
}

}  // namespace

// Adding 1/2, 1/3 and 1/6 gives 1/2, then 5/6 over the common 6, then 6/6 reduced to 1/1. Three
// thirds likewise end at exactly 1/1, where doubles could drift.
void TShareSum::Add(uint32_t numerator, uint32_t denominator)
{
    const uint64_t d = denominator == 0 ? 1 : denominator;
    // over the least common multiple: the same fraction as over the product, reduced, without
    // its overflow
    const uint64_t g = std::gcd(Denominator, d);
    unsigned __int128 common = (unsigned __int128)(Denominator / g) * d;
    unsigned __int128 sum = (unsigned __int128)Numerator * (common / Denominator) +
                            (unsigned __int128)numerator * (common / d);
    // Euclid's algorithm by hand on 128-bit values. A zero sum works too: the divisor is then the
    // whole denominator, which turns 0/6 into 0/1.
    unsigned __int128 a = sum, b = common;
    while (b != 0) {
        const unsigned __int128 t = a % b;
        a = b;
        b = t;
    }
    if (a > 1) {
        sum /= a;
        common /= a;
    }
    // beyond 64 bits only an absurd list of shares: keep the value, not the exact terms
    while (sum > UINT64_MAX || common > UINT64_MAX) {
        sum >>= 1;
        common >>= 1;
    }
    Numerator = uint64_t(sum);
    Denominator = common == 0 ? 1 : uint64_t(common);
}

// Looks each row's parcel up by "Index" and rewrites its parcel items in place, so the unit prices
// on the row are left alone. A null review or list is ignored.
void RefreshLandParcelRows(TQXReview *review, TQXList *rows)
{
    if (review == nullptr || rows == nullptr)
        return;
    const std::vector<TQXDataObject *> sheets = ScannedSheets(review);
    for (uint16_t i = 0; i < rows->GetSize();) {
        auto *row = dynamic_cast<TQXDataObject *>(rows->GetItem(i));
        TQXDataObject *parcel = nullptr;
        TQXDataObject *sheetOfParcel = nullptr;
        // An element that is not a data object skips the search, leaves parcel null and is removed
        // below.
        const uint32_t index = row ? row->GetDword("Index") : kNoValue;
        for (size_t s = 0; row && !parcel && s < sheets.size(); ++s)
            for (TQXDataObject *p : Elements(sheets[s]->GetList("Pozemky")))
                if (p->GetBool("IsUsed") && p->GetDword("Index") == index) {
                    parcel = p;
                    sheetOfParcel = sheets[s];
                    break;
                }
        if (parcel == nullptr) {
            // After a removal the next row moves into position i, so i advances only for rows that
            // are kept.
            rows->Remove(i);
            continue;
        }
        WriteParcel(*row, *parcel, *sheetOfParcel);
        const std::vector<TQXDataObject *> owners = Elements(sheetOfParcel->GetList("Vlastnici"));
        row->SetDword("SPodil 1", owners.empty() ? 1 : owners.front()->GetDword("Podil 1"));
        row->SetDword("SPodil 2", owners.empty() ? 1 : owners.front()->GetDword("Podil 2"));
        ++i;
    }
}

namespace {

// Chooses between the two ways of updating. A property in parts only has its existing rows
// refreshed; otherwise the first land method with a parcel list is filled anew, and created if
// needed.
void SyncLandRows(TQXReview *review)
{
    const uint32_t group = GetPropertyTypeGroup(review->Data.GetWord("Typ nemovitosti"));
    const bool unitShare = review->Methodology && review->Methodology->Type == 256 && group == PTG_UNITS;
    const bool inParts = group == PTG_COMMERCIAL && review->Data.GetByte("Druh casti") != 0;

    TQXMethod *land = nullptr;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (object == nullptr || object->Section == nullptr || !(object->Section->GroupCode == "SG_POZEMKY"))
            continue;
        if (TQXMethod *found = LandMethodOf(*object); found && found->Data.GetList("Pozemky"))
            land = found;
        // In parts the loop goes through all land objects, since each holds its own selection of
        // parcels. Otherwise it stops at the first usable one.
        if (inParts) {
            RefreshLandParcelRows(review, land ? land->Data.GetList("Pozemky") : nullptr);
            continue;
        }
        if (land)
            break;
    }
    if (inParts)
        return;
    // Farmland is valued by the farmland sections alone, and its pages have no land page: an
    // object made here would be priced at nothing where the user can neither see nor remove it.
    // One a document already holds is kept in step.
    if (land == nullptr && group != PTG_FARMLAND)
        land = NewLandObject(*review);
    if (land == nullptr)
        return;
    TQXList *rows = land->Data.GetList("Pozemky");
    TQXDataClass *rowClass = land->Data.GetListClass("Pozemky");

    // the rows entered so far, by parcel: their unit prices go on
    std::vector<std::unique_ptr<TQXBasic>> old;
    std::unordered_map<uint32_t, TQXDataObject *> oldByIndex;
    while (rows->GetSize() > 0) {
        // Must be asked before Extract, while the element is still at position 0. A borrowed
        // element belongs to someone else, so it must not go into old and be deleted with it.
        const bool borrowed = rows->IsReference(0);
        TQXBasic *element = rows->Extract(uint16_t(0));
        if (!borrowed)
            old.emplace_back(element);
        if (auto *row = dynamic_cast<TQXDataObject *>(element))
            oldByIndex.emplace(row->GetDword("Index"), row);
    }
    for (TQXDataObject *sheet : ScannedSheets(review)) {
        uint64_t shareNumerator = 0;
        uint64_t shareDenominator = 1;
        const std::vector<TQXDataObject *> units = Elements(sheet->GetList("Jednotky"));
        // For methodology type 256 and units, the land share comes from the sheet's first unit.
        // Otherwise, and also when the sheet has no unit, it is the sum of the owners' shares.
        if (unitShare && !units.empty()) {
            shareNumerator = units.front()->GetDword("SPodil P1");
            shareDenominator = units.front()->GetDword("SPodil P2");
        } else {
            TShareSum sum;
            for (TQXDataObject *owner : Elements(sheet->GetList("Vlastnici")))
                sum.Add(owner->GetDword("Podil 1"), owner->GetDword("Podil 2"));
            shareNumerator = sum.Numerator;
            shareDenominator = sum.Denominator;
            // the row keeps 32 bits: a sum beyond them keeps its value, not its exact terms
            while (shareDenominator > UINT32_MAX || shareNumerator > UINT32_MAX) {
                // Both terms are halved together so the ratio is nearly kept: a denominator of
                // 2^33 is halved twice, to 2^31, as 2^32 still exceeds UINT32_MAX.
                shareNumerator >>= 1;
                shareDenominator >>= 1;
            }
        }
        for (TQXDataObject *parcel : Elements(sheet->GetList("Pozemky"))) {
            if (!parcel->GetBool("IsUsed"))
                continue;
            auto *row = TQXDataClassObject::CreateDCO(rowClass);
            if (row == nullptr)
                return;
            WriteParcel(*row, *parcel, *sheet);
            row->SetDword("SPodil 1", uint32_t(shareNumerator));
            row->SetDword("SPodil 2", uint32_t(shareDenominator));
            // A parcel without an earlier row keeps the prices a new row starts with.
            if (const auto kept = oldByIndex.find(parcel->GetDword("Index")); kept != oldByIndex.end()) {
                row->SetDouble("Jednotková cena"_cz, kept->second->GetDouble("Jednotková cena"_cz));
                row->SetDouble("Jednotková cena B"_cz, kept->second->GetDouble("Jednotková cena B"_cz));
            }
            rows->Insert(row);
        }
    }
}

}  // namespace

// The fingerprint must contain every value SyncLandRows derives rows from; an item added there and
// left out here would change without the rows following. Unused parcels are left out, so switching
// "IsUsed" changes the text.
std::string LandRowsSource(TQXReview *review)
{
    std::string out;
    if (review == nullptr)
        return out;
    const auto add = [&out](const TQXString &text) {
        // The closing separator keeps neighbouring values apart: 1 and 23 must not read like 12
        // and 3. In the same way 0x1e opens a sheet and 0x1d divides its owners, units and
        // parcels.
        out += text.ToCharPtr();
        out += '\x1f';
    };
    const auto number = [&out](uint64_t n) {
        out += std::to_string(n);
        out += '\x1f';
    };
    number(review->Data.GetWord("Typ nemovitosti"));
    number(review->Data.GetByte("Druh casti"));
    number(review->Methodology ? review->Methodology->Type : 0);
    for (TQXDataObject *sheet : ScannedSheets(review)) {
        out += '\x1e';
        number(sheet->GetDword("KU"));
        add(sheet->GetString("KU TXT"));
        for (TQXDataObject *owner : Elements(sheet->GetList("Vlastnici"))) {
            number(owner->GetDword("Podil 1"));
            number(owner->GetDword("Podil 2"));
        }
        out += '\x1d';
        for (TQXDataObject *unit : Elements(sheet->GetList("Jednotky"))) {
            number(unit->GetDword("SPodil P1"));
            number(unit->GetDword("SPodil P2"));
        }
        out += '\x1d';
        for (TQXDataObject *parcel : Elements(sheet->GetList("Pozemky"))) {
            if (!parcel->GetBool("IsUsed"))
                continue;
            for (const char *item : {"Index", "CislovaniCode", "Vymera"})
                number(parcel->GetDword(item));
            for (const char *item : {"DruhPozemku", "PCKmen", "PCPoddeleni"})
                add(parcel->GetString(item));
        }
    }
    return out;
}

// Only the first call with a review takes the fingerprint. Later calls keep it, so Finish compares
// with the state before the first change.
void TLandRowsWatch::Start(TQXReview *review)
{
    if (FStarted || review == nullptr)
        return;
    FStarted = true;
    FSource = LandRowsSource(review);
}

void TLandRowsWatch::Finish(TQXReview *review)
{
    // Without a Start there is nothing to compare with, so the rows are synchronized in any case.
    if (review != nullptr && (!FStarted || LandRowsSource(review) != FSource))
        SyncLandParcelsWithSheets(review);
}

void SyncLandParcelsWithSheets(TQXReview *review)
{
    if (review == nullptr)
        return;
    // The rows are brought up to date first, so whoever handles the notice already reads the new
    // ones.
    SyncLandRows(review);
    review->NotifyChange(kSheetsChangedNotice);
}
