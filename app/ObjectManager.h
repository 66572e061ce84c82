// The object manager's moves: parcels go between the two lists of one data object, the
// valued "Pozemky" and the auxiliary "Pozemky tmp". Elements are moved, never copied or freed.
#pragma once

#include <cstdint>

class TQXDataObject;

extern const char *const kValuedParcels;     // "Pozemky"
extern const char *const kAuxiliaryParcels;  // "Pozemky tmp"

// Moves the element at index of the list from to the end of the list to; false when there is
// no such element (or either list is missing).
bool MoveSubItem(TQXDataObject &data, const char *from, const char *to, uint16_t index);
// Moves every element of from to the end of to, keeping their order; returns how many moved.
uint16_t MoveAllSubItems(TQXDataObject &data, const char *from, const char *to);
