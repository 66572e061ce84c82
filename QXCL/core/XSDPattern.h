// Regular-expression matching for schema patterns and the e-mail check.
//
// Patterns use the Perl-compatible syntax of Boost.Regex and are matched on the
// Windows-1250 bytes of the value. The pattern compiled last is kept (per thread) for the
// next call with the same pattern; nothing else is kept.
#pragma once

#include "QXString.h"

namespace XSD {

// True when the pattern matches a leading part of the value (the whole value included).
// Throws EQXException when the pattern does not compile or the match runs out of resources.
bool MatchPattern(const TQXString &pattern, const TQXString &value);

// True only when the pattern matches the whole value. Same failures.
bool MatchWholePattern(const TQXString &pattern, const TQXString &value);

}  // namespace XSD
