// Decree editions and the decree index: the byte that carries the edition of the valuation
// decree (1 to 16, bits 0-6) and the bank sub-methodology flag (bit 7) through every rule.
// Comparisons look at bits 0-6 only, so the bank's 141 is edition 13. A descriptor's 255
// means "the document's own edition".
#pragma once

#include "QXDate.h"

#include <cstdint>

class TQXComponent;
class TQXMMethod;
class TQXMethod;
class TQXReview;

constexpr uint8_t VYHLASKA_EDITION_MASK = 0x7F;
constexpr uint8_t VYHLASKA_SUBMETHODOLOGY = 0x80;
// The edition when nothing else tells: the last one.
constexpr uint8_t VYHLASKA_LAST = 16;

inline bool IsVyhlaskaEqual(uint8_t a, uint8_t b)
{
    return (a & VYHLASKA_EDITION_MASK) == (b & VYHLASKA_EDITION_MASK);
}
inline bool IsVyhlaskaAtMost(uint8_t a, uint8_t b)
{
    return (a & VYHLASKA_EDITION_MASK) <= (b & VYHLASKA_EDITION_MASK);
}
inline bool IsVyhlaskaAtLeast(uint8_t a, uint8_t b)
{
    return (a & VYHLASKA_EDITION_MASK) >= (b & VYHLASKA_EDITION_MASK);
}
inline bool IsVyhlaskaBefore(uint8_t a, uint8_t b)
{
    return (a & VYHLASKA_EDITION_MASK) < (b & VYHLASKA_EDITION_MASK);
}
// The tested value first: lo <= a <= hi.
inline bool IsVyhlaskaBetween(uint8_t a, uint8_t lo, uint8_t hi)
{
    return IsVyhlaskaAtLeast(a, lo) && IsVyhlaskaAtMost(a, hi);
}
inline bool IsPlainVyhlaska(uint8_t a)
{
    return (a & VYHLASKA_SUBMETHODOLOGY) == 0;
}
inline bool IsSubmethodologyVyhlaska(uint8_t a)
{
    return (a & VYHLASKA_SUBMETHODOLOGY) != 0;
}
// The whole byte: 32 to 36, the depreciation frame's values without an edition.
inline bool IsVyhlaska32To36(uint8_t a)
{
    return a >= 32 && a <= 36;
}

// Short ("Vyhláška 3") and long ("Vyhláška č. 3/2008 Sb.") names of an edition 1-16 (bits
// 0-6 of the index); null for any other edition.
const char *GetVyhlaskaName(uint8_t index);
const char *GetVyhlaskaDescription(uint8_t index);

// The land and vegetation variants ("Pozemky 5", "Porosty 3") of the decree method of an
// edition 3-13; null for any other edition.
const char *GetVyhlaskaLandVariant(uint8_t index);
const char *GetVyhlaskaVegetationVariant(uint8_t index);

// The edition in force on a date: 1 to 16.
uint8_t GetVyhlaskaForDate(TQXDateTime date);
// The edition of a document: from its methodology's type (129-144), else from the document
// data's "Submetodika" (129-144), else 16; a null document gives 16.
uint8_t GetVyhlaskaOfReview(const TQXReview *review);

// The decree index of a method: its descriptor's byte, or the document's edition when the
// descriptor says 255 (or there is none).
uint8_t GetVyhlaskaOfMethod(const TQXMethod *method);

// What one window of a control's parent chain tells the decree walk.
struct TVyhlaskaWindowInfo {
    enum TKind { Other, DocumentWindow, ObjectWindow } Kind = Other;
    TQXReview *Review = nullptr;  // the document the window shows, or its object's document
    TQXMethod *Method = nullptr;  // the method an object window shows, or null
    TQXComponent *Parent = nullptr;
};
using TVyhlaskaWindowProc = TVyhlaskaWindowInfo (*)(TQXComponent *component);
// Installed by the program, which knows its windows; without it every control gives 16.
void SetVyhlaskaWindowProc(TVyhlaskaWindowProc proc);

// The edition for a control: the first document window up its chain gives its document's
// edition; an object window gives its method's descriptor index unchanged (bit 7 included)
// unless that is 255, then its document's edition; no such window: 16.
uint8_t GetVyhlaskaOfControl(TQXComponent *control);

// Decree-method singletons of editions 3 to 13, created and registered on first request
// with their sixteen variants, which must be registered before.
TQXMMethod *GetVyhlaska279Method();
TQXMMethod *GetVyhlaska127Method();
TQXMMethod *GetVyhlaska173Method();
TQXMMethod *GetVyhlaska338Method();
TQXMMethod *GetVyhlaska325Method();
TQXMMethod *GetVyhlaska540Method();
TQXMMethod *GetVyhlaska452Method();
TQXMMethod *GetVyhlaska640Method();
TQXMMethod *GetVyhlaska617Method();
TQXMMethod *GetVyhlaska76Method();
TQXMMethod *GetVyhlaska3Method();
