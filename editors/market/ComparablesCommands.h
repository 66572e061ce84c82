// The comparative frame's exchange with the comparables database: a search with criteria taken
// from the valued property whose chosen results become comparables, and the database card of
// the valued property built from the appraisal document. The database, its search and card
// windows and its record classes come with the database; it hands them in through
// ComparablesDatabase(), which the frame's commands use (disabled while nothing is set).
#pragma once

#include "QXHooks.h"

#include <cstdint>
#include <string>

class TQXDataObject;
class TQXReview;

struct TComparablesDatabase {
    // A new search request (its criteria items and the result list "Seznam"); null: no database.
    TQXDataObject *(*NewSearch)() = nullptr;
    // Shows the search window modally on the request; the user ticks "Vyber" of the results.
    void (*ShowSearch)(TQXDataObject &search) = nullptr;
    // A new card of the database.
    TQXDataObject *(*NewCard)() = nullptr;
    // Shows the card window modally: mode 0 a new property (its command stores the card),
    // 1 an edited one, 2 view only. The card is edited in place; true when it closed with OK
    // (stored or accepted), false when it was closed otherwise.
    bool (*ShowCard)(TQXDataObject &card, int mode) = nullptr;
};
TQXSeam<TComparablesDatabase> &ComparablesDatabase();
// Whether a database is handed in (the commands are offered only then).
bool HasComparablesDatabase();
// Why the database's commands are greyed (UTF-8, for their status tips): the running mode of
// the machine's settings or a program without the database; empty when they can be used.
std::string ComparablesUnavailableText();

// The database's property type of a bank property type ("Typ nemovitosti"): internal codes
// as their ordinary code, the commercial and other types "Ostatní" (8).
uint32_t MapPropertyTypeToDbType(uint32_t bankType);

// Search criteria from the document and the method input.
void FillSearchCriteria(TQXReview &review, TQXDataObject &input, TQXDataObject &search);
// Every result of the search's "Seznam" with "Vyber" becomes a comparable of input (from its
// "Detail" card, else from the row): price from the purchase price (at least 1 Kč) else the
// usual one, area, land area, locality and a copy of every coefficient definition. The
// results are taken out of the search without being freed (their owner is the database);
// returns how many were added.
uint16_t TakeSearchResults(TQXDataObject &input, TQXDataObject &search);

// "Pripojky" of the card from the document's "Druh pripojky": bits 10-13 also set bits 0-3.
uint32_t CardConnections(uint32_t druhPripojky);
// How many files a photo page of the layout ("Druh podkladu") holds.
uint16_t PhotosOfLayout(uint32_t layout);
// The disposition text of a selection id (Windows-1250); null for an unknown id.
const char *DispositionText(uint32_t id);

// The card of the valued property: what the document, the method input and the first methods
// of the buildings and land sections say. today is the date text of the record. A construction
// year that is no whole number leaves "Rok vystavby" empty.
void BuildValuedPropertyCard(TQXReview &review, TQXDataObject &input, TQXDataObject &card, const std::string &today);
// A card of a comparable for the card window (view only): items by name and the card's own
// names of name, land area, counted area and prices.
void BuildComparableCard(TQXDataObject &comparable, TQXDataObject &card);
