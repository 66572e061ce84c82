#include "QXItemRef.h"

#include "QXDataMirror.h"
#include "QXString.h"

#include <cstring>

TQXItemRef::TQXItemRef(const char *name)
    : FName(name), FLength(std::strlen(name)), FPath(std::strchr(name, '.') != nullptr)
{
    const char *dot = std::strchr(name, '.');
    if (dot != nullptr && dot != name && dot[1] != '\0' && std::strchr(dot + 1, '.') == nullptr)
        FHeadLength = static_cast<std::size_t>(dot - name);
}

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
    if (p)
        *static_cast<T *>(p) = value;
}

}  // namespace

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
            *held = value;
}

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
