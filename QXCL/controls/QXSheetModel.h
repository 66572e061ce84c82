// The sheet without a display: columns, lines that follow a list item of a data object,
// cell paths and texts, the line operations with their events, the line clipboard bytes
// and the layout arithmetic. The widget in ui/QXSheet.h paints it and carries the editors.
#pragma once

#include "QXComDef.h"
#include "QXEditValues.h"
#include "QXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQXBasic;
class TQXDataClass;
class TQXDataClassObject;
class TQXDataObject;
class TQXList;
class TQXSheet;
struct SelItem;
struct BookCodeItem;

enum TGridColumnType : uint8_t {
    gctAuto,
    gctStatic,
    gctCheck,
    gctSelection,
    gctEdit,
    gctExprResult,
    gctExpression,
    gctImage,
    gctButton,
    gctMemo,
};
enum TGridLineMode : uint8_t { glmEdit, glmView };
enum TSheetVisualStyle : uint8_t { svsNone, svsTable, svsGrid };
using TSheetExtraLineStyle = eExtraLineStyle;
enum eEnableCell : uint8_t { ecEnabled = 0, ecDisabled = 1, ecHidden = 2 };

// The data-bound control a column edits its cells with.
enum eSheetEditorKind : uint8_t {
    sekNone,
    sekCheck,
    sekInt,
    sekSelection,
    sekDouble,
    sekString,
    sekMemo,
    sekExpression,
    sekBookCode,
    sekButton,
};
// How a cell of the view look is drawn.
enum eSheetCellLook : uint8_t { sclStatic, sclCheck, sclSelection, sclEdit, sclExpression, sclMemo, sclButton, sclImage };

class TGridColumns;

// One column: the item of the element class it shows and how.
class TGridColumn
{
  public:
    eAlignment CaptionAlignment = almLeft;
    eAlignment ContentAlignment = almLeft;
    TQXString Caption;
    TQXString Reference; // item name (or dotted path) inside the element class
    TGridColumnType ColumnType = gctAuto;
    TQXString Name;
    TQXString StaticText;
    int32_t ImageIndex = -1;
    bool Visible = true;
    bool VisibleInExtraLine = true;
    bool UseNrSeparator = true;
    int32_t IntFixedDigits = 0;
    int32_t DblDecimalPlaces = 0;
    bool DblDecimalPlacesFixed = false;
    bool SelEraseData = false;
    bool SelAlwaysChange = false;
    bool AllowedNaN = false;
    bool Enabled = true;
    int32_t HeaderColSpan = 0;
    double MinValue = 0;
    double MaxValue = 0;

    int32_t Width() const { return FWidth; }
    // Also moves the offsets of this and every following column.
    void SetWidth(int32_t width);
    uint8_t ItemType() const { return FItemType; }
    void SetItemType(uint8_t type) { FItemType = type; }
    int32_t Offset() const { return FOffset; }
    void SetOffset(int32_t offset) { FOffset = offset; }
    int32_t Index() const;
    // Copies what a column copy carries (not the extra-line, selection, no-value, enabled
    // and header-span settings).
    void Assign(const TGridColumn &other);

  private:
    friend class TGridColumns;
    TGridColumns *FOwner = nullptr;
    int32_t FWidth = 50;
    uint8_t FItemType = 0;
    int32_t FOffset = 0;
};

class TGridColumns
{
  public:
    explicit TGridColumns(TQXSheet *sheet = nullptr) : FSheet(sheet) {}
    TGridColumns(const TGridColumns &) = delete;
    TGridColumns &operator=(const TGridColumns &) = delete;

    TQXSheet *GetOwner() const { return FSheet; }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Null outside 0..Count()-1.
    TGridColumn *GetItem(int32_t index) const;
    TGridColumn *operator[](int32_t index) const { return GetItem(index); }
    TGridColumn &Add();
    // Copies the other collection's columns; this one stays bound to its sheet.
    void Assign(const TGridColumns &other);
    void Clear() { FItems.clear(); }
    // Offsets: each column starts where the previous one (hidden or not) ends, plus one.
    void RecalcOffsets(int32_t from = 0);
    // Called after a change that needs a repaint.
    std::function<void()> OnChanged;

