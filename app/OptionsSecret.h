// "Options.secret": the passwords of the options kept beside "Options.dat" where the desktop's
// secret service does not keep them (mode 0600, readable by the user alone).
//
// Current layout (text, ASCII):
//   VALMERO-SECRET 1\n                    the first line, exactly
//   <name>=<hex digits>\n                 one line per password kept here
// Names: "SMTP heslo" (the mail server's password) and "DPN Password" (the comparables
// deposit's). The hex digits are the password's Windows-1250 bytes, two digits a byte, so a
// password may hold any byte. Unknown names are skipped (a newer program may keep more); a
// name given twice keeps the last value. Written: this layout, the names above in this order.
// Read as well: the earlier layout, the SMTP password's bytes alone with nothing else (a file
// that does not start with the first line above).
// Refused (the library's exception, with the reason and line): a file over kMaxSecretFile,
// a line without "=", a value of an odd count of digits or with a non-hex digit, a password
// over kMaxSecretPassword bytes, a last line without its line end.
#pragma once

#include <cstddef>
#include <string>

struct TOptionsSecrets {
    bool HasSmtp = false, HasDpn = false;
    std::string Smtp, Dpn;  // Windows-1250 bytes as entered
};

// A password longer than this is no password anybody types; it keeps the file small.
inline constexpr std::size_t kMaxSecretPassword = 1024;
// Two passwords at their longest in hex with their names and the first line, with room for
// a few more entries a newer program may add.
inline constexpr std::size_t kMaxSecretFile = 16 * 1024;

// Throws EQXException for a file the program cannot have written.
TOptionsSecrets ParseOptionsSecret(const std::string &bytes);
// The current layout of the passwords present.
std::string FormatOptionsSecret(const TOptionsSecrets &secrets);
