/*
 * Checks the string class on comparison, editing, copying, formatting, letter tables, UTF-8 and
 * its stored forms, and finally the parser that splits a text into fields. Most tests set up a
 * string, edit it and compare the result with a literal or with a std::string that serves as the
 * model. Two conditions come up repeatedly: the source of an edit may lie inside the string being
 * edited, and the text may move between the characters kept in the object and those on the heap.
 * The NUL after the last character is therefore checked apart from the text in many places.
 */
#include "QXException.h"
#include "QXString.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;

namespace {

// expected is compared exactly, so str_cmp has to return -1, 0 or 1 and not just any number of the
// right sign.
struct CollationCase {
    const char *left;
    const char *right;
    int expected;
};

TEST(TQXStringTest, StrCmpFollowsCzechCollation)
{
    // Literals such as "\xE8" "aj" are split because a hex escape takes every hex digit that
    // follows, and 'a' is one. For a and á the weights are equal, so the codes of A and Á decide:
    // 41 is below C1.
    const CollationCase cases[] = {
        {"chata", "hrad", 1},     // ch sorts after h
        {"cukr", "chata", -1},    // c before ch
        {"Chata", "chata", 0},    // case does not count
        {"abc", "ab", 1},         // longer is greater
        {"a", "\xE1", -1},        // a before á: equal weight, then upper-cased codes
        {"2", "a", 1},            // digits after letters
        {"a!", "a?", -1},         // unlisted characters: byte order decides
        {"\xE8" "aj", "cukr", 1},  // č after c
        {"\x9A" "ak", "sak", 1},   // š after s
        {"chleba", "chleba", 0},
        {"ch", "ci", 1},          // the pair outweighs i
        {"", "", 0},
        {"", "a", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(str_cmp(c.left, c.right), c.expected) << c.left << " vs " << c.right;
}

TEST(TQXStringTest, EqualityIsExactWhileOrderIsByCollation)
{
    // Texts differing only in case are neither smaller nor greater than each other and still not
    // equal, so a missing order must not be taken for equality.
    const TQXString s("Abc");
    EXPECT_FALSE(s < "abc");
    EXPECT_FALSE(s > "abc");
    EXPECT_FALSE(s == "abc");
    EXPECT_TRUE(s != "abc");
    // A typed null pointer selects the const char * operators. A null differs from the text, but
    // has no place in the order: both < and > are false.
    const char *null = nullptr;
    EXPECT_FALSE(s == null);
    EXPECT_TRUE(s != null);
    EXPECT_FALSE(s < null);
    EXPECT_FALSE(s > null);
    EXPECT_TRUE(TQXString() == AnsiString());
}

TEST(TQXStringTest, CapacityGrowsByBlocks)
{
    TQXString s;
    EXPECT_EQ(s.Block(), 16);
    // Forty characters, added one by one, go past two blocks of 16, and the NUL has to follow each
    // time the text moves.
    for (int i = 0; i < 40; ++i)
        s += 'x';
    EXPECT_EQ(s.Length(), 40u);
    EXPECT_EQ(s.ToCharPtr()[40], '\0');
    // A copy can be given its own block size, which plays no part in comparing the texts.
    const TQXString copy(s, 4);
    EXPECT_EQ(copy.Block(), 4);
    EXPECT_EQ(copy, s);
    const TQXString null(static_cast<const char *>(nullptr));
    EXPECT_TRUE(null.IsEmpty());
}

TEST(TQXStringTest, EditingOperations)
{
    TQXString s("  a b  ");
    s.Trim();
    EXPECT_EQ(s, "a b");
    TQXString blanks("   ");
    blanks.Trim();
    EXPECT_TRUE(blanks.IsEmpty());
    // Only spaces are trimmed; the tab in front stays.
    TQXString tab("\ta ");
    tab.Trim();
    EXPECT_EQ(tab, "\ta");

    TQXString t("12:30:45");
    // Returns the part before the separator and removes it together with the separator. Without a
    // separator the whole text is returned and the string is left empty.
    EXPECT_EQ(t.RemoveSubStringSep(':'), "12");
    EXPECT_EQ(t, "30:45");
    TQXString u("45");
    EXPECT_EQ(u.RemoveSubStringSep(':'), "45");
    EXPECT_EQ(u, "");

    TQXString c("abcdef");
    // A length beyond the text leaves it as it is.
    c.Cut(0xFFFFFFFF);
    EXPECT_EQ(c, "abcdef");
    c.Cut(3);
    EXPECT_EQ(c, "abc");
    c.Cut(0);
    EXPECT_TRUE(c.IsEmpty());

    TQXString e("held");
    // The steps give "wheld", then "wheld on" by inserting at the end, then "worheld on". Removing
    // four characters from 3 leaves "wor on".
    e.Insert(0, 'w');
    e.Insert(5, " on", 0xFFFFFFFF);
    e.Insert(1, TQXString("or"));
    EXPECT_EQ(e, "worheld on");
    e.Remove(3, 4);
    EXPECT_EQ(e, "wor on");
    e.Replace(4, "xyz", 3);  // grows past the end
    EXPECT_EQ(e, "wor xyz");
    e.Insert(0, e);  // inserting itself
    EXPECT_EQ(e, "wor xyzwor xyz");
    // The source points into the string's own buffer, so the characters must be taken before that
    // buffer is changed or released.
    e = e.ToCharPtr() + 4;  // assigning a part of itself
    EXPECT_EQ(e, "xyzwor xyz");
}

// Sources that lie inside the string being edited, and past a block's end: the edit must
// read the source before its own buffer moves.
TEST(TQXStringTest, EditsFromTheStringItself)
{
    // Inserting two characters from 3 into "abcdef" at 1 takes "de" and gives "adebcdef".
    // Replacing five characters from 13 in a text of 15 makes it 18 long, so the buffer may move
    // while the source still points into it. PrintF with a position keeps that many characters and
    // formats behind them, and its argument must be read before it is overwritten.
    struct TCase {
        const char *Name;
        const char *Start;
        void (*Edit)(TQXString &);
        const char *Expected;
    } cases[] = {
        {"insert a part of itself", "abcdef", [](TQXString &s) { s.Insert(1, s.ToCharPtr() + 3, 2); }, "adebcdef"},
        {"insert the rest of itself", "abcdef", [](TQXString &s) { s.Insert(6, s.ToCharPtr() + 2); }, "abcdefcdef"},
        {"append itself by pointer", "0123456789abcd", [](TQXString &s) { s += s.ToCharPtr(); },
         "0123456789abcd0123456789abcd"},
        {"replace from its own tail, growing", "abcdefghijklmno",
         [](TQXString &s) { s.Replace(13, s.ToCharPtr() + 1, 5); }, "abcdefghijklmbcdef"},
        {"replace with itself", "abcd", [](TQXString &s) { s.Replace(2, s, 4); }, "ababcd"},
        {"a shorter source overwrites only its own characters", "abcdef",
         [](TQXString &s) { s.Replace(1, "XY", 4); }, "aXYdef"},
        {"a null source changes nothing", "abc", [](TQXString &s) { s.Replace(0, static_cast<const char *>(nullptr), 2); },
         "abc"},
        {"remove nothing", "abc", [](TQXString &s) { s.Remove(1, 0); }, "abc"},
        {"remove up to the end", "abcdef", [](TQXString &s) { s.Remove(2, 4); }, "ab"},
        {"formatted from its own text", "abc", [](TQXString &s) { s.PrintF("<%s>", s.ToCharPtr()); }, "<abc>"},
        {"formatted after its own head", "abcdef", [](TQXString &s) { s.PrintF(3, "%s", s.ToCharPtr()); },
         "abcabcdef"},
    };
    for (const TCase &c : cases) {
        TQXString s(c.Start);
        c.Edit(s);
        // This comparison ends at the first NUL, so the length is checked separately to catch a
        // count that does not agree with the text.
        EXPECT_EQ(std::string(s.ToCharPtr()), c.Expected) << c.Name;
        EXPECT_EQ(s.Length(), std::strlen(c.Expected)) << c.Name;
    }
}

// A short text keeps its characters inside the object, a longer one on the heap: every edit
// that crosses kInlineLength must carry the characters and the NUL over, either way.
TEST(TQXStringTest, EditsAcrossTheInlineBoundary)
{
    // A constexpr can be used in the lambdas without a capture. With a capture they would no
    // longer convert to the plain function pointer Edit.
    constexpr uint32_t n = TQXString::kInlineLength;
    const std::string full(n, 'f');        // the longest inline text
    const std::string over(n + 1, 'o');    // the shortest heap text
    // Start and Expected are std::string here because many of them are put together from full and
    // over, whose length depends on kInlineLength.
    struct TCase {
        const char *Name;
        std::string Start;
        void (*Edit)(TQXString &);
        std::string Expected;
    } cases[] = {
        {"append one past the full buffer", full, [](TQXString &s) { s += 'x'; }, full + "x"},
        {"insert one into the full buffer's middle", full, [](TQXString &s) { s.Insert(3, 'x'); },
         full.substr(0, 3) + "x" + full.substr(3)},
        {"insert a text into the full buffer's head", full, [](TQXString &s) { s.Insert(0, "ab"); }, "ab" + full},
        {"insert up to the full buffer", "abc", [](TQXString &s) { s.Insert(1, "0123456789"); }, "a0123456789bc"},
        {"insert itself into the full buffer", full, [](TQXString &s) { s.Insert(2, s); },
         full.substr(0, 2) + full + full.substr(2)},
        {"insert its own tail past the buffer", "abcdefghijkl", [](TQXString &s) { s.Insert(0, s.ToCharPtr() + 10); },
         "klabcdefghijkl"},
        {"replace past the full buffer", full, [](TQXString &s) { s.Replace(n - 1, "xyz", 3); },
         full.substr(0, n - 1) + "xyz"},
        {"replace its own head onto its end", "abcdefghijkl", [](TQXString &s) { s.Replace(11, s.ToCharPtr(), 3); },
         "abcdefghijkabc"},
        {"remove down to the full buffer", over, [](TQXString &s) { s.Remove(0, 1); }, std::string(n, 'o')},
        {"remove from the full buffer's middle", full, [](TQXString &s) { s.Remove(5, 2); }, std::string(n - 2, 'f')},
        {"cut a heap text short", over + "abc", [](TQXString &s) { s.Cut(2); }, "oo"},
        {"trim a heap text to an inline one", "   " + full + "  ", [](TQXString &s) { s.Trim(); }, full},
        {"assign a part of itself", "0123456789abcdefgh", [](TQXString &s) { s = s.ToCharPtr() + 5; }, "56789abcdefgh"},
        {"format past the full buffer", "", [](TQXString &s) { s.PrintF("%s%d", "0123456789ab", 42); }, "0123456789ab42"},
        {"format after a full head", full, [](TQXString &s) { s.PrintF(n, "%c", 'z'); }, full + "z"},
        {"clear a heap text", over, [](TQXString &s) { s.Clear(); }, ""},
        {"to UTF-8 past the buffer", "\xE8\xE8\xE8\xE8\xE8\xE8\xE8", [](TQXString &s) { s.ToUTF8(); },
         "\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D"},
    };
    for (const TCase &c : cases) {
        TQXString s(c.Start.c_str());
        c.Edit(s);
        // The text is taken by its length, so a stray NUL inside it would show; the terminator is
        // checked on the next line.
        EXPECT_EQ(std::string(s.ToCharPtr(), s.Length()), c.Expected) << c.Name;
        EXPECT_EQ(s.ToCharPtr()[s.Length()], '\0') << c.Name;
    }

    // one character at a time up past two heap blocks and back down again
    TQXString grown;
    std::string model;
    for (int i = 0; i < 40; ++i) {
        // Inserting in the middle moves the second half each time, so a wrong count while growing
        // shows up at once against the model.
        grown.Insert(grown.Length() / 2, static_cast<char>('a' + i % 26));
        model.insert(model.size() / 2, 1, static_cast<char>('a' + i % 26));
        ASSERT_EQ(std::string(grown.ToCharPtr(), grown.Length()), model) << "grown to " << model.size();
        ASSERT_EQ(grown.ToCharPtr()[grown.Length()], '\0') << "grown to " << model.size();
    }
    while (!model.empty()) {
        // Removing the first character shifts all the others, including on the step where a heap
        // text becomes short enough for the object.
        grown.Remove(0, 1);
        model.erase(0, 1);
        ASSERT_EQ(std::string(grown.ToCharPtr(), grown.Length()), model) << "shrunk to " << model.size();
        ASSERT_EQ(grown.ToCharPtr()[grown.Length()], '\0') << "shrunk to " << model.size();
    }
    // A string emptied one character at a time must still take new text.
    grown += "again";
    EXPECT_EQ(grown, "again");
}

// Copies and moves between empty, inline and heap texts, and onto themselves: the value
// arrives whole, the source of a move is an empty text that can be used again, and the
// block stays with its string.
TEST(TQXStringTest, CopiesAndMovesAcrossTheInlineBoundary)
{
    // Empty, short, longest inline, shortest heap and clearly heap: each is assigned onto each, so
    // every change of storage occurs in both directions.
    const std::string values[] = {"", "abc", std::string(TQXString::kInlineLength, 'f'),
                                  std::string(TQXString::kInlineLength + 1, 'o'), std::string(40, 'h')};
    for (const std::string &from : values) {
        for (const std::string &to : values) {
            const std::string name = std::to_string(from.size()) + " onto " + std::to_string(to.size());
            // The source gets block 4 and the target keeps the default 16. A copy leaves the
            // target's block alone, whereas a move brings the source's block along.
            TQXString source(from.c_str(), 4);
            TQXString target(to.c_str());
            target = source;
            EXPECT_EQ(target.ToAnsiString(), from) << "copy " << name;
            EXPECT_EQ(target.Block(), 16) << "copy " << name;
            EXPECT_EQ(source.ToAnsiString(), from) << "copy " << name;

            TQXString moved(to.c_str());
            // The pointer must be noted before the move. It is compared only for heap texts,
            // because inline characters live in the object and have to be copied.
            const char *heap = source.Length() > TQXString::kInlineLength ? source.ToCharPtr() : nullptr;
            moved = std::move(source);
            EXPECT_EQ(moved.ToAnsiString(), from) << "move " << name;
            EXPECT_EQ(moved.Block(), 4) << "move " << name;
            if (heap) {
                EXPECT_EQ(moved.ToCharPtr(), heap) << "a heap text's characters stay where they were " << name;
            }
            EXPECT_TRUE(source.IsEmpty()) << "move " << name;  // NOLINT(bugprone-use-after-move)
            EXPECT_EQ(source.ToCharPtr()[0], '\0') << "move " << name;
            // The moved-from string must work as an ordinary empty one, so appending gives just
            // the new text.
            source += to.c_str();
            EXPECT_EQ(source.ToAnsiString(), to) << "the moved-from source used again " << name;

            TQXString constructed(std::move(moved));
            EXPECT_EQ(constructed.ToAnsiString(), from) << "move construction " << name;
            EXPECT_TRUE(moved.IsEmpty()) << name;  // NOLINT(bugprone-use-after-move)
        }
        TQXString self(from.c_str());
        // alias is the same object, so the assignments below have one string as both source and
        // target. Unlike other moves, this one must not leave it empty.
        TQXString &alias = self;
        self = alias;
        EXPECT_EQ(self.ToAnsiString(), from) << "copy onto itself " << from.size();
        self = std::move(alias);
        EXPECT_EQ(self.ToAnsiString(), from) << "move onto itself " << from.size();
    }
}

TEST(TQXStringTest, PrintFFormatsIntoTheStringWithoutLimit)
{
    TQXString s("keep");
    s.PrintF("%d-%s", 42, "x");
    EXPECT_EQ(s, "42-x");
    // Keeps the first two characters, "42", and formats behind them: "42" and "1.50" give
    // "421.50".
    s.PrintF(2, "%.2f", 1.5);
    EXPECT_EQ(s, "421.50");
    const std::string big(3000, 'y');
    s.PrintF("%s!", big.c_str());
    EXPECT_EQ(s.Length(), 3001u);
    EXPECT_EQ(s[3000], '!');
    // past the 1023 characters of one buffer behind a kept head
    s.PrintF(2, "%s", big.c_str());
    EXPECT_EQ(s.Length(), 3002u);
    EXPECT_EQ(std::string(s.ToCharPtr()), "yy" + big);
    EXPECT_EQ(s.ToCharPtr()[3002], '\0');
}

TEST(TQXStringTest, CaseAndDiacriticsTables)
{
    TQXString s("\xBC" "UBA");  // ĽUBA
    s.ToLower();
    EXPECT_EQ(s, "\xBE" "uba");
    s.ToUpper();
    EXPECT_EQ(s, "\xBC" "UBA");
    EXPECT_EQ(ToUpper('\x80'), '\x80');
    EXPECT_EQ(ToUpper('\xDF'), '\xDF');  // ß has no capital
    EXPECT_EQ(ToLower('\xD7'), '\xD7');  // × is no letter
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Going up and back down must return the same byte, which also means that no two small
        // letters share a capital.
        if (ToUpper(c) != c) {
            EXPECT_EQ(ToLower(ToUpper(c)), c) << b;
        }
    }
    // The letters with a case pair; every other byte maps to itself both ways.
    const std::string lower = std::string("abcdefghijklmnopqrstuvwxyz") + "šśťžźłąşľż"_cz +
                              "ŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ"_cz;
    const std::string upper = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + "ŠŚŤŽŹŁĄŞĽŻ"_cz +
                              "ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ"_cz;
    // The two strings are paired by position: the letter at l in lower has its capital at l in
    // upper. Different lengths would make the lookups below wrong, so the test stops here.
    ASSERT_EQ(lower.size(), upper.size());
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const auto l = lower.find(c);
        const auto u = upper.find(c);
        // For 'b' the position is 1 and upper[1] is 'B'. A byte found in neither string is
        // expected back unchanged.
        EXPECT_EQ(ToUpper(c), l == std::string::npos ? c : upper[l]) << b;
        EXPECT_EQ(ToLower(c), u == std::string::npos ? c : lower[u]) << b;
    }
    TQXString diacritics("ÁÂĂÄĆÇČĎĐÉĘËĚÍÎĹĽŁŃŇÓÔŐÖŔŘŚŠŞŤŢÚŮŰÜÝŹŽŻ"_cz);
    // Each accented letter becomes one plain letter, so the length stays the same.
    diacritics.ToANSI();
    EXPECT_EQ(diacritics, "AAAACCCDDEEEEIILLLNNOOOORRSSSTTUUUUYZZZ");
    diacritics = "áâăäćçčďđéęëěíîĺľłńňóôőöŕřśšşťţúůűüýźžż"_cz;
    diacritics.ToANSI();
    EXPECT_EQ(diacritics, "aaaacccddeeeeiilllnnoooorrsssttuuuuyzzz");

    TQXString a("Příliš žluťoučký kůň"_cz);
    a.ToANSI();
    EXPECT_EQ(a, "Prilis zlutoucky kun");
    TQXString keep("\xA5\xB9\xDF");  // Ą ą ß stay
    keep.ToANSI();
    EXPECT_EQ(keep, "\xA5\xB9\xDF");
}

TEST(TQXStringTest, Utf8RoundTripsEveryByte)
{
    std::string all;
    // Starts at 1 because a zero byte is the terminator of a text.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    TQXString s(all);
    s.ToUTF8();
    // 127, 111 and 17 add up to the 255 characters; they take one, two and three bytes each, 400
    // in total.
    EXPECT_EQ(s.Length(), 127u + 111u * 2u + 17u * 3u);  // 17 characters of the code page lie above U+07FF
    TQXString euro("\x80\x81\xE1");
    euro.ToUTF8();
    // The byte 81 has no character in the code page and goes out as U+0081, so that it can come
    // back unchanged.
    EXPECT_EQ(euro.ToAnsiString(), HexBytes("E2 82 AC C2 81 C3 A1"));  // €, undefined 0x81, á
    s.FromUTF8();
    EXPECT_EQ(s.ToAnsiString(), all);
}

TEST(TQXStringTest, FromUtf8HandlesStrayBytes)
{
    TQXString a(HexBytes("C3 A1"));
    a.FromUTF8();
    EXPECT_EQ(a, "\xE1");
    // E9 announces a sequence of three bytes, but the text ends there. It becomes one '?' and
    // nothing past the end may be read.
    TQXString cut(std::string("ab\xE9"));  // lead byte cut off by the end
    cut.FromUTF8();
    EXPECT_EQ(cut, "ab?");
    // The four bytes form a single character, so they give a single '?', and the 'A' behind them
    // is still read.
    TQXString four(HexBytes("F0 9F 98 80 41"));  // outside the code page
    four.FromUTF8();
    EXPECT_EQ(four, "?A");
    EXPECT_EQ(QXToUtf8(Utf8ToQX("Kůň")), "Kůň");
}

TEST(TQXStringTest, StreamFormsCurrentAndOld)
{
    TMemoryStream m;
    TQXString("abc").Write(m);
    EXPECT_EQ(StreamBytes(m), HexBytes("03 00 00 00 61 62 63"));
    m.SetPosition(0);
    TQXString r;
    r.Read(m);
    EXPECT_EQ(r, "abc");

    // old form: FF FF, then a 32-bit length 70000, then the bytes
    const std::string payload(70000, 'q');
    // A 16-bit length of FF FF says that a 32-bit one follows, needed here because 70000 is above
    // 65535. The bytes 70 11 01 00 are 0x11170, which is 70000.
    FillStream(m, HexBytes("FF FF 70 11 01 00") + payload);
    TQXString old;
    old.ReadOld(m);
    EXPECT_EQ(old.Length(), 70000u);
    EXPECT_EQ(m.Remaining(), 0);

    FillStream(m, HexBytes("02 00 68 69"));
    old.ReadOld(m);
    EXPECT_EQ(old, "hi");

    // the same bytes on either side of the inline boundary, over a text of the other kind
    for (const uint32_t length : {TQXString::kInlineLength, TQXString::kInlineLength + 1}) {
        const std::string text(length, 'z');
        TMemoryStream out;
        TQXString(text.c_str()).Write(out);
        // The length fits in the first byte, so the other three bytes of the 32-bit length are
        // zero.
        const std::string bytes{static_cast<char>(length), 0, 0, 0};
        EXPECT_EQ(StreamBytes(out), bytes + text);
        out.SetPosition(0);
        // The old text is of the other kind: 30 characters on the heap before an inline text is
        // read, one inline character before a heap text. The temporary std::string lives until the
        // constructor has finished.
        TQXString back(length == TQXString::kInlineLength ? std::string(30, 'a').c_str() : "a");
        back.Read(out);
        EXPECT_EQ(back.ToAnsiString(), text);
        EXPECT_EQ(back.ToCharPtr()[length], '\0');
    }
}

TEST(TQXStringTest, StreamLengthBeyondTheDataIsRefused)
{
    TMemoryStream m;
    // claims 4 GiB - 1 bytes, holds two
    FillStream(m, HexBytes("FF FF FF FF 61 62"));
    TQXString s("unchanged");
    try {
        s.Read(m);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Špatná délka načítaných dat"_cz);
    }
    // The length is refused before the string is changed, so the old text survives.
    EXPECT_EQ(s, "unchanged");
    FillStream(m, HexBytes("05 00 61"));
    EXPECT_THROW(s.ReadOld(m), EQXException);
    FillStream(m, HexBytes("01 00"));
    EXPECT_THROW(s.Read(m), EReadError);  // the length itself is cut off
}

TEST(TQXStringTest, ParserStopsAtAnEmptyField)
{
    // Spaces around a field are dropped. The empty field between the two commas ends the parsing,
    // so the "c" behind it is not reached.
    TQXStringParser p(',', " a , b,,c");
    ASSERT_TRUE(p.Next());
    EXPECT_EQ(p.GetToken(), "a");
    ASSERT_TRUE(p.Next());
    EXPECT_EQ(p.GetToken(), "b");
    EXPECT_FALSE(p.Next());
}

}  // namespace
