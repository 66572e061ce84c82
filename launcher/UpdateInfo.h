// The update description "Update.info" and the folder the update files live in.
//
// "Update.info" is a text of lines (CR LF, LF or CR end a line), Windows-1250:
//   line 1     the header "#!KORVEL/VALMERO_V3/UPDATE_INFO" (tested when it comes from the
//              server, where it must be the very first bytes)
//   line 2     the version of the update (TValmeroVersion text)
//   line 3     free text, not read
//   line 4 ... the change list, one entry a line
// A description with fewer than three lines or a version that does not parse is refused.
#pragma once

#include "QXString.h"
#include "ValmeroVersion.h"

#include <string>
#include <vector>

inline constexpr char kUpdateInfoHeader[] = "#!KORVEL/VALMERO_V3/UPDATE_INFO";
inline constexpr char kUpdateInfoName[] = "Update.info";
inline constexpr char kUpdateExeName[] = "Update.exe";
// The installer's detached signature, served and kept beside it (see docs/launcher.md).
inline constexpr char kUpdateSignatureName[] = "Update.exe.sig";
// The public key an installer must be signed with, shipped in the program data folder.
inline constexpr char kUpdateKeyName[] = "UpdateKey.pem";
// A signature is a few hundred bytes; anything larger is not one.
inline constexpr size_t kMaxSignatureBytes = 16 * 1024;
// A description is a short text; anything larger is not one and is not read whole.
inline constexpr size_t kMaxUpdateInfoBytes = 1 << 20;

struct TUpdateInfo {
    TValmeroVersion Version;
    std::vector<TQXString> Changes;
};

enum class TUpdateInfoCheck { Ok, NoHeader, TooShort, BadVersion };

std::vector<std::string> SplitLines(const std::string &text);
// The file's bytes, at most kMaxUpdateInfoBytes and a block more; "" when it cannot be read.
std::string ReadUpdateInfoFile(const std::string &path);
TUpdateInfoCheck ParseUpdateInfo(const std::string &text, bool requireHeader, TUpdateInfo &info);

// The per-user folder of the downloaded update: LauncherDataDir() + "/update". Only the user
// may write it, since the launcher runs the installer found there.
std::string UpdateDir();
// Creates the folder (mode 0700) when missing; false when it cannot be had or is not the
// user's own folder closed to others.
bool EnsurePrivateUpdateDir(const std::string &dir);
// The folder is the user's own, not a link, and nobody else may write it.
bool IsPrivateUpdateDir(const std::string &dir);
// A regular file owned by the user (not a link) at path.
bool IsOwnRegularFile(const std::string &path);

// The PEM texts of the key files that can be read (each at most 64 KiB).
std::vector<std::string> ReadUpdateKeys(const std::vector<std::string> &keyFiles);
// The installer in dir verifies against its signature file beside it and one of the keys.
bool InstallerSignatureVerifies(const std::string &dir, const std::vector<std::string> &keyFiles);
// Removes the installer and its signature.
void RemoveInstaller(const std::string &dir);
