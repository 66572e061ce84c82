// The data-object record: writing, reading into the current layout, reading under an
// anonymous layout made from the record, and skipping values.
//
// Record (little-endian; texts Windows-1250 without terminator; docs/records.md):
//   offset  size  meaning
//   0       4     L, length of the class name (0: no object, nothing follows; an object
//                 without class is written so)
//   4       L     class name
//   4+L     2     class version
//   6+L     4     item count n
//   10+L    ...   n items: u32 name length N, N name bytes, u8 type code, u8 flag byte, value
#include "QXDataObject.h"

#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXLog.h"
#include "QXRichTextStore.h"
#include "QXStream.h"
#include "QXString.h"

#include <bit>
#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

static_assert(std::endian::native == std::endian::little, "records are copied to and from memory as little-endian");

namespace {

// Records nest through DataObject items and lists; a damaged or hostile file must not
// exhaust the stack. Documents nest fewer than ten levels.
constexpr int kMaxNesting = 100;
thread_local int gNesting = 0;

struct TNestingGuard {
    TNestingGuard()
    {
        if (++gNesting > kMaxNesting) {
            --gNesting;
            throw EQXException("Záznam dat je vnořen příliš hluboko"_cz);
        }
    }
    ~TNestingGuard() { --gNesting; }
    TNestingGuard(const TNestingGuard &) = delete;
    TNestingGuard &operator=(const TNestingGuard &) = delete;
};

// Smallest stored size of one value of a type: the bound for a stored count.
uint32_t MinValueSize(uint8_t type)
{
    if (const uint8_t size = QXScalarSize(type))
        return size;
    switch (type) {
    case QX_STRING:
    case QX_BOOKCODE:
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE:
    case QX_FILE:
        return 4;
    case QX_EXPRESSION:
        return 8;
    default:
        return 0;
    }
}

bool IsScalar(uint8_t type)
{
    return QXScalarSize(type) != 0;
}

// Items the record can carry. Others (0, 23, 27, above 30, an Array of elements without
// an encoding) are left out by the writer, and read as carrying no value bytes.
bool HasEncoding(const TQXSlot &slot)
{
    switch (slot.Type) {
    case QX_NONE:
    case QX_LISTCLASS:
    case QX_DATAOBJECTREF:
        return false;
    case QX_ARRAY:
        return QXIsArrayElementType(slot.Elem);
    default:
        return slot.Type <= QX_LAST_TYPE;
    }
}

void Skip(TStream &stream, uint64_t count, uint64_t unit, const char *what)
{
    CheckRemaining(stream, count, unit, what);
    if (count * unit != 0)
        stream.Seek(static_cast<int64_t>(count * unit), TSeekOrigin::soCurrent);
}

// u32 length and the bytes of a name.
void ReadName(TStream &stream, std::string &name)
{
    uint32_t len = 0;
    Read(stream, len);
    CheckRemaining(stream, len, 1, "délka názvu"_cz);
    name.resize(len);
    if (len != 0)
        stream.ReadBuffer(name.data(), len);
}

// The head of a stored item: its name, type code and flag byte.
void ReadItemHead(TStream &stream, std::string &name, uint8_t &type, uint8_t &flag)
{
    ReadName(stream, name);
    Read(stream, type);
    Read(stream, flag);
}

void WriteName(TStream &stream, const char *name)
{
    Write(stream, name, 0xFFFFFFFFu);
}

// The position of the record goes to the log, not into the message.
TQXString UnknownClassMessage(const std::string &name, int64_t position)
{
    TQXString message;
    message.PrintF("Neznámá datová třída \"%.64s\" v záznamu dat"_cz, name.c_str());
    TQXString detail(message);
    detail.PrintF(detail.Length(), " (pozice %lld)"_cz, static_cast<long long>(position));
    QXLog(detail);
    return message;
}

// A value lands only when read whole: a stream cut inside it leaves the value as it was.
template <class T> void ReadWhole(TStream &stream, std::byte *value)
{
    T v{};
    Read(stream, v);
    std::memcpy(value, &v, sizeof v);
}

// A text, expression or file value reads itself into the object its slot holds.
template <class T> void ReadHeld(TStream &stream, std::byte *value)
{
    T *&held = *reinterpret_cast<T **>(value);
    if (held == nullptr)
        held = new T;
    Read(stream, *held);
}

TQXBasic *CreateBasic(const std::string &name, int64_t position)
{
    TQXClass cls(name.find('\0') == std::string::npos ? name.c_str() : "");
    if (cls.IsNull())
        throw EQXException(UnknownClassMessage(name, position));
    return cls.CreateInstance();
}

}  // namespace

