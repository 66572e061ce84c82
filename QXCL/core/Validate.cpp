// Validators of single entered values with their Czech messages.
#include "Validate.h"

#include "QXException.h"
#include "QXFormat.h"
#include "XSDPattern.h"

#include <cstring>

namespace {

// One or more addresses separated by ";" and one further character. The groups that
// start with "#" and repeat {0} times are notes; they match nothing.
const char *const kEmailPattern =
    R"re([A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+(# první znak nemuže být tecka){0}(\.[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+)*(# tecka, další cásti jména v emailové adrese){0}@(# zavinác, oddelení jména a domény){0}[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+(# doména){0}(\.[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+)*(# tecka, doména){0}\.[A-Za-z]{2,6}(# top level doména na záver){0}(;.(# oddelení emailu stredníkem, whitespace){0}[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+(# první znak nemuže být tecka){0}(\.[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+)*(# tecka, další cásti jména v emailové adrese){0}@(# zavinác, oddelení jména a domény){0}[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+(# doména){0}(\.[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+)*(# tecka, doména){0}\.[A-Za-z]{2,6}(# top level doména na záver){0})*)re"_cz;

bool IsEmpty(const char *text) { return text == nullptr || text[0] == '\0'; }

enum class TPlacement { Prepend, Replace };

// Prepend inserts in front of what the message already holds, so texts gathered by a caller
// survive; Replace drops them.
void PutMessage(TQXString &message, const char *text, TPlacement placement)
{
    if (placement == TPlacement::Prepend)
        message.Insert(0, text);
    else
        message = text;
}

// Whole numbers from 1 to bound - 1.
bool ValidatePNUM(const char *text, TQXString &message, int32_t bound, const char *tooBig,
                  TPlacement placement)
{
    if (IsEmpty(text))
        return true;
    int32_t value = 0;
    const char *failure = nullptr;
    // The conversion has to come first: the range tests read value, which means something only
    // once the text was accepted as a number.
    if (!TryStrToInt(text, value))
        failure = "Zadaný údaj není platné číslo."_cz;
    else if (value < 1)
        failure = "Zadané číslo musí být větší než 0."_cz;
    else if (value >= bound)
        failure = tooBig;
    if (failure == nullptr)
        return true;
    PutMessage(message, failure, placement);
    return false;
}

// Without leading and trailing blanks and control characters.
TQXString TrimControls(const char *text, std::size_t length)
{
    std::size_t start = 0;
    // The cast keeps Windows-1250 letters above 0x7F from turning negative where char is signed,
    // which would trim them away as if they were control characters.
    while (start < length && static_cast<unsigned char>(text[start]) <= ' ')
        ++start;
    // Stops at start, so a text of nothing but blanks ends with length equal to start and gives an
    // empty result instead of wrapping around.
    while (length > start && static_cast<unsigned char>(text[length - 1]) <= ' ')
        --length;
    TQXString out;
    // The length is passed explicitly because a part of a longer list ends at its semicolon, not
    // at a terminating zero.
    out.Insert(0, text + start, static_cast<uint32_t>(length - start));
    return out;
}

// Matches the whole text against kEmailPattern, so blanks around an address make it fail; a caller
// that tolerates them trims first, as ValidateEmails does. The matcher's EQXException becomes a
// plain refusal here, which keeps it from reaching the validators' callers.
bool IsEmail(const TQXString &text)
{
    try {
        return XSD::MatchWholePattern(kEmailPattern, text);
    } catch (const EQXException &) {
        return false;  // a text the matcher gives up on is no address
    }
}

}  // namespace

// 1000000 is the first number refused. The message goes in front of the old content, so a caller
// wanting this text alone passes an empty message.
bool ValidateStringPNUM6(const char *text, TQXString &message)
{
    return ValidatePNUM(text, message, 1000000, "Zadané číslo musí být maximálně 999 999."_cz,
                        TPlacement::Prepend);
}

bool ValidateStringPNUM5(const char *text, TQXString &message)
{
    return ValidatePNUM(text, message, 100000, "Zadané číslo musí být maximálně 99 999."_cz,
                        TPlacement::Prepend);
}

bool ValidateStringPNUM4(const char *text, TQXString &message)
{
    return ValidatePNUM(text, message, 10000, "Zadané číslo musí být maximálně 9 999."_cz,
                        TPlacement::Prepend);
}

// Unlike the validators for 4 to 6 digits, this one and the one for a single digit overwrite the
// message.
bool ValidateStringPNUM3(const char *text, TQXString &message)
{
    return ValidatePNUM(text, message, 1000, "Zadané číslo musí být maximálně 999."_cz,
                        TPlacement::Replace);
}

