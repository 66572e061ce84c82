#include "TextStore.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "QXDefs.h"
#include "System.h"

#include <algorithm>

namespace {

constexpr const char *kUserFile = "zasobnik.dat";
constexpr const char *kBackupFile = "zasobnik.bak";
constexpr const char *kDamagedFile = "zasobnik.err";

// Old codes of version-1 files and the code they had before the conversion; a code listed
// twice takes its first pair.
constexpr std::pair<uint16_t, uint16_t> kVersion1Codes[] = {
    {0x8263, 1},  {0x8265, 2},  {0x822B, 5},  {0x822C, 8},  {0x822D, 9},  {0x82B8, 10}, {0x82A4, 11}, {0x8298, 12},
    {0x828E, 13}, {0x8636, 20}, {0x8038, 14}, {0x803A, 15}, {0x8039, 16}, {0x803D, 17}, {0x8029, 18}, {0x803C, 19},
    {0x803B, 15}, {0x8029, 16}, {0x8039, 14}, {0x803E, 17}, {0x803C, 18}, {0x803D, 19},
};

class TReader {
public:
    TReader(const std::string &bytes, size_t pos) : B(bytes), Pos(pos), Ok(pos <= bytes.size()) {}
    bool Need(size_t n)
    {
        Ok = Ok && B.size() - Pos >= n;
        return Ok;
    }
    uint32_t Number(size_t width)
    {
        if (!Need(width))
            return 0;
        uint32_t v = 0;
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
        std::string s = B.substr(Pos, n);
        Pos += n;
        return s;
    }
    size_t Left() const { return Ok ? B.size() - Pos : 0; }

