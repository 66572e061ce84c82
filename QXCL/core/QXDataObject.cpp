// Data objects: storage of item values, item paths, typed accessors, Assign and class changes.
#include "QXDataObject.h"
#include "QXDataMirror.h"

#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXString.h"

#include <cmath>
#include <cstring>
#include <new>

// Keeps the item values of a data object in one zeroed block laid out by its class's slots, and
// reaches them by dotted paths. A typed accessor hands its path and type code to GetTypedData,
// where TQXPathResolver walks from FRoot through nested objects and lists to a slot; a path or
// kind that does not fit ends in a fallback value. Bind allocates the block, InitSlot fills it and
// PurgeSlot frees what a slot owns. Values are purged before their class is let go, because the
// layout is known only from the class.
TQXClassDesc *TQXDataObject::class_desc = nullptr;
TQXClassDesc *TQXDataClassObject::class_desc = nullptr;
TQXClassDesc *TQXDataEmptyObject::class_desc = nullptr;

namespace {

// Holds the registration of "TQXDataBaseObject" so that a second call of RegisterQXDataObject does
// not enter the name again.
TQXClassDesc *gDataBaseObjectDesc = nullptr;

template <class T> T *At(std::byte *base, uint32_t offset)
{
    return reinterpret_cast<T *>(base + offset);
}

// Storage from operator new holds implicit-lifetime objects of any type the layout puts
// there; zeroed so that no byte is ever read before it is written.
std::byte *AllocStorage(uint32_t size)
{
    // A class without items has storage size 0 but still gets one byte, so FStorage is non-null
    // whenever a class is bound and null can mean that there is no storage. The zeroing matters to
    // InitSlot too: it purges before it fills, and on a new block PurgeSlot must find null
    // pointers and clear owner bytes.
    auto *p = static_cast<std::byte *>(::operator new(size == 0 ? 1 : size));
    std::memset(p, 0, size == 0 ? 1 : size);
    return p;
}

// What a value of a type is held as; accessors read an item only when the kinds agree.
enum class TKind { None, Bool, U8, U16, U32, U64, I8, I16, I32, I64, Double, String, Rich, Expression,
                   Pointer, List, DataObject, Basic, File };

// Types of one kind can be read through each other's accessors, others cannot, and numbers are not
// converted. GetRichText on a QX_TEMPLATE item works because both are Rich; GetInt32 on a QX_DWORD
// item compares I32 with U32, fails and gives INT32_MIN. A new type code needs a kind here before
// a typed accessor can tell it from the other codes that end in None.
TKind KindOf(uint8_t type)
{
    switch (type) {
    case QX_BOOL: return TKind::Bool;
    case QX_BYTE: return TKind::U8;
    case QX_WORD: return TKind::U16;
    case QX_DWORD: return TKind::U32;
    case QX_QWORD: return TKind::U64;
    case QX_INT8: return TKind::I8;
    case QX_INT16: return TKind::I16;
    case QX_INT32: return TKind::I32;
    case QX_INT64: return TKind::I64;
    case QX_DOUBLE: return TKind::Double;
    case QX_STRING:
    case QX_BOOKCODE: return TKind::String;
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE: return TKind::Rich;
    case QX_EXPRESSION: return TKind::Expression;
    case QX_POINTER: return TKind::Pointer;
    case QX_LIST:
    case QX_BUNDLE: return TKind::List;
    case QX_DATAOBJECT:
    case QX_DATAOBJECTREF: return TKind::DataObject;
    case QX_BASIC: return TKind::Basic;
    case QX_FILE: return TKind::File;
    default: return TKind::None;
    }
}

// A fallback per accessor, reset to its no-value each time it is handed out, so that a
// write through an earlier fallback never shows in a later failed read.
template <class T, int Code> T &Fallback(const T &noValue)
{
    // Code is part of the template so that accessors sharing a C++ type, such as GetRichString and
    // GetRichText, get separate variables. The reference stays valid for the life of the thread,
    // but its value lasts only until the next failed read through the same accessor.
    thread_local T value;
    value = noValue;
    return value;
}

TQXString &StringFallback()
{
    thread_local TQXString value;
    value.Clear();
    return value;
}

TQXExpression &ExpressionFallback()
{
    thread_local TQXExpression value;
    value = TQXExpression();
    return value;
}

// The data object of a list element: what its GetInternalData gives.
TQXDataObject *DataOf(TQXBasic *element)
{
    // An element's data object need not be the element itself, so callers go through
    // GetInternalData instead of casting the element. A null element gives null.
    return element ? static_cast<TQXDataObject *>(element->GetInternalData()) : nullptr;
}

// Path components without copying: "name", "%", "#12".
struct TPathCursor {
    // The start of the component still to be taken, or null once the path is used up. A path
    // ending in a full stop is not used up after its last name: one empty component follows.
    const char *Next = nullptr;

    explicit TPathCursor(const char *path) : Next(path) {}
    bool AtEnd() const { return Next == nullptr; }
    bool Take(const char *&text, std::size_t &len)
    {
        if (Next == nullptr)
            return false;
        text = Next;
        // one pass over the component: every look-up by name takes this
        const char *end = strchrnul(Next, '.');
        len = static_cast<std::size_t>(end - Next);
        Next = *end == '.' ? end + 1 : nullptr;
        return true;
    }
};

// "%" is the call's index, "#n" the number n; anything else names no element.
uint16_t ComponentIndex(const char *text, std::size_t len, uint16_t index)
{
    // 0xFFFF stands for no element throughout. It can never pass as an index, because element
    // counts are 16 bits wide and the callers reject an index that is not below the count.
    if (len == 1 && text[0] == '%')
        return index;
    if (len < 2 || text[0] != '#')
        return 0xFFFF;
    uint32_t n = 0;
    for (std::size_t i = 1; i < len; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0xFFFF;
        // Checking after each digit keeps n below 65535 before the next multiplication, so a long
        // run of digits cannot wrap the 32-bit number round to a small index. "#12" gives 1, then
        // 12; "#65534" is the largest index accepted and "#65535" names no element.
        n = n * 10 + static_cast<uint32_t>(text[i] - '0');
        if (n >= 0xFFFF)
            return 0xFFFF;
    }
    return static_cast<uint16_t>(n);
}

bool IsSimpleType(uint8_t type)
{
    // The types whose slot holds a value that ends a path. Arrays, lists, bundles, objects,
    // references and Basic items are left out because the resolver has a case of its own for each;
    // the range up to QX_RESERVED18 takes in pointers and templates.
    return (type >= QX_BOOL && type <= QX_RESERVED18) || type == QX_FILE || type == QX_BOOKCODE ||
           type == QX_INT64 || type == QX_QWORD;
}

void DeleteList(TQXList *list)
{
    delete list;
}

}  // namespace

// Walks a path from a root object to what it names.
struct TQXPathResolver {
    // Value is a simple item or one array element, and Head is a list, bundle, object or Basic
    // item itself. Element is an entry of a list or bundle, which has no slot of its own in the
    // storage. OutOfRange means the item exists but the index does not. Foreign means the walk
    // reached a data object that is not a TQXDataClassObject and must resolve the rest itself.
    enum TKindOfResult { NotFound, OutOfRange, Value, Head, Element, Foreign };

    TKindOfResult Kind = NotFound;
    // Object, Item and Slot are filled as soon as a name is found, even when the walk fails
    // further on, so Kind has to be looked at before they are used. Object is the object that
    // holds the item, which for a nested path is not the one the walk began with.
    TQXDataClassObject *Object = nullptr;
    const DataItem *Item = nullptr;
    const TQXSlot *Slot = nullptr;
    // Null for an element of an array that stores nothing (slot size 0), although Kind is then
    // still Value and FlagAt is set.
    std::byte *ValueAt = nullptr;
    uint8_t *FlagAt = nullptr;
    uint8_t Type = 0;
    TQXBasic *ElementObject = nullptr;
    TQXDataObject *ForeignObject = nullptr;
    // With Foreign, the part of the path not yet walked, pointing into the caller's string; null
    // when nothing is left. It is to be used only while that string lives.
    const char *Rest = nullptr;
    // With Foreign, the index to pass on with Rest. It is 0xFFFF when a list on the way has
    // already used the call's index.
    uint16_t Index = 0xFFFF;
    // The position of the path's first item in the root's class: tried first, then where the
    // item was found (unchanged when it was not).
    uint32_t FirstPosition = 0;

    // The owner byte of the DataObject or Basic item whose value lies at address, or null.
    static uint8_t *OwnerByte(TQXDataObject *self, const char *path, uint8_t code, uint16_t index, void *address)
    {
        auto *object = dynamic_cast<TQXDataClassObject *>(self);
        if (object == nullptr)
            return nullptr;
        TQXPathResolver r;
        r.Resolve(object->FRoot, path, code, index, false);
        // The address comparison proves that this second walk reached the very slot the caller is
        // about to write. A list element, a foreign object's value or a reference item, which has
        // no owner byte, gives null, and the caller then stores its pointer without touching
        // ownership.
        if (r.Kind != Head || r.Slot->Owner == 0 || static_cast<void *>(r.ValueAt) != address)
            return nullptr;
        return At<uint8_t>(r.Object->FStorage, r.Slot->Owner);
    }

    // A DataObject item owns what it holds when it names a class; anonymous layouts own all.
    static bool ItemOwnsObject(TQXDataObject *self, const char *path, uint16_t index)
    {
        auto *object = dynamic_cast<TQXDataClassObject *>(self);
        if (object == nullptr)
            return false;
        TQXPathResolver r;
        r.Resolve(object->FRoot, path, QX_DATAOBJECT, index, false);
        // PurgeSlot acts on the answer, since SetDataObject writes it into the owner byte: true
        // means the item deletes the object later, false leaves it to the caller. A class is
        // anonymous when its GetDataClassId is null.
        return r.Kind == Head && r.Type == QX_DATAOBJECT &&
               (r.Item->param.Class != nullptr || r.Object->FClass->GetDataClassId() == nullptr);
    }

