// Both XML writers over values XML 1.0 cannot carry as they are: every file must be
// well-formed (xmllint --noout) in every encoding, and what XML can carry must survive.
#include "QXXMLInterface.h"
#include "QXXSDExporter.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "Streams.h"
#include "TestSupport.h"
#include "XsdTestSupport.h"
#include "Xsdrestriction.h"

#include <gtest/gtest.h>

namespace {

// Runs seven awkward strings through two XML writers and checks that the result parses and still
// holds the expected text. Each string goes into field S of a data object. SchemaExport writes
// that object along kHostileSchema, with S as both attribute a and element T, while
// DataObjectExport writes the object's own fields. The first runs in two encodings and the second
// in four formats, so 42 documents are checked. Expected texts are stored in Windows-1250 and
// converted where the output is UTF-8.
DataItem kHostileItems[] = {
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XH_VALUE("DC_XH_VALUE", 0, kHostileItems);

// The value both as an attribute and as an element's text.
XSD::Element kHostileAttrs[] = {{.name = "a", .kind = XSD::Text, .dataPath = "S", .itemType = QX_STRING}, {}};
XSD::Element kHostileBody[] = {{.name = "T", .kind = XSD::Text, .dataPath = "S", .itemType = QX_STRING}, {}};
XSD::Element kHostileSchema[] = {
    {.name = "D", .kind = XSD::Complex, .nextElement = kHostileBody, .attributes = kHostileAttrs},
    {},
};

// The first byte is NUL, so the string is built byte by byte; a C string literal would end before
// it began. The result holds 32 bytes, 0x00 to 0x1F.
std::string AllControls()
{
    std::string s;
    for (int b = 0; b < 0x20; ++b)
        s += static_cast<char>(b);
    return s;
}

struct HostileCase {
    const char *What;
    std::string Value;  // Windows-1250
    std::string Kept;   // what the element text must hold in the Windows-1250 form, escaped
    std::string KeptWithTab = {};  // the data-object writer's text where it keeps a tab
};

// Values with a NUL need their explicit length: without the 5, the third one would stop after p.
// Some literals are split after a hex escape because the next letter is a hex digit too: \x98
// would swallow the b, and \xD8 the e.
const HostileCase kHostile[] = {
    {"every control byte", "x" + AllControls() + "y", "x\n\ry", "x\t\n\ry"},
    {"undefined code-page bytes", "a\x81\x83\x88\x90\x98" "b", "ab"},
    {"a NUL inside", std::string("p\0q\"r", 5), "pq&quot;r"},
    {"a NUL at the end", std::string("konec\0", 6), "konec"},
    {"CDATA end", "a]]>b", "a]]&gt;b"},
    {"quotes and specials", "'\"<&>", "&apos;&quot;&lt;&amp;&gt;"},
    {"Czech letters", "\xD8" "e\xF8icha \x9A\x9E", "\xD8" "e\xF8icha \x9A\x9E"},
};

std::string SchemaExport(TQXDataClassObject &data, TQXXSDExporter::Encoding_t encoding)
{
    TQXXSDExporter x;
    x.XMLFormat = encoding;
    x.OnEditOccurance = [](TQXXSDExporter *, const XSD::Element *, TQXDataObject *) { return XSD::Required; };
    x.OnEditValue = [](TQXXSDExporter *, const XSD::Element *, AnsiString &, double &, TQXDataObject *) {
        return true;
    };
    std::unique_ptr<TMemoryStream> out;
    // The marker returned on failure contains no tags, so the searches in the test fail and print
    // it.
    if (!x.ExportToXml(kHostileSchema, &data, false) || !x.GenerateMemoryStream(out))
        return "(export failed)";
    XSD::Restriction::EmptyGarbage();
    return testsupport::StreamBytes(*out);
}

std::string DataObjectExport(TQXDataClassObject &data, TQXXMLExport::eXMLFormat format)
{
    TQXXMLExport writer;
    writer.XMLFormat = format;
    writer.XMLOutput = TQXXMLExport::xmlOutputStream;
    writer.RootElement = "Posudek";
    if (!writer.ExportToXML(&data))
        return "(export failed)";
    return testsupport::StreamBytes(*writer.TakeResultStream());
}

TEST(XmlHostileValuesTest, BothWritersGiveWellFormedFilesInEveryEncoding)
{
    for (const HostileCase &c : kHostile) {
        SCOPED_TRACE(c.What);
        TQXDataClassObject data(&DC_XH_VALUE);
        data.SetString("S", TQXString(c.Value));
        const std::string keptUtf8 = QXToUtf8(TQXString(c.Kept));

        const std::string schemaUtf8 = SchemaExport(data, TQXXSDExporter::UTF8);
        EXPECT_EQ(xsdtest::XmlLint(schemaUtf8), "") << schemaUtf8;
        // the attribute keeps its closing quote whatever the value held
        EXPECT_NE(schemaUtf8.find("<D a=\"" + keptUtf8 + "\">"), std::string::npos) << schemaUtf8;
        const std::string schema1250 = SchemaExport(data, TQXXSDExporter::WCP1250);
        EXPECT_EQ(xsdtest::XmlLint(schema1250), "") << schema1250;
        EXPECT_NE(schema1250.find("<T>" + c.Kept + "</T>"), std::string::npos) << schema1250;

        for (const auto format : {TQXXMLExport::xmlFormatDorvin, TQXXMLExport::xmlFormatSabel,
                                  TQXXMLExport::xmlFormatNoChange1250, TQXXMLExport::xmlFormatNoChangeUTF8}) {
            SCOPED_TRACE(format);
            const std::string xml = DataObjectExport(data, format);
            EXPECT_EQ(xsdtest::XmlLint(xml), "") << xml;
            // Only these two formats are searched as UTF-8; the other two must contain the
            // Windows-1250 bytes unchanged.
            const bool utf8 = format == TQXXMLExport::xmlFormatSabel || format == TQXXMLExport::xmlFormatNoChangeUTF8;
            const std::string kept = c.KeptWithTab.empty() ? c.Kept : c.KeptWithTab;
            EXPECT_NE(xml.find(">" + (utf8 ? QXToUtf8(TQXString(kept)) : kept) + "</S>"), std::string::npos) << xml;
        }
    }
}

TEST(XmlHostileValuesTest, Utf8ConversionGoesPastANul)
{
    // 0xE8 is č in Windows-1250, which takes two bytes in UTF-8, C4 8D, so three bytes become
    // four. A conversion that stopped at the NUL would leave the last letter unconverted.
    TQXString text(std::string("a\0\xE8", 3));
    text.ToUTF8();
    EXPECT_EQ(text.ToAnsiString(), std::string("a\0\xC4\x8D", 4));
}

}  // namespace
