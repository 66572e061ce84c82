// The construction elements ("Vybaveni") of the bank's cost approach by THU building types:
// the list built for the kind group of the chosen type, refreshed when another type of the
// same group is chosen, converted element by element when the group changes, the quality of
// a part and the constructions the tables do not know. Splitting and deleting parts are the
// decree cost frames' (KVAElements.h) with no wear lines. No widgets here.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXMethod;

// Kind groups of the THU building types: 0 buildings, 1 halls, 2 family houses, 3 cottages,
// 4 garages, 9 minor buildings (101 to 103 read as 0 to 2).
// Standard elements of a group: 26, 25, 26, 22, 12, 12; 0 for any other code.
uint8_t ThuElementCount(uint8_t group);
// The element names of the group (index = element number - 1) under decree index D.
std::vector<TQXString> ThuElementNames(uint8_t group, uint8_t D);
// The share row (tenths of a per cent) of the type index within the group; empty when the
// tables lack it.
std::vector<uint16_t> ThuShareRow(uint8_t group, uint8_t D, uint8_t typeIndex);
// For a type whose share row the shipped tables lack: the warning that the user types the
// shares instead; empty when the tables give them.
TQXString ThuMissingSharesText(uint32_t type, uint8_t D);

// Decree index the list is built with whatever the document's edition.
constexpr uint8_t THU_BUILD_DECREE = 16;

// What SyncConstructionsWithType did.
enum class TThuSync : uint8_t { Nothing, Built, Refreshed, Converted };

// Brings "Vybaveni" in line with "Typ": builds it (at most one line), refreshes the names and
// shares of the standard elements (same group) or converts it (another group). fromLoad: the
// type selection is loading; an existing list of the same group is then left as it is, so
// reopening a document never changes its shares. underConstruction: the document's
// construction state is 1 (new lines start at progress 0).
TThuSync SyncConstructionsWithType(TQXDataObject &data, uint8_t D, bool fromLoad, bool underConstruction);
// Before every computation of the bank cost method (installed by InstallThuInputsSync): its
// construction list as its type was loaded (built or converted, never refreshed), and a unit's
// floor-area totals from its rooms.
void SyncThuMethodInputs(TQXMethod *method);
void InstallThuInputsSync();
// Replaces the lines by the standard elements of group g with decree index 16.
void BuildConstructionList(TQXDataObject &data, uint8_t g, bool underConstruction);
// Moves the lines of old group o to group g by the element correspondence; nothing for an
// old code that is no group. Added constructions move behind the new elements with their
// numbers rebuilt from their name part.
void ConvertConstructionList(TQXDataObject &data, uint8_t o, uint8_t g, uint8_t D);

// Quality flags: flag 0-3 sets "S1" to "S4" and clears the other three; "Cena" becomes
// "Computed_cena" × "Podil" % for S1, S3 and S4, 0 for S2.
void SetThuQuality(TQXDataObject &line, uint8_t flag);
// Whether the price cell of a line can be typed (S1, S3 or none of S1 to S4 set).
bool ThuPriceEditable(TQXDataObject &line);
// Cell state of the sheet (0 editable, 1 locked) by column; n the element count. typedShares:
// the type has no share row, so the shares of the standard elements are typed.
uint8_t ThuCellState(TQXDataObject &line, int column, uint8_t n, bool typedShares = false);
// Whether the volume shares ("ZP") of the n standard elements add up to 100 %: typed shares
// then value the building and the note asking for them goes.
bool ThuTypedSharesComplete(TQXDataObject &data, uint8_t n);

// Appends an edited added construction (owned by the list afterwards): the next free number,
// "%d. %s" of its typed name, its price, icon 4, "S5" only.
void AppendAddedConstruction(TQXDataObject &data, TQXDataObject *line);
// Whether line row is an added construction (number at least n).
bool IsAddedConstruction(TQXDataObject &data, uint16_t row, uint8_t n);
