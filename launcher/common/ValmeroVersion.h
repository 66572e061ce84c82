// TValmeroVersion: the version record both programs name a program version with.
//
// Valmero writes its own version into "version.ini" at every start; the launcher reads that
// file and the update description "Update.info" into records and compares them.
#pragma once

#include "QXString.h"

#include <cstdint>

class TValmeroVersion
{
  public:
    TValmeroVersion() = default;
    // Note the order: the name comes before the subnumber.
    TValmeroVersion(uint32_t major, uint32_t minor, uint32_t build, const TQXString &name = TQXString(),
                    uint32_t subnumber = 0);

    // Fills the record from the characters first..last (1-based, inclusive) of text. Never
    // fails: an invalid text leaves the major number 0. Accepted forms: "1.11.40", "1.11.40."
    // or "1.11.40/", and "1.11.40." followed by "\"name\":3" (edition name and subnumber).
    // A number that does not fit 32 bits makes the text invalid rather than wrapping.
    void Parse(const TQXString &text, uint32_t first, uint32_t last);
    // The whole text.
    void Parse(const TQXString &text);

    static bool IsEmpty(const TValmeroVersion &v) { return v.Major == 0; }
    // The four numbers; the edition name is not compared.
    static bool IsEqual(const TValmeroVersion &a, const TValmeroVersion &b);
    // a sorts before b by major, minor, build, then subnumber.
    static bool IsOlder(const TValmeroVersion &a, const TValmeroVersion &b);
    static bool IsNewer(const TValmeroVersion &a, const TValmeroVersion &b);
    // "1.11.40"; with an edition name "1.11.40 test", and a subnumber "1.11.40 test.3".
    // A subnumber without a name is not shown.
    static TQXString ToString(const TValmeroVersion &v);

    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Build = 0;
    uint32_t Subnumber = 0;
    TQXString Name;
};

// Valmero's own version.
const TValmeroVersion &ProgramVersion();