// Writes the record of one object.
class TQXRecordWriter {
public:
    static void WriteRecord(const TQXDataClassObject &object, TStream &stream);

private:
    static void WriteValue(TStream &stream, uint8_t type, const std::byte *value, const TQXSlot &slot,
                           const std::byte *storage);
};

// Reads records into objects; every count and length is checked against what remains.
class TQXRecordReader {
public:
    // A record into a fresh empty object; anonymous: nested records and lists without layout.
    static void ReadRecord(TQXDataClassObject &object, TStream &stream);
    static void ReadAnonymous(TQXDataClassObject &object, TStream &stream);
    static std::unique_ptr<TQXDataClassObject> ReadLayout(TStream &stream, uint16_t version, bool anonymous);
    static void SkipValue(TStream &stream, uint8_t type);

private:
    static void ReadItems(TQXDataClassObject &object, TStream &stream, bool anonymous);
    static void ReadValue(TQXDataClassObject &object, TStream &stream, const TQXSlot &slot, uint32_t position,
                          bool anonymous);
    static void ReadElement(TStream &stream, uint8_t type, std::byte *value);
    static void ReadArray(TStream &stream, const TQXSlot &slot, std::byte *storage);
};

// --- writing ---------------------------------------------------------------------------------

void TQXRecordWriter::WriteRecord(const TQXDataClassObject &object, TStream &stream)
{
    const TQXDataClass *cls = object.FClass;
    const std::byte *st = object.FStorage;
    // An object without class, or of an anonymous layout (no name to be read back by, no
    // persistent items), is stored as no object: the empty name keeps a list element or a
    // Basic value whose class name went before it readable.
    if (cls == nullptr || st == nullptr || cls->GetDataClassId() == nullptr) {
        Write(stream, uint32_t{0});
        return;
    }
    WriteName(stream, cls->GetDataClassId());
    Write(stream, cls->GetVersion());
    const int64_t countAt = stream.Position();
    Write(stream, uint32_t{0});
    uint32_t count = 0;
    const uint32_t n = cls->GetCount();
    for (uint32_t i = 0; i < n; ++i) {
        const DataItem *item = cls->GetItem(i);
        const TQXSlot &slot = cls->GetSlot(i);
        if (!item->persistent || !HasEncoding(slot))
            continue;
        ++count;
        WriteName(stream, item->name);
        Write(stream, slot.Type);
        Write(stream, *reinterpret_cast<const uint8_t *>(st + slot.Flag));
        WriteValue(stream, slot.Type, st + slot.Value, slot, st);
    }
    const int64_t end = stream.Position();
    stream.SetPosition(countAt);
    Write(stream, count);
    stream.SetPosition(end);
}

void TQXRecordWriter::WriteValue(TStream &stream, uint8_t type, const std::byte *value, const TQXSlot &slot,
                                 const std::byte *storage)
{
    if (IsScalar(type)) {
        // Storage is little-endian and bools are 0 or 1: the bytes are the stored form.
        stream.WriteBuffer(value, MinValueSize(type));
        return;
    }
    switch (type) {
    case QX_STRING:
    case QX_BOOKCODE:
        Write(stream, **reinterpret_cast<TQXString *const *>(value));
        break;
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE:
        Write(stream, *reinterpret_cast<TQXRichTextStore *const *>(value));
        break;
    case QX_EXPRESSION:
        Write(stream, **reinterpret_cast<TQXExpression *const *>(value));
        break;
    case QX_FILE:
        Write(stream, **reinterpret_cast<TQXFile *const *>(value));
        break;
    case QX_ARRAY: {
        Write(stream, slot.Elem);
        Write(stream, uint32_t{slot.Count});
        if (IsScalar(slot.Elem)) {
            stream.WriteBuffer(value, int64_t(slot.Count) * slot.Size);
        } else {
            for (uint32_t k = 0; k < slot.Count; ++k)
                WriteValue(stream, slot.Elem, value + std::size_t(k) * slot.Size, slot, storage);
        }
        break;
    }
    case QX_LIST:
    case QX_BUNDLE:
        if (const TQXList *list = *reinterpret_cast<TQXList *const *>(value)) {
            list->Write(stream);
        } else {
            // An item without a list is stored as an empty one.
            Write(stream, uint16_t{0});
            Write(stream, uint16_t{0});
        }
        break;
    case QX_DATAOBJECT: {
        auto *nested = dynamic_cast<const TQXDataClassObject *>(*reinterpret_cast<TQXDataObject *const *>(value));
        // A record is always there: an item without an object stores an empty name.
        if (nested == nullptr || nested->IsEmpty())
            Write(stream, uint32_t{0});
        else
            WriteRecord(*nested, stream);
        break;
    }
    case QX_BASIC: {
        const TQXBasic *held = *reinterpret_cast<TQXBasic *const *>(value);
        const char *name = held ? held->GetName() : "";
        WriteName(stream, name);
        if (held && *name)
            held->Write(stream);
        break;
    }
    default:
        break;
    }
}

