#include "SheetValidation.h"

#include "Cp1250.h"
#include "QXMessageSink.h"

TQXSeam<TSheetValidation> SheetValidation;

const char *const kValidationMissing = "Ověření v katastru nemovitostí není v této instalaci k dispozici."_cz;

bool ValidateOwnerEntry(TQXDataObject &owner, TQXString &message, bool progress)
{
    if (SheetValidation->ValidateOwner)
        return SheetValidation->ValidateOwner(owner, message, progress);
    message = kValidationMissing;
    return false;
}

bool ValidateBuildingEntry(TQXDataObject &building, TQXString &message, bool progress)
{
    if (SheetValidation->ValidateBuilding)
        return SheetValidation->ValidateBuilding(building, message, progress);
    message = kValidationMissing;
    return false;
}

bool ValidateParcelEntry(TQXDataObject &parcel, TQXDataObject *sheetData, TQXString &message, bool progress)
{
    if (SheetValidation->ValidateParcel)
        return SheetValidation->ValidateParcel(parcel, sheetData, message, progress);
    message = kValidationMissing;
    return false;
}

bool ValidateUnitEntry(TQXDataObject &unit, TQXString &message, bool progress)
{
    if (SheetValidation->ValidateUnit)
        return SheetValidation->ValidateUnit(unit, message, progress);
    message = kValidationMissing;
    return false;
}

bool ValidateSheetEntries(TQXReview &review, TQXDataObject &sheet, int32_t &position, TProblemList &problems,
                          bool withPrefix, bool unitMode)
{
    if (SheetValidation->ValidateSheet)
        return SheetValidation->ValidateSheet(review, sheet, position, problems, withPrefix, unitMode);
    problems.push_back(kValidationMissing);
    return false;
}

bool CheckDocumentSheets(TQXReview &review, TProblemList &problems)
{
    if (SheetValidation->CheckSheets)
        return SheetValidation->CheckSheets(review, problems);
    problems.push_back(kValidationMissing);
    return false;
}

void SyncLandParcels(TQXReview &review)
{
    if (SheetValidation->SyncLandParcels)
        SheetValidation->SyncLandParcels(review);
}

void StartSheetValidation(int32_t total)
{
    if (SheetValidation->StartValidation)
        SheetValidation->StartValidation(total);
}

void ShowSheetProblems(const TProblemList &problems)
{
    if (SheetValidation->ShowProblems) {
        SheetValidation->ShowProblems(problems);
        return;
    }
    // without the validation window the problems still reach the user
    TQXString text;
    for (const TQXString &line : problems)
        text += line + "\r\n";
    QXMessageBox(text, "Ověření v KN"_cz, MB_OK | MB_ICONINFORMATION);
}

void EndSheetValidation()
{
    if (SheetValidation->EndValidation)
        SheetValidation->EndValidation();
}