bool ValidateStringPNUM1(const char *text, TQXString &message)
{
    return ValidatePNUM(text, message, 10, "Zadané číslo musí být maximálně 9."_cz, TPlacement::Replace);
}

// The converted date is thrown away; the conversion serves here just as the test of the text.
bool ValidateDate(const char *text, TQXString &message)
{
    TDateTime date = 0;
    if (IsEmpty(text) || StrToDate(text, date))
        return true;
    message = "Chybně zadané datum."_cz;
    return false;
}

bool ValidateEmail(const char *text, TQXString &message)
{
    if (IsEmpty(text) || IsEmail(TQXString(text)))
        return true;
    message = "Emailová adresa je v nesprávném tvaru."_cz;
    return false;
}

bool ValidateEmails(const char *text, TQXString &message)
{
    if (IsEmpty(text))
        return true;
    message.Clear();
    int n = 1;
    for (const char *part = text;; ++n) {
        const char *semicolon = std::strchr(part, ';');
        const std::size_t length = semicolon ? static_cast<std::size_t>(semicolon - part) : std::strlen(part);
        const TQXString address = TrimControls(part, length);
        if (!address.IsEmpty() && !IsEmail(address)) {
            message.PrintF("%d", n);
            message += ". emailová adresa je v nesprávném tvaru.\r\n"_cz;
            return false;
        }
        // The loop has no condition of its own; a part without a semicolon after it is the last
        // one and ends it.
        if (!semicolon)
            return true;
        part = semicolon + 1;
    }
}

bool ValidateRCICO(const char *text, TQXString &message)
{
    // strspn gives the length of the leading run of allowed characters, so the text is good when
    // that run ends at the terminating zero. For "12a" it is 2 and text[2] is 'a', which fails.
    // Neither the number of digits nor the place of the slash is checked.
    if (IsEmpty(text) || text[std::strspn(text, "0123456789/")] == '\0')
        return true;
    message = "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /."_cz;
    return false;
}

bool ValidateNonZeroInt(int32_t value, TQXString &message)
{
    if (value > 0)
        return true;
    message = "Zadaná hodnota musí být nejméně 1."_cz;
    return false;
}

bool ValidateNonZeroDword(uint32_t value, TQXString &message)
{
    if (value != 0)
        return true;
    message = "Zadaná hodnota musí být nejméně 1."_cz;
    return false;
}

bool ValidatePositiveDouble(double value, TQXString &message)
{
    // Negating value < 0 would not do the same, because that comparison is also false for NaN and
    // would let it pass.
    if (value >= 0)  // false for NaN
        return true;
    message = "Zadaná hodnota musí být kladná."_cz;
    return false;
}

bool ValidateNonZeroString(const char *text, TQXString &message)
{
    if (IsEmpty(text))
        return true;
    int32_t value = 0;
    // Text that is no number and a number below 1 get different messages, so the conversion is
    // tested apart from the range.
    if (!TryStrToInt(text, value)) {
        message = "Zadaná hodnota musí být kladné číslo."_cz;
        return false;
    }
    if (value <= 0) {
        message = "Zadaná hodnota musí být kladná."_cz;
        return false;
    }
    return true;
}

bool ValidateHashId(const char *text, TQXString &message)
{
    // The null test guards strlen. Blanks at the ends don't count towards the 15 characters, and a
    // text of blanks alone passes as empty; the caller's text itself is not trimmed.
    const TQXString id = text ? TrimControls(text, std::strlen(text)) : TQXString();
    if (id.IsEmpty() || id.Length() == 15)
        return true;
    message = "Identifikátor zakázky musí obsahovat 15 znaků. Pokud identifikátor zakázky neznáte nechte pole prázdné."_cz;
    return false;
}

// The result is the reverse of the other validators: null means success, so a caller must tell
// null from the empty string returned for an empty text.
const char *ValidateAndConvertStrToDate(TDateTime *target, const char *text)
{
    if (IsEmpty(text))
        return "";
    // Done before parsing, so a refused text leaves today's date in the target, not its former
    // value.
    if (target)
        *target = Today().GetVCLDateTime();
    // Parsed into a local, so the target receives a date from the text only after the whole
    // conversion succeeded.
    TDateTime date = 0;
    if (!StrToDate(text, date))
        return "Chybně zadané datum!"_cz;
    if (target)
        *target = date;
    return nullptr;
}

const char *ValidateAndConvertStrToDate(TDateTime *target, const TQXString &text)
{
    return ValidateAndConvertStrToDate(target, text.ToCharPtr());
}

const char *ValidateAndConvertStrToDate(TDateTime *target, const AnsiString &text)
{
    return ValidateAndConvertStrToDate(target, text.c_str());
}