void TQXDataClassObject::Write(TStream &stream) const
{
    TQXRecordWriter::WriteRecord(*this, stream);
}

// --- reading ---------------------------------------------------------------------------------

void TQXRecordReader::ReadRecord(TQXDataClassObject &object, TStream &stream)
{
    const int64_t at = stream.Position();
    std::string name;
    ReadName(stream, name);
    if (name.empty()) {
        object.Bind(nullptr, nullptr);
        return;
    }
    TQXDataClass *cls = name.find('\0') == std::string::npos ? TQXDataClass::FindDataClass(name.c_str()) : nullptr;
    if (cls == nullptr)
        throw EQXException(UnknownClassMessage(name, at));
    object.Rebind(cls);
    if (cls->GetInit())
        cls->GetInit()(&object);
    uint16_t version = 0;
    Read(stream, version);
    if (version > cls->GetVersion())
        throw EQXException("Načítaný soubor je uložen novější verzí programu"_cz);
    if (version < cls->GetVersion() && cls->GetConverter()) {
        std::unique_ptr<TQXDataClassObject> old = ReadLayout(stream, version, false);
        cls->GetConverter()(old.get(), &object);
        return;
    }
    ReadItems(object, stream, false);
}

void TQXRecordReader::ReadAnonymous(TQXDataClassObject &object, TStream &stream)
{
    std::string name;
    ReadName(stream, name);
    if (name.empty())
        return;
    uint16_t version = 0;
    Read(stream, version);
    std::unique_ptr<TQXDataClassObject> read = ReadLayout(stream, 0, true);
    object.Swap(*read);
}

