#include "CodeLists.h"

#include "Cp1250.h"
#include "QXDefs.h"
#include "QXFormat.h"

#include <cstring>
#include <vector>

const TCodeListItem *StavStavbyCodeList()
{
    static const TCodeListItem list[] = {
        {0, "01", "stávající"_cz, nullptr, 0},
        {0, "02", "novostavba ve výstavbě"_cz, nullptr, 1},
        {0, "03", "novostavba dokončená"_cz, nullptr, 2},
        {0, "04", "v celkové rekonstrukci"_cz, nullptr, 3},
        {0, "05", "s probíhajícími změnami"_cz, nullptr, 4},
        {0, nullptr, nullptr, nullptr, 0},
    };
    return list;
}

const TCodeListItem *RpzCodeList()
{
    static const TCodeListItem list[] = {
        {0, "NAN", "neuvedeno", nullptr, 0}, {0, "1", "-1-", nullptr, 1}, {0, "2", "-2-", nullptr, 2},
        {0, "3", "-3-", nullptr, 3},         {0, "4", "-4-", nullptr, 4}, {0, nullptr, nullptr, nullptr, 0},
    };
    return list;
}

const TCodeListItem *PobockyCodeList()
{
    static const TCodeListItem list[] = {{0, nullptr, nullptr, nullptr, 0}};
    return list;
}

const TCodeListItem *TechniciCodeList()
{
    static const TCodeListItem list[] = {{0, nullptr, nullptr, nullptr, 0}};
    return list;
}

int32_t ParseCodeListCode(const char *code)
{
    if (code == nullptr || std::strcmp(code, "NAN") == 0)
        return -1;
    int32_t value = 0;
    if (TryStrToInt(code, value))
        return value;
    // the characters end up in the high bytes: "CP" is 00 00 'C' 'P' read little-endian
    const size_t n = std::min<size_t>(std::strlen(code), 4);
    uint8_t buffer[4] = {};
    std::memcpy(buffer + 4 - n, code, n);
    return static_cast<int32_t>(uint32_t(buffer[0]) | uint32_t(buffer[1]) << 8 | uint32_t(buffer[2]) << 16 |
                                uint32_t(buffer[3]) << 24);
}

std::unique_ptr<SelItem[]> MakeCodeListSelItems(const TCodeListItem *list)
{
    std::vector<SelItem> items;
    for (const TCodeListItem *row = list; row && row->Code; ++row)
        items.push_back({ParseCodeListCode(row->Code), row->Text, nullptr, -1});
    items.push_back({SEL_TABLE_END, nullptr, nullptr, -1});
    auto table = std::make_unique<SelItem[]>(items.size());
    std::copy(items.begin(), items.end(), table.get());
    return table;
}

TQXString FindCodeListName(int32_t value, const TCodeListItem *list)
{
    for (const TCodeListItem *row = list; row && row->Code; ++row)
        if (ParseCodeListCode(row->Code) == value)
            return row->Text;
    return {};
}

int32_t FindCodeListCodeByKey(int32_t key, const TCodeListItem *list)
{
    for (const TCodeListItem *row = list; row && row->Code; ++row)
        if (row->Key == key)
            return ParseCodeListCode(row->Code);
    return -1;
}