    // t is the requested type (0: any); flagMode follows the rules of GetFlagData.
    void Resolve(TQXDataClassObject *root, const char *path, uint8_t t, uint16_t index, bool flagMode)
    {
        // Each round handles one item name. For "Rows.#2.Name" asked as a string, the first round
        // finds the list Rows, takes "#2" and makes element 2's data object the next obj; the
        // second round finds Name there and ends with Value. Leaving early without setting Kind
        // means NotFound.
        TQXDataClassObject *obj = root;
        TPathCursor cursor(path);
        for (bool first = true;; first = false) {
            TQXDataClass *cls = obj->FClass;
            std::byte *st = obj->FStorage;
            const char *name = nullptr;
            std::size_t len = 0;
            if (cls == nullptr || st == nullptr || !cursor.Take(name, len))
                return;
            // Only the first name uses FirstPosition, because deeper names belong to other
            // classes, where that position means nothing. The hint affects speed only.
            const int32_t pos = cls->FindItem(name, len, first ? FirstPosition : 0);
            if (pos < 0)
                return;
            if (first)
                FirstPosition = static_cast<uint32_t>(pos);
            Object = obj;
            Item = cls->GetItem(static_cast<uint32_t>(pos));
            Slot = &cls->GetSlot(static_cast<uint32_t>(pos));
            const TQXSlot &slot = *Slot;
            Type = slot.Type;
            ValueAt = st + slot.Value;
            FlagAt = At<uint8_t>(st, slot.Flag);
            TQXDataObject *nested = nullptr;
            switch (slot.Type) {
            case QX_ARRAY: {
                // The index may come from the path or from the call: "Codes.#3", "Codes.%" with
                // index 3 and plain "Codes" with index 3 all reach element 3. Plain "Codes"
                // without an index leaves k at 0xFFFF, which is out of range for every count.
                uint16_t k = index;
                if (cursor.Take(name, len))
                    k = ComponentIndex(name, len, index);
                if (k >= slot.Count) {
                    Kind = OutOfRange;
                    return;
                }
                // From here the caller sees the element, not the array: Type is the element type,
                // so TestData on an element reports for example QX_DWORD. With 4-byte elements,
                // index 3 gives Value + 12 for the value but Flag + 3 for the flag, as flags lie
                // one byte apart.
                Type = slot.Elem;
                ValueAt = slot.Size ? st + slot.Value + std::size_t(k) * slot.Size : nullptr;
                FlagAt += k;
                Kind = Value;
                return;
            }
            case QX_LIST:
            case QX_BUNDLE: {
                if (cursor.AtEnd()) {
                    Kind = Head;
                    return;
                }
                cursor.Take(name, len);
                const uint16_t k = ComponentIndex(name, len, index);
                TQXList *list = *At<TQXList *>(st, slot.Value);
                // A missing list is treated like an empty one: no index is in range.
                if (list == nullptr || k >= list->GetSize()) {
                    Kind = OutOfRange;
                    return;
                }
                TQXBasic *e = list->GetItem(k);
                const bool last = cursor.AtEnd();
                // When the path ends at the element, a request for the element or its data object
                // gives Element, while one for a scalar type finds nothing. A bundle answers such
                // requests, and an untyped one, with the element even if names follow. Flag
                // lookups have to walk on through those names, because the flag lies in the inner
                // object, so for them only the end of the path counts.
                bool element = last;
                if (!flagMode && slot.Type == QX_BUNDLE)
                    element = last || t == 0 || t == QX_BASIC || t == QX_DATAOBJECT;
                else if (!flagMode && last)
                    element = t == 0 || t == QX_BASIC || t == QX_DATAOBJECT || t == QX_DATAOBJECTREF;
                if (element) {
                    Kind = Element;
                    ElementObject = e;
                    return;
                }
                if (last)
                    return;
                nested = DataOf(e);
                // The call's index is used up by the first list on the way. In "Rows.%.Codes.%"
                // with index 2 the first "%" is 2, but the second names no element; a deeper index
                // has to be written out as "#n".
                index = 0xFFFF;
                break;
            }
            case QX_DATAOBJECT:
            case QX_DATAOBJECTREF:
                if (cursor.AtEnd()) {
                    Kind = Head;
                    return;
                }
                // The pointer is followed in the same way for owned objects and references. The
                // index is not used up here, so "Head.Codes.%" still applies it to the array.
                nested = *At<TQXDataObject *>(st, slot.Value);
                break;
            case QX_BASIC:
                // The walk ends at a Basic item whatever follows in the path, since what it holds
                // has no item layout to search.
                Kind = Head;
                return;
            default:
                if (IsSimpleType(slot.Type)) {
                    Kind = Value;
                    return;
                }
                Kind = NotFound;
                return;
            }
            // An item that holds no object ends the walk as NotFound. Nothing is created on the
            // way, so reading a path never changes the object.
            if (nested == nullptr) {
                Kind = NotFound;
                return;
            }
            // The walk goes on from the nested object itself, not from its FRoot, so a root set on
            // a nested object has no effect on paths that come from outside.
            auto *dco = dynamic_cast<TQXDataClassObject *>(nested);
            if (dco == nullptr) {
                Kind = Foreign;
                ForeignObject = nested;
                Rest = cursor.Next;
                Index = index;
                return;
            }
            obj = dco;
            Kind = NotFound;
        }
    }
};

// which is a selector, not a mask: 1 picks the default bit and 2 the initialised bit, and another
// number leaves flags as they are. Clearing the default bit of a fresh item turns 3 into 2.
uint8_t SetItemFlag(uint8_t flags, uint8_t which, bool on)
{
    uint8_t bit = 0;
    if (which == 1)
        bit = QX_FLAG_DEFAULT;
    else if (which == 2)
        bit = QX_FLAG_VALID;
    return on ? uint8_t(flags | bit) : uint8_t(flags & ~bit);
}

// Returns the masked bit itself, so a set initialised bit comes back as 2, not 1. Compare the
// result with zero.
uint8_t TestItemFlag(uint8_t flags, uint8_t which)
{
    if (which == 1)
        return flags & QX_FLAG_DEFAULT;
    if (which == 2)
        return flags & QX_FLAG_VALID;
    return 0;
}

// --- TQXDataObject: typed accessors -------------------------------------------------------

void *TQXDataObject::GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element)
{
    // The base version passes the request to GetData and checks no kinds, so a class relying on it
    // must itself return null for a code that does not match the value. element stays null here;
    // it is for objects whose lists can give an element that has no slot.
    element = nullptr;
    uint8_t t = code;
    return GetData(path, t, index);
}

namespace {

template <class T, int Code> T &TypedGet(TQXDataObject *obj, const char *path, uint16_t index, const T &noValue)
{
    // The reference leads straight into the object's storage, so writing through it changes the
    // item but none of its flags: IsDefault still answers as before. For the integer types the
    // no-value passed in is also what InitSlot writes, so a failed read looks the same as an item
    // that was never set.
    TQXBasic *element = nullptr;
    if (void *p = obj->GetTypedData(path, Code, index, element))
        return *static_cast<T *>(p);
    return Fallback<T, Code>(noValue);
}

template <class T, int Code> void TypedSet(TQXDataObject *obj, const char *path, uint16_t index, const T &value)
{
    // A path that is not found, an index out of range or a different kind drops the value without
    // a sign. Flags are not touched, so the item keeps its default bit.
    TQXBasic *element = nullptr;
    if (void *p = obj->GetTypedData(path, Code, index, element))
        *static_cast<T *>(p) = value;
}

// The object a String, Expression or File slot points to, or null.
template <class T> T *HeldObject(TQXDataObject *obj, const char *path, uint16_t index, uint8_t code)
{
    // Such a slot holds a pointer to an object on the heap, so there are two steps: the address of
    // the slot, then the pointer in it. The object stays in place when the storage block is
    // replaced by GrowStorage; a reference to the slot does not.
    TQXBasic *element = nullptr;
    void *p = obj->GetTypedData(path, code, index, element);
    return p ? *static_cast<T **>(p) : nullptr;
}

}  // namespace

bool &TQXDataObject::GetBool(const char *path, uint16_t index)
{
    return TypedGet<bool, QX_BOOL>(this, path, index, false);
}
uint8_t &TQXDataObject::GetByte(const char *path, uint16_t index)
{
    return TypedGet<uint8_t, QX_BYTE>(this, path, index, 0xFF);
}
uint16_t &TQXDataObject::GetWord(const char *path, uint16_t index)
{
    return TypedGet<uint16_t, QX_WORD>(this, path, index, 0xFFFF);
}
uint32_t &TQXDataObject::GetDword(const char *path, uint16_t index)
{
    return TypedGet<uint32_t, QX_DWORD>(this, path, index, 0xFFFFFFFFu);
}
uint64_t &TQXDataObject::GetQword(const char *path, uint16_t index)
{
    return TypedGet<uint64_t, QX_QWORD>(this, path, index, UINT64_MAX);
}
int8_t &TQXDataObject::GetInt8(const char *path, uint16_t index)
{
    return TypedGet<int8_t, QX_INT8>(this, path, index, INT8_MIN);
}
int16_t &TQXDataObject::GetInt16(const char *path, uint16_t index)
{
    return TypedGet<int16_t, QX_INT16>(this, path, index, INT16_MIN);
}
int32_t &TQXDataObject::GetInt32(const char *path, uint16_t index)
{
    return TypedGet<int32_t, QX_INT32>(this, path, index, INT32_MIN);
}
int64_t &TQXDataObject::GetInt64(const char *path, uint16_t index)
{
    return TypedGet<int64_t, QX_INT64>(this, path, index, INT64_MIN);
}
double &TQXDataObject::GetDouble(const char *path, uint16_t index)
{
    // NaN compares unequal to everything, itself included, so a failed read has to be tested with
    // isnan and not with ==.
    return TypedGet<double, QX_DOUBLE>(this, path, index, NaNValue);
}

