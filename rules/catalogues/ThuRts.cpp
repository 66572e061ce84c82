// Reader of the RTS price catalogue files "rts*.dat" and the catalogue set TRTS.
//
// File layout (little-endian; texts Windows-1250):
//
// | order | size        | meaning                                                      |
// |-------|-------------|--------------------------------------------------------------|
// | 1     | 24          | "Datový soubor RTS Brno", the bytes 0x1A and 0x00            |
// | 2     | 2           | header value, not used                                       |
// | 3     | 2 + L       | catalogue name: u16 length L, then L bytes                   |
// | 4     | 2           | item count N                                                 |
// | 5     | 4           | header value, not used                                       |
// | 6     | 4           | offset E: end of the block of item names                     |
// | 7     | 4           | header value, not used                                       |
// | 8     | N × ≥ 51    | item records                                                 |
// | 9     | E − here    | item names: N texts, each ended by a NUL byte                |
// | 10    | 2           | count M of share tables                                      |
// | 11    | M × 1180    | share tables: per element 0-58, ten u16 shares (KMCH 0-9)    |
// | 12    | 2           | count G of KMCH name groups                                  |
// | 13    | the rest    | G × 9 texts, each ended by a NUL byte; bytes after them are  |
// |       |             | ignored                                                      |
//
// Item record: u32 length C and C bytes of the code text (its NUL included; the text ends at
// the first NUL); u8 level in the item tree; 10 × u32 unit prices, KMCH 0 to 9; u16
// quantity-kind code; u16 share-table index (low byte; 255: no shares); u16 name group.
//
// One version exists; nothing is ever written. Refused, with the file named: another magic;
// a count, length or the offset E reaching past the end of the file; fewer names in the name
// block than items; a share-table index (other than 255) or a name-group index outside its
// table; an item more than one level deeper than the item before it (the item tree could not
// hold it, and its group ends would grow without bound). A quantity-kind code above 3 is kept
// and has no unit.
#include "ThuRts.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXHooks.h"
#include "ThuFile.h"
#include "ThuItem.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// 22 characters, 0x1A and the NUL: 24 bytes.
const char *const kMagic = "Datový soubor RTS Brno\x1A"_cz;
constexpr std::size_t kMagicSize = 24;
// u32 code length, level, ten prices and three u16 values: the smallest item record.
constexpr uint64_t kMinItemRecord = 4 + 1 + RTS_KMCH_COUNT * 4 + 3 * 2;
constexpr uint64_t kShareTableSize = THU_ELEMENT_COUNT * RTS_KMCH_COUNT * 2;
static_assert(kShareTableSize == 1180);
// The KMCH used when an item is handed to the cost approach.
constexpr uint8_t kItemKmch = THU_KMCH_NONE;

struct TQuantityUnit {
    const char *Unit;
    const char *PriceUnit;
};
const TQuantityUnit kUnits[] = {
    {"m3", "Kč/m3"_cz},
    {"m2", "Kč/m2"_cz},
    {"m", "Kč/m"_cz},
    {"", "Kč"_cz},
};

TQXSeam<TThuFolderProc> gFolderProc;
std::unique_ptr<TRTS> gInstance;

}  // namespace

TRTSItem ReadRtsCatalogue(const TQXString &path)
{
    return ParseRtsCatalogue(path, ReadThuFileBytes(path));
}

