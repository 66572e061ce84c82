/*
 * Works out the money figures of a valuation's recapitulation and decides which panels are shown
 * for them. Unit prices are written to the unit objects of an overview and summed into the
 * document; the sums cap the property's usual prices, and one of those prices feeds the price
 * indicators. Developer projects have their own row formulas and totals. The data lives in the
 * objects passed in, keyed by item names, with NaN for an empty number.
 */
#include "RecapitulationPage.h"

#include "Cp1250.h"
#include "DevelopRecalc.h"
#include "Posudek.h"
#include "PriceIndicators.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRound.h"

#include <cmath>
#include <initializer_list>

namespace {

// The bank pages read a missing value as 0.
double Value(double v) { return std::isnan(v) ? 0.0 : v; }

// Calls f for the data objects of the list in order and passes over items of another type. A null
// list means no call, so a failed lookup can be handed on unchecked.
template <class F> void ForEachUnit(TQXList *list, F f)
{
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *unit = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            f(*unit);
}

constexpr TBQUnitList kLists[] = {TBQUnitList::Flats, TBQUnitList::NonResidential, TBQUnitList::Garages};

// Σ item over the three unit lists of the overview, skipping empty values.
double SumUnits(TQXDataObject *overview, const char *item)
{
    double sum = 0;
    for (TBQUnitList list : kLists)
        ForEachUnit(overview ? overview->GetList(BQUnitListName(list)) : nullptr, [&](TQXDataObject &unit) {
            // A single NaN would turn the whole sum into NaN, so empty values are left out before
            // adding.
            const double v = unit.GetDouble(item);
            if (!std::isnan(v))
                sum += v;
        });
    return sum;
}

// Shared loop of both ways of pricing. SetBQUnitNetPrice reads the stored gross price back, so OCB
// and OCS have to be written before their net prices are set.
void SetPrices(TQXDataObject &overview, TBQUnitList list, uint32_t constructionState,
               double (*futurePrice)(TQXDataObject &unit, TBQPriceSource source), TBQPriceSource source)
{
    ForEachUnit(overview.GetList(BQUnitListName(list)), [&](TQXDataObject &unit) {
        const double future = futurePrice(unit, source);
        unit.SetDouble("OCB", future);
        SetBQUnitNetPrice(overview, list, unit, true);
        // In state 1 an empty progress counts as 0 and gives OCS 0; in other states OCS equals
        // OCB. With OCB 2,340,000 and progress 45 the product 1,053,000 is stored as 1,050,000.
        const double progress = constructionState == 1 ? Value(unit.GetDouble("Rozestavenost")) : 100.0;
        unit.SetDouble("OCS", RoundToTenThousands(future * progress * 0.01));
        SetBQUnitNetPrice(overview, list, unit, false);
    });
}

const char *SourceItem(TBQPriceSource source)
{
    switch (source) {
    case TBQPriceSource::Cost: return "VHS";
    case TBQPriceSource::Comparison: return "UC";
    case TBQPriceSource::Income: return "CV";
    }
    return "UC";
}

double FromSource(TQXDataObject &unit, TBQPriceSource source)
{
    return RoundToTenThousands(Value(unit.GetDouble(SourceItem(source))));
}

// The unnamed parameter makes the signature fit SetPrices. An empty purchase price is NaN, fails
// the comparisons and leaves u. With UC 2,004,000 u is 2,000,000: a purchase price of 2,093,000 is
// below 2,100,000 and gives 2,090,000, while 2,150,000 is too high and gives 2,000,000.
double Automatic(TQXDataObject &unit, TBQPriceSource)
{
    const double u = RoundToTenThousands(Value(unit.GetDouble("UC")));
    const double purchase = unit.GetDouble("KupniCena");
    const double base = purchase > 1 && purchase < 1.05 * u ? purchase : u;
    return RoundToTenThousands(base);
}

}  // namespace

double RoundToTenThousands(double x) { return RoundHalfUp(x / 10000) * 10000; }

const char *BQUnitListName(TBQUnitList list)
{
    switch (list) {
    case TBQUnitList::Flats: return "Byty";
    case TBQUnitList::NonResidential: return "Nebyty";
    case TBQUnitList::Garages: return "Garaze";
    }
    return "Byty";
}

