// The version record and "version.ini", which the launcher reads to ask for updates.
#include "ValmeroVersion.h"

#include "AtomicFile.h"
#include "QXException.h"

TValmeroVersion::TValmeroVersion(uint32_t major, uint32_t minor, uint32_t build, const TQXString &name,
                                 uint32_t subnumber)
    : Major(major), Minor(minor), Build(build), Subnumber(subnumber), Name(name)
{
}

// The subnumber is left out when it is 0 or when there is no name: 2, 3, 4, "Beta" and 5 give
// "2.3.4 Beta.5", but without the name just "2.3.4".
TQXString TValmeroVersion::ToString() const
{
    std::string text = std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
    TQXString result(text.c_str());
    if (!Name.IsEmpty()) {
        result += " ";
        result += Name;
        if (Subnumber != 0)
            result += ("." + std::to_string(Subnumber)).c_str();
    }
    return result;
}

std::string TValmeroVersion::ToVersionIni() const
{
    return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build) + ".";
}

const TValmeroVersion &ProgramVersion()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const TValmeroVersion version(1, 11, 40);
    return version;
}

void WriteVersionFile(const std::string &dir, const TValmeroVersion &version)
{
    // The slash is added only where it is missing; an empty folder gives a bare "version.ini",
    // relative to the working directory.
    const std::string path = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + "version.ini";
    const std::string text = version.ToVersionIni();
    std::string error;
    if (!os::WriteFileAtomic(path, text.data(), text.size(), &error))
        throw EFCreateError(Utf8ToQX("Soubor " + path + " nelze vytvořit: " + error));
}