TQXString &TQXDataObject::GetString(const char *path, uint16_t index)
{
    TQXString *s = HeldObject<TQXString>(this, path, index, QX_STRING);
    return s ? *s : StringFallback();
}

TQXString &TQXDataObject::GetBookCode(const char *path, uint16_t index)
{
    TQXString *s = HeldObject<TQXString>(this, path, index, QX_BOOKCODE);
    return s ? *s : StringFallback();
}

TQXRichTextStore *&TQXDataObject::GetRichString(const char *path, uint16_t index)
{
    // The caller gets the slot's own pointer, which the item owns. Storing another store through
    // this reference leaks the old one and makes the item delete the new one; SetRichString copies
    // the content instead.
    return TypedGet<TQXRichTextStore *, QX_RICHSTRING>(this, path, index, nullptr);
}
TQXRichTextStore *&TQXDataObject::GetRichText(const char *path, uint16_t index)
{
    return TypedGet<TQXRichTextStore *, QX_RICHTEXT>(this, path, index, nullptr);
}
TQXRichTextStore *&TQXDataObject::GetTemplate(const char *path, uint16_t index)
{
    return TypedGet<TQXRichTextStore *, QX_TEMPLATE>(this, path, index, nullptr);
}

TQXExpression &TQXDataObject::GetExpression(const char *path, uint16_t index)
{
    TQXExpression *e = HeldObject<TQXExpression>(this, path, index, QX_EXPRESSION);
    return e ? *e : ExpressionFallback();
}

TQXList *&TQXDataObject::GetList(const char *path, uint16_t index)
{
    return TypedGet<TQXList *, QX_LIST>(this, path, index, nullptr);
}
TQXList *&TQXDataObject::GetBundle(const char *path, uint16_t index)
{
    return TypedGet<TQXList *, QX_BUNDLE>(this, path, index, nullptr);
}

TQXDataClass *TQXDataObject::GetListClass(const char *path, uint16_t index)
{
    uint8_t t = QX_LISTCLASS;
    // The type is tested first because only a List item answers QX_LISTCLASS with a class. For
    // other items GetData would return the address of the value, and the cast below would turn
    // that into a bogus class pointer. The result may be null for a list that names no element
    // class.
    if (TestData(path, index) != QX_LIST)
        return nullptr;
    return static_cast<TQXDataClass *>(GetData(path, t, index));
}

void *&TQXDataObject::GetPointer(const char *path, uint16_t index)
{
    return TypedGet<void *, QX_POINTER>(this, path, index, nullptr);
}

TQXBasic *&TQXDataObject::GetBasic(const char *path, uint16_t index)
{
    TQXBasic *element = nullptr;
    if (void *p = GetTypedData(path, QX_BASIC, index, element))
        return *static_cast<TQXBasic **>(p);
    // A list element has no slot to refer to, so its pointer is handed out in the fallback
    // variable. Assigning to the returned reference then changes that variable and not the list.
    return Fallback<TQXBasic *, QX_BASIC>(element);
}

TQXFile *&TQXDataObject::GetFile(const char *path, uint16_t index)
{
    return TypedGet<TQXFile *, QX_FILE>(this, path, index, nullptr);
}

TQXDataObject *&TQXDataObject::GetDataObject(const char *path, uint16_t index)
{
    TQXBasic *element = nullptr;
    if (void *p = GetTypedData(path, QX_DATAOBJECT, index, element))
        return *static_cast<TQXDataObject **>(p);
    // For a list element this gives its data object through the fallback, so reading "Rows.#2"
    // works as for an ordinary item, but assigning to the reference does not replace the element.
    return Fallback<TQXDataObject *, QX_DATAOBJECT>(DataOf(element));
}

void TQXDataObject::SetBool(const char *path, bool value, uint16_t index)
{
    TypedSet<bool, QX_BOOL>(this, path, index, value);
}
void TQXDataObject::SetByte(const char *path, uint8_t value, uint16_t index)
{
    TypedSet<uint8_t, QX_BYTE>(this, path, index, value);
}
void TQXDataObject::SetWord(const char *path, uint16_t value, uint16_t index)
{
    TypedSet<uint16_t, QX_WORD>(this, path, index, value);
}
void TQXDataObject::SetDword(const char *path, uint32_t value, uint16_t index)
{
    TypedSet<uint32_t, QX_DWORD>(this, path, index, value);
}
void TQXDataObject::SetQword(const char *path, uint64_t value, uint16_t index)
{
    TypedSet<uint64_t, QX_QWORD>(this, path, index, value);
}
void TQXDataObject::SetInt8(const char *path, int8_t value, uint16_t index)
{
    TypedSet<int8_t, QX_INT8>(this, path, index, value);
}
void TQXDataObject::SetInt16(const char *path, int16_t value, uint16_t index)
{
    TypedSet<int16_t, QX_INT16>(this, path, index, value);
}
void TQXDataObject::SetInt32(const char *path, int32_t value, uint16_t index)
{
    TypedSet<int32_t, QX_INT32>(this, path, index, value);
}
void TQXDataObject::SetInt64(const char *path, int64_t value, uint16_t index)
{
    TypedSet<int64_t, QX_INT64>(this, path, index, value);
}
void TQXDataObject::SetDouble(const char *path, double value, uint16_t index)
{
    TypedSet<double, QX_DOUBLE>(this, path, index, value);
}

void TQXDataObject::SetString(const char *path, const TQXString &value, uint16_t index)
{
    if (TQXString *s = HeldObject<TQXString>(this, path, index, QX_STRING))
        *s = value;
}

void TQXDataObject::SetBookCode(const char *path, const TQXString &value, uint16_t index)
{
    if (TQXString *s = HeldObject<TQXString>(this, path, index, QX_BOOKCODE))
        *s = value;
}

void TQXDataObject::SetRichString(const char *path, const TQXRichTextStore *value, uint16_t index)
{
    // The content is copied into the store the item already has, so the caller keeps its own. A
    // null value changes nothing and does not clear the text, and a store is not assigned to
    // itself.
    TQXRichTextStore *store = HeldObject<TQXRichTextStore>(this, path, index, QX_RICHSTRING);
    if (store && value && store != value)
        store->Assign(*value);
}

void TQXDataObject::SetRichText(const char *path, const TQXRichTextStore *value, uint16_t index)
{
    TQXRichTextStore *store = HeldObject<TQXRichTextStore>(this, path, index, QX_RICHTEXT);
    if (store == nullptr || value == nullptr)
        return;
    if (store != value)
        store->Assign(*value);
    uint8_t t = QX_RICHTEXT;
    // Unlike SetRichString and the scalar setters, this also marks the text as no longer the
    // default, so IsDefault turns false. That happens even when value is the item's own store, as
    // when it was edited in place.
    if (uint8_t *flag = GetFlagData(path, t, index))
        *flag = SetItemFlag(*flag, 1, false);
}

void TQXDataObject::SetExpression(const char *path, const TQXExpression &value, uint16_t index)
{
    TQXExpression *e = HeldObject<TQXExpression>(this, path, index, QX_EXPRESSION);
    if (e && e != &value)
        *e = value;
}

namespace {

// Replaces an owned pointer in a slot, freeing what the slot held; a value the object
// cannot take is freed, since the caller handed it over.
template <class T> void StoreOwned(TQXDataObject *obj, const char *path, uint16_t index, uint8_t code, T *value,
                                   void (*free)(T *))
{
    // The null object is kept out because its GetTypedData succeeds and gives the address of a
    // shared dummy pointer. Storing there would free the dummy list, which is a member of
    // TEmptyDummies and was not allocated with new.
    TQXBasic *element = nullptr;
    void *p = obj->IsDataEmptyObject() ? nullptr : obj->GetTypedData(path, code, index, element);
    if (p == nullptr) {
        free(value);
        return;
    }
    T *&slot = *static_cast<T **>(p);
    // Setting the pointer the slot already holds must not free it, or the item would be left with
    // a deleted object. When another value arrives, the old one is gone on return, so pointers
    // taken earlier with GetList or GetTemplate are dead.
    if (slot != value) {
        free(slot);
        slot = value;
    }
}

void DeleteStore(TQXRichTextStore *store)
{
    delete store;
}

}  // namespace

void TQXDataObject::SetTemplate(const char *path, TQXRichTextStore *value, uint16_t index)
{
    StoreOwned<TQXRichTextStore>(this, path, index, QX_TEMPLATE, value, &DeleteStore);
}

void TQXDataObject::SetList(const char *path, TQXList *value, uint16_t index)
{
    StoreOwned<TQXList>(this, path, index, QX_LIST, value, &DeleteList);
}

void TQXDataObject::SetBundle(const char *path, TQXList *value, uint16_t index)
{
    StoreOwned<TQXList>(this, path, index, QX_BUNDLE, value, &DeleteList);
}

void TQXDataObject::SetPointer(const char *path, void *value, uint16_t index)
{
    TypedSet<void *, QX_POINTER>(this, path, index, value);
}

void TQXDataObject::SetBasic(const char *path, TQXBasic *value, uint16_t index)
{
    if (IsDataEmptyObject())
        return;
    TQXBasic *element = nullptr;
    void *p = GetTypedData(path, QX_BASIC, index, element);
    if (p == nullptr)
        return;
    TQXBasic *&slot = *static_cast<TQXBasic **>(p);
    // An object the reader or Assign made is owned by the item; a set one is not.
    if (uint8_t *owned = TQXPathResolver::OwnerByte(this, path, QX_BASIC, index, p)) {
        // After this call the item does not own its value, even when the same object is set again:
        // a copy that Assign had made then becomes the caller's to delete. An object set here has
        // to outlive its use through the item.
        if (*owned && slot != value)
            delete slot;
        *owned = 0;
    }
    slot = value;
}

