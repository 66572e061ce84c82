// Floor totals of the bank cost approach and the room tables' rules.
#include "FloorSheets.h"

#include "Cp1250.h"
#include "KVAElements.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "Round.h"
#include "VecnaThu.h"

#include <cmath>
#include <string>

namespace {

// NaN marks an empty value. The sums below test for it first, because a single NaN added would
// turn the whole total into NaN.
bool Has(double v)
{
    return !std::isnan(v);
}

struct TTypeRow {
    uint8_t Id;
    const char *Text;
    double Coefficient;
};

// The residential types of both counted tables and their coefficients; the floor tables use
// 1 for type 2 (its counted area comes from the part below 1.3 m instead).
const char *const kCountedTexts[12] = {
    "obytná/hlavní místnost"_cz,
    "místnosti se zkoseným stropem nad 1.3 m výšky"_cz,
    "místnosti se zkoseným stropem pod 1.3 m výšky"_cz,
    "galerie",
    "schodiště - samostatné vnitřní"_cz,
    "schodiště - otevřené schodiště\u00a0v místnosti"_cz,
    "komora/sklep/tech. míst.  (uvnitř jedn./RD)"_cz,
    "komora/sklep/tech. míst. (mimo jedn./v  suterénu)"_cz,
    "balkon, lodžie, terasa"_cz,
    "zimní zahrada"_cz,
    "průjezdy budovou"_cz,
    "místnosti stavebně neupravené"_cz,
};
// Indexed by the same type id as kCountedTexts, so the two arrays must change together. Example:
// type 3 (galerie) has 0.5, so 20 m2 count as 10.
const double kCountedCoefficients[12] = {1, 1, 0, 0.5, 1, 0, 1, 0.5, 0.5, 1, 0, 0};

const char *const kCategories[7] = {
    "Obytné prostory"_cz,  "Kancelářské prostory"_cz, "Skladovací prostory"_cz,     "Provozní prostory"_cz,
    "Výrobní prostory"_cz, "Ostatní prostory"_cz,     "Nepronajatelné prostory"_cz,
};

bool IsFloorRules(TRoomRules r)
{
    return r == TRoomRules::FloorUsable || r == TRoomRules::FloorCounted;
}

void AddNames(std::vector<TQXString> &out, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        out.emplace_back(n);
}

}  // namespace

double ExpressionValue(TQXDataObject &object, const char *item)
{
    return object.GetExpression(item).Evaluate();
}

bool IsResidentialAreaType(uint8_t type)
{
    // A type of 255 is counted like type 0, as residential. The twins 12..23 and 25 and the
    // categories 101..106 fail the test and end up non-residential.
    const uint8_t t = type == 255 ? 0 : type;
    return t <= 11 || t == 24 || t == 100;
}

// Walks the floors once for built-up, residential, non-residential and counted areas, then takes
// the floor counts from CountFloors and the volume from the "OP" lines. Counted areas and
// "UPlocha" are read as stored, not recomputed, so RecomputeRoom and WriteFloorRoomSums have to
// run first after an edit.
TFloorTotals ComputeFloorTotals(TQXDataObject &data)
{
    TFloorTotals t;
    TQXList *floors = data.GetList("Podlazi");
    bool metAbove = false;
    int keptIdx = -1;
    for (uint16_t i = 0; floors && i < floors->GetSize(); ++i) {
        TQXDataObject *line = ListElement(floors, i);
        if (!line)
            continue;
        const uint8_t type = line->GetByte("Typ");
        const int idx = line->GetByte("Idx");
        // Built-up area comes from the first type 0 line and from later type 0 lines sharing its
        // "Idx"; other storeys would count the same footprint again. Lines with Idx 1, 1, 2 and
        // areas 100, 20, 90 give 120. The first line fixes the Idx even when its own area is
        // empty.
        if (type == 0 && (!metAbove || idx == keptIdx)) {
            if (const double a = ExpressionValue(*line, "Plocha"); Has(a))
                t.BuiltUp += a;
            metAbove = true;
            keptIdx = idx;
        }
        TQXList *rooms = line->GetList("Jednotky");
        if (rooms && rooms->GetSize() > 0) {
            for (uint16_t j = 0; j < rooms->GetSize(); ++j) {
                TQXDataObject *room = ListElement(rooms, j);
                if (!room)
                    continue;
                // The raw area decides the residential split, while the coefficient-weighted area
                // goes to Counted separately. A room with an empty area can therefore still add
                // its stored counted area.
                if (const double a = ExpressionValue(*room, "Plocha"); Has(a))
                    (IsResidentialAreaType(room->GetByte("Typ_vymery")) ? t.Residential : t.NonResidential) += a;
                if (const double c = room->GetDouble("Prepoctena_plocha"); Has(c))
                    t.Counted += c;
            }
        } else if (const double u = line->GetDouble("UPlocha"); Has(u)) {
            // A floor without rooms has no types to split by, so its whole "UPlocha" goes to the
            // non-residential side and nothing goes to Counted.
            t.NonResidential += u;
        }
    }
    const TFloorCounts counted = CountFloors(floors);
    t.Above = counted.Above;
    t.Below = counted.Below;
    TQXList *op = data.GetList("OP");
    for (uint16_t i = 0; op && i < op->GetSize(); ++i)
        if (TQXDataObject *line = ListElement(op, i))
            if (const double v = ExpressionValue(*line, "OP"); Has(v))
                t.Volume += v;
    const double s = t.Residential + t.NonResidential;
    // 150 residential and 50 non-residential give 75 and 25 %. Without any floor area both shares
    // are NaN instead of the result of a division by 0.
    t.ResidentialShare = s > 0 ? t.Residential / s * 100 : NaNValue;
    t.NonResidentialShare = s > 0 ? t.NonResidential / s * 100 : NaNValue;
    return t;
}

