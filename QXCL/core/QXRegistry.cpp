/*
 * Gives a Windows-style registry interface over os::RegistryStore, which does the actual storing.
 * Opening a key remembers its hive, normalised path and access rights; the value methods then work
 * on that key through ReadValue and WriteValue, which check the rights and carry raw bytes. The
 * typed readers and writers convert between those bytes and strings, numbers or buffers. Results
 * go through Done, which keeps an errno code in FLastError and turns zero into true, so a caller
 * can ask for the reason after a false.
 */
#include "QXRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The two predefined roots have an empty path. Handles are plain pointers to such objects, so
// IsPredefined recognises a root by address, not by content.
TQXRegKey CurrentUserKey{os::RegHive::CurrentUser, {}};
TQXRegKey LocalMachineKey{os::RegHive::LocalMachine, {}};

struct TAccessFlag {
    uint32_t Flag;
    uint32_t Rights;
};
constexpr TAccessFlag AccessFlags[] = {
    {0x001, KEY_CREATE_LINK}, {0x002, KEY_CREATE_SUB_KEY}, {0x004, KEY_ENUMERATE_SUB_KEYS},
    {0x008, KEY_READ},        {0x010, KEY_NOTIFY},         {0x020, KEY_QUERY_VALUE},
    {0x040, KEY_SET_VALUE},   {0x100, KEY_ALL_ACCESS},     {0x200, KEY_READ},
    {0x400, KEY_ALL_ACCESS},
};

bool IsPredefined(HKEY key)
{
    return key == &CurrentUserKey || key == &LocalMachineKey;
}

// Under a predefined root the joined text begins with a backslash, as in "\Software";
// NormaliseKeyPath brings both kinds of root to the form the store is asked with.
AnsiString JoinPath(HKEY root, const TQXString &subKey)
{
    return os::NormaliseKeyPath(root->Path + "\\" + subKey.ToAnsiString());
}

}  // namespace

const HKEY HKEY_CURRENT_USER = &CurrentUserKey;
const HKEY HKEY_LOCAL_MACHINE = &LocalMachineKey;

TQXRegistry::TQXRegistry() = default;

TQXRegistry::~TQXRegistry() = default;

bool TQXRegistry::Done(int result)
{
    FLastError = static_cast<uint32_t>(result);
    return result == 0;
}

// Shared by OpenKey and CreateKey. FKey is replaced only after the store has succeeded, so a
// failed open leaves the key opened earlier in use.
bool TQXRegistry::OpenCurrent(HKEY root, const TQXString &subKey, bool mayCreate)
{
    if (root == nullptr)
        return Done(EBADF);
    // Path and hive are copied out first: replacing FKey below frees the old key, and root must
    // not be read after that if it points to it.
    const AnsiString path = JoinPath(root, subKey);
    const os::RegHive hive = root->Hive;
    int result = os::RegistryStore::KeyExists(hive, path) ? 0 : ENOENT;
    if (result != 0 && mayCreate)
        result = os::RegistryStore::CreateKey(hive, path);
    if (result != 0)
        return Done(result);
    FKey = std::make_unique<TQXRegKey>(TQXRegKey{hive, path});
    // The rights are fixed at opening: a later SetAccess changes FAccess but not what this key
    // allows until a key is opened again.
    FKeyAccess = FAccess;
    FKeyOpen = true;
    return Done(0);
}

bool TQXRegistry::OpenKey(HKEY root, const TQXString &subKey, bool create)
{
    return OpenCurrent(root, subKey, create);
}

bool TQXRegistry::CreateKey(HKEY root, const TQXString &subKey)
{
    return OpenCurrent(root, subKey, true);
}

bool TQXRegistry::CloseKey()
{
    if (!FKey)
        return Done(EBADF);
    FKey.reset();
    FKeyOpen = false;
    return Done(0);
}

// Closes the open key only when given its own handle. A predefined root is never closed, yet
// counts as success; any other handle, null included, gives EBADF.
bool TQXRegistry::CloseKey(HKEY key)
{
    if (key != nullptr && key == FKey.get())
        return CloseKey();
    return Done(IsPredefined(key) ? 0 : EBADF);
}

bool TQXRegistry::DeleteKey(HKEY root, const TQXString &subKey)
{
    if (root == nullptr)
        return Done(EBADF);
    return Done(os::RegistryStore::DeleteKey(root->Hive, JoinPath(root, subKey)));
}

bool TQXRegistry::KeyExists(HKEY root, const TQXString &subKey)
{
    if (root == nullptr)
        return Done(EBADF);
    return Done(os::RegistryStore::KeyExists(root->Hive, JoinPath(root, subKey)) ? 0 : ENOENT);
}

