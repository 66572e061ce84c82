// Floors ("Podlazi"), unit quantities ("OP") and extensions ("Pristavba") of a building, and the
// captions of a dwelling unit's floor-area grids: what their sub-frames do to the lists.
#pragma once

#include "QXString.h"
#include "SelItems.h"

#include <cstdint>

class TQXDataObject;
class TQXList;

// Replaces "OP" by one volume line per floor line: "(" area ")*(" height with 2 decimals ")".
// Returns the number of floor lines.
uint16_t MakeUnitQuantities(TQXDataObject &data);

// A line was inserted at pos (0-based) into a floor or quantity list; copied: it is a copy of
// the line above it. A copy stays part of the floor of the line above its source; every other
// new line gets the next floor number (the element count).
void FloorLineInserted(TQXList &list, uint16_t pos, bool copied);
// A line of floor number idx left the list: when no line keeps that number, the later floors
// move down by one.
void FloorLineDeleted(TQXList &list, uint8_t idx);
// Type and name cells of a floor's further parts are locked.
bool FloorCellLocked(TQXList &list, uint16_t row, int column);
// Column 0 (type) or 1 (name) of row copied into the further parts of its floor.
void PropagateFloorHead(TQXList &list, uint16_t row, int column);
// "Typ" 0 -> 1 -> 2 -> 0, any other value -> 0; returns the new type.
uint8_t CycleFloorType(TQXDataObject &line);

// Extension p deleted: floor and quantity lines pointing to it become the main part (255),
// later ones move down.
void ExtensionDeleted(TQXDataObject &data, uint8_t p);
// 255 "Původní část", then each extension by its position and "Nazev".
TSelItems ExtensionItems(TQXDataObject &data);

// Captions of the four floor-area grids of a dwelling unit and whether the fourth shows.
struct TFloorAreaCaptions {
    TQXString Caption[4];
    bool FourthVisible = true;
};
TFloorAreaCaptions FloorAreaCaptions(uint8_t D);
// Area cell: the expression, ";= ", its value with 2 decimals or "???", " m2".
TQXString FloorAreaCellText(const TQXString &expression);
