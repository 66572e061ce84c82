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

// What is not found reads the named accessor's fallback, so the two never differ.
bool &TQXItemRef::Bool(TQXDataObject &object) const
{
    void *p = Find(object, QX_BOOL);
    return p ? *static_cast<bool *>(p) : object.GetBool(FName);
}

uint8_t &TQXItemRef::Byte(TQXDataObject &object) const
{
    void *p = Find(object, QX_BYTE);
    return p ? *static_cast<uint8_t *>(p) : object.GetByte(FName);
}

uint16_t &TQXItemRef::Word(TQXDataObject &object) const
{
    void *p = Find(object, QX_WORD);
    return p ? *static_cast<uint16_t *>(p) : object.GetWord(FName);
}

uint32_t &TQXItemRef::Dword(TQXDataObject &object) const
{
    void *p = Find(object, QX_DWORD);
    return p ? *static_cast<uint32_t *>(p) : object.GetDword(FName);
}

double &TQXItemRef::Double(TQXDataObject &object) const
{
    void *p = Find(object, QX_DOUBLE);
    return p ? *static_cast<double *>(p) : object.GetDouble(FName);
}

TQXString &TQXItemRef::String(TQXDataObject &object) const
{
    void *p = Find(object, QX_STRING);
    TQXString *held = p ? *static_cast<TQXString **>(p) : nullptr;
    return held ? *held : object.GetString(FName);
}

void TQXItemRef::SetBool(TQXDataObject &object, bool value) const
{
    if (void *p = Find(object, QX_BOOL))
        *static_cast<bool *>(p) = value;
}

void TQXItemRef::SetByte(TQXDataObject &object, uint8_t value) const
{
    if (void *p = Find(object, QX_BYTE))
        *static_cast<uint8_t *>(p) = value;
}

void TQXItemRef::SetWord(TQXDataObject &object, uint16_t value) const
{
    if (void *p = Find(object, QX_WORD))
        *static_cast<uint16_t *>(p) = value;
}

void TQXItemRef::SetDword(TQXDataObject &object, uint32_t value) const
{
    if (void *p = Find(object, QX_DWORD))
        *static_cast<uint32_t *>(p) = value;
}

void TQXItemRef::SetDouble(TQXDataObject &object, double value) const
{
    if (void *p = Find(object, QX_DOUBLE))
        *static_cast<double *>(p) = value;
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