void TQXDataObject::SetDataObject(const char *path, TQXDataObject *value, uint16_t index)
{
    // Leaves before the slot of the null object is reached, which is shared by everything its
    // thread reads from it. The value is not taken over in this case, so it stays with the caller.
    if (IsDataEmptyObject())
        return;
    TQXBasic *element = nullptr;
    void *p = GetTypedData(path, QX_DATAOBJECT, index, element);
    if (p == nullptr)
        return;
    TQXDataObject *&slot = *static_cast<TQXDataObject **>(p);
    if (uint8_t *owned = TQXPathResolver::OwnerByte(this, path, QX_DATAOBJECT, index, p)) {
        // The old object goes only if the item owned it and it is not the one being set. Whether
        // the new one is owned depends on the item, not on the caller: with a class named for the
        // item, the caller hands the object over and must not delete it.
        if (*owned && slot != value)
            delete slot;
        *owned = TQXPathResolver::ItemOwnsObject(this, path, index) ? 1 : 0;
    }
    slot = value;
}

uint8_t TQXDataObject::TestData(const char *path, uint16_t index)
{
    // Type 0 asks GetData to report what it finds. An array element reports its element type and a
    // list element QX_BASIC; an array named without an index is out of range and gives 0, just
    // like a missing item.
    uint8_t t = 0;
    return GetData(path, t, index) ? t : 0;
}

bool TQXDataObject::IsDefault(const char *path, uint16_t index)
{
    uint8_t t = 0;
    const uint8_t *flag = GetFlagData(path, t, index);
    // A path that leads to no flag gives false, so false does not prove that the item exists or
    // was set. List elements have no flag of their own and end here as well.
    return flag && (*flag & QX_FLAG_DEFAULT) != 0;
}

// --- TQXDataClassObject -----------------------------------------------------------------

TQXDataClassObject::TQXDataClassObject() : FRoot(this) {}

TQXDataClassObject::TQXDataClassObject(TQXDataClass *cls) : FRoot(this)
{
    if (cls != nullptr) {
        // Bind fills the slots with their plain starting values; the class's own init then runs on
        // top and may rely on every slot being ready. Bind never calls init itself, so each caller
        // that wants class defaults has to do so.
        Bind(cls, nullptr);
        if (cls->GetInit())
            cls->GetInit()(this);
    }
}

TQXDataClassObject::TQXDataClassObject(const TQXDataClassObject *other) : FRoot(this)
{
    if (other != nullptr && other->FClass != nullptr) {
        // Sharing the owner of an anonymous class keeps that layout alive for as long as either
        // object uses it. Init is not run: the values come from the other object, and items Assign
        // passes over keep their plain starting values.
        Bind(other->FClass, other->FOwnedClass);
        Assign(other);
    }
}

TQXDataClassObject::~TQXDataClassObject()
{
    // The purge has to happen in the body. FOwnedClass is a member and is released only after it,
    // so the layout that PurgeSlot reads is still there.
    PurgeData();
}

void TQXDataClassObject::Bind(TQXDataClass *cls, std::shared_ptr<TQXDataClass> owned)
{
    // The order counts: the old values are freed by the old layout, and only then may FOwnedClass
    // drop what could be the last hold on it. Taking owned by value lets a caller pass this
    // object's own FOwnedClass, as Assign does, without losing the class on the way.
    PurgeData();
    FClass = cls;
    FOwnedClass = std::move(owned);
    FRoot = this;
    if (cls != nullptr) {
        FStorage = AllocStorage(cls->GetStorageSize());
        Initialize();
    }
}

void TQXDataClassObject::Rebind(TQXDataClass *cls)
{
    // A fast way to reset an object that is used again with the same class: the block is kept, and
    // strings are emptied instead of deleted and allocated anew. With another class, a class the
    // object owns or no storage, it is an ordinary Bind. Like Bind, it does not run the class's
    // init.
    if (cls == nullptr || cls != FClass || FOwnedClass || FStorage == nullptr) {
        Bind(cls, nullptr);
        return;
    }
    FRoot = this;
    FAnonymousRead = false;
    const uint32_t n = cls->GetCount();
    for (uint32_t i = 0; i < n; ++i) {
        const TQXSlot &slot = cls->GetSlot(i);
        if (slot.Elem != QX_STRING && slot.Elem != QX_BOOKCODE) {
            InitSlot(i);
            continue;
        }
        std::byte *v = FStorage + slot.Value;
        for (uint32_t k = 0; k < slot.Count; ++k, v += slot.Size) {
            *At<uint8_t>(FStorage, slot.Flag + k) = QX_FLAG_DEFAULT | QX_FLAG_VALID;
            TQXString *&text = *reinterpret_cast<TQXString **>(v);
            // Only a string whose Block() is 16 is kept for another use. Others are replaced, so
            // afterwards every string in the object has the same Block() as a new one or 16.
            if (text != nullptr && text->Block() == 16)
                text->Clear();
            else {
                delete text;
                text = new TQXString;
            }
        }
        if (slot.Owner != 0)
            *At<uint8_t>(FStorage, slot.Owner) = 0;
    }
}

void TQXDataClassObject::Swap(TQXDataClassObject &other) noexcept
{
    std::swap(FAnonymousRead, other.FAnonymousRead);
    std::swap(FStorage, other.FStorage);
    std::swap(FClass, other.FClass);
    std::swap(FOwnedClass, other.FOwnedClass);
    // Roots are not exchanged. A root that pointed to its own object would otherwise point to the
    // other one after the swap, so both start again from themselves and a root set earlier is
    // lost.
    FRoot = this;
    other.FRoot = &other;
}

