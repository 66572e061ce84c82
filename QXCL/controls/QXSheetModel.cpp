/*
 * Keeps a sheet's columns and cached lines in step with a list inside a data object, and works out
 * cell texts, row edits and layout figures. The list is found anew through Reference for each
 * operation; FLines mirrors it with one line per element plus an extra line at the end. SyncLines
 * brings the line count up to date and TypeColumns gives the columns the item types that
 * ComputeCellText and LimitMessage go by, so both come before those. Row edits change the list and
 * FLines together and then renumber the lines. Event handlers can veto an edit and take part in
 * choosing texts and tables.
 */
#include "QXSheetModel.h"

#include "Cp1250.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXEditValues.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXListModel.h"
#include "QXSelectionTable.h"
#include "Streams.h"

#include <algorithm>
#include <cmath>
#include <string>

// ---- columns ----------------------------------------------------------------------------

void TGridColumn::SetWidth(int32_t width)
{
    // The columns behind this one shift with its width, so offsets are recalculated from here on
    // before OnChanged tells the owner's listener.
    FWidth = width;
    if (FOwner) {
        FOwner->RecalcOffsets(Index());
        if (FOwner->OnChanged)
            FOwner->OnChanged();
    }
}

// Found by address among the owner's items, since a column does not store its position; -1 without
// an owner.
int32_t TGridColumn::Index() const
{
    if (!FOwner)
        return -1;
    for (int32_t i = 0; i < FOwner->Count(); ++i)
        if (FOwner->FItems[i].get() == this)
            return i;
    return -1;
}

// The owner and offset stay the target's own. FWidth is written directly, not through SetWidth, so
// copying a whole set does not raise OnChanged for each column; TGridColumns::Assign recalculates
// the offsets afterwards.
void TGridColumn::Assign(const TGridColumn &other)
{
    Caption = other.Caption;
    Reference = other.Reference;
    CaptionAlignment = other.CaptionAlignment;
    ContentAlignment = other.ContentAlignment;
    ColumnType = other.ColumnType;
    FWidth = other.FWidth;
    StaticText = other.StaticText;
    Name = other.Name;
    ImageIndex = other.ImageIndex;
    Visible = other.Visible;
    UseNrSeparator = other.UseNrSeparator;
    IntFixedDigits = other.IntFixedDigits;
    DblDecimalPlaces = other.DblDecimalPlaces;
    DblDecimalPlacesFixed = other.DblDecimalPlacesFixed;
    MinValue = other.MinValue;
    MaxValue = other.MaxValue;
}

TGridColumn *TGridColumns::GetItem(int32_t index) const
{
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
}

// The columns are separate heap objects, so the returned reference stays valid when more columns
// are added. It ends when Assign clears the set.
TGridColumn &TGridColumns::Add()
{
    FItems.push_back(std::make_unique<TGridColumn>());
    FItems.back()->FOwner = this;
    RecalcOffsets(Count() - 1);
    if (OnChanged)
        OnChanged();
    return *FItems.back();
}

void TGridColumns::Assign(const TGridColumns &other)
{
    FItems.clear();
    for (const auto &column : other.FItems) {
        FItems.push_back(std::make_unique<TGridColumn>());
        FItems.back()->FOwner = this;
        FItems.back()->Assign(*column);
    }
    // Once for the whole set, after the widths are in place, followed by a single OnChanged.
    RecalcOffsets();
    if (OnChanged)
        OnChanged();
}

// Each offset is built from the column before, so everything in front of from must already be
// right. Widths 50, 30 and 20 give offsets 0, 50 and 80. Hidden columns count here too, unlike in
// ColumnAt.
void TGridColumns::RecalcOffsets(int32_t from)
{
    for (int32_t i = std::max(from, 0); i < Count(); ++i) {
        TGridColumn &column = *FItems[static_cast<std::size_t>(i)];
        column.FOffset = i == 0 ? 0 : FItems[static_cast<std::size_t>(i - 1)]->FOffset + FItems[static_cast<std::size_t>(i - 1)]->FWidth;
    }
}

// ---- lines ------------------------------------------------------------------------------

TGridCell *TGridLine::Cell(int32_t column, int32_t columnCount)
{
    if (column < 0 || column >= columnCount)
        return nullptr;
    // Cells are made on first use and grow with the column count. Growing can move them, so a cell
    // pointer should not be kept across a call with a larger count.
    if (static_cast<int32_t>(FCells.size()) < columnCount)
        FCells.resize(static_cast<std::size_t>(columnCount));
    return &FCells[static_cast<std::size_t>(column)];
}

// ---- free functions ---------------------------------------------------------------------

