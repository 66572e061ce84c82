/*
 * Checks, prices and formats one comparable parcel held in a data object, and decides which
 * easement fields are visible. The check and the pricing share one base price lookup, so a BPEJ
 * code refused by the check is priced at 0. The list texts read "JC" and "JCS" as stored, so the
 * prices must be computed before the texts are made.
 */
#include "ComparableParcel.h"

#include "Bpej.h"
#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "Round.h"
#include "RulesSupport.h"

#include <string>

namespace {

// The decree edition whose BPEJ base prices the comparison takes.
constexpr uint8_t kBpejDecree = 15;

bool HasBasePrice(uint32_t code, double &price)
{
    // The lookup signals success with a null result; anything else means that the code has no base
    // price.
    price = 0;
    return GetBpejBasePrice(kBpejDecree, static_cast<int32_t>(code), price) == nullptr;
}

}  // namespace

std::string ComparableParcelError(TQXDataObject &parcel, TParcelField &field)
{
    double price = 0;
    const char *text = nullptr;
    field = TParcelField::None;
    // The order of the tests decides which error is reported when several fields are wrong, and
    // field always matches the text returned.
    if (parcel.GetDword("KKU") == 0) {
        text = "Musí být zadán kód katastrálního území."_cz;
        field = TParcelField::CadastralArea;
    } else if (parcel.GetString("PC").IsEmpty()) {
        text = "Musí být zadáno parcelní číslo."_cz;
        field = TParcelField::ParcelNumber;
    } else if (!(parcel.GetDouble("Vymera") > 0)) {
        // Written as a negated comparison so that an area without a value (NaN) is refused along
        // with 0 and negative ones.
        text = "Musí být zadána výměra."_cz;
        field = TParcelField::Area;
    } else if (!HasBasePrice(parcel.GetDword("BPEJ"), price)) {
        text = "Zadaný kód BPEJ je neplatný."_cz;
        field = TParcelField::Bpej;
    } else if (!(parcel.GetDouble("CS") > 0)) {
        text = "Musí být zadána sjednaná cena."_cz;
        field = TParcelField::Price;
    }
    return text ? text : "";
}

std::string ComparableParcelQuestion(bool adding, const std::string &error)
{
    return std::string(adding ? "Objekt nelze přidat. "_cz : "Objekt nelze upravit. "_cz) + error +
           " Chcete chybu opravit ?";
}

void ComputeComparableParcelPrices(TQXDataObject &parcel)
{
    double base = 0;
    if (!HasBasePrice(parcel.GetDword("BPEJ"), base))
        base = 0;
    // The base price is stored even when the parcel has no area. An agreed price of 500000 over an
    // area of 12000 gives a "JCS" of 41.67.
    parcel.SetDouble("JC", base);
    const double area = parcel.GetDouble("Vymera"), agreed = parcel.GetDouble("CS");
    // never a division by 0 or by no value stored
    parcel.SetDouble("JCS", area > 0 && HasValue(agreed) ? RoundToHundredths(agreed / area) : 0.0);
}

std::array<std::string, 6> ComparableParcelTexts(TQXDataObject &parcel)
{
    // As a number the code loses its leading zeros, so they are put back: 501 is shown as 00501.
    std::string bpej = FormatInt(parcel.GetDword("BPEJ"), false).ToCharPtr();
    if (bpej.size() < 5)
        bpej.insert(0, 5 - bpej.size(), '0');
    return {parcel.GetString("Nazev").ToCharPtr(),
            parcel.GetString("PC").ToCharPtr(),
            FormatInt(parcel.GetDword("KKU"), false).ToCharPtr(),
            bpej,
            FormatFloat(parcel.GetDouble("JC"), 2).ToCharPtr(),
            FormatFloat(parcel.GetDouble("JCS"), 2).ToCharPtr()};
}

TEasementShown EasementShown(bool isEasement, uint8_t kind, TEasementShown now)
{
    // Unticking hides both parts and drops the earlier Duration; a kind other than 0, 1 and 2 then
    // shows whatever the caller passes in as now.
    if (!isEasement)
        return {};
    now.Details = true;
    if (kind == 0 || kind == 2)
        now.Duration = false;
    else if (kind == 1)
        now.Duration = true;
    return now;
}
