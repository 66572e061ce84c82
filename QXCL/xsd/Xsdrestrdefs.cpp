#include "Xsdrestrdefs.h"

namespace XSD {

TEMPMaxLen maxLen;
TEMPMaxTextLen maxTextLen;
TEMPMinLen minLen;
TEMPMinExcl minExcl;
TEMPFracDigits fracDigits;
TEMPMinIncl minIncl;
TEMPMaxExcl maxExcl;
TEMPMaxIncl maxIncl;
TEMPLength length;
TEMPTotalDgts totalDgts;
TEMPEnum tEnum;
TEMPPattern tPattern;

Restriction *PosInt()
{
    return &(*minIncl(1.0) | *maxIncl(2147483647.0));
}

Restriction *PosLong()
{
    return &(*minIncl(1.0) | *maxIncl(9223372036854775808.0));
}

// Built from links of their own rather than through the prototypes: the element tables
// ask for them while the program's static objects are still being constructed.
Restriction *pPosInt()
{
    TEMPMinIncl low(1.0, nullptr, AnsiString());
    TEMPMaxIncl high(2147483647.0, nullptr, AnsiString());
    static Restriction chain(low | high);
    return &chain;
}

Restriction *pPosLong()
{
    TEMPMinIncl low(1.0, nullptr, AnsiString());
    TEMPMaxIncl high(9223372036854775808.0, nullptr, AnsiString());
    static Restriction chain(low | high);
    return &chain;
}

const char *SpecMismatchText()
{
    return "zadaná hodnota neodpovídá její specifikaci podle banky.\n"_cz;
}

const char *PleaseCorrectText()
{
    return "Pro odeslání prosím upravte tuto hodnotu."_cz;
}

}  // namespace XSD
