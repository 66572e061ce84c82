// The pond frame: its panels by decree index, kind and age, the selection lists, the sewer
// grid's texts and the surcharge and deduction boxes that exclude each other.
#pragma once

#include "OtherStructures.h"

#include <optional>

class TQXDataObject;

// UpdateFrame: Known for decree indexes 1 to 13 (the ownership share gets (-1, -1) then).
struct TRybnikDecreeLayout {
    bool Known = false;
    bool OlderDam = true;      // older surcharges (QXPanel12) and deductions (QXPanel9) of the dam
    bool NewerDam = true;      // newer surcharges (QXPanel13) and deductions (QXPanel10)
    bool LandPosition = true;  // QXPanel14
    TKPCall Kp;
};
TRybnikDecreeLayout RybnikDecreeLayout(uint8_t D);

// Kind ("Druh") changed; Changes false: nothing changes (an unknown kind).
struct TRybnikKindLayout {
    bool Changes = false;
    bool Dam = true, SurchargesDeductions = true, Classification = true;  // QXPanel1, QXPanel7, QXPanel4
    std::optional<bool> Panel6AndWater;  // QXPanel6 and "Zásobení vodou (Z1 nebo Z2):"; none: unchanged
    bool RerunAge = false;
};
TRybnikKindLayout RybnikKindLayout(uint8_t kind);

// The surcharge panel follows the age: shown from 26 years on (an empty age: hidden).
bool RybnikSurchargesShown(uint16_t age);

// Lists 1 to 11 by their item (empty for another item), from the decree's choice texts;
// "Vyznam rybnika" depends on the decree index, it and "Zacleneni" carry short texts.
TSelItems RybnikSelItems(const char *item, uint8_t D);

// Sewer grid cells 0..7; line null: the adding line.
TQXString RybnikSewerCell(int column, TQXDataObject *line);
bool RybnikSewerLabelColumn(int column);

// The element of the same array that ticking (array, element) clears, if any.
std::optional<int> RybnikExclusivePartner(const char *array, int element);
