// An item read and written again and again by name (the rules' figures, row after row of a
// list): the name is taken apart once and the item looked for where it was found last, so a
// read costs a name comparison instead of a path walk and a look-up; so does "object.item" of a
// nested data object. Reads and writes behave as the named accessors of TQXDataObject with the
// same name (fallbacks included).
#pragma once

#include "QXDataClass.h"
#include "QXDataObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

class TQXList;

// Stores a text where one is held; one equal to it is left as it is (a copy costs more than
// the comparison).
inline void StoreText(TQXString &held, const TQXString &value)
{
    if (held.Length() != value.Length() || std::memcmp(held.ToCharPtr(), value.ToCharPtr(), value.Length()) != 0)
        held = value;
}

class TQXItemRef {
public:
    // name: a static text, kept by reference.
    explicit TQXItemRef(const char *name);

    const char *Name() const { return FName; }

    bool &Bool(TQXDataObject &object) const;
    uint8_t &Byte(TQXDataObject &object) const;
    uint16_t &Word(TQXDataObject &object) const;
    uint32_t &Dword(TQXDataObject &object) const;
    double &Double(TQXDataObject &object) const;
    TQXString &String(TQXDataObject &object) const;
    // The value when the object holds a double (a flag) of that name; null otherwise.
    double *FindDouble(TQXDataObject &object) const { return static_cast<double *>(Find(object, QX_DOUBLE)); }
    bool *FindBool(TQXDataObject &object) const { return static_cast<bool *>(Find(object, QX_BOOL)); }

    void SetBool(TQXDataObject &object, bool value) const;
    void SetByte(TQXDataObject &object, uint8_t value) const;
    void SetWord(TQXDataObject &object, uint16_t value) const;
    void SetDword(TQXDataObject &object, uint32_t value) const;
    void SetDouble(TQXDataObject &object, double value) const;
    void SetString(TQXDataObject &object, const TQXString &value) const;

private:
    friend class TQXItemView;

    void *Find(TQXDataObject &object, uint8_t code) const;

    const char *FName;
    std::size_t FLength;
    bool FPath;  // a dotted name is a path: the general accessors, but for "object.item"
    std::size_t FHeadLength = 0;  // "object" of "object.item"; 0 for any other name
    // where the item was found last (TQXDataMirror::SimpleItem); any thread may move it
    mutable std::atomic<uint64_t> FPlace{0};
    mutable std::atomic<uint64_t> FHeadPlace{0};
};

// One object read and written through many item references in a row (a row of a list, item
// after item): the object's storage is taken once, so an access of an item where its reference
// found it last, of the type asked, is an offset. Anything else goes the reference's way, so a
// view reads and writes what the reference itself does. A view lasts while its object keeps
// its class and root.
class TQXItemView {
public:
    explicit TQXItemView(TQXDataObject &object);

    TQXDataObject &Object() const { return FObject; }
    // Asks for the object's values ahead of their use (the rows of a list read one after
    // another would otherwise wait for memory one after another); changes nothing.
    void Prefetch() const
    {
        const std::size_t size = FClass ? FClass->GetStorageSize() : 0;
        for (std::size_t at = 0; at < size && at < 1024; at += 64)
            __builtin_prefetch(FStorage + at);
    }

    bool &Bool(const TQXItemRef &ref) const { return Value(ref, QX_BOOL, &TQXItemRef::Bool); }
    uint8_t &Byte(const TQXItemRef &ref) const { return Value(ref, QX_BYTE, &TQXItemRef::Byte); }
    uint16_t &Word(const TQXItemRef &ref) const { return Value(ref, QX_WORD, &TQXItemRef::Word); }
    uint32_t &Dword(const TQXItemRef &ref) const { return Value(ref, QX_DWORD, &TQXItemRef::Dword); }
    double &Double(const TQXItemRef &ref) const { return Value(ref, QX_DOUBLE, &TQXItemRef::Double); }
    TQXString &String(const TQXItemRef &ref) const
    {
        void *p = Find(ref, QX_STRING);
        TQXString *held = p ? *static_cast<TQXString **>(p) : nullptr;
        return held ? *held : ref.String(FObject);
    }
    void SetBool(const TQXItemRef &ref, bool value) const { Store(ref, QX_BOOL, value, &TQXItemRef::SetBool); }
    void SetByte(const TQXItemRef &ref, uint8_t value) const { Store(ref, QX_BYTE, value, &TQXItemRef::SetByte); }
    void SetWord(const TQXItemRef &ref, uint16_t value) const { Store(ref, QX_WORD, value, &TQXItemRef::SetWord); }
    void SetDouble(const TQXItemRef &ref, double value) const
    {
        Store(ref, QX_DOUBLE, value, &TQXItemRef::SetDouble);
    }
    // See StoreText.
    void SetString(const TQXItemRef &ref, const TQXString &value) const
    {
        TQXString *held = nullptr;
        if (void *p = Find(ref, QX_STRING))
            held = *static_cast<TQXString **>(p);
        if (held) {
            StoreText(*held, value);
        } else {
            ref.SetString(FObject, value);
        }
    }

