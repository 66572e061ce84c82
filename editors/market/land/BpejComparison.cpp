#include "BpejComparison.h"

#include "AnnexValues.h"
#include "Bpej.h"
#include "ILexikon.h"
#include "Modules.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace
{

constexpr uint8_t kBasePriceDecree = 15;

// The ownership sheet of the parcel, or the first sheet when none has its "IdxLV".
TQXDataObject *SheetOf(TQXList *sheets, TQXDataObject &parcel)
{
    const uint32_t wanted = parcel.GetDword("IdxLV");
    for (uint16_t i = 0; i < RowCount(sheets); ++i)
        if (TQXDataObject *sheet = RowAt(sheets, i); sheet && sheet->GetDword("Id") == wanted)
            return sheet;
    return RowCount(sheets) > 0 ? RowAt(sheets, 0) : nullptr;
}

} // namespace

double GetDistrictPriceRatio(int32_t key)
{
    const double a = GetLandMethodValue("Okres BPEJ", key);
    const double b = GetLandMethodValue("Okres realizovana", key);
    return HasValue(a) && HasValue(b) && b > 0 ? a / b : 0.0;
}

int32_t GetBpejDistrictKey(TQXReview *review, TQXDataObject &parcel)
{
    TQXList *sheets = review ? review->Data.GetList("Listy vlastnictvi") : nullptr;
    TQXDataObject *sheet = SheetOf(sheets, parcel);
    if (sheet == nullptr || review->Lexicon == nullptr)
        return kNoDistrict;
    const uint32_t ku = sheet->GetDword("KU");
    if (ku == 0 || ku == 0xFFFFFFFFu)
        return kNoDistrict;
    // A session of its own: the document's lexicon stands wherever a page or an output moved it
    // last, and a valuation read from there would change with what the user did before.
    const std::unique_ptr<ILexikon> session = review->Lexicon->NewSession();
    if (!session)
        return kNoDistrict;
    session->SetKodKU(ku);
    if (!session->ValidData() || session->KodKraje() == 0)
        return kNoDistrict;
    return session->KodKraje() * 100 + session->KodOkresu();
}

double ComputeAGBpejPorov(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    TQXDataObject &input = method->Data;
    TQXReview *review = method->Review;
    const double index = EvaluateAGCoefficients(input, *result, TCoefficientColumn::General);
    result->SetDouble("Index", index);
    TQXList *parcels = input.GetList("Pozemky");
    std::map<std::pair<uint32_t, uint32_t>, int32_t> districts;  // (sheet id, KU) -> key, one look-up each
    double area = 0, price = 0;
    bool located = true;
    for (uint16_t i = 0; i < RowCount(parcels); ++i) {
        TQXDataObject *parcel = RowAt(parcels, i);
        if (!parcel)
            continue;
        MakeLandPartText(parcel, review);
        double jc = 0;
        GetBpejBasePrice(kBasePriceDecree, static_cast<int32_t>(parcel->GetDword("BPEJ")), jc);
        parcel->SetDouble("JC", jc);
        TQXDataObject *sheet = SheetOf(review ? review->Data.GetList("Listy vlastnictvi") : nullptr, *parcel);
        const std::pair<uint32_t, uint32_t> place{sheet ? sheet->GetDword("Id") : 0, sheet ? sheet->GetDword("KU") : 0};
        auto known = districts.find(place);
        if (known == districts.end())
            known = districts.emplace(place, GetBpejDistrictKey(review, *parcel)).first;
        const double a = LandParcelArea(*parcel);
        area += a;
        if (known->second == kNoDistrict) {
            // no market level without the district: the parcel, and so the method, has no value
            located = false;
            parcel->SetDouble("CenaS", NAN);
            parcel->SetDouble("CenaC", NAN);
            continue;
        }
        const double ratio = GetDistrictPriceRatio(known->second);
        const double cenaS = ratio != 0 ? RoundToHundredths(jc / ratio) : 0.0;
        parcel->SetDouble("CenaS", cenaS);
        const double c = cenaS * a;
        parcel->SetDouble("CenaC", c);
        price += c;
    }
    const double average = located && area > 0.05 ? price / area : located ? 0.0 : NAN;
    const double jco = average * index;
    const double pcena = jco * area;
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("Suma_zakl_cen", located ? price : NAN);
    result->SetDouble("Prumerna_JCPO", average);
    result->SetDouble("JCO", jco);
    result->SetDouble("PCena", pcena);
    if (!located) {
        // counted as nothing in the object's sum; "Cena" without a value keeps it out of the
        // comparative value and the recapitulation, live, reopened and printed alike
        result->SetDouble("Cena", NAN);
        return 0;
    }
    return FinishLandPrice(input, result, pcena);
}

bool IsBpejComparisonLocated(TQXMethod *method)
{
    TQXList *parcels = method ? method->Data.GetList("Pozemky") : nullptr;
    for (uint16_t i = 0; i < RowCount(parcels); ++i)
        if (TQXDataObject *parcel = RowAt(parcels, i); parcel && GetBpejDistrictKey(method->Review, *parcel) == kNoDistrict)
            return false;
    return true;
}
