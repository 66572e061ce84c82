/*
 * Keeps the run-time list of classes and uses it to create and copy value objects. A class
 * registers a descriptor with its callbacks; objects reach theirs through the virtual
 * _get_class_desc, and TQXClass handles can look one up by name. Registration links descriptors
 * into a tree, which the ancestor and descendant tests walk. Write and Read, empty here and meant
 * for overriding, also supply the record that is mirrored in a registry key.
 */
#include "QXDefs.h"

#include "QXClock.h"
#include "QXException.h"
#include "QXLifetime.h"
#include "QXRegistry.h"
#include "Streams.h"

#include <bit>
#include <cstring>
#include <memory>

TQXClassDesc *TQXBasic::class_desc = nullptr;

const double NaNValue = std::bit_cast<double>(uint64_t{0x7FF8000000000000});

namespace {

// Each descriptor has its own allocation, so the raw pointers in All and in the tree stay valid
// when the vectors grow.
struct TQXClassRegistry {
    std::vector<std::unique_ptr<TQXClassDesc>> Owned;
    std::vector<TQXClassDesc *> All;
};

TQXClassRegistry &ClassRegistry()
{
    // Created on first use, so classes can register even during the static initialisation of other
    // files.
    static TQXClassRegistry registry;
    return registry;
}

void LinkToParent(TQXClassDesc *desc)
{
    TQXClassDesc *parent = TQXClass::FindClass(desc->ParentName);
    // An unknown parent is no error: Parent stays null and RegistryClass tries again on each later
    // registration.
    if (parent == nullptr)
        return;
    desc->Parent = parent;
    parent->Children.push_back(desc);
}

bool SubtreeHolds(const TQXClassDesc *root, const TQXClassDesc *wanted)
{
    // The root itself is not compared, so a class is not its own descendant.
    for (const TQXClassDesc *child : root->Children) {
        if (child == wanted || SubtreeHolds(child, wanted))
            return true;
    }
    return false;
}

TQXString ClassError(const char *format, const char *name)
{
    TQXString message;
    message.PrintF(format, name);
    return message;
}

}  // namespace

TQXClass::TQXClass(const TQXBasic *object) : FDesc(object ? object->_get_class_desc() : nullptr) {}

TQXClassDesc *TQXClass::RegistryClass(const char *name, const char *parentName, TQXCreateProc create,
                                      TQXCopyProc copy)
{
    TQXClassRegistry &registry = ClassRegistry();
    auto owned = std::make_unique<TQXClassDesc>();
    TQXClassDesc *desc = owned.get();
    desc->Name = name;
    desc->ParentName = parentName;
    desc->Create = create;
    desc->Copy = copy;
    registry.Owned.push_back(std::move(owned));
    registry.All.push_back(desc);

    LinkToParent(desc);
    // Classes that registered before their parent get linked now.
    for (TQXClassDesc *other : registry.All) {
        // Skipping descriptors that already have a parent keeps them from entering a Children list
        // twice.
        if (other->Parent == nullptr && other != desc)
            LinkToParent(other);
    }
    return desc;
}

TQXClassDesc *TQXClass::FindClass(const char *name)
{
    if (name == nullptr)
        return nullptr;
    for (TQXClassDesc *desc : ClassRegistry().All) {
        if (std::strcmp(desc->Name, name) == 0)
            return desc;
    }
    return nullptr;
}

const std::vector<TQXClassDesc *> &TQXClass::Registry()
{
    return ClassRegistry().All;
}

const char *TQXClass::GetName() const
{
    return FDesc ? FDesc->Name : "";
}

bool TQXClass::IsParent(const TQXClass &other) const
{
    if (FDesc == nullptr)
        return false;
    for (const TQXClassDesc *p = FDesc->Parent; p != nullptr; p = p->Parent) {
        if (p == other.FDesc)
            return true;
    }
    return false;
}

bool TQXClass::IsChild(const TQXClass &other) const
{
    if (FDesc == nullptr)
        return false;
    return SubtreeHolds(FDesc, other.FDesc);
}

