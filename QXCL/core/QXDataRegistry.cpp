// Registry mirror of data-class objects, item by item.
#include "QXDataRegistry.h"

#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRegistry.h"
#include "QXRichTextStore.h"
#include "QXStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Access flags of the library: 0x100 all access (writing), 0x200 read.
constexpr uint32_t kWriteAccess = 0x100;
constexpr uint32_t kReadAccess = 0x200;

TQXString Suffixed(const TQXString &stem, const char *suffix)
{
    TQXString s(stem);
    s += suffix;
    return s;
}

TQXString Numbered(const TQXString &stem, uint32_t i)
{
    TQXString s(stem);
    s.PrintF(s.Length(), ".%u", i);
    return s;
}

TQXString SubKey(const TQXString &key, const TQXString &name)
{
    TQXString s(key);
    s += '\\';
    s += name;
    return s;
}

// One value of a number, text, expression, rich-text or file type; index addresses an
// Array element (0xFFFF for a plain item).
void WriteValue(TQXRegistry &reg, TQXDataClassObject &object, const char *item, uint16_t index, uint8_t type,
                const TQXString &name)
{
    switch (type) {
    case QX_BOOL: reg.WriteDword(name, object.GetBool(item, index) ? 1 : 0); break;
    case QX_BYTE: reg.WriteDword(name, object.GetByte(item, index)); break;
    case QX_WORD: reg.WriteDword(name, object.GetWord(item, index)); break;
    case QX_DWORD: reg.WriteDword(name, object.GetDword(item, index)); break;
    // Signed widths are sign-extended to 32 bits.
    case QX_INT8: reg.WriteDword(name, static_cast<uint32_t>(int32_t{object.GetInt8(item, index)})); break;
    case QX_INT16: reg.WriteDword(name, static_cast<uint32_t>(int32_t{object.GetInt16(item, index)})); break;
    case QX_INT32: reg.WriteDword(name, static_cast<uint32_t>(object.GetInt32(item, index))); break;
    case QX_INT64: reg.WriteQword(name, static_cast<uint64_t>(object.GetInt64(item, index))); break;
    case QX_QWORD: reg.WriteQword(name, object.GetQword(item, index)); break;
    case QX_DOUBLE: {
        const double d = object.GetDouble(item, index);
        reg.WriteBinary(name, &d, sizeof d);
        break;
    }
    case QX_STRING: reg.WriteString(name, object.GetString(item, index)); break;
    case QX_BOOKCODE: reg.WriteString(name, object.GetBookCode(item, index)); break;
    case QX_EXPRESSION: {
        const TQXExpression &e = object.GetExpression(item, index);
        reg.WriteString(name, e);
        if (e.GetExtraData() != nullptr) {
            const uint32_t n = e.GetExtraSize();
            reg.WriteDword(Suffixed(name, ".extra_size"), n);
            reg.WriteBinary(Suffixed(name, ".extra_data"), e.GetExtraBytes(), n);
        }
        break;
    }
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE: {
        const TQXRichTextStore *store = type == QX_RICHSTRING ? object.GetRichString(item, index)
                                        : type == QX_RICHTEXT ? object.GetRichText(item, index)
                                                              : object.GetTemplate(item, index);
        TMemoryStream stream;
        Write(stream, store);
        const auto size = static_cast<uint32_t>(stream.Size());
        reg.WriteBinary(name, stream.Memory(), size);
        reg.WriteDword(Suffixed(name, ".data_size"), size);
        break;
    }
    case QX_FILE: {
        const TQXFile *file = object.GetFile(item, index);
        reg.WriteString(name, file ? TQXString(file->GetName()) : TQXString());
        if (file && !file->IsEmpty()) {
            TMemoryStream &contents = const_cast<TQXFile *>(file)->GetFile();
            const auto size = static_cast<uint32_t>(contents.Size());
            reg.WriteDword(Suffixed(name, ".file_size"), size);
            reg.WriteBinary(Suffixed(name, ".file_data"), contents.Memory(), size);
        }
        break;
    }
    default: break;  // no registry form
    }
}

// A binary value cut to the length another value gives; false when it is missing.
bool ReadSizedBinary(TQXRegistry &reg, const TQXString &dataName, const TQXString &sizeName,
                     std::vector<uint8_t> &data)
{
    if (!reg.ValueExists(sizeName) || !reg.ReadBinary(dataName, data))
        return false;
    // The stated size only ever shortens the stored bytes; nothing is read past them.
    const uint32_t size = reg.ReadDword(sizeName, 0);
    if (data.size() > size)
        data.resize(size);
    return true;
}