// One pass over the stored items builds the layout; values that hold records (nested
// objects, lists, Basic values) are read then, once, and set in place after the object is
// bound. Only the flat values are revisited, so the time is linear in the record at every
// depth (reading a nested record to learn its length and then again for its value doubled
// the work per level).
std::unique_ptr<TQXDataClassObject> TQXRecordReader::ReadLayout(TStream &stream, uint16_t version, bool anonymous)
{
    auto cls = std::make_shared<TQXDataClass>(nullptr, version, nullptr, 0, nullptr, nullptr, false);
    uint32_t count = 0;
    Read(stream, count);
    // Every item takes at least its name length, type and flag.
    CheckRemaining(stream, count, 6, "počet položek záznamu"_cz);

    struct TFlatValue {
        uint32_t Position;
        uint8_t Flag;
        int64_t At;
    };
    // The last value read for an item that holds records, as the item will hold it.
    struct THeld {
        bool Read = false;
        uint8_t Flag = 0;
        std::unique_ptr<TQXDataClassObject> Object;
        std::unique_ptr<TQXList> List;
        std::unique_ptr<TQXBasic> Basic;
    };
    std::vector<TFlatValue> flat;
    std::vector<THeld> held;
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        uint8_t flag = 0;
        ReadItemHead(stream, name, type, flag);
        int32_t pos = -1;
        if (name.find('\0') == std::string::npos) {
            // An Array's element type and count follow the flag byte.
            uint8_t elem = 0;
            uint32_t n = 0;
            if (type == QX_ARRAY) {
                const int64_t at = stream.Position();
                Read(stream, elem);
                Read(stream, n);
                stream.SetPosition(at);
            }
            // Elements without an encoding carry no bytes, so their stored count is bounded
            // by nothing: the layout gives them no room.
            if (!QXIsArrayElementType(elem))
                n = 0;
            if (type == QX_ARRAY)
                cls->InsertItem(name.c_str(), type, TQXItemParam(int(elem)), static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF)));
            else
                cls->InsertItem(name.c_str(), type, nullptr, 0);
            // A repeated name keeps the layout of its first entry.
            pos = cls->FindItem(name.data(), name.size(), 0);
            if (pos >= 0 && cls->GetSlot(static_cast<uint32_t>(pos)).Type != type)
                pos = -1;
        }
        if (pos < 0) {
            SkipValue(stream, type);
            continue;
        }
        const auto p = static_cast<uint32_t>(pos);
        if (held.size() <= p)
            held.resize(p + 1);
        THeld &h = held[p];
        switch (type) {
        case QX_DATAOBJECT: {
            auto nested = std::make_unique<TQXDataClassObject>();
            if (anonymous)
                nested->ReadUnknownEx(stream);
            else
                nested->Read(stream);
            h.Object = nested->IsEmpty() ? nullptr : std::move(nested);
            break;
        }
        case QX_LIST:
        case QX_BUNDLE:
            // A repeated list reads into the same list, as reading in place does.
            if (!h.List)
                h.List = std::make_unique<TQXList>();
            h.List->Read(stream, anonymous);
            break;
        case QX_BASIC: {
            const int64_t at = stream.Position();
            ReadName(stream, name);
            h.Basic.reset();
            if (!name.empty()) {
                h.Basic.reset(CreateBasic(name, at));
                h.Basic->Read(stream);
            }
            break;
        }
        default:
            flat.push_back({p, flag, stream.Position()});
            SkipValue(stream, type);
            continue;
        }
        h.Read = true;
        h.Flag = flag;
    }
    const int64_t end = stream.Position();

    auto object = std::make_unique<TQXDataClassObject>();
    object->Bind(cls.get(), cls);
    object->FAnonymousRead = anonymous;
    std::byte *st = object->FStorage;
    for (const TFlatValue &v : flat) {
        const TQXSlot &slot = cls->GetSlot(v.Position);
        *reinterpret_cast<uint8_t *>(st + slot.Flag) = v.Flag;
        stream.SetPosition(v.At);
        ReadValue(*object, stream, slot, v.Position, anonymous);
    }
    for (uint32_t p = 0; p < held.size(); ++p) {
        THeld &h = held[p];
        if (!h.Read)
            continue;
        const TQXSlot &slot = cls->GetSlot(p);
        *reinterpret_cast<uint8_t *>(st + slot.Flag) = h.Flag;
        object->PurgeSlot(p);
        std::byte *value = st + slot.Value;
        switch (slot.Type) {
        case QX_DATAOBJECT:
            if (h.Object) {
                *reinterpret_cast<TQXDataObject **>(value) = h.Object.release();
                *reinterpret_cast<uint8_t *>(st + slot.Owner) = 1;
            }
            break;
        case QX_LIST:
        case QX_BUNDLE:
            *reinterpret_cast<TQXList **>(value) = h.List.release();
            break;
        default:
            *reinterpret_cast<TQXBasic **>(value) = h.Basic.release();
            *reinterpret_cast<uint8_t *>(st + slot.Owner) = 1;
            break;
        }
    }
    stream.SetPosition(end);
    return object;
}

void TQXRecordReader::ReadItems(TQXDataClassObject &object, TStream &stream, bool anonymous)
{
    const TQXDataClass *cls = object.FClass;
    uint32_t count = 0;
    Read(stream, count);
    CheckRemaining(stream, count, 6, "počet položek záznamu"_cz);
    std::string name;
    uint32_t hint = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        uint8_t flag = 0;
        ReadItemHead(stream, name, type, flag);
        const int32_t pos = cls->FindItem(name.data(), name.size(), hint);
        if (pos < 0 || cls->GetSlot(static_cast<uint32_t>(pos)).Type != type) {
            SkipValue(stream, type);
            continue;
        }
        hint = static_cast<uint32_t>(pos) + 1;
        const TQXSlot &slot = cls->GetSlot(static_cast<uint32_t>(pos));
        *reinterpret_cast<uint8_t *>(object.FStorage + slot.Flag) = flag;
        ReadValue(object, stream, slot, static_cast<uint32_t>(pos), anonymous);
    }
}

