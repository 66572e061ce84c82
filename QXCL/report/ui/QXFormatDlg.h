// Format dialogs of the rich-text control: the shared base and the page, table and
// paragraph windows.
//
// A dialog component (TQXPageDlg ...) is given the control and opens a new modal window for
// each Execute; the window edits a copy and writes to the control's document only on OK,
// and there only what the user changed. Lengths are shown in centimetres with a decimal
// comma (QXFormatUnits.h converts); every edit is limited to what its stored field holds.
#pragma once

#include "QXFormatUnits.h"
#include "RPForm.h"

#include <QList>
#include <QPageSize>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QButtonGroup;
class TQXRichText;

// A disabled control showing an example paragraph between two sample paragraphs: the
// example is the first 300 characters of source (at least 2 of them), else the sample text
// in colour 0x12. The example (StylePreviewPar) is the active paragraph.
constexpr int32_t StylePreviewPar = 1;
TQXRichText *MakeParPreview(QWidget *parent, const TWPDocument *sourceDoc = nullptr,
                            const TWPParagraph *source = nullptr);

class TQXCustomDlg
{
  public:
    virtual ~TQXCustomDlg() = default;
    // Shows a new modal window; true when it was closed with OK.
    virtual bool Execute() = 0;
    TQXRichText *RichText = nullptr;
};

// The shared look of the dialog windows: "OK" and "Zrušit" at the bottom right.
class TQXFormatWindow : public TQXForm
{
  public:
    explicit TQXFormatWindow(QWidget *parent, int width, int height);
    QPushButton *OkButton;
    QPushButton *CancelButton;
    // The rich text the window edits; null for a window of no text (the styles of all).
    TQXRichText *EditedText() const { return FEdited; }

  protected:
    // Writes the edits into the document; the window then closes as confirmed.
    virtual void Apply() = 0;
    void keyPressEvent(QKeyEvent *event) override;
    TQXRichText *FEdited = nullptr;
    // A centimetre edit: 2 decimals, step 0.1, decimal comma.
    QDoubleSpinBox *CmEdit(QWidget *parent, int x, int y, double min, double max);
    QLabel *Label(QWidget *parent, const QString &text, int x, int y, int width = 110);

  public:
    static QGroupBox *Group(QWidget *parent, const QString &title, int x, int y, int w, int h);
};

// --- page setup ---------------------------------------------------------------------------------

// A printer paper the page window offers.
struct TQXPaperDef {
    QString Name;
    int32_t Width, Height; // twips
};
// Our own list: A4, A3, A5, B5, Letter, Legal.
const std::vector<TQXPaperDef> &PaperDefinitions();
// The papers of a printer (its page sizes in twips, as defined in millimetres or inches).
std::vector<TQXPaperDef> PaperDefinitionsOf(const QList<QPageSize> &sizes);
// The default printer's papers, our own list when there is no printer.
std::vector<TQXPaperDef> PrinterPaperDefinitions();

class TFPagePropDlg : public TQXFormatWindow
{
  public:
    explicit TFPagePropDlg(TQXRichText *target, QWidget *parent = nullptr);

    QComboBox *PaperList;
    QDoubleSpinBox *WidthEdit, *HeightEdit;
    QComboBox *OrientationList;
    QDoubleSpinBox *LeftEdit, *RightEdit, *TopEdit, *BottomEdit, *HeaderEdit, *FooterEdit;
    QWidget *Preview;
    TWPPageSetup Page; // the preview's page: every edit changes this
    std::vector<TQXPaperDef> Papers; // the list's papers after "Vlastní"

  protected:
    void Apply() override;

  private:
    void PageSizeChanged();
    void MarginChanged(QDoubleSpinBox *edit);
    void CheckAndShowMargins();
    void ShowCm(QDoubleSpinBox *edit, int32_t twips);
    TQXRichText *FTarget;
    bool FFilling = true;
};

class TQXPageDlg : public TQXCustomDlg
{
  public:
    bool Execute() override;
};

// --- table --------------------------------------------------------------------------------------

class TFTableDlg : public TQXFormatWindow
{
  public:
    explicit TFTableDlg(TQXRichText *target, QWidget *parent = nullptr);

    QSpinBox *ColumnsEdit, *RowsEdit;
    QComboBox *AlignmentList;
    QDoubleSpinBox *WidthEdit;
    bool InTable = false;

  protected:
    void Apply() override;

  private:
    TQXRichText *FTarget;
    int32_t FTable = 0; // number of the table at the cursor
};

class TQXTableDlg : public TQXCustomDlg
{
  public:
    bool Execute() override;
};