void ReadValue(TQXRegistry &reg, TQXDataClassObject &object, const char *item, uint16_t index, uint8_t type,
               const TQXString &name)
{
    const bool pair = type == QX_INT64 || type == QX_QWORD;
    if (pair ? !(reg.ValueExists(Suffixed(name, "_hi")) && reg.ValueExists(Suffixed(name, "_lo")))
             : !reg.ValueExists(name))
        return;
    switch (type) {
    case QX_BOOL: object.GetBool(item, index) = reg.ReadDword(name, 0) != 0; break;
    case QX_BYTE: object.GetByte(item, index) = static_cast<uint8_t>(reg.ReadDword(name, 0)); break;
    case QX_WORD: object.GetWord(item, index) = static_cast<uint16_t>(reg.ReadDword(name, 0)); break;
    case QX_DWORD: object.GetDword(item, index) = reg.ReadDword(name, 0); break;
    case QX_INT8: object.GetInt8(item, index) = static_cast<int8_t>(reg.ReadDword(name, 0)); break;
    case QX_INT16: object.GetInt16(item, index) = static_cast<int16_t>(reg.ReadDword(name, 0)); break;
    case QX_INT32: object.GetInt32(item, index) = static_cast<int32_t>(reg.ReadDword(name, 0)); break;
    case QX_INT64: object.GetInt64(item, index) = static_cast<int64_t>(reg.ReadQword(name, 0)); break;
    case QX_QWORD: object.GetQword(item, index) = reg.ReadQword(name, 0); break;
    case QX_DOUBLE: {
        std::vector<uint8_t> data;
        if (reg.ReadBinary(name, data) && data.size() == sizeof(double))
            std::memcpy(&object.GetDouble(item, index), data.data(), sizeof(double));
        break;
    }
    case QX_STRING:
    case QX_BOOKCODE: {
        TQXString text;
        if (reg.ReadString(name, text, nullptr))
            (type == QX_STRING ? object.GetString(item, index) : object.GetBookCode(item, index)) = text;
        break;
    }
    case QX_EXPRESSION: {
        TQXString text;
        if (!reg.ReadString(name, text, nullptr))
            break;
        TQXExpression &e = object.GetExpression(item, index);
        static_cast<TQXString &>(e) = text;
        std::vector<uint8_t> data;
        if (ReadSizedBinary(reg, Suffixed(name, ".extra_data"), Suffixed(name, ".extra_size"), data)) {
            const auto n = static_cast<uint32_t>(data.size());
            void *block = TQXExpression::NewExtraData(n);
            if (n > 0)
                std::memcpy(static_cast<unsigned char *>(block) + sizeof(uint32_t), data.data(), n);
            std::free(std::exchange(e.GetExtraData(), block));
        }
        break;
    }
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE: {
        TQXRichTextStore *store = type == QX_RICHSTRING ? object.GetRichString(item, index)
                                  : type == QX_RICHTEXT ? object.GetRichText(item, index)
                                                        : object.GetTemplate(item, index);
        std::vector<uint8_t> data;
        if (store == nullptr || !ReadSizedBinary(reg, name, Suffixed(name, ".data_size"), data))
            break;
        TMemoryStream stream;
        if (!data.empty())
            stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
        stream.SetPosition(0);
        // A damaged value must not cost the text the item holds.
        auto loaded = CreateRichTextStore();
        try {
            Read(stream, loaded.get());
        } catch (const std::exception &) {
            break;
        }
        store->Assign(*loaded);
        break;
    }
    case QX_FILE: {
        TQXFile *file = object.GetFile(item, index);
        TQXString fileName;
        if (file == nullptr || !reg.ReadString(name, fileName, nullptr))
            break;
        file->ChangeName(fileName.ToAnsiString());
        std::vector<uint8_t> data;
        if (ReadSizedBinary(reg, Suffixed(name, ".file_data"), Suffixed(name, ".file_size"), data)) {
            TMemoryStream &contents = file->GetFile();
            contents.Clear();
            if (!data.empty())
                contents.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
            contents.SetPosition(0);
        }
        break;
    }
    default: break;
    }
}

bool OpenMirrorKey(TQXRegistry &reg, HKEY root, const TQXString &key, bool forWriting)
{
    reg.SetAccess(forWriting ? kWriteAccess : kReadAccess);
    reg.CreateSecurityAttributes();
    return reg.OpenKey(root, key, forWriting);
}

// value(item name, element index or 0xFFFF, type, value name) for every value and Array
// element; object(item, name) for DataObject, Basic, List and Bundle items.
template <class ValueFn, class ObjectFn>
void ForEachPersistentItem(const TQXDataClass *cls, ValueFn value, ObjectFn object)
{
    for (uint32_t pos = 0; pos < cls->GetCount(); ++pos) {
        const DataItem *item = cls->GetItem(pos);
        if (!item->persistent)
            continue;
        const TQXString name(item->name);
        switch (item->type) {
        case QX_ARRAY: {
            const TQXSlot &slot = cls->GetSlot(pos);
            for (uint16_t i = 0; i < slot.Count; ++i)
                value(item->name, i, slot.Elem, Numbered(name, i));
            break;
        }
        case QX_DATAOBJECT:
        case QX_BASIC:
        case QX_LIST:
        case QX_BUNDLE: object(*item, name); break;
        default: value(item->name, uint16_t{0xFFFF}, item->type, name); break;
        }
    }
}

