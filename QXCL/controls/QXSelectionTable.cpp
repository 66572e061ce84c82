/*
 * Walks flat tables, in which markers open and close groups, to find the text for a value or to
 * build a nested popup menu. Both walks recurse once per group and share one position by
 * reference: a level stops on its closing marker and the caller steps over it. Book-code tables
 * have no groups; their menu comes from turning the positions into a temporary selection table and
 * sending that through the same builder.
 */
#include "QXSelectionTable.h"

#include "QXDefs.h"

#include "Cp1250.h"

#include <cstring>

namespace
{

// A set data pointer is read as a character string and wins over text, so it must point to one.
const char *EntryText(const SelItem &item)
{
    return item.data ? static_cast<const char *>(item.data) : (item.text ? item.text : "");
}

// Searches one level from pos; pos ends on the closing marker or the end marker.
bool FindIn(const SelItem *table, std::size_t &pos, int64_t value, bool fullText, TQXString &text)
{
    while (table[pos].id != SEL_TABLE_END && table[pos].id != SEL_GROUP_END) {
        const SelItem &item = table[pos];
        if (item.id == SEL_GROUP_BEGIN) {
            ++pos;
            if (FindIn(table, pos, value, fullText, text)) {
                // Each level puts its caption in front on the way back, so a value in group B
                // inside group A reads "A - B - text".
                if (fullText)
                    text = TQXString(EntryText(item)) + " - " + text;
                return true;
            }
            // When the table ends inside the group, pos already stands on the end marker and must
            // not move past it.
            if (table[pos].id == SEL_GROUP_END)
                ++pos; // on to the entries after the group
            continue;
        }
        if (item.id == value) {
            text = EntryText(item);
            return true;
        }
        ++pos;
    }
    return false;
}

struct TBuilder {
    const SelItem *Table;
    int32_t Lines;
    int32_t BreakCount;
    bool Overflow;

    std::vector<TQXSelMenuItem> Level(std::size_t &pos)
    {
        std::vector<TQXSelMenuItem> items;
        int32_t n = 0;
        while (Table[pos].id != SEL_TABLE_END && Table[pos].id != SEL_GROUP_END) {
            const SelItem &entry = Table[pos];
            if (entry.id == SEL_GROUP_BEGIN) {
                ++pos;
                TQXSelMenuItem group;
                group.Caption = entry.text ? entry.text : "";
                group.Id = 0xFFFF;
                group.IsSubmenu = true;
                group.Children = Level(pos);
                items.push_back(std::move(group));
                ++n;
                if (Table[pos].id == SEL_GROUP_END)
                    ++pos;
                continue;
            }
            // With Lines = 40 and plain entries, 39 rows are added and the 40th becomes the
            // submenu. Level goes on from the same pos, so the entry at hand is the submenu's
            // first, and the nested call leaves this level's closing marker for the caller.
            if (Overflow && (n + 1) % Lines == 0) {
                TQXSelMenuItem more;
                more.Caption = "Další..."_cz;
                more.Id = 0xFFFF;
                more.IsSubmenu = true;
                more.Children = Level(pos);
                items.push_back(std::move(more));
                return items;
            }
            TQXSelMenuItem item;
            item.Caption = entry.text ? entry.text : "";
            item.Id = entry.id;
            item.Position = static_cast<int32_t>(pos);
            item.Image = entry.image;
            // Counted in table positions, markers and grouped entries included: with BreakCount 20
            // the entries at positions 20 and 40 start a column.
            item.NewColumn = BreakCount != 0 && pos != 0 && pos % static_cast<std::size_t>(BreakCount) == 0;
            items.push_back(std::move(item));
            ++n;
            ++pos;
        }
        return items;
    }
};

} // namespace

const char *SelectionUnknownText()
{
    return "Neuvedeno";
}

bool SelectionText(const SelItem *table, int64_t value, bool fullText, TQXString &text)
{
    text = SelectionUnknownText();
    if (!table || table[0].id == SEL_TABLE_END)
        return table != nullptr;
    std::size_t pos = 0;
    if (FindIn(table, pos, value, fullText, text))
        return true;
    text = SelectionUnknownText();
    return false;
}

int32_t SelectionFirstId(const SelItem *table)
{
    if (!table)
        return -1;
    // A flat scan, so an id inside a group counts as well.
    for (const SelItem *item = table; item->id != SEL_TABLE_END; ++item)
        if (item->id != SEL_GROUP_BEGIN && item->id != SEL_GROUP_END)
            return item->id;
    return -1;
}

std::vector<TQXSelMenuItem> BuildSelectionMenu(const SelItem *table, int32_t screenLines, int32_t menuBreakCount)
{
    if (!table)
        return {};
    const int32_t lines = screenLines * 4 / 5;
    // For 50 screen lines the limit is 40: a break count of 20 gives columns and no continuation
    // submenu, while 0, or 40 and above, turns the submenu on.
    TBuilder builder{table, lines, menuBreakCount, lines != 0 && !(menuBreakCount != 0 && menuBreakCount < lines)};
    std::size_t pos = 0;
    return builder.Level(pos);
}

int32_t BookCodeCount(const BookCodeItem *table)
{
    int32_t count = 0;
    while (table && table[count].Code)
        ++count;
    return count;
}

bool BookCodeText(const BookCodeItem *table, int64_t position, TQXString &text)
{
    if (position < 0 || position >= BookCodeCount(table)) {
        text = SelectionUnknownText();
        return false;
    }
    text = table[position].Text ? table[position].Text : "";
    return true;
}

int32_t BookCodePosition(const BookCodeItem *table, const char *code)
{
    const int32_t count = BookCodeCount(table);
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].Code, code ? code : "") == 0)
            return i;
    return -1;
}

std::vector<TQXSelMenuItem> BuildBookCodeMenu(const BookCodeItem *table, int32_t screenLines, int32_t menuBreakCount)
{
    // A selection table of the positions, made only for the menu.
    const int32_t count = BookCodeCount(table);
    // Id and position are the same number here. A null table leaves just the end marker and so
    // gives an empty menu.
    std::vector<SelItem> entries;
    entries.reserve(count + 1);
    for (int32_t i = 0; i < count; ++i)
        entries.push_back({i, table[i].Text ? table[i].Text : "", nullptr, -1});
    entries.push_back({SEL_TABLE_END, nullptr, nullptr, -1});
    return BuildSelectionMenu(entries.data(), screenLines, menuBreakCount);
}
