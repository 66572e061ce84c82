#include "LexikonSearch.h"

#include <algorithm>

size_t LexikonSearch(const ILexikon &lexikon, const std::vector<TLexikonItem> &items, const TQXString &text)
{
    if (items.empty())
        return 0;
    TQXString wanted(text);
    if (wanted.Length() > kLexikonSearchMaxText)
        wanted.Cut(kLexikonSearchMaxText);
    // Halving to the first entry not below the text. Stopping at any equal entry, or at the
    // last midpoint, could land on the entry before the wanted names or in the middle of a
    // run of equal ones.
    const auto found = std::partition_point(items.begin(), items.end(), [&](const TLexikonItem &item) {
        return lexikon.Compare(item.Text, wanted) < 0;
    });
    return std::min(static_cast<size_t>(found - items.begin()), items.size() - 1);
}
