// Commands of the report template language and their decoder.
//
// A template is an RTF document whose commands are hidden text; one run of hidden
// characters may hold several commands one after another. DecodeCommand cuts one
// command from the front of such a run into a TBookMarkItem. The language is
// described in docs/report.md.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Command kinds (TBookMarkItem::Kind).
enum : uint8_t {
    TPC_FIELD = 1,
    TPC_SUFFIX = 2,
    TPC_CHECK = 3,
    TPC_IF = 4,
    TPC_ELSE = 5,
    TPC_ENDIF = 6,
    TPC_FOR = 7,
    TPC_ENDFOR = 8,
    TPC_FUNC = 9,
    TPC_INCLUDE = 10,
    TPC_MARK = 11,
    TPC_SYMBOL = 12,
    TPC_ENDTEMPLATE = 13,
    TPC_INDEX = 14,
    TPC_COMMENT = 15,
    TPC_NONE = 255,
};

// Field flags (TBookMarkItem::Flags of a TPC_FIELD).
enum : uint32_t {
    FF_SMALL_LETTER = 0x0001, // l
    FF_CAPITAL_LETTER = 0x0002, // L
    FF_MONEY = 0x0004,        // -
    FF_FIRST_CAPITAL = 0x0008, // c
    FF_ALL_CAPITALS = 0x0010, // C
    FF_WORDS = 0x0020,        // w
    FF_WORDS_CAPITAL = 0x0040, // W
    FF_ABSOLUTE = 0x0080,     // a
    FF_SIGN = 0x0100,         // s
    FF_OPPOSITE_SIGN = 0x0200, // n
    FF_DECIMALS = 0x0400,     // 0-9, Param = the digit
    FF_JOIN = 0x0800,         // j, Arg1 = the join text
    FF_ZERO_EMPTY = 0x1000,   // z
    FF_NO_THOUSANDS = 0x2000, // t
    FF_ROMAN = 0x4000,        // R
};

// Check modes (Flags of a TPC_CHECK).
enum : uint32_t { CHK_NONZERO = 1, CHK_EQUAL = 2, CHK_BIT_SET = 3, CHK_BIT_CLEAR = 4 };

// The texts of a command are Windows-1250 bytes; absent ones are empty optionals.
using TBMText = std::optional<std::string>;

// One decoded command.
struct TBookMarkItem {
    int32_t Number = -1;
    uint8_t Kind = TPC_NONE;
    uint32_t Flags = 0;      // field flags, check mode, or the variant of other kinds
    int32_t Param = -1;      // decimals, check number N, or the position of the linked end marker
    int32_t LinkMarker = 0;  // marker number of the linked else/endif/endfor; 0 = not linked
    TBMText Name, Arg1, Arg2, Arg3;

    const char *NameStr() const { return Name ? Name->c_str() : nullptr; }
    const char *Arg1Str() const { return Arg1 ? Arg1->c_str() : nullptr; }
    const char *Arg2Str() const { return Arg2 ? Arg2->c_str() : nullptr; }
    const char *Arg3Str() const { return Arg3 ? Arg3->c_str() : nullptr; }
};

// Decodes one command from the front of text and removes its characters; consumed is
// set to their number. Null (text and consumed unchanged) when the text is empty or
// begins with no command.
std::unique_ptr<TBookMarkItem> DecodeCommand(TQXString &text, unsigned long &consumed);

// One name at the cursor: leading blanks skipped, up to (not including) the end or
// one of , ] ( ) |. The cursor stops on the terminator.
std::string _GetString(const char *&cursor);
// Field flags at the cursor, up to "]" or the first character that is no flag.
void _DecodeFieldFlag(const char *&cursor, TBookMarkItem &item);

// The code a marker carries for a command number: five characters, least significant
// first, each 33 + a base-222 digit.
std::string EncodeMarkerCode(uint32_t number);
// The number back; reading stops early at a NUL.
uint32_t DecodeMarkerCode(const char *code);