void TQXDataClassObject::Initialize(bool lastOnly)
{
    if (FStorage == nullptr || FClass == nullptr)
        return;
    const uint32_t n = FClass->GetCount();
    // Used after one item was added: the last slot alone is filled, so the values before it are
    // left as they are.
    if (lastOnly) {
        if (n != 0)
            InitSlot(n - 1);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        InitSlot(i);
}

void TQXDataClassObject::Renew()
{
    if (FStorage == nullptr || FClass == nullptr)
        return;
    // Brings every item back to its class defaults without a new block. Single strings and lists
    // keep their objects and are emptied, so pointers to them stay good; every other item goes
    // through InitSlot, which deletes and makes anew. Unlike Rebind this ends with the class's
    // init.
    FRoot = this;
    const uint32_t n = FClass->GetCount();
    for (uint32_t i = 0; i < n; ++i) {
        const TQXSlot &slot = FClass->GetSlot(i);
        const bool text = slot.Elem == QX_STRING || slot.Elem == QX_BOOKCODE;
        const bool list = slot.Type != QX_ARRAY && (slot.Elem == QX_LIST || slot.Elem == QX_BUNDLE);
        void *held = text || list ? *reinterpret_cast<void **>(FStorage + slot.Value) : nullptr;
        // Arrays with several elements are left to InitSlot, which handles each element; held
        // covers element 0 only. An array of lists never counts as a list here, because such
        // arrays hold no lists of their own.
        if (held == nullptr || slot.Count != 1) {
            InitSlot(i);
            continue;
        }
        *At<uint8_t>(FStorage, slot.Flag) = QX_FLAG_DEFAULT | QX_FLAG_VALID;
        if (text)
            static_cast<TQXString *>(held)->Clear();
        else
            static_cast<TQXList *>(held)->Clear();
    }
    if (FClass->GetInit())
        FClass->GetInit()(this);
}

void TQXDataClassObject::InitSlot(uint32_t position)
{
    const TQXSlot &slot = FClass->GetSlot(position);
    if (slot.Type == QX_NONE || slot.Type == QX_LISTCLASS)
        return;
    // Freeing first lets this be called on a slot in use without a leak. On a new block it does
    // nothing, as all pointers there are zero.
    PurgeSlot(position);
    const bool array = slot.Type == QX_ARRAY;
    std::byte *v = FStorage + slot.Value;
    // Values advance by the element size and flags by one byte. Every element starts with both
    // bits set, so a fresh item is at once valid and default, and its flag byte is 3.
    for (uint32_t k = 0; k < slot.Count; ++k, v += slot.Size) {
        *At<uint8_t>(FStorage, slot.Flag + k) = QX_FLAG_DEFAULT | QX_FLAG_VALID;
        switch (slot.Elem) {
        case QX_BOOL: *reinterpret_cast<bool *>(v) = false; break;
        // Integers start at the value their accessor returns for a failed read, which leaves that
        // number unusable as real data: a byte of 255 cannot be told from one never set.
        case QX_BYTE: *reinterpret_cast<uint8_t *>(v) = 0xFF; break;
        case QX_WORD: *reinterpret_cast<uint16_t *>(v) = 0xFFFF; break;
        case QX_DWORD: *reinterpret_cast<uint32_t *>(v) = 0xFFFFFFFFu; break;
        case QX_INT8: *reinterpret_cast<int8_t *>(v) = INT8_MIN; break;
        case QX_INT16: *reinterpret_cast<int16_t *>(v) = INT16_MIN; break;
        case QX_INT32: *reinterpret_cast<int32_t *>(v) = INT32_MIN; break;
        case QX_INT64: *reinterpret_cast<int64_t *>(v) = INT64_MIN; break;
        case QX_QWORD: *reinterpret_cast<uint64_t *>(v) = UINT64_MAX; break;
        // An item starts at 0.0, an array element at the no-value NaN.
        case QX_DOUBLE: *reinterpret_cast<double *>(v) = array ? NaNValue : 0.0; break;
        case QX_STRING:
        case QX_BOOKCODE: *reinterpret_cast<TQXString **>(v) = new TQXString; break;
        case QX_RICHSTRING:
        case QX_RICHTEXT:
        case QX_TEMPLATE: *reinterpret_cast<TQXRichTextStore **>(v) = CreateRichTextStore().release(); break;
        case QX_EXPRESSION: *reinterpret_cast<TQXExpression **>(v) = new TQXExpression; break;
        case QX_FILE: *reinterpret_cast<TQXFile **>(v) = new TQXFile; break;
        case QX_LIST:
        case QX_BUNDLE:
            // Arrays of lists hold nothing of their own.
            *reinterpret_cast<TQXList **>(v) = array ? nullptr : new TQXList;
            break;
        default:
            // The size test keeps types that store nothing from writing a pointer over the slot
            // that follows. Pointers, references, objects and Basic values start as null; nested
            // objects are made later by CreateDataObject, SetDataObject or Assign.
            if (slot.Size == sizeof(void *))
                *reinterpret_cast<void **>(v) = nullptr;
            break;
        }
    }
    if (slot.Owner != 0)
        *At<uint8_t>(FStorage, slot.Owner) = 0;
}

void TQXDataClassObject::PurgeSlot(uint32_t position)
{
    const TQXSlot &slot = FClass->GetSlot(position);
    const bool array = slot.Type == QX_ARRAY;
    std::byte *v = FStorage + slot.Value;
    for (uint32_t k = 0; k < slot.Count; ++k, v += slot.Size) {
        switch (slot.Elem) {
        case QX_STRING:
        // Each pointer is set to null as it is taken out, so a second purge of the slot deletes
        // nothing twice. InitSlot and CreateDataObject depend on this.
        case QX_BOOKCODE: delete std::exchange(*reinterpret_cast<TQXString **>(v), nullptr); break;
        case QX_RICHSTRING:
        case QX_RICHTEXT:
        case QX_TEMPLATE: delete std::exchange(*reinterpret_cast<TQXRichTextStore **>(v), nullptr); break;
        case QX_EXPRESSION: delete std::exchange(*reinterpret_cast<TQXExpression **>(v), nullptr); break;
        case QX_FILE: delete std::exchange(*reinterpret_cast<TQXFile **>(v), nullptr); break;
        case QX_LIST:
        case QX_BUNDLE:
            if (!array)
                delete std::exchange(*reinterpret_cast<TQXList **>(v), nullptr);
            break;
        case QX_DATAOBJECT:
        case QX_BASIC:
            if (!array) {
                // The owner byte decides between deleting and merely forgetting the object.
                // Reading it is limited to single items, since an array's objects are not owned.
                // QX_DATAOBJECTREF and QX_POINTER go to the default case: their targets belong to
                // someone else.
                uint8_t &owned = *At<uint8_t>(FStorage, slot.Owner);
                TQXBasic *held = slot.Elem == QX_BASIC
                                     ? std::exchange(*reinterpret_cast<TQXBasic **>(v), nullptr)
                                     : std::exchange(*reinterpret_cast<TQXDataObject **>(v), nullptr);
                if (owned)
                    delete held;
                owned = 0;
            }
            break;
        default:
            break;
        }
    }
}

void TQXDataClassObject::PurgeData()
{
    if (FStorage == nullptr)
        return;
    // The slots have to be emptied before the block goes, because operator delete runs no
    // destructors and the heap objects would leak. FClass is left set, so a caller that drops the
    // class clears it afterwards, as SetDataClass does.
    if (FClass != nullptr) {
        const uint32_t n = FClass->GetCount();
        for (uint32_t i = 0; i < n; ++i)
            PurgeSlot(i);
    }
    ::operator delete(FStorage);
    FStorage = nullptr;
    FRoot = this;
}

uint32_t TQXDataClassObject::InsertItem(DataItem *item)
{
    if (FClass == nullptr)
        return 0;
    // Both sizes must be read before the class takes the item: GrowStorage needs the old count to
    // see whether anything was added and the old size to copy no more than the old block holds.
    const uint32_t before = FClass->GetCount();
    const uint32_t oldSize = FClass->GetStorageSize();
    const uint32_t offset = FClass->InsertItem(item);
    GrowStorage(before, oldSize);
    return offset;
}

uint32_t TQXDataClassObject::InsertItem(const char *name, uint8_t type, TQXItemParam param, uint16_t count)
{
    if (FClass == nullptr)
        return 0;
    const uint32_t before = FClass->GetCount();
    const uint32_t oldSize = FClass->GetStorageSize();
    const uint32_t offset = FClass->InsertItem(name, type, param, count);
    GrowStorage(before, oldSize);
    return offset;
}

// Room for an item just added to the class: items are appended to the storage layout, so
// the old contents keep their offsets.
void TQXDataClassObject::GrowStorage(uint32_t itemsBefore, uint32_t oldSize)
{
    // An unchanged count means the class did not add the item, and the block stays. Only this
    // object's block grows, so the layout must not be in use by other objects that already have
    // storage.
    if (FClass->GetCount() == itemsBefore || FStorage == nullptr)
        return;
    std::byte *grown = AllocStorage(FClass->GetStorageSize());
    // The bytes are moved as they are, pointers included, so the old block is released without
    // purging; purging it would delete objects the new block now owns. References to scalar items
    // taken before this point are dead afterwards, while a TQXString got from GetString stays
    // where it was.
    std::memcpy(grown, FStorage, oldSize);
    ::operator delete(FStorage);
    FStorage = grown;
    // Fills the last slot only, so exactly one item may be added between two calls.
    Initialize(true);
}

void TQXDataClassObject::SetRoot(const char *path, uint16_t index)
{
    // The reset comes first so that path is looked up from this object and not from the root set
    // before. If the path leads to no data-class object, the root stays here. The nested object is
    // only borrowed: when the item holding it is replaced, the root has to be set again.
    FRoot = this;
    if (path == nullptr)
        return;
    if (auto *nested = dynamic_cast<TQXDataClassObject *>(GetDataObject(path, index)))
        FRoot = nested;
}

void TQXDataClassObject::SetDataClass(TQXDataClass *cls)
{
    FRoot = this;
    if (cls == nullptr) {
        // Values go before the class, and the class pointer before the shared owner is released,
        // so nothing ever points to a layout that is gone.
        PurgeData();
        FClass = nullptr;
        FOwnedClass.reset();
        return;
    }
    // The same class keeps all its data; only the root was reset above.
    if (cls == FClass)
        return;
    TQXDataClassObject old;
    // The old values move into a local object together with their class and its owner, so they can
    // still be read after this object has taken the new layout. Items with the same name and type
    // are carried over by Assign; new items keep what init gave them, and the remaining old ones
    // are freed with the local.
    Swap(old);
    Bind(cls, nullptr);
    if (cls->GetInit())
        cls->GetInit()(this);
    if (!old.IsEmpty())
        Assign(&old);
}

void TQXDataClassObject::CreateDataObject(const char *path, uint16_t /*index*/)
{
    TQXDataClassObject *root = FRoot;
    if (root->IsEmpty() || path == nullptr)
        return;
    // The path is taken as one item name in the root's class and is not split at full stops, so a
    // nested item needs SetRoot first.
    const int32_t pos = root->FClass->FindItem(path, std::strlen(path), 0);
    if (pos < 0)
        return;
    const TQXSlot &slot = root->FClass->GetSlot(static_cast<uint32_t>(pos));
    TQXDataClass *cls = root->FClass->GetItem(static_cast<uint32_t>(pos))->param.Class;
    if (slot.Type != QX_DATAOBJECT || cls == nullptr)
        return;
    // The new object is built before the old one is purged. If building it throws, the item keeps
    // what it had. Its constructor runs the class's init, so it arrives with class defaults, and
    // the owner byte then makes the item delete it later.
    auto fresh = std::make_unique<TQXDataClassObject>(cls);
    root->PurgeSlot(static_cast<uint32_t>(pos));
    *At<TQXDataObject *>(root->FStorage, slot.Value) = fresh.release();
    *At<uint8_t>(root->FStorage, slot.Owner) = 1;
}

void *TQXDataClassObject::GetData(const char *path, uint8_t &type, uint16_t index)
{
    TQXPathResolver r;
    r.Resolve(FRoot, path, type, index, false);
    return DataOfResolved(r, type);
}

void *TQXDataClassObject::GetDataAt(const char *path, uint32_t &position, uint8_t &type, uint16_t index)
{
    TQXPathResolver r;
    // The position serves the caller as a memory between calls: a loop reading the same item from
    // many objects of one class gets the name tried there first. A failed look-up leaves it
    // unchanged.
    r.FirstPosition = position;
    r.Resolve(FRoot, path, type, index, false);
    position = r.FirstPosition;
    return DataOfResolved(r, type);
}

void *TQXDataClassObject::DataOfResolved(TQXPathResolver &r, uint8_t &type)
{
    switch (r.Kind) {
    case TQXPathResolver::Value:
        // A type given by the caller is left as it is and not compared with the item, so the
        // caller has to know what the address points to. GetTypedData is the way that checks.
        if (type == 0)
            type = r.Type;
        return r.ValueAt;
    case TQXPathResolver::Head:
        // QX_LISTCLASS is a question, not a value type: the answer is the element class itself,
        // not the address of a slot.
        if (r.Type == QX_LIST && type == QX_LISTCLASS)
            return r.Item->param.Class;
        if (type == 0)
            type = r.Type;
        return r.ValueAt;
    case TQXPathResolver::Element:
        if (type == 0 || type == QX_BASIC) {
            type = QX_BASIC;
            // The other cases return the address of a slot, this one the element object itself.
            // Code that dereferences the result once more, as typed accessors do, must therefore
            // not come this way; GetTypedData reports elements through a separate argument.
            return r.ElementObject;
        }
        if (type == QX_DATAOBJECT || type == QX_DATAOBJECTREF)
            return DataOf(r.ElementObject);
        return nullptr;
    case TQXPathResolver::Foreign:
        // The other object resolves what is left of the path by its own rules, with the index only
        // if no list has used it yet.
        return r.ForeignObject->GetData(r.Rest, type, r.Index);
    default:
        return nullptr;
    }
}

void *TQXDataClassObject::GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element)
{
    element = nullptr;
    TQXPathResolver r;
    r.Resolve(FRoot, path, code, index, false);
    switch (r.Kind) {
    case TQXPathResolver::Value:
    case TQXPathResolver::Head:
        // The check that makes the accessors' casts valid: the caller will read the bytes at
        // ValueAt as the C++ type of code. For an array element r.Type is the element type, so
        // GetDword works on an element of a QX_DWORD array.
        return KindOf(r.Type) == KindOf(code) ? r.ValueAt : nullptr;
    case TQXPathResolver::Element:
        // The element goes out through the argument and the result stays null, so that GetBasic
        // and GetDataObject can tell a real slot from an object without one.
        if (code == QX_BASIC || code == QX_DATAOBJECT || code == QX_DATAOBJECTREF)
            element = r.ElementObject;
        return nullptr;
    case TQXPathResolver::Foreign:
        return r.ForeignObject->GetTypedData(r.Rest, code, r.Index, element);
    default:
        return nullptr;
    }
}