const char *BQUnitTypeListName(TBQUnitList list)
{
    switch (list) {
    case TBQUnitList::Flats: return "Typy bytu";
    case TBQUnitList::NonResidential: return "Typy nebytu";
    case TBQUnitList::Garages: return "Typy garazi";
    }
    return "Typy bytu";
}

// The types come from the overview passed in, so it has to be the one that holds the unit. The
// loop has no early exit: a later type with the same Id replaces the earlier rate, even with 0
// when its own is empty.
double BQUnitVatRate(TQXDataObject &overview, TBQUnitList list, TQXDataObject &unit)
{
    const uint16_t type = unit.GetWord("Typ prostoru");
    double rate = 0;
    ForEachUnit(overview.GetList(BQUnitTypeListName(list)), [&](TQXDataObject &t) {
        if (t.GetWord("Id") == type)
            rate = Value(t.GetDouble("DPH"));
    });
    return rate;
}

double BQPriceWithoutVat(double price, double rate)
{
    // The negated range test also catches a NaN rate, which fails both comparisons. A price of
    // 1,210,000 at 21 gives 1,000,000; at 150 the price comes back unchanged.
    if (!(rate >= 0 && rate <= 100))
        rate = 0;
    return price * 100 / (rate + 100);
}

void SetBQUnitNetPrice(TQXDataObject &overview, TBQUnitList list, TQXDataObject &unit, bool future)
{
    const double price = unit.GetDouble(future ? "OCB" : "OCS");
    unit.SetDouble(future ? "OCBDPH" : "OCSDPH", BQPriceWithoutVat(price, BQUnitVatRate(overview, list, unit)));
}

void SetBQPricesBySource(TQXDataObject &overview, TBQUnitList list, TBQPriceSource source, uint32_t constructionState)
{
    SetPrices(overview, list, constructionState, &FromSource, source);
}

void SetBQPricesAutomatically(TQXDataObject &overview, TBQUnitList list, uint32_t constructionState)
{
    SetPrices(overview, list, constructionState, &Automatic, TBQPriceSource::Comparison);
}

TBQUnitSums BQUnitSums(TQXDataObject &document)
{
    TBQUnitSums sums;
    TQXDataObject *current = document.GetDataObject("Přehled jednotek"_cz);
    sums.Current = SumUnits(current, "OCS");
    // Only the low byte counts, so 0x0102 is also read as 2. An overview that comes back null sums
    // to 0.
    sums.Future = (document.GetDword("Typ stavby") & 0xFFu) == 2
                      ? SumUnits(document.GetDataObject("Přehled jednotek BS"_cz), "OCS")
                      : SumUnits(current, "OCB");
    return sums;
}

// Where a cap applies it can only lower: with a sum of 5,200,000 a usual price of 5,500,000
// becomes 5,200,000 and 5,000,000 stays. An empty usual price stays empty, because NaN compares
// false. Without priced units the sum is 0, and a positive price is lowered to 0.
TBQUnitSums UpdateBQUnitSums(TQXDataObject &document, bool capCurrent)
{
    const TBQUnitSums sums = BQUnitSums(document);
    document.SetDouble("Summa OCS", sums.Current);
    document.SetDouble("Summa OCB", sums.Future);
    if (capCurrent && document.GetDouble("Obvykla cena SS") > sums.Current)
        document.SetDouble("Obvykla cena SS", sums.Current);
    if (const double future = document.GetDouble("Obvykla cena BS"); !std::isnan(future) && future > sums.Future)
        document.SetDouble("Obvykla cena BS", sums.Future);
    return sums;
}

