// The RTS price catalogues: every "rts*.dat" file of the catalogue folder, read whole into
// memory (names, prices by construction-material characteristic, element shares, KMCH names).
// File layout and limits: the head of ThuRts.cpp and docs/catalogues.md.
#pragma once

#include "QXDefs.h"
#include "QXString.h"
#include "ThuUrs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TQXDataClassObject;

// KMCH 0 to 9; 9 is "not determined".
constexpr int RTS_KMCH_COUNT = 10;
// Share-table index of an item without shares.
constexpr uint8_t RTS_NO_SHARES = 255;

struct TRTSEntry {
    uint8_t Level = 0;
    std::string Name;  // Windows-1250
    std::string Code;  // its JKSO code text
    uint32_t Prices[RTS_KMCH_COUNT] = {};
    uint16_t QuantityKind = 0;
    uint8_t ShareTable = RTS_NO_SHARES;  // checked against the table count when read
    uint16_t NameGroup = 0;              // checked against the group count when read
};

// Shares in tenths of a percent, by KMCH then element.
using TRTSShareTable = std::array<std::array<uint16_t, 59>, RTS_KMCH_COUNT>;
// The nine KMCH names (0 to 8) of one name group.
using TRTSNameGroup = std::array<std::string, 9>;

// One catalogue file.
struct TRTSItem {
    TQXString Path;
    std::string Name;
    std::vector<TRTSEntry> Items;
    std::vector<TRTSShareTable> ShareTables;
    std::vector<TRTSNameGroup> NameGroups;
    // First item of each code text, for finding an item by its code.
    std::unordered_map<std::string, uint32_t> ByCode;
};

// Reads one catalogue file whole; EQXException naming the file when it is refused or damaged.
TRTSItem ReadRtsCatalogue(const TQXString &path);
// The same over the file's bytes; path only names the file in errors.
TRTSItem ParseRtsCatalogue(const TQXString &path, const std::string &bytes);

class TRTS {
public:
    // The set of the folder TRTS::SetFolderProc names (by default the program folder), read on
    // first use; null when the folder has no "RTSBrno.dat". A refused file raises
    // EQXException and leaves no set, so the next call tries again.
    static TRTS *GetInstance();
    static void SetFolderProc(TThuFolderProc proc);
    static void ReleaseInstance();

    // Reads every "rts*.dat" of a folder in the listing's order; null without "RTSBrno.dat".
    static std::unique_ptr<TRTS> Load(const TQXString &folder);

    std::size_t GetCount() const { return FCatalogues.size(); }
    const TRTSItem &GetCatalogue(std::size_t a) const { return FCatalogues[a]; }
    void Append(TRTSItem catalogue);

    // A new item owned by the caller (KMCH 9), or null for a catalogue or item that does not
    // exist. Catalogue 255 with index -1: the first item of the last catalogue.
    std::unique_ptr<TQXDataClassObject> GetItemData(uint8_t a, int32_t i) const;
    // The index of the first item whose code text is code, or -1.
    int32_t FindItem(uint8_t a, const char *code) const;

    std::unique_ptr<SelItem[]> GetItemTree(uint8_t a) const;
    std::unique_ptr<SelItem[]> GetCatalogueSelItems() const;
    std::unique_ptr<SelItem[]> GetKmchSelItems(uint8_t a, int32_t i) const;

    int32_t GetFirstItemIndex(uint8_t a) const;
    uint8_t GetDefaultKmch(uint8_t a, int32_t i) const;
    // The nine names of the item's group; null for an item that does not exist.
    const TRTSNameGroup *GetKmchNames(uint8_t a, int32_t i) const;
    const TRTSEntry *GetItem(uint8_t a, int32_t i) const;
    uint32_t GetUnitPrice(uint8_t a, int32_t i, uint8_t kmch) const;
    // Copies the 59 shares of the item's table for kmch, zeros when it has none.
    void GetConstructionShares(uint8_t a, int32_t i, uint8_t kmch, uint16_t shares[59]) const;

    // Unit and price unit of a quantity kind 0 to 3; "" for other codes.
    static const char *GetQuantityUnit(uint16_t code);
    static const char *GetPriceUnit(uint16_t code);

private:
    const TRTSItem *Catalogue(uint8_t a) const { return a < FCatalogues.size() ? &FCatalogues[a] : nullptr; }

    std::vector<TRTSItem> FCatalogues;
};
