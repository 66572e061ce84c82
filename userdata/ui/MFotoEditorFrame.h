// TFFotoEditorFrame: the photo editor itself, a zoomable view of the picture beside two tool
// pages: "Základní úpravy" (zoom, resize, crop, turns, gamma, brightness, contrast, grey,
// border, paste, undo) and "Značky a zvýrazňovače" (signs placed as movable annotations,
// highlighters, the area fill, undo and redo). Every edit first keeps the picture it starts
// from; at most ten such snapshots are kept. The window around it loads and saves the picture
// and gives "Ok" and "Zrušit" their meaning.
#pragma once

#include "PictureOps.h"
#include "RPFrame.h"

#include <deque>
#include <functional>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QButtonGroup;
class QCursor;
class TQXImageScrollBox;
struct TQXImageRect;

enum TFotoOperation : uint8_t {
    foNone,
    foRotation,
    foCrop,
    foBrightness,
    foContrast,
    foGamma,
    foGrey,
    foResize,
    foPaste,
    foSignInsert,
    foSignBurn,
    foPainting,
};

class TFFotoEditorFrame : public TQXFrame
{
    Q_OBJECT
  public:
    static constexpr std::size_t MaxSnapshots = 10;

    // Throws EQXException when a cursor or a glyph of the Graphics folder cannot be loaded.
    explicit TFFotoEditorFrame(QWidget *owner, QWidget *parent = nullptr);
    ~TFFotoEditorFrame() override;

    TQXImageScrollBox *View() const { return QXImageScrollBox1; }
    // The shown picture; after a change in place Refresh shows it.
    const TDibGraphic &Shown() const { return FShown; }
    void SetShown(TDibGraphic picture);
    void Refresh(bool keepScroll = false);
    // The picture file into the view (the annotations and the history of another picture go);
    // false when it cannot be read or decoded. The message says why.
    bool LoadFromFile(const TQXString &path, TQXString *why = nullptr);
    // The view's picture written to the file, in the format its extension names; false with
    // the reason when it cannot be.
    bool SaveToFile(const TQXString &path, TQXString *why = nullptr) const;

    int32_t ViewToPicture(int32_t v) const;
    const TDibGraphic &PushSnapshot(const TDibGraphic &shown);
    const TDibGraphic &UndoStep();
    void ShowProgress(uint8_t percent);

    TFotoOperation LastOperation = foNone;
    int32_t SelLeft = 0, SelRight = 0, SelTop = 0, SelBottom = 0;
    int32_t ShownWidth = 0, ShownHeight = 0;
    uint32_t PenColour = 0;
    std::size_t HistorySize() const { return History.size(); }
    const TDibGraphic &Snapshot(std::size_t i) const { return *History[i]; }

    // Commands of the first page.
    void GrayButtonClick();
    void CropButtonClick();
    void ZoomEditChangeData();
    void RotationLeftButtonClick();
    void RotationRightButtonClick();
    void RotationButtonClick();
    void GammaTrackBarChangeData();
    void BrightnessTrackBarChangeData();
    void ContrastTrackBarChangeData();
    void ResizeButtonClick();
    void ResizeButton2Click();
    void UndoButtonClick();
    void QXButton1Click(); // paste
    void QXButton2Click(); // border
    void OriginalSizeButtonClick();
    void PageSizeButtonClick();
    void FullSizeButtonClick();
    // Commands of the second page.
    void QXPageControl1Change();
    void DelAddImageButtonClick();
    void AddSign(int index); // 0 to 19, the sign buttons in order
    void QXButton4Click();   // redo
    void HiLiteSpeedButtonClick();
    void BoundaryFillSpeedButtonClick();
    void PasteFromClipboard();
    void BurnSigns();
    // Events of the view.
    void QXImageScrollBox1Redraw();
    // Rectangles and points in picture pixels (the view converts what the mouse did).
    void QXImageScrollBox1RubberbandChange(const TQXImageRect &rect);
    void QXImageScrollBox1QuickSelect(const TQXImageRect &rect);
    void QXImageScrollBox1ImageMouseUp(int32_t x, int32_t y);

    // The controls, under the names the window and the tests find them by.
    TQXImageScrollBox *QXImageScrollBox1 = nullptr;
    QTabWidget *QXPageControl1 = nullptr;
    QLabel *ResolutionLabel = nullptr, *SelectLabel = nullptr;
    QToolButton *OriginalSizeButton = nullptr, *PageSizeButton = nullptr, *FullSizeButton = nullptr;
    QSpinBox *ZoomEdit = nullptr;
    QLineEdit *ResizeEdit = nullptr, *ResizeEditX = nullptr, *ResizeEditY = nullptr;
    QPushButton *ResizeButton = nullptr, *ResizeButton2 = nullptr;
    QSpinBox *CropLeftEdit = nullptr, *CropTopEdit = nullptr, *CropRightEdit = nullptr, *CropBottomEdit = nullptr;
    QPushButton *CropButton = nullptr;
    QPushButton *RotationLeftButton = nullptr, *RotationRightButton = nullptr, *RotationButton = nullptr;
    QDoubleSpinBox *RotationEdit = nullptr;
    QSlider *GammaTrackBar = nullptr, *BrightnessTrackBar = nullptr, *ContrastTrackBar = nullptr;
    QPushButton *SharpButton = nullptr, *SmoothButton = nullptr, *GrayButton = nullptr;
    QPushButton *QXButton1 = nullptr, *QXButton2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *SaveButton = nullptr, *UndoButton = nullptr, *CancelButton = nullptr;
    QToolButton *SignButtons[20] = {};
    QPushButton *DelAddImageButton = nullptr;
    // Highlighters SpeedButton21, SpeedButton27 to 30; fills SpeedButton36 to 40.
    QToolButton *HiLiteButtons[5] = {}, *FillButtons[5] = {};
    QSlider *FillSensitivityTrackBar = nullptr;
    QPushButton *QXButton3 = nullptr, *QXButton4 = nullptr;

  private:
    void BuildFirstPage(QWidget *page);
    void BuildSecondPage(QWidget *page);
    // Shows a snapshot: copied into the view, the annotations gone.
    void ShowSnapshot(const TDibGraphic &snapshot);
    void Operation(TFotoOperation kind, const std::function<void(const TDibGraphic &, TDibGraphic &)> &run);
    void Painting(const std::function<void(TDibGraphic &)> &paint);
    void Adjust(TFotoOperation kind, const std::function<void(const TDibGraphic &, TDibGraphic &)> &run);
    void ReleaseColourButtons();
    void Resize(int32_t width, int32_t height);
    // The box of a size the editor does not make.
    void RefuseSize();

    std::deque<std::unique_ptr<TDibGraphic>> History;
    std::unique_ptr<TDibGraphic> FEmpty;
    const TDibGraphic *HistoryPosition = nullptr;
    const TDibGraphic *SourceSnapshot = nullptr;
    // The picture of the newest operation, taken when the first undo leaves it, so that redo
    // can show it again; null when the newest operation was never undone.
    std::unique_ptr<TDibGraphic> FRedoTip;
    // The snapshot the view shows; -1: the live picture (no undo since the last operation),
    // History.size(): the redo tip.
    std::ptrdiff_t FShownIndex = -1;
    QButtonGroup *FColours = nullptr;
    TDibGraphic FShown;
    std::unique_ptr<QCursor> FBucket, FCross;
};
