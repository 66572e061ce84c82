// The rules of the sheet item editors on the data: what an edit un-validates, what the manual
// switch clears, when an editor may close and what the owner editor composes. Each function
// returns the Czech message of a refusal, empty when there is none.
#pragma once

#include "QXString.h"

class TQXDataObject;

// Registered in the cadastre: bit 0 of "IsPomocnaIdent".
bool IsRegistered(TQXDataObject &item);

// An identifying field changed: unless the item is entered by hand the data validation filled
// in go and the item is no longer validated. True when it was un-validated.
bool UnValidateBuilding(TQXDataObject &building);
bool UnValidateUnit(TQXDataObject &unit);
bool UnValidateParcel(TQXDataObject &parcel);
bool ClearOwnerCadastreData(TQXDataObject &owner);

// The cadastre identifiers the manual switch clears.
void ClearBuildingIdentifiers(TQXDataObject &building);
void ClearUnitIdentifiers(TQXDataObject &unit);
void ClearParcelIdentifiers(TQXDataObject &parcel);
void ClearOwnerIdentifiers(TQXDataObject &owner);

// Close queries.
TQXString BuildingCloseMessage(TQXDataObject &building);
TQXString UnitCloseMessage(TQXDataObject &unit);
TQXString OwnerCloseMessage(TQXDataObject &owner);
// After an allowed close: "CPAll" of a building or unit.
void FinishBuilding(TQXDataObject &building);
void FinishUnit(TQXDataObject &unit);

// Owner type chosen by the user: identification and shares start anew.
void OwnerTypeChanged(TQXDataObject &owner);
// A name edit changed: "Nazev" from the first person or the company, "Adresa" emptied.
void OwnerNameFromEdits(TQXDataObject &owner);
// "OK" of the owner editor: the display name and address.
void ComposeOwner(TQXDataObject &owner);
// A first or last name of at most three words.
TQXString ValidateOwnerWords(const TQXString &text, bool firstName);
// A share (numerator or denominator) greater than 0.
TQXString ValidateShare(int64_t value);
