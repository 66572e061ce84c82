// The checks of a document's ownership sheets: every entry of a sheet validated in the
// cadastre with the sheet's share sums and cadastre sheet, and the whole document's check of
// duplicate numbers, owners, buildings, parcels and units and of the links between buildings,
// parcels and units. Problems are Czech lines for the validation window.
//
// The scanned sheets are all of "Listy vlastnictvi" with "Multi LV", else the first one.
#pragma once

#include "QXString.h"

#include <vector>

class TQXDataObject;
class TQXReview;

// Validates the entries of one sheet not yet validated (nor manual), showing the progress
// from position on (position is left after the last entry counted). withPrefix puts the
// sheet's number before each problem; unitMode adds the units and their share sums.
bool ValidateOwnershipSheet(TQXReview *review, TQXDataObject *sheet, int &position, std::vector<TQXString> &problems,
                            bool withPrefix, bool unitMode);
// The whole check, in a run of the validation window (the caller shows the problems and ends
// the run). Sets the document's "IsValidated" (owner duplicates aside); returns false also
// when owners repeat on a sheet.
bool CheckOwnershipSheets(TQXReview *review, std::vector<TQXString> &problems);

// How many buildings, parcels and units of the scanned sheets carry the cadastre id; from the
// second on, message names the sheet of the hit.
int CountCadastreIdOnSheets(TQXReview *review, const TQXString &id, TQXString &message);
// The first entry with that non-empty "Id"; null with message set when there is none.
TQXDataObject *FindSheetParcelById(TQXReview *review, const TQXString &id, TQXString &message);
TQXDataObject *FindSheetBuildingById(TQXReview *review, const TQXString &id, TQXString &message);
// The first building with that "Index": over all sheets when the document is valued in
// parts, else on the first sheet; null with message set when there is none.
TQXDataObject *FindSheetBuildingByIndex(TQXReview *review, uint32_t index, TQXString &message);

// The scanned sheets in order.
std::vector<TQXDataObject *> ScannedSheets(TQXReview *review);
// Gives a unit the "IdStavba" of its validated building ("StavbaIdx"; the last one that
// matches). allSheets: every sheet of the document, else the scanned ones.
void TakeValidatedBuilding(TQXReview &review, TQXDataObject &unit, bool allSheets);