TRTSItem ParseRtsCatalogue(const TQXString &path, const std::string &bytes)
{
    TThuReader r(path, bytes.data(), bytes.size());
    TRTSItem cat;
    cat.Path = path;

    if (r.Bytes(kMagicSize, "soubor nemá značku ceníku RTS"_cz) != std::string(kMagic, kMagicSize))
        r.Fail("soubor nemá značku ceníku RTS"_cz);
    r.U16();
    cat.Name = r.Bytes(r.U16(), "název ceníku přesahuje konec souboru"_cz);
    const uint16_t count = r.U16();
    r.U32();
    const uint32_t namesEnd = r.U32();
    r.U32();

    r.CheckCount(count, kMinItemRecord, "počet položek přesahuje velikost souboru"_cz);
    cat.Items.resize(count);
    // Where each item's share-table index lies, to name it when the index proves wrong.
    std::vector<uint64_t> indexAt(count);
    for (uint16_t i = 0; i < count; ++i) {
        TRTSEntry &e = cat.Items[i];
        const std::string code = r.Bytes(r.U32(), "kód položky přesahuje konec souboru"_cz);
        e.Code = code.substr(0, code.find('\0'));
        const uint64_t levelAt = r.Position();
        e.Level = r.U8();
        if (i > 0 && e.Level > cat.Items[i - 1].Level + 1)
            ThrowThuDamaged(path, "položka je o víc než jednu úroveň hlouběji než předchozí"_cz, levelAt);
        for (auto &p : e.Prices)
            p = r.U32();
        e.QuantityKind = r.U16();
        indexAt[i] = r.Position();
        e.ShareTable = static_cast<uint8_t>(r.U16() & 0xFF);
        e.NameGroup = r.U16();
    }

    if (namesEnd < r.Position() || namesEnd > bytes.size())
        r.Fail("konec bloku názvů leží mimo soubor"_cz);
    {
        const uint64_t start = r.Position();
        TThuReader names(path, bytes.data() + start, namesEnd - start, start);
        for (auto &e : cat.Items)
            e.Name = names.NulText("blok názvů má méně názvů než položek"_cz);
        r.Seek(namesEnd, "konec bloku názvů leží mimo soubor"_cz);
    }

    const uint16_t tables = r.U16();
    r.CheckCount(tables, kShareTableSize, "počet tabulek podílů přesahuje velikost souboru"_cz);
    cat.ShareTables.resize(tables);
    for (auto &t : cat.ShareTables) {
        const unsigned char *p = r.Raw(kShareTableSize, "tabulka podílů přesahuje konec souboru"_cz);
        for (int el = 0; el < THU_ELEMENT_COUNT; ++el)
            for (int k = 0; k < RTS_KMCH_COUNT; ++k, p += 2)
                t[k][el] = static_cast<uint16_t>(p[0] | (p[1] << 8));
    }

    const uint16_t groups = r.U16();
    // Each group is nine texts of at least their NUL.
    r.CheckCount(groups, 9, "počet skupin názvů KMCH přesahuje velikost souboru"_cz);
    cat.NameGroups.resize(groups);
    for (auto &g : cat.NameGroups)
        for (auto &name : g)
            name = r.NulText("názvy KMCH končí předčasně"_cz);

    for (std::size_t i = 0; i < cat.Items.size(); ++i) {
        const TRTSEntry &e = cat.Items[i];
        if (e.ShareTable != RTS_NO_SHARES && e.ShareTable >= cat.ShareTables.size())
            ThrowThuDamaged(path, "položka odkazuje na neexistující tabulku podílů"_cz, indexAt[i]);
        if (e.NameGroup >= cat.NameGroups.size())
            ThrowThuDamaged(path, "položka odkazuje na neexistující skupinu názvů KMCH"_cz, indexAt[i] + 2);
        cat.ByCode.emplace(e.Code, static_cast<uint32_t>(i));
    }
    return cat;
}

// ---- the set ----------------------------------------------------------------------------

TRTS *TRTS::GetInstance()
{
    if (!gInstance)
        gInstance = Load(gFolderProc ? gFolderProc() : GetExeDir());
    return gInstance.get();
}

void TRTS::SetFolderProc(TThuFolderProc proc)
{
    gFolderProc.Set(proc);
}

void TRTS::ReleaseInstance()
{
    gInstance.reset();
}

std::unique_ptr<TRTS> TRTS::Load(const TQXString &folder)
{
    auto set = std::make_unique<TRTS>();
    if (!ReadThuFolder(folder, "RTSBrno.dat", "rts*.dat",
                       [&set](const TQXString &path) { set->Append(ReadRtsCatalogue(path)); }))
        return nullptr;
    return set;
}

void TRTS::Append(TRTSItem catalogue)
{
    FCatalogues.push_back(std::move(catalogue));
}

const TRTSEntry *TRTS::GetItem(uint8_t a, int32_t i) const
{
    const TRTSItem *cat = Catalogue(a);
    if (!cat || i < 0 || static_cast<std::size_t>(i) >= cat->Items.size())
        return nullptr;
    return &cat->Items[static_cast<std::size_t>(i)];
}

std::unique_ptr<TQXDataClassObject> TRTS::GetItemData(uint8_t a, int32_t i) const
{
    if (a == 255 && i == -1 && !FCatalogues.empty()) {
        a = static_cast<uint8_t>(FCatalogues.size() - 1);
        i = 0;
    }
    const TRTSEntry *e = GetItem(a, i);
    if (!e)
        return nullptr;
    auto data = std::make_unique<TQXDataClassObject>(&DC_THU_ITEM);
    const uint32_t price = e->Prices[kItemKmch];
    data->SetByte("Typ", 1);
    data->SetDword("INDEX", static_cast<uint32_t>(i));
    data->SetDouble("JC.#0", price);
    data->SetByte("MJ.#0", static_cast<uint8_t>(e->QuantityKind));
    data->SetString("JEDNOTKA", GetQuantityUnit(e->QuantityKind));
    if (e->ShareTable != RTS_NO_SHARES) {
        const auto &shares = Catalogue(a)->ShareTables[e->ShareTable][kItemKmch];
        for (int el = 0; el < THU_ELEMENT_COUNT; ++el) {
            const double op = shares[el] * 0.1;
            data->SetDouble("OP", op, static_cast<uint16_t>(el));
            data->SetDword("PC", ThuDwordPrice(static_cast<double>(price) * op * 0.01), static_cast<uint16_t>(el));
        }
    }
    // A whole number of crowns is already rounded to hundredths.
    data->SetDouble("U CENA", price);
    data->SetString("NAZEV", e->Name.c_str());
    data->SetString("JKSO", e->Code.c_str());
    data->SetByte("ROCNIK", a);
    return data;
}

