// The logic of the part dialog: the place lists the lexicon gives it, the part's place taken
// from a cadastral territory, and the position coefficient K5 kept within the range of its
// class. The dialog itself is in bank/ui (MBQCast.h).
#pragma once

#include "QXString.h"
#include "SelItems.h"

#include <cstdint>
#include <vector>

struct TLexikonItem;
class ILexikon;
class TQXDataObject;

// The decree edition whose K5 classes the bank's parts use.
inline constexpr uint8_t kBQPartK5Decree = 13;

// A selection table over the lexicon's places; with unassigned the entry -1 "Nezařazeno" first.
TSelItems MakeBQPlaceSelItems(const std::vector<TLexikonItem> &places, bool unassigned = false);

// What choosing a K5 class does to "Koeficient K5": the classes 0 and 1 keep a coefficient
// within their range (the edit shows), the others fix it (the edit hides); an unknown class
// leaves it as it is.
struct TBQK5Choice {
    bool EditShown = false;
    double Coefficient = 0;
};
TBQK5Choice ApplyBQK5Class(uint8_t k5Class, double coefficient);
// The same written into the part ("Index K5", "Koeficient K5"); whether the edit shows.
bool ApplyBQPartK5(TQXDataObject &part);

// Moves the lexicon to the territory and takes the part's territory code, population, K5
// class with its coefficient and the place names from there; with keepPlace false also the
// region, district, municipality and "KU". A territory the lexicon has no data for writes
// nothing and gives the lexicon's error text; -1 does nothing. Empty when done.
TQXString SelectBQPartTerritory(ILexikon &lexicon, TQXDataObject &part, int64_t territory, bool keepPlace);
