// Data classes: item layout, the registry of classes and its aliases.
#include "QXDataClass.h"

#include "QXDefs.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

const TQXDataClassAlias *DataClassAliases = nullptr;

struct TQXDataClass::TNames {
    std::unordered_map<std::string_view, uint32_t> Position;
    // The rules ask for the same items through the same literal paths thousands of times per
    // computation; remembering the position by the caller's pointer skips hashing the name.
    // A slot packs the pointer (low 48 bits) with the position; a hit is always checked
    // against the item's name, so a reused buffer or a stale slot only costs a miss.
    static constexpr std::size_t CacheSize = 256;
    std::array<std::atomic<uint64_t>, CacheSize> Recent{};

    static std::size_t Slot(const char *name)
    {
        const auto bits = reinterpret_cast<std::uintptr_t>(name);
        return static_cast<std::size_t>((bits ^ (bits >> 8) ^ (bits >> 16)) % CacheSize);
    }
    // Name lengths by position: a look-up compares the length before any byte, and then
    // the bytes in one go.
    std::vector<std::size_t> Lengths;

    bool SameName(uint32_t position, const char *itemName, const char *name, std::size_t len) const
    {
        return Lengths[position] == len && std::memcmp(itemName, name, len) == 0;
    }
    static uint64_t Pack(const char *name, uint32_t position)
    {
        return (static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(name)) & 0xFFFFFFFFFFFFull) |
               (static_cast<uint64_t>(position) << 48);
    }
};

