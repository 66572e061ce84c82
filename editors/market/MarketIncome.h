// The market income approach's own computations: rent rows priced by the usual rents of the
// rent analysis, year rows, the maintenance percentage by building age, the floors of the
// bank cost valuation taken over as rent rows, the reproduction cost of the valued buildings,
// and the layout of each variant. The totals are the variants' computations.
#pragma once

#include "VynosTrh.h"

#include <cstdint>

class TQXDataObject;
class TQXList;
class TQXMethod;
class TQXReview;

// The usual rent of a kind of space (0 to 5) from the document's "Analyza"; 0 for another kind
// or without an analysis.
double UsualRentOfKind(TQXDataObject *analysis, int64_t kind);
// "JCena" := the usual rent of the row's "Typ"; "Hodnota" and "Najem" follow when the row has an
// area (left as they were otherwise).
void TakeUsualRent(TQXDataObject &row, TQXDataObject *analysis);
// TakeUsualRent for every row.
void RepriceByAnalysis(TQXList *rows, TQXDataObject *analysis);

// A year row whose income or cost expression changed: "DZisk" := income − costs.
void YearRowChanged(TQXDataObject &row);
// "1. rok", "2. rok", … as "Nazev" of the year rows in order.
void NumberYearRows(TQXList *rows);


// The part filter of a document: every part when it is not divided.
inline constexpr uint32_t kAllParts = 0xABCD;
uint32_t PartFilter(TQXReview *review, uint32_t objectPartIndex);
// Empties "Vynosy" of input and appends a row per unit of every floor of the first method
// with floors of each building of the part, named "Stavba n, <floor>, <unit>".
void TakeOverFloors(TQXReview &review, TQXDataObject &input, uint32_t partIndex, bool future,
                    TQXDataObject *analysis);

// How the frame shows a variant (by its number); Known false for the plain variants.
enum TIncomePanel : uint8_t {
    ipRents,      // QXPanel1
    ipCosts,      // QXPanel2
    ipIncome,     // QXPanel3
    ipRate,       // QXPanel4
    ipPeriod,     // QXPanel5
    ipYears,      // QXPanel6
    ipManagement, // QXPanel7 (basis chosen)
    ipManagementIncome, // QXPanel8 (% of income)
    ipInsurance,  // Panel19
    ipPanelCount
};
enum class TShow : uint8_t { Keep, Show, Hide };
struct TIncomeLayout {
    bool Known = false;
    bool RateColumn = false;
    TShow Panels[ipPanelCount] = {};
    bool HideResidual = false;
    bool ManagementOfReproduction = false;  // QXLabel41 names the reproduction cost
    double MaintenanceMin = 0;             // 0: the edit's own
};
TIncomeLayout IncomeLayoutFor(int32_t mode);


// The text-store category of the income frame's rich texts.
inline constexpr uint16_t kIncomeTextContext = 405;
