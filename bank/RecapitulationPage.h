// The recapitulation page's logic ("Rekapitulace"): the usual prices of the units of an
// apartment or mixed-use building (from a value of the unit, automatically, without VAT), their
// sums with the caps on the property's usual price, the developer overview's row formulas and
// which panels the page shows for a property type and construction state. The page is in
// bank/ui (MBQRekapitulace.h).
#pragma once

#include <array>
#include <cstdint>

class TQXDataObject;
class TQXReview;
class TQXValuationPass;

// Whole ten thousands, halves up.
double RoundToTenThousands(double x);

// The unit lists of an overview ("Přehled jednotek", "Přehled jednotek BS").
enum class TBQUnitList : uint8_t { Flats, NonResidential, Garages };
const char *BQUnitListName(TBQUnitList list);      // "Byty", "Nebyty", "Garaze"
const char *BQUnitTypeListName(TBQUnitList list);  // "Typy bytu", "Typy nebytu", "Typy garazi"

// The VAT rate of the unit: "DPH" of the last type of its list whose "Id" is the unit's
// "Typ prostoru"; 0 when none matches or the rate is empty.
double BQUnitVatRate(TQXDataObject &overview, TBQUnitList list, TQXDataObject &unit);
// price × 100 / (rate + 100), unrounded; a rate outside 0 to 100 % counts as 0.
double BQPriceWithoutVat(double price, double rate);
// "OCSDPH" from "OCS" (future false) or "OCBDPH" from "OCB".
void SetBQUnitNetPrice(TQXDataObject &overview, TBQUnitList list, TQXDataObject &unit, bool future);

// The value a usual price is set from: "VHS", "UC" or "CV" of the unit.
enum class TBQPriceSource : uint8_t { Cost, Comparison, Income };
// For every unit of the list: OCB from the source (automatic: from the purchase price when it
// lies above 1 and below 1.05 × the comparative value, else from the comparative value),
// OCS from OCB and the unit's progress when constructionState is 1; both with their net prices.
void SetBQPricesBySource(TQXDataObject &overview, TBQUnitList list, TBQPriceSource source, uint32_t constructionState);
void SetBQPricesAutomatically(TQXDataObject &overview, TBQUnitList list, uint32_t constructionState);

// "Summa OCS" and "Summa OCB" of the document from its overviews (a reconstruction, low byte of
// "Typ stavby" 2, sums the future overview's "OCS" as "Summa OCB"), then the caps: the current
// usual price down to "Summa OCS" when capCurrent, the future one (when set) down to "Summa OCB".
struct TBQUnitSums {
    double Current = 0;
    double Future = 0;
};
TBQUnitSums UpdateBQUnitSums(TQXDataObject &document, bool capCurrent);
// The sums alone, as UpdateBQUnitSums finds them; nothing written.
TBQUnitSums BQUnitSums(TQXDataObject &document);

// A row of "Develop.Souhrn" after an edit in column (4: building coefficient, 8: plot
// coefficient, 11: the row's coefficient; any other column changes no value), then the totals of
// "Develop" over all rows. progress is the document's "Rozestavenost".
void RecalcBQDevelopRow(TQXDataObject &row, int column, double progress);
void SumBQDevelopTotals(TQXDataObject &develop);

// Panels of the page's value body.
enum class TBQRecapPanel : uint8_t {
    StateHeaders,
    Cost,
    Reproduction,
    ReproductionDetail,  // the main and other buildings' rows of the reproduction panel
    Comparison,
    Income,
    LandAndOthers,
    UsualPrice,
    MinimalPrice,
    Investment,
    SectionSheets,
    FutureSheet,         // the tab "Budoucí stav" of the section sheets
    Summary,
    StatedPrice,
    FutureValues,        // every future value with its "Kč"
    Count,
};
enum class TBQRecapBody : uint8_t { Values, Units, Developer };
enum class TBQIndicatorMode : uint8_t { Hidden, Buildings, Units };

struct TBQRecapLayout {
    TBQRecapBody Body = TBQRecapBody::Values;
    std::array<bool, static_cast<std::size_t>(TBQRecapPanel::Count)> Shown{};
    TBQIndicatorMode Indicators = TBQIndicatorMode::Hidden;
    bool CurrentOnly = true;      // the page shows one state (the unit sheets' columns follow)
    bool ClearPriceCap = false;   // the current page of a reconstructed apartment building
    bool UnitSums = false;        // apartment and mixed-use buildings
    bool Farmland = false;        // the layout ends after the panels

    bool IsShown(TBQRecapPanel p) const { return Shown[static_cast<std::size_t>(p)]; }
};
// t: "Typ nemovitosti"; param: the side bar's parameter ("Typ stavby"); partKind: "Druh casti".
TBQRecapLayout MakeBQRecapitulationLayout(uint32_t propertyType, int32_t param, bool futurePage, uint8_t partKind);

// Apartment and mixed-use buildings (6, 106, 7, 107).
bool IsBQApartmentBuilding(uint32_t propertyType);

// An apartment building's unit sums and the usual prices they cap, as its recapitulation page
// sets them (the current price capped unless the page's state clears the cap); done by every
// recalculation, so no figure waits for the page to be shown.
void UpdateBQUnitSumsOfDocument(TQXReview *review);
// The usual price the price indicators start from: that of the state the page shows.
void SetBQIndicatorUsualPrice(TQXDataObject &data, const TBQRecapLayout &layout);
// The price indicators as the recapitulation page of the current state computes them, for the
// outputs: they print and export what the valuation gives, whether the page was opened or not.
// pass: the valuation pass the recalculation has just run (FindFirstSectionInput); null: none.
void UpdateBQPriceIndicators(TQXReview *review, const TQXValuationPass *pass = nullptr);
// Every figure the recapitulation page shows beyond the valuation's totals, by the recalculation:
// a developer project's overview, an apartment building's unit sums, the price indicators.
void UpdateBQRecapitulationFigures(TQXReview *review, const TQXValuationPass *pass = nullptr);
