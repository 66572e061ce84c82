// The path reader of the deposit's answer documents and the request text helpers.
#include "SoapPath.h"

#include "QXDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The three rows use the same element names, so only the occurrence number tells them apart: a
// reader that ignored it would answer 11 for any row asked. The line breaks and indents between
// the tags add blank text runs that must not leak into a value.
const char kRows[] = "<?xml version=\"1.0\"?>\r\n"
                     "<NewDataSet>\r\n"
                     "  <resultTBL><NAZEV_KAT_UZEMI>Žižkov</NAZEV_KAT_UZEMI><IDNEMOVITOST>11</IDNEMOVITOST></resultTBL>\r\n"
                     "  <resultTBL><NAZEV_KAT_UZEMI>Libeň</NAZEV_KAT_UZEMI><IDNEMOVITOST>22</IDNEMOVITOST></resultTBL>\r\n"
                     "  <resultTBL><NAZEV_KAT_UZEMI>Vinohrady</NAZEV_KAT_UZEMI><IDNEMOVITOST>33</IDNEMOVITOST></resultTBL>\r\n"
                     "</NewDataSet>";

// logItem stands under both id (three times) and errors (twice), so a right answer shows that the
// parent step was matched and not just the last name.
const char kOutput[] = "<output><id><logItem>a</logItem><logItem>b</logItem><logItem>c</logItem></id>"
                       "<errors><logItem>first error</logItem><logItem>second error</logItem></errors></output>";

// A path is a chain of element names, each step of the base closed by a backslash, and the name is
// the last step. The number after # counts from 1, and a step without one means the first match:
// resultTBL#3 passes over 11 and 22 and gives 33. A miss gives an empty text and no error, so the
// value alone does not tell a missing element from an empty one.
TEST(XmlPathReaderTest, ValuesByPathAndOccurrence)
{
    struct Case {
        const char *what;
        std::string xml;
        // Ends with a backslash unless it is empty; with an empty base the name carries the whole
        // path.
        const char *base;
        const char *name;
        const char *expected;
    } cases[] = {
        {"the third row although earlier rows hold the same names", kRows, "NewDataSet\\resultTBL#3\\",
         "IDNEMOVITOST", "33"},
        {"the first row without a number", kRows, "NewDataSet\\resultTBL\\", "IDNEMOVITOST", "11"},
        {"a row past the last", kRows, "NewDataSet\\resultTBL#4\\", "IDNEMOVITOST", ""},
        {"Windows-1250 text as it is", kRows, "NewDataSet\\resultTBL#2\\", "NAZEV_KAT_UZEMI", "Libeň"},
        {"first logItem", kOutput, "output\\id\\", "logItem", "a"},
        {"second logItem by number", kOutput, "output\\id\\", "logItem#2", "b"},
        {"the whole path in the name, empty base", kOutput, "", "output\\errors\\logItem#2", "second error"},
        {"a wrong root finds nothing", kOutput, "answer\\id\\", "logItem", ""},
        {"text runs trimmed and packed", "<a><b>\r\n  x \t  y\r\n</b></a>", "a\\", "b", "x y"},
        {"entities and character references", "<a><b>&lt;p&gt; &amp; &quot;&apos; &#225;&#x10D;</b></a>", "a\\",
         "b", "<p> & \"' áč"},
        {"an unknown entity stays as written", "<a><b>R&D &nbsp;</b></a>", "a\\", "b", "R&D &nbsp;"},
        {"CDATA is text, not markup", "<a><b><![CDATA[<x>&amp;]]></b></a>", "a\\", "b", "<x>&amp;"},
        {"comments, declarations and a document type are skipped",
         "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"boom\">]><!-- <a><b>no</b></a> --><a><b>yes</b></a>",
         "a\\", "b", "yes"},
        {"attributes with > inside quotes", "<a x=\"1>2\"><b y='>'>v</b></a>", "a\\", "b", "v"},
        {"an empty element gives no text, the next one is read", "<a><b/><b>second</b></a>", "a\\", "b", "second"},
        {"a run after a child's end tag takes the child's name", "<a><c><b>in</b>tail</c></a>", "a\\", "c", ""},
        {"a nested element of the same name gives its text first",
         "<N><F><Foto><Id>5</Id><Foto>QUJD</Foto></Foto></F></N>", "N\\F\\", "Foto#1", "QUJD"},
        {"damaged document: the part before the damage is read", "<a><b>kept</b><c>lost", "a\\", "b", "kept"},
        {"an unterminated tag ends the scan", "<a><b>x</b><c attr=\"never", "a\\", "c", ""},
        {"no document at all", "", "a\\", "b", ""},
    };
    for (const Case &c : cases) {
        // The cases are written in UTF-8 while the reader works on ANSI bytes, so document and
        // name are converted on the way in and the value on the way out. The base holds ASCII
        // names only and needs no conversion.
        const std::string xml = Utf8ToQX(c.xml).ToAnsiString();
        EXPECT_EQ(QXToUtf8(GetXmlValue(xml, c.base, Utf8ToQX(c.name).ToAnsiString())), c.expected) << c.what;
    }
}

