// Dates of the register's history as the lexicon takes them.
#pragma once

#include "QXDate.h"

#include <cstdint>

namespace lexicontest {

inline int32_t Day(uint16_t y, uint8_t m, uint8_t d)
{
    return TQXDateTime(y, m, d).GetVCLDate();
}

} // namespace lexicontest