int32_t TRTS::FindItem(uint8_t a, const char *code) const
{
    const TRTSItem *cat = Catalogue(a);
    if (!cat || !code)
        return -1;
    const auto it = cat->ByCode.find(code);
    return it == cat->ByCode.end() ? -1 : static_cast<int32_t>(it->second);
}

std::unique_ptr<SelItem[]> TRTS::GetItemTree(uint8_t a) const
{
    std::vector<SelItem> items;
    if (const TRTSItem *cat = Catalogue(a)) {
        const std::size_t n = cat->Items.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TRTSEntry &e = cat->Items[i];
            const int level = e.Level;
            const int next = i + 1 < n ? cat->Items[i + 1].Level : -1;
            if (level >= next)
                AddSelItem(items, static_cast<int32_t>(i), e.Name.c_str());
            else
                AddSelItem(items, SEL_GROUP_BEGIN, e.Name.c_str(), reinterpret_cast<const void *>(i));
            for (int k = next; k < level; ++k)
                AddSelItem(items, SEL_GROUP_END, nullptr);
        }
    }
    return FinishSelTable(items);
}

std::unique_ptr<SelItem[]> TRTS::GetCatalogueSelItems() const
{
    std::vector<SelItem> items;
    for (std::size_t a = 0; a < FCatalogues.size(); ++a)
        AddSelItem(items, static_cast<int32_t>(a), FCatalogues[a].Name.c_str());
    return FinishSelTable(items);
}

std::unique_ptr<SelItem[]> TRTS::GetKmchSelItems(uint8_t a, int32_t i) const
{
    std::vector<SelItem> items;
    if (const TRTSEntry *e = GetItem(a, i)) {
        const TRTSNameGroup &names = Catalogue(a)->NameGroups[e->NameGroup];
        for (int k = 0; k < RTS_KMCH_COUNT - 1; ++k)
            if (!names[k].empty() && e->Prices[k] != 0)
                AddSelItem(items, k, names[k].c_str());
    }
    AddSelItem(items, THU_KMCH_NONE, "Neurčeno"_cz);
    return FinishSelTable(items);
}

int32_t TRTS::GetFirstItemIndex(uint8_t a) const
{
    const TRTSItem *cat = Catalogue(a);
    if (!cat || cat->Items.empty())
        return 0;
    const std::size_t n = cat->Items.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (cat->Items[i].Level >= cat->Items[i + 1].Level)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(n - 1);
}

uint8_t TRTS::GetDefaultKmch(uint8_t a, int32_t i) const
{
    if (const TRTSEntry *e = GetItem(a, i)) {
        const TRTSNameGroup &names = Catalogue(a)->NameGroups[e->NameGroup];
        for (int k = 0; k < RTS_KMCH_COUNT - 1; ++k)
            if (!names[k].empty() && e->Prices[k] != 0)
                return static_cast<uint8_t>(k);
    }
    return THU_KMCH_NONE;
}

const TRTSNameGroup *TRTS::GetKmchNames(uint8_t a, int32_t i) const
{
    const TRTSEntry *e = GetItem(a, i);
    return e ? &Catalogue(a)->NameGroups[e->NameGroup] : nullptr;
}

uint32_t TRTS::GetUnitPrice(uint8_t a, int32_t i, uint8_t kmch) const
{
    const TRTSEntry *e = GetItem(a, i);
    return e && kmch < RTS_KMCH_COUNT ? e->Prices[kmch] : 0;
}

void TRTS::GetConstructionShares(uint8_t a, int32_t i, uint8_t kmch, uint16_t shares[59]) const
{
    const TRTSEntry *e = GetItem(a, i);
    if (!e || e->ShareTable == RTS_NO_SHARES || kmch >= RTS_KMCH_COUNT) {
        std::memcpy(shares, GetThuZeroShares(), THU_ELEMENT_COUNT * sizeof(uint16_t));
        return;
    }
    const auto &row = Catalogue(a)->ShareTables[e->ShareTable][kmch];
    std::copy(row.begin(), row.end(), shares);
}

const char *TRTS::GetQuantityUnit(uint16_t code)
{
    return code < std::size(kUnits) ? kUnits[code].Unit : "";
}

const char *TRTS::GetPriceUnit(uint16_t code)
{
    return code < std::size(kUnits) ? kUnits[code].PriceUnit : "";
}