TEST(XmlPathReaderTest, CountsElementsOfTheLastStep)
{
    struct Case {
        const char *what;
        std::string xml;
        const char *path;
        int expected;
    } cases[] = {
        {"three logItems", kOutput, "output\\id\\logItem\\", 3},
        {"the id element is there", kOutput, "output\\id\\", 1},
        {"no alerts", kOutput, "output\\alerts\\", 0},
        {"rows", kRows, "NewDataSet\\resultTBL\\", 3},
        {"an empty-element id does not count", "<output><id/><errors><logItem>e</logItem></errors></output>",
         "output\\id\\", 0},
        {"items of the second list only", "<r><l><i/><i>1</i></l><l><i>1</i><i>2</i><i>3</i></l></r>",
         "r\\l#2\\i\\", 3},
        {"a path without its closing backslash has one step fewer", kOutput, "output\\id\\logItem", 1},
        {"empty path", kOutput, "", 0},
        {"an occurrence that is no number never matches", kOutput, "output#x\\id\\", 0},
    };
    // The documents go in unconverted: counting compares element names, which are ASCII here, so
    // the encoding of the texts between them does not matter.
    for (const Case &c : cases)
        EXPECT_EQ(CountXmlElements(c.xml, c.path), c.expected) << c.what;
}

// A missing or empty element reads as 0 in all three readers, while text that is no number gives
// -1, 255 or NaN. A caller therefore cannot tell a stored -1 from unreadable text by the integer
// alone.
TEST(XmlPathReaderTest, TypedReaders)
{
    const TXmlPathReader reader("<v><e></e><i>42</i><n>-7</n><x>4x</x><big>300</big><d>12.5</d><c>12,5</c>"
                                "<s> 1 250 000.6 </s><w>many</w><h>99999999999</h></v>");
    struct Case {
        const char *name;
        int32_t integer;
        // The low byte of the integer column: 300 - 256 = 44, -7 + 256 = 249, and the -1 for
        // unreadable text becomes 255.
        uint8_t byte;
        double number;  // NaN: no number
    } cases[] = {
        {"e", 0, 0, 0.0},           // empty: no element text at all
        {"missing", 0, 0, 0.0},     // no such element
        {"i", 42, 42, 42.0},
        {"n", -7, 249, -7.0},
        {"x", -1, 255, NAN},
        {"big", 300, 44, 300.0},    // the low byte
        {"d", -1, 255, 12.5},       // the full stop whatever the locale
        {"c", -1, 255, 12.5},
        {"s", -1, 255, 1250000.6},  // blanks dropped
        {"w", -1, 255, NAN},
        {"h", -1, 255, 99999999999.0},  // beyond 32 bits: no integer
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reader.IntValue("v\\", c.name), c.integer) << c.name;
        EXPECT_EQ(reader.ByteValue("v\\", c.name), c.byte) << c.name;
        const double value = reader.DoubleValue("v\\", c.name);
        // NaN is unequal even to itself, so EXPECT_DOUBLE_EQ would fail on the right answer; such
        // cases need their own check.
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(value)) << c.name;
        else
            EXPECT_DOUBLE_EQ(value, c.number) << c.name;
    }
}

