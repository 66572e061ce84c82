/*
 * Runs the validators over tables of texts and checks both results of a call: the returned verdict
 * and the message string passed by reference. That string often starts with an earlier line, which
 * shows whether a validator keeps, extends, replaces or empties it. Date conversion is tested
 * under a fixed clock because a bad date falls back to the current day. The closing tests cover
 * pattern matching, from the first character and over the whole value, and the exception and log
 * line that a broken pattern causes.
 */
#include "QXClock.h"
#include "QXException.h"
#include "QXLog.h"
#include "Validate.h"
#include "XSDPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const char *const kNotANumber = "Zadaný údaj není platné číslo."_cz;
const char *const kBelowOne = "Zadané číslo musí být větší než 0."_cz;
// Put into the message before a call, so that a test can tell an untouched message from one that
// was overwritten or added to.
const char *const kEarlierLine = "Číslo parcely chybí.\r\n"_cz;
const char *const kBadEmail = "Emailová adresa je v nesprávném tvaru."_cz;

using TTextValidator = bool (*)(const char *, TQXString &);

// One validator of the family with the greatest number it accepts and the next one up, which it
// refuses. Prepends is true where the error goes in front of the text already in the message, and
// false where it replaces that text.
struct TPnumCase {
    const char *Name;
    TTextValidator Validate;
    const char *Largest;
    const char *TooBig;
    const char *TooBigMessage;
    bool Prepends;
};

const TPnumCase kPnum[] = {
    {"PNUM6", ValidateStringPNUM6, "999999", "1000000", "Zadané číslo musí být maximálně 999 999."_cz, true},
    {"PNUM5", ValidateStringPNUM5, "99999", "100000", "Zadané číslo musí být maximálně 99 999."_cz, true},
    {"PNUM4", ValidateStringPNUM4, "9999", "10000", "Zadané číslo musí být maximálně 9 999."_cz, true},
    {"PNUM3", ValidateStringPNUM3, "999", "1000", "Zadané číslo musí být maximálně 999."_cz, false},
    {"PNUM1", ValidateStringPNUM1, "9", "10", "Zadané číslo musí být maximálně 9."_cz, false},
};

}  // namespace

TEST(ValidateTest, PnumFamilyBoundsAndMessages)
{
    for (const TPnumCase &c : kPnum) {
        SCOPED_TRACE(c.Name);
        // Built anew for each validator because the two limits and the message for the upper one
        // differ. Empty and null texts pass, so a missing value is no error here. Zero and
        // negative numbers share one message, while a decimal comma counts as not a number.
        const struct {
            const char *Text;
            const char *Error;
        } values[] = {
            {"", nullptr},
            {nullptr, nullptr},
            {"1", nullptr},
            {c.Largest, nullptr},
            {"0", kBelowOne},
            {"-3", kBelowOne},
            {c.TooBig, c.TooBigMessage},
            {"12a", kNotANumber},
            {"1,5", kNotANumber},
            {"99999999999", kNotANumber},  // beyond 32 bits: not a number, not too big
        };
        for (const auto &v : values) {
            SCOPED_TRACE(v.Text ? v.Text : "(null)");
            // A fresh message for each value, otherwise the errors of the prepending validators
            // would pile up from one value to the next.
            TQXString message(kEarlierLine);
            const bool ok = c.Validate(v.Text, message);
            EXPECT_EQ(ok, v.Error == nullptr);
            // On success the earlier line must survive in both groups. On failure PNUM6 given
            // "12a" leaves the not-a-number text followed directly by the earlier line, while
            // PNUM3 leaves the not-a-number text alone.
            if (v.Error == nullptr)
                EXPECT_EQ(message, kEarlierLine);
            else if (c.Prepends)
                EXPECT_EQ(message, TQXString(v.Error) + kEarlierLine);
            else
                EXPECT_EQ(message, v.Error);
        }
    }
}