TQXString SheetCellReference(const TQXString &sheetReference, int32_t line, const TQXString &columnReference)
{
    if (columnReference.IsEmpty())
        return TQXString();
    TQXString path = sheetReference;
    path += ".#";
    path += std::to_string(line).c_str();
    path += ".";
    path += columnReference;
    return path;
}

namespace
{

// Relies on the integer type codes lying together, from QX_BYTE up to QX_INT32.
bool IsIntType(uint8_t type)
{
    return type >= QX_BYTE && type <= QX_INT32;
}

} // namespace

// QX_BYTE and every type that is not an integer end in itByte, so callers must check for an
// integer type first.
eIntType SheetIntType(uint8_t type)
{
    switch (type) {
    case QX_WORD:
        return itWord;
    case QX_DWORD:
        return itDWord;
    case QX_INT8:
        return itInt8;
    case QX_INT16:
        return itInt16;
    case QX_INT32:
        return itInt32;
    default:
        return itByte;
    }
}

namespace
{

// Trim changes the string it is called on, so the work is done on a copy and the caller's
// reference stays as it was.
TQXString Trimmed(const TQXString &text)
{
    TQXString copy = text;
    copy.Trim();
    return copy;
}

} // namespace

// The item type is asked first for an editor that suits the column type. A pair that does not fit,
// such as a string in a selection column, leaves the switch through break and reaches the button
// test, then sekNone.
eSheetEditorKind SheetEditorKind(uint8_t itemType, TGridColumnType columnType)
{
    const bool autoOr = columnType == gctEdit || columnType == gctAuto;
    switch (itemType) {
    case QX_BOOL:
        if (columnType == gctCheck || columnType == gctAuto)
            return sekCheck;
        break;
    case QX_BYTE:
    case QX_WORD:
    case QX_DWORD:
    case QX_INT8:
    case QX_INT16:
    case QX_INT32:
        if (autoOr)
            return sekInt;
        if (columnType == gctSelection)
            return sekSelection;
        break;
    case QX_DOUBLE:
        if (autoOr)
            return sekDouble;
        break;
    case QX_STRING:
        if (autoOr)
            return sekString;
        if (columnType == gctMemo)
            return sekMemo;
        break;
    case QX_EXPRESSION:
        if (columnType == gctExpression || columnType == gctAuto)
            return sekExpression;
        break;
    case QX_BOOKCODE:
        if (columnType == gctSelection)
            return sekBookCode;
        break;
    default:
        break;
    }
    // A button stands on a Byte item or on any type without an editor of its own.
    if (columnType == gctButton) {
        switch (itemType) {
        case QX_BOOL:
        case QX_WORD:
        case QX_DWORD:
        case QX_INT8:
        case QX_INT16:
        case QX_INT32:
        case QX_DOUBLE:
        case QX_STRING:
        case QX_EXPRESSION:
        case QX_BOOKCODE:
            return sekNone;
        default:
            return sekButton;
        }
    }
    return sekNone;
}

// An explicit column type decides alone, whatever the item holds; gctAuto falls through to the
// item type.
eSheetCellLook SheetCellLook(uint8_t itemType, TGridColumnType columnType)
{
    switch (columnType) {
    case gctStatic:
        return sclStatic;
    case gctCheck:
        return sclCheck;
    case gctSelection:
        return sclSelection;
    case gctEdit:
        return sclEdit;
    case gctExprResult:
        return sclStatic;
    case gctExpression:
        return sclExpression;
    case gctImage:
        return sclImage;
    case gctButton:
        return sclButton;
    case gctMemo:
        return sclMemo;
    case gctAuto:
        break;
    }
    if (itemType == QX_NONE)
        return sclStatic;
    if (itemType == QX_BOOL)
        return sclCheck;
    // A range test over the type codes. QX_BOOL has to be tested before it, so that a Bool shows
    // as a check in any case.
    if (itemType >= QX_BYTE && itemType <= QX_STRING)
        return sclEdit;
    if (itemType == QX_EXPRESSION)
        return sclExpression;
    return sclStatic;
}

TQXString SheetFormatInt(int64_t value, uint8_t itemType, bool testNoValue, int32_t fixedDigits, bool separators)
{
    // Each integer type has its own "no value" number, so the comparison needs the item type. The
    // test is off unless the caller asks for it, and the number is then shown like any other.
    if (testNoValue && IsIntType(itemType) && value == IntTypeRange(SheetIntType(itemType)).NoValue)
        return TQXString();
    // Separators need both the column's wish and the global setting.
    return FormatIntValue(value, fixedDigits, separators && Globals->UseNumberSeparators);
}

TQXString SheetFormatDouble(double value, int32_t decimals, bool separators)
{
    // NaN is the "no value" of a double and shows as an empty cell.
    if (std::isnan(value))
        return TQXString();
    // The real edit's own formatting, so a cell and its editor show the same text.
    return FormatDoubleValue(value, decimals, separators && Globals->UseNumberSeparators);
}

