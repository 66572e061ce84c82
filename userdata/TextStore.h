// TZasobnikTextu: the text store, reusable rich texts the user inserts into the rich-text
// fields. What the main window's store commands need of it: the texts of the shipped file
// "qxzasobnik.dat" (read only) and of the user's "zasobnik.dat", a new text, the count of a
// category, and writing the user's texts.
//
// File (little-endian): version byte (1 … 4; written 4), u32 offset X of the index, the
// bodies (RTF), at X a u32 count and the entries. Entry of versions 3 and 4: u8 name length,
// name, u8 shortcut length, shortcut, u16 category, u32 body offset, u32 body length,
// i32 time stamp, u8 default flag. Versions 1 and 2: name, u16 category, u32 offset, u32
// length. Every offset and length is checked against the file; an entry whose body lies
// outside it is dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TZasobnikTextuItem {
    std::string Name;      // Windows-1250
    std::string Shortcut;  // Windows-1250, may be empty
    std::string Body;      // RTF
    uint16_t Category = 0xFFFF;
    int32_t TimeStamp = -1;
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
    // The shipped file of the program folder and the user's file of the user-data folder.
    // A missing file has no texts. False with error when a file is damaged or of a newer
    // version: the shipped one's texts are then missing; a damaged user file is kept as
    // "zasobnik.err" and the backup "zasobnik.bak" read in its place when there is one.
    bool Load(const std::string &programDir, const std::string &userDir, std::string *error = nullptr);
    // Writes the user's texts (version 4) in place of "zasobnik.dat" after copying it to
    // "zasobnik.bak"; nothing when no user text changed.
    bool Save(std::string *error = nullptr);

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    int32_t CountOfType(uint16_t category) const;
    const TZasobnikTextuItem &GetItem(int32_t index) const { return FItems[static_cast<size_t>(index)]; }
    // Appends a user text; its index.
    int32_t AddText(TZasobnikTextuItem item);
    // A text to change; the store writes it at the next save.
    TZasobnikTextuItem &ChangeItem(int32_t index);
    // Removes a user text; false (nothing removed) for a shipped one.
    bool DeleteText(int32_t index);
    // Makes a user text the one default text of its category; false with the warning for a
    // general text (category 0), false without one for a shipped text.
    bool SetDefaultText(int32_t index, std::string *warning = nullptr);
    void Clear();
    // The RTF of the category's default text; empty when it has none.
    std::string GetDefaultText(uint16_t category) const;

    // Parses a store file and appends its texts; false for a damaged one (a read past its end,
    // an unknown version). The user's files of old versions get today's categories.
    static bool Parse(const std::string &bytes, bool user, std::vector<TZasobnikTextuItem> &items);
    static std::string Serialize(const std::vector<TZasobnikTextuItem> &items);

private:
    std::vector<TZasobnikTextuItem> FItems;
    std::string FUserDir;
    bool FChanged = false;
};

// The one store of the program (empty until loaded).
TZasobnikTextu &ZasobnikTextu();