namespace {

// The position of the item in the class, tried first where place says it was last (see
// TQXDataMirror::SimpleItem); -1 when the class has none of that name.
int32_t PlaceOf(const TQXDataClass *cls, const char *name, std::size_t len, std::atomic<uint64_t> &place)
{
    constexpr uint64_t kClassBits = 0xFFFFFFFFFFFFull;
    const uint64_t last = place.load(std::memory_order_relaxed);
    // The packed word holds the low 48 bits of the class address and, above them, the position:
    // position 5 adds 5 << 48. As both sit in one atomic word, a thread never sees the class of
    // one store with the position of another, and relaxed order is enough because an outdated word
    // costs only a new look-up.
    auto position = static_cast<uint32_t>(last >> 48);
    const auto key = reinterpret_cast<std::uintptr_t>(cls) & kClassBits;
    // On a match the name is not compared at all. A place must therefore belong to one item name
    // for good; sharing it between two names would return the wrong item.
    if ((last & kClassBits) == key && position < cls->GetCount())
        return static_cast<int32_t>(position);
    const int32_t found = cls->FindItem(name, len, position);
    if (found < 0)
        return found;
    position = static_cast<uint32_t>(found);
    // an anonymous class may go and another come at its address: only its position is kept
    const uint64_t kept = (cls->GetDataClassId() != nullptr ? key : 0) | (uint64_t(position) << 48);
    // A position above 65535 does not fit in the upper 16 bits and would be cut to a wrong one, so
    // nothing is remembered for it and each call searches by name.
    place.store(position <= 0xFFFF ? kept : 0, std::memory_order_relaxed);
    return found;
}

// The simple value name (len bytes) in storage of class cls as a typed accessor with code
// reads it, or null; an item that is no simple value is read by path from object.
void *ValueIn(TQXDataObject *object, const char *path, const TQXDataClass *cls, std::byte *storage, const char *name,
              std::size_t len, uint8_t code, std::atomic<uint64_t> &place)
{
    const int32_t position = PlaceOf(cls, name, len, place);
    if (position < 0)
        return nullptr;
    const TQXSlot &slot = cls->GetSlot(static_cast<uint32_t>(position));
    // Objects, lists, arrays and Basic items follow rules that depend on the path and requested
    // type, so they go back to the full walk from object. path must lead there to the same item as
    // name does in cls.
    if (!IsSimpleType(slot.Type)) {
        TQXBasic *element = nullptr;
        return object->GetTypedData(path, code, 0xFFFF, element);
    }
    // The same test as in GetTypedData, so the short way and the path way accept the same codes.
    return KindOf(slot.Type) == KindOf(code) ? storage + slot.Value : nullptr;
}

}  // namespace

void *TQXDataMirror::SimpleItem(TQXDataObject *object, const char *name, std::size_t len, uint8_t code,
                                std::atomic<uint64_t> &place)
{
    TQXBasic *element = nullptr;
    // an exact data-class object; a subclass may read its items its own way
    if (object->_get_class_desc() != TQXDataClassObject::class_desc)
        return object->GetTypedData(name, code, 0xFFFF, element);
    TQXDataClassObject *root = static_cast<TQXDataClassObject *>(object)->FRoot;
    const TQXDataClass *cls = root->FClass;
    if (cls == nullptr || root->FStorage == nullptr)
        return nullptr;
    return ValueIn(object, name, cls, root->FStorage, name, len, code, place);
}

void *TQXDataMirror::NestedItem(TQXDataObject *object, const char *path, std::size_t headLen, uint8_t code,
                                std::atomic<uint64_t> &headPlace, std::atomic<uint64_t> &place)
{
    TQXBasic *element = nullptr;
    if (object->_get_class_desc() != TQXDataClassObject::class_desc)
        return object->GetTypedData(path, code, 0xFFFF, element);
    TQXDataClassObject *root = static_cast<TQXDataClassObject *>(object)->FRoot;
    const TQXDataClass *cls = root->FClass;
    if (cls == nullptr || root->FStorage == nullptr)
        return nullptr;
    const int32_t head = PlaceOf(cls, path, headLen, headPlace);
    if (head < 0)
        return nullptr;
    const TQXSlot &headSlot = cls->GetSlot(static_cast<uint32_t>(head));
    // Only an object or reference item can be entered directly. Another kind of head leaves nested
    // null, and the walk by path below decides what the request means.
    TQXDataObject *nested = headSlot.Type == QX_DATAOBJECT || headSlot.Type == QX_DATAOBJECTREF
                                ? *At<TQXDataObject *>(root->FStorage, headSlot.Value)
                                : nullptr;
    // the nested object is walked as the path resolver walks it: its own class and storage
    if (nested == nullptr || nested->_get_class_desc() != TQXDataClassObject::class_desc)
        return object->GetTypedData(path, code, 0xFFFF, element);
    auto *inner = static_cast<TQXDataClassObject *>(nested);
    // path[headLen] must be the full stop between the two names. For "Head.Item" headLen is 4, so
    // the tail starts at index 5 with "Item".
    const char *tail = path + headLen + 1;
    if (inner->FClass == nullptr || inner->FStorage == nullptr)
        return nullptr;
    // The inner class and storage serve the direct read, while object and the whole path are
    // passed for the case that the item is not simple: that walk has to start again from the outer
    // root.
    return ValueIn(object, path, inner->FClass, inner->FStorage, tail, std::strlen(tail), code, place);
}

uint8_t *TQXDataClassObject::GetFlagData(const char *path, uint8_t &type, uint16_t index)
{
    TQXPathResolver r;
    // The flag mode lets the walk pass through a bundle element to the item named after it.
    // Without it an untyped request, such as the one from IsDefault, would stop at the element,
    // which has no flag byte.
    r.Resolve(FRoot, path, type, index, true);
    switch (r.Kind) {
    case TQXPathResolver::Value:
    case TQXPathResolver::Head:
        // QX_LISTCLASS names no stored value, so it has no flag.
        if (r.Type == QX_LIST && type == QX_LISTCLASS)
            return nullptr;
        if (type == 0)
            type = r.Type;
        return r.FlagAt;
    case TQXPathResolver::Foreign:
        return r.ForeignObject->GetFlagData(r.Rest, type, r.Index);
    default:
        return nullptr;
    }
}

uint16_t TQXDataClassObject::GetRichTextDefaultEC(const char *path, uint16_t index)
{
    TQXPathResolver r;
    // Asked with type 0 in flag mode so that a path through a bundle reaches the inner item. The
    // result is the low 16 bits of the item's parameter number; 0 means the item exists but the
    // index does not, and 0xFFFF that the path names no value.
    r.Resolve(FRoot, path, 0, index, true);
    switch (r.Kind) {
    case TQXPathResolver::Value:
        return static_cast<uint16_t>(r.Item->param.Number);
    case TQXPathResolver::OutOfRange:
        return 0;
    case TQXPathResolver::Foreign:
        return r.ForeignObject->GetRichTextDefaultEC(r.Rest, r.Index);
    default:
        return 0xFFFF;
    }
}

void TQXDataClassObject::BasicAssign(const TQXBasic *other)
{
    auto *source = dynamic_cast<const TQXDataClassObject *>(other);
    // An object of another class is ignored without a sign, and self-assignment is stopped here
    // before anything is changed.
    if (source == nullptr || source == this)
        return;
    // A bundle element made empty through the class registry takes the source's class first.
    if (IsEmpty() && !source->IsEmpty())
        Bind(source->FClass, source->FOwnedClass);
    Assign(source);
}