bool TQXRegistry::GetKeyInfo(registry_info &info)
{
    // Cleared before anything can fail, so the caller finds zeros, not old figures, after a false.
    info = registry_info{};
    if (!FKey)
        return Done(EBADF);
    os::RegKeyInfo store;
    if (!Done(os::RegistryStore::QueryKey(FKey->Hive, FKey->Path, store)))
        return false;
    info = registry_info{store.SubKeys,         store.MaxSubKeyLen, store.Values,
                         store.MaxValueNameLen, store.MaxValueLen,  store.LastWriteTime};
    return true;
}

// False means either no subkeys or a failed query; FLastError is zero only in the first case.
bool TQXRegistry::HasSubkeys()
{
    registry_info info;
    return GetKeyInfo(info) && info.SubKeys > 0;
}

bool TQXRegistry::LoadKey(const TQXString &, const TQXString &)
{
    return Done(ENOTSUP);
}

bool TQXRegistry::SaveKey(const TQXString &)
{
    return Done(ENOTSUP);
}

bool TQXRegistry::ReplaceKey(const TQXString &, const TQXString &, const TQXString &)
{
    return Done(ENOTSUP);
}

bool TQXRegistry::RestoreKey(const TQXString &)
{
    return Done(ENOTSUP);
}

bool TQXRegistry::UnLoadKey(const TQXString &)
{
    return Done(ENOTSUP);
}

bool TQXRegistry::RegistryConnect(const TQXString &, HKEY)
{
    return Done(ENOTSUP);
}

bool TQXRegistry::GetKeyNames(TQXString *&)
{
    return false;
}

bool TQXRegistry::GetKeyValues(TQXString *&)
{
    return false;
}

bool TQXRegistry::MoveKey(const TQXString &, const TQXString &, bool)
{
    return false;
}

// Common path of the readers. type and data are written only on success, so callers may pass type
// uninitialised but must not look at it after a false.
bool TQXRegistry::ReadValue(const TQXString &name, uint32_t &type, std::vector<uint8_t> &data)
{
    if (!FKeyOpen || !FKey)
        return Done(EBADF);
    if ((FKeyAccess & KEY_QUERY_VALUE) == 0)
        return Done(EACCES);
    os::RegValue value;
    if (!Done(os::RegistryStore::GetValue(FKey->Hive, FKey->Path, name.ToAnsiString(), value)))
        return false;
    type = value.Type;
    data = std::move(value.Data);
    return true;
}

bool TQXRegistry::WriteValue(const TQXString &name, uint32_t type, const void *data, uint32_t size)
{
    if (!FKeyOpen || !FKey)
        return Done(EBADF);
    if ((FKeyAccess & KEY_SET_VALUE) == 0)
        return Done(EACCES);
    os::RegValue value;
    value.Type = type;
    // With size 0 the data pointer is not touched, so it may be null; the value is stored with no
    // bytes.
    if (size > 0)
        value.Data.assign(static_cast<const uint8_t *>(data), static_cast<const uint8_t *>(data) + size);
    return Done(os::RegistryStore::SetValue(FKey->Hive, FKey->Path, name.ToAnsiString(), value));
}

bool TQXRegistry::DeleteValue(const TQXString &name)
{
    if (!FKeyOpen || !FKey)
        return false;
    if ((FKeyAccess & KEY_SET_VALUE) == 0)
        return Done(EACCES);
    return Done(os::RegistryStore::DeleteValue(FKey->Hive, FKey->Path, name.ToAnsiString()));
}

bool TQXRegistry::ValueExists(const TQXString &name)
{
    if (!FKeyOpen)
        return false;
    uint32_t type;
    std::vector<uint8_t> data;
    return ReadValue(name, type, data);
}

uint32_t TQXRegistry::GetValueType(const TQXString &name)
{
    if (!FKeyOpen)
        return 0xFFFFFFFF;
    uint32_t type;
    std::vector<uint8_t> data;
    return ReadValue(name, type, data) ? type : 0xFFFFFFFF;
}

bool TQXRegistry::WriteString(const TQXString &name, const TQXString &value)
{
    // Stores exactly Length() bytes without a terminator; ReadString accepts values with or
    // without one.
    return WriteValue(name, REG_SZ, value.ToCharPtr(), value.Length());
}

bool TQXRegistry::WriteDword(const TQXString &name, uint32_t value)
{
    // Little-endian whatever the machine: 0x01020304 is stored as 04 03 02 01, the order ReadDword
    // puts together again.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return WriteValue(name, REG_DWORD, bytes, 4);
}

bool TQXRegistry::WriteBool(const TQXString &name, bool value)
{
    return WriteDword(name, value ? 1 : 0);
}

// Kept as two 32-bit values, high half first: 0x100000002 under "n" becomes n_hi = 1 and n_lo = 2.
// ReadQword needs both.
bool TQXRegistry::WriteQword(const TQXString &name, uint64_t value)
{
    return WriteDword(name + "_hi", static_cast<uint32_t>(value >> 32)) &&
           WriteDword(name + "_lo", static_cast<uint32_t>(value));
}

