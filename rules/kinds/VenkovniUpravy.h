// The decree catalogue of outdoor works (connections, pipes, paved areas, fences, small garden
// structures ...): per entry a unit price, a measuring unit, a group and a lifetime range. The
// catalogue is decree data (upravy_katalog.csv) for the editions 1-2, 3, 4-7, 8-10 and 11-13;
// under any other edition every lookup gives its not-found value.
#pragma once

#include "SelItems.h"

#include <cstdint>
#include <optional>

// The catalogue with its groups as a selection table (ids: the codes, the group sentinels on
// group rows; ends with SEL_TABLE_END); nothing when the edition has no catalogue.
std::optional<TSelItems> GetOutdoorWorksSelItems(uint8_t D);
// Kč per unit; 0 when not found.
double GetOutdoorWorksUnitPrice(uint8_t D, uint32_t code);
// Years; 0 and 100 when the entry is not found or gives none; nothing written when the edition
// has no catalogue.
void GetOutdoorWorksLifetime(uint8_t D, uint32_t code, uint8_t &minimum, uint8_t &maximum);
// Measuring-unit code 1..10; 0 when not found.
uint8_t GetOutdoorWorksUnit(uint8_t D, uint32_t code);
// Group number; 0 when not found.
uint8_t GetOutdoorWorksGroup(uint8_t D, uint32_t code);
// The entry's text (Windows-1250, lives as long as the tables); null when not found.
const char *GetOutdoorWorksName(uint8_t D, uint32_t code);
