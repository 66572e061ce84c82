// Building classification (SKP codes up to edition 12, CZCC codes from 13), the index
// coefficient Ki of a class and of a valued object, the bank's Ki, the printed form of a code,
// and the position coefficient K5 with its classes and choice lists. The tables come from the
// decree data files (DecreeTables.h); a code no row carries gives Ki 1.0 and a null text.
//
// Texts: GetSkpText returns a pointer into the loaded tables, which live to the end of the
// process. Every selection table is a TSelItems value owned by the caller.
#pragma once

#include "DecreeTables.h"
#include "SelItems.h"

#include <cstdint>
#include <optional>
#include <vector>

class ILexikon;
class TQXMethod;

// Classification kinds of valued objects (the keys of the code maps).
enum : uint8_t {
    SKP_KIND_BUILDING = 0,
    SKP_KIND_HALL = 1,
    SKP_KIND_HOUSE = 2,
    SKP_KIND_COTTAGE = 3,
    SKP_KIND_GARAGE = 4,
    SKP_KIND_ENGINEERING = 5,
    SKP_KIND_CEMETERY = 6,
    SKP_KIND_OUTBUILDING = 9,
    SKP_KIND_WELL = 10,
    SKP_KIND_OUTDOOR = 11,
    SKP_KIND_POND = 14,
};

// The classification table of D's edition, ended by its end row (only the end row for an
// edition outside 3..16).
const std::vector<TSkpRow> &GetSkpTable(uint8_t D);
// The code map of D's edition (any index outside 3..15 takes edition 16's).
const std::vector<TSkpCodeRow> &GetSkpCodeMap(uint8_t D);

double GetKiForSkpCode(uint8_t D, uint32_t code);
const char *GetSkpText(uint8_t D, uint32_t code);
// Without list: the code of the first matching map row, 0 when none. With a list: every
// matching code in map order; returns the count. 255 in a row matches any key.
uint32_t FindSkpCodes(uint8_t D, uint8_t kind, uint32_t subtype, uint32_t subtype2,
                      std::vector<uint32_t> *list = nullptr);
double GetKiForObjectKind(uint8_t D, uint8_t kind, uint32_t subtype, uint32_t subtype2);
double GetKiOfMethod(const TQXMethod *method, uint32_t code);
// From D 13 the method's "KP.Sel Ki", before that the code map's first code. A "KP.Sel Ki" its
// object's choices do not offer (-1 included) is replaced by the first choice and stored.
uint32_t GetObjectSkpCode(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2);
// Ki of the method's object, of the code GetObjectSkpCode gives.
double ComputeKi(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2);

// The bank's Ki: the options' "Koeficient inflace" (group "Count") while its "Is fixed KI" is
// set, else the table of edition 16 whatever D is. Without options Ki is never fixed.
double GetBankKi(uint8_t D, uint32_t code);
double GetMethodBankKi(const TQXMethod *method, uint32_t code);
double GetObjectBankKi(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2);

// "46.39.99", "46.21.11.1" or "46.21.13.1..1".
TQXString FormatSkpNumber(uint32_t code);
TQXString FormatSkpCode(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2);

// A method's "KP.Sel Ki" that its own choices do not offer becomes their first entry; a method
// without a KP record or without choices keeps what it has. Run on every fresh method.
void OfferedKiChoice(TQXMethod *method);

// The whole classification table of D as a selection table (sentinels included).
TSelItems GetSkpSelItems(uint8_t D);
// The classification choices of the method's object; nothing when it has none.
std::optional<TSelItems> GetObjectSkpSelItems(TQXMethod *method);
// The outdoor-works group of a kind ("Druh") under D, 0 when not listed: the key of outdoor
// works in the code maps. Supplied by the outdoor-works catalogue; without it no group.
using TOutdoorWorksGroupProc = uint8_t (*)(uint8_t D, uint32_t kind);
void SetOutdoorWorksGroupSource(TOutdoorWorksGroupProc proc);

uint8_t GetKiAnnex(uint8_t D);

bool IsInK5ListA(uint32_t territory, uint8_t D);
bool IsInK5ListB(uint32_t territory, uint8_t D);
// K5 class 0..4 (the id of the choice list) of the municipality the lexicon stands on.
uint8_t GetK5Class(const ILexikon &lexicon, uint8_t D);
TSelItems GetK5SelItems(uint8_t D);
// "Koeficient K5" of the document, or in a divided document of the object's part (1.0 when
// the object names no part).
double GetObjectK5(TQXMethod *method);
uint8_t GetK5Annex(uint8_t D);
