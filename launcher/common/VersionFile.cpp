// Reading and writing "version.ini".
#include "VersionFile.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "Streams.h"

#include <algorithm>

// Keeps the installed version as a short text in the user-data folder and reads it back into a
// record. The writer replaces the file through the atomic writer; the reader collects a bounded
// number of bytes and hands them to ParseVersionFile, which leaves judging the text to
// TValmeroVersion::Parse. A bad text therefore shows up as an empty record.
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
    // Name and Subnumber are not written, so a record read back has subnumber 0.
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Build) + ".";
}

bool WriteVersionFile(const std::string &path, const TValmeroVersion &version, std::string *error)
{
    const std::string text = VersionFileText(version);
    return os::WriteFileAtomic(path, text.data(), text.size(), error);
}

TValmeroVersion ParseVersionFile(const std::string &bytes)
{
    const std::string text = bytes.substr(0, std::min(bytes.size(), kMaxVersionText));
    TValmeroVersion version;
    // Without a NUL, find gives npos and substr keeps the whole text.
    version.Parse(TQXString(text.substr(0, text.find('\0')).c_str()));
    return version;
}

TValmeroVersion ReadInstalledVersion(const std::string &path)
{
    std::string bytes(kMaxVersionText, '\0');
    int64_t got = 0;
    {
        TFileStream file(path, fmOpenRead);
        // A read may return fewer bytes than asked for, so reading goes on until the buffer is
        // full or a read returns 0 or less.
        while (got < static_cast<int64_t>(kMaxVersionText)) {
            const int64_t n = file.Read(bytes.data() + got, static_cast<int64_t>(kMaxVersionText) - got);
            if (n <= 0)
                break;
            got += n;
        }
    }
    // Cuts off the zero bytes that the reads did not fill.
    bytes.resize(static_cast<size_t>(got));
    return ParseVersionFile(bytes);
}
