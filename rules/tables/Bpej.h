// The base price of agricultural land by its soil-quality unit (BPEJ, a five-digit code).
// The prices are decree data (bpej.csv: the table of each edition; bpej_pevne.csv: prices an
// edition fixes over its table).
#pragma once

#include <cstdint>

// Writes the price per m2 of the code under D and returns null; for a code the edition does
// not list writes 0 and returns the message "BPEJ nenalezena." (Windows-1250, static).
const char *GetBpejBasePrice(uint8_t D, int32_t code, double &price);
