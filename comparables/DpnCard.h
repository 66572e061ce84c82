// What the comparable property card does with its record apart from showing it: the panels a
// property type shows, the place codes and names a cadastral area gives, the main photograph
// taken by a double click and the address of the record's place on the public map site.
// The window (ui/) binds its controls to the record and calls these.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <string>
#include <vector>

class ILexikon;
class TQXDataObject;
struct TLexikonItem;

// The four middle panels of the card's first page, and the one the location panel follows.
enum class TDpnCardPanel : uint8_t { Prices, HouseData, UnitData, HouseReconstruction, UnitReconstruction };

struct TDpnCardLayout {
    // false: a type without its own layout; the panels stay as they are
    bool Known = false;
    bool House = false;  // house data and house reconstruction
    bool Unit = false;   // unit data and unit reconstruction
    TDpnCardPanel LocationFollows = TDpnCardPanel::Prices;
};
TDpnCardLayout DpnCardLayout(uint32_t propertyType);

// The entries of a place selector of a card or a search request: level 0 the regions, 1 the
// districts of its "Region", 2 the municipalities of its "Okres", 3 the areas of its "Obec".
// No lexicon, or no record below level 0: none.
std::vector<TLexikonItem> DpnPlaces(ILexikon *lexicon, TQXDataObject *record, int level);

// A change of the region or district (by the user or the cascade) writes its code text:
// "Kód region" from "Region", "Kód okres" from "Region" and "Okres".
void SetDpnRegionCode(TQXDataObject &record);
void SetDpnDistrictCode(TQXDataObject &record);

// A cadastral-area code chosen in the selector or typed into the code edit. The lexicon is
// moved to it; an area it does not know changes nothing (Error holds the lexicon's text for a
// typed code, the caller shows it). A known one writes the four names, the two code texts and
// "Kód KU"; a typed one also "Region", "Okres", "Obec" and "KU" (PlaceWritten: the caller
// reinstalls the four selectors' tables). Code -1 (an empty selector) does nothing.
struct TDpnKUResult {
    bool Applied = false;
    bool PlaceWritten = false;
    TQXString Error;
};
TDpnKUResult ApplyDpnKU(TQXDataObject &record, ILexikon &lexikon, int64_t code, bool typed);

// Why the card cannot be stored: without its region or municipality a record is never found by
// a search of its place. Empty when both are chosen.
TQXString DpnCardPlaceMissing(TQXDataObject &record);

// A double click on a public photograph ("Foto 1" … "Foto 6"): it becomes "Main foto" and the
// former main photograph, when there was one, takes its slot. False (nothing changed) for an
// empty photograph.
bool TakeDpnMainPhoto(TQXDataObject &record, const char *photo);

// The record's place on the public map site: the site's https address (the setting "MapSite"
// of the deposit's key, else the default) and the fragment with longitude, latitude (5 decimals,
// always a full stop) and the point's name ("Nemovitost.Nazev", "Nemovitost" when empty),
// percent-encoded.
std::string DpnMapSite();
std::string DpnMapAddress(TQXDataObject &record);
