/*
 * Prices rent rows by the usual rents of the rent analysis, fills them from the floors of the
 * valued buildings, and describes which panels a variant shows. A row's "Typ" is an index into
 * RentLists(), which names the analysis item holding the rent. TakeOverFloors builds rows and
 * sends each through TakeUsualRent, the same path RepriceByAnalysis uses for existing rows. Stored
 * amounts do not follow the analysis by themselves, so rows have to be repriced after it changes.
 */
#include "MarketIncome.h"

#include "Posudek.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "RentAnalysis.h"
#include "Round.h"
#include "RuleRows.h"

#include <cstdio>
#include <string>

namespace {

// An object without a section belongs to no group.
bool InGroup(const TQXObject &object, const char *group)
{
    return object.Section && object.Section->GroupCode == group;
}

bool OfPart(TQXObject &object, uint32_t partIndex)
{
    return partIndex == kAllParts || object.Data.GetDword("Part index") == partIndex;
}

// A unit rent of 1500 and an area of 40 give "Hodnota" 60,000 and "Najem" 5,000. If either input
// has no value, both results stay as they were.
void PriceRow(TQXDataObject &row)
{
    const double unit = row.GetDouble("JCena"), area = row.GetDouble("Vymera");
    if (!HasValue(unit) || !HasValue(area))
        return;
    const double yearly = RoundToHundredths(unit * area);
    row.SetDouble("Hodnota", yearly);
    row.SetDouble("Najem", RoundToHundredths(yearly * (1.0 / 12)));
}

}  // namespace

// The kind is a wide signed number so that negative and very large values can both be refused
// before it becomes an index.
double UsualRentOfKind(TQXDataObject *analysis, int64_t kind)
{
    const auto lists = RentLists();
    if (!analysis || kind < 0 || kind >= static_cast<int64_t>(lists.size()))
        return 0.0;
    return analysis->GetDouble(lists[static_cast<size_t>(kind)].UsualItem);
}

void TakeUsualRent(TQXDataObject &row, TQXDataObject *analysis)
{
    row.SetDouble("JCena", UsualRentOfKind(analysis, row.GetDword("Typ")));
    PriceRow(row);
}

// This overwrites a "JCena" already in the row, and with a null analysis each one becomes 0.
void RepriceByAnalysis(TQXList *rows, TQXDataObject *analysis)
{
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i))
            TakeUsualRent(*row, analysis);
}

void YearRowChanged(TQXDataObject &row)
{
    row.SetDouble("DZisk", row.GetExpression("Vynosy").Evaluate() - row.GetExpression("Naklady").Evaluate());
}

void NumberYearRows(TQXList *rows)
{
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i))
            row->SetString("Nazev", TQXString((std::to_string(i + 1) + ". rok").c_str()));
}

uint32_t PartFilter(TQXReview *review, uint32_t objectPartIndex)
{
    return review && review->Data.GetByte("Druh casti") != 0 ? objectPartIndex : kAllParts;
}

void TakeOverFloors(TQXReview &review, TQXDataObject &input, uint32_t partIndex, bool future,
                    TQXDataObject *analysis)
{
    TQXList *rows = input.GetList("Vynosy");
    if (!rows)
        return;
    // Old rows go before any object is looked at, so a review without a matching building leaves
    // the list empty.
    rows->Clear();
    TQXDataClass *rowClass = input.GetListClass("Vynosy");
    const uint32_t filter = PartFilter(&review, partIndex);
    int building = 0;
    for (uint16_t i = 0; i < review.GetObjectCount(future); ++i) {
        TQXObject *object = review.GetObject(i, future);
        if (!object || !OfPart(*object, filter) || !InGroup(*object, "SG_OBJEKTY"))
            continue;
        // The number is taken before the floors are known, so a building without floors still uses
        // one and the names may go from "Stavba 1" to "Stavba 3".
        const std::string prefix = "Stavba " + std::to_string(++building) + ", ";
        TQXList *floors = nullptr;
        // The search ends at the first method with such a list, even an empty one; later methods
        // are then not consulted.
        for (uint16_t m = 0; m < object->GetMethodCount() && !floors; ++m)
            if (TQXMethod *method = object->GetMethod(m); method && method->Data.TestData("Podlazi") == QX_LIST)
                floors = method->Data.GetList("Podlazi");
        for (uint16_t f = 0; f < RowCount(floors); ++f) {
            TQXDataObject *floor = RowAt(floors, f);
            if (!floor)
                continue;
            TQXList *units = floor->TestData("Jednotky") == QX_LIST ? floor->GetList("Jednotky") : nullptr;
            for (uint16_t u = 0; u < RowCount(units); ++u) {
                TQXDataObject *unit = RowAt(units, u);
                if (!unit)
                    continue;
                auto *row = TQXDataClassObject::CreateDCO(rowClass);
                const std::string name = prefix + floor->GetString("Nazev").ToCharPtr() + ", " +
                                         unit->GetString("Nazev").ToCharPtr();
                row->SetString("Nazev", TQXString(name.c_str()));
                // The byte less 100 is the index into RentLists(): 102 gives 2, the third list. A
                // byte below 100 wraps to a huge unsigned number, which UsualRentOfKind refuses,
                // so the row is priced at 0.
                row->SetDword("Typ", static_cast<uint32_t>(static_cast<int32_t>(unit->GetByte("Typ_vymery")) - 100));
                row->SetDouble("Vymera", unit->GetDouble("Prepoctena_plocha"));
                // This reads "Typ" and "Vymera", so both must be set before it.
                TakeUsualRent(*row, analysis);
                rows->Insert(row);
            }
        }
    }
}

TIncomeLayout IncomeLayoutFor(int32_t mode)
{
    constexpr TShow K = TShow::Keep, S = TShow::Show, H = TShow::Hide;
    TIncomeLayout l;
    //                 rents costs income rate period years mgmt mgmtInc insurance
    const auto set = [&l](std::initializer_list<TShow> panels) {
        size_t i = 0;
        for (TShow p : panels)
            l.Panels[i++] = p;
    };
    switch (mode) {
    case 20:
    case 29:
        set({K, K, K, S, H, H, H, S, K});
        l.ManagementOfReproduction = true;
        // The two variants differ only in this minimum.
        l.MaintenanceMin = mode == 29 ? 1.5 : 0;
        break;
    case 30:
        set({K, K, K, H, H, H, S, H, K});
        break;
    case 31:
        set({K, K, K, H, S, H, S, H, K});
        // This flag is all that sets variant 31 apart from 32.
        l.HideResidual = true;
        break;
    case 32:
        set({K, K, K, H, S, H, S, H, K});
        break;
    case 33:
        set({H, H, H, S, H, S, H, H, H});
        break;
    case 34:
        set({H, H, H, S, S, S, H, H, H});
        break;
    default:
        // An unlisted number returns here, before Known is set, with all panels at Keep.
        return l;
    }
    l.Known = true;
    l.RateColumn = mode >= 30;
    if (mode >= 30)
        l.MaintenanceMin = 1.0;
    return l;
}
