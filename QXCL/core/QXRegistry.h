// TQXRegistry: accessor for one key at a time of the registry store, with typed values.
//
// Keys live in platform/os's RegistryStore; HKEY_CURRENT_USER is the user's private file,
// HKEY_LOCAL_MACHINE the read-only machine file. Result codes kept in GetLastError() are errno
// values (0 success, ENOENT missing, EROFS machine keys, EACCES no right for the access set,
// ENOTSUP for hive and remote operations, which this platform does not offer). Keys are
// private to the user, so the security calls succeed without doing anything.
#pragma once

#include "QXDefs.h"
#include "QXString.h"
#include "RegistryStore.h"

#include <cstdint>
#include <memory>
#include <vector>

// A root key: predefined, or a key opened by an accessor.
struct TQXRegKey {
    os::RegHive Hive;
    AnsiString Path;  // backslash-separated, Windows-1250
};

extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

struct registry_info {
    uint32_t SubKeys;
    uint32_t MaxSubKeyLen;
    uint32_t Values;
    uint32_t MaxValueNameLen;
    uint32_t MaxValueLen;
    uint64_t LastWriteTime;  // 100-ns intervals since 1601
};

// The system's security-attributes record, kept only so callers can hand one over.
struct TQXSecurityAttributes {
    uint32_t Length = sizeof(TQXSecurityAttributes);
    void *SecurityDescriptor = nullptr;
    bool InheritHandle = false;
};

// Access rights (the system's masks).
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_NOTIFY = 0x0010;
constexpr uint32_t KEY_CREATE_LINK = 0x0020;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Value type codes.
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

class TQXRegistry {
public:
    TQXRegistry();
    // Closes a key still open and frees the security objects.
    ~TQXRegistry();
    TQXRegistry(const TQXRegistry &) = delete;
    TQXRegistry &operator=(const TQXRegistry &) = delete;

    bool OpenKey(HKEY root, const TQXString &subKey, bool create);
    bool CreateKey(HKEY root, const TQXString &subKey);
    bool CloseKey();
    // Closes key when it is this accessor's current key; predefined keys need no closing.
    bool CloseKey(HKEY key);
    bool DeleteKey(HKEY root, const TQXString &subKey);
    bool KeyExists(HKEY root, const TQXString &subKey);
    bool GetKeyInfo(registry_info &info);
    bool HasSubkeys();
    // The current key, usable as a root key while it stays open; null when none is open.
    HKEY GetKey() const { return FKey.get(); }
    bool IsKeyOpen() const { return FKeyOpen; }

    // Hive and remote operations: not available here.
    bool LoadKey(const TQXString &subKey, const TQXString &file);
    bool SaveKey(const TQXString &file);
    bool ReplaceKey(const TQXString &subKey, const TQXString &newFile, const TQXString &oldFile);
    bool RestoreKey(const TQXString &file);
    bool UnLoadKey(const TQXString &subKey);
    bool RegistryConnect(const TQXString &computer, HKEY root);
    // Present for callers; they do nothing.
    bool GetKeyNames(TQXString *&names);
    bool GetKeyValues(TQXString *&values);
    bool MoveKey(const TQXString &from, const TQXString &to, bool deleteOld);

    bool DeleteValue(const TQXString &name);
    bool ValueExists(const TQXString &name);
    // 0xFFFFFFFF when no key is open or the value is missing.
    uint32_t GetValueType(const TQXString &name);

    bool WriteString(const TQXString &name, const TQXString &value);
    bool WriteDword(const TQXString &name, uint32_t value);
    bool WriteBool(const TQXString &name, bool value);
    // As name_hi and name_lo.
    bool WriteQword(const TQXString &name, uint64_t value);
    bool WriteBinary(const TQXString &name, const void *data, uint32_t size);

    bool ReadString(const TQXString &name, TQXString &value, const char *def);
    uint32_t ReadDword(const TQXString &name, uint32_t def);
    bool ReadBool(const TQXString &name, bool def);
    uint64_t ReadQword(const TQXString &name, uint64_t def);
    // With buffer null and size 0 allocates the buffer (freed by the caller with delete[]);
    // otherwise size is the buffer's capacity. size receives the byte count. Null on failure.
    uint8_t *ReadBinary(const TQXString &name, uint8_t *&buffer, uint32_t &size);
    // The whole value; false when it cannot be read.
    bool ReadBinary(const TQXString &name, std::vector<uint8_t> &data);

    bool CreateSecurityAttributes(uint32_t unused = 0);
    bool SetKeySecurity(HKEY root, const TQXString &subKey);
    // Takes ownership of the record.
    void SetSecurityAttributes(TQXSecurityAttributes *attributes);
    TQXSecurityAttributes *GetSecurityAttributes() const { return FAttributes.get(); }

    // Library flags (0x001 ... 0x400) to and from the access mask.
    void SetAccess(uint32_t flags);
    uint32_t GetAccess() const;
    uint32_t GetAccessMask() const { return FAccess; }

    uint32_t GetLastError() const { return FLastError; }

private:
    bool Done(int result);
    bool OpenCurrent(HKEY root, const TQXString &subKey, bool mayCreate);
    bool ReadValue(const TQXString &name, uint32_t &type, std::vector<uint8_t> &data);
    bool WriteValue(const TQXString &name, uint32_t type, const void *data, uint32_t size);

    std::unique_ptr<TQXRegKey> FKey;
    uint32_t FKeyAccess = 0;  // rights the current key was opened with
    bool FKeyOpen = false;
    bool FDescriptorMadeHere = false;
    uint32_t FLastError = 0;
    uint32_t FAccess = KEY_ALL_ACCESS;
    std::unique_ptr<TQXSecurityAttributes> FAttributes;
};
