// Reading and writing "Options.secret" (layout in OptionsSecret.h).
#include "OptionsSecret.h"

#include "QXException.h"
#include "QXString.h"

#include <charconv>

namespace {

// The line end is part of the signature. Uses of sizeof subtract 1 to leave out the terminating
// zero.
const char kFirstLine[] = "VALMERO-SECRET 1\n";
const char kSmtpName[] = "SMTP heslo";
const char kDpnName[] = "DPN Password";

[[noreturn]] void Refuse(const std::string &reason, std::size_t line)
{
    throw EQXException(Utf8ToQX("Soubor hesel Options.secret je poškozen: " + reason + " (řádek " +
                                std::to_string(line) + ")."));
}

std::string Hex(const std::string &bytes)
{
    static const char *const digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a byte such as 0xE9 in a signed char would be negative and index
    // outside the digits. Here it gives "e9".
    for (const unsigned char c : bytes)
        out += {digits[c >> 4], digits[c & 15]};
    return out;
}

}  // namespace

TOptionsSecrets ParseOptionsSecret(const std::string &bytes)
{
    TOptionsSecrets secrets;
    if (bytes.size() > kMaxSecretFile)
        Refuse("soubor je delší než " + std::to_string(kMaxSecretFile) + " bajtů", 1);
    // A file shorter than the first line compares unequal too and is read as the earlier layout;
    // an empty one then means no password.
    if (bytes.compare(0, sizeof kFirstLine - 1, kFirstLine) != 0) {
        // the earlier layout: the SMTP password alone
        if (bytes.size() > kMaxSecretPassword)
            Refuse("heslo je delší než " + std::to_string(kMaxSecretPassword) + " bajtů", 1);
        secrets.HasSmtp = !bytes.empty();
        secrets.Smtp = bytes;
        return secrets;
    }
    std::size_t pos = sizeof kFirstLine - 1;
    for (std::size_t line = 2; pos < bytes.size(); ++line) {
        const std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            Refuse("poslední řádek nemá konec", line);
        const std::size_t equals = bytes.find('=', pos);
        // The search for '=' runs past the line end, so a hit on a later line counts as missing
        // here.
        if (equals == std::string::npos || equals > end)
            Refuse("řádek bez \"=\"", line);
        // Zero digits are accepted: a name followed by "=" alone yields a password that is present
        // but empty.
        const std::size_t digits = end - equals - 1;
        if (digits % 2 != 0)
            Refuse("lichý počet číslic hesla", line);
        if (digits / 2 > kMaxSecretPassword)
            Refuse("heslo je delší než " + std::to_string(kMaxSecretPassword) + " bajtů", line);
        std::string value;
        value.reserve(digits / 2);
        for (std::size_t i = equals + 1; i < end; i += 2) {
            unsigned byte = 0;
            const char *const pair = bytes.data() + i;
            // from_chars must consume both characters. "41" gives 0x41, while "4g" stops after one
            // and is refused.
            if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2)
                Refuse("heslo obsahuje znak, který není šestnáctková číslice", line);
            value += static_cast<char>(byte);
        }
        // The name is looked at only after the value has been decoded, so an entry with an unknown
        // name must still be well formed.
        const std::string name = bytes.substr(pos, equals - pos);
        if (name == kSmtpName) {
            secrets.HasSmtp = true;
            secrets.Smtp = std::move(value);
        } else if (name == kDpnName) {
            secrets.HasDpn = true;
            secrets.Dpn = std::move(value);
        }
        pos = end + 1;
    }
    return secrets;
}

// With no password present the result is the first line alone, which ParseOptionsSecret reads back
// as none.
std::string FormatOptionsSecret(const TOptionsSecrets &secrets)
{
    std::string out = kFirstLine;
    if (secrets.HasSmtp)
        out += std::string(kSmtpName) + "=" + Hex(secrets.Smtp) + "\n";
    if (secrets.HasDpn)
        out += std::string(kDpnName) + "=" + Hex(secrets.Dpn) + "\n";
    return out;
}