TQXBasic *TQXClass::CreateInstance() const
{
    if (FDesc == nullptr)
        return nullptr;
    // TQXBasic is registered without callbacks, so asking for an instance of it ends here.
    if (FDesc->Create == nullptr)
        throw EQXException(ClassError("Objekt třídy %s nelze vytvořit"_cz, FDesc->Name));
    return FDesc->Create();
}

TQXBasic::~TQXBasic()
{
    // The derived parts are already destroyed at this point, so virtual calls on the object would
    // no longer reach their overrides.
    QXAnnounceRemoval(this);
}

bool TQXBasic::IsConsistent(TQXConsistList &)
{
    return false;
}

void TQXBasic::Write(TStream &) const {}

void TQXBasic::Read(TStream &) {}

void TQXBasic::BasicAssign(const TQXBasic *) {}

void TQXBasic::WriteToRegistry(HKEY root, const TQXString &key) const
{
    TQXRegistry registry;
    registry.SetAccess(0x100);
    registry.CreateSecurityAttributes();
    if (!registry.OpenKey(root, key, true))
        return;
    TMemoryStream stream;
    Write(stream);
    const auto size = static_cast<uint32_t>(stream.Size());
    registry.WriteBinary("data", stream.Memory(), size);
    registry.WriteDword("data_size", size);
    registry.CloseKey();
}

void TQXBasic::ReadFromRegistry(HKEY root, const TQXString &key)
{
    TQXRegistry registry;
    registry.SetAccess(0x200);
    registry.CreateSecurityAttributes();
    if (!registry.OpenKey(root, key, false))
        return;
    if (!registry.ValueExists("data_size"))
        return;
    const uint32_t size = registry.ReadDword("data_size", 0);
    std::vector<uint8_t> data;
    if (!registry.ReadBinary("data", data))
        return;
    // "data_size" only ever shortens what was stored; it never makes us read past it.
    if (data.size() > size)
        data.resize(size);
    TMemoryStream stream;
    if (!data.empty())
        stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    // Writing left the position at the end, and Read has to start at the first byte.
    stream.SetPosition(0);
    Read(stream);
}

const char *TQXBasic::GetName() const
{
    return TQXClass(this).GetName();
}

TQXBasic *TQXBasic::Duplicate() const
{
    // The descriptor comes from a virtual call, so copying through a base pointer uses the
    // callback of the derived class.
    TQXClassDesc *desc = _get_class_desc();
    if (desc == nullptr || desc->Copy == nullptr)
        throw EQXException(ClassError("Objekt třídy %s nelze zkopírovat"_cz, desc ? desc->Name : "?"));
    return desc->Copy(this);
}

void RegisterQXDefs()
{
    if (TQXBasic::class_desc == nullptr)
        TQXBasic::class_desc = TQXClass::RegistryClass("TQXBasic", "NoParent", nullptr, nullptr);
}

const SelItem *FindSelItem(int32_t id, const SelItem *table)
{
    if (table == nullptr)
        return nullptr;
    // The table must end with SEL_TABLE_END, as no length limits the loop. Searching for that id
    // itself gives null.
    for (const SelItem *item = table; item->id != SEL_TABLE_END; ++item) {
        if (item->id == id)
            return item;
    }
    return nullptr;
}

uint32_t GetTimeStamp()
{
    const TQXClockFields now = QXNowUtc();
    // The last second of 31 January 2000 gives 31 * 86400 + 86399 = 2764799, and the next one, on
    // 1 February, 2678400 + 86400 = 2764800. Order is kept, but a difference taken across a
    // shorter month is larger than the true number of seconds.
    return static_cast<uint32_t>(now.Year - 2000) * 32140800u + static_cast<uint32_t>(now.Month - 1) * 2678400u +
           static_cast<uint32_t>(now.Day) * 86400u + static_cast<uint32_t>(now.Hour) * 3600u +
           static_cast<uint32_t>(now.Minute) * 60u + static_cast<uint32_t>(now.Second);
}