// Columns 4 and 8 first refresh the stored building or land value, then the totals are rebuilt
// from the stored parts, so the order cannot be swapped. Apart from progress, an empty input is
// not replaced by 0 and NaN spreads to the results built from it.
void RecalcBQDevelopRow(TQXDataObject &row, int column, double progress)
{
    if (column == 4) {
        const double comparative = row.GetDouble("POH");
        row.SetDouble("OC Stavba BS", row.GetDouble("Koeficient Stavba") * comparative);
        row.SetDouble("OC Stavba SS", Value(progress) * comparative * 0.01);
    } else if (column == 8) {
        row.SetDouble("OC Pozemek", row.GetDouble("Koeficient Pozemek") * row.GetDouble("Cena pozemku"));
    }
    if (column != 4 && column != 8 && column != 11)
        return;
    // VAT is taken out of the building part, not the land. With a rate of 21, land 1,000,000,
    // future building 2,420,000 and k 1.1, OCB is 3,762,000 and 3,300,000 without VAT; OC leaves k
    // out and is 3,420,000.
    const double vat = (row.GetDouble("SazbaDPH") + 100) * 0.01;
    const double k = row.GetDouble("Koeficient");
    const double land = row.GetDouble("OC Pozemek");
    const double future = row.GetDouble("OC Stavba BS");
    const double current = row.GetDouble("OC Stavba SS");
    row.SetDouble("OC", land + future);
    row.SetDouble("OCB", k * (land + future));
    row.SetDouble("OCB bez DPH", (land + future / vat) * k);
    row.SetDouble("OCS", (land + current) * k);
    row.SetDouble("OCS bez DPH", (land + current / vat) * k);
}

// Adds up stored row results, so the rows have to be recalculated first. Empty values are skipped,
// and an empty list sets the totals to 0.
void SumBQDevelopTotals(TQXDataObject &develop)
{
    const std::pair<const char *, const char *> totals[] = {
        {"Celkem stavby SS", "OC Stavba SS"}, {"Celkem stavby BS", "OC Stavba BS"}, {"Celkem pozemky", "OC Pozemek"},
        {"Celkem OCS", "OCS"},               {"Celkem OCS bez DPH", "OCS bez DPH"}, {"Celkem OCB", "OCB"},
        {"Celkem OCB bez DPH", "OCB bez DPH"}};
    for (const auto &[total, item] : totals) {
        double sum = 0;
        ForEachUnit(develop.GetList("Souhrn"), [&](TQXDataObject &row) {
            if (const double v = row.GetDouble(item); !std::isnan(v))
                sum += v;
        });
        develop.SetDouble(total, sum);
    }
}

bool IsBQApartmentBuilding(uint32_t t) { return t == 6 || t == 106 || t == 7 || t == 107; }

// Builds the layout in layers, a later show overriding an earlier one: the designed set, the
// property group's rule, then the construction state's rule. Moving a block therefore changes the
// result.
TBQRecapLayout MakeBQRecapitulationLayout(uint32_t t, int32_t param, bool futurePage, uint8_t partKind)
{
    using P = TBQRecapPanel;
    TBQRecapLayout layout;
    const uint32_t group = GetPropertyTypeGroup(t);
    const auto show = [&](std::initializer_list<P> panels, bool shown = true) {
        for (P p : panels)
            layout.Shown[static_cast<std::size_t>(p)] = shown;
    };
    // as designed, before the group's rule
    show({P::StateHeaders, P::Cost, P::Reproduction, P::ReproductionDetail, P::Comparison, P::Income,
          P::LandAndOthers, P::UsualPrice, P::MinimalPrice, P::Investment, P::SectionSheets, P::FutureSheet,
          P::Summary, P::StatedPrice, P::FutureValues});
    if (IsBQApartmentBuilding(t)) {
        layout.Body = TBQRecapBody::Units;
        layout.ClearPriceCap = !futurePage && param == 2;
        layout.UnitSums = true;
    } else if (group == PTG_DEVELOPER) {
        layout.Body = TBQRecapBody::Developer;
    }
    const bool valueBody = layout.Body == TBQRecapBody::Values;

    if (group == PTG_OTHER || group == PTG_UNITS) {
        show({P::LandAndOthers, P::SectionSheets, P::Summary, P::StatedPrice}, false);
        show({P::ReproductionDetail}, group == PTG_OTHER);
    } else if (group == PTG_LAND) {
        show({P::Cost, P::Reproduction, P::ReproductionDetail, P::Comparison, P::Income, P::Investment,
              P::SectionSheets, P::Summary, P::StatedPrice},
             false);
    } else if (group == PTG_COMMERCIAL) {
        show({P::Cost, P::Reproduction, P::ReproductionDetail, P::Comparison, P::Income, P::LandAndOthers,
              P::StatedPrice},
             false);
        if (param == 0)
            show({P::FutureSheet}, false);
        // The section sheets and the summary exclude each other: partKind 0 shows the summary,
        // another value the sheets.
        show({P::SectionSheets}, partKind != 0);
        show({P::Summary}, partKind == 0);
    } else if (group == PTG_FARMLAND) {
        show({P::Cost, P::Reproduction, P::ReproductionDetail, P::LandAndOthers, P::UsualPrice, P::Investment,
              P::SectionSheets, P::Summary, P::MinimalPrice, P::FutureValues},
             false);
        layout.Farmland = true;
        // Farmland leaves before the state rule, so CurrentOnly keeps its default true whatever
        // param is, and the indicators stay Hidden.
        return layout;
    } else {
        show({P::SectionSheets, P::Summary, P::StatedPrice}, false);
    }
    if (valueBody) {
        if (group == PTG_OTHER)
            layout.Indicators = t == 0 || t == 1 || t == 100 || t == 101 ? TBQIndicatorMode::Buildings
                                                                       : TBQIndicatorMode::Hidden;
        else if (group == PTG_UNITS)
            layout.Indicators = TBQIndicatorMode::Units;
    }

    // Type 6 with param 2 shows one state, as BQUnitSums then takes the future from a separate
    // overview; with param 1 it shows both.
    layout.CurrentOnly = param == 0 || (IsBQApartmentBuilding(t) && param == 2);
    if (layout.CurrentOnly) {
        show({P::StateHeaders, P::MinimalPrice, P::FutureValues}, false);
    } else {
        show({P::StateHeaders, P::FutureValues});
        show({P::MinimalPrice}, param == 2 && group != PTG_LAND);
    }
    // Has to come after the state rule, which may just have switched the headers on again.
    if (group == PTG_COMMERCIAL)
        show({P::StateHeaders}, false);
    return layout;
}

