// The search field of the lexicon window: where a typed text stands in a name list sorted by
// the lexicon's collation (GetSeznamObci).
#pragma once

#include "ILexikon.h"

#include <cstddef>
#include <vector>

// The search looks at this many leading characters of the text at most (the field's length).
constexpr size_t kLexikonSearchMaxText = 255;

// Index of the first entry that does not sort before text, so a typed beginning selects the
// first name that starts with it (the first of several equal names, too); the last entry
// when text sorts after all; 0 for an empty list. items must be in the order of
// lexikon.Compare.
size_t LexikonSearch(const ILexikon &lexikon, const std::vector<TLexikonItem> &items, const TQXString &text);