// The data class named by the "DCName" of a key, or null.
TQXDataClass *ClassOfMirror(HKEY root, const TQXString &key)
{
    TQXRegistry reg;
    if (!OpenMirrorKey(reg, root, key, false))
        return nullptr;
    TQXString name;
    const bool found = reg.ReadString("DCName", name, nullptr) && !name.IsEmpty();
    reg.CloseKey();
    return found ? TQXDataClass::FindDataClass(name.ToCharPtr()) : nullptr;
}

// Elements of a list: the item's element class. Elements of a bundle: the class each
// mirror names; a bundle is left as it is unless every element can be made again.
void ReadListElements(TQXRegistry &reg, TQXDataClassObject &object, const char *item, bool bundle, HKEY root,
                      const TQXString &key)
{
    TQXList *list = bundle ? object.GetBundle(item) : object.GetList(item);
    if (list == nullptr)
        return;
    TQXDataClass *listClass = bundle ? nullptr : object.GetListClass(item);
    std::vector<std::pair<TQXString, TQXDataClass *>> elements;
    for (uint32_t i = 0; i < 0xFFFF; ++i) {
        TQXString sub = SubKey(key, Numbered(TQXString(item), i));
        if (!reg.KeyExists(root, sub))
            break;
        TQXDataClass *cls = bundle ? ClassOfMirror(root, sub) : listClass;
        if (cls == nullptr && bundle)
            return;
        elements.emplace_back(std::move(sub), cls);
    }
    list->Clear();
    for (const auto &[sub, cls] : elements) {
        auto element = std::make_unique<TQXDataClassObject>(cls);
        element->ReadFromRegistry(root, sub);
        list->Insert(element.release());
    }
}

}  // namespace

void WriteDataObjectToRegistry(const TQXDataClassObject &constObject, HKEY root, const TQXString &key)
{
    if (constObject.IsEmpty() || root == nullptr)
        return;
    // The typed accessors are not const; writing the mirror reads values only.
    auto &object = const_cast<TQXDataClassObject &>(constObject);
    TQXDataClass *cls = object.GetDataClass();
    TQXRegistry reg;
    if (!OpenMirrorKey(reg, root, key, true))
        return;
    reg.WriteString("DCName", TQXString(cls->GetDataClassId()));
    reg.WriteDword("DCVersion", cls->GetVersion());

    ForEachPersistentItem(
        cls,
        [&](const char *item, uint16_t index, uint8_t type, const TQXString &name) {
            WriteValue(reg, object, item, index, type, name);
        },
        [&](const DataItem &item, const TQXString &name) {
            switch (item.type) {
            case QX_DATAOBJECT:
                if (TQXDataObject *nested = object.GetDataObject(item.name))
                    nested->WriteToRegistry(root, SubKey(key, name));
                break;
            case QX_BASIC:
                if (TQXBasic *held = object.GetBasic(item.name))
                    held->WriteToRegistry(root, SubKey(key, name));
                break;
            default: {
                const TQXList *list = item.type == QX_LIST ? object.GetList(item.name) : object.GetBundle(item.name);
                for (uint16_t i = 0; list && i < list->GetSize(); ++i) {
                    if (const TQXBasic *element = list->GetItem(i))
                        element->WriteToRegistry(root, SubKey(key, Numbered(name, i)));
                }
                break;
            }
            }
        });
    reg.CloseKey();
}

void ReadDataObjectFromRegistry(TQXDataClassObject &object, HKEY root, const TQXString &key)
{
    if (object.IsEmpty() || root == nullptr)
        return;
    TQXDataClass *cls = object.GetDataClass();
    TQXRegistry reg;
    if (!OpenMirrorKey(reg, root, key, false))
        return;
    TQXString className;
    const char *ownName = cls->GetDataClassId();
    if (!reg.ReadString("DCName", className, nullptr) || ownName == nullptr || className != ownName ||
        reg.ReadDword("DCVersion", 0) > cls->GetVersion()) {
        reg.CloseKey();
        return;
    }

    ForEachPersistentItem(
        cls,
        [&](const char *item, uint16_t index, uint8_t type, const TQXString &name) {
            ReadValue(reg, object, item, index, type, name);
        },
        [&](const DataItem &item, const TQXString &name) {
            switch (item.type) {
            case QX_DATAOBJECT: {
                const TQXString sub = SubKey(key, name);
                TQXDataObject *nested = object.GetDataObject(item.name);
                if (nested && reg.KeyExists(root, sub))
                    nested->ReadFromRegistry(root, sub);
                break;
            }
            case QX_BASIC:
                if (TQXBasic *held = object.GetBasic(item.name))
                    held->ReadFromRegistry(root, SubKey(key, name));
                break;
            default: ReadListElements(reg, object, item.name, item.type == QX_BUNDLE, root, key); break;
            }
        });
    reg.CloseKey();
}

void TQXDataClassObject::WriteToRegistry(HKEY root, const TQXString &key) const
{
    WriteDataObjectToRegistry(*this, root, key);
}

void TQXDataClassObject::ReadFromRegistry(HKEY root, const TQXString &key)
{
    ReadDataObjectFromRegistry(*this, root, key);
}
