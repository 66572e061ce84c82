// Verification of the ownership sheets in the cadastre: the commands the sheet frames and the
// item editors call, the validators of one owner, building, parcel or unit, and the validation
// window they talk to (IKatastrEval; the program's is TFKatastrEval in cadastre/ui).
//
// The search client and the window are seams: the program sets the window at start-up
// (RegisterKatastrEvalWindow), the client is the program's TFKatastr with the settings read
// at each use; a test sets both and the hook guard puts them back. Everything runs on the UI
// thread.
#pragma once

#include <string>

#include "QXHooks.h"
#include "QXString.h"

#include <functional>
#include <vector>

class IKatastrSearch;
class TQXDataObject;
class TQXReview;
class TSecretStore;
struct ISKNParcelaDef;
struct ISKNSubjektDef;

// The window that shows a verification run: progress, a choice among several answers, the
// problems at the end. A run is StartValidation, any number of ShowPosition, ChoosePerson and
// ChooseParcel, maybe ShowProblems, then EndValidation. While it asks, the rest of the program
// takes no input.
class IKatastrEval {
public:
    virtual ~IKatastrEval() = default;
    virtual void StartValidation(int total) = 0;
    virtual void ShowPosition(int position) = 0;
    // kind: 0 natural person, 1 legal person, 2 joint property of spouses. Only the records of
    // that kind are offered; the answer is the chosen record's position in records, or -1.
    virtual int ChoosePerson(const std::vector<ISKNSubjektDef> &records, const TQXString &firstColumn, int kind) = 0;
    // The chosen record's position in records, or -1.
    virtual int ChooseParcel(const std::vector<ISKNParcelaDef> &records) = 0;
    // Waits until the user has read them.
    virtual void ShowProblems(const std::vector<TQXString> &problems) = 0;
    virtual void EndValidation() = 0;
};

// The search client the validators use (never null; the program's TFKatastr by default).
extern TQXSeam<std::function<IKatastrSearch *()>> KatastrSearchService;
// The validation window; null (the default, no window): nothing is shown and every choice is
// -1, so an answer with several records fails as if the user cancelled.
extern TQXSeam<std::function<IKatastrEval *()>> KatastrEvalWindow;
// Called about every 50 ms while the program's client waits for the service (the windows
// repaint); nothing by default.
extern TQXSeam<std::function<void()>> KatastrSearchWait;
// Where the program's client finds the service's password: the desktop's keyring, handed in
// by the program; none by default (no password).
extern TQXSeam<TSecretStore *(*)()> KatastrSecrets;
// The window in use: the one set, else one that shows nothing.
IKatastrEval &KatastrEval();

// ---- Commands of the frames -------------------------------------------------------------

// The sheet frame's button "Ověřit v katastru nemovitostí" for sheet, an element of the
// document's "Listy vlastnictvi". With "Multi LV" (the frame in the list's dialog) only that
// sheet is validated, else the whole document is checked; layoutMode is the frame's layout (3
// counts the farmland parcels). Problems are shown in the window, the land parcel rows are
// rebuilt. Returns whether all went well (the frame's new validated state). A sheet already
// validated is left alone (true).
bool ValidateSheetInCadastre(TQXReview &review, TQXDataObject &sheet, int layoutMode);
// The list's button: the whole document is checked, problems shown. Returns the result,
// which the list shows as its validated state.
bool ValidateSheetsInCadastre(TQXReview &review);
// A row's validation button and the editors' "Ověřit": validates one owner (DC_LV_VLASTNIK),
// building (DC_LV_STAVBA), parcel (DC_LV_POZEMEK, with its sheet) or unit (DC_LV_JEDNOTKA)
// with a run of 1 in the window. False with a Czech message (maybe empty) when it was not
// validated; the caller shows it with the caption "Ověření v KN". A unit takes "IdStavba"
// from its validated building first (over the scanned sheets).
bool ValidateItemInCadastre(TQXReview &review, TQXDataObject &item, TQXDataObject *sheet, TQXString &message);

// ---- The validators ---------------------------------------------------------------------
// Each checks what its search needs, searches, lets the user choose where several records
// came back, writes the cadastre's data into the entry and sets its "IsValidated". False with
// error set when it was not validated (a failed search appends to error; some failures leave
// it as it was). They do not look at "IsManual" or an earlier "IsValidated". showProgress
// makes a run of 1 in the window around the search.
bool ValidateOwnerInCadastre(TQXDataObject &owner, TQXString &error, bool showProgress);
bool ValidateBuildingInCadastre(TQXDataObject &building, TQXString &error, bool showProgress);
bool ValidateParcelInCadastre(TQXDataObject &parcel, TQXDataObject &sheet, TQXString &error, bool showProgress);
bool ValidateUnitInCadastre(TQXDataObject &unit, TQXString &error, bool showProgress);

// ---- Helpers the frames share -------------------------------------------------------------

// The number a frame shows for a sheet: its "Název", or, for a flat or non-residential unit
// entered on one sheet, its "LVStavba".
TQXString GetLVNumberText(TQXReview &review, TQXDataObject &sheet);
// The code TQXReview::NotifyChange gives the methodology when the ownership sheets changed
// (edited, checked, imported): what it derives from them follows at once, not at the next output.
constexpr int kSheetsChangedNotice = 1;
// Rebuilds the land valuation's parcel rows from the used parcels of the sheets, keeping the
// unit prices entered (a commercial property valued in parts: refreshes the rows it has), and
// tells the methodology (kSheetsChangedNotice).
void SyncLandParcelsWithSheets(TQXReview *review);
// What the land rows are rebuilt from (the scanned sheets' used parcels, their areas, territories
// and shares, and the property type): equal texts give equal rows.
std::string LandRowsSource(TQXReview *review);

// A page of the ownership sheets rebuilds the land rows as it is left only when it changed what
// they are built from: a page that was merely shown writes nothing.
class TLandRowsWatch {
public:
    // Remembers the source the first time a document is given.
    void Start(TQXReview *review);
    // Rebuilds the rows when the source changed since Start (or Start never saw the document).
    void Finish(TQXReview *review);

private:
    bool FStarted = false;
    std::string FSource;
};