  private:
    friend class TGridColumn;
    TQXSheet *FSheet;
    std::vector<std::unique_ptr<TGridColumn>> FItems;
};

// One cell of a line: what was computed for painting.
struct TGridCell {
    TQXString Text;
    bool OwnText = false; // the program set the text; it replaces the computed one
    int32_t ImageIndex = -1;
    uint8_t ItemType = 0;
    bool Check = false;
    bool SingleLine = false;
    int32_t TextHeight = 0;
    // the column width TextHeight was measured for (0: not measured)
    int32_t MeasuredWidth = 0;
};

class TGridLine
{
  public:
    int32_t Top = 0;
    int32_t Height = 20;
    TGridLineMode Mode = glmView;
    int32_t Index = 0;

    // Cells are made when the line is first painted or written to: a list of ten thousand
    // elements binds without allocating a hundred thousand cells.
    TGridCell *Cell(int32_t column, int32_t columnCount);
    const std::vector<TGridCell> &Cells() const { return FCells; }
    std::vector<TGridCell> &Cells() { return FCells; }

  private:
    std::vector<TGridCell> FCells;
};

// The sheet's events; the sender is the sheet widget (null in plain use).
struct TQXSheetEvents {
    std::function<void(TQXSheet *, int32_t row, int32_t col, const TQXString &colName, const SelItem *&table)>
        OnSelectionSetParams;
    std::function<void(TQXSheet *, int32_t row, int32_t col, const TQXString &colName, const BookCodeItem *&table)>
        OnSelectionSetSpecParams;
    std::function<void(TQXSheet *, int32_t row, int32_t col, const TQXString &colName, TQXString &text)> OnCellSetText;
    std::function<void(TQXSheet *, int32_t row, int32_t col, const TQXString &colName, TQXString &resultTemplate)>
        OnCellSetExprResult;
    std::function<void(TQXSheet *, int32_t row, int32_t col, const TQXString &colName)> OnButtonClick;
    std::function<void(TQXSheet *, int32_t row, eEnableCell &state, const TQXString &colName, int32_t col)>
        OnEditControlEnable;
    std::function<void(TQXSheet *, int32_t col, const TQXString &colName, bool &visible)> OnColumnShow;
    std::function<void(TQXSheet *, TQXDataObject *line, TQXDataObject *source, int32_t pos)> OnLineInserted;
    std::function<void(TQXSheet *, int32_t row, TQXDataObject *item)> OnLineDeleted;
    std::function<void(TQXSheet *, int32_t row, int32_t col, const TQXString &reference)> OnDataChanged;
    std::function<void(TQXSheet *)> OnResize;
    std::function<void(TQXSheet *, int32_t index, bool &can)> OnCanInsertLine;
    std::function<void(TQXSheet *, int32_t index, bool &can)> OnCanDeleteLine;
    std::function<void(TQXSheet *, int32_t col, int32_t row, TQXString &text)> OnButtonTextChanged;
    std::function<void(TQXSheet *, int32_t &menuBreakCount)> OnSelMenuBreakCount;
    std::function<void(TQXSheet *, int32_t line)> OnMoveLineUp;
    std::function<void(TQXSheet *, int32_t line)> OnMoveLineDown;
    // A click on a read-only cell of a data line: the reason the user is shown, empty for none.
    std::function<void(TQXSheet *, int32_t row, int32_t col, TQXString &reason)> OnReadOnlyCellClick;
};