const char *SheetExtraLineDefaultText()
{
    return "Poklepáním přidáte další položky..."_cz;
}

// Only svsGrid changes anything; the other styles get the defaults of TSheetLook, which therefore
// are the table look.
TSheetLook SheetLookPreset(TSheetVisualStyle style)
{
    TSheetLook look;
    if (style == svsGrid) {
        look.ShowHeader = false;
        look.ShowGridLines = false;
        look.ExtraLineStyle = elsGrid;
        look.ShowExtraLine = true;
        look.ShowBorder = false;
    }
    return look;
}

namespace
{

bool SameLook(const TSheetLook &a, const TSheetLook &b)
{
    // A field added to TSheetLook that belongs to a preset must be compared here too, or
    // SheetVisualStyleOf will not notice it.
    return a.ShowHeader == b.ShowHeader && a.ShowGridLines == b.ShowGridLines &&
           a.ExtraLineStyle == b.ExtraLineStyle && a.ShowExtraLine == b.ShowExtraLine &&
           a.ShowBorder == b.ShowBorder;
}

} // namespace

// The style is derived from the settings: changing a single compared field of a preset makes it
// svsNone, and changing it back restores the style.
TSheetVisualStyle SheetVisualStyleOf(const TSheetLook &look)
{
    if (SameLook(look, SheetLookPreset(svsTable)))
        return svsTable;
    if (SameLook(look, SheetLookPreset(svsGrid)))
        return svsGrid;
    return svsNone;
}

// ---- the model --------------------------------------------------------------------------

TQXSheetModel::TQXSheetModel(TQXSheet *sender) : Columns(sender), FSender(sender)
{
    // The extra line exists from the start, so FLines is never empty and GetLineCnt gives 0, not
    // -1, when that line is hidden.
    FLines.push_back(std::make_unique<TGridLine>());
    FLines.back()->Height = ScaledHeight(20);
}

TQXSheetModel::~TQXSheetModel() = default;

TQXList *TQXSheetModel::List() const
{
    TQXDataObject *object = DataObject();
    if (!object || Trimmed(Reference).IsEmpty())
        return nullptr;
    uint8_t type = 0;
    void *value = object->GetData(Reference.ToCharPtr(), type);
    if (!value || type != QX_LIST)
        return nullptr;
    // GetData returns the address of the list pointer, not the list, hence the extra dereference.
    // The result can be null even for a valid path.
    return *static_cast<TQXList **>(value);
}

TQXDataClass *TQXSheetModel::ElementClass() const
{
    TQXDataObject *object = DataObject();
    if (!object || Trimmed(Reference).IsEmpty())
        return nullptr;
    // Here type is also a request: it goes in as QX_LISTCLASS, where List() sends 0, and the
    // pointer counts as a class only if the same type comes back.
    uint8_t type = QX_LISTCLASS;
    void *value = object->GetData(Reference.ToCharPtr(), type);
    return type == QX_LISTCLASS ? static_cast<TQXDataClass *>(value) : nullptr;
}

TQXDataObject *TQXSheetModel::GetRowDataObject(int32_t line) const
{
    TQXList *list = List();
    // The range is checked on the full int before the index is narrowed to 16 bits, so a large or
    // negative line cannot wrap onto another element.
    if (!list || line < 0 || line >= list->GetSize())
        return nullptr;
    return dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(line)));
}

int32_t TQXSheetModel::GetLineCnt() const
{
    // The extra line stays stored when it is hidden and is only left out of the count.
    return Look.ShowExtraLine ? StoredLineCount() : StoredLineCount() - 1;
}

TGridLine *TQXSheetModel::GetLine(int32_t index) const
{
    return index >= 0 && index < GetLineCnt() ? FLines[static_cast<std::size_t>(index)].get() : nullptr;
}

// Unlike GetLine, this also reaches the extra line while it is hidden.
TGridLine *TQXSheetModel::StoredLine(int32_t index) const
{
    return index >= 0 && index < StoredLineCount() ? FLines[static_cast<std::size_t>(index)].get() : nullptr;
}

TQXString TQXSheetModel::CellReference(int32_t line, int32_t column) const
{
    const TGridColumn *col = Columns.GetItem(column);
    if (!col)
        return TQXString();
    return SheetCellReference(Reference, line, col->Reference);
}

