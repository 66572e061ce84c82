/*
 * Holds the rows of list views and list boxes as plain vectors and turns data items into cell
 * texts, image indexes and clipboard bytes. A data-bound view keeps element indexes in its rows,
 * so a change in the element list has to be followed by Insert, or by Remove together with
 * UpdateNumbering. The item readers ask GetData for a pointer and a type tag, and the tag decides
 * how the pointer is read. Pasted bytes pass through ReadPastedElement, which throws, or through
 * ReadElementBytes, which turns the exception into false.
 */
#include "QXListModel.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXSheetModel.h"
#include "Streams.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

void TQXListViewRows::Refill(int32_t count, bool enableAdding)
{
    FValues.clear();
    for (int32_t i = 0; i < count; ++i)
        FValues.push_back(i);
    if (enableAdding)
        FValues.push_back(-1);
}

// A row out of range also gives -1, so the result alone does not tell it from the new-line row.
int32_t TQXListViewRows::Value(int32_t row) const
{
    return row >= 0 && row < Count() ? FValues[static_cast<std::size_t>(row)] : -1;
}

void TQXListViewRows::Insert(int32_t row, int32_t index)
{
    // The renumbering comes before the insertion, or the new value would be raised too. With 0, 1,
    // 2, -1, Insert(1, 1) first makes 0, 2, 3, -1 and then 0, 1, 2, 3, -1.
    for (int32_t &value : FValues)
        if (value >= index)
            ++value;
    row = std::clamp(row, 0, Count());
    FValues.insert(FValues.begin() + row, index);
}

// The other values stay as they are; UpdateNumbering closes the gap. Removing row 1 from 0, 1, 2,
// -1 leaves 0, 2, -1, and UpdateNumbering(1) makes it 0, 1, -1.
void TQXListViewRows::Remove(int32_t row)
{
    if (row >= 0 && row < Count())
        FValues.erase(FValues.begin() + row);
}

void TQXListViewRows::UpdateNumbering(int32_t index)
{
    // The new-line row keeps its -1 whatever the index.
    for (int32_t &value : FValues)
        if (value != -1 && value >= index)
            --value;
}

int32_t TQXListViewRows::KeptSelection(int32_t remembered) const
{
    if (remembered < 0)
        return -1;
    // An empty view gives -1, no selection, because Count() - 1 is then -1.
    return std::min(remembered, Count() - 1);
}

TQXString ListViewCellText(TQXDataObject &element, const char *path, const TQXString &nanRepresentation)
{
    uint8_t type = 0;
    void *value = element.GetData(path, type);
    if (!value)
        return TQXString();
    // Each cast has to match the type tag that GetData filled in. The byte types print as numbers,
    // since to_string takes them widened to int.
    switch (type) {
    case QX_BYTE:
        return TQXString(std::to_string(*static_cast<uint8_t *>(value)).c_str());
    case QX_INT8:
        return TQXString(std::to_string(*static_cast<int8_t *>(value)).c_str());
    case QX_INT32:
        return TQXString(std::to_string(*static_cast<int32_t *>(value)).c_str());
    case QX_WORD:
        return TQXString(std::to_string(*static_cast<uint16_t *>(value)).c_str());
    case QX_DWORD:
        return TQXString(std::to_string(*static_cast<uint32_t *>(value)).c_str());
    case QX_INT16:
        return TQXString(std::to_string(*static_cast<int16_t *>(value)).c_str());
    case QX_DOUBLE: {
        const double number = *static_cast<double *>(value);
        // With an empty representation a NaN goes on to FormatFloat like any other number.
        if (std::isnan(number) && !nanRepresentation.IsEmpty())
            return nanRepresentation;
        return FormatFloat(number, 2, true);
    }
    case QX_STRING:
        return element.GetString(path);
    case QX_EXPRESSION:
        return element.GetExpression(path);
    case QX_LIST:
    case QX_BUNDLE: {
        // A list or bundle shows its element count, and 0 when the getter returns null.
        const TQXList *list = type == QX_LIST ? element.GetList(path) : element.GetBundle(path);
        return TQXString(std::to_string(list ? list->GetSize() : 0).c_str());
    }
    case QX_FILE: {
        const TQXFile *file = element.GetFile(path);
        return file ? TQXString(file->GetName()) : TQXString();
    }
    default:
        return TQXString();
    }
}