// Full reference of a cell: "<sheet reference>.#<line>.<column reference>"; empty when the
// column has no reference.
TQXString SheetCellReference(const TQXString &sheetReference, int32_t line, const TQXString &columnReference);
// The editor a column gets by its item type and column type (sekNone: none).
eSheetEditorKind SheetEditorKind(uint8_t itemType, TGridColumnType columnType);
// The integer width of an integer item type (Byte for any other).
eIntType SheetIntType(uint8_t itemType);
// The look of a view cell: the column type, or for gctAuto the item type.
eSheetCellLook SheetCellLook(uint8_t itemType, TGridColumnType columnType);
// The text of an integer cell: empty for the no-value sentinel when testNoValue.
TQXString SheetFormatInt(int64_t value, uint8_t itemType, bool testNoValue, int32_t fixedDigits, bool separators);
// The text of a real cell: empty for no value.
TQXString SheetFormatDouble(double value, int32_t decimals, bool separators);
// The add line's text when ExtraLineText is empty (Windows-1250).
const char *SheetExtraLineDefaultText();

// The five look switches and their presets.
struct TSheetLook {
    bool ShowHeader = true;
    bool ShowGridLines = true;
    TSheetExtraLineStyle ExtraLineStyle = elsTable;
    bool ShowExtraLine = true;
    bool ShowBorder = true;
};
TSheetLook SheetLookPreset(TSheetVisualStyle style);
TSheetVisualStyle SheetVisualStyleOf(const TSheetLook &look);

// The sheet's data side: columns, lines in step with the bound list, cell texts, line
// operations. Every operation without a data object, reference, list or element does nothing.
class TQXSheetModel
{
  public:
    explicit TQXSheetModel(TQXSheet *sender = nullptr);
    ~TQXSheetModel();
    TQXSheetModel(const TQXSheetModel &) = delete;
    TQXSheetModel &operator=(const TQXSheetModel &) = delete;

    TQXString Reference;
    TGridColumns Columns;
    TQXSheetEvents Events;
    TSheetLook Look;
    TQXString ExtraLineText;
    int32_t PixelsPerInch = 96;
    // The data object of the owner chain.
    std::function<TQXDataObject *()> DataObjectSource;
    // A formula as the column's editor lays it out (lines joined with CR LF); unset: as stored.
    std::function<TQXString(int32_t column, const TQXString &formula)> ExpressionLines;

    TQXSheet *Sender() const { return FSender; }
    TQXDataObject *DataObject() const { return DataObjectSource ? DataObjectSource() : nullptr; }
    TQXList *List() const;
    TQXDataClass *ElementClass() const;
    // The element shown by a line, or null.
    TQXDataObject *GetRowDataObject(int32_t line) const;

    // Lines including the add line while ShowExtraLine.
    int32_t GetLineCnt() const;
    int32_t DataLineCount() const { return static_cast<int32_t>(FLines.size()) - 1; }
    // Every line the sheet keeps, the add line included.
    int32_t StoredLineCount() const { return static_cast<int32_t>(FLines.size()); }
    TGridLine *GetLine(int32_t index) const;
    TGridLine *StoredLine(int32_t index) const;
    bool IsExtraLine(int32_t index) const { return Look.ShowExtraLine && index == StoredLineCount() - 1; }
    int32_t ColCnt() const { return Columns.Count(); }
    TQXString CellReference(int32_t line, int32_t column) const;
    int32_t ScaledHeight(int32_t n) const { return PixelsPerInch * n / 96; }

    // Brings the lines in step with the list: new lines at the front, surplus removed from
    // the front, all renumbered. True when the count changed.
    bool SyncLines();
    void Reindex(int32_t from = 0);
    // Item types of every column.
    void TypeColumns();
    void DetermineDataType(TGridColumn &column) const;
    int32_t GetSelMenuBreakCount();

