// The data of a bank appraisal: the document data (DC_REVIEW_DATA) with its second object
// (DC_STATIC_DATA_TREVANKA), the recapitulation rows, access parcels, the report and export
// data object (DC_BQ_ODHAD_V), the attachment classes and the inspection-protocol classes the
// document's "Protokoly" list holds.
#pragma once

#include "QXString.h"

#include <cstdint>

#include <cstddef>

class TQXDataClass;
class TQXDataObject;
class TQXList;

// DC_SOUBOR, DC_PODKLAD, DC_PODKLADY.
void RegisterAttachmentClasses();
// The protocol classes of the document: DC_YB_KONSTRUKCE, DC_PC, DC_YB_SOUBOR, DC_YB_PODKLAD,
// DC_YB_PODKLADY, DC_YB_PROTOKOLY_SUBITEM, DC_YB_PROTOKOLY_ITEM.
void RegisterProtocolClasses();
// The protocol class of that name (made on first use, not registered); null for another name.
TQXDataClass *ProtocolClass(const char *name);
// DC_REKAPITULACE_ITEM, DC_REKAPITULACE, DC_PRISTUP_POZ, DC_REVIEW_DATA,
// DC_STATIC_DATA_TREVANKA; first every class they nest.
void RegisterBankReviewClasses();
// DC_STRING_LIST, DC_RIZIKA_LIST, DC_BQ_ODHAD_V.
void RegisterBankOutputClasses();
// All of the above, in that order; safe to call more than once.
void RegisterBankDataClasses();
// Removes the registrations again, in reverse order.
void UnRegisterBankDataClasses();

TQXDataClass *GetReviewDataClass();
TQXDataClass *GetStaticDataTrevankaClass();
TQXDataClass *GetBQOdhadVClass();

// The risk groups the output check and the data preparation share.
struct TRiskGroup {
    uint8_t Code;
    const char *DocumentItem;  // Array of 13 Byte in the document data
    const char *ListItem;      // list in DC_BQ_ODHAD_V
    const char *ResultItem;    // text in DC_BQ_ODHAD_V
    uint8_t Count;             // risk indexes 0 .. Count - 1
};
extern const TRiskGroup BankRiskGroups[4];

// The first count of the 24 default construction rows (DC_YB_KONSTRUKCE: name and share in
// percent; the first 20 add up to 100), numbered: "Konstrukce" is each row's position.
void FillDefaultConstructionRows(TQXList *rows, size_t count, bool numbered);

// The converter of a record whose older version kept "Parcelní číslo" as one text: the
// record is assigned and the text split into the nested DC_PC.
bool ConvertTextParcelNumber(TQXDataObject *old, TQXDataObject *now);

// Parcel numbers of the protocol classes (DC_PC): "123/4" splits into "Kmen" and "Poz"/"PozDíl".
void SplitParcelNumber(TQXDataObject *parcel, const TQXString &text);
// flag 1 first splits "PozDíl" at its dots into "Poz" and "Díl"; then "PC" is put together.
void MakeParcelNumber(TQXDataObject *parcel, int flag);