// Matches the number of lines to the list and returns whether it changed. Only counts are
// compared, so an element exchanged for another goes unnoticed. A sheet without a data object or
// reference keeps the lines it has.
bool TQXSheetModel::SyncLines()
{
    if (!DataObject() || Trimmed(Reference).IsEmpty())
        return false;
    TQXList *list = List();
    // One more than the list for the extra line; a bound sheet whose list is missing keeps just
    // that one.
    const std::size_t wanted = static_cast<std::size_t>(list ? list->GetSize() : 0) + 1;
    if (FLines.size() == wanted)
        return false;
    if (FLines.size() < wanted) {
        // New lines at the front: the lines behind keep their cached cells.
        std::vector<std::unique_ptr<TGridLine>> fresh;
        // With 2 lines stored and 3 elements, 4 are wanted: two fresh lines go in front and the
        // old two follow, so the extra line stays last.
        fresh.reserve(wanted);
        for (std::size_t i = FLines.size(); i < wanted; ++i) {
            fresh.push_back(std::make_unique<TGridLine>());
            fresh.back()->Height = ScaledHeight(20);
        }
        for (auto &line : FLines)
            fresh.push_back(std::move(line));
        FLines = std::move(fresh);
    } else {
        // Surplus lines also leave from the front, which keeps the extra line: of 6 lines with 4
        // wanted, the first two go.
        FLines.erase(FLines.begin(), FLines.begin() + static_cast<std::ptrdiff_t>(FLines.size() - wanted));
    }
    Reindex(0);
    return true;
}

// Must follow every insertion, removal or swap in FLines, starting at the lowest position touched,
// because a line stores its own index.
void TQXSheetModel::Reindex(int32_t from)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < FLines.size(); ++i)
        FLines[i]->Index = static_cast<int32_t>(i);
}

void TQXSheetModel::DetermineDataType(TGridColumn &column) const
{
    // Cleared first, so a column whose reference no longer leads to an item does not keep its
    // former type.
    column.SetItemType(0);
    if (Trimmed(column.Reference).IsEmpty())
        return;
    TQXDataClass *cls = ElementClass();
    if (!cls)
        return;
    if (const DataItem *item = cls->GetItemEx(column.Reference.ToCharPtr()))
        column.SetItemType(item->type);
}

// To be run again when the sheet's or a column's reference changes, since the types are stored in
// the columns and not looked up per cell.
void TQXSheetModel::TypeColumns()
{
    for (int32_t i = 0; i < Columns.Count(); ++i)
        DetermineDataType(*Columns.GetItem(i));
}

int32_t TQXSheetModel::GetSelMenuBreakCount()
{
    if (FMenuBreakCount >= 1)
        return FMenuBreakCount;
    // The default is not stored here, so a handler attached later is still asked. Once a handler
    // has answered, its count, or 20 for an answer below 1, is kept.
    if (!Events.OnSelMenuBreakCount)
        return 20;
    int32_t count = 0;
    Events.OnSelMenuBreakCount(FSender, count);
    FMenuBreakCount = count < 1 ? 20 : count;
    return FMenuBreakCount;
}

TQXString TQXSheetModel::LimitMessage(int32_t column, double value)
{
    const TGridColumn *col = Columns.GetItem(column);
    if (!col)
        return TQXString();
    // Only the integer and double editors have limits. The integer message takes whole numbers, so
    // fractions of MinValue and MaxValue are cut off.
    switch (SheetEditorKind(col->ItemType(), col->ColumnType)) {
    case sekInt:
        return IntLimitMessage(value, static_cast<int32_t>(col->MinValue), static_cast<int32_t>(col->MaxValue));
    case sekDouble:
        return DoubleLimitMessage(value, col->MinValue, col->MaxValue, col->DblDecimalPlaces);
    default:
        return TQXString();
    }
}

eEnableCell TQXSheetModel::CellState(int32_t line, int32_t column)
{
    const TGridColumn *col = Columns.GetItem(column);
    // The column's own setting is just the starting value; the handler is asked for disabled
    // columns too and may turn the state either way.
    eEnableCell state = col && !col->Enabled ? ecDisabled : ecEnabled;
    if (col && Events.OnEditControlEnable)
        Events.OnEditControlEnable(FSender, line, state, col->Name, column);
    return state;
}

TQXString TQXSheetModel::SelectionCellText(int32_t line, int32_t column, int64_t value)
{
    // The column must exist: unlike in CellState, the pointer is not tested.
    const TGridColumn &col = *Columns.GetItem(column);
    TQXString text;
    bool found = false;
    if (Events.OnSelectionSetParams) {
        const SelItem *table = nullptr;
        Events.OnSelectionSetParams(FSender, line, column, col.Name, table);
        // SelectionText counts an empty table as found and would give the unknown text. Leaving
        // such a table out lets the column's static text come first.
        if (table && table[0].id != SEL_TABLE_END) {
            TQXString shown;
            found = SelectionText(table, value, false, shown);
            if (found)
                text = shown;
        }
        // The sheet frees a table the handler made for this one lookup.
        if (col.SelEraseData)
            delete[] table;
    }
    if (!found) {
        text = col.StaticText;
        if (text.IsEmpty())
            text = SelectionUnknownText();
    }
    return text;
}

