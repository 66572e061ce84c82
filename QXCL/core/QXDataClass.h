// Data classes: named, versioned record layouts with typed items, and their registry.
//
// A class keeps two layouts of its items. The declared one (DataItem::offset, GetSize) is
// the record layout every caller knows: a flag byte before each value, pointers counted as
// 4 bytes. The storage one (TQXSlot) is where TQXDataClassObject really keeps the values:
// every value at its natural alignment and flag bytes apart, so no access is misaligned.
// Record byte layout and reading rules: docs/records.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TQXDataClass;
class TQXDataObject;

// Item type codes; stored in records, so the numbers are fixed.
enum TQXItemType : uint8_t {
    QX_NONE = 0,
    QX_BOOL = 1,
    QX_BYTE = 2,
    QX_WORD = 3,
    QX_DWORD = 4,
    QX_INT8 = 5,
    QX_INT16 = 6,
    QX_INT32 = 7,
    QX_DOUBLE = 8,
    QX_STRING = 9,
    QX_RICHSTRING = 10,
    QX_RICHTEXT = 11,
    QX_EXPRESSION = 12,
    QX_RESERVED13 = 13,
    QX_RESERVED14 = 14,
    QX_RESERVED15 = 15,
    QX_TEMPLATE = 16,
    QX_POINTER = 17,
    QX_RESERVED18 = 18,
    QX_ARRAY = 19,
    QX_RECORDARRAY = 20,
    QX_LIST = 21,
    QX_DATAOBJECT = 22,
    QX_LISTCLASS = 23,  // a query code only, never an item
    QX_BASIC = 24,
    QX_FILE = 25,
    QX_BUNDLE = 26,
    QX_DATAOBJECTREF = 27,
    QX_BOOKCODE = 28,
    QX_INT64 = 29,
    QX_QWORD = 30,
};
constexpr uint8_t QX_LAST_TYPE = QX_QWORD;

// Flag byte before every value: bit 0 the item still holds its default, bit 1 initialised.
constexpr uint8_t QX_FLAG_DEFAULT = 1;
constexpr uint8_t QX_FLAG_VALID = 2;

// The parameter of an item: an element type code (Array), a number (RichText), the class
// of a List, DataObject or DataObject-reference item, or the class name a Bundle expects.
struct TQXItemParam {
    TQXDataClass *Class = nullptr;
    const char *Name = nullptr;
    uint32_t Number = 0;

    constexpr TQXItemParam() = default;
    constexpr TQXItemParam(std::nullptr_t) {}
    constexpr TQXItemParam(int number) : Number(static_cast<uint32_t>(number)) {}
    constexpr TQXItemParam(TQXItemType type) : Number(type) {}
    constexpr TQXItemParam(TQXDataClass *cls) : Class(cls) {}
    constexpr TQXItemParam(const char *name) : Name(name) {}
};

// One item of a class. Tables are arrays of these ended by a record with a null name;
// offset is filled in when the table is entered into a class.
struct DataItem {
    const char *name = nullptr;
    uint8_t type = QX_NONE;
    TQXItemParam param{};
    uint16_t count = 0;  // elements of an Array (and of a record array)
    uint32_t offset = 0;
    bool persistent = false;  // written to and read from records
    const char *description = nullptr;
};

// Rows of item tables. A stored row is written to and read from records; a temporary row
// holds a value computed again after reading. param and count as in DataItem.
constexpr DataItem Stored(const char *name, uint8_t type, TQXItemParam param = {}, uint16_t count = 0)
{
    return {.name = name, .type = type, .param = param, .count = count, .persistent = true};
}
constexpr DataItem Temp(const char *name, uint8_t type, TQXItemParam param = {}, uint16_t count = 0)
{
    return {.name = name, .type = type, .param = param, .count = count, .persistent = false};
}
// The row with the text that lists of items show for it.
constexpr DataItem Described(DataItem row, const char *text)
{
    row.description = text;
    return row;
}

// Where an item's value lives in a data object's storage.
struct TQXSlot {
    uint32_t Value = 0;  // byte offset of element 0's value
    uint32_t Flag = 0;   // byte offset of element 0's flag byte (elements follow one by one)
    uint32_t Owner = 0;  // DataObject and Basic: byte offset of the "object is owned" byte
    uint16_t Count = 1;  // 1, or the elements of an Array
    uint8_t Type = 0;    // the item's type code
    uint8_t Elem = 0;    // the element's type: the item's own, or an Array's element type
    uint8_t Size = 0;    // storage bytes of one element's value (0: nothing stored)
};

// Map from a text key to a pointer, in insertion order, exact (byte for byte) lookup. Owns
// neither keys nor values. Insert refuses a key already present. Hashed: the registry of
// data classes takes every class of the program at start.
template <class T> class TQXContainerN {
public:
    bool Insert(const char *key, T *value);
    T *Find(const char *key) const;
    // Position of the key, or -1.
    int32_t IndexOf(const char *key) const;
    T *GetItem(uint32_t position) const { return position < FItems.size() ? FItems[position].second : nullptr; }
    uint32_t GetSize() const { return static_cast<uint32_t>(FItems.size()); }
    T *Extract(const char *key);
    bool Remove(const char *key) { return IndexOf(key) >= 0 && (Extract(key), true); }

private:
    std::vector<std::pair<const char *, T *>> FItems;
    std::unordered_map<std::string_view, uint32_t> FIndex;  // key: position in FItems
};

using TQXDataInit = void (*)(TQXDataObject *object);
// Converts an object read with an older version's layout (old) into the current one (now).
using TQXDataConverter = bool (*)(TQXDataObject *old, TQXDataObject *now);

