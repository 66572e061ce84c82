/*
 * Reads and writes data object items by name, and tells whether a list's rows still hold what they
 * held. TQXItemRef turns its name into an address in the object's storage, and its getters fall
 * back to the named accessors when there is none. TQXItemView takes one object's class and storage
 * up front for many accesses. TQXRowsImage is filled by Take and asked by Holds, which must walk
 * rows and texts in the same order because the imaged texts are packed without an index.
 */
#include "QXItemRef.h"

#include "QXList.h"

#include "QXDataMirror.h"
#include "QXString.h"

#include <cstring>

TQXItemRef::TQXItemRef(const char *name)
    : FName(name), FLength(std::strlen(name)), FPath(std::strchr(name, '.') != nullptr)
{
    // The head length is set for exactly one dot with text on both sides: "a.b" gives 1, while
    // ".b", "a." and "a.b.c" leave 0 and take the general path in Find.
    const char *dot = std::strchr(name, '.');
    if (dot != nullptr && dot != name && dot[1] != '\0' && std::strchr(dot + 1, '.') == nullptr)
        FHeadLength = static_cast<std::size_t>(dot - name);
}

// Gives the address of the value itself, or for QX_STRING the address of the slot that holds the
// text's pointer. The head length is tested first because an "object.item" name also has FPath set
// and would otherwise take the slower path walk.
void *TQXItemRef::Find(TQXDataObject &object, uint8_t code) const
{
    if (FHeadLength != 0)
        return TQXDataMirror::NestedItem(&object, FName, FHeadLength, code, FHeadPlace, FPlace);
    if (FPath) {
        TQXBasic *element = nullptr;
        return object.GetTypedData(FName, code, 0xFFFF, element);
    }
    return TQXDataMirror::SimpleItem(&object, FName, FLength, code, FPlace);
}

namespace {

// What is not found reads the named accessor's fallback, so the two never differ.
template <class T>
T &Held(void *p, TQXDataObject &object, const char *name, T &(TQXDataObject::*named)(const char *, uint16_t))
{
    return p ? *static_cast<T *>(p) : (object.*named)(name, 0xFFFF);
}

// Nothing is written where nothing is found, as the named setters do.
template <class T> void Put(void *p, T value)
{
    // T comes from the setter's argument, so it must match the type code given to Find: a uint8_t
    // stored under QX_DWORD would change one byte of four.
    if (p)
        *static_cast<T *>(p) = value;
}

}  // namespace

// For an item that is found the reference points into the object's own storage, so assigning
// through it changes the object. The other numeric getters work alike.
bool &TQXItemRef::Bool(TQXDataObject &object) const
{
    return Held(Find(object, QX_BOOL), object, FName, &TQXDataObject::GetBool);
}

uint8_t &TQXItemRef::Byte(TQXDataObject &object) const
{
    return Held(Find(object, QX_BYTE), object, FName, &TQXDataObject::GetByte);
}

uint16_t &TQXItemRef::Word(TQXDataObject &object) const
{
    return Held(Find(object, QX_WORD), object, FName, &TQXDataObject::GetWord);
}

uint32_t &TQXItemRef::Dword(TQXDataObject &object) const
{
    return Held(Find(object, QX_DWORD), object, FName, &TQXDataObject::GetDword);
}

double &TQXItemRef::Double(TQXDataObject &object) const
{
    return Held(Find(object, QX_DOUBLE), object, FName, &TQXDataObject::GetDouble);
}

// Two things can be missing here, the item or the text its slot points to, and both end in
// GetString.
TQXString &TQXItemRef::String(TQXDataObject &object) const
{
    void *p = Find(object, QX_STRING);
    TQXString *held = p ? *static_cast<TQXString **>(p) : nullptr;
    return held ? *held : object.GetString(FName);
}

void TQXItemRef::SetBool(TQXDataObject &object, bool value) const
{
    Put(Find(object, QX_BOOL), value);
}

void TQXItemRef::SetByte(TQXDataObject &object, uint8_t value) const
{
    Put(Find(object, QX_BYTE), value);
}

void TQXItemRef::SetWord(TQXDataObject &object, uint16_t value) const
{
    Put(Find(object, QX_WORD), value);
}

void TQXItemRef::SetDword(TQXDataObject &object, uint32_t value) const
{
    Put(Find(object, QX_DWORD), value);
}

