// Cadastre identification data: the title deeds (LV) with their owners, buildings, parcels
// and units, the parcel-building links of a document, the person-and-address class, the
// text forms of names and addresses that reports and exports print, and small selection
// helpers.
#pragma once

#include "QXDefs.h"
#include "QXString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TQXDataObject;
class TQXDataClass;
class TQXReview;

// DC_ADRESA, DC_LV_VLASTNIK, DC_LV_CAST_STAVBY, DC_KN_REF, DC_LV_STAVBA, DC_LV_POZEMEK,
// DC_LV_JEDNOTKA, DC_LV, DC_LV_VAZBA, in this order; safe to call more than once.
void RegisterKatastrData();
TQXDataClass *GetAdresaClass();
TQXDataClass *GetLvClass();
TQXDataClass *GetLvVazbaClass();

// Text forms of an address object (DC_ADRESA or any object with the same item names); an
// empty or missing item contributes nothing and brings no separator.
TQXString FormatPersonName(TQXDataObject *address);
TQXString FormatOwnerName(TQXDataObject *address);
TQXString FormatStreetLine(TQXDataObject *address);
// printed: the postal code as a report prints it (PrintedPostCode); the exports keep it as stored
TQXString FormatAddress(TQXDataObject *address, bool printed = false);
TQXString FormatPostalCity(TQXDataObject *address, bool printed = false);
// A postal code of five digits as it is printed, "602 00"; any other text as it is.
TQXString PrintedPostCode(const TQXString &psc);
TQXString FormatContacts(TQXDataObject *address);
// The address line from separate texts.
TQXString FormatAddressParts(const TQXString &street, const TQXString &municipality, const TQXString &part,
                             const TQXString &cp, const TQXString &co, const TQXString &psc);

// Parcel-building links of a document's data ("Vazby"); building and parcel by "Index".
void SetParcelBuildingLink(TQXDataObject *document, uint32_t building, uint32_t parcel);
void RemoveBuildingLinks(TQXDataObject *document, uint32_t building);
void RemoveParcelLinks(TQXDataObject *document, uint32_t parcel);
int64_t FindBuildingOfParcel(TQXDataObject *document, uint32_t parcel);
int64_t FindParcelOfBuilding(TQXDataObject *document, uint32_t building);

// The sheets of "Listy vlastnictvi" that count: all of them with "Multi LV", else the first.
std::vector<TQXDataObject *> CountingSheets(TQXDataObject *document);
// The number under which a sheet is shown: its "Název", or, for a flat or unit on one sheet,
// the number of the sheet its building stands on ("LVStavba").
TQXString SheetNumberText(TQXReview *review, TQXDataObject *sheet);

// One line of a parcel list: its caption and the parcel's "Index".
struct TParcelLine {
    TQXString Caption;
    uint32_t Index = 0;
};
// The parcels linked to the building, as the identification's list shows them (replaces
// the lines).
void FillBuildingParcelList(TQXReview *review, std::vector<TParcelLine> &lines, uint32_t building);

// The identification layout group of a property-type code (0 outside the bank methodology).
int GetPropertyTypeGroup(TQXReview *review, uint32_t propertyType);
// The seven section groups of agricultural and forest land.
bool IsFarmlandGroup(const TQXString &groupCode);
// Whether the document's valuation takes in the objects of a section of the group: a farmland
// appraisal values its farmland sections alone, whatever other object an older file holds.
bool ValuesSectionGroup(TQXReview *review, const TQXString &groupCode);
// Rows of "Pozemky" in the first method of every agricultural or forest object.
uint32_t CountFarmlandParcels(TQXReview *review);

// A {text, code} table ended by a null text.
struct TSelPair {
    const char *Text;
    int32_t Code;
};
// A selection table over the pairs' texts (which must outlive it), ended by SEL_TABLE_END;
// null for a null table.
std::unique_ptr<SelItem[]> MakeSelItems(const TSelPair *pairs);
// The same with a leading entry -1 "Nezařazeno".
std::unique_ptr<SelItem[]> MakeSelItemsWithUnassigned(const TSelPair *pairs);
// 1 << i for i in 0..18, else -1.
int32_t IndexToBitMask(int32_t i);
