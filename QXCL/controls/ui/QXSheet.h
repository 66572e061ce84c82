// TQXSheet: the self-painted sheet that edits one list item of a data object, one line per
// element and one column per item of the element class, with the add line below. Lines are
// painted; the line being edited carries the columns' data-bound controls, bound by the
// cell's full item path. The data side is TQXSheetModel (QXSheetModel.h); this widget
// paints, moves the editors and handles focus, keys, mouse and the clipboard.
#pragma once

#include "QXSheetModel.h"
#include "QXWinControl.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <vector>

class QPainter;

class TQXSheet : public TQXControl<QWidget>, public TQXSheetHost
{
  public:
    explicit TQXSheet(QWidget *parent = nullptr, const char *reference = "");
    ~TQXSheet() override;

    TQXSheetModel &Model() { return FModel; }
    TGridColumns &Columns() { return FModel.Columns; }
    TQXSheetEvents &Events() { return FModel.Events; }
    // Called by the cell editors before they store (sender = the editor).
    std::function<void(TQXWinControl *editor, int32_t col, int32_t row, const void *value, const TQXString &reference,
                       TQXString &message, bool &result)>
        OnValidateField;

    QFont HeaderFont;
    QFont ExtraLineFont;
    bool AutoWidth = true;
    bool AutoHeight = true;
    bool HideActiveLine = true;
    QPointer<QWidget> Surrogate;
    // Images of button and image cells (not owned).
    const std::vector<QPixmap> *Images = nullptr;
    // A picture of its own for an image cell of a data line (a row's photograph); a null pixmap
    // leaves the column's image. The line is as tall as the picture.
    std::function<void(TQXSheet *, int32_t line, int32_t col, QPixmap &image)> OnCellSetImage;

    void SetExtraLineText(const TQXString &text);
    void SetVisualStyle(TSheetVisualStyle style);
    TSheetVisualStyle VisualStyle() const { return SheetVisualStyleOf(FModel.Look); }
    void SetShowHeader(bool on);
    void SetShowGridLines(bool on);
    void SetExtraLineStyle(TSheetExtraLineStyle style);
    void SetShowExtraLine(bool on);
    void SetShowBorder(bool on);
    int32_t HeaderHeight() const { return FHeaderHeight; }

    // Binding.
    void GetData() override;
    void Loaded() override;
    void RecreateSheet();
    void Refresh();
    void SetInactiveColor(TColor color) override;
    void SetInactiveColorUse(bool use) override;

    int32_t GetLineCnt() const { return FModel.GetLineCnt(); }
    int32_t GetColCnt() const { return FModel.ColCnt(); }
    int32_t ActiveLineIndex() const { return FActiveLine; }
    TGridLine *ActiveLine() const { return FEditLine; }
    TQXWinControl *CurrentControl() const;
    TQXWinControl *GetEditControl(int32_t column) const;
    TQXDataObject *GetRowDataObject(int32_t line) const { return FModel.GetRowDataObject(line); }
    bool InternalFocused() const { return FInternalFocused; }

    // Line operations.
    TGridLine *InsertLine(int32_t index);
    TGridLine *AddLine();
    // The lines are kept elsewhere (another page's list, a computation): no key or menu
    // inserts or deletes one, and the add line is hidden.
    void SetFixedLines();
    bool InsertCopyOfDataLine(int32_t index, int32_t source);
    bool AddCopyOfDataLine(int32_t source);
    void InsertDataClassObject(TQXDataObject *object, int32_t index);
    // Every key and menu command that takes a line away comes here (the cut too): the
    // owner's OnCanDeleteLine and OnLineDeleted see them all. False when nothing went.
    bool DeleteLine(int32_t index);
    void MoveUp();
    void MoveDown();
    void CopyLine();
    void CutLine();
    void PasteLine();

    // Cells.
    void SetCellText(int32_t column, int32_t line, const TQXString &text);
    void ClearAndRepaintCell(int32_t column, int32_t line);
    void RepaintLine(int32_t line);
    // Values written behind the sheet's back (the same lines, the same cell states): the cells
    // in sight are formatted again and only those whose text changed are repainted; the others
    // are formatted when they come into sight. A changed cell that needs another line height
    // lays the sheet out again.
    void RefreshCells();
    bool SelectCell(int32_t column, int32_t line);
    void UpdateCells(const TQXString &reference);
    void FocusOnColRow(int32_t column, int32_t line);
    void DataChanged();
    // The column and line at a point, -1 for none.
    void xyToColRow(int32_t x, int32_t y, int32_t &column, int32_t &line) const;

    // TQXSheetHost
    void EditorFocused(TQXWinControl *editor) override;
    void EditorPaste(TQXWinControl *editor) override;
    void EditorDataChanged(TQXWinControl *editor) override;
    int32_t CurrentLine() const override { return FActiveLine; }
    int32_t DataLineCount() const override { return FModel.DataLineCount(); }
    bool CurrentLineCanGo() const override { return FModel.CanDeleteLine(FActiveLine); }
    bool LineCanBePasted() const override { return FModel.CanPasteLine(FActiveLine); }

    // Keys on the sheet's own window.
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnPageUp() override;
    bool OnPageDown() override;
    bool OnHome() override;
    bool OnEnd() override;
    bool OnVK_INSERT() override;
    bool OnCtrlDelete() override;
    bool OnPaste(bool) override { return true; }

    // Paints the sheet's lines that lie in the rectangle onto a painter (also for benchmarks).
    void PaintTo(QPainter &painter, const QRect &exposed);

  protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    TQXString ExpressionLines(int32_t column, const TQXString &formula) const;
    void PrepareColumns();
    TQXWinControl *CreateEditControl(int32_t column);
    void ConnectValidator(TQXWinControl *editor);
    void RunCommand(int32_t command, intptr_t lParam);
    void LeaveSheet();
    bool StorePending();
    bool GoUp();
    bool GoDown();
    bool GoSide(bool right);
    int32_t CurrentColumn() const;
    void SetLineMode(TGridLine *line, TGridLineMode mode, bool fromDelete = false);
    void PlaceEditors();
    // false when the line's button is left without a caption or picture (then not shown)
    bool CaptionButton(int32_t column, int32_t line);
    void LayoutLines(const QRect &exposed);
    void MeasureLine(TGridLine &line);
    // the owner's picture of the cell, else the column's image; null for none
    QPixmap CellPicture(const TGridLine &line, int32_t column);
    void RecalcSize();
    void DetermineHeaderHeight();
    void AfterLineChange();
    void PaintHeader(QPainter &p);
    void PaintLine(QPainter &p, TGridLine &line);
    void PaintCell(QPainter &p, TGridLine &line, int32_t column, int32_t x, bool enabled);
    void PaintExtraLine(QPainter &p, TGridLine &line);
    // Whether the cell's text fits its column on one line, as it was measured before.
    bool StillOneLine(const TGridCell &cell, const TGridColumn &col) const;

    TQXSheetModel FModel;
    std::vector<QPointer<QWidget>> FEditors;
    QPointer<QWidget> FCurrent;
    TGridLine *FEditLine = nullptr;
    int32_t FActiveLine = -1;
    int32_t FHeaderHeight = 16;
    bool FPrepared = false;
    bool FLoadedFlag = false;
    bool FInternalFocused = false;
    bool FFocusAllowed = true;
    bool FPaintingCells = false;
    bool FPlacing = false;
    bool FResizePending = false;
    // why the read-only cell just pressed takes no input; shown on the release
    TQXString FReadOnlyReason;
    // what a paint event asks for: cells outside it are not drawn
    QRegion FPaintRegion;
};