TQXString TQXSheetModel::BookCodeCellText(int32_t line, int32_t column, const TQXString &code)
{
    const TGridColumn &col = *Columns.GetItem(column);
    if (Events.OnSelectionSetSpecParams) {
        const BookCodeItem *table = nullptr;
        Events.OnSelectionSetSpecParams(FSender, line, column, col.Name, table);
        // The first entry with the code wins. An entry without a text gives an empty cell and does
        // not fall back to the static text.
        for (const BookCodeItem *entry = table; entry && entry->Code; ++entry)
            if (code == entry->Code)
                return TQXString(entry->Text ? entry->Text : "");
    }
    return col.StaticText.IsEmpty() ? TQXString(SelectionUnknownText()) : col.StaticText;
}

// Finds the list and the line's element once, so the cells of a line can share the result instead
// of following the whole path per column. Element stays null when the list or the element is
// missing.
TQXSheetModel::TLineSource TQXSheetModel::LineSource(int32_t line, TQXDataObject *object) const
{
    TLineSource source;
    source.Object = object;
    if (!object || Trimmed(Reference).IsEmpty() || line < 0)
        return source;
    uint8_t type = 0;
    void *value = object->GetData(Reference.ToCharPtr(), type);
    TQXList *list = value && type == QX_LIST ? *static_cast<TQXList **>(value) : nullptr;
    // the element's own data, as a path through the list reaches it
    if (list && line < list->GetSize())
        if (TQXBasic *element = list->GetItem(static_cast<uint16_t>(line)))
            source.Element = static_cast<TQXDataObject *>(element->GetInternalData());
    return source;
}

// Fills one cached cell from its column type, item type and mode. The order matters: own text is
// the starting value, edit mode may finish early, then the item type decides how the value is
// read, and setText stores the result after the event.
void TQXSheetModel::ComputeCellText(int32_t line, int32_t column, TGridLineMode mode, const TLineSource &source)
{
    TGridLine *gridLine = StoredLine(line);
    TGridColumn *col = Columns.GetItem(column);
    if (!gridLine || !col)
        return;
    TGridCell &cell = *gridLine->Cell(column, Columns.Count());
    // Own text survives only where no bound value replaces it; other cells start empty, so an old
    // text is not taken over.
    TQXString text = cell.OwnText ? cell.Text : TQXString();
    cell.TextHeight = 0;
    cell.SingleLine = false;
    cell.ItemType = col->ItemType();
    // a cell is read from its line's element; without one the whole path is asked, which
    // finds nothing the same way
    TQXDataObject *object = source.Element ? source.Element : source.Object;
    const TQXString reference =
        source.Element ? col->Reference : SheetCellReference(Reference, line, col->Reference);
    const uint8_t type = col->ItemType();

    // The handler runs before the text is stored, so what it leaves in value is what the cell
    // gets.
    auto setText = [&](TQXString value) {
        if (Events.OnCellSetText)
            Events.OnCellSetText(FSender, line, column, col->Name, value);
        cell.Text = value;
    };

    if (mode == glmEdit && col->ColumnType != gctStatic && col->ColumnType != gctImage &&
        col->ColumnType != gctExprResult && col->ColumnType != gctButton) {
        // In edit mode these columns do not read their value; the cell gets the static text. Memo
        // strings and expressions keep the text cached earlier. Static, image, result and button
        // columns have passed the test above and are computed as in view mode.
        if (!((type == QX_STRING && col->ColumnType == gctMemo) || type == QX_EXPRESSION))
            setText(col->StaticText);
        return;
    }
    const bool haveValue = object && !reference.IsEmpty() && type != QX_NONE;
    const char *path = reference.ToCharPtr();
    // A cell with no object or no reference is handled like one without a type, even if the
    // column's type is known.
    switch (haveValue ? type : static_cast<uint8_t>(QX_NONE)) {
    case QX_NONE:
        // Buttons and checks show their caption in view mode only. Other columns, images aside,
        // use the static text just to fill an empty own text.
        if (col->ColumnType == gctButton || col->ColumnType == gctCheck)
            text = mode == glmView ? col->StaticText : TQXString();
        else if (col->ColumnType != gctImage && text.IsEmpty())
            text = col->StaticText;
        break;
    case QX_BOOL:
        cell.Check = object->GetBool(path);
        text = col->StaticText;
        break;
    case QX_BYTE:
    case QX_WORD:
    case QX_DWORD:
    case QX_INT8:
    case QX_INT16:
    case QX_INT32: {
        const int64_t value = ReadIntItem(*object, path, SheetIntType(type));
        if (col->ColumnType == gctSelection) {
            text = SelectionCellText(line, column, value);
            cell.SingleLine = true;
        } else if (col->ColumnType == gctButton && type == QX_BYTE) {
            // On a button the Byte value picks the image and the caption comes from the static
            // text.
            text = mode == glmView ? col->StaticText : TQXString();
            cell.ImageIndex = static_cast<int32_t>(value);
        } else if (col->ColumnType == gctAuto || col->ColumnType == gctStatic || col->ColumnType == gctEdit) {
            // AllowedNaN switches on the "no value" test, so only such columns show that number as
            // an empty cell.
            text = SheetFormatInt(value, type, col->AllowedNaN, col->IntFixedDigits, col->UseNrSeparator);
        }
        break;
    }
    case QX_DOUBLE:
        if (col->ColumnType == gctAuto || col->ColumnType == gctStatic || col->ColumnType == gctEdit)
            text = SheetFormatDouble(object->GetDouble(path), col->DblDecimalPlaces, col->UseNrSeparator);
        break;
    case QX_STRING:
        text = object->GetString(path);
        cell.SingleLine = col->ColumnType != gctMemo;
        break;
    case QX_EXPRESSION: {
        const TQXExpression &expression = object->GetExpression(path);
        // The static text serves as the template for the result. The handler may replace it, and
        // the fallback to "%" comes after the handler so that an empty answer is covered too.
        if (col->ColumnType == gctExprResult) {
            TQXString resultTemplate = col->StaticText;
            if (Events.OnCellSetExprResult)
                Events.OnCellSetExprResult(FSender, line, column, col->Name, resultTemplate);
            if (resultTemplate.IsEmpty())
                resultTemplate = "%";
            text = FormatExpressionResult(expression.ToCharPtr(), resultTemplate.ToCharPtr(), 2);
        } else {
            // The ExpressionLines hook, when set, supplies the text for the column; otherwise the
            // expression's own string is shown.
            text = ExpressionLines ? ExpressionLines(column, expression) : static_cast<const TQXString &>(expression);
        }
        break;
    }
    case QX_BOOKCODE:
        if (col->ColumnType == gctSelection) {
            text = BookCodeCellText(line, column, object->GetBookCode(path));
            cell.SingleLine = true;
        }
        break;
    default:
        break;
    }
    // An empty result clears the cell without raising OnCellSetText, except for cells with own
    // text, where the handler is asked even then.
    if (!text.IsEmpty() || cell.OwnText)
        setText(text);
    else
        cell.Text = TQXString();
}

