/*
 * Applies the editing rules for owners, buildings, units and parcels directly to their data
 * objects, with no window involved. An edit to an identifying field goes through an un-validate
 * function, which refuses entries with "IsManual" set and otherwise wipes items taken from the
 * cadastre and drops "IsValidated". Closing an editor first asks for a message, and an empty one
 * lets the finishing step follow. For owners, a type change resets the entry, typing refreshes the
 * display name, and ComposeOwner builds the final name and address. No state is kept between
 * calls.
 */
#include "SheetItems.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "SheetEditing.h"

#include <initializer_list>

namespace {

void ClearStrings(TQXDataObject &data, std::initializer_list<const char *> items)
{
    for (const char *item : items)
        data.SetString(item, TQXString());
}

// Code and index items need a mark of their own for "unset", because 0 is a real code:
// "TypStavbyCode" 0 is a building with a číslo popisné.
void SetNoValue(TQXDataObject &data, std::initializer_list<const char *> items)
{
    for (const char *item : items)
        data.SetDword(item, kSheetNoValue);
}

bool Numbered(TQXDataObject &item)
{
    const uint32_t type = item.GetDword("TypStavbyCode");
    return type == 0 || type == 1;
}

}  // namespace

bool IsRegistered(TQXDataObject &item) { return (item.GetByte("IsPomocnaIdent") & 1) != 0; }

// The identifiers "Id", "IdLV" and "IdParcela" survive this; ClearBuildingIdentifiers removes them
// as a separate step.
bool UnValidateBuilding(TQXDataObject &building)
{
    if (building.GetBool("IsManual"))
        return false;
    building.SetString("ZpusobVyuziti", TQXString());
    building.SetBool("IsValidated", false);
    return true;
}

bool UnValidateUnit(TQXDataObject &unit)
{
    if (unit.GetBool("IsManual"))
        return false;
    // "StavbaIdx" goes with the codes, so the unit also loses its link to a building of the
    // document.
    SetNoValue(unit, {"ZpusobVyuzitiCode", "TypJednotkyCode", "StavbaIdx"});
    unit.SetBool("IsValidated", false);
    return true;
}

bool UnValidateParcel(TQXDataObject &parcel)
{
    if (parcel.GetBool("IsManual"))
        return false;
    // the code texts stay: they tell what the parcel was
    SetNoValue(parcel, {"TypParcelyCode", "PuvodParcelyCode", "CislovaniCode", "DruhPozemkuCode", "ZpusobVyuzitiCode",
                        "UrceniVymeryCode", "Původ"_cz, "StavbaIdx", "Vymera"});
    parcel.SetString("PCDil", TQXString());
    parcel.SetBool("IsValidated", false);
    return true;
}

// Also serves OwnerTypeChanged. The "ICO" items are left alone because the next search in the
// cadastre needs them. Item names are joined from prefix and item: "Vlastnik 2." and "PSC" give
// "Vlastnik 2.PSC".
bool ClearOwnerCadastreData(TQXDataObject &owner)
{
    if (owner.GetBool("IsManual"))
        return false;
    owner.SetString("Vlastnik.Spolecnost", TQXString());
    // the country stays: the cadastre never gives it, so it is the record's own ("ČR" when new)
    for (const char *person : {"Vlastnik.", "Vlastnik 2."})
        for (const char *item : {"Titul pred", "Jmeno", "Prijmeni", "Ulice", "CP", "CO", "Mesto", "PSC"})
            owner.SetString((TQXString(person) + item).ToCharPtr(), TQXString());
    ClearStrings(owner, {"Adresa", "Adresa 2", "NazevSJM"});
    owner.SetBool("IsValidated", false);
    return true;
}

void ClearBuildingIdentifiers(TQXDataObject &building) { ClearStrings(building, {"Id", "IdLV", "IdParcela"}); }

void ClearUnitIdentifiers(TQXDataObject &unit) { ClearStrings(unit, {"Id", "IdLV", "IdStavba", "IdParcela"}); }

void ClearParcelIdentifiers(TQXDataObject &parcel) { ClearStrings(parcel, {"Id", "IdLV", "IdStavba"}); }

void ClearOwnerIdentifiers(TQXDataObject &owner)
{
    SetNoValue(owner, {"Idx", "SJMIdx1", "SJMIdx2"});
    ClearStrings(owner, {"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM"});
}

TQXString BuildingCloseMessage(TQXDataObject &building)
{
    // Only a registered, hand-entered building of type 0 or 1 has to carry a number and a part of
    // the municipality. "CP" holds the number for both types, so the type merely selects the
    // wording.
    if (!IsRegistered(building) || !building.GetBool("IsManual") || !Numbered(building))
        return {};
    if (building.GetString("CP").IsEmpty())
        return building.GetDword("TypStavbyCode") == 0 ? "Číslo popisné musí být zadáno."_cz
                                                        : "Číslo evidenční musí být zadáno."_cz;
    if (building.GetDword("CastObceCode") == kSheetNoValue)
        return "Část obce musí být zadána."_cz;
    return {};
}

TQXString UnitCloseMessage(TQXDataObject &unit)
{
    if (!IsRegistered(unit))
        return {};
    if (unit.GetDword("SPodil 2") < unit.GetDword("SPodil 1"))
        return "Hodnota spoluvlastnického podílu na společných částech domu musí být menší než 1/1"_cz;
    if (unit.GetDword("SPodil P2") < unit.GetDword("SPodil P1"))
        return "Hodnota spoluvlastnického podílu na pozemku musí být menší než 1/1"_cz;
    return {};
}