TEST(ValidateTest, SimpleValueValidators)
{
    const char *const atLeastOne = "Zadaná hodnota musí být nejméně 1."_cz;
    const char *const positive = "Zadaná hodnota musí být kladná."_cz;
    // The validators take different argument types, so each row wraps its call in a lambda without
    // captures, which converts to the plain function pointer in Run. Error is null exactly in the
    // rows where Ok is true. The NaN row matters because NaN compares false with everything: a
    // test written as "less than 0" would let it through.
    struct {
        const char *What;
        bool Ok;
        const char *Error;
        bool (*Run)(TQXString &);
    } const cases[] = {
        {"NonZeroInt 1", true, nullptr, [](TQXString &m) { return ValidateNonZeroInt(1, m); }},
        {"NonZeroInt 0", false, atLeastOne, [](TQXString &m) { return ValidateNonZeroInt(0, m); }},
        {"NonZeroInt -5", false, atLeastOne, [](TQXString &m) { return ValidateNonZeroInt(-5, m); }},
        {"NonZeroDword 0", false, atLeastOne, [](TQXString &m) { return ValidateNonZeroDword(0, m); }},
        {"NonZeroDword max", true, nullptr,
         [](TQXString &m) { return ValidateNonZeroDword(0xFFFFFFFFu, m); }},
        {"PositiveDouble 0", true, nullptr, [](TQXString &m) { return ValidatePositiveDouble(0, m); }},
        {"PositiveDouble 2.5", true, nullptr, [](TQXString &m) { return ValidatePositiveDouble(2.5, m); }},
        {"PositiveDouble -0.01", false, positive,
         [](TQXString &m) { return ValidatePositiveDouble(-0.01, m); }},
        {"PositiveDouble NaN", false, positive,
         [](TQXString &m) { return ValidatePositiveDouble(std::nan(""), m); }},
        {"NonZeroString empty", true, nullptr, [](TQXString &m) { return ValidateNonZeroString("", m); }},
        {"NonZeroString 7", true, nullptr, [](TQXString &m) { return ValidateNonZeroString("7", m); }},
        {"NonZeroString 0", false, positive, [](TQXString &m) { return ValidateNonZeroString("0", m); }},
        {"NonZeroString x", false, "Zadaná hodnota musí být kladné číslo."_cz,
         [](TQXString &m) { return ValidateNonZeroString("x", m); }},
        {"RCICO birth number", true, nullptr, [](TQXString &m) { return ValidateRCICO("736028/5163", m); }},
        {"RCICO company", true, nullptr, [](TQXString &m) { return ValidateRCICO("25596641", m); }},
        {"RCICO blank inside", false,
         "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /."_cz,
         [](TQXString &m) { return ValidateRCICO("736028 5163", m); }},
        {"RCICO letter", false,
         "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /."_cz,
         [](TQXString &m) { return ValidateRCICO("CZ25596641", m); }},
        {"Date good", true, nullptr, [](TQXString &m) { return ValidateDate("29.2.2008", m); }},
        {"Date empty", true, nullptr, [](TQXString &m) { return ValidateDate("", m); }},
        {"Date bad day", false, "Chybně zadané datum."_cz,
         [](TQXString &m) { return ValidateDate("29.2.2007", m); }},
        {"Date slashes", false, "Chybně zadané datum."_cz,
         [](TQXString &m) { return ValidateDate("1/2/2007", m); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TQXString message(kEarlierLine);
        EXPECT_EQ(c.Run(message), c.Ok);
        // These validators leave the message alone on success and replace it whole on failure;
        // nothing is prepended.
        EXPECT_EQ(message, c.Ok ? kEarlierLine : c.Error);
    }
}

TEST(ValidateTest, HashIdIsEmptyOrFifteenCharacters)
{
    const char *const error =
        "Identifikátor zakázky musí obsahovat 15 znaků. Pokud identifikátor zakázky neznáte nechte pole prázdné."_cz;
    // Blanks, tabs and line ends are dropped at both ends before counting, so a text of blanks
    // counts as empty. Blanks inside do count: the last row has 7 letters, a blank and 8 letters,
    // which makes 16 and fails, though the letters alone would be 15.
    struct {
        const char *Text;
        bool Ok;
    } const cases[] = {
        {"", true},
        {"   ", true},
        {"\t\r\n", true},
        {"ABCDEFGHIJKLMNO", true},
        {"  ABCDEFGHIJKLMNO \r\n", true},
        {"ABCDEFGHIJKLMN", false},
        {"ABCDEFGHIJKLMNOP", false},
        {"ABCDEFG IJKLMNOP", false},
    };
    for (const auto &c : cases) {
        TQXString message;
        EXPECT_EQ(ValidateHashId(c.Text, message), c.Ok) << c.Text;
        EXPECT_EQ(message, c.Ok ? "" : error) << c.Text;
    }
}

TEST(ValidateTest, EmailMustBeOneWholeAddress)
{
    // Top-level domains of 2, 3, 4 and 6 letters pass here, while 1 and 7 letters fail. The rows
    // with text after a valid address require the match to cover the whole value and not just its
    // beginning.
    struct {
        const char *Text;
        bool Ok;
    } const cases[] = {
        {"", true},
        {"jan.novak@example.cz", true},
        {"j.n+zakazky@posta.firma.com", true},
        {"o'hara@example.info", true},
        {"{x}|~#$%&*=?^_`@example.museum", true},
        {"novak@example", false},         // no top-level domain
        {"novak@example.c", false},       // top-level domain too short
        {"novak@example.abcdefg", false},  // and too long
        {".novak@example.cz", false},
        {"novak.@example.cz", false},
        {"jan..novak@example.cz", false},
        {"novak@@example.cz", false},
        {"novák@example.cz"_cz, false},
        {"jan novak@example.cz", false},
        {"@example.cz", false},
        // A valid address followed by anything else would reach the mailer as it is.
        {"novak@example.cz\r\nBcc: all@example.cz", false},
        {"novak@example.cz x", false},
        {"novak@example.cz,", false},
        {"novak@example.cz; petr@example.cz", true},  // the pattern's own tail of further addresses
    };
    for (const auto &c : cases) {
        TQXString message(kEarlierLine);
        EXPECT_EQ(ValidateEmail(c.Text, message), c.Ok) << c.Text;
        EXPECT_EQ(message, c.Ok ? kEarlierLine : kBadEmail) << c.Text;
    }
}

TEST(ValidateTest, EmailsNameTheFirstBadAddressByItsNumber)
{
    // The text is split at semicolons and the parts are checked in order, counted from 1. Checking
    // stops at the first bad part: in the row with five parts the fourth is named, though the
    // fifth is bad as well. Blanks and line ends around a part are ignored, but a line break
    // inside one makes it bad.
    struct {
        const char *Text;
        const char *Message;  // null: passes
    } const cases[] = {
        {"jan@example.cz", nullptr},
        {"jan@example.cz;", nullptr},  // the empty last part passes
        {" jan@example.cz ;\tpetr@example.cz\r\n", nullptr},
        {"jan@example.cz;;petr@example.cz", nullptr},
        {"jan@example.cz;petr@", "2. emailová adresa je v nesprávném tvaru.\r\n"_cz},
        {"jan;petr@", "1. emailová adresa je v nesprávném tvaru.\r\n"_cz},
        {"a@b.cz;c@d.cz;e@f.cz;g@h;x", "4. emailová adresa je v nesprávném tvaru.\r\n"_cz},
        {"a@b.cz;c@d.cz\r\nBcc: x@y.cz", "2. emailová adresa je v nesprávném tvaru.\r\n"_cz},
    };
    for (const auto &c : cases) {
        TQXString message(kEarlierLine);
        EXPECT_EQ(ValidateEmails(c.Text, message), c.Message == nullptr) << c.Text;
        // Unlike the other validators it empties the message for every text it examines.
        EXPECT_EQ(message, c.Message ? c.Message : "") << c.Text << " gave " << QXToUtf8(message);
    }
    // An empty text is accepted before the message is emptied, so the earlier line stays.
    TQXString message(kEarlierLine);
    EXPECT_TRUE(ValidateEmails("", message));
    EXPECT_EQ(message, kEarlierLine);
}

TEST(ValidateTest, ValidateAndConvertStrToDate)
{
    // The guard must live until the end of the test, since the fallback date is read from this
    // clock. The clock stands at noon, yet the expected day is the whole number 40344 and not
    // 40344.5, so the fallback carries no time of day.
    const TQXFixedClock clock(2010, 6, 15, 12);
    TQXClockGuard guard(clock);
    const TDateTime today = 40344;  // 15.6.2010
    // A value that no conversion below produces, so a target left alone can be recognised.
    const TDateTime untouched = -1;

    // The unary plus turns each lambda into a function pointer, giving the list a single element
    // type. The three entries reach the overloads for a plain pointer, TQXString and AnsiString.
    // In the last two the string is a temporary that is gone when the lambda returns, so the
    // returned message must not point into it.
    for (const auto convert :
         {+[](TDateTime *t, const char *s) { return ValidateAndConvertStrToDate(t, s); },
          +[](TDateTime *t, const char *s) { return ValidateAndConvertStrToDate(t, TQXString(s)); },
          +[](TDateTime *t, const char *s) { return ValidateAndConvertStrToDate(t, AnsiString(s)); }}) {
        TDateTime target = untouched;
        // The result has three outcomes: an empty string for an empty text with the target
        // unchanged, null for a valid date stored in the target, and a message for a bad date with
        // the target set to today.
        const char *result = convert(&target, "");
        ASSERT_NE(result, nullptr);
        EXPECT_STREQ(result, "");
        EXPECT_EQ(target, untouched);

        EXPECT_EQ(convert(&target, "1.1.2008"), nullptr);
        EXPECT_EQ(target, 39448);

        target = untouched;
        EXPECT_STREQ(convert(&target, "31.2.2008"), "Chybně zadané datum!"_cz);
        EXPECT_EQ(target, today);

        // A null target is allowed: the text is still checked, but no date is stored.
        EXPECT_EQ(convert(nullptr, "1.1.2008"), nullptr);
        EXPECT_STREQ(convert(nullptr, "x"), "Chybně zadané datum!"_cz);
    }
}

TEST(XSDPatternTest, MatchesFromTheFirstCharacter)
{
    // Leading means that a match starts at the first character, Whole that it also ends at the
    // last one. The pattern x{0} matches the empty string, so it matches at the start of any value
    // but does not cover "anything". The capital letter in the last row lies outside the
    // lower-case set, so matching is case-sensitive.
    struct {
        const char *Pattern;
        const char *Value;
        bool Leading, Whole;
    } const cases[] = {
        {"[0-9]+", "123", true, true},
        {"[0-9]+", "123abc", true, false},
        {"[0-9]+", "abc123", false, false},
        {"a|ab", "ab", true, true},  // the whole match is found though the first alternative is shorter
        {"", "", true, true},
        {"x{0}", "anything", true, false},
        {"[a-zěščřžýáíéťň]+"_cz, "šťastný"_cz, true, true},  // Windows-1250 bytes on both sides
        {"[a-zěščřžýáíéťň]+"_cz, "Šťastný"_cz, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(XSD::MatchPattern(c.Pattern, c.Value), c.Leading) << c.Pattern << " " << c.Value;
        EXPECT_EQ(XSD::MatchWholePattern(c.Pattern, c.Value), c.Whole) << c.Pattern << " " << c.Value;
    }
}

TEST(XSDPatternTest, PatternThatDoesNotCompileRaisesTheLibraryException)
{
    // The user gets a Czech message; the library's English reason goes to the log.
    std::vector<std::string> log;
    // The sink refers to the local log by reference, so the previous sink, returned here, has to
    // be put back before this test ends.
    const TQXLogSink before = SetQXLogSink([&](const TQXString &line) { log.push_back(line.ToCharPtr()); });
    try {
        XSD::MatchPattern("([a-z", "abc");
        // Records the failure without leaving the test, so the sink is still restored below.
        ADD_FAILURE() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Chybný regulární výraz"_cz);
    }
    SetQXLogSink(before);
    // Stops the test unless there is exactly one line, because the next check reads log[0].
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Regular expression failed: ", 0), 0u) << log[0];
}