// ---- line operations --------------------------------------------------------------------

TGridLine *TQXSheetModel::InsertLine(int32_t index, const TQXDataClassObject *content)
{
    bool can = true;
    if (Events.OnCanInsertLine)
        Events.OnCanInsertLine(FSender, index, can);
    if (!can)
        return nullptr;
    // Limited after the veto, so the handler sees the index as it was asked for. The upper limit
    // keeps the new line in front of the extra line.
    index = std::clamp(index, 0, DataLineCount());
    auto line = std::make_unique<TGridLine>();
    line->Height = ScaledHeight(20);
    TGridLine *made = line.get();
    FLines.insert(FLines.begin() + index, std::move(line));
    Reindex(index);
    if (TQXList *list = List()) {
        TQXDataClass *cls = ElementClass();
        auto element = std::unique_ptr<TQXDataClassObject>(TQXDataClassObject::CreateDCO(cls));
        if (element) {
            if (content)
                element->Assign(content);
            // The list takes over the element on Insert; raw keeps its address for the event,
            // which is raised when line and element are both in place.
            TQXDataClassObject *raw = element.get();
            list->Insert(element.release(), static_cast<uint16_t>(index));
            if (Events.OnLineInserted)
                Events.OnLineInserted(FSender, raw, nullptr, index);
        }
    }
    return made;
}

bool TQXSheetModel::InsertCopyOfDataLine(int32_t index, int32_t source, bool raiseInserted)
{
    bool can = true;
    if (Events.OnCanInsertLine)
        Events.OnCanInsertLine(FSender, index, can);
    TQXList *list = List();
    if (!can || !list)
        return false;
    // A source of -1 becomes 65535 in 16 bits and is refused by the same comparison as one that is
    // too large.
    if (static_cast<uint16_t>(source) >= list->GetSize())
        return false;
    auto *original = dynamic_cast<TQXDataClassObject *>(list->GetItem(static_cast<uint16_t>(source)));
    if (!original)
        return false;
    // The copy is made before the insertion shifts the list, so source refers to the positions as
    // they were. The event gets the original as well, where InsertLine passes null.
    auto copy = std::make_unique<TQXDataClassObject>(original);
    TQXDataClassObject *raw = copy.get();
    const uint16_t at = index >= 0 && index < list->GetSize() ? static_cast<uint16_t>(index) : 0xFFFF;
    list->Insert(copy.release(), at);
    auto line = std::make_unique<TGridLine>();
    line->Height = ScaledHeight(20);
    const int32_t lineAt = std::clamp(index, 0, DataLineCount());
    FLines.insert(FLines.begin() + lineAt, std::move(line));
    Reindex(lineAt);
    if (raiseInserted && Events.OnLineInserted)
        Events.OnLineInserted(FSender, raw, original, index);
    return true;
}

