/*
 * Keeps named texts in memory and on disk: shipped texts are read whole, the user's only as an
 * index, their bodies being fetched from the still open file when LoadText needs them. Load comes
 * first, as it sets the folder and the held file the rest relies on. Edits mark an item Changed or
 * set FIndexChanged, and Save turns these marks into a new file: it takes the lock, merges what
 * another program wrote meanwhile, loads missing bodies and calls WriteStore. The file written
 * then becomes the held one, and the offsets and keys are renewed to match it.
 */
#include "TextStore.h"

#include "AtomicFile.h"
#include "FileLock.h"
#include "Cp1250.h"
#include "OldTextStore.h"
#include "QXDefs.h"
#include "QXMessageSink.h"
#include "System.h"
#include "UserFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <tuple>

namespace {

constexpr const char *kUserFile = "zasobnik.dat";
constexpr const char *kBackupFile = "zasobnik.bak";
constexpr const char *kDamagedFile = "zasobnik.err";
// Held by a save, so that two programs never write the store at once.
constexpr const char *kLockFile = "zasobnik.lck";
// How long a save waits for another program's save to end.
constexpr auto kLockWait = std::chrono::seconds(5);
// The length of a name or shortcut is one byte.
constexpr size_t kMaxNameBytes = 255;
// The index of a store of thousands of texts is some hundred kilobytes; a larger one is
// damage, not texts.
constexpr uint64_t kMaxIndexBytes = 64u << 20;
// Copying the old bodies into the new file goes in pieces of this size.
constexpr size_t kCopyPiece = 1u << 20;

// Old codes of version-1 files and the code they had before the conversion; a code listed
// twice takes its first pair.
constexpr std::pair<uint16_t, uint16_t> kVersion1Codes[] = {
    {0x8263, 1},  {0x8265, 2},  {0x822B, 5},  {0x822C, 8},  {0x822D, 9},  {0x82B8, 10}, {0x82A4, 11}, {0x8298, 12},
    {0x828E, 13}, {0x8636, 20}, {0x8038, 14}, {0x803A, 15}, {0x8039, 16}, {0x803D, 17}, {0x8029, 18}, {0x803C, 19},
    {0x803B, 15}, {0x8029, 16}, {0x8039, 14}, {0x803E, 17}, {0x803C, 18}, {0x803D, 19},
};

// Reads numbers and length-prefixed texts one after another. The first read past the end clears Ok
// for good; from then on numbers come back as 0 and texts empty, so a caller can read a whole
// entry and test Ok once. The bytes are not copied and must outlive the reader.
class TReader {
public:
    TReader(const char *data, size_t size) : B(data), Size(size) {}
    bool Need(size_t n)
    {
        // Pos never passes Size, so this subtraction cannot wrap, whereas adding a large n to Pos
        // could.
        Ok = Ok && Size - Pos >= n;
        return Ok;
    }
    uint32_t Number(size_t width)
    {
        if (!Need(width))
            return 0;
        uint32_t v = 0;
        // Lowest byte first: the bytes 34 12 give 0x1234. The cast through uint8_t keeps a byte
        // such as 0xFF from spreading its sign over the higher bits.
        for (size_t i = 0; i < width; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(B[Pos + i])) << (8 * i);
        Pos += width;
        return v;
    }
    std::string Text()
    {
        const size_t n = Number(1);
        if (!Need(n))
            return {};
        std::string s(B + Pos, n);
        Pos += n;
        return s;
    }
    size_t Left() const { return Ok ? Size - Pos : 0; }

