// TQXGrid: the older grid of text cells over a list of data objects (or array items). Only
// the selected cell carries a real data-bound control, made from the column's pattern
// control and bound to the cell's item path; every other cell is painted to look like it.
// Paths, rows, moves and line operations: QXGridModel.h. Decision: the grid derives from
// TQXWinControl as the other library controls do, so the construction protocol loads it.
#pragma once

#include "QXGridModel.h"
#include "QXImageList.h"
#include "QXWinControl.h"

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQXGrid : public TQXControl<QTableWidget>
{
  public:
    explicit TQXGrid(QWidget *parent = nullptr, const char *reference = "");
    ~TQXGrid() override;

    TQXGridModel &Model() { return FModel; }
    QStringList ColControls;
    bool AutoHeight = false;
    int32_t DefaultRowHeight = 22;

    std::function<void(TQXGrid *, bool &custom)> OnGetData;
    std::function<void(TQXGrid *, int32_t col, int32_t row, eEnableCell &state)> OnEnableCell;
    std::function<void(TQXGrid *, int32_t col, int32_t row)> OnCtrlDelete;
    std::function<void(TQXGrid *, TQXDataObject *source, TQXDataObject *&line)> OnInsertLine;
    std::function<void(TQXGrid *, TQXDataObject *line, int32_t row, bool &can)> OnCanDelete;
    std::function<void(TQXGrid *, TQXDataObject *line, int32_t row)> OnDeleteLine;
    std::function<void(TQXGrid *, int32_t col, int32_t row)> OnButtonClicked;
    std::function<void(TQXGrid *, int32_t col, int32_t row)> OnDataChanged;
    // The editor of a selection or combo-box column has just received the cell text; the
    // program fills the combo box's entries here (a pattern's entries are not copied).
    std::function<void(TQXGrid *, int32_t col, int32_t row, TQXWinControl *editor)> OnComboDropDown;
    // An expression editor is made: a text set here replaces its result text.
    std::function<void(TQXGrid *, int32_t col, int32_t row, const char *&text)> OnGetExprLabelText;

    void Loaded() override;
    // Refills every cell from the data object.
    void GetData() override;
    void FillCell(int32_t col, int32_t row);
    void SetCell(int32_t col, int32_t row, const QString &text);
    // Stores the current editor's value; false when it refused.
    bool StoreCell();
    bool NewSelection(int32_t col, int32_t row);
    bool InsertLine(int32_t row);
    bool DeleteLine(int32_t row);
    TQXWinControl *Editor() const;
    TQXWinControl *Pattern(int32_t col) const;
    // The image list of an image column; null for other columns.
    TQXImageList *ImageList(int32_t col) const;
    // The image index a cell of an image column shows (the item's low byte; 255: none).
    int32_t CellImage(int32_t col, int32_t row) const;
    int32_t CurrentCol() const { return FCol; }
    int32_t CurrentRow() const { return FRow; }

  protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void ResolvePatterns();
    TQXWinControl *MakeControl(TQXWinControl *pattern, QWidget *parent) const;
    // The hidden control that reads the cells of a column for FillCell, made once per pattern:
    // a control made for every cell made refilling a long list slow.
    TQXWinControl *CellReader(int32_t col, TQXWinControl *pattern);
    // What a refill finds once per line: the grid's data object, the line's element (list
    // grids), whether it is the new-line row.
    struct TRowSource {
        TQXDataObject *Object;
        TQXDataObject *Element;
        bool NewLine;
    };
    void FillCellFrom(const TRowSource &source, int32_t col, int32_t row);
    QString ControlText(TQXWinControl *control) const;
    // Points the control (and a combo box's number item) at the cell.
    void BindToCell(TQXWinControl *control, int32_t col, int32_t row) const;
    // Shows the cell text in the editor of the current cell.
    void LoadEditorFromCell();
    void RunCommand(int32_t command, intptr_t lParam);
    // Selects a cell whose predecessor was already stored by the caller.
    void MoveTo(int32_t col, int32_t row);
    bool SelectCell(int32_t col, int32_t row, bool leaveOld);
    // Page Up/Down from the current cell: by the height of the enclosing form or scroll box.
    void GoPage(bool up);
    void UpdateHeight();

    TQXGridModel FModel;
    struct TPattern {
        QPointer<QWidget> Widget;
        TQXWinControl *Control;
    };
    std::vector<TPattern> FPatterns;
    std::vector<QPointer<TQXImageList>> FImageLists;
    QPointer<QWidget> FEditor;
    struct TCellReader {
        QPointer<QWidget> Pattern;
        std::unique_ptr<TQXWinControl> Control;
    };
    std::vector<TCellReader> FCellReaders;
    std::string FCellPath;
    int32_t FCol = -1, FRow = -1;
    bool FResolved = false;
};
