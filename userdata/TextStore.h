// TZasobnikTextu: the text store, reusable rich texts the user inserts into the rich-text
// fields: the texts of the shipped file "qxzasobnik.dat" (program folder, read only) and of
// the user's "zasobnik.dat" (user-data folder, with "zasobnik.bak" and "zasobnik.err").
//
// File (little-endian):
//   offset  size   content
//   0       1      version (1 … 4 read; 4 written)
//   1       4      u32 offset X of the index
//   5       X-5    bodies (RTF); after saves in place also old bodies no entry names
//   X       4      u32 count N
//   X+4     …      N entries
// Entry of versions 3 and 4: u8 name length, name, u8 shortcut length, shortcut,
// u16 category, u32 body offset, u32 body length, i32 time stamp, u8 default flag (version 3:
// read and ignored). Versions 1 and 2: u8 name length, name, u16 category, u32 offset,
// u32 length. Texts are Windows-1250 without a terminator. Bytes after the index (left by
// a longer index before a save in place) are never read. An entry whose body lies outside
// the file is dropped; a count larger than the bytes left can hold, a read past the end or
// an unknown version refuses the file. The shipped file has the version-4 layout whatever
// its version byte says up to 4.
//
// Bodies of the user's texts are read when first needed; a save writes the changed bodies
// behind the old ones and a new index (or everything anew), always into a new file that
// replaces the old one, so a kill leaves the old or the new store.
//
// Two running programs may share one store. Each keeps the file it read open, so a body read
// later comes from the file its index describes even when the other program has replaced
// it meanwhile. A save holds the lock of "zasobnik.lck"; when the file is no longer the one
// read (device, inode, size or time changed), the other program's new and changed texts are
// taken over, the texts it deleted or replaced go, and the store is written anew.
#pragma once

#include "System.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TZasobnikTextuItem {
    std::string Name;      // Windows-1250, at most 255 bytes (one length byte)
    std::string Shortcut;  // Windows-1250, may be empty, at most 255 bytes
    std::string Body;      // RTF; meaningful when HasBody
    bool HasBody = false;  // read from the file, or given
    uint16_t Category = 0xFFFF;
    int32_t TimeStamp = -1;
    uint32_t Offset = 0xFFFFFFFF;  // of the body in its file
    uint32_t Length = 0xFFFFFFFF;
    bool Changed = false;  // the body is written at the next save
    bool Default = false;
    bool User = true;  // from or for "zasobnik.dat"
};

// The category code of files older than version 4 in today's codes.
uint16_t ConvertTextCategory(uint16_t code);

// The categories in the order the store's windows list them (caption Windows-1250).
struct TTextCategory {
    uint16_t Code;
    const char *Caption;
};
std::span<const TTextCategory> TextCategories();

class TZasobnikTextu {
public:
    // Reads the shipped file of the program folder with its bodies and the index of the
    // user's file, then offers the import of the older program's store. A missing file has
    // no texts. False with error when a file is damaged or of a newer version: the shipped
    // one's texts are then missing; a damaged user file is kept as "zasobnik.err" and the
    // backup "zasobnik.bak" read in its place when there is one.
    bool Load(const std::string &programDir, const std::string &userDir, std::string *error = nullptr);
    // Writes the user's texts when some changed: behind the bodies of the present file, or
    // the whole file anew when there is none or after SetRewriteAll. The file read last is
    // kept as "zasobnik.bak" (also when nothing was written). False with error (the old file
    // untouched) when the folder cannot be written or a name or shortcut is longer than 255
    // bytes.
    bool Save(std::string *error = nullptr);

    // which: 0 all texts, 1 the user's, 2 the shipped ones; 0 for any other value.
    int32_t Count(int which = 0) const;
    int32_t CountOfType(uint16_t category) const;
    const TZasobnikTextuItem &GetItem(int32_t index) const { return FItems[static_cast<size_t>(index)]; }
    // Appends a user text holding its body; its index.
    int32_t AddText(TZasobnikTextuItem item);
    // A text to change; the store writes it at the next save.
    TZasobnikTextuItem &ChangeItem(int32_t index);
    // Replaces a text's body; written at the next save.
    void SetBody(int32_t index, std::string body);
    // Removes a user text; false (nothing removed) for a shipped one.
    bool DeleteText(int32_t index);
    // Makes a user text the one default text of its category; false with the warning for a
    // general text (category 0), false without one for a shipped text.
    bool SetDefaultText(int32_t index, std::string *warning = nullptr);
    // The body of the first default text of the category, read when needed; null without one
    // or when it cannot be read.
    const std::string *GetDefaultText(uint16_t category);
    // The body of the first text of the category or of category 0 whose shortcut is the word
    // (bytes compared exactly); null for an empty word, without one or when it cannot be read.
    const std::string *FindByShortcut(uint16_t category, const std::string &word);
    // Reads a user text's body from "zasobnik.dat" when it has none; false (no body, the
    // message shown) when it cannot be read.
    bool LoadText(int32_t index);
    // The next save writes "zasobnik.dat" whole (the store's editor window sets it).
    void SetRewriteAll() { FRewriteAll = true; }
    void Clear();

    // Parses a whole store file and appends its texts with their bodies; false for a damaged
    // one. The user's files of old versions get today's categories.
    static bool Parse(const std::string &bytes, bool user, std::vector<TZasobnikTextuItem> &items);
    // The texts as a version-4 file, bodies in their order; empty when a name or shortcut is
    // longer than the file can hold.
    static std::string Serialize(const std::vector<TZasobnikTextuItem> &items);

private:
    // What identifies a user text in the file read: a text of the other program's file that
    // is not among these is new or changed there.
    struct TEntryKey {
        std::string Name, Shortcut;
        uint16_t Category;
        int32_t TimeStamp;
        uint32_t Offset, Length;
        bool operator<(const TEntryKey &other) const;
    };
    static TEntryKey KeyOf(const TZasobnikTextuItem &item);

    bool ReadUserIndex(const std::string &path);
    bool WriteStore(const std::string &path, bool rewrite, std::string *error);
    // The file read is kept open and described, so that a lazy read never takes a body from
    // a file written by another program since.
    void HoldUserFile(os::FileHandle fd);
    bool UserFileReplaced(const std::string &path) const;
    // Takes over what another program saved since the file was read (nothing from a file that
    // is no store); false when a body of its cannot be read.
    bool MergeReplacedFile(const std::string &path, std::string *error);

    std::vector<TZasobnikTextuItem> FItems;
    std::string FUserDir;
    uint32_t FUserIndexOffset = 5;
    // the user's file could be neither read nor moved aside: it is never written over
    bool FUserUnread = false;
    uint32_t FProgramIndexOffset = 5;
    bool FRewriteAll = false;
    bool FIndexChanged = false;  // a default flag or a deletion: the index must be written
    os::FileHandle FUserFile;    // "zasobnik.dat" as last read or written
    struct stat FUserStat {};
    std::vector<TEntryKey> FUserKeys;  // the user texts as that file holds them, sorted
};

// The one store of the program (empty until loaded).
TZasobnikTextu &ZasobnikTextu();
