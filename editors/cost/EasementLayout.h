// The easements frame, the price corrections sheet and the line triangle that both the
// easements and the decree income frame use: area × unit price = total, the third derived
// from the two others.
#pragma once

#include "QXString.h"

#include <cstdint>

class TQXDataObject;

// Which of the three values of a line the user changed.
enum class TLineField : uint8_t { Area, UnitPrice, Total };
// When the total changes, which value follows: the easements keep a known area (not 0) and
// derive the unit price, the income lines keep a known unit price (not 0) and derive the area;
// the other one is derived only when the kept one is missing or 0.
enum class TTotalRule : uint8_t { DeriveUnitPrice, DeriveArea };
// Derives one of area, unit price and total (NaN: no value) after a change, rounded to
// hundredths; returns false when nothing is derived. A division by 0 derives nothing.
bool RecalcLine(double &area, double &unit, double &total, TLineField changed, TTotalRule rule);

// The easement variant ("Druh") and its panels, stacked in this order.
struct TBremenaLayout {
    bool UsualRent = false, UsualPrice = false, Legend = false, AgreedRent = false;
    bool Valuation = false;  // QXPanel7
    bool InnerPanel = true;  // QXPanel6
    bool BenefitEnabled = false;
    bool Known = false;
};
TBremenaLayout BremenaVariantLayout(uint8_t variant);
// "Počet let trvání věcného břemene:" is shown for a duration of a number of years only.
bool BremenaYearsShown(uint8_t duration);
// Cells of a grid line; wide: the usual-price grid (eleven columns), else nine; line null:
// the adding line.
TQXString BremenaCell(int column, TQXDataObject *line, bool wide);
bool BremenaLabelColumn(int column);
// The combination list ("Typ") and the legend lines.
struct SelItem;
const SelItem *BremenaTypeSelItems();
const char *const *BremenaLegendLines(int &count);

// Static cells 2 and 4 of a correction line by its operation.
struct TKorekceLabels {
    const char *Value, *Unit;
};
TKorekceLabels KorekceLabels(uint8_t op);
