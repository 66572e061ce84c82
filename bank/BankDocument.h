// Small shared operations on a bank appraisal that the pages, the recapitulation, the output
// check and the report data preparation use: property-type variants, the first method of a
// section, owner and ownership-sheet texts, the bank-brand table, postal codes. Free functions
// without state.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <cstdint>

class TQXDataObject;
class TQXObject;
class TQXReview;
struct SelItem;

// The program's option "Activate internal" (the bank's internal-technician variant); the
// program hands it in, without it the variant is off.
extern TQXSeam<bool (*)()> InternalVariantOption;
bool IsInternalVariantActive();

// The property types of the internal-technician variant (100 to 107, 150, 1031) and of the
// ordinary one (0 to 7, 31, 50, 99); the commercial types belong to the variant that is active.
bool IsInternalPropertyType(uint32_t code);
bool IsExternalPropertyType(uint32_t code);
bool IsInternalReview(TQXReview *review);

// "Typ stavby" other than 0: the document values a future state as well.
bool IsFutureStateIncluded(TQXReview *review);

// The input data of the first method of the first object (in "Objects") whose section has the
// group code; null when there is no such object or it has no method. Later objects of the
// section are not looked at, used or not.
TQXDataObject *GetFirstSectionMethod(TQXReview *review, const char *groupCode);
// The input data of the object's first method; null for no object or no method.
TQXDataObject *FirstMethodData(TQXObject *object);

// One text of an owner record (DC_LV_VLASTNIK) with its share; for joint ownership of spouses
// "SJM " and the first ("Vlastnik") or the second person ("Vlastnik 2").
TQXString MakeOwnerText(TQXDataObject *owner);
TQXString MakeSecondOwnerText(TQXDataObject *owner);

// "LV txt" of a parcel row (DC_LV_POZEMEK) of a farmland method: "LV: " and the name of the
// document's sheet the row's "IdxLV" names, with ", k.ú. " and its cadastral area when "Multi LV"
// is 2; empty for a row of "KindOfPart" 2 or a sheet not found.
void MakePartLVText(TQXDataObject *row, TQXReview *review);

// The bank brands of the title page: 256 "Trevanka", 272 "Brelka", 288 "Ferna bank", end entry.
const SelItem *GetMetodikaSelItems();

// A text of exactly five characters gets a blank after the third ("12345" -> "123 45"); any
// other text stays as it is.
void FormatPostCode(TQXString &text);
// The same for a postcode standing in an address text ("Masarykova 12, 66434 Kuřim"): five digits
// at the start or after ", ", followed by a blank; a house number or another number is left alone.
TQXString FormatPostCodesIn(const TQXString &address);

// The place line's start from the town in the locative ("Brně" -> "V Brně", "Zlíně" -> "Ve
// Zlíně"); a town typed with its preposition stays as typed, an empty one gives an empty text.
TQXString PlaceOfSigning(const TQXString &locative);