    const std::string &B;
    size_t Pos;
    bool Ok;
};

void Put(std::string &out, uint32_t v, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutText(std::string &out, const std::string &text)
{
    // the length is one byte: longer names and shortcuts are cut
    const std::string s = text.substr(0, 255);
    Put(out, static_cast<uint32_t>(s.size()), 1);
    out += s;
}

std::string InFolder(const std::string &dir, const char *name)
{
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool ReadStore(const std::string &path, bool user, std::vector<TZasobnikTextuItem> &items)
{
    std::string bytes;
    return os::ReadWholeFile(path, bytes) && TZasobnikTextu::Parse(bytes, user, items);
}

}  // namespace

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

bool TZasobnikTextu::Parse(const std::string &bytes, bool user, std::vector<TZasobnikTextuItem> &items)
{
    TReader head(bytes, 0);
    const uint32_t version = head.Number(1);
    const uint32_t indexAt = head.Number(4);
    if (!head.Ok || version < 1 || version > 4)
        return false;
    // the shipped file has the layout of version 4 whatever its version says
    const uint32_t layout = user ? version : 4;
    TReader r(bytes, indexAt);
    const uint32_t count = r.Number(4);
    constexpr size_t kSmallestEntry = 1 + 2 + 4 + 4;
    if (!r.Ok || count > r.Left() / kSmallestEntry)
        return false;
    std::vector<TZasobnikTextuItem> read;
    for (uint32_t i = 0; i < count; ++i) {
        TZasobnikTextuItem item;
        item.User = user;
        item.Name = r.Text();
        if (layout >= 3)
            item.Shortcut = r.Text();
        uint16_t category = static_cast<uint16_t>(r.Number(2));
        const uint32_t offset = r.Number(4), length = r.Number(4);
        if (layout >= 3) {
            item.TimeStamp = static_cast<int32_t>(r.Number(4));
            item.Default = r.Number(1) != 0 && layout == 4;
        } else {
            item.TimeStamp = layout == 2 ? static_cast<int32_t>(GetTimeStamp()) : -1;
        }
        if (!r.Ok)
            return false;
        if (uint64_t(offset) + length > bytes.size())
            continue;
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
        item.Body = bytes.substr(offset, length);
        read.push_back(std::move(item));
    }
    items.insert(items.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}

std::string TZasobnikTextu::Serialize(const std::vector<TZasobnikTextuItem> &items)
{
    std::string out;
    Put(out, 4, 1);
    Put(out, 0, 4);
    std::vector<uint32_t> offsets;
    for (const TZasobnikTextuItem &item : items) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        out += item.Body;
    }
    const auto indexAt = static_cast<uint32_t>(out.size());
    Put(out, static_cast<uint32_t>(items.size()), 4);
    for (size_t i = 0; i < items.size(); ++i) {
        const TZasobnikTextuItem &item = items[i];
        PutText(out, item.Name);
        PutText(out, item.Shortcut);
        Put(out, item.Category, 2);
        Put(out, offsets[i], 4);
        Put(out, static_cast<uint32_t>(item.Body.size()), 4);
        Put(out, static_cast<uint32_t>(item.TimeStamp), 4);
        Put(out, item.Default ? 1 : 0, 1);
    }
    for (size_t i = 0; i < 4; ++i)
        out[1 + i] = static_cast<char>((indexAt >> (8 * i)) & 0xFF);
    return out;
}

bool TZasobnikTextu::Load(const std::string &programDir, const std::string &userDir, std::string *error)
{
    Clear();
    FUserDir = userDir;
    bool ok = true;
    const std::string shipped = InFolder(programDir, "qxzasobnik.dat");
    if (os::IsRegularFile(shipped) && !ReadStore(shipped, false, FItems)) {
        FItems.clear();
        ok = false;
        if (error)
            *error = "Soubor QXZasobnik se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"_cz;
    }
    const std::string path = InFolder(userDir, kUserFile);
    if (!os::IsRegularFile(path))
        return ok;
    std::vector<TZasobnikTextuItem> user;
    if (ReadStore(path, true, user)) {
        FItems.insert(FItems.end(), std::make_move_iterator(user.begin()), std::make_move_iterator(user.end()));
        return ok;
    }
    // a damaged file is kept aside; the backup takes its place when there is one
    const std::string damaged = InFolder(userDir, kDamagedFile), backup = InFolder(userDir, kBackupFile);
    os::System().Remove(damaged);
    os::System().Rename(path, damaged, false);
    user.clear();
    if (os::IsRegularFile(backup) && os::System().Rename(backup, path, false) == 0 && ReadStore(path, true, user)) {
        FItems.insert(FItems.end(), std::make_move_iterator(user.begin()), std::make_move_iterator(user.end()));
        if (error)
            *error = "Soubor se zásobníkem textů obsahuje chybná data.\nBude otevřen soubor se záložní kopií.\n"
                     "Kontaktujte prosím firmu KORVEL."_cz;
        return false;
    }
    if (error)
        *error = "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu KORVEL."_cz;
    return false;
}

bool TZasobnikTextu::Save(std::string *error)
{
    if (FUserDir.empty()) {
        if (error)
            *error = "Není zadán adresář pro uživatelská data."_cz;
        return !FChanged;
    }
    const std::string path = InFolder(FUserDir, kUserFile);
    std::string present;
    if (os::IsRegularFile(path) && os::ReadWholeFile(path, present)) {
        const std::string backup = InFolder(FUserDir, kBackupFile);
        if (!os::WriteFileAtomic(backup, present.data(), present.size(), error, 0600))
            return false;
    }
    if (!FChanged)
        return true;
    std::vector<TZasobnikTextuItem> user;
    std::copy_if(FItems.begin(), FItems.end(), std::back_inserter(user), [](const auto &i) { return i.User; });
    const std::string bytes = Serialize(user);
    if (!os::WriteFileAtomic(path, bytes.data(), bytes.size(), error, 0600))
        return false;
    FChanged = false;
    return true;
}

int32_t TZasobnikTextu::CountOfType(uint16_t category) const
{
    return static_cast<int32_t>(std::count_if(FItems.begin(), FItems.end(), [category](const auto &i) { return i.Category == category; }));
}

std::string TZasobnikTextu::GetDefaultText(uint16_t category) const
{
    const auto found =
        std::find_if(FItems.begin(), FItems.end(), [category](const auto &i) { return i.Default && i.Category == category; });
    return found == FItems.end() ? std::string() : found->Body;
}

int32_t TZasobnikTextu::AddText(TZasobnikTextuItem item)
{
    item.User = true;
    FItems.push_back(std::move(item));
    FChanged = true;
    return Count() - 1;
}

TZasobnikTextuItem &TZasobnikTextu::ChangeItem(int32_t index)
{
    FChanged = true;
    return FItems[static_cast<size_t>(index)];
}

bool TZasobnikTextu::DeleteText(int32_t index)
{
    if (index < 0 || index >= Count() || !FItems[static_cast<size_t>(index)].User)
        return false;
    FItems.erase(FItems.begin() + index);
    FChanged = true;
    return true;
}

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
    for (TZasobnikTextuItem &item : FItems)
        if (item.Category == category)
            item.Default = false;
    FItems[static_cast<size_t>(index)].Default = true;
    FChanged = true;
    return true;
}

void TZasobnikTextu::Clear()
{
    FItems.clear();
    FChanged = false;
}

TZasobnikTextu &ZasobnikTextu()
{
    static TZasobnikTextu store;
    return store;
}
