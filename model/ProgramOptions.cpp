/*
 * Reaches the shell's option groups through a lookup set at run time, and words the Czech text on
 * the running mode.
 */
#include "ProgramOptions.h"

TQXSeam<TQXDataObject *(*)(uint8_t index)> OptionsGroupLookup;

TQXDataObject *OptionsGroup(uint8_t index)
{
    // An unset seam yields null instead of a call.
    return *OptionsGroupLookup ? OptionsGroupLookup(index) : nullptr;
}

std::string ComparablesOffText(uint32_t mode, const std::string &machineSettings)
{
    return "Databáze cen porovnatelných nemovitostí není v této instalaci zapnuta: hodnota RunningMode v nastavení "
           "počítače je " +
           std::to_string(mode) + ". Správce ji zapne hodnotou 3 (soubor " + machineSettings +
           ", klíč Software\\Korvel\\ValmeroBQ).";
}