// Puts the object behind line index: 2 inserts at 3, and -1 at the front. No handler is asked or
// told. Without a list the object is left with the caller.
void TQXSheetModel::InsertDataClassObject(TQXDataObject *object, int32_t index)
{
    TQXList *list = List();
    if (!list || !object)
        return;
    const int32_t at = std::clamp(index + 1, 0, DataLineCount());
    list->Insert(object, static_cast<uint16_t>(at));
    auto line = std::make_unique<TGridLine>();
    line->Height = ScaledHeight(20);
    FLines.insert(FLines.begin() + at, std::move(line));
    Reindex(at);
}

bool TQXSheetModel::DeleteLine(int32_t index, const std::function<void()> &beforeEvent)
{
    // The last test keeps the extra line from being deleted even while it is shown.
    if (index < 0 || index >= GetLineCnt() || index >= DataLineCount())
        return false;
    bool can = true;
    if (Events.OnCanDeleteLine)
        Events.OnCanDeleteLine(FSender, index, can);
    if (!can)
        return false;
    FLines.erase(FLines.begin() + index);
    Reindex(index);
    // Holds the removed element until the method returns. beforeEvent and OnLineDeleted thus run
    // with the line already gone from sheet and list but the element still readable; a handler
    // must not keep the pointer.
    std::unique_ptr<TQXBasic> element;
    if (TQXList *list = List(); list && index < list->GetSize())
        element.reset(list->Extract(static_cast<uint16_t>(index)));
    if (beforeEvent)
        beforeEvent();
    if (Events.OnLineDeleted)
        Events.OnLineDeleted(FSender, index, dynamic_cast<TQXDataObject *>(element.get()));
    return true;
}

bool TQXSheetModel::MoveLine(int32_t index, bool up)
{
    TQXList *list = List();
    const int32_t target = up ? index - 1 : index + 1;
    // Both ends must be elements of the list, which also keeps the extra line from taking part in
    // a swap.
    if (!list || index < 0 || index >= list->GetSize() || target < 0 || target >= list->GetSize() ||
        index >= DataLineCount())
        return false;
    TQXBasic *element = list->Extract(static_cast<uint16_t>(index));
    // Inserting at target is right in both directions, since neighbours only trade places: moving
    // A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    list->Insert(element, static_cast<uint16_t>(target));
    // The cached line travels with its element, so its height and cells stay with it.
    std::swap(FLines[static_cast<std::size_t>(index)], FLines[static_cast<std::size_t>(target)]);
    Reindex(std::min(index, target));
    return true;
}

bool TQXSheetModel::CanDeleteLine(int32_t index) const
{
    if (index < 0 || index >= DataLineCount())
        return false;
    bool can = true;
    // DeleteLine asks the same event again, so a handler can be called twice for one deletion.
    if (Events.OnCanDeleteLine)
        Events.OnCanDeleteLine(FSender, index, can);
    return can;
}

bool TQXSheetModel::CanPasteLine(int32_t index) const
{
    if (!List() || !ElementClass())
        return false;
    bool can = true;
    // A negative index is asked about as 0, the place where PasteLine would insert.
    if (Events.OnCanInsertLine)
        Events.OnCanInsertLine(FSender, index < 0 ? 0 : index, can);
    return can;
}

std::string TQXSheetModel::CopyLineBytes(int32_t index) const
{
    // The extra line has no element and gives an empty string; a negative index is caught by
    // GetRowDataObject.
    TQXDataObject *element = index < DataLineCount() ? GetRowDataObject(index) : nullptr;
    return element ? ElementBytes(*element) : std::string();
}

std::string TQXSheetModel::CutLineBytes(int32_t index, const std::function<void()> &beforeEvent)
{
    // Copied before the deletion, which frees the element. If the deletion is refused the bytes
    // are dropped, so a non-empty result means the line is gone.
    std::string bytes = CopyLineBytes(index);
    if (bytes.empty() || !DeleteLine(index, beforeEvent))
        return std::string();
    return bytes;
}