// {stored name, class name} pairs ended by a null stored name.
struct TQXDataClassAlias {
    const char *StoredName;
    const char *ClassName;
};
// Set by a loader of an older program's files for the duration of one read.
extern const TQXDataClassAlias *DataClassAliases;

// A named, versioned record layout. Classes of the program are namespace-scope objects
// built from static item tables; the constructor only lays the items out, and the
// module's Register...() function enters them into the registry with RegisterDataClass.
class TQXDataClass {
public:
    // items: a table ended by a null name, or null for a class whose items are inserted
    // one by one (the class then owns them). Every container kind uses exact linear lookup.
    TQXDataClass(const char *name, uint16_t version, DataItem *items, uint8_t containerKind = 0,
                 TQXDataInit init = nullptr, TQXDataConverter converter = nullptr, bool registerClass = true);
    ~TQXDataClass();
    TQXDataClass(const TQXDataClass &) = delete;
    TQXDataClass &operator=(const TQXDataClass &) = delete;

    // Both return the item's declared offset.
    uint32_t InsertItem(DataItem *item);
    uint32_t InsertItem(const char *name, uint8_t type, TQXItemParam param, uint16_t count);

    DataItem *GetItem(const char *name) const;
    DataItem *GetItem(uint32_t position) const;
    // Position of the item of that name (len bytes, not NUL-terminated), or -1; hint is the
    // position tried first (records list items in declaration order).
    int32_t FindItem(const char *name, std::size_t len, uint32_t hint = 0) const;
    int32_t FindItem(const char *name) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(FItems.size()); }
    // Declared size of the value buffer.
    uint32_t GetSize() const { return FSize; }
    const char *GetDataClassId() const { return FName; }
    uint16_t GetVersion() const { return FVersion; }
    TQXDataInit GetInit() const { return FInit; }
    TQXDataConverter GetConverter() const { return FConverter; }
    bool IsRegisterFlag() const { return FRegister; }
    bool OwnsItems() const { return FOwnsItems; }

    // The item a dotted path finally names, through nested classes; null when none.
    DataItem *GetItemEx(const char *path, uint16_t index = 0xFFFF) const;

    // Storage layout for TQXDataClassObject.
    const TQXSlot &GetSlot(uint32_t position) const { return FSlots[position]; }
    uint32_t GetStorageSize() const { return FStorageSize; }

    // Enters the class under its name when its register flag is set; a name already
    // registered keeps its first class. Idempotent.
    static void RegisterDataClass(TQXDataClass *cls);
    // Removes the class's entry (only when the entry is this very class).
    static void UnRegisterDataClass(TQXDataClass *cls);
    static bool IsRegistredDC(const TQXDataClass *cls);
    // The class for a stored name, aliases included; null when none.
    static TQXDataClass *FindDataClass(const char *name);
    static void ImportClasses(const TQXContainerN<TQXDataClass> *other);
    // The process-wide registry; null while no class is registered.
    static TQXContainerN<TQXDataClass> *GetClasses();
    static bool IsCorrectSubType(const DataItem *item);

private:
    uint32_t AddItem(DataItem *item);

    const char *FName;
    uint16_t FVersion;
    bool FOwnsItems;
    bool FRegister;
    uint32_t FSize = 0;
    uint32_t FStorageSize = 0;
    std::vector<DataItem *> FItems;
    std::vector<TQXSlot> FSlots;
    TQXDataInit FInit;
    TQXDataConverter FConverter;
    // Items and names of a class built item by item.
    std::vector<std::unique_ptr<DataItem>> FOwnedItems;
    std::vector<std::unique_ptr<char[]>> FOwnedNames;
    // Position of each item by name: a layout made from a stored record may hold many
    // thousands of items, which a scan per lookup would make quadratic.
    struct TNames;
    std::unique_ptr<TNames> FNames;
};

// Declared slot size of a type, the flag byte included (Array and record array: per element
// or record, see TQXDataClass::InsertItem).
uint32_t QXDeclaredSlotSize(uint8_t type);
// Bytes of a number or Bool value (1, 2, 4 or 8), in storage and in records; 0 for others.
uint8_t QXScalarSize(uint8_t type);
// True for the element types an Array can store and stream (1-12, 16, 25, 28-30).
bool QXIsArrayElementType(uint8_t type);

template <class T> bool TQXContainerN<T>::Insert(const char *key, T *value)
{
    if (key == nullptr || !FIndex.try_emplace(key, static_cast<uint32_t>(FItems.size())).second)
        return false;
    FItems.emplace_back(key, value);
    return true;
}

template <class T> int32_t TQXContainerN<T>::IndexOf(const char *key) const
{
    if (key == nullptr)
        return -1;
    const auto found = FIndex.find(key);
    return found == FIndex.end() ? -1 : static_cast<int32_t>(found->second);
}

template <class T> T *TQXContainerN<T>::Find(const char *key) const
{
    const int32_t i = IndexOf(key);
    return i < 0 ? nullptr : FItems[static_cast<std::size_t>(i)].second;
}

template <class T> T *TQXContainerN<T>::Extract(const char *key)
{
    const int32_t i = IndexOf(key);
    if (i < 0)
        return nullptr;
    T *value = FItems[static_cast<std::size_t>(i)].second;
    FIndex.erase(key);
    FItems.erase(FItems.begin() + i);
    for (std::size_t k = static_cast<std::size_t>(i); k < FItems.size(); ++k)
        FIndex[FItems[k].first] = static_cast<uint32_t>(k);
    return value;
}
