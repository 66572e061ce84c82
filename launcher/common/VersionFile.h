// "version.ini": the installed version, written by Valmero at every start and read by the
// launcher before it asks the update server.
//
// Layout: major, minor and build in decimal, each followed by a dot, nothing else (no line
// end, no NUL), e.g. the eight bytes "1.11.40.". A reader takes at most the first 127 bytes
// and the text up to the first NUL byte among them; a longer file is not a version file.
#pragma once

#include "ValmeroVersion.h"

#include <cstddef>
#include <string>

// The reader's buffer is 128 zero-filled bytes, so a text is at most 127 bytes long; no
// version text comes near it ("65535.65535.65535." is 18).
inline constexpr std::size_t kMaxVersionText = 127;

// The folder both programs keep "version.ini" in: the user-data folder of the program.
std::string LauncherDataDir();
// LauncherDataDir() + "/version.ini".
std::string VersionFilePath();

// The file's bytes for a version ("1.11.40.").
std::string VersionFileText(const TValmeroVersion &version);
// Replaces the file (through the atomic writer); false with error filled when that fails.
bool WriteVersionFile(const std::string &path, const TValmeroVersion &version, std::string *error = nullptr);
// The version a file's bytes give: the first kMaxVersionText bytes at most, up to the first
// NUL among them; a text that does not parse gives an empty record.
TValmeroVersion ParseVersionFile(const std::string &bytes);
// The installed version. A file that cannot be opened raises EFOpenError with the system's
// text; a text that does not parse gives an empty record.
TValmeroVersion ReadInstalledVersion(const std::string &path = VersionFilePath());
