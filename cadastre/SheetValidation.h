// The verification of ownership sheets as the sheet windows call it: the validators of single
// entries, the checks of a sheet and of the whole document, the land rows that follow the
// sheets and the validation window's run. The windows call only these; the program hands in
// the implementations at start-up (SheetValidation.Set). Unset, an entry is refused with
// kValidationMissing rather than passing unchecked.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <cstdint>
#include <functional>
#include <vector>

class TQXDataObject;
class TQXReview;

using TProblemList = std::vector<TQXString>;

struct TSheetValidation {
    // Each validator: true when the cadastre confirmed the entry (which it then completes);
    // false with the reason in message. progress: show the validation window around the search.
    std::function<bool(TQXDataObject &owner, TQXString &message, bool progress)> ValidateOwner;
    std::function<bool(TQXDataObject &building, TQXString &message, bool progress)> ValidateBuilding;
    // sheetData supplies the territory code (a sheet, or a land frame's data); may be null.
    std::function<bool(TQXDataObject &parcel, TQXDataObject *sheetData, TQXString &message, bool progress)>
        ValidateParcel;
    std::function<bool(TQXDataObject &unit, TQXString &message, bool progress)> ValidateUnit;
    // One sheet: every entry and the sheet's own checks; position runs on from 1.
    std::function<bool(TQXReview &review, TQXDataObject &sheet, int32_t &position, TProblemList &problems,
                       bool withPrefix, bool unitMode)>
        ValidateSheet;
    // The whole document; also sets the document's "IsValidated".
    std::function<bool(TQXReview &review, TProblemList &problems)> CheckSheets;
    // Rebuilds the land valuation's parcel rows from the sheets.
    std::function<void(TQXReview &review)> SyncLandParcels;
    // The validation window's run.
    std::function<void(int32_t total)> StartValidation;
    std::function<void(const TProblemList &problems)> ShowProblems;
    std::function<void()> EndValidation;
};

// What the windows call; tests set their doubles through it.
extern TQXSeam<TSheetValidation> SheetValidation;

extern const char *const kValidationMissing;

// The calls, each falling back when nothing is handed in.
bool ValidateOwnerEntry(TQXDataObject &owner, TQXString &message, bool progress);
bool ValidateBuildingEntry(TQXDataObject &building, TQXString &message, bool progress);
bool ValidateParcelEntry(TQXDataObject &parcel, TQXDataObject *sheetData, TQXString &message, bool progress);
bool ValidateUnitEntry(TQXDataObject &unit, TQXString &message, bool progress);
bool ValidateSheetEntries(TQXReview &review, TQXDataObject &sheet, int32_t &position, TProblemList &problems,
                          bool withPrefix, bool unitMode);
bool CheckDocumentSheets(TQXReview &review, TProblemList &problems);
void SyncLandParcels(TQXReview &review);
void StartSheetValidation(int32_t total);
void ShowSheetProblems(const TProblemList &problems);
void EndSheetValidation();