    // What a line's cells are read from: the sheet's data object and the element the line
    // shows (null when the line shows none). Finding the data object walks the owner chain:
    // a pass over many cells finds it once.
    struct TLineSource {
        TQXDataObject *Object = nullptr;
        TQXDataObject *Element = nullptr;
    };
    TLineSource LineSource(int32_t line) const { return LineSource(line, DataObject()); }
    TLineSource LineSource(int32_t line, TQXDataObject *object) const;
    // Computed cell text, check value, single-line flag and image index of a line's cell in
    // the given mode; the widget measures. OwnText cells keep their text.
    void ComputeCellText(int32_t line, int32_t column, TGridLineMode mode)
    {
        ComputeCellText(line, column, mode, LineSource(line));
    }
    void ComputeCellText(int32_t line, int32_t column, TGridLineMode mode, const TLineSource &source);
    // The text of a selection cell: the table's text for the value, else StaticText, else
    // "Neuvedeno".
    TQXString SelectionCellText(int32_t line, int32_t column, int64_t value);
    TQXString BookCodeCellText(int32_t line, int32_t column, const TQXString &code);
    // State of a cell: the column's Enabled preset, then OnEditControlEnable.
    eEnableCell CellState(int32_t line, int32_t column);
    // Empty when a number typed into the column's integer or real editor lies within the
    // column's MinValue and MaxValue (as those editors apply them), else the editor's refusal.
    // The sheet's own validators stand in the editors' range check, so they ask this first.
    TQXString LimitMessage(int32_t column, double value);

    // Line operations (the order of events as documented in docs/controls.md). Every way
    // a line comes or goes ends in InsertLine or DeleteLine, so the owner's refusal and
    // clean-up see them all.
    // Null when refused. With content the new element takes it before OnLineInserted.
    TGridLine *InsertLine(int32_t index, const TQXDataClassObject *content = nullptr);
    TGridLine *AddLine() { return InsertLine(DataLineCount()); }
    bool InsertCopyOfDataLine(int32_t index, int32_t source, bool raiseInserted = false);
    void InsertDataClassObject(TQXDataObject *object, int32_t index);
    // The data part of a deletion: OnCanDeleteLine, the line and the element removed,
    // OnLineDeleted, the element freed. beforeEvent runs between removal and the event
    // (the widget chooses its next edit line there). False when refused or out of range.
    bool DeleteLine(int32_t index, const std::function<void()> &beforeEvent = {});
    // Moves a data line one position; false when it cannot.
    bool MoveLine(int32_t index, bool up);
    // The record bytes of a line's element; empty for no data line.
    std::string CopyLineBytes(int32_t index) const;
    // The same, the line deleted as DeleteLine does (refusal and OnLineDeleted included);
    // empty when nothing went.
    std::string CutLineBytes(int32_t index, const std::function<void()> &beforeEvent = {});
    // Inserts a line as InsertLine does, its element holding the record. False when refused:
    // damaged bytes or a record of another class leave the list as it was.
    bool PasteLine(int32_t index, const std::string &bytes);
    // Whether the owner lets the data line at index go (cut, delete), and whether a pasted
    // record may come in at index: the object commands are offered only when they can act.
    bool CanDeleteLine(int32_t index) const;
    bool CanPasteLine(int32_t index) const;

    // Layout (pixels): widths, heights and the point under the mouse.
    int32_t AutoWidthValue() const;
    int32_t AutoHeightValue(int32_t headerHeight) const;
    // The column whose span (from x = 2, each visible column Width + 1) contains x, or -1.
    int32_t ColumnAt(int32_t x) const;
    int32_t LineAt(int32_t y) const;
    // Header cells: first column, last covered column, left and width of each.
    struct THeaderCell {
        int32_t Column, Left, Width;
    };
    std::vector<THeaderCell> HeaderCells() const;
    // The add-line style in use.
    TSheetExtraLineStyle ExtraLineStyleInUse() const;

  private:
    TQXSheet *FSender;
    std::vector<std::unique_ptr<TGridLine>> FLines;
    int32_t FMenuBreakCount = -1;
};

// Reads a line record for a list of the given element class. Refuses (throws EQXException)
// damaged bytes and records of another class; the caller owns the result.
std::unique_ptr<TQXDataClassObject> ReadSheetLineRecord(const std::string &bytes, TQXDataClass *elementClass);