bool TQXRegistry::WriteBinary(const TQXString &name, const void *data, uint32_t size)
{
    return WriteValue(name, REG_BINARY, data, size);
}

bool TQXRegistry::ReadString(const TQXString &name, TQXString &value, const char *def)
{
    uint32_t type;
    std::vector<uint8_t> data;
    if (!ReadValue(name, type, data)) {
        // A null def gives an empty string; the false result tells this from a stored empty value.
        value = def ? def : "";
        return false;
    }
    // Ends at the first NUL, or at the end of the data if there is none. The stored type is not
    // checked.
    const auto nul = std::find(data.begin(), data.end(), uint8_t{0});
    value = AnsiString(data.begin(), nul);
    return true;
}

uint32_t TQXRegistry::ReadDword(const TQXString &name, uint32_t def)
{
    uint32_t type;
    std::vector<uint8_t> data;
    if (!ReadValue(name, type, data))
        return def;
    // Only the size decides, not the type: any value of four bytes is read as a number, and
    // another size leaves EINVAL beside the default.
    if (data.size() != 4) {
        Done(EINVAL);
        return def;
    }
    // The top byte is widened to unsigned before the shift; as an int, a byte of 0x80 or more
    // would reach the sign bit.
    return data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24;
}

bool TQXRegistry::ReadBool(const TQXString &name, bool def)
{
    const uint32_t none = def ? 1 : 0;
    return ReadDword(name, none) != 0;
}

uint64_t TQXRegistry::ReadQword(const TQXString &name, uint64_t def)
{
    if (!ValueExists(name + "_hi") || !ValueExists(name + "_lo"))
        return def;
    // Both present; a half that is not a 32-bit number still gives the default.
    constexpr uint32_t marker = 0xFFFFFFFF;
    const uint32_t hi = ReadDword(name + "_hi", marker);
    // 0xFFFFFFFF is also a legal half, so the error code, not the returned marker, tells whether
    // the read failed.
    if (FLastError != 0)
        return def;
    const uint32_t lo = ReadDword(name + "_lo", marker);
    if (FLastError != 0)
        return def;
    return uint64_t{hi} << 32 | lo;
}

bool TQXRegistry::ReadBinary(const TQXString &name, std::vector<uint8_t> &data)
{
    uint32_t type;
    return ReadValue(name, type, data);
}

// Fills the caller's buffer, or allocates one when buffer is null and size is 0; the caller then
// frees it with delete[]. On success size becomes the number of bytes read. A value of 10 bytes
// for a buffer of 8 gives null and ENOBUFS, with buffer and size unchanged.
uint8_t *TQXRegistry::ReadBinary(const TQXString &name, uint8_t *&buffer, uint32_t &size)
{
    std::vector<uint8_t> data;
    if (!ReadBinary(name, data))
        return nullptr;
    if (buffer == nullptr && size == 0) {
        size = static_cast<uint32_t>(data.size());
        // At least one byte is allocated, so that an empty value still has a buffer of its own to
        // return.
        buffer = new uint8_t[data.size() > 0 ? data.size() : 1];
    } else if (buffer == nullptr || data.size() > size) {
        Done(buffer == nullptr ? EINVAL : ENOBUFS);
        return nullptr;
    }
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    size = static_cast<uint32_t>(data.size());
    return buffer;
}

bool TQXRegistry::CreateSecurityAttributes(uint32_t)
{
    // Keys are private to the user: there is no descriptor to make.
    FDescriptorMadeHere = true;
    return Done(0);
}

bool TQXRegistry::SetKeySecurity(HKEY, const TQXString &)
{
    return Done(0);
}

void TQXRegistry::SetSecurityAttributes(TQXSecurityAttributes *attributes)
{
    // Takes over the object, so the caller must not free it; the one held before is released.
    FAttributes.reset(attributes);
    FDescriptorMadeHere = false;
}

void TQXRegistry::SetAccess(uint32_t flags)
{
    // The flags replace the former rights instead of adding to them; bits without a table entry,
    // such as 0x080, are ignored.
    FAccess = 0;
    for (const TAccessFlag &f : AccessFlags) {
        if (flags & f.Flag)
            FAccess |= f.Rights;
    }
}

uint32_t TQXRegistry::GetAccess() const
{
    uint32_t flags = 0;
    for (const TAccessFlag &f : AccessFlags) {
        // One shared right is enough to report a flag, so more can come back than was set: 0x008
        // returns with 0x200, as both stand for KEY_READ. 0x400 has the same rights as 0x100 and
        // is reported as that.
        if (f.Flag != 0x400 && (f.Rights & FAccess) != 0)
            flags |= f.Flag;
    }
    return flags;
}