void WriteFloorTotals(TQXDataObject &data, const TFloorTotals &t)
{
    data.SetDouble("AdditionalBQ.Obestaveny prostor", t.Volume);
    data.SetDouble("AdditionalBQ.Zastavena plocha", t.BuiltUp);
    data.SetDouble("AdditionalBQ.Prepoctena plocha", t.Counted);
    data.SetWord("AdditionalBQ.PP", t.Below);
    data.SetWord("AdditionalBQ.NP", t.Above);
    data.SetDouble("AdditionalBQ.PP obytna", t.Residential);
    data.SetDouble("AdditionalBQ.PP nebytova", t.NonResidential);
    data.SetDouble("AdditionalBQ.Podíl bytových jednotek"_cz, t.ResidentialShare);
    data.SetDouble("AdditionalBQ.Podíl nebytových jednotek"_cz, t.NonResidentialShare);
}

TSelItems RoomTypeItems(TRoomRules r)
{
    TSelItems items;
    switch (r) {
    case TRoomRules::UnitUsable:
    case TRoomRules::FloorUsable:
        // The id is 100 plus the index in kCategories; RoomCategoryText reverses this, so the
        // order of that array is part of the stored data's meaning.
        for (uint8_t i = 0; i < 7; ++i)
            items.Add(100 + i, kCategories[i]);
        break;
    case TRoomRules::UnitCounted:
        for (uint8_t i = 0; i < 12; ++i)
            items.Add(i, kCountedTexts[i]);
        items.Add(111, "nebytový prostor"_cz);
        break;
    case TRoomRules::FloorCounted: {
        for (uint8_t i = 0; i < 12; ++i)
            items.Add(i, kCountedTexts[i]);
        items.Add(24, "garáž"_cz);
        // The non-residential twins show what they are also once chosen.
        const TQXString suffix(" (nebytový prostor)"_cz);
        // The twin of type i gets id 12 + i, which RoomTypeCoefficient undoes with % 12: type 3
        // becomes 15 and keeps 0.5. Type 0 needs its own text here because the normal one starts
        // with "obytná" and would contradict the suffix.
        for (uint8_t i = 0; i < 12; ++i) {
            TQXString text(i == 0 ? "hlavní místnost"_cz : kCountedTexts[i]);
            text += suffix;
            items.Add(12 + i, text.ToCharPtr());
        }
        TQXString garage("garáž"_cz);
        garage += suffix;
        // The garage twin lies outside the 12 + i pattern, so 24 and 25 are handled by name
        // wherever twins are mapped.
        items.Add(25, garage.ToCharPtr());
        break;
    }
    }
    items.AddEnd();
    return items;
}

double RoomTypeCoefficient(TRoomRules r, uint8_t type)
{
    if (r == TRoomRules::UnitCounted) {
        // Covers 111, the non-residential room of the unit table. Ids 12..99 are unknown to these
        // rules and give NaN.
        if (type >= 100)
            return 0;
        return type < 12 ? kCountedCoefficients[type] : NaNValue;
    }
    if (r == TRoomRules::FloorCounted) {
        if (type == 24 || type == 25)
            return 0;
        // Must come before the table lookup, where index 2 holds 0: for the floor tables the
        // sloped room's reduction is made in RecomputeRoom, not through the coefficient.
        if (type == 2 || type == 14)
            return 1;
        if (type < 24)
            return kCountedCoefficients[type % 12];
        return NaNValue;
    }
    return NaNValue;
}

