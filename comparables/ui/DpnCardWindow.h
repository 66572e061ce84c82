// TFDBPorovTrhDetail: the window "Detailní informace o srovnatelné nemovitosti", the card of one
// comparable property (a DC_DPN_ITEM record bound as the form's data). Mode 0 a new record, 1 an
// edited one, 2 only viewed. The card edits the record in place; its button stores the record
// (deposit or local store) and closes with OK, any other close ends with cancel.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"
#include "SelItems.h"

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXImage;
class TQXIntEdit;
class TQXPageControl;
class TQXPanel;
class TQXRichText;
class TQXScrollBox;
class TQXSelection;
class TQXStringEdit;
class ILexikon;

class TFDBPorovTrhDetail : public TQXForm {
    Q_OBJECT
public:
    // The pending form data must be the DC_DPN_ITEM record.
    explicit TFDBPorovTrhDetail(QWidget *parent = nullptr);
    ~TFDBPorovTrhDetail() override;

    // Stores the mode (0 new, 1 edit, 2 view) and sets the window up for it.
    void SetMode(uint8_t mode);
    uint8_t Mode() const { return FMode; }

    void TypNemovitostiSelectionChangeData();
    void KrajSelectionChangeData();
    void OkresSelectionChangeData();
    void ObecSelectionChangeData();
    void KUSelectionChangeData(int64_t value);
    void QXIntEdit7ChangeData(int64_t value, bool fromLoad);
    void QXPageControl1Change(int index);
    // A double click on one of the public photographs 0 to 5.
    void QXImageDblClick(int photo);
    // The map link: the record's place on the public map site in the desktop's browser.
    void Image1Click();
    void Add2DBButtonClick();
    // Debug builds only: sends a new record to the deposit, the card stays open.
    void Button1Click();

    TQXPageControl *QXPageControl1 = nullptr;
    TQXScrollBox *ScrollBox = nullptr;
    TQXPanel *AddPanel = nullptr;
    QPushButton *Add2DBButton = nullptr, *Button1 = nullptr;

    // page 0: outer panels in their stacking order, and the inner panels a view disables
    TQXPanel *QXPanel1 = nullptr, *QXPanel2 = nullptr, *QXPanel11 = nullptr, *QXPanel24 = nullptr, *QXPanel3 = nullptr,
             *QXPanel10 = nullptr, *QXPanel12 = nullptr, *QXPanel4 = nullptr;
    TQXPanel *QXPanel19 = nullptr, *QXPanel18 = nullptr, *QXPanel15 = nullptr, *QXPanel25 = nullptr,
             *QXPanel26 = nullptr, *QXPanel13 = nullptr, *QXPanel14 = nullptr, *QXPanel23 = nullptr,
             *QXPanel16 = nullptr, *QXPanel17 = nullptr, *QXPanel27 = nullptr;
    // page 1 to 3
    TQXPanel *QXPanel22 = nullptr, *QXPanel21 = nullptr;
    TQXPanel *QXPanel5 = nullptr, *QXPanel6 = nullptr, *QXPanel7 = nullptr;
    TQXPanel *QXPanel28 = nullptr, *QXPanel29 = nullptr, *QXPanel30 = nullptr;

    TQXSelection *TypNemovitostiSelection = nullptr, *TypObchoduSelection = nullptr, *ZdrojCenySelection = nullptr;
    TQXSelection *KrajSelection = nullptr, *OkresSelection = nullptr, *ObecSelection = nullptr, *KUSelection = nullptr;
    TQXSelection *QXSelection1 = nullptr, *QXSelection2 = nullptr, *QXSelection3 = nullptr;
    TQXSelection *VytapeniSelection = nullptr, *StavStavbySelection = nullptr, *KonstrukceSelection = nullptr,
                 *StavJednotkySelection = nullptr;
    TQXSelection *PolohaSelection = nullptr, *OkoliSelection = nullptr;
    TQXStringEdit *QXStringEdit1 = nullptr, *QXStringEdit2 = nullptr, *QXStringEdit3 = nullptr,
                  *QXStringEdit4 = nullptr, *QXStringEdit5 = nullptr, *QXStringEdit6 = nullptr,
                  *QXStringEdit7 = nullptr, *QXStringEdit8 = nullptr, *QXStringEdit9 = nullptr,
                  *QXStringEdit10 = nullptr, *QXStringEdit11 = nullptr, *QXStringEdit12 = nullptr,
                  *QXStringEdit13 = nullptr, *QXStringEdit14 = nullptr;
    TQXIntEdit *QXIntEdit7 = nullptr;
    QLabel *SchrankaLabel = nullptr, *GPSLabel = nullptr;
    // the year edits' neighbours: house "celková" 34, "dílčí" 35; unit "celková" 1, "dílčí" 2 and
    // the unit's own "dílčí" 49
    TQXCheckBox *QXCheckBox34 = nullptr, *QXCheckBox35 = nullptr, *QXCheckBox1 = nullptr, *QXCheckBox2 = nullptr,
                *QXCheckBox49 = nullptr;
    // bits 1 to 4 of the house and the unit building, bits 1 to 5 of the unit
    TQXCheckBox *HouseParts[4] = {}, *BuildingParts[4] = {}, *UnitParts[5] = {};
    // "Foto 1" to "Foto 6", "Main foto" on the photo page, "Main foto" in the address
    TQXImage *QXImage[6] = {};
    TQXImage *QXImage7 = nullptr, *QXImage8 = nullptr;
    QLabel *Image1 = nullptr;  // the map link
    TQXImage *Private[6] = {};
    // the rich texts of "Popis" and "Poznamky" and the frames that hold them
    QWidget *FTextEditorFrame1 = nullptr, *FTextEditorFrame2 = nullptr;
    TQXRichText *PopisText = nullptr, *PoznamkyText = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape closes a card that is only viewed (mode 2): there is nothing to keep.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The fields of the controls the rows built, and what they do beyond their row.
    void BindControls();
    // The place cascade, the layout following the property type, the reconstruction boxes
    // enabling what they govern, the pages and the map link.
    void ConnectControls();
    ILexikon *Lexicon();
    void InstallPlaces(TQXSelection *selection, TSelItems &slot, int level);
    void TakeFirst(TQXSelection *selection);
    void ApplyKU(int64_t code, bool typed);
    void LayoutPanels();
    // Shows the control's stored photograph, or none when its item is empty.
    void ReloadPhoto(TQXImage *image);
    void ReloadPhotos();
    // Whether a point of the address panel lies on the map link.
    bool OnMapLink(QWidget *panel, const QPoint &pos) const;

    uint8_t FMode = 0;
    TSelItems FRegions, FDistricts, FMunicipalities, FAreas;
};

// Sets the comparative frames' card hooks (ComparablesDatabase(): NewCard, ShowCard).
void RegisterDpnCardWindow();

// The photo editing of a picture control, handed in at start-up; unset, pictures are not edited.
TQXSeam<bool (*)(TQXImage &image)> &DpnPhotoEditor();
// Opens an address in the desktop's browser; false when nothing took it. Tests set a double.
TQXSeam<std::function<bool(const std::string &url)>> &OpenDpnMapPage();