namespace {

// The list that a List or Bundle item copies into, element by element.
void AssignListElements(TQXList *target, const TQXList *source, TQXDataClass *elementClass, bool bundle)
{
    // Works in three steps: elements both lists have are assigned in place, surplus ones are
    // removed, missing ones are added as copies. With 3 elements in the target and 5 in the
    // source, 3 are assigned and 2 added; with 5 and 2, 2 are assigned and 3 removed. Elements
    // assigned in place keep their addresses.
    const uint16_t m = std::min(target->GetSize(), source->GetSize());
    for (uint16_t i = 0; i < m; ++i) {
        TQXBasic *dst = target->GetItem(i);
        TQXBasic *src = source->GetItem(i);
        auto *dstData = bundle ? nullptr : dynamic_cast<TQXDataObject *>(dst);
        auto *srcData = bundle ? nullptr : dynamic_cast<TQXDataObject *>(src);
        if (dstData && srcData)
            dstData->Assign(srcData);
        else if (dst && src)
            dst->BasicAssign(src);
    }
    // Removing from the end keeps the positions of the elements just assigned.
    while (target->GetSize() > source->GetSize())
        target->Remove(static_cast<uint16_t>(target->GetSize() - 1));
    for (uint16_t i = m; i < source->GetSize(); ++i) {
        TQXBasic *src = source->GetItem(i);
        std::unique_ptr<TQXBasic> fresh;
        if (bundle) {
            // Bundle elements may differ in class, so each copy is created from its source
            // element's own class. If no instance can be made, the element is passed over and the
            // target ends up shorter.
            fresh.reset(TQXClass(src).CreateInstance());
            if (fresh)
                fresh->BasicAssign(src);
        } else {
            auto *srcObject = dynamic_cast<const TQXDataClassObject *>(src);
            if (elementClass != nullptr) {
                auto obj = std::make_unique<TQXDataClassObject>(elementClass);
                // An element that is no data object becomes null in the cast, and assigning null
                // gives the class defaults. The new element is added all the same, so positions
                // still agree with the source.
                obj->Assign(dynamic_cast<const TQXDataObject *>(src));
                fresh = std::move(obj);
            } else if (srcObject != nullptr) {
                // An anonymous layout names no element class: the copy keeps the source's.
                fresh = std::make_unique<TQXDataClassObject>(srcObject);
            }
        }
        if (fresh) {
            // The pointer is released only after Insert has returned, so an exception thrown in it
            // does not leak the element.
            target->Insert(fresh.get());
            fresh.release();
        }
    }
}

}  // namespace

void TQXDataClassObject::Assign(const TQXDataObject *source)
{
    if (source == nullptr) {
        // Null means a reset: every value is dropped, a fresh block is bound to the same class and
        // the class's init runs again. An object without a class has nothing to reset.
        if (FClass == nullptr)
            return;
        Bind(FClass, FOwnedClass);
        if (FClass->GetInit())
            FClass->GetInit()(this);
        return;
    }
    auto *src = dynamic_cast<const TQXDataClassObject *>(source);
    if (src == nullptr || src == this || IsEmpty() || src->IsEmpty())
        return;
    const TQXDataClass *srcClass = src->FClass;
    const uint32_t n = FClass->GetCount();
    uint32_t hint = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const DataItem *item = FClass->GetItem(i);
        const int32_t sp = srcClass->FindItem(item->name, std::strlen(item->name), hint);
        if (sp < 0)
            continue;
        // Layouts mostly run in the same order, so the search starts just after the last match.
        // With source items a, x, b, c and target items a, b, c, only b is not found at the hint;
        // after it the hint is 3 and c is hit at once.
        hint = static_cast<uint32_t>(sp) + 1;
        const TQXSlot &d = FClass->GetSlot(i);
        const TQXSlot &s = srcClass->GetSlot(static_cast<uint32_t>(sp));
        // Types must be identical here, which is stricter than the kinds of the accessors: a
        // QX_INT32 item is not widened to QX_INT64, and the target keeps its value.
        if (d.Type != s.Type)
            continue;
        if (!(*At<uint8_t>(FStorage, d.Flag) & QX_FLAG_VALID) || !(*At<uint8_t>(src->FStorage, s.Flag) & QX_FLAG_VALID))
            continue;
        // a value the user made his own stays his: a copy marked default would be replaced by
        // the default the next time its page is shown
        const auto copyDefaultBits = [&](uint32_t count) {
            for (uint32_t k = 0; k < count; ++k) {
                uint8_t &flag = *At<uint8_t>(FStorage, d.Flag + k);
                flag = static_cast<uint8_t>((flag & ~QX_FLAG_DEFAULT) |
                                            (*At<uint8_t>(src->FStorage, s.Flag + k) & QX_FLAG_DEFAULT));
            }
        };
        std::byte *dv = FStorage + d.Value;
        std::byte *sv = src->FStorage + s.Value;
        if (d.Type == QX_ARRAY) {
            if (d.Elem != s.Elem || d.Size == 0)
                continue;
            // Only the elements both arrays have are copied. With 10 in the target and 4 in the
            // source, elements 4 to 9 keep their values and flags.
            const uint32_t m = std::min(d.Count, s.Count);
            copyDefaultBits(m);
            switch (d.Elem) {
            case QX_STRING:
            case QX_BOOKCODE:
                // Each slot owns its object, so the contents are copied one by one. Copying the
                // pointers would leave two items deleting the same object.
                for (uint32_t k = 0; k < m; ++k)
                    *reinterpret_cast<TQXString **>(dv)[k] = *reinterpret_cast<TQXString **>(sv)[k];
                break;
            case QX_RICHSTRING:
            case QX_RICHTEXT:
            case QX_TEMPLATE:
                for (uint32_t k = 0; k < m; ++k)
                    reinterpret_cast<TQXRichTextStore **>(dv)[k]->Assign(*reinterpret_cast<TQXRichTextStore **>(sv)[k]);
                break;
            case QX_EXPRESSION:
                for (uint32_t k = 0; k < m; ++k)
                    *reinterpret_cast<TQXExpression **>(dv)[k] = *reinterpret_cast<TQXExpression **>(sv)[k];
                break;
            case QX_FILE:
                for (uint32_t k = 0; k < m; ++k)
                    *reinterpret_cast<TQXFile **>(dv)[k] = *reinterpret_cast<TQXFile **>(sv)[k];
                break;
            case QX_POINTER:
                // The addresses themselves are copied, as pointer elements are not owned by either
                // side.
                std::memcpy(dv, sv, std::size_t(m) * d.Size);
                break;
            default:
                if (QXScalarSize(d.Elem) != 0) {
                    // Scalars go with their flag bytes.
                    std::memcpy(dv, sv, std::size_t(m) * d.Size);
                    std::memcpy(FStorage + d.Flag, src->FStorage + s.Flag, m);
                }
                break;
            }
            continue;
        }
        copyDefaultBits(1);
        if (QXScalarSize(d.Type) != 0) {
            std::memcpy(dv, sv, d.Size);
            continue;
        }
        switch (d.Type) {
        case QX_STRING:
        case QX_BOOKCODE:
            **reinterpret_cast<TQXString **>(dv) = **reinterpret_cast<TQXString **>(sv);
            break;
        case QX_EXPRESSION:
            **reinterpret_cast<TQXExpression **>(dv) = **reinterpret_cast<TQXExpression **>(sv);
            break;
        case QX_FILE:
            **reinterpret_cast<TQXFile **>(dv) = **reinterpret_cast<TQXFile **>(sv);
            break;
        case QX_RICHSTRING:
        case QX_RICHTEXT:
        case QX_TEMPLATE: {
            TQXRichTextStore *&target = *reinterpret_cast<TQXRichTextStore **>(dv);
            const TQXRichTextStore *from = *reinterpret_cast<TQXRichTextStore **>(sv);
            if (target == nullptr)
                target = CreateRichTextStore().release();
            // A source item without a store counts as empty text and clears the target; for lists
            // and nested objects a missing source leaves the target alone.
            if (from)
                target->Assign(*from);
            else
                target->Clear();
            break;
        }
        case QX_LIST:
        case QX_BUNDLE: {
            TQXList *&target = *reinterpret_cast<TQXList **>(dv);
            const TQXList *from = *reinterpret_cast<TQXList **>(sv);
            if (from == nullptr)
                break;
            if (target == nullptr)
                target = new TQXList;
            AssignListElements(target, from, item->param.Class, d.Type == QX_BUNDLE);
            break;
        }
        case QX_DATAOBJECT: {
            TQXDataObject *from = *reinterpret_cast<TQXDataObject **>(sv);
            if (from == nullptr)
                break;
            TQXDataObject *&target = *reinterpret_cast<TQXDataObject **>(dv);
            if (target == nullptr) {
                TQXDataClass *cls = item->param.Class;
                if (cls == nullptr) {
                    if (auto *fromObject = dynamic_cast<TQXDataClassObject *>(from))
                        cls = fromObject->FClass;
                }
                target = new TQXDataClassObject(cls);
                *At<uint8_t>(FStorage, d.Owner) = 1;
            }
            // An object that was already there keeps its own class and takes over the items whose
            // names and types agree, so it is converted and not replaced.
            target->Assign(from);
            break;
        }
        case QX_BASIC: {
            TQXBasic *&target = *reinterpret_cast<TQXBasic **>(dv);
            const TQXBasic *from = *reinterpret_cast<TQXBasic **>(sv);
            uint8_t &owned = *At<uint8_t>(FStorage, d.Owner);
            // The copy is made before the old value is deleted, so it comes out right even if both
            // items hold the same object. A null source empties the target. The copy belongs to
            // this item, unlike an object given to SetBasic.
            TQXBasic *copy = from ? from->Duplicate() : nullptr;
            if (owned)
                delete target;
            target = copy;
            owned = copy ? 1 : 0;
            break;
        }
        // Single pointers and object references come here: the target keeps its own, although the
        // default bit has already been taken from the source.
        default:
            break;
        }
    }
}

