// The program's options as logic below the shell reads them. The options object (DC_OPTIONS,
// app/volby.h) belongs to the shell, which hands in the lookup of its groups at start-up, so a
// feature's logic reads a setting without linking the shell.
#pragma once

#include "QXHooks.h"

#include <cstdint>
#include <string>

class TQXDataObject;

// Group indexes of the options object.
enum : uint8_t {
    OG_ALL = 0,
    OG_ADRESAR = 1,
    OG_PROGRAM = 2,
    OG_PAGE = 3,
    OG_PRINT = 4,
    OG_USER = 5,
    OG_USER2 = 6,
    OG_COUNT = 7,
    OG_COLOR = 8,
    OG_VARNESA = 9,
    OG_KOMUNIKACE = 10,
    OG_ZNALECKY_DENIK = 11,
    OG_DPN = 12,
    OG_LAST = 12,
};

// The shell's lookup of the group of an index (0: the whole object); null for an unknown
// index. Nothing is set until the shell registers its options.
extern TQXSeam<TQXDataObject *(*)(uint8_t index)> OptionsGroupLookup;

// The group through the lookup; null while no lookup is set.
TQXDataObject *OptionsGroup(uint8_t index);

// Why the comparables database cannot be used in the running mode (UTF-8, for a disabled
// command's status tip): the machine setting that decides it and how an administrator
// changes it; machineSettings is the file that holds that setting.
std::string ComparablesOffText(uint32_t mode, const std::string &machineSettings);