    // The same by a simple name (no path), found in the object's class without walking a
    // path; anything else goes the named accessors' way.
    bool Bool(const char *name) const
    {
        void *p = FindNamed(name, QX_BOOL);
        return p ? *static_cast<bool *>(p) : FObject.GetBool(name);
    }
    uint8_t Byte(const char *name) const
    {
        void *p = FindNamed(name, QX_BYTE);
        return p ? *static_cast<uint8_t *>(p) : FObject.GetByte(name);
    }
    double Double(const char *name) const
    {
        void *p = FindNamed(name, QX_DOUBLE);
        return p ? *static_cast<double *>(p) : FObject.GetDouble(name);
    }
    void SetBool(const char *name, bool value) const
    {
        if (void *p = FindNamed(name, QX_BOOL))
            *static_cast<bool *>(p) = value;
        else
            FObject.SetBool(name, value);
    }
    void SetByte(const char *name, uint8_t value) const
    {
        if (void *p = FindNamed(name, QX_BYTE))
            *static_cast<uint8_t *>(p) = value;
        else
            FObject.SetByte(name, value);
    }
    void SetDouble(const char *name, double value) const
    {
        if (void *p = FindNamed(name, QX_DOUBLE))
            *static_cast<double *>(p) = value;
        else
            FObject.SetDouble(name, value);
    }
    void SetString(const char *name, const TQXString &value) const
    {
        TQXString *held = nullptr;
        if (void *p = FindNamed(name, QX_STRING))
            held = *static_cast<TQXString **>(p);
        if (held)
            *held = value;
        else
            FObject.SetString(name, value);
    }

private:
    // The value where the reference found it last, else the reference's own way.
    template <class T>
    T &Value(const TQXItemRef &ref, uint8_t code, T &(TQXItemRef::*general)(TQXDataObject &) const) const
    {
        void *p = Find(ref, code);
        return p ? *static_cast<T *>(p) : (ref.*general)(FObject);
    }
    template <class T>
    void Store(const TQXItemRef &ref, uint8_t code, T value, void (TQXItemRef::*general)(TQXDataObject &, T) const) const
    {
        if (void *p = Find(ref, code))
            *static_cast<T *>(p) = value;
        else
            (ref.*general)(FObject, value);
    }
    void *FindNamed(const char *name, uint8_t code) const;
    // Where the reference last found the item, when that is in this object's class and of
    // the type asked; null otherwise.
    void *Find(const TQXItemRef &ref, uint8_t code) const
    {
        if (FKey == 0 || ref.FPath)
            return nullptr;
        const uint64_t last = ref.FPlace.load(std::memory_order_relaxed);
        if ((last & 0xFFFFFFFFFFFFull) != FKey)
            return nullptr;
        const TQXSlot &slot = FClass->GetSlot(static_cast<uint32_t>(last >> 48));
        return slot.Type == code ? FStorage + slot.Value : nullptr;
    }

    TQXDataObject &FObject;
    const TQXDataClass *FClass = nullptr;  // null: the general way for every item
    std::byte *FStorage = nullptr;
    uint64_t FKey = 0;  // of a registered class, as a reference's place holds it; 0: none
};

// What the rows of a list held, byte for byte, their texts' contents included. A step that
// computes from the rows and writes its results back into them keeps what it returned while
// the rows hold what it left: comparing a row's storage whole costs a fraction of reading its
// items one by one.
class TQXRowsImage {
public:
    // Images the list's rows: each an exact data-class object, all of one class that holds
    // every item named as a simple value. Of the texts among items the content is imaged; of
    // those among lengths, which the step reads only for their length, the length. False, and
    // nothing imaged, for any other list.
    // like: another image of the same list; when it holds the same storage, this one shares it
    // (two steps over the same rows mostly leave them alike: one copy is less memory to read).
    bool Take(const TQXList *list, std::initializer_list<const char *> items,
              std::initializer_list<const char *> lengths = {}, const TQXRowsImage *like = nullptr);
    // Whether the list holds the rows imaged, in the same order, each holding what it did.
    bool Holds(const TQXList *list) const;
    void Clear();

private:
    struct TText {
        uint32_t Offset;  // of the text's pointer in a row's storage
        bool Content;     // the content imaged, else only the length
    };
    bool FTaken = false;
    const TQXDataClass *FClass = nullptr;
    uint32_t FSize = 0;              // storage bytes of a row
    std::vector<TText> FTexts;
    std::vector<const TQXBasic *> FRows;
    std::shared_ptr<const std::vector<std::byte>> FBytes;  // the rows' storage, one after another
    std::vector<char> FTextBytes;    // each held text: its length (4 bytes), then its bytes
};
