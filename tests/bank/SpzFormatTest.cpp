// The SPZ record writers, the text normalisers and the target system's property-type codes.
#include "SpzFormat.h"

#include "BankReview.h"
#include "Cp1250.h"
#include "HookGuard.h"
#include "Posudek.h"
#include "KatastrData.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace spzformattest {

// Runs one writer on a fresh memory stream and returns all the bytes it wrote, so a case is
// compared byte for byte, padding and line end included, and nothing carries over from the case
// before.
std::string Written(const std::function<void(TStream &)> &write)
{
    TMemoryStream stream;
    write(stream);
    return testsupport::StreamBytes(stream);
}

// Builds the expected line by hand: the tag padded with spaces to 18 columns between angle
// brackets, then the value and CR LF. "fd_zp_cislo" has 11 characters and so gets 7 spaces. A tag
// may not be longer than 18, because the unsigned subtraction would wrap round to a huge length
// and the string constructor would throw.
std::string Record(const std::string &tag, const std::string &value)
{
    return "<" + tag + std::string(18 - tag.size(), ' ') + ">" + value + "\r\n";
}

TEST(SpzFormatTest, RecordsOfEachValueKind)
{
    using W = std::function<void(TStream &)>;
    // Each number kind gives up one value to mean "no value": the highest for the unsigned kinds,
    // the lowest for the signed ones, NAN for doubles. Such a value still writes its record, with
    // nothing after the tag. The neighbours 254, 65534 and -127 show that the limit is exact. The
    // longest tag has 16 characters plus the index "10", which fills the 18 columns without a
    // space.
    const struct {
        const char *name;
        W write;
        std::string expected;
    } cases[] = {
        {"text", [](TStream &s) { WriteSPZString(s, "fd_zp_cislo", "123/2009"); }, Record("fd_zp_cislo", "123/2009")},
        {"Czech text", [](TStream &s) { WriteSPZString(s, "HD", "Znalecký Posudok - verze 15.01.02"_cz); },
         Record("HD", "Znalecký Posudok - verze 15.01.02"_cz)},
        {"empty text", [](TStream &s) { WriteSPZString(s, "fd_x", ""); }, Record("fd_x", "")},
        {"line breaks and tabs", [](TStream &s) { WriteSPZString(s, "fd_x", "a\r\n<fd_y>b\tc"); },
         Record("fd_x", "a  <fd_y>b c")},
        {"constant", [](TStream &s) { WriteSPZText(s, "FT", "This is THE END!"); }, Record("FT", "This is THE END!")},
        {"index", [](TStream &s) { WriteSPZText(s, "pr_bj_dom", "A", 3); }, Record("pr_bj_dom3", "A")},
        {"longest tag", [](TStream &s) { WriteSPZText(s, "fd_vl_priezvisko", "X", 10); },
         Record("fd_vl_priezvisko10", "X")},
        {"flag", [](TStream &s) { WriteSPZBool(s, "chk", 7); }, Record("chk", "True")},
        {"flag off", [](TStream &s) { WriteSPZBool(s, "chk", 0); }, Record("chk", "False")},
        {"byte", [](TStream &s) { WriteSPZByte(s, "b", 254); }, Record("b", "254")},
        {"byte without value", [](TStream &s) { WriteSPZByte(s, "b", 255); }, Record("b", "")},
        {"word", [](TStream &s) { WriteSPZWord(s, "w", 65534); }, Record("w", "65534")},
        {"word without value", [](TStream &s) { WriteSPZWord(s, "w", 65535); }, Record("w", "")},
        {"dword as signed", [](TStream &s) { WriteSPZDword(s, "d", 0xFFFFFFFE); }, Record("d", "-2")},
        {"dword without value", [](TStream &s) { WriteSPZDword(s, "d", 0xFFFFFFFF); }, Record("d", "")},
        {"int8", [](TStream &s) { WriteSPZInt8(s, "i", -127); }, Record("i", "-127")},
        {"int8 without value", [](TStream &s) { WriteSPZInt8(s, "i", -128); }, Record("i", "")},
        {"int16 without value", [](TStream &s) { WriteSPZInt16(s, "i", -32768); }, Record("i", "")},
        {"int32", [](TStream &s) { WriteSPZInt32(s, "i", 2147483647); }, Record("i", "2147483647")},
        {"int32 without value", [](TStream &s) { WriteSPZInt32(s, "i", INT32_MIN); }, Record("i", "")},
        {"double", [](TStream &s) { WriteSPZDouble(s, "f", 1234567.4); }, Record("f", "1234567")},
        {"double half away from zero", [](TStream &s) { WriteSPZDouble(s, "f", 2.5); }, Record("f", "3")},
        {"negative half", [](TStream &s) { WriteSPZDouble(s, "f", -2.5); }, Record("f", "-3")},
        {"double without value", [](TStream &s) { WriteSPZDouble(s, "f", NAN); }, Record("f", "")},
        {"zero", [](TStream &s) { WriteSPZDouble(s, "f", 0.0); }, Record("f", "0")},
        {"price", [](TStream &s) { WriteSPZDouble(s, "f", 1234.6); }, Record("f", "1235")},
        {"area", [](TStream &s) { WriteSPZDouble(s, "f", 65.4); }, Record("f", "65")},
        {"digits", [](TStream &s) { WriteSPZDigits(s, "g", "č. 12a34"_cz); }, Record("g", "12")},
        {"no digits", [](TStream &s) { WriteSPZDigits(s, "g", "bez"); }, Record("g", "bez")},
    };
    // The check after the loop needs the Czech text to stay second in the table. Its value starts
    // at offset 20, after "<", 18 tag columns and ">", and seven letters stand before the accented
    // one. In a two-byte encoding the byte found there would be a different one.
    for (const auto &c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.name;
    // the header's "ý" is the code page's one byte
    EXPECT_EQ(Written(cases[1].write)[20 + 7], '\xFD');
}

// A paragraph break disappears without leaving a space, so "a" and "b" on two lines come out as
// "ab", unlike the plain string writer, which puts a space for each of CR and LF. A text of 1021
// characters passes whole; with 1022 the first 1021 are kept and three dots added, 1024 characters
// in all.
TEST(SpzFormatTest, RichTextIsOneLineCutAt1021Characters)
{
    // Turns plain text into a small RTF document, a newline becoming a paragraph mark. The space
    // after the control word ends that word and is not text. Backslashes and braces are not
    // escaped, so the plain text must not contain them.
    const auto rich = [](const std::string &plain) {
        auto store = CreateRichTextStore();
        std::string rtf = "{\\rtf1\\ansi ";
        for (char c : plain)
            rtf += c == '\n' ? std::string("\\par ") : std::string(1, c);
        store->SetRtf(rtf + "}");
        return store;
    };
    const struct {
        std::string plain, expected;
    } cases[] = {
        {"", ""},
        {"a\nb", "ab"},
        {std::string(1021, 'x'), std::string(1021, 'x')},
        {std::string(1022, 'x'), std::string(1021, 'x') + "..."},
    };
    for (const auto &c : cases) {
        // The writer gets a bare pointer, so the store is kept in a local variable until the
        // record is written.
        auto store = rich(c.plain);
        EXPECT_EQ(Written([&](TStream &s) { WriteSPZRichText(s, "r", store.get()); }), Record("r", c.expected))
            << c.plain.size();
    }
}

// The leading form reads digits up to the first other character, the trailing form reads back from
// the end. "12.5.1985" therefore gives 12 and then 2012 in the first, but 1985 in the second. One
// or two digits get a century: 5 becomes 2005 and 85 becomes 1985. Zero, or no digit at the end
// being read, gives an empty text, which is why the space after "kolem 1990 " matters.
TEST(SpzFormatTest, Normalisers)
{
    // The upper-case rows fix what happens to letters outside ASCII: accented letters and the
    // Polish l lose their marks, the micro sign becomes U, and the sharp s stays as it is.
    const struct {
        TQXString (*normalise)(const TQXString &);
        const char *in, *out;
    } cases[] = {
        {&RemoveSpaces, "370 01", "37001"},
        {&RemoveSlashes, "12/34\\5", "12345"},
        {&YearFromLeadingDigits, "85", "1985"},
        {&YearFromLeadingDigits, "5", "2005"},
        {&YearFromLeadingDigits, "1985", "1985"},
        {&YearFromLeadingDigits, "12.5.1985", "2012"},
        {&YearFromLeadingDigits, "0", ""},
        {&YearFromLeadingDigits, "rok 1985", ""},
        {&YearFromLeadingDigits, "1000000000", "1000000000"},  // ten digits still fit the number
        {&YearFromLeadingDigits, "2147483647", "2147483647"},
        {&YearFromLeadingDigits, "123456789", "123456789"},
        {&YearFromTrailingDigits, "12.5.1985", "1985"},
        {&YearFromTrailingDigits, "1990-05", "2005"},
        {&YearFromTrailingDigits, "kolem 1990 ", ""},
        {&YearFromTrailingDigits, "x1000000000", "1000000000"},
        {&ToUpperAscii, "Příliš žluťoučký kůň úpěl ďábelské ódy"_cz, "PRILIS ZLUTOUCKY KUN UPEL DABELSKE ODY"},
        {&ToUpperAscii, "łŁ ß µ 09 @"_cz, "LL ß U 09 @"_cz},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.normalise(TQXString(c.in)).ToCharPtr(), c.out) << c.in;
}

// A run of digits beyond the 32-bit number stops the export rather than leaving the year out
// unseen; the export names the field.
TEST(SpzFormatTest, YearBeyondTheNumberIsAConversionError)
{
    // 2147483648 is one more than the largest signed 32-bit number, which the test above accepts.
    // The message quotes just the run of digits that was read: for "99999999999.5.1985" the day
    // and year after the first dot are left out.
    const struct {
        TQXString (*normalise)(const TQXString &);
        const char *in, *message;
    } cases[] = {
        {&YearFromLeadingDigits, "2147483648", "'2147483648' není platný rok."_cz},
        {&YearFromLeadingDigits, "99999999999.5.1985", "'99999999999' není platný rok."_cz},
        {&YearFromTrailingDigits, "x99999999999", "'99999999999' není platný rok."_cz},
    };
    // The matcher wants this exception type and this exact text; a call that returns normally
    // fails the case too.
    for (const auto &c : cases)
        EXPECT_THAT([&] { c.normalise(TQXString(c.in)); },
                    testing::ThrowsMessage<EQXException>(testing::StrEq(c.message)))
            << c.in;
}

TEST(SpzFormatTest, TargetPropertyTypeCodes)
{
    // Several source codes may share one target, as 0 and 100 both give "RD". The last row holds
    // codes that must fall through to "NONE", among them 8 and 73, which lie right next to mapped
    // ones.
    const std::pair<std::vector<uint32_t>, const char *> table[] = {
        {{0, 100}, "RD"},           {{1, 101}, "IRCHATA"},       {{2, 102, 56}, "GAR"}, {{3, 31, 103, 1031}, "B"},
        {{4, 104}, "N"},            {{5, 105, 99}, "P"},         {{6, 7, 106, 107}, "BD"}, {{51}, "DNB"},
        {{52}, "HOT"},              {{53}, "ADM"},               {{54}, "DOP"},         {{55}, "EN"},
        {{57}, "KOM"},              {{58}, "OBC"},               {{59}, "OBCH"},        {{60}, "REK"},
        {{61}, "SKL"},              {{62}, "SKLZ"},              {{63}, "SOC"},         {{64}, "TEL"},
        {{65}, "VOD"},              {{66}, "VOK"},               {{67}, "VYR"},         {{68}, "VYU"},
        {{69}, "ZDR"},              {{70}, "ZEM"},               {{71}, "ZIV"},         {{72}, "JIN"},
        {{50, 81, 82, 150, 8, 73, 1032}, "NONE"},
    };
    size_t known = 0;
    for (const auto &[codes, target] : table)
        for (uint32_t code : codes) {
            EXPECT_STREQ(GetKRTPropertyTypeCode(code), target) << code;
            // The code is turned into a string first, since comparing two character pointers would
            // compare addresses and not text.
            known += std::string(target) != "NONE";
        }
    // Guards the table itself, because the loop would still pass if a row were dropped. The first
    // seven targets hold 20 codes and the single-code rows 21, so mapping a further code means
    // raising this number.
    EXPECT_EQ(known, 41u);
}

TEST(SpzFormatTest, OwnerRecords)
{
    testsupport::HookGuard hooks;
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    TQXReview review(GetBQReview());
    TQXDataObject &d = review.Data;
    // Owners are fetched by position, so the list has to start empty for row i of the table to be
    // row i of the list.
    d.GetList("Vlastnici")->Clear();
    const struct {
        uint32_t kind, share1, share2;
        const char *first, *last, *company, *name, *ico;
    } owners[] = {
        {1, 1, 1, "", "", "Stavby a.s.", "Stavby a.s.", "12/345"},  // legal person
        {0, 1, 1, "Jan", "Novák"_cz, "", "", ""},
        {0, 1, 2, "Eva", "Nová"_cz, "", "", ""},
        {2, 1, 1, "Petr", "Malý"_cz, "", "", ""},
        {0, 1, 1, "", "", "", "", "99"},  // no name at all
    };
    for (const auto &o : owners) {
        TQXDataObject *w = rulestest::AddRow(d, "Vlastnici", TQXDataClass::FindDataClass("DC_LV_VLASTNIK"));
        w->SetDword("TypVlastnictviCode", o.kind);
        w->SetDword("Podil 1", o.share1);
        w->SetDword("Podil 2", o.share2);
        w->SetString("Nazev", o.name);
        w->SetString("Vlastnik.Jmeno", o.first);
        w->SetString("Vlastnik.Prijmeni", o.last);
        w->SetString("Vlastnik.Spolecnost", o.company);
        w->SetString("Vlastnik.ICO", o.ico);
        // The street is set on each row, the nameless one too, so its empty street in the expected
        // table shows that the address is dropped along with the name.
        w->SetString("Vlastnik.Ulice", "Dlouhá"_cz);
    }
    // A whole share of 1/1 gives ownership 1, a half gives 2, and kind 2 gives 3 even with a whole
    // share. An owner without any name gets 255, the byte's "no value", yet keeps the company
    // number. A company's name goes into the surname, and "12/345" loses its slash.
    const struct {
        uint8_t ownership;
        const char *first, *last, *ico, *street;
    } expected[] = {
        {1, "", "Stavby a.s.", "12345", "Dlouhá"_cz},
        {1, "Jan", "Novák"_cz, "", "Dlouhá"_cz},
        {2, "Eva", "Nová"_cz, "", "Dlouhá"_cz},
        {3, "Petr", "Malý"_cz, "", "Dlouhá"_cz},
        {255, "", "", "99", ""},
        {255, "", "", "", ""},  // beyond the list
    };
    // There are six expectations for five owners: the last index lies past the end of the list and
    // must still return an object, with empty texts and no ownership.
    for (uint16_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto owner = GetSPZOwner(d, i);
        EXPECT_EQ(owner->GetByte("Vlastnictvi"), expected[i].ownership);
        EXPECT_STREQ(owner->GetString("Jmeno").ToCharPtr(), expected[i].first);
        EXPECT_STREQ(owner->GetString("Prijmeni").ToCharPtr(), expected[i].last);
        EXPECT_STREQ(owner->GetString("ICO").ToCharPtr(), expected[i].ico);
        EXPECT_STREQ(owner->GetString("Ulice").ToCharPtr(), expected[i].street);
    }
}

}  // namespace spzformattest