void TQXItemRef::SetDouble(TQXDataObject &object, double value) const
{
    Put(Find(object, QX_DOUBLE), value);
}

void TQXItemRef::SetString(TQXDataObject &object, const TQXString &value) const
{
    if (void *p = Find(object, QX_STRING))
        if (TQXString *held = *static_cast<TQXString **>(p))
            StoreText(*held, value);
}

// Without storage the class stays null and the key 0, which sends each access the general way. The
// key is the low 48 bits of the class address; the upper 16 bits of a reference's place carry the
// slot position, so a place with 3 on top and a matching key means slot 3.
TQXItemView::TQXItemView(TQXDataObject &object) : FObject(object)
{
    if (!TQXDataMirror::Storage(object, FClass, FStorage)) {
        FClass = nullptr;
        return;
    }
    // only a registered class keeps its key in a reference's place (TQXDataMirror::SimpleItem)
    if (FClass->GetDataClassId() != nullptr)
        FKey = reinterpret_cast<std::uintptr_t>(FClass) & 0xFFFFFFFFFFFFull;
}

// Null means the caller must use the named accessor: the object has no storage taken, the name is
// dotted, the class lacks the item, or the item has another type than the code asked for.
void *TQXItemView::FindNamed(const char *name, uint8_t code) const
{
    if (FClass == nullptr)
        return nullptr;
    const char *end = strchrnul(name, '.');
    if (*end != '\0')
        return nullptr;
    const int32_t position = FClass->FindItem(name, static_cast<std::size_t>(end - name), 0);
    if (position < 0)
        return nullptr;
    const TQXSlot &slot = FClass->GetSlot(static_cast<uint32_t>(position));
    return slot.Type == code ? FStorage + slot.Value : nullptr;
}

namespace {

// The class and storage of a list's element, for an exact data-class object.
bool RowStorage(const TQXBasic *item, const TQXDataClass *&cls, std::byte *&storage)
{
    // the storage is only read here
    auto *object = const_cast<TQXDataObject *>(static_cast<const TQXDataObject *>(item));
    // The null test has to come before Storage, which takes the object by reference.
    return item != nullptr && TQXDataMirror::Storage(*object, cls, storage);
}

// Short texts mostly: a call of memcmp would cost more than the comparison.
bool SameBytes(const char *a, const char *b, uint32_t n)
{
    // Eight bytes at a time, then the rest singly: 19 bytes take two words and three single bytes.
    // The words are copied out with memcpy because a text may start at any alignment.
    for (; n >= 8; n -= 8, a += 8, b += 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; --n)
        if (*a++ != *b++)
            return false;
    return true;
}

const TQXString *TextAt(const std::byte *storage, uint32_t offset)
{
    const TQXString *text = nullptr;
    std::memcpy(&text, storage + offset, sizeof text);
    return text;
}

}  // namespace

// Dropping FBytes gives up this image's share only; another image that took the same storage
// through like keeps it.
void TQXRowsImage::Clear()
{
    FTaken = false;
    FClass = nullptr;
    FSize = 0;
    FTexts.clear();
    FRows.clear();
    FBytes.reset();
    FTextBytes.clear();
}

