// Registry mirror of data-class objects, item by item.
#include "QXDataRegistry.h"

#include "QXDataObject.h"
#include "QXDataMirror.h"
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

// Names the companion values that stand beside an item's main value, so "Text" with ".data_size"
// gives "Text.data_size". WriteValue and ReadValue must pass the same suffixes, or a stored size
// or block is not found again.
TQXString Suffixed(const TQXString &stem, const char *suffix)
{
    TQXString s(stem);
    s += suffix;
    return s;
}

// Formats at the end of the copied stem, so "Srazky" with 21 gives "Srazky.21". Both the writer
// and the reader of list elements build their key names here.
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

// Nothing checks the cast: the caller picks T from the item's type code. Texts, stores, files,
// objects and lists are held as pointers in the storage, so for them T is itself a pointer type.
template <class T> T &As(std::byte *value)
{
    return *reinterpret_cast<T *>(value);
}

// One value of a number, text, expression, rich-text or file type at its storage address.
void WriteValue(TQXRegistry &reg, std::byte *value, uint8_t type, const TQXString &name)
{
    switch (type) {
    case QX_BOOL: reg.WriteDword(name, As<bool>(value) ? 1 : 0); break;
    case QX_BYTE: reg.WriteDword(name, As<uint8_t>(value)); break;
    case QX_WORD: reg.WriteDword(name, As<uint16_t>(value)); break;
    case QX_DWORD: reg.WriteDword(name, As<uint32_t>(value)); break;
    // Signed widths are sign-extended to 32 bits.
    case QX_INT8: reg.WriteDword(name, static_cast<uint32_t>(int32_t{As<int8_t>(value)})); break;
    // A value of -2 is stored as 0xFFFFFFFE, and the narrowing cast in ReadValue brings back -2.
    case QX_INT16: reg.WriteDword(name, static_cast<uint32_t>(int32_t{As<int16_t>(value)})); break;
    case QX_INT32: reg.WriteDword(name, static_cast<uint32_t>(As<int32_t>(value))); break;
    case QX_INT64: reg.WriteQword(name, static_cast<uint64_t>(As<int64_t>(value))); break;
    case QX_QWORD: reg.WriteQword(name, As<uint64_t>(value)); break;
    // The raw bytes of the double are stored, which keeps the exact value; ReadValue takes them
    // back only at exactly that length.
    case QX_DOUBLE: {
        const double d = As<double>(value);
        reg.WriteBinary(name, &d, sizeof d);
        break;
    }
    case QX_STRING:
    case QX_BOOKCODE: reg.WriteString(name, *As<TQXString *>(value)); break;
    case QX_EXPRESSION: {
        // The text goes under the item's own name and the extra block under two companion names,
        // written only when the expression has such a block.
        const TQXExpression &e = *As<TQXExpression *>(value);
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
        const TQXRichTextStore *store = As<TQXRichTextStore *>(value);
        // The store is serialised into memory first because the registry call needs the finished
        // bytes and their length. The length is also stored on its own, since ReadSizedBinary
        // refuses data without it.
        TMemoryStream stream;
        Write(stream, store);
        const auto size = static_cast<uint32_t>(stream.Size());
        reg.WriteBinary(name, stream.Memory(), size);
        reg.WriteDword(Suffixed(name, ".data_size"), size);
        break;
    }
    case QX_FILE: {
        const TQXFile *file = As<TQXFile *>(value);
        // A null file is written as an empty name. Contents follow only for a file that has some,
        // so a name can stand alone in the mirror.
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
    // Both values must be present, and the size is tested first, so data stays untouched when it
    // is missing.
    if (!reg.ValueExists(sizeName) || !reg.ReadBinary(dataName, data))
        return false;
    // The stated size only ever shortens the stored bytes; nothing is read past them.
    const uint32_t size = reg.ReadDword(sizeName, 0);
    // With 10 bytes stored, a size of 6 keeps the first 6, while a size of 20 leaves all 10.
    if (data.size() > size)
        data.resize(size);
    return true;
}

// Reads one value back in the form WriteValue gave it. A value missing from the key leaves the
// item as it is, so an item the mirror does not know keeps its current content.
void ReadValue(TQXRegistry &reg, std::byte *value, uint8_t type, const TQXString &name)
{
    // 64-bit numbers are looked for as two halves, "_hi" and "_lo" after the name; if either is
    // absent the item is left alone.
    const bool pair = type == QX_INT64 || type == QX_QWORD;
    if (pair ? !(reg.ValueExists(Suffixed(name, "_hi")) && reg.ValueExists(Suffixed(name, "_lo")))
             : !reg.ValueExists(name))
        return;
    switch (type) {
    case QX_BOOL: As<bool>(value) = reg.ReadDword(name, 0) != 0; break;
    // The cast keeps the low bits only: a stored 0x1FF would arrive as 0xFF.
    case QX_BYTE: As<uint8_t>(value) = static_cast<uint8_t>(reg.ReadDword(name, 0)); break;
    case QX_WORD: As<uint16_t>(value) = static_cast<uint16_t>(reg.ReadDword(name, 0)); break;
    case QX_DWORD: As<uint32_t>(value) = reg.ReadDword(name, 0); break;
    case QX_INT8: As<int8_t>(value) = static_cast<int8_t>(reg.ReadDword(name, 0)); break;
    case QX_INT16: As<int16_t>(value) = static_cast<int16_t>(reg.ReadDword(name, 0)); break;
    case QX_INT32: As<int32_t>(value) = static_cast<int32_t>(reg.ReadDword(name, 0)); break;
    case QX_INT64: As<int64_t>(value) = static_cast<int64_t>(reg.ReadQword(name, 0)); break;
    case QX_QWORD: As<uint64_t>(value) = reg.ReadQword(name, 0); break;
    case QX_DOUBLE: {
        std::vector<uint8_t> data;
        // The length test keeps the copy from reading past a shorter block; a block of another
        // length leaves the item unchanged.
        if (reg.ReadBinary(name, data) && data.size() == sizeof(double))
            std::memcpy(&As<double>(value), data.data(), sizeof(double));
        break;
    }
    case QX_STRING:
    case QX_BOOKCODE: {
        // Read into a local first, so a failed read cannot disturb the text the item holds.
        TQXString text;
        if (reg.ReadString(name, text, nullptr))
            *As<TQXString *>(value) = text;
        break;
    }
    case QX_EXPRESSION: {
        TQXString text;
        if (!reg.ReadString(name, text, nullptr))
            break;
        TQXExpression &e = *As<TQXExpression *>(value);
        // Assigning through the TQXString base replaces the text alone. The extra block is
        // exchanged separately below, and only when both of its values were read.
        static_cast<TQXString &>(e) = text;
        std::vector<uint8_t> data;
        if (ReadSizedBinary(reg, Suffixed(name, ".extra_data"), Suffixed(name, ".extra_size"), data)) {
            const auto n = static_cast<uint32_t>(data.size());
            // The block starts with a uint32_t, so the payload is copied in behind it. The new
            // block is filled completely before the expression gets it.
            void *block = TQXExpression::NewExtraData(n);
            if (n > 0)
                std::memcpy(static_cast<unsigned char *>(block) + sizeof(uint32_t), data.data(), n);
            // The exchange installs the new block and hands back the old one to be freed. From
            // here the expression holds the new block; a null old pointer is harmless to free.
            std::free(std::exchange(e.GetExtraData(), block));
        }
        break;
    }
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE: {
        TQXRichTextStore *store = As<TQXRichTextStore *>(value);
        std::vector<uint8_t> data;
        if (store == nullptr || !ReadSizedBinary(reg, name, Suffixed(name, ".data_size"), data))
            break;
        TMemoryStream stream;
        if (!data.empty())
            stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
        // Writing left the position at the end, and the parser has to start at the first byte.
        stream.SetPosition(0);
        // A damaged value must not cost the text the item holds.
        auto loaded = CreateRichTextStore();
        try {
            Read(stream, loaded.get());
        } catch (const std::exception &) {
            break;
        }
        // Reached only after the whole value was parsed. The text is copied into the existing
        // store, so the item's pointer stays the same.
        store->Assign(*loaded);
        break;
    }
    case QX_FILE: {
        TQXFile *file = As<TQXFile *>(value);
        TQXString fileName;
        if (file == nullptr || !reg.ReadString(name, fileName, nullptr))
            break;
        // The name is applied even if no contents are stored; the file then keeps the contents it
        // had.
        file->ChangeName(fileName.ToAnsiString());
        std::vector<uint8_t> data;
        if (ReadSizedBinary(reg, Suffixed(name, ".file_data"), Suffixed(name, ".file_size"), data)) {
            TMemoryStream &contents = file->GetFile();
            // Cleared before writing, because shorter new contents would otherwise leave the tail
            // of the old ones behind.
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

// The access has to be set before the key is opened. The same flag goes to OpenKey, so reading and
// writing open the key differently.
bool OpenMirrorKey(TQXRegistry &reg, HKEY root, const TQXString &key, bool forWriting)
{
    reg.SetAccess(forWriting ? kWriteAccess : kReadAccess);
    reg.CreateSecurityAttributes();
    return reg.OpenKey(root, key, forWriting);
}

// The data class named by the "DCName" of a key, or null.
TQXDataClass *ClassOfMirror(HKEY root, const TQXString &key)
{
    // Uses a registry object of its own, so the key the caller has open stays open while an
    // element's key is examined.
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
void ReadListElements(TQXRegistry &reg, TQXList *list, TQXDataClass *listClass, bool bundle, HKEY root,
                      const TQXString &key, const TQXString &name)
{
    // Works in two passes: the first collects every element's key and class without touching the
    // list, the second empties and refills it.
    if (list == nullptr)
        return;
    std::vector<std::pair<TQXString, TQXDataClass *>> elements;
    // Elements are found by counting from 0 until a key is missing, so keys .0, .1 and .3 yield
    // two elements. The bound ends at index 65534, within the 16-bit indexes used for lists.
    for (uint32_t i = 0; i < 0xFFFF; ++i) {
        TQXString sub = SubKey(key, Numbered(name, i));
        if (!reg.KeyExists(root, sub))
            break;
        TQXDataClass *cls = bundle ? ClassOfMirror(root, sub) : listClass;
        // Leaving here, before the Clear below, is what keeps a bundle whole when one of its
        // classes cannot be found.
        if (cls == nullptr && bundle)
            return;
        elements.emplace_back(std::move(sub), cls);
    }
    // With no element keys at all the list ends up empty, which is how an empty list is read back.
    list->Clear();
    for (const auto &[sub, cls] : elements) {
        // The constructor gives initial values and runs the class's init, then the mirror
        // overwrites what it has stored. The unique_ptr frees the element if reading throws;
        // release hands it to the list.
        auto element = std::make_unique<TQXDataClassObject>(cls);
        element->ReadFromRegistry(root, sub);
        list->Insert(element.release());
    }
}

}  // namespace

// Gives TQXDataMirror the same numbering the element keys use, since Numbered is visible only in
// this file.
TQXString TQXDataMirror::NumberedName(const TQXString &stem, uint32_t i)
{
    return Numbered(stem, i);
}

void WriteDataObjectToRegistry(const TQXDataClassObject &object, HKEY root, const TQXString &key)
{
    // An object without class or storage writes nothing, not even a class name.
    if (object.IsEmpty() || root == nullptr)
        return;
    const TQXDataClass *cls = object.GetDataClass();
    TQXRegistry reg;
    if (!OpenMirrorKey(reg, root, key, true))
        return;
    // Class name and version are what ReadDataObjectFromRegistry compares before it accepts any
    // item, and the name is how ClassOfMirror picks the class of a bundle element.
    reg.WriteString("DCName", TQXString(cls->GetDataClassId()));
    reg.WriteDword("DCVersion", cls->GetVersion());

    // The first callback stores plain values in the key opened above. The second handles items
    // that hold objects, each of which writes itself to a subkey addressed from root, so nesting
    // recurses through WriteToRegistry.
    TQXDataMirror::ForEachPersistentItem(
        object, [&](std::byte *value, uint8_t type, const TQXString &name) { WriteValue(reg, value, type, name); },
        [&](const DataItem &item, std::byte *value, const TQXString &name) {
            switch (item.type) {
            case QX_DATAOBJECT:
                if (const TQXDataObject *nested = As<TQXDataObject *>(value))
                    nested->WriteToRegistry(root, SubKey(key, name));
                break;
            case QX_BASIC:
                if (const TQXBasic *held = As<TQXBasic *>(value))
                    held->WriteToRegistry(root, SubKey(key, name));
                break;
            // Lists and bundles share this branch: element i goes to the subkey of the item's name
            // and i, counted from 0.
            default: {
                const TQXList *list = As<TQXList *>(value);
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
    const TQXDataClass *cls = object.GetDataClass();
    TQXRegistry reg;
    if (!OpenMirrorKey(reg, root, key, false))
        return;
    TQXString className;
    const char *ownName = cls->GetDataClassId();
    // Accepts a mirror of the same class in the same or an older version: a class at version 3
    // reads versions 0 to 3 and refuses 4. A missing version counts as 0. On refusal the object is
    // unchanged.
    if (!reg.ReadString("DCName", className, nullptr) || ownName == nullptr || className != ownName ||
        reg.ReadDword("DCVersion", 0) > cls->GetVersion()) {
        reg.CloseKey();
        return;
    }

    // The same item walk as in writing, so both directions arrive at the same names.
    TQXDataMirror::ForEachPersistentItem(
        object, [&](std::byte *value, uint8_t type, const TQXString &name) { ReadValue(reg, value, type, name); },
        [&](const DataItem &item, std::byte *value, const TQXString &name) {
            const TQXString sub = SubKey(key, name);
            switch (item.type) {
            case QX_DATAOBJECT: {
                TQXDataObject *nested = As<TQXDataObject *>(value);
                // Without a subkey the nested object keeps its values. A null item stays null, as
                // no object is created here.
                if (nested && reg.KeyExists(root, sub))
                    nested->ReadFromRegistry(root, sub);
                break;
            }
            case QX_BASIC:
                if (TQXBasic *held = As<TQXBasic *>(value))
                    held->ReadFromRegistry(root, sub);
                break;
            default:
                // The item's class parameter serves as the element class for lists only; for a
                // bundle each element's own mirror decides.
                ReadListElements(reg, As<TQXList *>(value), item.param.Class, item.type == QX_BUNDLE, root, key, name);
                break;
            }
        });
    reg.CloseKey();
}

// This override is what nested objects and list elements reach through the virtual call, which
// closes the recursion.
void TQXDataClassObject::WriteToRegistry(HKEY root, const TQXString &key) const
{
    WriteDataObjectToRegistry(*this, root, key);
}

void TQXDataClassObject::ReadFromRegistry(HKEY root, const TQXString &key)
{
    ReadDataObjectFromRegistry(*this, root, key);
}