void TQXRecordReader::ReadElement(TStream &stream, uint8_t type, std::byte *value)
{
    switch (type) {
    case QX_BOOL: ReadWhole<bool>(stream, value); break;
    case QX_BYTE: ReadWhole<uint8_t>(stream, value); break;
    case QX_INT8: ReadWhole<int8_t>(stream, value); break;
    case QX_WORD: ReadWhole<uint16_t>(stream, value); break;
    case QX_INT16: ReadWhole<int16_t>(stream, value); break;
    case QX_DWORD: ReadWhole<uint32_t>(stream, value); break;
    case QX_INT32: ReadWhole<int32_t>(stream, value); break;
    case QX_DOUBLE: ReadWhole<double>(stream, value); break;
    case QX_INT64: ReadWhole<int64_t>(stream, value); break;
    case QX_QWORD: ReadWhole<uint64_t>(stream, value); break;
    case QX_STRING:
    case QX_BOOKCODE: ReadHeld<TQXString>(stream, value); break;
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE: {
        TQXRichTextStore *&store = *reinterpret_cast<TQXRichTextStore **>(value);
        if (store == nullptr)
            store = CreateRichTextStore().release();
        store->Clear();
        Read(stream, store);
        break;
    }
    case QX_EXPRESSION: ReadHeld<TQXExpression>(stream, value); break;
    case QX_FILE: ReadHeld<TQXFile>(stream, value); break;
    default:
        break;
    }
}

void TQXRecordReader::ReadArray(TStream &stream, const TQXSlot &slot, std::byte *storage)
{
    uint8_t elem = 0;
    uint32_t n = 0;
    Read(stream, elem);
    Read(stream, n);
    if (!QXIsArrayElementType(elem))
        return;
    CheckRemaining(stream, n, MinValueSize(elem), "počet prvků pole"_cz);
    if (elem != slot.Elem) {
        for (uint32_t k = 0; k < n; ++k)
            SkipValue(stream, elem);
        return;
    }
    // Never past the declared elements; the surplus of a longer stored array is skipped.
    const uint32_t m = std::min<uint32_t>(n, slot.Count);
    std::byte *value = storage + slot.Value;
    if (IsScalar(elem)) {
        stream.ReadBuffer(value, int64_t(m) * slot.Size);
        if (elem == QX_BOOL) {
            // Any non-zero byte is true; a bool may hold nothing but 0 or 1.
            auto *bytes = reinterpret_cast<unsigned char *>(value);
            for (uint32_t k = 0; k < m; ++k)
                bytes[k] = bytes[k] != 0;
        }
        Skip(stream, n - m, slot.Size, "pole");
        return;
    }
    for (uint32_t k = 0; k < m; ++k)
        ReadElement(stream, elem, value + std::size_t(k) * slot.Size);
    for (uint32_t k = m; k < n; ++k)
        SkipValue(stream, elem);
}

void TQXRecordReader::ReadValue(TQXDataClassObject &object, TStream &stream, const TQXSlot &slot,
                                uint32_t position, bool anonymous)
{
    std::byte *st = object.FStorage;
    std::byte *value = st + slot.Value;
    switch (slot.Type) {
    case QX_ARRAY:
        ReadArray(stream, slot, st);
        break;
    case QX_LIST:
    case QX_BUNDLE: {
        TQXList *&list = *reinterpret_cast<TQXList **>(value);
        if (list == nullptr)
            list = new TQXList;
        list->Read(stream, anonymous);
        break;
    }
    case QX_DATAOBJECT: {
        // The object the class's initialiser made here is replaced by the record; reading
        // into it spares making its values twice. The outer object is a fresh one whose read
        // is dropped whole on failure, so the nested one needs no undo.
        std::unique_ptr<TQXDataClassObject> nested;
        if (TQXDataObject *&held = *reinterpret_cast<TQXDataObject **>(value);
            !anonymous && held != nullptr && *reinterpret_cast<uint8_t *>(st + slot.Owner) != 0 &&
            typeid(*held) == typeid(TQXDataClassObject)) {
            nested.reset(static_cast<TQXDataClassObject *>(std::exchange(held, nullptr)));
            *reinterpret_cast<uint8_t *>(st + slot.Owner) = 0;
            TNestingGuard guard;
            ReadRecord(*nested, stream);
        } else {
            nested = std::make_unique<TQXDataClassObject>();
            if (anonymous)
                nested->ReadUnknownEx(stream);
            else
                nested->Read(stream);
        }
        object.PurgeSlot(position);
        if (!nested->IsEmpty()) {
            *reinterpret_cast<TQXDataObject **>(value) = nested.release();
            *reinterpret_cast<uint8_t *>(st + slot.Owner) = 1;
        }
        break;
    }
    case QX_BASIC: {
        const int64_t at = stream.Position();
        std::string name;
        ReadName(stream, name);
        std::unique_ptr<TQXBasic> held;
        if (!name.empty()) {
            held.reset(CreateBasic(name, at));
            held->Read(stream);
        }
        object.PurgeSlot(position);
        *reinterpret_cast<TQXBasic **>(value) = held.release();
        *reinterpret_cast<uint8_t *>(st + slot.Owner) = 1;
        break;
    }
    default:
        ReadElement(stream, slot.Type, value);
        break;
    }
}

