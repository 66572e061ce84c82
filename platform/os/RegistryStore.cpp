/*
 * Keeps typed values under backslash-separated keys in two text files and loads the whole file
 * into a map for each lookup or change. Key paths are normalised and then case-folded, and the
 * folded path is the map key. Lookups parse the file without a lock; changes go through
 * ChangeHive, which locks, loads, applies the caller's lambda and replaces the file only if that
 * lambda returns 0. Lines that cannot be parsed are lost at such a rewrite, so loading the user's
 * file first sets a damaged version aside. Failures come back as errno values, with a text kept
 * per thread for EIO.
 */
#include "RegistryStore.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "System.h"
#include "SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

// ParseHive compares the whole first line with this, so a changed text makes existing files count
// as damaged.
constexpr const char *Header = "VALMERO-REGISTRY 1";
// A registry file this large is not ours; refuse rather than read it into memory.
constexpr off_t MaxHiveFile = 64 * 1024 * 1024;

// Success does not clear it, so it means something only right after a call that returned EIO.
thread_local std::string LastErrorText;

int IoError(const std::string &text)
{
    LastErrorText = text;
    return EIO;
}

// Folds ASCII letters only and ignores the locale. Bytes from 0x80 up stay as they are, so two
// names that differ in the case of an accented letter are different names.
std::string Fold(const std::string &s)
{
    std::string r(s);
    for (char &c : r) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

bool SameName(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && Fold(a) == Fold(b);
}

// "a\b\c" gives "a\b" and "a" gives "", the root. The root's own parent is "" as well, so code
// that climbs or lists by parent must treat the root apart.
std::string ParentPath(const std::string &path)
{
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LeafName(const std::string &path)
{
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every character the reader treats specially: blanks and line ends, the escape itself, the
// name's end "=", a key line's brackets and the comment mark "#" (a name or value starting with
// it would read as a comment). Readers of older files decode "%23" as well.
bool NeedsEscape(unsigned char c)
{
    return c <= 0x20 || c >= 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == '#';
}

// "a=b" becomes "a%3Db". The loop variable is unsigned so that bytes from 0x80 up give a valid
// index into hex.
std::string Escape(const std::string &s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(s.size());
    for (unsigned char c : s) {
        if (NeedsEscape(c)) {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// On false, out holds the part decoded so far and must not be used.
bool Unescape(const std::string &s, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must lie inside the text: in "ab%4" the sign is at 2 and the size is 4, so 2
        // + 2 >= 4 refuses it.
        if (i + 2 >= s.size())
            return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::string ToHex(const std::vector<uint8_t> &data)
{
    static const char hex[] = "0123456789abcdef";
    std::string r;
    r.reserve(data.size() * 2);
    for (uint8_t b : data) {
        r += hex[b >> 4];
        r += hex[b & 15];
    }
    return r;
}

bool FromHex(const std::string &s, std::vector<uint8_t> &out)
{
    if (s.size() % 2 != 0)
        return false;
    out.clear();
    out.reserve(s.size() / 2);
    for (size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Writes one of three forms that ParseValue reads back: escaped text, a decimal dword, or "t", the
// type number and hex bytes. A REG_DWORD whose data is not 4 bytes long takes the hex form, so its
// odd length survives the round trip.
std::string FormatValue(const std::string &name, const RegValue &value)
{
    std::string line = Escape(name) + "=";
    if (value.Type == REG_SZ) {
        line += "sz:" + Escape(std::string(value.Data.begin(), value.Data.end()));
    } else if (value.Type == REG_DWORD && value.Data.size() == 4) {
        // The bytes 10 27 00 00 (hex) give 0x2710, written as "dword:10000". The top byte is
        // widened to uint32_t first because a set high bit shifted by 24 would not fit a signed
        // int.
        const uint32_t v = value.Data[0] | value.Data[1] << 8 | value.Data[2] << 16 | uint32_t{value.Data[3]} << 24;
        line += "dword:" + std::to_string(v);
    } else {
        line += "t" + std::to_string(value.Type) + ":" + ToHex(value.Data);
    }
    return line;
}

// The first "=" ends the name, because Escape writes one inside a name as %3D. On false, name and
// value may already be partly filled, so callers must drop them.
bool ParseValue(const std::string &line, std::string &name, RegValue &value)
{
    const auto eq = line.find('=');
    if (eq == std::string::npos || !Unescape(line.substr(0, eq), name))
        return false;
    const auto colon = line.find(':', eq + 1);
    if (colon == std::string::npos)
        return false;
    const std::string type = line.substr(eq + 1, colon - eq - 1);
    const std::string payload = line.substr(colon + 1);
    if (type == "sz") {
        std::string text;
        if (!Unescape(payload, text))
            return false;
        value.Type = REG_SZ;
        value.Data.assign(text.begin(), text.end());
        return true;
    }
    if (type == "dword") {
        // The largest dword, 4294967295, has 10 digits. Ten digits can still be too many, as in
        // 9999999999, so the range is tested again after conversion.
        if (payload.empty() || payload.size() > 10 || payload.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned long long v = std::strtoull(payload.c_str(), nullptr, 10);
        if (v > 0xFFFFFFFFull)
            return false;
        value.Type = REG_DWORD;
        value.Data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                      static_cast<uint8_t>(v >> 24)};
        return true;
    }
    // The type is "t" and 1 to 10 digits, hence a length of 2 to 11. The digit check matters
    // because strtoull would accept signs and blanks and stop quietly at other characters.
    if (type.size() < 2 || type.size() > 11 || type[0] != 't' ||
        type.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    const unsigned long long code = std::strtoull(type.c_str() + 1, nullptr, 10);
    if (code > 0xFFFFFFFFull || !FromHex(payload, value.Data))
        return false;
    value.Type = static_cast<uint32_t>(code);
    return true;
}

// Creates missing parents first, so each key made here has its whole chain up to the root "": for
// "A\B" the map gets "", "a" and "a\b". The path must already be normalised. A key that exists
// keeps its first spelling in Path.
RegKeyData &EnsureKey(RegHiveData &hive, const std::string &path)
{
    const std::string folded = Fold(path);
    auto it = hive.Keys.find(folded);
    if (it != hive.Keys.end())
        return it->second;
    if (!path.empty())
        EnsureKey(hive, ParentPath(path));
    RegKeyData &key = hive.Keys[folded];
    key.Path = path;
    return key;
}

// The pointer leads into the hive's map and stays valid until that key is erased or the hive is
// destroyed.
RegKeyData *FindKey(RegHiveData &hive, const std::string &path)
{
    const auto it = hive.Keys.find(Fold(path));
    return it == hive.Keys.end() ? nullptr : &it->second;
}

std::string ConfigFolder()
{
    if (std::string dir = System().Environment("VALMERO_REGISTRY_DIR"); !dir.empty())
        return dir;
    std::string base;
    // A relative path would make the store depend on the working directory, so it is passed over
    // in favour of the home folder.
    if (const std::string xdg = System().Environment("XDG_CONFIG_HOME"); !xdg.empty() && xdg[0] == '/') {
        base = xdg;
    } else if (const std::string home = HomeDir(); !home.empty()) {
        base = home + "/.config";
    } else {
        // Not a shared /tmp folder, where another user could have made "valmero" first.
        base = PrivateTempDir();
    }
    return base + "/valmero";
}

// 32-bit FNV-1a of a text: tells damaged versions of the hive file apart.
uint32_t ContentTag(const std::string &text)
{
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Copies of damaged versions kept: enough to go back over a few damages in a row. Without a
// bound a file damaged again and again (a broken sync tool) fills the folder, and every write
// there lists it (0.9 ms with none, 9.5 ms with 12 808).
constexpr size_t MaxDamagedCopies = 5;

// Removes all but the newest MaxDamagedCopies copies of the file's damaged versions (ours and
// regular only). Runs only when a new copy was made, so a healthy file costs no listing.
void PruneDamagedCopies(const std::string &path)
{
    ISystem &sys = System();
    const std::string folder = FolderOfPath(path);
    // The part after the last slash is the file name; without a slash rfind gives npos, npos + 1
    // wraps to 0 and the whole path is taken.
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".damaged-";
    std::vector<std::string> names;
    if (sys.ListFolder(folder, names, false) != 0)
        return;
    struct Copy {
        timespec When;
        std::string Path;
    };
    std::vector<Copy> copies;
    for (const std::string &name : names) {
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string copy = folder + "/" + name;
        struct stat st {};
        if (sys.Stat(copy, st, false) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            copies.push_back({st.st_mtim, copy});
    }
    if (copies.size() <= MaxDamagedCopies)
        return;
    // Newest first, by seconds, then nanoseconds. The path settles equal times, so the choice of
    // copies to drop does not depend on the order of the listing.
    std::sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) {
        if (a.When.tv_sec != b.When.tv_sec)
            return a.When.tv_sec > b.When.tv_sec;
        if (a.When.tv_nsec != b.When.tv_nsec)
            return a.When.tv_nsec > b.When.tv_nsec;
        return a.Path > b.Path;
    });
    // With 7 copies, indexes 5 and 6 are removed, the two oldest.
    for (size_t i = MaxDamagedCopies; i < copies.size(); ++i)
        sys.Remove(copies[i].Path);
}

// Reads a hive file; a missing file is an empty hive. Each damaged version of the user file is
// kept aside as <file>.damaged-<tag of its content> before anything overwrites it: a second
// damage must not be lost because the first one was kept. The newest MaxDamagedCopies stay.
int LoadHive(RegHive which, RegHiveData &hive, uint64_t *mtime = nullptr)
{
    ISystem &sys = System();
    const std::string path = RegistryStore::HiveFile(which);
    FileHandle fd(sys.Open(path, O_RDONLY, 0));
    if (!fd) {
        // errno is copied first because building the message could overwrite it.
        const int error = errno;
        if (error == ENOENT)
            return 0;
        return IoError("cannot open " + path + ": " + ErrorText(error));
    }
    struct stat st {};
    // The size is tested before the buffer is allocated from it, so a huge file costs no memory.
    if (sys.FileStat(fd.Get(), st) != 0 || st.st_size > MaxHiveFile)
        return IoError("cannot read " + path + ": not a registry file");
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // One read may return fewer bytes than asked for, so the loop goes on from what it has. The
    // resize below drops the zero bytes of the buffer that were not filled.
    while (got < text.size()) {
        const ssize_t n = sys.Read(fd.Get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    fd.Reset();
    text.resize(got);
    // Moves the epoch from 1970 to 1601 and counts in 100 ns units: 1 s and 500 ns after 1970
    // gives 116444736010000005. A missing file returns earlier and leaves *mtime as the caller set
    // it.
    if (mtime)
        *mtime = (static_cast<uint64_t>(st.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
                 static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
    size_t damaged = 0;
    ParseHive(text, hive, &damaged);
    // The machine's file needs no copy, since ChangeHive refuses to write it. Damage is not an
    // error for the caller, who gets whatever could be read.
    if (damaged > 0 && which == RegHive::CurrentUser) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "%08X", ContentTag(text));
        const std::string keep = path + ".damaged-" + tag;
        struct stat kept {};
        // The name carries the content's tag, so loading the same damaged file again finds its
        // copy and writes nothing.
        if (sys.Stat(keep, kept, false) != 0 && WriteFileAtomic(keep, text.data(), text.size(), nullptr, 0600))
            PruneDamagedCopies(path);
    }
    return 0;
}

// Read-modify-write of the user hive under an exclusive lock.
template <class Change>
int ChangeHive(RegHive which, Change change)
{
    if (which != RegHive::CurrentUser)
        return EROFS;
    const std::string path = RegistryStore::HiveFile(which);
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!MakePrivateFolder(folder)) {
        const int error = errno;
        return IoError("cannot create " + folder + ": " + ErrorText(error));
    }
    const std::string lockPath = path + ".lock";
    // Never through a link: another user must not make us create or lock a file elsewhere.
    FileHandle lock(System().Open(lockPath, O_RDWR | O_CREAT | O_NOFOLLOW, 0600));
    if (!lock) {
        const int error = errno;
        return IoError("cannot open " + lockPath + ": " + ErrorText(error));
    }
    // A signal can interrupt the wait for another writer, so the call is repeated.
    while (System().FileLockWhole(lock.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    RegHiveData hive;
    int result = LoadHive(which, hive);
    if (result == 0)
        result = change(hive);
    if (result == 0) {
        const std::string text = FormatHive(hive);
        std::string error;
        if (!WriteFileAtomic(path, text.data(), text.size(), &error, 0600))
            result = IoError(error);
    }
    return result;
}

}  // namespace

// Copies the parts between backslashes and skips empty ones, so "\a\\b\" gives "a\b" and a path of
// backslashes alone gives "", the root. Lookups compare whole paths, so paths from callers and
// from the file have to pass through here first.
std::string NormaliseKeyPath(const std::string &path)
{
    std::string r;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) {
            if (!r.empty())
                r += '\\';
            r.append(path, start, end - start);
        }
        start = end + 1;
    }
    return r;
}

std::string FormatHive(const RegHiveData &hive)
{
    std::string text = std::string(Header) + "\n";
    for (const auto &[folded, key] : hive.Keys) {
        // EnsureKey makes a root entry as the parent of other keys, and it is left out while it
        // holds no values. Other keys are written even without values, or an empty key would
        // vanish at the next load.
        if (key.Path.empty() && key.Values.empty())
            continue;
        text += "[" + Escape(key.Path) + "]\n";
        for (const auto &[name, value] : key.Values)
            text += FormatValue(name, value) + "\n";
    }
    return text;
}

// Adds to the hive without clearing it first, so a fresh load needs an empty one. A value line
// belongs to the last readable key line above it. An empty text counts no damage, although it has
// no header.
void ParseHive(const std::string &text, RegHiveData &hive, size_t *damaged)
{
    size_t bad = 0;
    RegKeyData *current = nullptr;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            if (line == Header)
                continue;
            // The line then goes on through the checks below, so a first line that is neither
            // header nor readable counts twice.
            ++bad;  // no header: still take what can be read
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            std::string path;
            // A lone "[" fails the first test because its last character is not "]", so the length
            // given to substr cannot wrap. "[]" is valid and means the root.
            if (line.back() != ']' || !Unescape(line.substr(1, line.size() - 2), path)) {
                // Without this reset the values after a broken key line would land in the key
                // before it. They count as damaged until the next good key line.
                current = nullptr;
                ++bad;
                continue;
            }
            current = &EnsureKey(hive, NormaliseKeyPath(path));
            continue;
        }
        std::string name;
        RegValue value;
        if (current == nullptr || !ParseValue(line, name, value)) {
            ++bad;
            continue;
        }
        bool replaced = false;
        // When a name occurs twice in a key, the later value wins but the first spelling and
        // position stay. Names in a loaded key are therefore unique, which DeleteValue relies on
        // when it stops at the first match.
        for (auto &[existing, old] : current->Values) {
            if (SameName(existing, name)) {
                old = std::move(value);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            current->Values.emplace_back(std::move(name), std::move(value));
    }
    if (damaged)
        *damaged = bad;
}

std::string RegistryStore::HiveFile(RegHive hive)
{
    const std::string dir = System().Environment("VALMERO_REGISTRY_DIR");
    const bool testFolder = !dir.empty();
    if (hive == RegHive::LocalMachine)
        return testFolder ? dir + "/machine.reg" : "/etc/valmero/registry";
    // With the test folder set, ConfigFolder returns that same folder, so both files lie side by
    // side under different names.
    return ConfigFolder() + (testFolder ? "/user.reg" : "/registry");
}

const std::string &RegistryStore::LastError()
{
    return LastErrorText;
}

int RegistryStore::CreateKey(RegHive hive, const std::string &path)
{
    const std::string norm = NormaliseKeyPath(path);
    // The machine's hive cannot be changed, so asking for a key that is already there succeeds and
    // a new one gives EROFS.
    if (hive == RegHive::LocalMachine)
        return KeyExists(hive, norm) ? 0 : EROFS;
    // A key that exists needs no lock and no rewrite. If another program creates it after this
    // check, EnsureKey simply finds it.
    if (KeyExists(hive, norm))
        return 0;
    return ChangeHive(hive, [&](RegHiveData &data) {
        EnsureKey(data, norm);
        return 0;
    });
}

// The root exists even without a file, so it is answered without reading. False can also mean that
// the hive could not be loaded.
bool RegistryStore::KeyExists(RegHive hive, const std::string &path)
{
    const std::string norm = NormaliseKeyPath(path);
    if (norm.empty())
        return true;
    RegHiveData data;
    return LoadHive(hive, data) == 0 && FindKey(data, norm) != nullptr;
}

int RegistryStore::DeleteKey(RegHive hive, const std::string &path)
{
    const std::string norm = NormaliseKeyPath(path);
    if (norm.empty())
        return EINVAL;
    // For the machine's hive a missing key gives ENOENT here, while an existing one gets EROFS
    // from ChangeHive.
    if (!KeyExists(hive, norm))
        return ENOENT;
    return ChangeHive(hive, [&](RegHiveData &data) {
        const std::string folded = Fold(norm);
        // The closing backslash limits the match to real descendants: deleting "ab" takes "ab\c"
        // but leaves "abc".
        const std::string below = folded + "\\";
        // The whole map is scanned because a key and its descendants need not be neighbours: "a!"
        // sorts between "a" and "a\b", as "!" comes before the backslash.
        for (auto it = data.Keys.begin(); it != data.Keys.end();) {
            if (it->first == folded || it->first.compare(0, below.size(), below) == 0)
                it = data.Keys.erase(it);
            else
                ++it;
        }
        return 0;
    });
}

int RegistryStore::SubKeyNames(RegHive hive, const std::string &path, std::vector<std::string> &names)
{
    names.clear();
    const std::string norm = NormaliseKeyPath(path);
    RegHiveData data;
    if (const int r = LoadHive(hive, data))
        return r;
    // The root may have no entry in the map and still be listed, so only other paths can be
    // missing.
    if (!norm.empty() && FindKey(data, norm) == nullptr)
        return ENOENT;
    const std::string folded = Fold(norm);
    for (const auto &[keyFolded, key] : data.Keys) {
        // Takes direct children only: under "a", "a\b" gives "b" and "a\b\c" is passed over. The
        // root is left out because its parent is also "" and it would list itself. Parents are
        // compared folded, but the name returned keeps its stored spelling.
        if (!key.Path.empty() && ParentPath(keyFolded) == folded)
            names.push_back(LeafName(key.Path));
    }
    return 0;
}

// The write time is that of the whole file, so a change to one key shows on the others too.
// Lengths are in bytes, without a closing NUL for the names.
int RegistryStore::QueryKey(RegHive hive, const std::string &path, RegKeyInfo &info)
{
    info = RegKeyInfo{};
    const std::string norm = NormaliseKeyPath(path);
    RegHiveData data;
    if (const int r = LoadHive(hive, data, &info.LastWriteTime))
        return r;
    const RegKeyData *key = FindKey(data, norm);
    // A root without an entry is reported with no values rather than as missing.
    if (key == nullptr && !norm.empty())
        return ENOENT;
    const std::string folded = Fold(norm);
    for (const auto &[keyFolded, sub] : data.Keys) {
        if (!sub.Path.empty() && ParentPath(keyFolded) == folded) {
            ++info.SubKeys;
            info.MaxSubKeyLen = std::max<uint32_t>(info.MaxSubKeyLen, static_cast<uint32_t>(LeafName(sub.Path).size()));
        }
    }
    if (key != nullptr) {
        for (const auto &[name, value] : key->Values) {
            ++info.Values;
            info.MaxValueNameLen = std::max<uint32_t>(info.MaxValueNameLen, static_cast<uint32_t>(name.size()));
            info.MaxValueLen = std::max<uint32_t>(info.MaxValueLen, static_cast<uint32_t>(value.Data.size()));
        }
    }
    return 0;
}

std::string RegistryStore::TextValue(const std::string &path, const std::string &name)
{
    // A user value that is missing, unreadable or of another type lets the machine's apply. A user
    // REG_SZ without data does not: it is returned as an empty text.
    for (RegHive hive : {RegHive::CurrentUser, RegHive::LocalMachine}) {
        RegValue value;
        if (GetValue(hive, path, name, value) == 0 && value.Type == REG_SZ) {
            std::string text(value.Data.begin(), value.Data.end());
            // SetValue stores the data as given, so a caller may have included closing NULs;
            // KeepUserText adds none.
            while (!text.empty() && text.back() == '\0')
                text.pop_back();
            return text;
        }
    }
    return {};
}

bool RegistryStore::KeepUserText(const std::string &path, const std::string &name, const std::string &text)
{
    if (text.empty()) {
        // ENOENT counts as success, since the value is gone either way.
        const int result = DeleteValue(RegHive::CurrentUser, path, name);
        return result == 0 || result == ENOENT;
    }
    RegValue value;
    value.Type = REG_SZ;
    value.Data.assign(text.begin(), text.end());
    // SetValue does not create keys other than the root, so the key has to be there first. These
    // are two separate locked changes; if another program deletes the key in between, SetValue
    // gives ENOENT and the result is false.
    if (CreateKey(RegHive::CurrentUser, path) != 0)
        return false;
    return SetValue(RegHive::CurrentUser, path, name, value) == 0;
}

// value is written only on success, so a caller's default survives an error. A missing key and a
// missing value both give ENOENT.
int RegistryStore::GetValue(RegHive hive, const std::string &path, const std::string &name, RegValue &value)
{
    RegHiveData data;
    if (const int r = LoadHive(hive, data))
        return r;
    const RegKeyData *key = FindKey(data, NormaliseKeyPath(path));
    if (key == nullptr)
        return ENOENT;
    for (const auto &[existing, stored] : key->Values) {
        if (SameName(existing, name)) {
            value = stored;
            return 0;
        }
    }
    return ENOENT;
}

int RegistryStore::SetValue(RegHive hive, const std::string &path, const std::string &name, const RegValue &value)
{
    const std::string norm = NormaliseKeyPath(path);
    return ChangeHive(hive, [&](RegHiveData &data) {
        RegKeyData *key = FindKey(data, norm);
        // Looked up again under the lock, so a key another program has just deleted is not brought
        // back. Only the root is made on demand.
        if (key == nullptr && !norm.empty())
            return ENOENT;
        if (key == nullptr)
            key = &EnsureKey(data, norm);
        for (auto &[existing, stored] : key->Values) {
            // Only the value is replaced; the name keeps its first spelling and its place in the
            // order.
            if (SameName(existing, name)) {
                stored = value;
                return 0;
            }
        }
        key->Values.emplace_back(name, value);
        return 0;
    });
}

int RegistryStore::DeleteValue(RegHive hive, const std::string &path, const std::string &name)
{
    const std::string norm = NormaliseKeyPath(path);
    return ChangeHive(hive, [&](RegHiveData &data) {
        RegKeyData *key = FindKey(data, norm);
        if (key == nullptr)
            return ENOENT;
        for (auto it = key->Values.begin(); it != key->Values.end(); ++it) {
            if (SameName(it->first, name)) {
                // erase invalidates the iterator, so the loop must not go on after it.
                key->Values.erase(it);
                return 0;
            }
        }
        // Returning an error here also keeps ChangeHive from rewriting a file in which nothing
        // changed.
        return ENOENT;
    });
}

}  // namespace os
