// The converter library of the older program (documents and the comparables database both go
// through it), looked for only in the program's own library folder
// (<program folder>/../lib/valmero) by absolute path.
#pragma once

#include <string>

// "" when the program's path is unknown.
std::string OldConverterPath();

// The loaded library, freed with the object.
class TOldConverter {
public:
    // Throws EQXException "chyba ValOldReader.dll" when the library cannot be loaded.
    TOldConverter();
    ~TOldConverter();
    TOldConverter(const TOldConverter &) = delete;
    TOldConverter &operator=(const TOldConverter &) = delete;

    // The export of that name, or null.
    void *Symbol(const char *name) const;

private:
    void *FLibrary = nullptr;
};