bool TQXSheetModel::PasteLine(int32_t index, const std::string &bytes)
{
    TQXDataClass *cls = ElementClass();
    if (!List() || !cls || bytes.empty())
        return false;
    // Read first: a refused record inserts nothing.
    std::unique_ptr<TQXDataClassObject> read = ReadSheetLineRecord(bytes, cls);
    // InsertLine makes its own element and assigns the record to it, so read is still freed here.
    // An exception from reading goes on to the caller.
    return InsertLine(index < 0 ? 0 : index, read.get()) != nullptr;
}

// Turns the bytes of a copied line back into an element. Throws when there is no element class,
// when the record is of another class, or when bytes remain after it; the unique_ptr frees the
// half-accepted element then.
std::unique_ptr<TQXDataClassObject> ReadSheetLineRecord(const std::string &bytes, TQXDataClass *elementClass)
{
    if (!elementClass)
        throw EQXException("Seznam nemá třídu prvků"_cz);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so it goes back to the start for Read.
    stream.SetPosition(0);
    auto element = std::make_unique<TQXDataClassObject>();
    element->Read(stream);
    // Can be tested only after Read, because the element is made without a class.
    if (element->GetDataClass() != elementClass)
        throw EQXException("Vložený záznam je jiné třídy než řádky tabulky"_cz);
    if (stream.Position() != stream.Size())
        throw EQXException("Za vloženým záznamem následují další data"_cz);
    return element;
}

// ---- layout -----------------------------------------------------------------------------

int32_t TQXSheetModel::AutoWidthValue() const
{
    // Visible widths of 60 and 40 give 3 + 61 + 41 = 105; a sheet with no visible column gets the
    // minimum of 50.
    int32_t width = 3;
    for (int32_t i = 0; i < Columns.Count(); ++i)
        if (Columns.GetItem(i)->Visible)
            width += Columns.GetItem(i)->Width() + 1;
    return std::max(50, width);
}

int32_t TQXSheetModel::AutoHeightValue(int32_t headerHeight) const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < GetLineCnt(); ++i)
        sum += FLines[static_cast<std::size_t>(i)]->Height + 1;
    // With a header of 20 and two lines of 20 the sum is 42 and the height max(44, 66) = 66;
    // without the header it is 45. The first operand leaves room for one header height below the
    // header when there are no lines.
    if (Look.ShowHeader)
        return std::max(2 * headerHeight + 4, headerHeight + sum + 4);
    return sum + 3;
}

int32_t TQXSheetModel::ColumnAt(int32_t x) const
{
    // Widths 50 and 30 put x from 2 to 52 in the first column and 53 to 83 in the second, the
    // dividing pixel belonging to the column on its left. Hidden columns take no room, so the
    // stored offsets are not used.
    int32_t left = 2;
    for (int32_t i = 0; i < Columns.Count(); ++i) {
        const TGridColumn &col = *Columns.GetItem(i);
        if (!col.Visible)
            continue;
        if (x >= left && x < left + col.Width() + 1)
            return i;
        left += col.Width() + 1;
    }
    return -1;
}

int32_t TQXSheetModel::LineAt(int32_t y) const
{
    // Lines are painted top to bottom: a binary search over the tops of painted lines.
    int32_t lo = 0, hi = GetLineCnt() - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        const TGridLine &line = *FLines[static_cast<std::size_t>(mid)];
        if (y < line.Top)
            hi = mid - 1;
        else if (y >= line.Top + line.Height)
            lo = mid + 1;
        else
            return mid;
    }
    return -1;
}

std::vector<TQXSheetModel::THeaderCell> TQXSheetModel::HeaderCells() const
{
    std::vector<THeaderCell> cells;
    int32_t x = 0;
    for (int32_t i = 0; i < Columns.Count(); ++i) {
        const TGridColumn &col = *Columns.GetItem(i);
        if (!col.Visible)
            continue;
        int32_t width = col.Width();
        int32_t last = i;
        // The span counts the further columns this header covers and is cut off at the last
        // column. Widths 50, 30 and 20 with a span of 1 on the first give a cell at 1 of width 81
        // and one at 83 of width 20.
        for (int32_t k = 1; k <= col.HeaderColSpan && i + k < Columns.Count(); ++k) {
            width += Columns.GetItem(i + k)->Width() + 1;
            last = i + k;
        }
        cells.push_back({i, x + 1, width});
        x += width + 1;
        // Skips the columns just covered, so they get no header cell of their own.
        i = last;
    }
    return cells;
}

TSheetExtraLineStyle TQXSheetModel::ExtraLineStyleInUse() const
{
    TSheetExtraLineStyle style = EffectiveExtraLineStyle(Look.ExtraLineStyle);
    // elsFirstGrid depends on the line count: with the extra line shown, an empty list gives one
    // line and the grid look, and the first element changes it to the table look.
    if (style == elsFirstGrid)
        style = GetLineCnt() < 2 ? elsGrid : elsTable;
    return style;
}
