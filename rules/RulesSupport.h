// Small helpers the valuation rules share: the edition of a decree byte and the parts of a
// divided document.
#pragma once

#include <cstdint>
#include <initializer_list>

class TQXDataClass;
class TQXDataObject;
class TQXMethod;
class TQXMethodDesc;

// The edition (low seven bits) of D when it lies in lo..hi, else fallback.
inline uint8_t EditionIn(uint8_t D, uint8_t lo, uint8_t hi, uint8_t fallback)
{
    const uint8_t e = D & 0x7F;
    return e >= lo && e <= hi ? e : fallback;
}

// True when the method's document is divided into parts ("Druh casti" 2).
bool IsDividedReview(const TQXMethod *method);
// A whole-number item of the method's document data, whatever width its methodology declares
// ("Typ stavby" is a dword in the bank's document); 0 without document or item.
uint32_t DocumentNumber(const TQXMethod *method, const char *item);
// The data of the part the method's object names in a divided document; null when the
// document is not divided, for "Part index" -1 and for an index that names no part (both
// mean "no part").
TQXDataObject *ObjectPartData(const TQXMethod *method);
// Whether a Double has a value (NaN is none).
inline bool HasValue(double v)
{
    return v == v;
}

// The income approach's descriptors of costs for depreciation, under which the cost
// computations leave KP out; the income approach marks them when it builds them.
void MarkIncomeDescriptor(const TQXMethodDesc *descriptor);
// True for a method under a marked descriptor, otherwise flag.
bool IsVynosAdminMethod(const TQXMethod *method, bool flag);

// Makes and registers data classes one at a time, in the order given. A class's item table is
// filled when the class is made, and an item naming its list's or object's class by
// FindDataClass finds only a class registered before: so each class comes after the classes
// it names.
void RegisterDataClassesInOrder(std::initializer_list<TQXDataClass &(*)()> makers);
