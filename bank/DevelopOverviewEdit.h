// The family-house and land overview's logic ("Develop" of the bank document): the numbering
// of its rows, the parcels taken from the property identification and the valuation objects
// rebuilt per house type; and the price of a garage or non-residential unit type from its
// comparables. The page and the dialogs are in bank/ui (MBQPrehledRD.h,
// MBQPrehledJednotekTypy.h).
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXReview;

// "Base index typy", "Base index domy", "Base index pozemky" of the lists "TypyRD", "Domy",
// "Pozemky".
const char *BQDevelopCounterName(const char *list);
// A row just added to the list: the list's counter goes one up and becomes its "Index".
void InitNewBQDevelopRow(TQXDataObject &develop, const char *list, TQXDataObject &row);
// The parcels of the property identification marked for the valuation (of the first
// ownership sheet, of all when "Multi LV" is set) appended to "Pozemky", numbered as added
// rows; the count added.
uint32_t TakeBQDevelopParcels(TQXDataObject &documentData, TQXDataObject &develop);
// The parcel number as the overview shows it: "123", "123/4", "123/4.2".
void FormatBQParcelNumber(const TQXDataObject &parcel, TQXDataObject &row);
// Replaces the review's objects by three per house type (the sections "SG_OBJEKTY",
// "SG_POROVNANI", "SG_VYNOSY", named after the type); false when the methodology lacks one of
// the sections (nothing is changed then).
bool RebuildBQDevelopObjects(TQXReview &review, const TQXDataObject &develop);

// A VAT rate a type row may hold: 0 to 100 %.
bool IsBQVatRate(double rate);

// "JC", "KC" and "UJC" of a comparable of a garage type (price per piece) or of a
// non-residential type (price per m²).
void ComputeBQTypeComparable(TQXDataObject &comparable, bool garages);
// The type's "UJC": the average "UJC" of its comparables, rounded to hundredths; those without
// one count in the divisor only; 0 without comparables.
void ComputeBQTypeAverage(TQXDataObject &type);
