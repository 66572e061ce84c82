// Reading the update description; the private update folder.
#include "UpdateInfo.h"

#include "AtomicFile.h"
#include "Signature.h"
#include "System.h"
#include "VersionFile.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// Turns the text of an update description into a record and decides whether the files in the
// update folder may be used. SplitLines cuts the raw text into lines, and ParseUpdateInfo takes
// the version and the change list from them by position. The folder checks test type, owner and
// write permission, and the installer is then checked against its signature and the keys that
// could be read. No state is kept between calls, so each check looks at the disk afresh.
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one line end, while blank lines are kept: "a", CR LF, LF, "b" gives
            // "a", "" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    // Text that ends with a line end gets no extra empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string ReadUpdateInfoFile(const std::string &path)
{
    // a longer file is not an update description: its text is refused as empty
    std::string text;
    os::ReadWholeFile(path, text, kMaxUpdateInfoBytes + 1);
    return text;
}

TUpdateInfoCheck ParseUpdateInfo(const std::string &text, bool requireHeader, TUpdateInfo &info)
{
    info = {};
    // Only the leading bytes are compared, without the literal's NUL; a text shorter than the
    // header compares unequal.
    if (requireHeader && text.compare(0, sizeof kUpdateInfoHeader - 1, kUpdateInfoHeader) != 0)
        return TUpdateInfoCheck::NoHeader;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 3)
        return TUpdateInfoCheck::TooShort;
    info.Version.Parse(TQXString(lines[1]));
    if (TValmeroVersion::IsEmpty(info.Version))
        return TUpdateInfoCheck::BadVersion;
    for (size_t i = 3; i < lines.size(); ++i)
        info.Changes.emplace_back(lines[i]);
    return TUpdateInfoCheck::Ok;
}

std::string UpdateDir()
{
    return LauncherDataDir() + "/update";
}

bool IsPrivateUpdateDir(const std::string &dir)
{
    struct stat st {
    };
    // 022 are the write bits of group and others: 0755 passes, 0775 leaves 020 and fails.
    return os::System().Stat(dir, st, false) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 022) == 0;
}

bool EnsurePrivateUpdateDir(const std::string &dir)
{
    // The second test matters for a folder that already existed, perhaps with another owner or
    // wider rights.
    return os::MakePrivateFolder(dir) && IsPrivateUpdateDir(dir);
}

bool IsOwnRegularFile(const std::string &path)
{
    struct stat st {
    };
    return os::System().Stat(path, st, false) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

std::vector<std::string> ReadUpdateKeys(const std::vector<std::string> &keyFiles)
{
    std::vector<std::string> keys;
    for (const std::string &file : keyFiles) {
        std::string pem;
        // Unreadable files are skipped, so the list may be shorter than keyFiles, or empty.
        if (!file.empty() && os::ReadWholeFile(file, pem, 64 * 1024))
            keys.push_back(std::move(pem));
    }
    return keys;
}

bool InstallerSignatureVerifies(const std::string &dir, const std::vector<std::string> &keyFiles)
{
    std::string signature;
    if (!os::ReadWholeFile(dir + "/" + kUpdateSignatureName, signature, kMaxSignatureBytes))
        return false;
    return crypto::VerifyDetachedFile(dir + "/" + kUpdateExeName, signature, ReadUpdateKeys(keyFiles)) ==
           crypto::TSignatureCheck::Ok;
}

// The description stays; without the installer CheckReadyUpdate no longer offers it.
void RemoveInstaller(const std::string &dir)
{
    os::System().Remove(dir + "/" + kUpdateExeName);
    os::System().Remove(dir + "/" + kUpdateSignatureName);
}
