// Reading and writing "version.ini".
#include "VersionFile.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "Streams.h"

#include <cstring>

namespace
{
// The reader's buffer is 128 zero-filled bytes, so a text is at most 127 bytes long.
constexpr int64_t kMaxVersionText = 127;
} // namespace

std::string LauncherDataDir()
{
    return os::UserDataDir();
}

std::string VersionFilePath()
{
    return LauncherDataDir() + "/version.ini";
}

std::string VersionFileText(const TValmeroVersion &version)
{
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Build) + ".";
}

bool WriteVersionFile(const std::string &path, const TValmeroVersion &version, std::string *error)
{
    const std::string text = VersionFileText(version);
    return os::WriteFileAtomic(path, text.data(), text.size(), error);
}

TValmeroVersion ReadInstalledVersion(const std::string &path)
{
    char buffer[kMaxVersionText + 1] = {};
    {
        TFileStream file(path, fmOpenRead);
        int64_t got = 0;
        while (got < kMaxVersionText) {
            const int64_t n = file.Read(buffer + got, kMaxVersionText - got);
            if (n <= 0)
                break;
            got += n;
        }
    }
    TValmeroVersion version;
    version.Parse(TQXString(buffer));
    return version;
}
