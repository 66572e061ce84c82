// The wear lines of the analytic wear method ("Opotrebeni.Items"): lifetime ranges, icons and
// cell states of the sheet, lifetime edits and buttons, split and delete, and the switch
// between the two share modes ("Manual" 1 linked to the equipment lines, 2 manual).
#pragma once

#include "QXString.h"

#include <cstdint>

class TQXDataObject;

// Recommended lifetime range of element e (0-based) of the kind; 10 to 100 beyond the table.
void WearLifetimeRange(uint8_t kind, uint32_t e, uint16_t &minimum, uint16_t &maximum);
// "%*d - %*d let", each number right-aligned to width 4 below 100 and 3 otherwise.
TQXString FormatLifetimeRange(uint16_t minimum, uint16_t maximum);

// Icon of a wear line: 5 in the manual mode, its "Typ" in the linked mode (-1 above 4).
int8_t WearImageIndex(TQXDataObject &line, uint8_t wearShareMode);

// State of a cell of the wear sheet (0 editable, 1 locked, 2 hidden). clear: the cell's text
// is emptied. firstOfConstruction: the row is the first one or its previous row belongs to
// another construction.
uint8_t WearCellState(TQXDataObject &data, TQXDataObject &line, int column, uint8_t wearShareMode,
                      bool firstOfConstruction, bool &clear);

// Sheet column of an edit -> field of the lifetime rule (6 age, 7 remaining, 8 total, 9 wear).
uint8_t WearFieldOfColumn(int column);
// Completes the line's lifetimes after an edit of field (0 age, 1 remaining, 2 total, 5 wear
// entered) and stores the wear; false (line unchanged) when values are missing.
bool UpdateWearLine(TQXDataObject &line, uint8_t field);
// "OP" of a manual line copied into every line of the same construction and part.
void CopyWearShare(TQXDataObject &data, uint16_t row);

// Lifetime buttons: 0 minimum, 1 mean, 2 maximum of each line's range (never below its age).
void ApplyLifetimeButton(TQXDataObject &data, uint8_t kind, int which);
// Initial age: the text must be an integer; false (nothing changed) otherwise.
bool ApplyInitialAge(TQXDataObject &data, const char *text);

// Splits the wear line at row in two halves of its "Podil"; false when "Podil" is below 0.1.
bool SplitWearLine(TQXDataObject &data, uint16_t row);
// Empty when the line may go, else the refusal message.
TQXString WearLineDeleteRefusal(TQXDataObject &data, uint16_t row, uint8_t wearShareMode);
// After the line left the list: its share goes to the first remaining line of its part
// (linked) or construction (manual). Returns that line's row, -1 when there is none.
int WearLineDeleted(TQXDataObject &data, TQXDataObject &removed, uint8_t wearShareMode);

// Some wear line lacks a type or matches no equipment part, or some part lacks its line.
bool WearLinesNeedRebuild(TQXDataObject &data);
// Converts the lines from the frame's current mode to the new one ("Manual" is the caller's).
void SwitchWearShareMode(TQXDataObject &data, uint8_t from, uint8_t to);