    const char *B;
    size_t Size;
    size_t Pos = 0;
    bool Ok = true;
};

// The counterpart of TReader::Number: 0x1234 in width 2 becomes the bytes 34 12. Bits above the
// width are dropped.
void Put(std::string &out, uint32_t v, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The text must have passed Fits: 256 bytes would get the length byte 0, and a reader would take
// the text itself for the fields that follow.
void PutText(std::string &out, const std::string &text)
{
    Put(out, static_cast<uint32_t>(text.size()), 1);
    out += text;
}

// The version 4 layout, 17 bytes plus the name and the shortcut. Offset and length are passed in
// because the item's own may still describe the old file while a new one is being written.
void PutEntry(std::string &out, const TZasobnikTextuItem &item, uint32_t offset, uint32_t length)
{
    PutText(out, item.Name);
    PutText(out, item.Shortcut);
    Put(out, item.Category, 2);
    Put(out, offset, 4);
    Put(out, length, 4);
    Put(out, static_cast<uint32_t>(item.TimeStamp), 4);
    Put(out, item.Default ? 1 : 0, 1);
}

bool Fits(const TZasobnikTextuItem &item)
{
    return item.Name.size() <= kMaxNameBytes && item.Shortcut.size() <= kMaxNameBytes;
}

// Reads size bytes at offset; false on a short file or an error.
bool ReadAt(int fd, uint64_t offset, size_t size, std::string &out)
{
    out.resize(size);
    if (os::System().Seek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return false;
    size_t done = 0;
    // A read may deliver less than was asked, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a result of 0 means that the file ended too early.
    while (done < size) {
        const ssize_t n = os::System().Read(fd, out.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The entries of an index (the bytes from its count on) of a file of the given size.
bool ParseIndex(const char *data, size_t size, uint32_t version, uint64_t fileSize, bool user,
                std::vector<TZasobnikTextuItem> &items)
{
    // the shipped file has the layout of version 4 whatever its version says
    const uint32_t layout = user ? version : 4;
    TReader r(data, size);
    const uint32_t count = r.Number(4);
    // The shortest entry of the oldest layouts: an empty name's length byte, category, offset and
    // length, 11 bytes. With 26 bytes behind the count at most 2 entries fit, so a larger count is
    // refused before reserve allocates anything for it.
    constexpr size_t kSmallestEntry = 1 + 2 + 4 + 4;
    if (!r.Ok || count > r.Left() / kSmallestEntry)
        return false;
    std::vector<TZasobnikTextuItem> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        TZasobnikTextuItem item;
        item.User = user;
        item.Name = r.Text();
        if (layout >= 3)
            item.Shortcut = r.Text();
        uint16_t category = static_cast<uint16_t>(r.Number(2));
        item.Offset = r.Number(4);
        item.Length = r.Number(4);
        if (layout >= 3) {
            item.TimeStamp = static_cast<int32_t>(r.Number(4));
            // The number is read first so that its byte is consumed in layout 3 too, where its
            // value is ignored. With the operands swapped, the following entries would be read one
            // byte off.
            item.Default = r.Number(1) != 0 && layout == 4;
        } else {
            // Layouts 1 and 2 store no time: texts of version 2 get the present one, those of
            // version 1 get -1.
            item.TimeStamp = layout == 2 ? static_cast<int32_t>(GetTimeStamp()) : -1;
        }
        if (!r.Ok)
            return false;
        // An entry that reaches past the end of the file is dropped and the others stay. The sum
        // needs 64 bits: offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 and pass.
        if (uint64_t(item.Offset) + item.Length > fileSize)
            continue;
        // Older user files carry older category codes. Version 1 may need two steps: 0x803D finds
        // its first pair, 17, which ConvertTextCategory turns into 3. A high code without a pair
        // drops the text.
        if (user && version < 4) {
            if (version == 1 && category >= 0x8000) {
                const auto *pair = std::find_if(std::begin(kVersion1Codes), std::end(kVersion1Codes),
                                                [category](const auto &p) { return p.first == category; });
                if (pair == std::end(kVersion1Codes))
                    continue;
                category = pair->second;
            }
            category = ConvertTextCategory(category);
        }
        item.Category = category;
        read.push_back(std::move(item));
    }
    // Entries are handed over only once the whole index has been read, so a false return leaves
    // the caller's list as it was.
    items.insert(items.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}

// The file starts with 5 bytes: the version and the offset of the index. Only versions 1 to 4 are
// accepted; whether the offset lies inside the file is left to the caller, who knows the size.
bool Header(const char *data, size_t size, uint32_t &version, uint32_t &indexAt)
{
    TReader head(data, size);
    version = head.Number(1);
    indexAt = head.Number(4);
    return head.Ok && version >= 1 && version <= 4;
}

void Fail(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
}

// One load can meet several damaged files: each keeps its message.
void FailToo(std::string *error, const std::string &text)
{
    if (error)
        *error += (error->empty() ? "" : "\n\n") + text;
}

// The backup of a store that is not written: the present file under the backup's name, by
// a link made beside it and renamed over, so the name never holds a partial copy; a copy
// where the file system has no links.
bool RefreshBackup(const std::string &path, const std::string &backup, std::string *error)
{
    const std::string link = backup + ".new";
    // A link left by an interrupted run would make Link fail, since it does not replace an
    // existing name.
    os::System().Remove(link);
    if (os::System().Link(path, link) == 0) {
        if (os::System().Rename(link, backup, false) == 0)
            return true;
        os::System().Remove(link);
    }
    std::string present;
    if (!os::ReadWholeFile(path, present, 1u << 31, error))
        return false;
    return os::WriteFileAtomic(backup, present.data(), present.size(), error, 0600);
}

// The save lock of the store's folder. Busy: another program holds it beyond the wait. A
// folder where the lock file cannot be made gives no lock and no refusal: the save itself
// then says what is wrong with the folder.
os::FileHandle LockStore(const std::string &path, bool &busy)
{
    busy = false;
    os::FileHandle fd(os::System().Open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        return fd;
    // The steady clock keeps the wait at its length when the system time is changed.
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    while (true) {
        const os::TFileLockResult result = os::TryLockFile(fd.Get());
        if (result == os::TFileLockResult::Locked)
            return fd;
        // Locking that does not work here is not the same as a held lock: busy stays false and
        // Save goes on without one.
        if (result == os::TFileLockResult::Failed)
            return os::FileHandle();
        // Tested after the attempt, so the lock is tried at least once.
        if (std::chrono::steady_clock::now() >= until) {
            busy = true;
            return os::FileHandle();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A file renamed over the old one shows by its inode, one written in place by its size or its time
// in nanoseconds.
bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

// The table is static, so the span stays valid for the whole run. The order is that of the table,
// not of the codes: 5 stands before 3.
std::span<const TTextCategory> TextCategories()
{
    static const TTextCategory categories[] = {
        {0, "Globální popisy"_cz},
        {1, "Popisy budov"},
        {2, "Popisy hal"},
        {5, "Popisy rodiných domků"_cz},
        {3, "Popisy bytů v budovách"_cz},
        {4, "Popisy bytů v halách"_cz},
        {6, "Popisy bytů v rodinných domech"_cz},
        {8, "Popisy rekreačních chat"_cz},
        {9, "Popisy garáží"_cz},
        {10, "Popisy inženýrských staveb"_cz},
        {11, "Popisy demolic"},
        {12, "Popisy jiných staveb"_cz},
        {13, "Popisy hřbitovních staveb"_cz},
        {14, "Popisy vedlejších staveb"_cz},
        {15, "Popisy venkovních úprav"_cz},
        {16, "Popisy studní"_cz},
        {17, "Popisy pozemků"_cz},
        {18, "Popisy vodních ploch"_cz},
        {19, "Popisy porostů"_cz},
        {20, "Popisy věcných břemen"_cz},
        {25, "Výnosová metoda"_cz},
        {150, "Úvod"_cz},
        {151, "Závěr"_cz},
        {400, "BQ - situace"},
        {401, "BQ - popis stavby"},
        {402, "BQ - rizika"},
        {403, "BQ - věcná hodnota"_cz},
        {404, "BQ - pozemky"},
        {405, "BQ - výnosová hodnota"_cz},
        {406, "BQ - porovnávací hodnota"_cz},
        {407, "BQ - rekapitulace"},
        {408, "BQ - zpráva o stavu výstavby"_cz},
        {111, "BQ 2002 - nález"_cz},
        {112, "BQ 2002 - aktualizace posudku"},
        {200, "Identifikace - tržní"_cz},
        {202, "Porovnávací hodnota"_cz},
        {203, "Srovnávací hodnota"_cz},
        {204, "Výnosová hodnota"_cz},
        {205, "Pozemky - tržní"_cz},
        {206, "Obvyklá cena"_cz},
        {500, "YB - Místopis a rizika"_cz},
        {501, "YB - Ocenění staveb"_cz},
        {502, "YB - Ocenění pozemku"_cz},
        {503, "YB - Rekapitulace"},
    };
    return categories;
}

// Turns a category code of versions 1 to 3 into the present one. It must run just once per text,
// as results are themselves old codes: 3 becomes 5, and a second pass would make that 9.
// ParseIndex therefore calls it only below version 4, the version that every save writes. Codes
// not named here pass unchanged.
uint16_t ConvertTextCategory(uint16_t code)
{
    if (code == 3)
        return 5;
    if (code == 4)
        return 8;
    if (code >= 5 && code <= 16)
        return static_cast<uint16_t>(code + 4);
    if (code == 17)
        return 3;
    if (code == 18)
        return 24;
    if ((code >= 100 && code <= 105) || (code >= 108 && code <= 110))
        return 150;
    if (code == 106 || code == 107)
        return 151;
    return code;
}

// Reads a store that is wholly in memory and gives each item its body at once, so these items
// never need the held file. On false the list is unchanged.
bool TZasobnikTextu::Parse(const std::string &bytes, bool user, std::vector<TZasobnikTextuItem> &items)
{
    uint32_t version = 0, indexAt = 0;
    if (!Header(bytes.data(), bytes.size(), version, indexAt) || indexAt > bytes.size())
        return false;
    std::vector<TZasobnikTextuItem> read;
    if (!ParseIndex(bytes.data() + indexAt, bytes.size() - indexAt, version, bytes.size(), user, read))
        return false;
    for (TZasobnikTextuItem &item : read) {
        // ParseIndex has already dropped entries reaching past bytes.size(), so substr neither
        // throws nor returns less than Length.
        item.Body = bytes.substr(item.Offset, item.Length);
        item.HasBody = true;
    }
    items.insert(items.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}

// Builds a whole version 4 file from the bodies in memory, so each item's body must have been
// loaded before. An item whose name or shortcut is too long gives an empty result instead of a
// damaged file.
std::string TZasobnikTextu::Serialize(const std::vector<TZasobnikTextuItem> &items)
{
    if (!std::all_of(items.begin(), items.end(), Fits))
        return {};
    std::string out;
    Put(out, 4, 1);
    Put(out, 0, 4);
    std::vector<uint32_t> offsets;
    // Bodies follow the 5-byte header without gaps: bodies of 10 and 20 bytes start at 5 and 15,
    // and the index at 35.
    for (const TZasobnikTextuItem &item : items) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        out += item.Body;
    }
    const auto indexAt = static_cast<uint32_t>(out.size());
    Put(out, static_cast<uint32_t>(items.size()), 4);
    for (size_t i = 0; i < items.size(); ++i)
        PutEntry(out, items[i], offsets[i], static_cast<uint32_t>(items[i].Body.size()));
    // The index offset is known only now, so it replaces the four zero bytes written behind the
    // version.
    for (size_t i = 0; i < 4; ++i)
        out[1 + i] = static_cast<char>((indexAt >> (8 * i)) & 0xFF);
    return out;
}

// Reads the header and the index of the user's file and keeps the file open for LoadText; no body
// is read here. On false neither the items nor the held file have changed.
bool TZasobnikTextu::ReadUserIndex(const std::string &path)
{
    os::FileHandle fd(os::System().Open(path, O_RDONLY | O_CLOEXEC, 0));
    struct stat st {};
    if (!fd || os::System().FileStat(fd.Get(), st) != 0)
        return false;
    const auto size = static_cast<uint64_t>(st.st_size);
    std::string head, index;
    uint32_t version = 0, indexAt = 0;
    // The order of the tests matters: indexAt is compared with the size first, so the subtraction
    // after it cannot wrap, and the index size is bounded before ReadAt allocates for it.
    if (!ReadAt(fd.Get(), 0, 5, head) || !Header(head.data(), head.size(), version, indexAt) || indexAt > size ||
        size - indexAt > kMaxIndexBytes || !ReadAt(fd.Get(), indexAt, static_cast<size_t>(size - indexAt), index))
        return false;
    std::vector<TZasobnikTextuItem> read;
    if (!ParseIndex(index.data(), index.size(), version, size, true, read))
        return false;
    FItems.insert(FItems.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    FUserIndexOffset = indexAt;
    // Comes after the items were added, because HoldUserFile takes its keys from FItems.
    HoldUserFile(std::move(fd));
    return true;
}

// Orders by every field of the key, offset included, so two entries with the same name and time
// but different places in the file stay apart.
bool TZasobnikTextu::TEntryKey::operator<(const TEntryKey &o) const
{
    return std::tie(Name, Shortcut, Category, TimeStamp, Offset, Length) <
           std::tie(o.Name, o.Shortcut, o.Category, o.TimeStamp, o.Offset, o.Length);
}

// Default is left out: SetDefaultText alters it without marking the item Changed, and
// MergeReplacedFile must still find such an item under the key it was read with.
TZasobnikTextu::TEntryKey TZasobnikTextu::KeyOf(const TZasobnikTextuItem &item)
{
    return {item.Name, item.Shortcut, item.Category, item.TimeStamp, item.Offset, item.Length};
}

// Makes fd the file that later bodies come from and records its state at this moment: the stat
// that UserFileReplaced compares, and the sorted keys of the user's items that MergeReplacedFile
// takes as the common starting point. Offsets and lengths in FItems must already describe this
// file. An empty handle clears all three.
void TZasobnikTextu::HoldUserFile(os::FileHandle fd)
{
    FUserFile = std::move(fd);
    FUserStat = {};
    // Without a stat neither a replacement nor a body's bounds could be checked, so the file is
    // then not held at all.
    if (FUserFile && os::System().FileStat(FUserFile.Get(), FUserStat) != 0)
        FUserFile.Reset();
    FUserKeys.clear();
    for (const TZasobnikTextuItem &item : FItems)
        if (item.User && FUserFile)
            FUserKeys.push_back(KeyOf(item));
    std::sort(FUserKeys.begin(), FUserKeys.end());
}

// Tells whether the file at path is another than the one held. A missing file does not count, as
// Save rewrites in that case anyway; a file that appeared although none was held does.
bool TZasobnikTextu::UserFileReplaced(const std::string &path) const
{
    struct stat st {};
    if (os::System().Stat(path, st, true) != 0)
        return false;
    return !FUserFile || !SameFile(st, FUserStat);
}

// Merges three states: the keys held since the last read or write, the present items and the file
// another program wrote. Say A and B were read, A was changed here, and the other program deleted
// B and added C. Its file holds A and C: A matches the old entry, so the version here stays; C is
// taken over; B has no match and goes. On false no item has been added or removed.
bool TZasobnikTextu::MergeReplacedFile(const std::string &path, std::string *error)
{
    const std::string unreadable = "Soubor " + path + " změnil jiný spuštěný program a nelze jej přečíst."_cz;
    os::FileHandle fd(os::System().Open(path, O_RDONLY | O_CLOEXEC, 0));
    struct stat st {};
    std::string head, index;
    uint32_t version = 0, indexAt = 0;
    std::vector<TZasobnikTextuItem> theirs;
    if (!fd || os::System().FileStat(fd.Get(), st) != 0 || !ReadAt(fd.Get(), 0, 5, head) ||
        !Header(head.data(), head.size(), version, indexAt) || indexAt > static_cast<uint64_t>(st.st_size) ||
        static_cast<uint64_t>(st.st_size) - indexAt > kMaxIndexBytes ||
        !ReadAt(fd.Get(), indexAt, static_cast<size_t>(st.st_size - indexAt), index) ||
        !ParseIndex(index.data(), index.size(), version, static_cast<uint64_t>(st.st_size), true, theirs)) {
        // a file that is no store (damaged since it was read) has nothing to take over: this
        // program's texts are written anew
        return true;
    }
    // every body this program keeps is read from the file its index describes before that
    // file is let go
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].User && !FItems[i].HasBody && !LoadText(static_cast<int32_t>(i))) {
            FItems[i].Body.clear();
            FItems[i].HasBody = true;
        }
    // A text of theirs that this program read as it is (the same entry and body, wherever
    // its offset) stays this program's: changed, deleted or kept here. The others are new or
    // changed there and are taken over.
    auto meta = [](const TEntryKey &k) { return std::tie(k.Name, k.Shortcut, k.Category, k.TimeStamp, k.Length); };
    // Sorts positions instead of the keys themselves: FUserKeys must keep its own order for the
    // binary search further down, and matched is indexed by the same positions.
    std::vector<size_t> order(FUserKeys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t x, size_t y) { return meta(FUserKeys[x]) < meta(FUserKeys[y]); });
    // An old entry can be matched once only. If their file holds two equal texts where one was
    // read here, the first is matched and the second is added.
    std::vector<bool> matched(FUserKeys.size(), false);
    std::vector<TZasobnikTextuItem> added;
    for (TZasobnikTextuItem &item : theirs) {
        if (!ReadAt(fd.Get(), item.Offset, item.Length, item.Body)) {
            Fail(error, unreadable);
            return false;
        }
        const TEntryKey key = KeyOf(item);
        const auto from = std::lower_bound(order.begin(), order.end(), key,
                                           [&](size_t i, const TEntryKey &k) { return meta(FUserKeys[i]) < meta(k); });
        const auto to = std::upper_bound(order.begin(), order.end(), key,
                                         [&](const TEntryKey &k, size_t i) { return meta(k) < meta(FUserKeys[i]); });
        // Entries with equal fields are told apart by their bodies, read from the held file and
        // not from FItems, where the text may have been edited since. The offset is not compared,
        // because a rewrite moves unchanged texts.
        const auto same = std::find_if(from, to, [&](size_t i) {
            std::string mine;
            return !matched[i] && ReadAt(FUserFile.Get(), FUserKeys[i].Offset, FUserKeys[i].Length, mine) &&
                   mine == item.Body;
        });
        if (same != to) {
            matched[*same] = true;
            continue;
        }
        // Their offset belongs to their file, not to the held one, so the body has to stay in
        // memory until it is written.
        item.HasBody = true;
        item.Changed = true;
        added.push_back(std::move(item));
    }
    // a text read here and unchanged since that is not among theirs was deleted or replaced there
    std::erase_if(FItems, [&](const TZasobnikTextuItem &item) {
        // A text changed here stays even when the other program deleted it. An unchanged one still
        // has the key it was read with, so it can be looked up.
        if (!item.User || item.Changed)
            return false;
        const TEntryKey key = KeyOf(item);
        const auto at = std::lower_bound(FUserKeys.begin(), FUserKeys.end(), key);
        // A text that is not among the keys did not come from the held file, so its absence from
        // theirs says nothing and it stays.
        return at != FUserKeys.end() && !(key < *at) && !matched[size_t(at - FUserKeys.begin())];
    });
    for (TZasobnikTextuItem &item : added)
        FItems.push_back(std::move(item));
    return true;
}

// Loads the shipped texts, then the user's index, falling back to the backup. False means that
// something was damaged; whatever could be read is loaded all the same.
bool TZasobnikTextu::Load(const std::string &programDir, const std::string &userDir, std::string *error)
{
    Clear();
    FUserDir = userDir;
    // FailToo appends, so a message left from an earlier call has to go first.
    if (error)
        error->clear();
    bool ok = true;
    const std::string shipped = InFolder(programDir, "qxzasobnik.dat");
    std::string bytes;
    // A missing shipped file is no error, and a damaged one costs only the shipped texts: the
    // user's are still read below.
    if (os::IsRegularFile(shipped)) {
        uint32_t version = 0;
        if (!os::ReadWholeFile(shipped, bytes, 1u << 31) || !Parse(bytes, false, FItems)) {
            FItems.clear();
            ok = false;
            FailToo(error, "Soubor QXZasobnik se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"_cz);
        } else {
            Header(bytes.data(), bytes.size(), version, FProgramIndexOffset);
        }
    }
    // Shipped items stand first and the user's follow, so cutting the list to this count keeps
    // just the shipped ones.
    const size_t shippedCount = FItems.size();
    const std::string path = InFolder(userDir, kUserFile);
    // a damaged file is kept aside; the backup takes its place when there is one. A damaged
    // backup goes back under its own name, so the copy aside stays the user's file; a file
    // that cannot be moved is never written over.
    const std::string damaged = InFolder(userDir, kDamagedFile), backup = InFolder(userDir, kBackupFile);
    const std::string noBackup = "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu KORVEL."_cz;
    bool fromBackup = false;
    // Runs at most twice: once for the user's file and once for the backup moved into its place. A
    // missing file ends it at once, which leaves an empty user store.
    while (os::IsRegularFile(path) && !ReadUserIndex(path)) {
        FItems.resize(shippedCount);
        FUserIndexOffset = 5;
        ok = false;
        // Only the first pass clears the name. In the second pass it holds the user's file that
        // was put there a moment ago.
        if (!fromBackup)
            os::System().Remove(damaged);
        if (os::System().Rename(path, fromBackup ? backup : damaged, false) != 0) {
            // The unreadable file still has its name, so this flag makes Save refuse to write over
            // it.
            FUserUnread = true;
            FailToo(error, "Soubor "_cz + path + " nelze přečíst ani přejmenovat, změny se do něj nezapíší."_cz);
            break;
        }
        // fromBackup is tested first: the damaged backup has just been given its own name back,
        // and moving it into place again would repeat the loop without end.
        if (fromBackup || !os::IsRegularFile(backup) || os::System().Rename(backup, path, false) != 0) {
            FailToo(error, noBackup);
            break;
        }
        fromBackup = true;
        FailToo(error, "Soubor se zásobníkem textů obsahuje chybná data.\nBude otevřen soubor se záložní kopií.\n"
                       "Kontaktujte prosím firmu KORVEL."_cz);
    }
    ImportOldTextStore(*this, userDir);
    return ok;
}

// Makes sure that the body of an item is in memory. Shipped and added texts have theirs already,
// so the file is read only for user texts from the index. On false the item is left as it was, and
// callers decide whether to write it empty or to return nothing.
bool TZasobnikTextu::LoadText(int32_t index)
{
    if (index < 0 || index >= Count())
        return false;
    TZasobnikTextuItem &item = FItems[static_cast<size_t>(index)];
    if (item.HasBody)
        return true;
    // the file the index was read from, also when another program has replaced it since
    if (!item.User || !FUserFile)
        return false;
    const int fd = FUserFile.Get();
    std::string version, body;
    if (ReadAt(fd, 0, 1, version) && static_cast<uint8_t>(version[0]) > 4)
        QXMessageBox("Soubor se zásobníkem textů obsahuje chybná data\n nebo se jendá o novou verzi"_cz, "Chyba!",
                     MB_OK | MB_ICONWARNING);
    // the length is checked against the file before anything is allocated for it
    if (uint64_t(item.Offset) + item.Length > static_cast<uint64_t>(FUserStat.st_size) ||
        !ReadAt(fd, item.Offset, item.Length, body)) {
        QXMessageBox("Soubor se zásobníkem textů obsahuje chybná data"_cz, "Chyba!", MB_OK | MB_ICONWARNING);
        return false;
    }
    item.Body = std::move(body);
    item.HasBody = true;
    return true;
}

// Writes the user's items as a version 4 file, either whole or by appending the changed bodies to
// the old ones. It expects the bodies to be written in memory and names that pass Fits; Save sees
// to both. Offsets, lengths and marks change only after the commit, so a failed save can be tried
// again.
bool TZasobnikTextu::WriteStore(const std::string &path, bool rewrite, std::string *error)
{
    // the file read, whose bodies up to its index stay where they are; one that is shorter
    // than its index offset is written anew
    const int old = FUserFile ? FUserFile.Get() : -1;
    const uint64_t oldSize = FUserFile ? static_cast<uint64_t>(FUserStat.st_size) : 0;
    rewrite = rewrite || old < 0 || oldSize < FUserIndexOffset;
    std::vector<size_t> written;
    // Changed bodies go where the old index began, so the others keep their offsets. With the old
    // index at 1000 and changed bodies of 50 and 30 bytes, these land at 1000 and 1050, and the
    // new index starts at 1080. A rewrite starts right behind the 5-byte header and leaves out
    // bodies no longer used.
    uint64_t end = rewrite ? 5 : FUserIndexOffset;
    std::vector<uint32_t> offsets(FItems.size());
    for (size_t i = 0; i < FItems.size(); ++i) {
        TZasobnikTextuItem &item = FItems[i];
        offsets[i] = item.Offset;
        if (!item.User || !(rewrite || item.Changed))
            continue;
        offsets[i] = static_cast<uint32_t>(end);
        end += item.Body.size();
        written.push_back(i);
    }
    std::string index;
    Put(index, static_cast<uint32_t>(Count(1)), 4);
    // An item whose body was never loaded keeps the length from the old index, since its body is
    // copied along with the old block.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].User)
            PutEntry(index, FItems[i], offsets[i],
                      FItems[i].HasBody ? static_cast<uint32_t>(FItems[i].Body.size()) : FItems[i].Length);
    // Offsets in the file have 32 bits. This test comes after the casts above but before anything
    // is written, so cut-off offsets never reach the disk.
    if (end + index.size() > 0xFFFFFFFFu) {
        Fail(error, "Zásobník textů je větší než 4 GB a nelze jej uložit."_cz);
        return false;
    }

    os::AtomicFile::Options options;
    options.Mode = 0600;
    options.BackupPath = InFolder(FUserDir, kBackupFile);
    options.KeepHandle = true;
    os::AtomicFile file(path, options);
    // The end of the bodies was worked out above, so the header is final from the start and needs
    // no later patch as in Serialize.
    std::string head;
    Put(head, 4, 1);
    Put(head, static_cast<uint32_t>(end), 4);
    bool ok = file.Ok() && file.Write(head.data(), head.size());
    std::string piece;
    // the old bodies, then the changed ones, the index and what lay behind the old index
    for (uint64_t at = 5; ok && !rewrite && at < FUserIndexOffset; at += piece.size()) {
        // The old bodies are copied as one block, including those of deleted texts and the former
        // versions of changed ones; they take up space until a rewrite.
        ok = ReadAt(old, at, static_cast<size_t>(std::min<uint64_t>(kCopyPiece, FUserIndexOffset - at)), piece) &&
             file.Write(piece.data(), piece.size());
        // When the output is still in order, the read of the old file failed; errors of the output
        // itself are reported after the commit.
        if (!ok && file.Ok())
            Fail(error, "Soubor " + path + " nelze přečíst."_cz);
    }
    for (size_t i : written)
        ok = ok && file.Write(FItems[i].Body.data(), FItems[i].Body.size());
    ok = ok && file.Write(index.data(), index.size());
    // Old bytes beyond the new index keep their positions: if it ends at 1500 and the old file had
    // 2000 bytes, bytes 1500 to 1999 follow. ParseIndex stops after the counted entries and does
    // not look at them.
    for (uint64_t at = end + index.size(); ok && !rewrite && at < oldSize; at += piece.size())
        ok = ReadAt(old, at, static_cast<size_t>(std::min<uint64_t>(kCopyPiece, oldSize - at)), piece) &&
             file.Write(piece.data(), piece.size());
    ok = ok && file.Commit();
    if (!ok) {
        if (!file.Ok())
            Fail(error, file.Error());
        return false;
    }
    for (size_t i : written) {
        FItems[i].Offset = offsets[i];
        FItems[i].Length = static_cast<uint32_t>(FItems[i].Body.size());
    }
    for (TZasobnikTextuItem &item : FItems)
        item.Changed = false;
    FUserIndexOffset = static_cast<uint32_t>(end);
    FIndexChanged = false;
    // the file written is the one later bodies come from; it is only read
    os::FileHandle kept(file.TakeHandle());
    // The handle stays open until the next write or Clear, and no lock should last that long.
    if (kept)
        os::UnlockFile(kept.Get());
    // Must follow the update of offsets and lengths above, which go into the new keys.
    HoldUserFile(std::move(kept));
    return true;
}

// Writes the user's texts if anything has changed, otherwise only renews the backup. The lock is
// held from before the check for a replaced file until WriteStore is done; otherwise another
// program could save in between and its texts would be lost.
bool TZasobnikTextu::Save(std::string *error)
{
    const bool changed = FRewriteAll || FIndexChanged ||
                         std::any_of(FItems.begin(), FItems.end(), [](const auto &i) { return i.User && i.Changed; });
    // With nothing to save, the missing folder is no failure: the message is set, but the result
    // is true.
    if (FUserDir.empty()) {
        Fail(error, "Není zadán adresář pro uživatelská data."_cz);
        return !changed;
    }
    const std::string path = InFolder(FUserDir, kUserFile);
    if (FUserUnread) {
        Fail(error, "Soubor "_cz + path + " nebyl načten, změny se do něj nezapíší."_cz);
        return !changed;
    }
    if (!changed)
        return !os::IsRegularFile(path) || RefreshBackup(path, InFolder(FUserDir, kBackupFile), error);
    // Checked before the lock and any file work, so a name that is too long costs nothing but the
    // message. Shipped texts are not written and need no check.
    for (const TZasobnikTextuItem &item : FItems)
        if (item.User && !Fits(item)) {
            Fail(error, "Název nebo zkratka textu \""_cz + item.Name.substr(0, 40) +
                            "…\" je delší než 255 znaků, zásobník textů nelze uložit."_cz);
            return false;
        }
    bool busy = false;
    // The handle must live until the function returns, as the lock goes with it.
    const os::FileHandle lock = LockStore(InFolder(FUserDir, kLockFile), busy);
    if (busy) {
        Fail(error, "Zásobník textů právě ukládá jiný spuštěný program, změny zůstávají neuložené."_cz);
        return false;
    }
    bool rewrite = FRewriteAll || !os::IsRegularFile(path);
    if (UserFileReplaced(path)) {
        if (!MergeReplacedFile(path, error))
            return false;
        // The items now come from two files, so the old body block no longer fits the offsets and
        // all bodies are written anew.
        rewrite = true;
    }
    // every body to be written is in memory before the file is made; one that cannot be
    // read is written empty
    for (size_t i = 0; i < FItems.size(); ++i) {
        TZasobnikTextuItem &item = FItems[i];
        if (item.User && (rewrite || item.Changed) && !item.HasBody && !LoadText(static_cast<int32_t>(i))) {
            item.Body.clear();
            item.HasBody = true;
        }
    }
    return WriteStore(path, rewrite, error);
}

// 0 counts all items, 1 the user's and 2 the shipped ones; other values give 0.
int32_t TZasobnikTextu::Count(int which) const
{
    if (which == 0)
        return static_cast<int32_t>(FItems.size());
    if (which != 1 && which != 2)
        return 0;
    const bool user = which == 1;
    return static_cast<int32_t>(std::count_if(FItems.begin(), FItems.end(), [user](const auto &i) { return i.User == user; }));
}

// Counts shipped and user texts alike.
int32_t TZasobnikTextu::CountOfType(uint16_t category) const
{
    return static_cast<int32_t>(std::count_if(FItems.begin(), FItems.end(), [category](const auto &i) { return i.Category == category; }));
}

// The item gets its offset only when WriteStore places it. The returned index holds until a
// deletion or a Save, whose merge may remove and append items.
int32_t TZasobnikTextu::AddText(TZasobnikTextuItem item)
{
    item.User = true;
    item.HasBody = true;
    item.Changed = true;
    item.Length = static_cast<uint32_t>(item.Body.size());
    FItems.push_back(std::move(item));
    return Count() - 1;
}

// The index is not checked and must be valid. The mark is set before the caller changes anything,
// and the reference must not be kept across an addition, a deletion or a Save, which can move the
// items.
TZasobnikTextuItem &TZasobnikTextu::ChangeItem(int32_t index)
{
    TZasobnikTextuItem &item = FItems[static_cast<size_t>(index)];
    item.Changed = true;
    return item;
}

// The old body need not be loaded first, since it is replaced whole. Length follows the new body
// so that both agree before the next save too.
void TZasobnikTextu::SetBody(int32_t index, std::string body)
{
    TZasobnikTextuItem &item = ChangeItem(index);
    item.Body = std::move(body);
    item.HasBody = true;
    item.Length = static_cast<uint32_t>(item.Body.size());
}

bool TZasobnikTextu::DeleteText(int32_t index)
{
    if (index < 0 || index >= Count() || !FItems[static_cast<size_t>(index)].User)
        return false;
    FItems.erase(FItems.begin() + index);
    // The removed item takes its Changed mark along, so without this flag Save would see no change
    // and the text would come back with the next load.
    FIndexChanged = true;
    return true;
}

// Makes a user text the default of its category; shipped texts and those of category 0 are
// refused.
bool TZasobnikTextu::SetDefaultText(int32_t index, std::string *warning)
{
    if (index < 0 || index >= Count() || !FItems[static_cast<size_t>(index)].User)
        return false;
    const uint16_t category = FItems[static_cast<size_t>(index)].Category;
    if (category == 0) {
        if (warning)
            *warning = "Globální zásobník nemůže mít výchozí text!"_cz;
        return false;
    }
    // At most one default remains per category, so the flag is also taken from shipped items,
    // though only in memory.
    for (TZasobnikTextuItem &item : FItems)
        if (item.Category == category)
            item.Default = false;
    FItems[static_cast<size_t>(index)].Default = true;
    // The flag is part of the index entry, so the index alone needs writing. Marking the item
    // Changed would write its body a second time.
    FIndexChanged = true;
    return true;
}

// Returns the first default of the category in store order, or null when there is none or its body
// cannot be read. The pointer leads into the item and is good only until the items change.
const std::string *TZasobnikTextu::GetDefaultText(uint16_t category)
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Category == category && FItems[i].Default)
            return LoadText(static_cast<int32_t>(i)) ? &FItems[i].Body : nullptr;
    return nullptr;
}

// Texts of category 0 are found in every category. The first match in store order wins, so a
// global text that stands earlier comes before one of the category itself. The comparison is
// exact, and the pointer has the same short life as that of GetDefaultText.
const std::string *TZasobnikTextu::FindByShortcut(uint16_t category, const std::string &word)
{
    // A text without a shortcut has an empty one, so an empty word would find the first such text.
    if (word.empty())
        return nullptr;
    for (size_t i = 0; i < FItems.size(); ++i)
        if ((FItems[i].Category == category || FItems[i].Category == 0) && FItems[i].Shortcut == word)
            return LoadText(static_cast<int32_t>(i)) ? &FItems[i].Body : nullptr;
    return nullptr;
}

void TZasobnikTextu::Clear()
{
    FItems.clear();
    // Called after the items are gone, so that no keys are left either.
    HoldUserFile(os::FileHandle());
    // Five is the size of the header: without a file, the body area is empty and ends where it
    // starts.
    FUserIndexOffset = 5;
    FUserUnread = false;
    FProgramIndexOffset = 5;
    FIndexChanged = false;
}

// The one store of the process, made on the first call and empty until Load fills it.
TZasobnikTextu &ZasobnikTextu()
{
    static TZasobnikTextu store;
    return store;
}
