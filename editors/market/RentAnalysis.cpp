/*
 * Keeps the yearly, monthly and unit rent of a row consistent and averages the unit rents of a
 * list into its usual rent. ConvertRentRow works on one row and does not touch the average, so
 * UpdateUsualRent has to run after it. RentLists() ties each list item to the item that receives
 * its average.
 */
#include "RentAnalysis.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Round.h"
#include "RuleRows.h"

#include <cmath>

namespace {

// Unit rent of a year's rent over an area, no value without a positive area.
double PerArea(double yearly, double area)
{
    // NAN stands for no value, so a rent without a usable area clears "JCena" instead of dividing
    // by zero.
    return HasValue(area) && area > 0 ? yearly / area : NAN;
}

}  // namespace

void ConvertRentRow(TQXDataObject &row, TRentColumn changed)
{
    const double area = row.GetDouble("Vymera");
    switch (changed) {
    case TRentColumn::Area:
    // A changed area keeps the unit rent and recomputes the amounts, not the other way round.
    case TRentColumn::UnitRent: {
        const double unit = row.GetDouble("JCena");
        if (HasValue(area) && HasValue(unit)) {
            const double yearly = RoundToHundredths(area * unit);
            row.SetDouble("Hodnota", yearly);
            row.SetDouble("Najem", RoundToHundredths(yearly * (1.0 / 12)));
        }
        break;
    }
    // "Najem" 10,000 with an area of 50 gives "Hodnota" 120,000 and "JCena" 2,400.
    case TRentColumn::Monthly: {
        const double monthly = row.GetDouble("Najem");
        if (HasValue(monthly)) {
            const double yearly = RoundToHundredths(monthly * 12);
            row.SetDouble("Hodnota", yearly);
            row.SetDouble("JCena", PerArea(yearly, area));
        }
        break;
    }
    case TRentColumn::Yearly: {
        const double yearly = row.GetDouble("Hodnota");
        if (HasValue(yearly)) {
            row.SetDouble("JCena", PerArea(yearly, area));
            row.SetDouble("Najem", yearly / 12);
        }
        break;
    }
    case TRentColumn::Name:
        break;
    }
}

double UsualRent(TQXList *rows)
{
    const uint16_t count = RowCount(rows);
    // Rows of 100, 200 and one without a value give 300 / 3 = 100. The test for no rows prevents a
    // division by zero.
    return count == 0 ? 0 : SumRowValues(rows, "JCena") / count;
}

std::span<const TRentListInfo> RentLists()
{
    // The position is also the "Typ" stored in rent rows, so reordering the entries would reprice
    // existing rows by another kind. The array is static because the returned span only points to
    // it.
    static const TRentListInfo lists[] = {
        {"Vynosy obytne", "Obvykle najemne obytne", "Výnosy z obytných prostor:"_cz, "QXSheet3", "QXDoubleEdit16"},
        {"Vynosy kancelar", "Obvykle najemne kancelar", "Výnosy z kancelářských prostor:"_cz, "QXSheet1",
         "QXDoubleEdit1"},
        {"Vynosy sklady", "Obvykle najemne sklady", "Výnosy ze skladovacích prostor:"_cz, "QXSheet2", "QXDoubleEdit2"},
        {"Vynosy provoz", "Obvykle najemne provoz", "Výnosy z provozních prostor:"_cz, "QXSheet4", "QXDoubleEdit3"},
        {"Vynosy vyroba", "Obvykle najemne vyroba", "Výnosy z výrobních prostor:"_cz, "QXSheet5", "QXDoubleEdit4"},
        {"Vynosy ostatni", "Obvykle najemne ostatni", "Výnosy z ostatních prostor:"_cz, "QXSheet6", "QXDoubleEdit5"},
    };
    return lists;
}

void UpdateUsualRent(TQXDataObject &analysis, size_t index)
{
    // The index is not checked, so it must be below the size of RentLists().
    const TRentListInfo &info = RentLists()[index];
    analysis.SetDouble(info.UsualItem, UsualRent(analysis.GetList(info.List)));
}
