/*
 * Stores findings with the prefixes in force when they were added, and joins them into one text
 * with line breaks between them. The short and the full text both come from Render and differ only
 * in their label table and limit.
 */
#include "QXConsistList.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned MaxShortItems = 16;

// Labels per kind; a kind without a label renders its text alone.
using TKindLabels = std::array<const char *, 3>;

TQXString Render(const std::vector<TQXConsistItem> &items, const TKindLabels &labels, unsigned limit)
{
    TQXString text;
    unsigned rendered = 0;
    for (const TQXConsistItem &item : items) {
        if (!text.IsEmpty())
            text += '\n';
        // Kind is the index into the table, so labels must stand in the order of
        // EQXConsistItemType.
        if (item.Kind < labels.size() && labels[item.Kind] != nullptr)
            text += labels[item.Kind];
        text += item.Text;
        // The count is at least 1 here, so a limit of 0 never matches and the whole list is
        // rendered; with 16 the marker follows the sixteenth item.
        if (++rendered == limit) {
            text += "\n   ...   \n";
            break;
        }
    }
    return text;
}

}  // namespace

void TQXConsistList::AddItem(EQXConsistItemType kind, const TQXString &text, const TQXString &where)
{
    FItems.emplace_back(kind, FPrefixM + text, FPrefixR + where);
}

void TQXConsistList::AddItem(EQXConsistItemType kind, const char *text, const char *where)
{
    FItems.emplace_back(kind, FPrefixM + text, FPrefixR + where);
}

bool TQXConsistList::Holds(EQXConsistItemType kind) const
{
    return std::any_of(FItems.begin(), FItems.end(), [kind](const TQXConsistItem &i) { return i.Kind == kind; });
}

TQXString TQXConsistList::AsText() const
{
    static const TKindLabels labels = {"Chyba: ", "Upozornění: "_cz, "Info: "};
    return Render(FItems, labels, MaxShortItems);
}

TQXString TQXConsistList::AsTextFull() const
{
    static const TKindLabels labels = {"Chyba> ", "Upozornění> "_cz, nullptr};
    return Render(FItems, labels, 0);
}