void TQXRecordReader::SkipValue(TStream &stream, uint8_t type)
{
    if (IsScalar(type)) {
        Skip(stream, 1, MinValueSize(type), "hodnota");
        return;
    }
    switch (type) {
    case QX_STRING:
    case QX_BOOKCODE: {
        uint32_t len = 0;
        Read(stream, len);
        Skip(stream, len, 1, "text");
        break;
    }
    case QX_RICHSTRING:
    case QX_RICHTEXT:
    case QX_TEMPLATE:
        SkipRichText(stream);
        break;
    case QX_EXPRESSION: {
        TQXExpression e;
        Read(stream, e);
        break;
    }
    case QX_FILE: {
        TQXFile f;
        Read(stream, f);
        break;
    }
    case QX_ARRAY: {
        uint8_t elem = 0;
        uint32_t n = 0;
        Read(stream, elem);
        Read(stream, n);
        if (!QXIsArrayElementType(elem))
            break;
        if (IsScalar(elem)) {
            Skip(stream, n, MinValueSize(elem), "pole");
            break;
        }
        CheckRemaining(stream, n, MinValueSize(elem), "počet prvků pole"_cz);
        for (uint32_t k = 0; k < n; ++k)
            SkipValue(stream, elem);
        break;
    }
    case QX_LIST:
    case QX_BUNDLE: {
        // Skipped values need no layout: records inside are passed over whatever they name.
        TQXList list;
        list.Read(stream, true);
        break;
    }
    case QX_DATAOBJECT: {
        TQXDataClassObject skipped;
        skipped.ReadUnknownEx(stream);
        break;
    }
    case QX_BASIC: {
        const int64_t at = stream.Position();
        std::string name;
        ReadName(stream, name);
        if (!name.empty()) {
            std::unique_ptr<TQXBasic> held(CreateBasic(name, at));
            held->Read(stream);
        }
        break;
    }
    default:
        break;
    }
}

void TQXDataClassObject::Read(TStream &stream)
{
    const int64_t start = stream.Position();
    try {
        TNestingGuard guard;
        TQXDataClassObject fresh;
        TQXRecordReader::ReadRecord(fresh, stream);
        Swap(fresh);
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
}

bool TQXDataClassObject::ReadSalvaging(TStream &stream)
{
    TNestingGuard guard;
    TQXDataClassObject fresh;
    try {
        TQXRecordReader::ReadRecord(fresh, stream);
    } catch (...) {
        if (fresh.GetDataClass() == nullptr)
            throw;
        Swap(fresh);
        return false;
    }
    Swap(fresh);
    return true;
}

TQXDataClassObject *TQXDataClassObject::ReadUnknown(TStream &stream, uint16_t version)
{
    const int64_t start = stream.Position();
    try {
        TNestingGuard guard;
        return TQXRecordReader::ReadLayout(stream, version, false).release();
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
}

TQXDataClassObject *TQXDataClassObject::ReadUnknownEx(TStream &stream)
{
    const int64_t start = stream.Position();
    try {
        TNestingGuard guard;
        TQXDataClassObject fresh;
        TQXRecordReader::ReadAnonymous(fresh, stream);
        Swap(fresh);
        FAnonymousRead = true;
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
    return this;
}

void TQXDataClassObject::SkipItem(TStream &stream, uint8_t type)
{
    TQXRecordReader::SkipValue(stream, type);
}