// The result is written only together with true, so a caller's starting value survives a failure.
bool IntegerItemValue(TQXDataObject &element, const char *path, int32_t &result)
{
    uint8_t type = 0;
    void *value = element.GetData(path, type);
    if (!value)
        return false;
    switch (type) {
    case QX_BYTE:
        result = *static_cast<uint8_t *>(value);
        return true;
    case QX_WORD:
        result = *static_cast<uint16_t *>(value);
        return true;
    case QX_DWORD:
        result = static_cast<int32_t>(*static_cast<uint32_t *>(value));
        return true;
    case QX_INT8:
        result = *static_cast<int8_t *>(value);
        return true;
    case QX_INT16:
        result = *static_cast<int16_t *>(value);
        return true;
    case QX_INT32:
        result = *static_cast<int32_t *>(value);
        return true;
    default:
        return false;
    }
}

int32_t ListViewImageIndex(TQXDataObject &element, const char *path)
{
    int32_t value = -1;
    return IntegerItemValue(element, path, value) ? value : -1;
}

int32_t ImageListIndex(TQXDataObject *object, const TQXString &reference)
{
    if (!object || reference.IsEmpty())
        return -1;
    int32_t value = 0;
    return IntegerItemValue(*object, reference.ToCharPtr(), value) ? value : 0;
}

int32_t ListViewAutoHeight(int32_t rows, int32_t textHeight, int32_t columnsWidth, int32_t controlWidth)
{
    // Columns wider than the view bring a horizontal scroll bar, which needs room.
    const int32_t height = (rows + 1) * (std::max(16, textHeight) + 1);
    // Three rows with a text height of 13 give 4 * 17 = 68, then 77, or 93 once the columns are as
    // wide as the control.
    return height + (columnsWidth < controlWidth ? 9 : 25);
}

TQXString DataSeqCaption(int32_t row)
{
    return TQXString(std::to_string(row + 1).c_str()) + ".";
}

// rowCount includes the new-line row. With 4 rows, rows 1 and 2 may move up and rows 0 and 1 may
// move down.
bool DataSeqCanMoveUp(int32_t row, int32_t rowCount)
{
    return row > 0 && row < rowCount - 1;
}

bool DataSeqCanMoveDown(int32_t row, int32_t rowCount)
{
    return row >= 0 && row < rowCount - 2;
}

int32_t DataSeqColumnWidth(int32_t captionWidth, bool tick)
{
    // A caption 70 wide with a tick gives 110; one 50 wide without a tick gives 70, raised to 100.
    return std::max(100, captionWidth + 20 + (tick ? 20 : 0));
}