TQXString RoomCategoryText(uint8_t type)
{
    // The range test also guards the array index; ids such as 111 or 255 give an empty text.
    return type >= 100 && type <= 106 ? TQXString(kCategories[type - 100]) : TQXString();
}

std::vector<TQXString> RoomNameMenu(TRoomRules r, uint8_t type)
{
    std::vector<TQXString> out;
    const bool floor = IsFloorRules(r);
    // Dwelling types share one list of names. The floor tables bring their twins and garages
    // 12..25 here too, while 100 gets the list under either kind of table. A type matched neither
    // here nor in the switch, such as 111, gets an empty menu.
    if ((floor ? type <= 25 : type <= 11) || type == 100) {
        AddNames(out, {"obývací pokoj"_cz, "pokoj", "dětský pokoj"_cz, "ložnice"_cz, "kuchyň"_cz, "herna", "chodba",
                       "schodiště"_cz, "koupelna", "WC", "fitness", "komora"});
        if (floor)
            AddNames(out, {"šatna"_cz});
        AddNames(out, {"sklep", "technická místnost"_cz, "zimní zahrada"_cz, "lodžie zasklená"_cz,
                       "lodžie nezasklená"_cz, "balkon", "terasa", "garáž"_cz});
        return out;
    }
    switch (type) {
    case 101:
        AddNames(out, {"sklad", "archiv", "dílna"_cz, "provozní místnost"_cz, "kuchyňka"_cz, "kancelář"_cz,
                       "zasedací místnost"_cz, "jídelna"_cz});
        break;
    case 102:
        AddNames(out, {"kancelář"_cz, "dílna"_cz, "denní místnost"_cz, "provozní prostor"_cz, "údržba"_cz,
                       "příjmový prostor"_cz, "expedice"});
        break;
    case 103:
        AddNames(out, {"sklad", "příjem"_cz, "expedice", "kancelář"_cz, "jídelna"_cz, "denní místnost"_cz, "dílna"_cz});
        break;
    case 104:
        AddNames(out, {"výrobní hala"_cz, "manipulace", "příjem"_cz, "expedice", "sklad", "údržba"_cz, "dílna"_cz,
                       "výdejna"_cz, "kancelář"_cz, "zkušebna"_cz, "vývojová dílna"_cz, "sklad nebezpečných látek"_cz});
        break;
    case 105:
        AddNames(out, {"skladové zpevněné plochy venkovní"_cz, "nezpevněné skladové plochy venkovní"_cz,
                       "parkovací plochy"_cz, "přestřešené venkovní plochy"_cz, "přístřešek"_cz,
                       "ocelový sklad opláštěný"_cz, "ocelový sklad neopláštěný"_cz, "stavba nezapsaná v KN"_cz});
        break;
    case 106: AddNames(out, {"chodby", "výtahové šachty"_cz, "ostatní zázemí"_cz}); break;
    default: break;
    }
    return out;
}

bool RoomTypeChanged(TRoomRules r, TQXDataObject &room)
{
    const uint8_t type = room.GetByte("Typ_vymery");
    // Both parts are emptied so that figures from an earlier choice do not enter the new split.
    // Until the lower part is typed in, RecomputeRoom takes it as 0 and counts the full area.
    if (IsFloorRules(r) && type == 2) {
        room.SetDouble("Plocha Nad", NaNValue);
        room.SetDouble("Plocha Pod", NaNValue);
    }
    if (RoomCoefficientFromType(r)) {
        // An unknown type gives NaN, and skipping it keeps the coefficient already in the line.
        // The result is true in either case, so the caller recomputes the area.
        if (const double k = RoomTypeCoefficient(r, type); Has(k))
            room.SetDouble("Koeficient", k);
        return true;
    }
    // Under the usable rules the type only changes the category text. The coefficient is typed by
    // the user, so the counted area stays valid and false is returned.
    if (const TQXString text = RoomCategoryText(type); !text.IsEmpty())
        room.SetString("Typ_vymery_txt", text);
    return false;
}

