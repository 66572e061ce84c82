// The comparative frame's own computations: the coefficient definitions shared by every
// comparable (predefined sets, numbering "K1".."K12" kept when lines come and go), a comparable's
// overall coefficient and adjusted unit price as the frame and the comparable dialog derive them,
// the justification collected from the coefficients, and the areas taken from the valuation of
// the objects. The value itself is the method's computation (PorovTrh.h).
#pragma once

#include "QXHooks.h"

#include <cstdint>
#include <string>

class TQXDataObject;
class TQXReview;

// The most coefficient definitions a method has.
inline constexpr uint16_t kMaxCoefficients = 12;

enum class TCoefficientSet : uint8_t { Buildings, Units, Land };
// The (Id, name) pairs of a predefined set, ended by a pair with a null Id (names in Windows-1250).
struct TCoefficientPair {
    const char *Id;
    const char *Name;
};
const TCoefficientPair *PredefinedCoefficientSet(TCoefficientSet set);
// The set the frame's "Předdefinované koeficienty" applies for a property-type group
// (PTG_*); false for the groups without one.
bool CoefficientSetForGroup(uint32_t group, TCoefficientSet &set);

// Replaces the definitions and every comparable's coefficients by the set: each comparable's
// "KC" becomes 1 and "UCena" its "JCena". Nothing happens (false) when more than one
// coefficient is defined.
bool ApplyCoefficientSet(TQXDataObject &input, TCoefficientSet set);
// Has the comparison's computation give the buildings set to a comparison with at most one
// coefficient defined, the set a new comparison's page starts from.
void InstallDefaultCoefficients();
// A definition line inserted at index (already in "Koeficienty"): its "Id" is "K" + the new
// count, and every comparable gets a coefficient with that "Id" (value 1) at the same index.
void CoefficientInserted(TQXDataObject &input, uint16_t index);
// A definition line deleted at index (already gone from "Koeficienty"): the definitions and
// every comparable's coefficients from index on are renumbered, the comparable's coefficient
// at index is freed.
void CoefficientDeleted(TQXDataObject &input, uint16_t index);
// Definition row changed: every comparable's coefficient row takes its "Nazev" and "Id".
void CoefficientChanged(TQXDataObject &input, uint16_t row);
// Lines 0 and 1 hold the two coefficients the method cannot do without.
inline bool MayDeleteCoefficient(int32_t row) { return row >= 2; }

// A new comparable appended to "Seznam" with a copy of every definition (value 1).
TQXDataObject *AppendComparable(TQXDataObject &input);
// A cell of the comparables sheet changed: a typed "KC" (kcTyped) adjusts "UCena" only,
// another cell makes "KC" the quotient of the coefficients first; "UCena" to hundredths.
void ComparableChanged(TQXDataObject &comparable, bool kcTyped);

// The comparable dialog: "KC" to hundredths from the coefficients (stored; returned).
double DialogCoefficientChanged(TQXDataObject &comparable);
// The item ("Plocha" or "OP") a price is divided by for a basis ("Typ srovnani").
const char *PriceBasisItem(uint8_t basis);
// A price or area typed in the dialog: "JCena" and "UCena" to hundredths when the area is a
// usable one (at least 1 in absolute value) and the price has a value; false when left as
// they were.
bool DialogUnitPrice(TQXDataObject &comparable, double price, double area);
// "KC" typed in the dialog: "UCena" to hundredths when "JCena" has a value.
void DialogKcTyped(TQXDataObject &comparable, double kc);
// "Nazev - Popis; " of every coefficient with a reason, in order.
std::string CoefficientJustification(TQXDataObject &comparable);

// The longest "Dispozice" the frame takes.
inline constexpr size_t kMaxDispositionChars = 10;
// Whether a typed "Dispozice" (Windows-1250) may be stored.
bool DispositionFits(const char *cp1250);

// The text-store category of the comparative frames' rich texts.
inline constexpr uint16_t kComparativeTextContext = 406;

// Whether a document is of the bank's internal variant (which offers the verbal comparison and
// the hand-set value): the bank's registration answers; without an answer it is not.
TQXSeam<bool (*)(TQXReview *)> &InternalReviewHook();
bool IsInternalComparativeReview(TQXReview *review);
