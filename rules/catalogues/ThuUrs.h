// The URS price catalogues: every "urs*.dat" file of the catalogue folder, of which only the
// index is held in memory; an item's prices are read from its file when it is chosen.
// File layout and limits: the head of ThuUrs.cpp and docs/catalogues.md.
#pragma once

#include "QXDefs.h"
#include "QXString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TQXDataClassObject;

// One index record: where an item is and how the JKSO classification files it.
struct TSmallURSData {
    std::string Name;     // Windows-1250
    uint16_t Jkso1 = 0;   // class, 801 to 839
    uint8_t Jkso2 = 0;    // group digits (group number × 10 + ...)
    uint8_t Jkso3 = 0;
    uint32_t Jkso4 = 0;
    uint32_t Offset = 0;  // of the item record in the file
};

// One item record as read from the file; the item record takes its prices × 1000.
struct TTHUUrsItem {
    std::string Description;
    uint32_t Values[5] = {};  // [0] is the price basis P0; the others are not used
    uint8_t QuantityKinds[6] = {};
    uint32_t Quantities[6] = {};
    uint32_t ElementPrices[59] = {};
};

// One catalogue file.
struct TURSItem {
    TQXString Path;
    std::vector<TSmallURSData> Index;
    std::vector<std::string> Strings;  // the catalogue's own quantity units (codes 128 + k)
    uint32_t ItemCount = 0;
    uint16_t Version = 0;
    std::string Name;
    uint32_t IndexOffset = 0;
    uint32_t HeaderValue = 0;
    // First item of each JKSO code text, for finding an item by its code.
    std::unordered_map<std::string, uint32_t> ByCode;
};

// Reads one catalogue file's header and index; EQXException naming the file when it is
// refused or damaged.
TURSItem ReadUrsCatalogue(const TQXString &path);
// The same over the file's bytes; path only names the file in errors.
TURSItem ParseUrsCatalogue(const TQXString &path, const std::string &bytes);
// Reads the item record at offset of a catalogue file; EQXException naming the file when it
// cannot be read or does not fit in it.
TTHUUrsItem ReadUrsItemRecord(const TQXString &path, uint32_t offset);
// The item record at the start of data (size bytes from there to the end of the file, which
// lies at offset in it).
TTHUUrsItem ParseUrsItemRecord(const TQXString &path, const char *data, uint64_t size, uint64_t offset);
// Fills a new DC_THU_ITEM from an index record and its item record (without "ROCNIK").
std::unique_ptr<TQXDataClassObject> MakeUrsItemData(const TSmallURSData &entry, const TTHUUrsItem &item);

// The folder of the catalogues; the program installs the lookup of its folder option.
using TThuFolderProc = TQXString (*)();

class TURS {
public:
    // The set of the folder TURS::SetFolderProc names (by default the program folder), read
    // on first use; null when the folder has no "URS.dat". A refused file raises
    // EQXException and leaves no set, so the next call tries again.
    static TURS *GetInstance();
    static void SetFolderProc(TThuFolderProc proc);
    // Drops the set (shut-down, or after the folder option changed).
    static void ReleaseInstance();

    // Reads every "urs*.dat" of a folder, in the folder listing's order; null without
    // "URS.dat". The first refused file ends the reading with its error.
    static std::unique_ptr<TURS> Load(const TQXString &folder);

    std::size_t GetCount() const { return FCatalogues.size(); }
    const TURSItem &GetCatalogue(std::size_t a) const { return FCatalogues[a]; }
    void Append(TURSItem catalogue);

    // A new item owned by the caller, or null when it cannot be read. Catalogue 255 with
    // index -1: the first item of the last catalogue.
    std::unique_ptr<TQXDataClassObject> GetItemData(uint8_t a, int32_t i) const;
    // The index of the first item whose JKSO code text is code, or -1.
    int32_t FindItem(uint8_t a, const char *code) const;

    std::unique_ptr<SelItem[]> GetCatalogueSelItems() const;
    std::unique_ptr<SelItem[]> GetJksoTree(uint8_t a) const;
    std::unique_ptr<SelItem[]> GetJksoSelItems(uint8_t a) const;

    // Texts of a quantity kind (Windows-1250); codes 128 + k name the catalogue's string k.
    const char *GetQuantityLabel(uint8_t a, uint8_t code) const;
    const char *GetQuantityUnit(uint8_t a, uint8_t code) const;
    const char *GetPriceLabel(uint8_t a, uint8_t code) const;
    const char *GetCatalogueName(uint8_t a) const;
    static int32_t GetFirstItemIndex() { return 0; }
    // The unit of an item's price: that of its first quantity (the one "U CENA" is priced
    // by); "" when the item cannot be read.
    std::string GetItemUnit(uint8_t a, int32_t i) const;

    // Names of the JKSO classification; "" for a class or group without a name.
    static const char *GetJksoClassName(uint16_t jksoClass);
    static const char *GetJksoGroupName(uint16_t jksoClass, int groupNumber);

private:
    const TURSItem *Catalogue(uint8_t a) const { return a < FCatalogues.size() ? &FCatalogues[a] : nullptr; }

    std::vector<TURSItem> FCatalogues;
};
