// What the floor sheets and room tables compute: the bank's building totals from its floors,
// rooms and volume lines, and the rules of a room table (area types, coefficients, counted
// areas, totals, name menus) for the two places that list rooms: a floor of the bank cost
// approach and a dwelling unit.
#pragma once

#include "QXString.h"
#include "SelItems.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXList;

// Value of an expression item, NaN when it has none.
double ExpressionValue(TQXDataObject &object, const char *item);

// ---- floors -------------------------------------------------------------------------------

// Room area types that count as residential floor area (0..11, 24, 100; 255 reads as 0).
bool IsResidentialAreaType(uint8_t type);

struct TFloorTotals {
    double BuiltUp = 0;         // "Zastavena plocha"
    double Volume = 0;          // "Obestaveny prostor"
    double Counted = 0;         // "Prepoctena plocha"
    double Residential = 0;     // "PP obytna"
    double NonResidential = 0;  // "PP nebytova"
    uint16_t Above = 0;         // "NP"
    uint16_t Below = 0;         // "PP"
    double ResidentialShare;    // % of the floor area, NaN without floor area
    double NonResidentialShare;
};
// The totals of "Podlazi" and "OP" of a building's data.
TFloorTotals ComputeFloorTotals(TQXDataObject &data);
// Writes them into "AdditionalBQ".
void WriteFloorTotals(TQXDataObject &data, const TFloorTotals &totals);

// ---- room tables --------------------------------------------------------------------------

// Which rules a room table follows. Usable: the use categories 100..106, the coefficient is
// typed. Counted: the type sets the coefficient. The unit tables know the types 0..11 and 111;
// the floor tables 0..25 (24 and 25 garages, 12..23 and 25 the non-residential twins), the
// part below 1.3 m of type 2 and the cloakroom in the name menu.
enum class TRoomRules : uint8_t { UnitUsable, UnitCounted, FloorUsable, FloorCounted };

inline bool RoomCoefficientFromType(TRoomRules r)
{
    return r == TRoomRules::UnitCounted || r == TRoomRules::FloorCounted;
}
// The selection table of the area type column.
TSelItems RoomTypeItems(TRoomRules r);
// The coefficient the counted rules give a type; NaN for a type they do not know (the line
// keeps its coefficient).
double RoomTypeCoefficient(TRoomRules r, uint8_t type);
// The text of a use category (100..106), empty for any other type.
TQXString RoomCategoryText(uint8_t type);
// The room names offered for a type.
std::vector<TQXString> RoomNameMenu(TRoomRules r, uint8_t type);

// The area type of a room changed: coefficient or category text, the emptied parts of a
// sloped-ceiling room. True when the counted area is to be recomputed.
bool RoomTypeChanged(TRoomRules r, TQXDataObject &room);
// "Prepoctena_plocha" from the area (and the part below 1.3 m for a sloped ceiling).
void RecomputeRoom(TRoomRules r, TQXDataObject &room);

struct TRoomSums {
    double Area = 0;     // sum of "Plocha" values
    double Counted = 0;  // sum of "Prepoctena_plocha"
};
TRoomSums SumRooms(TQXList *rooms);
// A floor's "PPlocha" and "UPlocha" from its "Jednotky".
TRoomSums WriteFloorRoomSums(TQXDataObject &floor);
// A unit's "Podlahova plocha", "Zapocitatelna plocha" and "Cena plochy jednotky" (whole Kč).
TRoomSums WriteUnitRoomSums(TQXDataObject &data);
// Why the room list of a floor cannot be closed yet ("Na řádku n musí být vyplněna položka
// ..."), empty when it can.
TQXString RoomListProblem(TRoomRules r, TQXList *rooms);

// Front garden: the price from area and unit price, or the unit price from the price.
void FrontGardenPrice(TQXDataObject &data);
void FrontGardenUnitPrice(TQXDataObject &data);