bool TQXDataClassObject::AssignsAsIs() const
{
    // Tells whether assigning this object to a fresh one of the same class would give the same
    // content, so that a caller could use it as it stands. It must follow every rule of Assign: an
    // item type that Assign begins or stops copying has to change here too. An anonymous or owned
    // class, or a root set elsewhere, rules it out at once.
    if (FClass == nullptr || FStorage == nullptr || FOwnedClass || FClass->GetDataClassId() == nullptr || FRoot != this)
        return false;
    const uint32_t n = FClass->GetCount();
    for (uint32_t i = 0; i < n; ++i) {
        const TQXSlot &slot = FClass->GetSlot(i);
        if (slot.Type == QX_NONE || slot.Type == QX_LISTCLASS)
            continue;  // no flag, no value: Assign passes over them
        // Assign copies only valid items. It keeps the target's fresh default bit, which
        // would mark the appraiser's own text as a default to be replaced: that bit is kept
        // as it is here, so it does not count.
        for (uint32_t k = 0; k < slot.Count; ++k)
            if ((*At<uint8_t>(FStorage, slot.Flag + k) & ~QX_FLAG_DEFAULT) != QX_FLAG_VALID)
                return false;
        if (slot.Count == 0 && *At<uint8_t>(FStorage, slot.Flag) != 0)
            return false;
        std::byte *v = FStorage + slot.Value;
        if (slot.Type == QX_ARRAY) {
            // Scalar elements are copied byte for byte, so once their flags have passed there is
            // nothing more to check. Arrays that store nothing have nothing to lose.
            if (slot.Size == 0 || slot.Count == 0 || QXScalarSize(slot.Elem) != 0)
                continue;
            switch (slot.Elem) {
            case QX_STRING:
            case QX_BOOKCODE:
            case QX_RICHSTRING:
            case QX_RICHTEXT:
            case QX_TEMPLATE:
            case QX_EXPRESSION:
            case QX_FILE:
                for (uint32_t k = 0; k < slot.Count; ++k)
                    if (reinterpret_cast<void **>(v)[k] == nullptr)
                        return false;
                continue;
            case QX_POINTER: continue;
            default: return false;  // elements Assign does not copy
            }
        }
        if (QXScalarSize(slot.Type) != 0)
            continue;
        void *held = slot.Size == sizeof(void *) ? *reinterpret_cast<void **>(v) : nullptr;
        switch (slot.Type) {
        case QX_STRING:
        case QX_BOOKCODE:
        case QX_EXPRESSION:
        case QX_FILE:
        case QX_RICHSTRING:
        case QX_RICHTEXT:
        case QX_TEMPLATE:
            if (held == nullptr)
                return false;
            break;
        case QX_LIST:
        case QX_BUNDLE: {
            // a missing list leaves the target's; an empty one empties it
            const auto *list = static_cast<const TQXList *>(held);
            if (list == nullptr)
                return false;
            if (list->IsEmpty())
                break;
            const TQXDataClass *elementClass = FClass->GetItem(i)->param.Class;
            // Bundle elements are created and filled by their own classes' rules, which cannot be
            // judged from here. A list without an element class is turned down as well.
            if (slot.Type == QX_BUNDLE || elementClass == nullptr)
                return false;
            for (uint16_t k = 0; k < list->GetSize(); ++k) {
                const auto *element = dynamic_cast<const TQXDataClassObject *>(list->GetItem(k));
                // Assign fills a list with new objects of the declared class that the target holds
                // itself. An element only referred to, or one of another class, would therefore
                // come out different. The check goes down through the elements' own lists and
                // objects.
                if (element == nullptr || list->IsReference(k) || element->FClass != elementClass ||
                    !element->AssignsAsIs())
                    return false;
            }
            break;
        }
        case QX_DATAOBJECT: {
            // a missing object leaves the target's, a nested one of another class is converted
            const auto *nested = dynamic_cast<const TQXDataClassObject *>(static_cast<TQXDataObject *>(held));
            const TQXDataClass *declared = FClass->GetItem(i)->param.Class;
            if (nested == nullptr || declared == nullptr || nested->FClass != declared || !nested->AssignsAsIs())
                return false;
            break;
        }
        default:
            // references, Basic values, pointers: not copied or copied by their own rules
            if (held != nullptr)
                return false;
            break;
        }
    }
    return true;
}

// --- TQXDataEmptyObject --------------------------------------------------------------------

namespace {

// Zero and empty values of the null object, reset each time they are handed out.
struct TEmptyDummies {
    uint64_t Number = 0;
    double Real = 0.0;
    TQXString String;
    // Accessors for strings, lists and the like expect the address of a pointer, so each dummy
    // object has a pointer beside it. A caller may overwrite that pointer through the returned
    // reference, which is why GetData sets it again every time.
    TQXString *StringPtr = &String;
    std::unique_ptr<TQXRichTextStore> Rich = CreateRichTextStore();
    TQXRichTextStore *RichPtr = nullptr;
    TQXExpression Expression;
    TQXExpression *ExpressionPtr = &Expression;
    TQXList List;
    TQXList *ListPtr = &List;
    TQXFile File;
    TQXFile *FilePtr = &File;
    TQXDataObject *Object = nullptr;
    void *Null = nullptr;
};

TEmptyDummies &Dummies()
{
    // One set per thread, so threads reading the shared null object do not disturb each other.
    // Within a thread, two reads of the same type return the same dummy, and the second wipes what
    // was written through the first.
    thread_local TEmptyDummies dummies;
    return dummies;
}

}  // namespace

void *TQXDataEmptyObject::GetData(const char *, uint8_t &type, uint16_t)
{
    TEmptyDummies &d = Dummies();
    switch (type) {
    case QX_BOOL:
    case QX_BYTE:
    case QX_INT8:
    case QX_WORD:
    case QX_INT16:
    case QX_DWORD:
    case QX_INT32:
    case QX_INT64:
    case QX_QWORD:
        // One zeroed 64-bit number serves every integer type and Bool, as all its bytes are zero
        // whatever width is read. The null object thus answers 0, where a failed read on a real
        // object gives 0xFF, INT32_MIN and the like.
        d.Number = 0;
        return &d.Number;
    case QX_DOUBLE:
        d.Real = 0.0;
        return &d.Real;
    case QX_STRING:
    case QX_BOOKCODE:
        d.String.Clear();
        d.StringPtr = &d.String;
        return &d.StringPtr;
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE:
        if (!d.Rich)
            d.Rich = CreateRichTextStore();
        d.Rich->Clear();
        d.RichPtr = d.Rich.get();
        return &d.RichPtr;
    case QX_EXPRESSION:
        d.Expression = TQXExpression();
        d.ExpressionPtr = &d.Expression;
        return &d.ExpressionPtr;
    case QX_LIST:
    case QX_BUNDLE:
        d.List.Clear(true);
        d.ListPtr = &d.List;
        return &d.ListPtr;
    case QX_DATAOBJECT:
        // A nested object of the null object is the null object again, so a chain of GetDataObject
        // calls ends in empty values and never in a null pointer.
        d.Object = &QXEmptyDataObject();
        return &d.Object;
    case QX_POINTER:
    case QX_BASIC:
        d.Null = nullptr;
        return &d.Null;
    case QX_FILE:
        d.File.Clear();
        d.FilePtr = &d.File;
        return &d.FilePtr;
    default:
        // Type 0 comes here, so TestData finds no item in the null object, whatever the path.
        // QX_DATAOBJECTREF is not answered either.
        return nullptr;
    }
}

void *TQXDataEmptyObject::GetTypedData(const char *path, uint8_t code, uint16_t index, TQXBasic *&element)
{
    element = nullptr;
    uint8_t t = code;
    return GetData(path, t, index);
}

TQXDataEmptyObject &QXEmptyDataObject()
{
    // Built at the first call, so it can be used from other static initialisers in any order. All
    // threads share this one object; what they read through it is kept per thread in Dummies.
    static TQXDataEmptyObject empty;
    return empty;
}

// --- class registry ------------------------------------------------------------------------

namespace {

TQXBasic *CreateDataClassObject()
{
    // The object has no class and no storage yet. It becomes usable through Bind or SetDataClass,
    // or through BasicAssign, which takes the source's class.
    return new TQXDataClassObject;
}

TQXBasic *CopyDataClassObject(const TQXBasic *other)
{
    auto *source = dynamic_cast<const TQXDataClassObject *>(other);
    // A source that is not a data-class object gives an object without a class, so the result is
    // never null.
    return source ? new TQXDataClassObject(source) : new TQXDataClassObject;
}

TQXBasic *CreateEmptyObject()
{
    return new TQXDataEmptyObject;
}

TQXBasic *CopyEmptyObject(const TQXBasic *)
{
    // There is nothing to copy, since the null object has no values of its own.
    return new TQXDataEmptyObject;
}

// Elements of a list read without their class layout.
void ReadElementUnknown(TQXBasic *element, TStream &stream)
{
    // Data-class objects need the reader that works without a known layout; other elements read
    // themselves in the ordinary way.
    if (auto *object = dynamic_cast<TQXDataClassObject *>(element))
        object->ReadUnknownEx(stream);
    else
        element->Read(stream);
}

}  // namespace

void RegisterQXDataObject()
{
    // The guards make repeated calls harmless: each name is entered once. TQXDataObject and
    // TQXDataBaseObject are entered without functions to create or copy them. TQXDataMirror
    // compares an object's descriptor with TQXDataClassObject::class_desc, so its direct reads
    // depend on this having run.
    RegisterQXList();
    if (TQXDataObject::class_desc == nullptr)
        TQXDataObject::class_desc = TQXClass::RegistryClass("TQXDataObject", "TQXBasic", nullptr, nullptr);
    if (TQXDataClassObject::class_desc == nullptr)
        TQXDataClassObject::class_desc = TQXClass::RegistryClass("TQXDataClassObject", "TQXDataObject",
                                                                 &CreateDataClassObject, &CopyDataClassObject);
    if (TQXDataEmptyObject::class_desc == nullptr)
        TQXDataEmptyObject::class_desc =
            TQXClass::RegistryClass("TQXDataEmptyObject", "TQXDataObject", &CreateEmptyObject, &CopyEmptyObject);
    if (gDataBaseObjectDesc == nullptr)
        gDataBaseObjectDesc = TQXClass::RegistryClass("TQXDataBaseObject", "TQXDataObject", nullptr, nullptr);
    // Hands the list code the function for elements of unknown layout, so that it need not know
    // the data object classes itself.
    TQXList::SetReadUnknownProc(&ReadElementUnknown);
}