void RecomputeRoom(TRoomRules r, TQXDataObject &room)
{
    const double area = ExpressionValue(room, "Plocha");
    // A sloped room counts its area less the part below 1.3 m, and the coefficient is left out:
    // area 20 with 4 below gives 16, stored both as the counted area and as "Plocha Nad". An empty
    // lower part is taken as 0.
    if (IsFloorRules(r) && room.GetByte("Typ_vymery") == 2) {
        const double below = room.GetDouble("Plocha Pod");
        const double counted = area - (Has(below) ? below : 0);
        room.SetDouble("Prepoctena_plocha", counted);
        room.SetDouble("Plocha Nad", counted);
        return;
    }
    // An empty area or coefficient makes the product NaN, so the counted area becomes empty and
    // SumRooms passes over it.
    room.SetDouble("Prepoctena_plocha", room.GetDouble("Koeficient") * area);
}

// Area and counted area are tested separately, so a room lacking one still adds the other. A null
// or empty list gives zeros.
TRoomSums SumRooms(TQXList *rooms)
{
    TRoomSums s;
    for (uint16_t i = 0; rooms && i < rooms->GetSize(); ++i) {
        TQXDataObject *room = ListElement(rooms, i);
        if (!room)
            continue;
        if (const double a = ExpressionValue(*room, "Plocha"); Has(a))
            s.Area += a;
        if (const double c = room->GetDouble("Prepoctena_plocha"); Has(c))
            s.Counted += c;
    }
    return s;
}

TRoomSums WriteFloorRoomSums(TQXDataObject &floor)
{
    // A floor without rooms gets 0 in both items, which replaces the "UPlocha" that
    // ComputeFloorTotals reads for such a floor.
    const TRoomSums s = SumRooms(floor.GetList("Jednotky"));
    floor.SetDouble("PPlocha", s.Area);
    floor.SetDouble("UPlocha", s.Counted);
    return s;
}

TRoomSums WriteUnitRoomSums(TQXDataObject &data)
{
    const TRoomSums s = SumRooms(data.GetList("Jednotky"));
    data.SetDouble("Podlahova plocha", s.Area);
    data.SetDouble("Zapocitatelna plocha", s.Counted);
    const double unitPrice = data.GetDouble("JC jednotka");
    // Uses the sum just computed, so the price always matches the stored counted area: 60.5 m2 at
    // 1000 give 60500. A missing unit price stores 0, not an empty value.
    data.SetDouble("Cena plochy jednotky", Has(unitPrice) ? RoundHalfUp(unitPrice * s.Counted) : 0.0);
    return s;
}

TQXString RoomListProblem(TRoomRules r, TQXList *rooms)
{
    for (uint16_t i = 0; rooms && i < rooms->GetSize(); ++i) {
        TQXDataObject *room = ListElement(rooms, i);
        if (!room)
            continue;
        const char *missing = nullptr;
        // The type is checked only under the usable rules, and before the area, so a row lacking
        // both reports "Typ plochy". The search stops at the first incomplete row.
        if ((r == TRoomRules::FloorUsable || r == TRoomRules::UnitUsable) && room->GetByte("Typ_vymery") == 255)
            missing = "Typ plochy";
        else if (!Has(ExpressionValue(*room, "Plocha")))
            missing = "Plocha";
        if (missing) {
            TQXString text("Na řádku "_cz);
            // The index starts at 0, the row number in the message at 1.
            text += std::to_string(i + 1).c_str();
            text += " musí být vyplněna položka "_cz;
            text += missing;
            text += ".";
            return text;
        }
    }
    return {};
}

void FrontGardenPrice(TQXDataObject &data)
{
    const double area = data.GetDouble("Predzahradka vymera");
    const double unitPrice = data.GetDouble("Predzahradka jcena");
    // Either factor missing gives 0, so the price never turns into NaN through an empty field.
    data.SetDouble("Predzahradka cena", Has(area) && Has(unitPrice) ? area * unitPrice : 0.0);
}

void FrontGardenUnitPrice(TQXDataObject &data)
{
    const double area = data.GetDouble("Predzahradka vymera");
    const double price = data.GetDouble("Predzahradka cena");
    // Areas up to 0.001 give 0 instead of a division by nearly nothing. The quotient is rounded:
    // 1000 for 30 m2 gives 33.33. Calling FrontGardenPrice afterwards would change the entered
    // 1000 to 999.9.
    data.SetDouble("Predzahradka jcena", Has(area) && Has(price) && area > 0.001 ? RoundToCents(price / area) : 0.0);
}