// --- paragraph ----------------------------------------------------------------------------------

// What the user changed in the paragraph window.
enum : uint32_t {
    pcAlign = 1,
    pcLeft = 2,
    pcRight = 4,
    pcSpecial = 8,
    pcBefore = 16,
    pcAfter = 32,
    pcSpacing = 64,
    pcPageBreak = 128,
    pcKeep = 256,
    pcKeepNext = 512,
    pcVertical = 1024,
};

class TFParPropDlg : public TQXFormatWindow
{
  public:
    explicit TFParPropDlg(TQXRichText *target, QWidget *parent = nullptr);

    QComboBox *AlignmentList, *SpecialList, *VerticalList, *SpacingList;
    QDoubleSpinBox *LeftEdit, *RightEdit, *AmountEdit, *BeforeEdit, *AfterEdit, *HeightEdit;
    QLabel *HeightUnit;
    QCheckBox *PageBreakBox, *KeepBox, *KeepNextBox;
    TQXRichText *Preview;
    uint32_t Changed = 0;
    std::vector<int32_t> Touched; // paragraph indexes

  protected:
    void Apply() override;

  private:
    // The changed settings into a paragraph.
    void WriteChanges(TWPParagraph &par) const;
    void ShowPreview();
    void SpacingChoiceChanged();
    void SpecialChanged();
    TQXRichText *FTarget;
    int32_t FSpacingChoice = 0;
    double FRememberedMultiple = 1.0, FRememberedHeight = 0, FRememberedAmount = 0;
};

class TQXParDlg : public TQXCustomDlg
{
  public:
    bool Execute() override;
};

// --- tab stops ----------------------------------------------------------------------------------

class TFTabsDlg : public TQXFormatWindow
{
  public:
    explicit TFTabsDlg(TQXRichText *target, QWidget *parent = nullptr);

    QListWidget *StopList;
    QDoubleSpinBox *PositionEdit, *DefaultEdit;
    QRadioButton *KindButtons[4];
    QPushButton *AddButton, *ChangeButton, *DeleteButton, *DeleteAllButton;
    TQXTabEntries Entries;

  protected:
    void Apply() override;

  private:
    void RowSelected();
    void NoRows();
    void AddRow(int32_t entry, int row = -1);
    uint8_t SelectedKind() const;
    TQXRichText *FTarget;
};

class TQXTabsDlg : public TQXCustomDlg
{
  public:
    bool Execute() override;
};

// --- borders and shading ------------------------------------------------------------------------

class TFBorderDlg : public TQXFormatWindow
{
  public:
    explicit TFBorderDlg(TQXRichText *target, QWidget *parent = nullptr);

    QPushButton *ShadingColorButton, *BorderColorButton;
    QSpinBox *ShadingPercentEdit, *ThicknessEdit, *SpacingEdit;
    QPushButton *BoxButton, *TopButton, *BottomButton, *LeftButton, *RightButton, *BetweenButton;
    QCheckBox *DoubleBox, *DottedBox, *ThinBox;
    QWidget *Preview;
    TBorderShown Shown;
    uint32_t Changed = 0;
    std::vector<int32_t> Touched;

    // What the colour buttons do after the colour dialog.
    void SetShadingColor(uint32_t rgb);
    void SetBorderColor(uint32_t rgb);
    // A click in the preview (its own coordinates).
    void PreviewClicked(int x, int y);

  protected:
    void Apply() override;

  private:
    void SideClicked(QPushButton *button);
    void InLine();
    void ReadButtons();
    TQXRichText *FTarget;
};

class TQXBorderDlg : public TQXCustomDlg
{
  public:
    bool Execute() override;
};

// --- bullets and numbering ----------------------------------------------------------------------

class TFBulletDlg : public TQXFormatWindow
{
  public:
    explicit TFBulletDlg(TQXRichText *target, QWidget *parent = nullptr);

    QTabWidget *Pages;
    // "Žádné" on each page, then the bullets of ListBullets() and the formats of ListNumberFormats()
    QToolButton *NoBulletButton, *NoNumberButton;
    std::vector<QToolButton *> BulletButtons, NumberButtons;
    QSpinBox *StartEdit;
    QDoubleSpinBox *IndentEdit;
    TListShown Shown;
    uint32_t Changed = 0;
    std::vector<int32_t> Touched;

  protected:
    void Apply() override;

  private:
    void Chosen(int id);
    void Enable();
    QButtonGroup *Choice;
    TQXRichText *FTarget;
};

class TQXBulletDlg : public TQXCustomDlg
{
  public:
    bool Execute() override;
};