TEST(XmlPathReaderTest, ReadsEachEventOnceWhateverTheQueries)
{
    std::string xml = "<r>";
    for (int i = 0; i < 1000; ++i)
        xml += "<e>" + std::to_string(i) + "</e>";
    xml += "</r>";
    const TXmlPathReader reader(xml);
    // Each e gives a start, a text and an end, 1000 * 3 = 3000, and r adds its own start and end.
    // The count is taken before the first query, so it is the constructor that reads the events.
    EXPECT_EQ(reader.EventCount(), 3002u);
    // Occurrences count from 1 but the texts from 0, so the thousandth e holds 999.
    EXPECT_EQ(reader.Value("r\\", "e#1000").ToAnsiString(), "999");
    EXPECT_EQ(reader.Count("r\\e\\"), 1000);
}

// The rows of a list read in one pass are what asking row by row gives, also for answers
// whose rows nest wrongly, miss a field, repeat one or hold it as entities or CDATA.
TEST(XmlPathReaderTest, RowsInOnePassAreTheValuesAskedRowByRow)
{
    const char *const documents[] = {
        "<NewDataSet><resultTBL><IDNEMOVITOST>1</IDNEMOVITOST><IDUZIVATEL>7</IDUZIVATEL></resultTBL>"
        "<resultTBL><IDUZIVATEL>8</IDUZIVATEL></resultTBL>"
        "<resultTBL><IDNEMOVITOST> 3 </IDNEMOVITOST><IDNEMOVITOST>4</IDNEMOVITOST></resultTBL></NewDataSet>",
        "<NewDataSet><resultTBL><IDNEMOVITOST>&#49;&amp;</IDNEMOVITOST></resultTBL>"
        "<resultTBL><IDUZIVATEL><![CDATA[ <x> ]]></IDUZIVATEL></resultTBL></NewDataSet>",
        "<NewDataSet><resultTBL><IDNEMOVITOST>1</resultTBL><resultTBL><IDNEMOVITOST>2</IDNEMOVITOST>"
        "</IDNEMOVITOST></resultTBL></NewDataSet><NewDataSet><resultTBL><IDUZIVATEL>9</IDUZIVATEL></resultTBL>"
        "</NewDataSet>",
        "<NewDataSet><resultTBL><x><IDUZIVATEL>5</IDUZIVATEL></x><IDUZIVATEL>6</IDUZIVATEL></resultTBL></NewDataSet>",
        "<NewDataSet><resultTBL><IDNEMOVITOST>1<b/>2</IDNEMOVITOST></resultTBL><resultTBL/></NewDataSet>",
    };
    // The order here is the column order of every row that Rows returns: column 0 is IDNEMOVITOST,
    // column 1 IDUZIVATEL.
    const std::vector<std::string_view> fields = {"IDNEMOVITOST", "IDUZIVATEL"};
    for (const char *doc : documents) {
        // The braces matter: with round brackets this line would declare a function taking a
        // string_view named doc, not a reader.
        const TXmlPathReader reader{std::string_view(doc)};
        const auto rows = reader.Rows("NewDataSet\\resultTBL\\", fields);
        // An ASSERT because the loop indexes by this size; a row lost or invented would otherwise
        // shift the later comparisons.
        ASSERT_EQ(rows.size(), static_cast<size_t>(reader.Count("NewDataSet\\resultTBL\\"))) << doc;
        // Row indexes start at 0 and path occurrences at 1, so rows[2] is compared with
        // resultTBL#3.
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t f = 0; f < fields.size(); ++f)
                EXPECT_EQ(rows[i][f], reader.Value("NewDataSet\\resultTBL#" + std::to_string(i + 1) + "\\", fields[f]))
                    << doc << " row " << i + 1 << " " << fields[f];
    }
    // the first document as the search reads it
    const auto rows = TXmlPathReader(std::string_view(documents[0])).Rows("NewDataSet\\resultTBL\\", fields);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "7");
    // The second row has no IDNEMOVITOST. Its column stays in place as an empty text, so the other
    // columns keep their indexes.
    EXPECT_EQ(rows[1][0], "");
    // The third row holds the field twice; the first one wins, with its blanks trimmed.
    EXPECT_EQ(rows[2][0], "3");
}