// The first row fixes the class and the text offsets, and the other rows must match that class. A
// failure on the way clears what was gathered, so an image is either whole or empty.
bool TQXRowsImage::Take(const TQXList *list, std::initializer_list<const char *> items,
                        std::initializer_list<const char *> lengths, const TQXRowsImage *like)
{
    Clear();
    if (list == nullptr)
        return false;
    const uint16_t count = list->GetSize();
    const TQXDataClass *cls = nullptr;
    std::byte *storage = nullptr;
    if (count > 0) {
        if (!RowStorage(list->GetItem(0), cls, storage))
            return false;
        const auto place = [&](const char *name, bool content) {
            const int32_t position = cls->FindItem(name, std::strlen(name), 0);
            if (position < 0)
                return false;
            const TQXSlot &slot = cls->GetSlot(static_cast<uint32_t>(position));
            switch (slot.Type) {
            case QX_BOOL:
            case QX_BYTE:
            case QX_WORD:
            case QX_DWORD:
            // A plain value needs no offset of its own, since the row's whole storage is imaged.
            // Named among lengths it gives false and the take fails.
            case QX_DOUBLE: return content;
            case QX_STRING: FTexts.push_back({slot.Value, content}); return true;
            default: return false;
            }
        };
        for (const char *name : items)
            if (!place(name, true)) {
                Clear();
                return false;
            }
        for (const char *name : lengths)
            if (!place(name, false)) {
                Clear();
                return false;
            }
        FSize = cls->GetStorageSize();
    }
    FRows.reserve(count);
    auto bytes = std::make_shared<std::vector<std::byte>>();
    // Widened before multiplying, as a 16-bit count times a 32-bit size could wrap in 32 bits.
    bytes->reserve(std::size_t(count) * FSize);
    for (uint16_t i = 0; i < count; ++i) {
        const TQXBasic *item = list->GetItem(i);
        const TQXDataClass *rowClass = nullptr;
        if (!RowStorage(item, rowClass, storage) || rowClass != cls) {
            Clear();
            return false;
        }
        FRows.push_back(item);
        bytes->insert(bytes->end(), storage, storage + FSize);
        // A text "abc" adds 7 bytes with content and 4 without. A null pointer adds nothing, and
        // Holds must skip it by the same test or it would read the next text's length from the
        // wrong place.
        for (const TText &t : FTexts)
            if (const TQXString *text = TextAt(storage, t.Offset)) {
                const uint32_t length = text->Length();
                const char *lengthBytes = reinterpret_cast<const char *>(&length);
                FTextBytes.insert(FTextBytes.end(), lengthBytes, lengthBytes + sizeof length);
                if (t.Content)
                    FTextBytes.insert(FTextBytes.end(), text->ToCharPtr(), text->ToCharPtr() + length);
            }
    }
    // Only the storage bytes are shared. The text bytes stay separate, because the two images may
    // name different items.
    if (like && like->FTaken && like->FClass == cls && like->FRows == FRows && *like->FBytes == *bytes)
        FBytes = like->FBytes;
    else
        FBytes = std::move(bytes);
    // an empty list is imaged too: it holds while the list stays empty
    FClass = cls;
    FTaken = true;
    return true;
}

// Compares from cheap to costly and stops at the first difference. Row addresses alone prove
// little, as a new object can lie where a freed one was, so class, storage and texts are checked
// as well.
bool TQXRowsImage::Holds(const TQXList *list) const
{
    if (!FTaken || list == nullptr || list->GetSize() != FRows.size())
        return false;
    const std::size_t count = FRows.size();
    // the same rows in the same order first: the imaged ones are then the list's, alive
    for (std::size_t i = 0; i < count; ++i)
        if (list->GetItem(static_cast<uint16_t>(i)) != FRows[i])
            return false;
    const std::byte *bytes = FBytes->data();
    // Equal storage means equal text pointers, so the texts held are the ones imaged, in the
    // same order: the image's texts are read without bounds of their own.
    const char *texts = FTextBytes.data();
    const TQXDataClass *cls = nullptr;
    std::byte *storage = nullptr;
    if (count > 0 && !RowStorage(FRows[0], cls, storage))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        // At this point cls and storage still belong to row i. Both are overwritten when the next
        // row is fetched below, so the class is checked and the storage kept in row beforehand.
        if (cls != FClass)
            return false;
        const std::byte *row = storage;
        // the next row asked for while this one is compared: each is an object of its own
        if (i + 1 < count) {
            if (!RowStorage(FRows[i + 1], cls, storage))
                return false;
            // One request per 64 bytes: a row of 200 bytes asks at 0, 64, 128 and 192.
            for (uint32_t at = 0; at < FSize; at += 64)
                __builtin_prefetch(storage + at);
        }
        if (std::memcmp(row, bytes, FSize) != 0)
            return false;
        bytes += FSize;
        // Equal pointers do not prove equal texts, since a TQXString can be assigned in place, as
        // StoreText does.
        for (const TText &t : FTexts) {
            const TQXString *text = TextAt(row, t.Offset);
            if (text == nullptr)
                continue;
            uint32_t length = 0;
            std::memcpy(&length, texts, sizeof length);
            texts += sizeof length;
            // Lengths must agree before the contents are compared, because SameBytes reads that
            // many bytes from both sides.
            if (length != text->Length())
                return false;
            if (t.Content) {
                if (!SameBytes(texts, text->ToCharPtr(), length))
                    return false;
                texts += length;
            }
        }
    }
    return true;
}