std::string ElementBytes(const TQXBasic &element)
{
    TMemoryStream stream;
    element.Write(stream);
    // The size is passed along because the bytes may contain zeros, which would end a C string
    // early.
    return std::string(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

void ReadPastedElement(TQXBasic &element, const std::string &bytes)
{
    if (bytes.empty())
        throw EQXException("Vkládaný objekt je prázdný."_cz);
    if (bytes.size() > MaxPastedElementBytes)
        throw EQXException(Utf8ToQX("Vkládaný objekt je delší než " + std::to_string(MaxPastedElementBytes) +
                                    " bajtů."));
    if (auto *object = dynamic_cast<TQXDataClassObject *>(&element)) {
        // Without a class of its own the element could take a record of any class.
        if (!object->GetDataClass())
            throw EQXException("Seznam nemá třídu prvků"_cz);
        // The record is read into an object of its own first, so an exception from the reader
        // leaves the element unchanged.
        std::unique_ptr<TQXDataClassObject> read = ReadSheetLineRecord(bytes, object->GetDataClass());
        object->Assign(read.get());
        return;
    }
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end of the stream, and Read has to start at the
    // beginning.
    stream.SetPosition(0);
    element.Read(stream);
    if (stream.Position() != stream.Size())
        throw EQXException("Za vloženým objektem následují další data"_cz);
}

bool ReadElementBytes(TQXBasic &element, const std::string &bytes)
{
    try {
        ReadPastedElement(element, bytes);
        return true;
    } catch (const std::exception &) {
        // The reason is dropped here and the element may be half read; callers that want to show
        // the reason use ReadPastedElement.
        return false;
    }
}

uint32_t ListBoxData(uint16_t word1, uint16_t word2)
{
    return static_cast<uint32_t>(word1) | (static_cast<uint32_t>(word2) << 16);
}

uint32_t ListBoxData(uint16_t word, uint8_t byte1, uint8_t byte2)
{
    // The bytes are widened to unsigned before the shift, as a promoted int could run into its
    // sign bit. Word 5 with bytes 2 and 1 gives 0x01020005: image 2, second font.
    return static_cast<uint32_t>(word) | (static_cast<uint32_t>(byte1) << 16) | (static_cast<uint32_t>(byte2) << 24);
}

int32_t TQXListBoxRows::AddString(const TQXString &text)
{
    return AddItem(text, 0);
}

int32_t TQXListBoxRows::AddItem(const TQXString &text, uint32_t data)
{
    FRows.push_back({text, data});
    return GetCount() - 1;
}

int32_t TQXListBoxRows::InsertItem(int32_t index, const TQXString &text, uint32_t data)
{
    index = std::clamp(index, 0, GetCount());
    FRows.insert(FRows.begin() + index, TRow{text, data});
    // The clamped index is returned, so the caller learns where the row really went.
    return index;
}

bool TQXListBoxRows::UpdateItem(const TQXString &text, int32_t row, uint16_t word2)
{
    if (row < 0 || row >= GetCount())
        return false;
    // The low word takes the row's number at this moment, cut to 16 bits; row 3 with word2 2
    // stores 0x00020003. Later insertions and deletions do not renumber it.
    FRows[static_cast<std::size_t>(row)] = {text, ListBoxData(static_cast<uint16_t>(row), word2)};
    return true;
}

bool TQXListBoxRows::ChangeItem(int32_t row, const TQXString &text, int64_t data)
{
    if (row < 0 || row >= GetCount())
        return false;
    TRow &r = FRows[static_cast<std::size_t>(row)];
    r.Text = text;
    // -1 keeps the old data. The parameter has 64 bits so that 0xFFFFFFFF can still be stored as a
    // value of its own.
    if (data != -1)
        r.Data = static_cast<uint32_t>(data);
    return true;
}

bool TQXListBoxRows::DeleteItem(int32_t row)
{
    if (row < 0 || row >= GetCount())
        return false;
    FRows.erase(FRows.begin() + row);
    // The pointers of the following rows move up with their rows.
    std::map<int32_t, void *> moved;
    // Deleting row 2 with pointers at rows 1, 2 and 4 leaves them at 1 and 3. The deleted row's
    // pointer is dropped from the map, and what it points at is not freed.
    for (const auto &[index, pointer] : FUser)
        if (index < row)
            moved[index] = pointer;
        else if (index > row)
            moved[index - 1] = pointer;
    FUser = std::move(moved);
    return true;
}

bool TQXListBoxRows::SwapItems(int32_t a, int32_t b)
{
    if (a < 0 || b < 0 || a >= GetCount() || b >= GetCount())
        return false;
    // Text and data change places; the user pointers stay with the row numbers.
    std::swap(FRows[static_cast<std::size_t>(a)], FRows[static_cast<std::size_t>(b)]);
    return true;
}

bool TQXListBoxRows::CopyItem(int32_t source, int32_t target)
{
    if (source < 0 || target < 0 || source >= GetCount() || target >= GetCount())
        return false;
    // The row is copied first, because the insertion moves the rows and may reallocate the vector
    // under a reference.
    const TRow copy = FRows[static_cast<std::size_t>(source)];
    InsertItem(target, copy.Text, copy.Data);
    return true;
}

void TQXListBoxRows::Clear()
{
    FRows.clear();
    FUser.clear();
}

TQXString TQXListBoxRows::GetItemText(int32_t row) const
{
    return row >= 0 && row < GetCount() ? FRows[static_cast<std::size_t>(row)].Text : TQXString();
}

// The wider result keeps -1 for a missing row distinct from stored data of 0xFFFFFFFF.
int64_t TQXListBoxRows::GetItemData(int32_t row) const
{
    return row >= 0 && row < GetCount() ? static_cast<int64_t>(FRows[static_cast<std::size_t>(row)].Data) : -1;
}

bool TQXListBoxRows::SetUserData(int32_t row, void *pointer)
{
    if (row < 0 || row >= GetCount())
        return false;
    FUser[row] = pointer;
    return true;
}

void *TQXListBoxRows::GetUserData(int32_t row)
{
    if (row < 0 || row >= GetCount())
        return nullptr;
    // Looking up with find adds no empty entry for a row without a pointer.
    const auto found = FUser.find(row);
    return found == FUser.end() ? nullptr : found->second;
}