// A list of texts (errors, users, networks) read in one pass is what asking item by item
// gives, also where an item holds elements, nests in another or stands under a second parent.
TEST(XmlPathReaderTest, ItemTextsInOnePassAreTheValuesAskedItemByItem)
{
    const char *const documents[] = {
        "<output><errors><logItem>a</logItem><logItem> b  c </logItem></errors></output>",
        ("<output><errors><logItem><x>y</x>tail</logItem><logItem>c<logItem>d</logItem>e</logItem></errors>"
         "<errors><logItem>second parent</logItem></errors></output>"),
        "<output><errors><logItem/><logItem>&lt;&#382;&gt;</logItem><logItem><![CDATA[ raw ]]></logItem></errors></output>",
        "<output><errors>text of the list</errors></output>",
    };
    // The closing backslash makes logItem a step of its own; without it the count would be of
    // errors.
    const std::string path = "output\\errors\\logItem\\";
    for (const char *doc : documents) {
        const TXmlPathReader reader{std::string_view(doc)};
        // Each item comes back as a row with one column, the item's own text, which is also what a
        // path ending in logItem#n gives.
        const auto items = reader.Rows(path, {""});
        ASSERT_EQ(items.size(), static_cast<size_t>(reader.Count(path))) << doc;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i][0], reader.Value("", "output\\errors\\logItem#" + std::to_string(i + 1))) << doc << " " << i;
    }
    const auto items = TXmlPathReader(std::string_view(documents[1])).Rows(path, {""});
    // The logItem nested in the second item and the one under the second errors are not items of
    // this list.
    ASSERT_EQ(items.size(), 2u);
    // "y" belongs to x, and "tail", which follows the end tag of x, is counted to x as well, so
    // nothing is left for the item.
    EXPECT_EQ(items[0][0], "");
    // Only the text before the nested logItem is the item's own; "d" and the "e" after it are not.
    EXPECT_EQ(items[1][0], "c");
}

// Control characters are dropped without a blank in their place, so words on both sides of a line
// break or tab join up. The double quote stays as it is, while the apostrophe is escaped.
TEST(RequestTextTest, EscapesAndConverts)
{
    struct Case {
        std::string in;  // Windows-1250 after conversion from this UTF-8 literal
        std::string out;
    } cases[] = {
        {"Novák & syn", "Nov\xC3\xA1k &amp; syn"},
        {"a'b<c>d\"e", "a&apos;b&lt;c&gt;d\"e"},
        {"line\r\nbreak\tand\x01 controls", "linebreakand controls"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RequestText(Utf8ToQX(c.in)), c.out) << c.in;
    // bytes from 0x80 are copied: the card XML goes in already converted
    EXPECT_EQ(EscapeXmlText("\xC3\xA1\xE1"), "\xC3\xA1\xE1");
}

TEST(RequestTextTest, IsoDates)
{
    EXPECT_EQ(FormatIsoDate(TQXDateTime(2012, 3, 5)), "2012-03-05");
    EXPECT_EQ(FormatIsoDate(TQXDateTime(2012, 12, 31)), "2012-12-31");
    // The year is padded to four places with a blank, not a zero, while month and day get zeros.
    EXPECT_EQ(FormatIsoDate(TQXDateTime(999, 1, 1)), " 999-01-01");
}

}  // namespace
