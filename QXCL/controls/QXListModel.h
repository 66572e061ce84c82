// The list views and the owner-drawn list box without a display: the row data values of a
// data-bound list view (element indexes, -1 for the new-line row) and their renumbering,
// the row texts read from an element, and the list box's packed data words and user
// pointers. The widgets apply them.
#pragma once

#include <cstddef>

#include "QXString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TQXBasic;
class TQXDataObject;

// The list view's row data values: one per row, the element index or -1 for the new-line row.
class TQXListViewRows
{
  public:
    // All rows anew: 0..count-1, then -1 with the new-line row.
    void Refill(int32_t count, bool enableAdding);
    int32_t Count() const { return static_cast<int32_t>(FValues.size()); }
    int32_t Value(int32_t row) const;
    // A row inserted at the index pointing at element index; rows below pointing at index or
    // later move one element down (an element was inserted there).
    void Insert(int32_t row, int32_t index);
    void Remove(int32_t row);
    // After the element at index left the list: every data value at least index is lowered.
    void UpdateNumbering(int32_t index);
    // The row kept selected across a refill: the remembered one, the last row when past it.
    int32_t KeptSelection(int32_t remembered) const;

  private:
    std::vector<int32_t> FValues;
};

// The text of a list-view column for the item at path of an element.
TQXString ListViewCellText(TQXDataObject &element, const char *path, const TQXString &nanRepresentation);
// The value of an integer item at path: Byte, Word and Dword unsigned, Int8, Int16 and Int32
// signed; false for any other type or no item.
bool IntegerItemValue(TQXDataObject &element, const char *path, int32_t &value);
// The image index at path (integer items only), -1 otherwise.
int32_t ListViewImageIndex(TQXDataObject &element, const char *path);
// An image list's current index: -1 without a reference or data object, the integer item's
// value, 0 for an item of any other type.
int32_t ImageListIndex(TQXDataObject *object, const TQXString &reference);
// The list view's fitted height.
int32_t ListViewAutoHeight(int32_t rows, int32_t textHeight, int32_t columnsWidth, int32_t controlWidth);

// The data-object list view: row captions ("1.", the new-line row included), which rows may
// move (never onto or past the new-line row, the last of rowCount rows) and column widths.
TQXString DataSeqCaption(int32_t row);
bool DataSeqCanMoveUp(int32_t row, int32_t rowCount);
bool DataSeqCanMoveDown(int32_t row, int32_t rowCount);
// A column made from a caption: its text width + 20, + 20 more with a tick, at least 100.
int32_t DataSeqColumnWidth(int32_t captionWidth, bool tick);
// The bytes an element's own Write produces: the "KorvelObject" clipboard block.
std::string ElementBytes(const TQXBasic &element);
// A pasted block larger than this is no element of a document (an object with its methods
// is a few hundred kilobytes): it is refused before it is copied again to be read.
inline constexpr std::size_t MaxPastedElementBytes = 64u << 20;
// Reads clipboard or drop bytes into an element just made for the view. A data-class element
// takes only a whole record of its own class (the bounded record reader); any other element
// reads itself and must use up every byte. Throws EQXException with the reason (an empty or
// oversized block, an element without a class, bytes left over, the reader's own reason),
// the element then unchanged or half read; the caller discards it.
void ReadPastedElement(TQXBasic &element, const std::string &bytes);
// The same as a yes or no.
bool ReadElementBytes(TQXBasic &element, const std::string &bytes);

// List box row data: word 1 in bits 0-15, word 2 (or byte 1, byte 2) above.
uint32_t ListBoxData(uint16_t word1, uint16_t word2);
uint32_t ListBoxData(uint16_t word, uint8_t byte1, uint8_t byte2);
// For image-list drawing: the image index (bits 16-23) and the second font (bits 24-31).
inline uint8_t ListBoxImage(uint32_t data) { return static_cast<uint8_t>(data >> 16); }
inline bool ListBoxSecondFont(uint32_t data) { return (data >> 24) != 0; }

// The rows of a list box: texts, data values and the user pointers by row.
class TQXListBoxRows
{
  public:
    int32_t AddString(const TQXString &text);
    int32_t AddItem(const TQXString &text, uint32_t data);
    // Before the row at index (appended past the end); the user pointers stay at their rows.
    int32_t InsertItem(int32_t index, const TQXString &text, uint32_t data);
    bool UpdateItem(const TQXString &text, int32_t row, uint16_t word2);
    bool ChangeItem(int32_t row, const TQXString &text, int64_t data);
    bool DeleteItem(int32_t row);
    bool SwapItems(int32_t a, int32_t b);
    bool CopyItem(int32_t source, int32_t target);
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(FRows.size()); }
    TQXString GetItemText(int32_t row) const;
    int64_t GetItemData(int32_t row) const;
    bool SetUserData(int32_t row, void *pointer);
    void *GetUserData(int32_t row);

  private:
    struct TRow {
        TQXString Text;
        uint32_t Data = 0;
    };
    std::vector<TRow> FRows;
    std::map<int32_t, void *> FUser;
};