namespace {

// Created by the first registration, deleted when the last class leaves it.
TQXContainerN<TQXDataClass> *gClasses = nullptr;

// Stored names of classes that were renamed or merged; a registered class of the stored
// name wins over these.
const TQXDataClassAlias kFixedAliases[] = {
    {"DC_YB_KONSTRUKCE", "DC_KONSTRUKCE"},
    {"DC_YB_POZEMEK", "DC_POZEMEK"},
    {"DC_YB_PROTOKOLY_ITEM", "DC_PROTOKOLY_ITEM"},
    {"DC_YB_PROTOKOLY_SUBITEM", "DC_PROTOKOLY_SUBITEM"},
    {"DC_YB_PODKLADY", "DC_PODKLADY"},
    {"DC_YB_SOUBOR", "DC_SOUBOR"},
    {"DC_PODLAZI_VECNA", "DC_PODLAZI"},
    {nullptr, nullptr},
};

TQXDataClass *FindByAlias(const TQXDataClassAlias *table, const char *name)
{
    for (const TQXDataClassAlias *a = table; a->StoredName != nullptr; ++a) {
        if (std::strcmp(a->StoredName, name) == 0) {
            if (TQXDataClass *cls = gClasses ? gClasses->Find(a->ClassName) : nullptr)
                return cls;
        }
    }
    return nullptr;
}

// Storage bytes of one value of a type; pointers are the machine's own.
uint8_t StorageSize(uint8_t type)
{
    if (const uint8_t size = QXScalarSize(type))
        return size;
    if (type == QX_NONE || type == QX_ARRAY || type == QX_LISTCLASS || type > QX_LAST_TYPE)
        return 0;
    return static_cast<uint8_t>(sizeof(void *));
}

uint32_t AlignUp(uint32_t value, uint32_t alignment)
{
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// The flag bytes of single values, and single one-byte values, lie in blocks of this many
// bytes (at offsets it divides), each a slot's flag last.
constexpr uint32_t kByteBlock = 8;


bool IsRegisteredClass(const TQXDataClass *cls)
{
    return cls != nullptr && TQXDataClass::IsRegistredDC(cls) &&
           gClasses->Find(cls->GetDataClassId()) == cls;
}

}  // namespace

uint8_t QXScalarSize(uint8_t type)
{
    switch (type) {
    case QX_BOOL:
    case QX_BYTE:
    case QX_INT8:
        return 1;
    case QX_WORD:
    case QX_INT16:
        return 2;
    case QX_DWORD:
    case QX_INT32:
        return 4;
    case QX_DOUBLE:
    case QX_INT64:
    case QX_QWORD:
        return 8;
    default:
        return 0;
    }
}

uint32_t QXDeclaredSlotSize(uint8_t type)
{
    if (const uint8_t size = QXScalarSize(type))
        return 1u + size;
    // Every pointer type counts 4 bytes, as in the declared layout.
    return (type == QX_NONE || type == QX_LISTCLASS || type > QX_LAST_TYPE) ? 1 : 5;
}

bool QXIsArrayElementType(uint8_t type)
{
    return (type >= QX_BOOL && type <= QX_EXPRESSION) || type == QX_TEMPLATE || type == QX_FILE ||
           type == QX_BOOKCODE || type == QX_INT64 || type == QX_QWORD;
}

TQXDataClass::TQXDataClass(const char *name, uint16_t version, DataItem *items, uint8_t /*containerKind*/,
                           TQXDataInit init, TQXDataConverter converter, bool registerClass)
    : FName(name), FVersion(version), FOwnsItems(items == nullptr), FRegister(registerClass), FInit(init),
      FConverter(converter), FNames(std::make_unique<TNames>())
{
    if (items != nullptr) {
        // hundreds of classes are built at start: their tables take their final size at once
        std::size_t count = 0;
        while (items[count].name != nullptr)
            ++count;
        FItems.reserve(count);
        FSlots.reserve(count);
        FNames->Lengths.reserve(count);
        FNames->Position.reserve(count);
        for (DataItem *item = items; item->name != nullptr; ++item)
            InsertItem(item);
    }
}

TQXDataClass::~TQXDataClass()
{
    UnRegisterDataClass(this);
}

uint32_t TQXDataClass::InsertItem(DataItem *item)
{
    item->offset = FSize;
    if (item->name != nullptr && !FNames->Position.contains(item->name))
        return AddItem(item);
    return item->offset;
}

uint32_t TQXDataClass::InsertItem(const char *name, uint8_t type, TQXItemParam param, uint16_t count)
{
    const std::size_t len = name ? std::strlen(name) : 0;
    auto ownedName = std::make_unique<char[]>(len + 1);
    if (len != 0)
        std::memcpy(ownedName.get(), name, len);
    ownedName[len] = 0;
    auto item = std::make_unique<DataItem>();
    item->name = ownedName.get();
    item->type = type;
    item->param = param;
    item->count = (type == QX_ARRAY || type == QX_RECORDARRAY) ? count : 0;
    item->offset = FSize;
    if (FNames->Position.contains(item->name))
        return item->offset;
    const uint32_t offset = AddItem(item.get());
    FOwnedItems.push_back(std::move(item));
    FOwnedNames.push_back(std::move(ownedName));
    return offset;
}

uint32_t TQXDataClass::AddItem(DataItem *item)
{
    TQXSlot slot;
    slot.Type = item->type;
    uint32_t declared = QXDeclaredSlotSize(item->type);
    if (item->type == QX_ARRAY) {
        slot.Elem = static_cast<uint8_t>(item->param.Number <= 0xFF ? item->param.Number : 0);
        slot.Count = item->count;
        declared = item->count * QXDeclaredSlotSize(slot.Elem);
        slot.Size = slot.Elem == QX_ARRAY ? 0 : StorageSize(slot.Elem);
    } else if (item->type == QX_RECORDARRAY) {
        // Reserved: keeps its declared room, holds nothing.
        slot.Elem = item->type;
        declared = item->count * (item->param.Class ? item->param.Class->GetSize() : 0);
        slot.Size = 0;
    } else {
        slot.Elem = item->type;
        slot.Size = StorageSize(item->type);
    }
    item->offset = FSize;
    FSize += declared;

    // Flag bytes of single values, and single one-byte values, go in blocks of eight bytes of
    // their own: after each value they would cost the next wide value seven bytes of padding,
    // and a record of numbers and flags twice the cache lines.
    uint32_t cursor = FStorageSize;
    uint32_t pooled = UINT32_MAX;  // the last byte taken from a block
    for (auto it = FSlots.rbegin(); it != FSlots.rend() && pooled == UINT32_MAX; ++it)
        if (it->Count == 1)
            pooled = it->Flag;
    const auto poolByte = [&] {
        if (pooled == UINT32_MAX || (pooled + 1) % kByteBlock == 0) {
            cursor = AlignUp(cursor, kByteBlock);
            pooled = cursor;
            cursor += kByteBlock;
            return pooled;
        }
        return ++pooled;
    };
    const bool single = slot.Count == 1;
    if (single && slot.Size == 1) {
        slot.Value = poolByte();
    } else {
        cursor = AlignUp(cursor, slot.Size);
        slot.Value = cursor;
        cursor += uint32_t(slot.Size) * slot.Count;
    }
    if (slot.Type == QX_DATAOBJECT || slot.Type == QX_BASIC)
        slot.Owner = cursor++;
    if (single) {
        slot.Flag = poolByte();
    } else {
        slot.Flag = cursor;
        cursor += slot.Count == 0 ? 1 : slot.Count;
    }
    FStorageSize = cursor;

    FItems.push_back(item);
    FNames->Lengths.push_back(item->name ? std::strlen(item->name) : SIZE_MAX);
    FSlots.push_back(slot);
    FNames->Position.emplace(item->name, static_cast<uint32_t>(FItems.size() - 1));
    return item->offset;
}

DataItem *TQXDataClass::GetItem(const char *name) const
{
    const int32_t i = FindItem(name);
    return i < 0 ? nullptr : FItems[static_cast<std::size_t>(i)];
}

DataItem *TQXDataClass::GetItem(uint32_t position) const
{
    return position < FItems.size() ? FItems[position] : nullptr;
}

int32_t TQXDataClass::FindItem(const char *name) const
{
    return name ? FindItem(name, std::strlen(name), 0) : -1;
}

int32_t TQXDataClass::FindItem(const char *name, std::size_t len, uint32_t hint) const
{
    const std::size_t n = FItems.size();
    if (hint < n && FNames->SameName(hint, FItems[hint]->name, name, len))
        return static_cast<int32_t>(hint);
    std::atomic<uint64_t> &slot = FNames->Recent[TNames::Slot(name)];
    const uint64_t cached = slot.load(std::memory_order_relaxed);
    if ((cached & 0xFFFFFFFFFFFFull) == (reinterpret_cast<std::uintptr_t>(name) & 0xFFFFFFFFFFFFull)) {
        const auto position = static_cast<std::size_t>(cached >> 48);
        if (position < n && FNames->SameName(static_cast<uint32_t>(position), FItems[position]->name, name, len))
            return static_cast<int32_t>(position);
    }
    const auto found = FNames->Position.find(std::string_view(name, len));
    if (found == FNames->Position.end())
        return -1;
    if (found->second <= 0xFFFF)
        slot.store(TNames::Pack(name, found->second), std::memory_order_relaxed);
    return static_cast<int32_t>(found->second);
}

DataItem *TQXDataClass::GetItemEx(const char *path, uint16_t /*index*/) const
{
    if (path == nullptr)
        return nullptr;
    const TQXDataClass *cls = this;
    const char *rest = path;
    for (;;) {
        const char *dot = std::strchr(rest, '.');
        const std::size_t len = dot ? static_cast<std::size_t>(dot - rest) : std::strlen(rest);
        const int32_t pos = cls->FindItem(rest, len, 0);
        if (pos < 0)
            return nullptr;
        DataItem *item = cls->FItems[static_cast<std::size_t>(pos)];
        if (dot == nullptr)
            return item;
        switch (item->type) {
        case QX_DATAOBJECT:
        case QX_DATAOBJECTREF:
            rest = dot + 1;
            break;
        case QX_LIST:
        case QX_RECORDARRAY: {
            // The element index is dropped as well.
            const char *next = std::strchr(dot + 1, '.');
            if (next == nullptr)
                return nullptr;
            rest = next + 1;
            break;
        }
        default:
            if ((item->type >= QX_BOOL && item->type <= QX_ARRAY) || item->type == QX_FILE ||
                item->type >= QX_BOOKCODE)
                return item->type <= QX_LAST_TYPE ? item : nullptr;
            return nullptr;
        }
        cls = item->param.Class;
        if (cls == nullptr)
            return nullptr;
    }
}

void TQXDataClass::RegisterDataClass(TQXDataClass *cls)
{
    if (cls == nullptr || !cls->FRegister || cls->FName == nullptr)
        return;
    if (gClasses == nullptr)
        gClasses = new TQXContainerN<TQXDataClass>;
    gClasses->Insert(cls->FName, cls);
}

void TQXDataClass::UnRegisterDataClass(TQXDataClass *cls)
{
    if (cls == nullptr || gClasses == nullptr || cls->FName == nullptr)
        return;
    // Only the class's own entry: a second class of the same name never took it over.
    if (gClasses->Find(cls->FName) == cls)
        gClasses->Extract(cls->FName);
    if (gClasses->GetSize() == 0) {
        delete gClasses;
        gClasses = nullptr;
    }
}

bool TQXDataClass::IsRegistredDC(const TQXDataClass *cls)
{
    return cls != nullptr && gClasses != nullptr && gClasses->Find(cls->FName) != nullptr;
}

TQXDataClass *TQXDataClass::FindDataClass(const char *name)
{
    if (name == nullptr)
        return nullptr;
    if (DataClassAliases != nullptr) {
        if (TQXDataClass *cls = FindByAlias(DataClassAliases, name))
            return cls;
    }
    if (TQXDataClass *cls = gClasses ? gClasses->Find(name) : nullptr)
        return cls;
    return FindByAlias(kFixedAliases, name);
}

void TQXDataClass::ImportClasses(const TQXContainerN<TQXDataClass> *other)
{
    if (other == nullptr)
        return;
    for (uint32_t i = 0; i < other->GetSize(); ++i)
        RegisterDataClass(other->GetItem(i));
}

TQXContainerN<TQXDataClass> *TQXDataClass::GetClasses()
{
    return gClasses;
}

bool TQXDataClass::IsCorrectSubType(const DataItem *item)
{
    if (item == nullptr)
        return false;
    switch (item->type) {
    case QX_BUNDLE:
        return item->param.Name != nullptr && TQXClass::FindClass(item->param.Name) != nullptr;
    case QX_LIST:
    case QX_RECORDARRAY:
        return IsRegisteredClass(item->param.Class);
    case QX_ARRAY:
        return item->param.Number >= QX_BOOL && item->param.Number <= QX_LAST_TYPE;
    case QX_DATAOBJECT:
    case QX_DATAOBJECTREF:
        return item->param.Class == nullptr || IsRegisteredClass(item->param.Class);
    default:
        return true;
    }
}
