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

double ComputeAGBpejPorov(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    TQXDataObject &input = method->Data;
    TQXReview *review = method->Review;
    const double index = EvaluateAGCoefficients(input, *result, TCoefficientColumn::General);
    result->SetDouble("Index", index);
    TQXList *sheets = review ? review->Data.GetList("Listy vlastnictvi") : nullptr;
    ILexikon *lexicon = review ? review->Lexicon.get() : nullptr;
    TQXList *parcels = input.GetList("Pozemky");
    double area = 0, price = 0;
    for (uint16_t i = 0; i < RowCount(parcels); ++i) {
        TQXDataObject *parcel = RowAt(parcels, i);
        if (!parcel)
            continue;
        MakeLandPartText(parcel, review);
        double jc = 0;
        GetBpejBasePrice(kBasePriceDecree, static_cast<int32_t>(parcel->GetDword("BPEJ")), jc);
        parcel->SetDouble("JC", jc);
        TQXDataObject *sheet = SheetOf(sheets, *parcel);
        // without any ownership sheet there is no district to compare with
        if (sheet == nullptr)
            return 0;
        const uint32_t ku = sheet->GetDword("KU");
        if (lexicon && ku != 0 && ku != 0xFFFFFFFFu)
            lexicon->SetKodKU(ku);
        const int32_t key = lexicon ? lexicon->KodKraje() * 100 + lexicon->KodOkresu() : 0;
        const double ratio = GetDistrictPriceRatio(key);
        const double cenaS = ratio != 0 ? RoundToHundredths(jc / ratio) : 0.0;
        parcel->SetDouble("CenaS", cenaS);
        const double a = LandParcelArea(*parcel);
        const double c = cenaS * a;
        parcel->SetDouble("CenaC", c);
        area += a;
        price += c;
    }
    const double average = area > 0.05 ? price / area : 0.0;
    const double jco = average * index;
    const double pcena = jco * area;
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("Suma_zakl_cen", price);
    result->SetDouble("Prumerna_JCPO", average);
    result->SetDouble("JCO", jco);
    result->SetDouble("PCena", pcena);
    return FinishLandPrice(input, result, pcena);
}
