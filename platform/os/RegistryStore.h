// A typed, hierarchical key/value store standing in for the system registry.
//
// Two hives: the user's (a file under $XDG_CONFIG_HOME/valmero, mode 0600, replaced
// atomically) and the machine's (a read-only file under /etc/valmero). VALMERO_REGISTRY_DIR
// points both at one folder (user.reg and machine.reg), for tests.
//
// Key paths are separated by backslashes; key and value names compare without regard to
// ASCII case, as the system registry does. Names and string values are byte strings
// (the callers' Windows-1250). Every call reads the file afresh, so two programs of the
// user see each other's writes; writers serialise through a lock file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace os {

enum class RegHive { CurrentUser, LocalMachine };

// Type codes as the system registry numbers them.
enum : uint32_t { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4, REG_QWORD = 11 };

struct RegValue {
    uint32_t Type = REG_NONE;
    std::vector<uint8_t> Data;  // dword and qword little-endian
};

struct RegKeyInfo {
    uint32_t SubKeys = 0;
    uint32_t MaxSubKeyLen = 0;
    uint32_t Values = 0;
    uint32_t MaxValueNameLen = 0;
    uint32_t MaxValueLen = 0;
    uint64_t LastWriteTime = 0;  // 100-ns intervals since 1601-01-01, of the hive file
};

// Results are errno values: 0 success, ENOENT missing key or value, EROFS the machine hive,
// EIO a hive file that cannot be read or written (LastError() tells why).
class RegistryStore {
public:
    static int CreateKey(RegHive hive, const std::string &path);
    static bool KeyExists(RegHive hive, const std::string &path);
    // Removes the key with everything under it; the hive's root cannot be removed.
    static int DeleteKey(RegHive hive, const std::string &path);
    static int QueryKey(RegHive hive, const std::string &path, RegKeyInfo &info);
    static int SubKeyNames(RegHive hive, const std::string &path, std::vector<std::string> &names);

    static int GetValue(RegHive hive, const std::string &path, const std::string &name, RegValue &value);
    static int SetValue(RegHive hive, const std::string &path, const std::string &name, const RegValue &value);
    static int DeleteValue(RegHive hive, const std::string &path, const std::string &name);
    // A text (REG_SZ) value, the user's hive first, then the machine's, without its closing
    // NULs; empty when neither holds one.
    static std::string TextValue(const std::string &path, const std::string &name);
    // Keeps a text (REG_SZ) value in the user's hive; an empty text removes the user's value,
    // so that the machine's applies again. False when the hive could not be written.
    static bool KeepUserText(const std::string &path, const std::string &name, const std::string &text);

    static std::string HiveFile(RegHive hive);
    // Text of the last EIO failure of this thread.
    static const std::string &LastError();
};

// "a\\\\b\\" -> "a\\b": empty components dropped.
std::string NormaliseKeyPath(const std::string &path);

// One hive in memory; keys by their case-folded path, values in the order written.
struct RegKeyData {
    std::string Path;
    std::vector<std::pair<std::string, RegValue>> Values;
};
struct RegHiveData {
    std::map<std::string, RegKeyData> Keys;
};

// The hive file format, exposed for tests and the fuzzer. Parse skips lines it cannot read
// and counts them in *damaged.
std::string FormatHive(const RegHiveData &hive);
void ParseHive(const std::string &text, RegHiveData &hive, size_t *damaged = nullptr);

}  // namespace os
