// The facet prototypes from which tables build their restriction chains, the two standard
// chains and the texts the exporter puts around facet messages.
#pragma once

#include "Xsdrestriction.h"

namespace XSD {

// Prototypes; a chain is built by calling them: minIncl(1.0) | maxIncl(10.0).
extern TEMPMaxLen maxLen;
extern TEMPMaxTextLen maxTextLen;
extern TEMPMinLen minLen;
extern TEMPMinExcl minExcl;
extern TEMPFracDigits fracDigits;
extern TEMPMinIncl minIncl;
extern TEMPMaxExcl maxExcl;
extern TEMPMaxIncl maxIncl;
extern TEMPLength length;
extern TEMPTotalDgts totalDgts;
extern TEMPEnum tEnum;
extern TEMPPattern tPattern;

// New chains 1 to 2^31 - 1 and 1 to 2^63, their links in the garbage list.
Restriction *PosInt();
Restriction *PosLong();

// The standard chains, owned copies that live for the whole process (EmptyGarbage does
// not reach them).
Restriction *pPosInt();
Restriction *pPosLong();

// "zadaná hodnota neodpovídá její specifikaci podle banky.\n"
const char *SpecMismatchText();
// "Pro odeslání prosím upravte tuto hodnotu."
const char *PleaseCorrectText();

}  // namespace XSD
