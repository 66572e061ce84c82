// TValmeroVersion: a program version (major, minor, build, subnumber, edition name) as both
// programs name it, and Valmero's own.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <string>

class TValmeroVersion {
public:
    // the name comes before the subnumber
    TValmeroVersion(uint32_t major, uint32_t minor, uint32_t build, const TQXString &name = TQXString(),
                    uint32_t subnumber = 0);

    // "1.11.40"; with a name " Beta", and then ".3" for a subnumber (never without a name).
    TQXString ToString() const;
    // The text of "version.ini": each number followed by a dot ("1.11.40."), nothing else.
    std::string ToVersionIni() const;

    uint32_t Major, Minor, Build, Subnumber;
    TQXString Name;
};

// Valmero's own version.
const TValmeroVersion &ProgramVersion();

// Rewrites "version.ini" in the folder (through a temporary file and a rename). Throws
// EFCreateError with the cause when it cannot be written.
void WriteVersionFile(const std::string &dir, const TValmeroVersion &version);
