// Number texts of the schema library: a full stop as decimal point on output, a decimal
// comma or point accepted on input, never the process locale.
#pragma once

#include "QXString.h"

namespace XSD {

// Fixed notation with that many decimals (rounded), "-" sign, no thousands separator.
AnsiString FixedPoint(double value, int decimals);
// General notation with six significant digits: "1", "0.01", "1.23457e+06".
AnsiString General6(double value);
// The number at the start of the text ("." decimal point); false when none starts it.
bool ReadNumberPrefix(const AnsiString &text, double &value);
// The whole text as a number after dropping every blank; one decimal comma or point.
bool ReadNumberText(const AnsiString &text, double &value);

}  // namespace XSD
