// Where the launcher finds the update server: the settings store's value "UpdateServer"
// (an https address) and, for a server with a private certificate authority, "UpdateCAFile"
// (a PEM file), under "Software\Korvel\ValmeroBQ"; the user's value first, then the
// machine-wide one. No value: no server, the check reports that no connection was made.
// "UpdateKeyFile" may name a further public key (PEM) installers may be signed with, beside
// the shipped "UpdateKey.pem" of the program data folder.
#pragma once

#include "StartAktualizaceThread.h"

inline constexpr char kLauncherSettingsKey[] = "Software\\Korvel\\ValmeroBQ";

// Server, certificates, keys and the update folder; the versions are left empty.
TUpdateSettings ReadUpdateSettings();