TQXString OwnerCloseMessage(TQXDataObject &owner)
{
    // For spouses both "ICO" items hold birth numbers. ValidateOwnerInCadastre makes the same
    // demand before it searches, so here it concerns manual entries.
    if (owner.GetDword("TypVlastnictviCode") == 2 && owner.GetBool("IsManual") &&
        (owner.GetString("Vlastnik.ICO").IsEmpty() || owner.GetString("Vlastnik 2.ICO").IsEmpty()))
        return "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů."_cz;
    // "Podil 1" is the numerator and "Podil 2" the denominator: 1/1 passes, 3/2 is refused because
    // 2 < 3, and 1/0 is refused because 0 < 1.
    if (owner.GetDword("Podil 2") < owner.GetDword("Podil 1"))
        return "Hodnota vlastnického podílu musí být nejvýše 1/1"_cz;
    return {};
}

void FinishBuilding(TQXDataObject &building) { FinishBuildingNumber(building, Numbered(building)); }

void FinishUnit(TQXDataObject &unit) { FinishBuildingNumber(unit, true); }

void OwnerTypeChanged(TQXDataObject &owner)
{
    ClearStrings(owner, {"Vlastnik.ICO", "Vlastnik 2.ICO", "Vlastnik.Spolecnost", "Nazev", "Adresa", "Id"});
    owner.SetDword("Podil 1", 1);
    owner.SetDword("Podil 2", 1);
    // Does nothing for a manual owner, so that one loses just the items cleared above and keeps
    // its person names and address parts.
    ClearOwnerCadastreData(owner);
}

void OwnerNameFromEdits(TQXDataObject &owner)
{
    TQXString name;
    switch (owner.GetDword("TypVlastnictviCode")) {
    case 0:
    case 2:
        for (const char *item : {"Vlastnik.Titul pred", "Vlastnik.Jmeno", "Vlastnik.Prijmeni"}) {
            // The blank goes in once something precedes it, so an empty title leaves no leading
            // blank: "", "Jan", "Novák" give "Jan Novák".
            if (!name.IsEmpty())
                name += " ";
            name += owner.GetString(item);
        }
        break;
    case 1: name = owner.GetString("Vlastnik.Spolecnost"); break;
    // An unknown type leaves name empty, which clears "Nazev" below; ComposeOwner leaves the entry
    // untouched in that case.
    default: break;
    }
    owner.SetString("Nazev", name);
    owner.SetString("Adresa", TQXString());
}

void ComposeOwner(TQXDataObject &owner)
{
    const uint32_t type = owner.GetDword("TypVlastnictviCode");
    if (type == 2) {
        // Spouses are shown under the name of their joint property, and no single address is
        // composed for the two of them.
        owner.SetString("Nazev", owner.GetString("NazevSJM"));
        owner.SetString("Adresa", TQXString());
        return;
    }
    if (type == 1) {
        owner.SetString("Nazev", owner.GetString("Vlastnik.Spolecnost"));
    } else if (type == 0) {
        TQXString name = owner.GetString("Vlastnik.Titul pred");
        if (!name.IsEmpty())
            name += " ";
        name += owner.GetString("Vlastnik.Jmeno") + " " + owner.GetString("Vlastnik.Prijmeni");
        if (const TQXString after = owner.GetString("Vlastnik.Titul za"); !after.IsEmpty())
            name += TQXString(", ") + after;
        owner.SetString("Nazev", name);
    } else {
        return;
    }
    const TQXString street = owner.GetString("Vlastnik.Ulice");
    const TQXString cp = owner.GetString("Vlastnik.CP");
    const TQXString co = owner.GetString("Vlastnik.CO");
    const TQXString town = owner.GetString("Vlastnik.Mesto");
    // The town stands in for a missing street. "Dlouhá", CP 12, CO 3, PSC 11000 and "Praha" give
    // "Dlouhá 12/3, 11000 Praha"; without street and CO the result is "Praha 12, 11000 Praha".
    TQXString address = street.IsEmpty() ? town : street;
    if (!cp.IsEmpty() || !co.IsEmpty())
        address += " ";
    address += cp;
    if (!cp.IsEmpty() && !co.IsEmpty())
        address += "/";
    address += co;
    address += TQXString(", ") + owner.GetString("Vlastnik.PSC") + " " + town;
    owner.SetString("Adresa", address);
}

TQXString ValidateOwnerWords(const TQXString &text, bool firstName)
{
    int blanks = 0;
    // Words are judged by the blanks between them: "a b c" has 2 and passes, "a b c d" has 3 and
    // is refused.
    for (uint32_t i = 0; i < text.Length(); ++i)
        blanks += text[i] == ' ';
    if (blanks <= 2)
        return {};
    return firstName ? "Jméno mohou tvořit maximálně 3 slova. Pokud je typ vlastnictví SJM nastavte položku typ vlastníka."_cz
                     : "Příjmení mohou tvořit maximálně 3 slova. Pokud je typ vlastnictví SJM nastavte položku typ vlastníka."_cz;
}

TQXString ValidateShare(int64_t value)
{
    return value <= 0 ? TQXString("Zadaná hodnota musí být větší než 1."_cz) : TQXString();
}
