// What the ownership-sheet windows share: the browser the public browsing pages open in, the
// region pickers with their code fields, the owners grid and the bottom panel of the item
// editors.
#pragma once

#include "QXHooks.h"
#include "SelItems.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class ILexikon;
class QLabel;
class TQXButton;
class TQXCheckBox;
class TQXDataObject;
class TQXIntEdit;
class TQXReview;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;
struct TLexikonItem;

// Opens an https address in the desktop's browser; false when nothing took it. Tests set a
// double.
extern TQXSeam<std::function<bool(const std::string &url)>> OpenCadastreBrowser;
// Opens the browsing page of a validated item ("budova", "jednotka", "parcela").
void BrowseCadastreItem(const char *kind, TQXDataObject &item);
// Opens a browsing page; when nothing took it the user is told so. False then.
bool OpenCadastrePage(const std::string &url);

// A selection table over lexicon entries (texts copied).
TSelItems LexiconSelItems(const std::vector<TLexikonItem> &items);
// The message box of a failed validation.
void ShowValidationFailure(const TQXString &message);
// Notice and warning boxes with the caption "Upozornění".
void ShowNotice(const TQXString &message);
void ShowWarning(const TQXString &message);

// The region pickers and code fields of a sheet or of the document: region, district,
// municipality and cadastral territory cascade from the lexicon. The host decides what a
// chosen territory and a typed territory code do.
class TRegionPanel : public QWidget {
public:
    // host: the frame whose data the controls edit.
    TRegionPanel(QWidget *parent, std::function<TQXReview *()> review, std::function<TQXDataObject *()> data);

    // The territory picker changed (also while loading); code: no value for none.
    std::function<void(uint32_t code, bool fromLoad)> OnTerritory;
    // A code other than 0 and no value was typed into "Kód kú:" (also while loading).
    std::function<void(uint32_t code, bool fromLoad)> OnTypedCode;
    // Refuse an unknown code when the edit is left.
    bool CheckTypedCode = true;

    // The typed path: region, district, municipality and territory with their lists (the
    // territories without renaming), then the code texts.
    void ApplyTypedTerritory(ILexikon &lexicon, uint32_t code);
    void ReloadCodes();

    TQXSelection *RegionPicker, *DistrictPicker, *MunicipalityPicker, *TerritoryPicker;
    TQXStringEdit *RegionCode, *DistrictCode;
    TQXIntEdit *MunicipalityCode, *TerritoryCode;
    TQXStringEdit *Street, *OrientationNumber;

private:
    ILexikon *Lexicon() const;
    void FillDistricts();
    void FillMunicipalities();
    void FillTerritories(bool renamed);
    void RegionChanged(bool fromLoad);
    void DistrictChanged(bool fromLoad);
    void MunicipalityChanged(bool fromLoad);

    std::function<TQXReview *()> FReview;
    std::function<TQXDataObject *()> FData;
    TSelItems FRegions, FDistricts, FMunicipalities, FTerritories;
};

// The owners grid of a sheet ("Vlastnici"): columns, editable cells, resets and the row's
// buttons. unvalidate: what un-validates the sheet (nothing for the read-only view);
// dialogCaptions: the captions of the sheet dialog's copy.
void SetupOwnersGrid(TQXSheet *sheet, std::function<TQXReview *()> review, std::function<void()> unvalidate,
                     bool dialogCaptions);

// The bottom panel of the item editors.
struct TItemEditorButtons {
    TQXButton *Ok;
    TQXCheckBox *Used, *Validated, *Manual;
    TQXButton *Verify;
};
TItemEditorButtons AddItemEditorButtons(QWidget *parent, int y, int width);
// "Nahlížení do KN" for a validated item, else "Ověřit".
void SetVerifyCaption(TQXButton *verify, TQXDataObject &item);
