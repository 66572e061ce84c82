// The folders the program keeps its files in, as UTF-8 paths without a trailing '/'.
//
// Program data: the files the program ships (report catalogue, templates, tables, graphics).
//   $VALMERO_DATA_DIR when set; otherwise <folder of the program>/../share/valmero when it
//   exists (an installed program); otherwise the source tree's data/ the build was made from.
// User data: $XDG_DATA_HOME/Valmero, $XDG_DATA_HOME defaulting to ~/.local/share.
// Documents: $XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the home folder.
// Temp: a private folder (mode 0700, owned by the user) under $TMPDIR or /tmp, created on
//   demand and kept for later runs.
#pragma once

#include <string>

namespace os {

// Full path of the running program; "" when the system cannot tell.
std::string ExecutablePath();
std::string ProgramDataDir();
std::string UserDataDir();
std::string DocumentsDir();
// Creates the folder when needed; "" when no private folder can be had.
std::string PrivateTempDir();
// A folder only the user can enter: a folder itself (not a link), the user's, mode 0700.
bool IsPrivateFolder(const std::string &path);
// Where the program's sockets live (single instance, start-up progress), the same folder for
// every process of the user: $XDG_RUNTIME_DIR when it is private; otherwise the private temp
// folder's usual name; when another user has taken that, "run" in the user data folder.
// Each is created (0700) when missing and used only when private; "" when none is.
std::string RuntimeDir();
// The home folder: $HOME, else the password database's entry; "" when neither has one.
std::string HomeDir();

}  // namespace os
