// The search for comparables that the comparative approach opens: what the search window shows
// for a range and a property type, the search itself, and the full cards of the rows.
//
// Result rows of a local search are the store's own records; rows of a deposit search, and the
// cards loaded for them, belong to this module until the next search window opens (the caller
// takes the chosen rows out of "Seznam" without freeing them, TakeSearchResults).
#pragma once

#include <cstddef>
#include <cstdint>

class TQXDataObject;
struct SelItem;

// Which place controls a search range ("Typ vyhledavani") enables; the street, house numbers
// and distance are shown only for range 8.
struct TDpnPlaceLook {
    bool Kraj = false, Okres = false, Obec = false, KU = false, Street = false;
};
TDpnPlaceLook DpnPlaceLook(uint32_t range);

// The attribute panel of a property type. Label texts null: unchanged.
struct TDpnAttributeLook {
    const SelItem *Kinds = nullptr;
    // construction, state and the usable area (label and edit)
    bool Attributes = true;
    const char *AreaLabel = nullptr;
    bool BuiltUp = false;
    const char *BuiltUpLabel = nullptr;
    bool LandArea = false;
    // the count panel: shown, hidden, or as it was (land)
    enum TCount : uint8_t { Hidden, Shown, Unchanged } Count = Hidden;
    const char *CountLabel = nullptr;
};
TDpnAttributeLook DpnAttributeLook(uint32_t propertyType);

// Takes every row out of "Seznam" without freeing it (the store's records stay the store's).
void EmptyDpnResults(TQXDataObject &search);

// Fills "Seznam" from the local store (local-store mode) or the deposit; false when the deposit
// search failed (its message shown by the client). The local search's wait window is the UI's.
bool RunDpnSearch(TQXDataObject &search);

// The full card of a row: its "Detail", else read from the store or loaded from the deposit and
// attached as "Detail"; null when there is none (the row stands for itself).
TQXDataObject *DpnRowDetail(TQXDataObject &row);

// "Ok" of the search window: every chosen row without a full card gets one, from the store's
// item file or, in deposit mode, loaded from the deposit behind one wait window; a card that
// cannot be had leaves its row as it is. Returns the number attached.
uint16_t AttachDpnDetails(TQXDataObject &search);

// Frees the deposit rows and cards of earlier searches (a new search window opens, program end).
void FreeDpnSearchResults();
// How many deposit rows and cards the module holds (for tests).
std::size_t DpnSearchResultsHeld();
