// The decree income frame: its blocks by decree edition, the price block after the kind of
// valuation, the same-owner and the two automatic boxes, the rent grids' texts and the
// method each added object gets.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <optional>

class TQXDataObject;
class TQXMethodDesc;
struct SelItem;

// Blocks hidden by the edition (6 = 338/2001 ... 13 = 3/2008); every other edition hides
// nothing.
struct TVynosEditionLayout {
    bool PriceBlock = true;      // Panel5
    bool Groups = true;          // Panel12
    bool SameOwner = true;       // Panel6
    bool LandRent = true;        // Panel4
    bool Costs = true;           // Panel10
    bool ShortPurposes = false;  // a "Druh kap" of the long list is mapped into the short one
};
TVynosEditionLayout VynosEditionLayout(uint8_t d);

// "Ocenění:" and "Účel užití stavby:" lists of an edition; null: no list.
const SelItem *VynosValuationSelItems(uint8_t d);
const SelItem *VynosPurposeSelItems(uint8_t d);

// The price block after the kind of valuation ("Oceneni"), the two owner and automatic
// boxes and the edition.
struct TVynosPriceLayout {
    bool LandRent = false;                         // Panel7
    bool LandPrice = false;                        // Panel8
    std::optional<bool> UnletRents;                // QXPanel3; none: unchanged (an unknown kind)
    bool CostPrices = true;                        // "Nakl cena", "Nakl cena bez opot" and their labels
    bool LandCostPrice = true;                     // "Nakl cena poz" and its label
    bool BuildingsList = false, LandList = false;  // QXPanel4, QXPanel5
    bool LandEditable = true;                      // "Cena poz" and "Celk vymera"
};
TVynosPriceLayout VynosPriceLayout(uint8_t valuation, bool sameOwner, bool autoLand, bool autoBuilding, uint8_t d);

// Rent grid cells 0..9; line null: the adding line.
TQXString VynosRentCell(int column, TQXDataObject *line);
bool VynosRentLabelColumn(int column);

// The income-method descriptor an added object gets: buildings from edition 6, land from 11;
// null otherwise.
TQXMethodDesc *VynosObjectMethod(uint8_t d, bool land);
