// The dialog of one part of a bank document ("Údaje o části:"): its name and position
// coefficient, and where several parts lie in different cadastral territories, its place in
// the region, district, municipality and territory lists of the municipality lexicon.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "SelItems.h"

#include <QPointer>

#include <functional>
#include <vector>

class ILexikon;
class QLabel;
class QTreeWidgetItem;
class TQXBasic;
class TQXButton;
class TQXDataSeq;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXPart;
class TQXSelection;
class TQXStringEdit;

class TFBQCastFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQCastFrame(QWidget *owner);

    // The document's lexicon; set by the dialog before the frame loads.
    ILexikon *Lexicon = nullptr;

    // Moves the part to the territory (keepPlace: the region, district, municipality and
    // territory choices stay as they are); a territory the lexicon does not know is reported.
    void SelectCadastralTerritory(int64_t territory, bool keepPlace);
    // Code 0: the lexicon was moved elsewhere; the part follows it.
    void Notify(QObject *sender, int32_t code, int32_t param) override;

    TQXSelection *QXSelection4, *QXSelection6, *QXSelection7, *QXSelection8, *QXSelection2;
    TQXIntEdit *QXIntEdit3, *QXIntEdit4;
    TQXStringEdit *QXStringEdit10, *QXStringEdit1, *QXStringEdit2;
    TQXDoubleEdit *QXDoubleEdit1;
    // the place rows with their captions, hidden for parts in one territory
    std::vector<QWidget *> PlaceWidgets;

private:
    void RegionChosen(int64_t region);
    void DistrictChosen(int64_t district);
    void MunicipalityChosen(int64_t municipality);
    void TerritoryCodeTyped(int64_t code, bool fromLoad);
    void PlaceNameTyped(const TQXString &name);
    void K5Chosen();
    void ReloadPlaceLists();

    TSelItems FRegions, FDistricts, FMunicipalities, FTerritories, FK5;
};

class TFBQCast : public TQXForm {
    Q_OBJECT
public:
    // Takes the pending form data (the part's data object).
    TFBQCast(QWidget *parent, ILexikon *lexicon);

    // false: the parts lie in one territory, only the name and the coefficient are shown.
    void SetupForPartKind(bool severalTerritories);
    // The line of the parts list the dialog edits; redrawn when the dialog closes.
    void SetListLine(TQXDataSeq *list, QTreeWidgetItem *line);
    void FormActivate();
    void done(int result) override;

    TFBQCastFrame *Frame;
    TQXButton *CloseButton;

private:
    void FormClose();

    ILexikon *FLexicon;
    QPointer<TQXDataSeq> FList;
    int FLine = -1;
    TQXGuard<TQXBasic> FElement;  // compared with rows; null once freed
    bool FClosed = false;
};

// Opens the part's dialog from the title page's parts list (line: the row of the part).
void EditBQPart(QWidget *parent, TQXPart &part, bool severalTerritories, TQXDataSeq *list, QTreeWidgetItem *line);