void SetBQIndicatorUsualPrice(TQXDataObject &data, const TBQRecapLayout &layout)
{
    data.SetDouble("JCZP Obvykla cena", data.GetDouble(layout.CurrentOnly ? "Obvykla cena SS" : "Obvykla cena BS"));
}

namespace {

// The recapitulation page's layout as the page set gives it; a document without the page has
// its state as the parameter.
TBQRecapLayout DocumentRecapLayout(TQXReview &review)
{
    TQXDataObject &d = review.Data;
    const TQXReviewInterfaceItem *page = review.FindInterfaceItem(9);
    const int32_t param = page && page->Param2 >= 0 ? page->Param2 : static_cast<int32_t>(d.GetDword("Typ stavby"));
    // futurePage is false here, so an apartment building with param 2 gets ClearPriceCap and its
    // current usual price is left uncapped.
    return MakeBQRecapitulationLayout(d.GetWord("Typ nemovitosti"), param, false, d.GetByte("Druh casti"));
}

}  // namespace

void UpdateBQUnitSumsOfDocument(TQXReview *review)
{
    if (review == nullptr)
        return;
    const TBQRecapLayout layout = DocumentRecapLayout(*review);
    if (layout.UnitSums)
        UpdateBQUnitSums(review->Data, !layout.ClearPriceCap);
}

void UpdateBQPriceIndicators(TQXReview *review, const TQXValuationPass *pass)
{
    if (review == nullptr)
        return;
    TQXDataObject &d = review->Data;
    const TBQRecapLayout layout = DocumentRecapLayout(*review);
    if (layout.Farmland || layout.Indicators == TBQIndicatorMode::Hidden)
        return;
    SetBQIndicatorUsualPrice(d, layout);
    // the objects' inputs are only read here: no edit for the next valuation pass to look into
    const TQXTreeEdits::TReading reading;
    ComputePriceIndicators(review, d, layout.Indicators == TBQIndicatorMode::Units, pass);
}

// The order follows the data: the unit sums may lower the usual prices and the indicators copy one
// of them, so running the indicators first would start them from an uncapped value.
void UpdateBQRecapitulationFigures(TQXReview *review, const TQXValuationPass *pass)
{
    if (review == nullptr)
        return;
    if (GetPropertyTypeGroup(review->Data.GetWord("Typ nemovitosti")) == PTG_DEVELOPER)
        RecalcDevelopOverview(&review->Data);
    UpdateBQUnitSumsOfDocument(review);
    UpdateBQPriceIndicators(review, pass);
}
