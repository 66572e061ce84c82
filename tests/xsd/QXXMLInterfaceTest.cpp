// The data-object writer: XML, schema and DTD of a small class in the four formats,
// compared with golden files under data/.
#include "QXXMLInterface.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "Golden.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "Streams.h"
#include "TestSupport.h"
#include "XsdTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An item table ends with an empty entry. The sixth field says whether the writer puts the item
// out by default: with false it appears only under SaveAll, as "Pracovní" below shows.
DataItem kRowItems[] = {
    {"Index", QX_WORD, 0, 0, 0, true, nullptr},
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XW_ROW("DC_XW_ROW", 0, kRowItems);

DataItem kAddressItems[] = {
    {"kód obce"_cz, QX_DWORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XW_ADDR("DC_XW_ADDR", 0, kAddressItems);

// Passed to DC_XW_DOC as its init function. Fill writes to "Adresa.kód obce" without creating the
// child first, so the "Adresa" object has to come from here.
void InitDoc(TQXDataObject *o)
{
    o->CreateDataObject("Adresa");
}

// The doubles differ in purpose: "Cena" holds a number, "Prázdná" holds NaN, and "Pracovní" is
// marked false and so stays out of an ordinary export.
DataItem kDocItems[] = {
    {"Platí"_cz, QX_BOOL, 0, 0, 0, true, nullptr},
    {"Počet"_cz, QX_BYTE, 0, 0, 0, true, nullptr},
    {"Patro", QX_WORD, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Teplota", QX_INT8, 0, 0, 0, true, nullptr},
    {"Hloubka", QX_INT16, 0, 0, 0, true, nullptr},
    {"Rozdíl"_cz, QX_INT32, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Prázdná"_cz, QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Popis", QX_STRING, 0, 0, 0, true, nullptr},
    {"Poznámka"_cz, QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"Vzorec", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Adresa", QX_DATAOBJECT, &DC_XW_ADDR, 0, 0, true, nullptr},
    {"Řádky"_cz, QX_LIST, &DC_XW_ROW, 0, 0, true, nullptr},
    {"Příloha"_cz, QX_FILE, 0, 0, 0, true, nullptr},
    {"Pracovní"_cz, QX_DOUBLE, 0, 0, 0, false, nullptr},
    {},
};
TQXDataClass DC_XW_DOC("DC_XW_DOC", 0, kDocItems, 0, &InitDoc);

// Several values sit at the edges of their types, so that a wrong width or sign shows in the
// output. The golden files and the literal lines in the tests depend on these exact values.
void Fill(TQXDataClassObject &doc)
{
    doc.SetBool("Platí"_cz, true);
    // 255 counts as no value for a byte: the writer still prints 255 but sets is_NaN to true.
    doc.SetByte("Počet"_cz, 255);
    doc.SetWord("Patro", 3);
    // Larger than 2147483647, so a signed 32-bit conversion would print a negative number.
    doc.SetDword("Plocha", 4000000000u);
    doc.SetInt8("Teplota", -1);
    doc.SetInt16("Hloubka", -32768);
    doc.SetInt32("Rozdíl"_cz, -42);
    doc.SetDouble("Cena", 1234.5);
    doc.SetDouble("Prázdná"_cz, NAN);
    // Less-than, ampersand, double quotes and Czech letters together check escaping and encoding
    // on one value.
    doc.SetString("Popis", "a<b & \"Čára\""_cz);
    doc.GetRichText("Poznámka"_cz)->SetRtf("{\\rtf1\\ansi První\\par druhý}"_cz);
    // The writer puts out both the expression text and its result: 2*3 with the attribute value
    // 6.00.
    doc.SetExpression("Vzorec", TQXExpression("2*3"));
    doc.SetDword("Adresa.kód obce"_cz, 582786);
    for (int i = 1; i <= 2; ++i) {
        auto *row = new TQXDataClassObject(&DC_XW_ROW);
        row->SetWord("Index", static_cast<uint16_t>(i));
        row->SetString("Nazev", i == 1 ? "jedna" : "dvě"_cz);
        doc.GetList("Řádky"_cz)->Insert(row);
    }
    TQXFile *file = doc.GetFile("Příloha"_cz);
    file->ChangeName("foto.jpg");
    // Exactly four bytes: the terminating zero of the literal is not part of the content.
    file->GetFile().WriteBuffer("Ahoj", 4);
    doc.SetDouble("Pracovní"_cz, 7);
}

struct Format {
    TQXXMLExport::eXMLFormat format;
    const char *name;
};
// The name goes into the temporary files and the golden files, so "dorvin" leads to
// data/dataobject-dorvin.xml, .xsd and .dtd. A new row needs its own three golden files.
const Format kFormats[] = {
    {TQXXMLExport::xmlFormatDorvin, "dorvin"},
    {TQXXMLExport::xmlFormatSabel, "sabel"},
    {TQXXMLExport::xmlFormatNoChange1250, "nochange1250"},
    {TQXXMLExport::xmlFormatNoChangeUTF8, "nochangeutf8"},
};

TEST(QXXMLExportTest, XmlSchemaAndDtdOfTheFourFormatsMatchTheGoldenFiles)
{
    TQXDataClassObject doc(&DC_XW_DOC);
    Fill(doc);
    testsupport::TempDir dir;
    for (const Format &f : kFormats) {
        SCOPED_TRACE(f.name);
        // A new writer for each format, so that no setting or collected type carries over from the
        // one before.
        TQXXMLExport writer;
        writer.XMLFormat = f.format;
        writer.RootElement = "Posudek";
        writer.XMLFileName = dir / (std::string(f.name) + ".xml");
        writer.XSDFileName = dir / (std::string(f.name) + ".xsd");
        ASSERT_TRUE(writer.ExportToXML(&doc));
        ASSERT_TRUE(writer.ExportToXSD(&DC_XW_DOC));
        ASSERT_TRUE(writer.CreateDTD(TQXString(dir / (std::string(f.name) + ".dtd")), &DC_XW_DOC));

        std::string xml = testsupport::ReadFileBytes(writer.XMLFileName);
        std::string xsd = testsupport::ReadFileBytes(writer.XSDFileName);
        std::string dtd = testsupport::ReadFileBytes(dir / (std::string(f.name) + ".dtd"));
        EXPECT_TRUE(testsupport::MatchesGolden(std::string("data/dataobject-") + f.name + ".xml", xml));
        EXPECT_TRUE(testsupport::MatchesGolden(std::string("data/dataobject-") + f.name + ".xsd", xsd));
        EXPECT_TRUE(testsupport::MatchesGolden(std::string("data/dataobject-") + f.name + ".dtd", dtd));
        // XmlLint gives back its complaints as text, so an empty string means the document is well
        // formed.
        EXPECT_EQ(xsdtest::XmlLint(xml), "");
        EXPECT_EQ(xsdtest::XmlLint(xsd), "");
        // The schema compiles (the document itself does not conform: its root carries
        // "type" and "class", which the schema does not declare).
        std::string report = xsdtest::XmlLint(xml, writer.XSDFileName);
        // Validation errors in the report are expected and ignored; just the two messages about an
        // unusable schema fail the test.
        EXPECT_EQ(report.find("Schemas parser error"), std::string::npos) << report;
        EXPECT_EQ(report.find("failed to compile"), std::string::npos) << report;

        // The stream form writes the same bytes.
        writer.XMLOutput = TQXXMLExport::xmlOutputStream;
        // Same writer and document, only another target. Taking the stream moves it out of the
        // writer into a unique_ptr.
        ASSERT_TRUE(writer.ExportToXML(&doc));
        std::unique_ptr<TMemoryStream> stream = writer.TakeResultStream();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(testsupport::StreamBytes(*stream), xml);
    }
}

TEST(QXXMLExportTest, NamesAndValuesFollowTheFormat)
{
    TQXDataClassObject doc(&DC_XW_DOC);
    Fill(doc);
    // Each line is searched for as a substring, leading blanks and line end included: one blank
    // for an item of the document, two inside "Adresa". The rows show the name rules, with "kód
    // obce" becoming KodObce for Sabel and kód_obce for Dorvin, and the number rules, with 1234.5
    // becoming 1234.50. The row for the UTF-8 format stands without _cz because its bytes are
    // expected just as they are in the source.
    struct Case {
        TQXXMLExport::eXMLFormat format;
        std::string line;
    } cases[] = {
        {TQXXMLExport::xmlFormatDorvin, " <Počet type=\"DT_BYTE\" is_NaN=\"true\">255</Počet>\r\n"_cz},
        {TQXXMLExport::xmlFormatSabel, " <Pocet type=\"DT_BYTE\" is_NaN=\"true\">255</Pocet>\r\n"},
        {TQXXMLExport::xmlFormatSabel, "  <KodObce type=\"DT_DWORD\" is_NaN=\"false\">582786</KodObce>\r\n"},
        {TQXXMLExport::xmlFormatDorvin, "  <kód_obce type=\"DT_DWORD\" is_NaN=\"false\">582786</kód_obce>\r\n"_cz},
        {TQXXMLExport::xmlFormatDorvin, " <Cena type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"false\">1234.50</Cena>\r\n"},
        {TQXXMLExport::xmlFormatDorvin,
         " <Prázdná type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"true\">NaN</Prázdná>\r\n"_cz},
        {TQXXMLExport::xmlFormatDorvin, " <Teplota type=\"DT_INT8\" is_NaN=\"false\">-1</Teplota>\r\n"},
        {TQXXMLExport::xmlFormatDorvin, " <Popis type=\"DT_STRING\">a&lt;b &amp; &quot;Čára&quot;</Popis>\r\n"_cz},
        {TQXXMLExport::xmlFormatNoChangeUTF8, " <Popis type=\"DT_STRING\">a&lt;b &amp; &quot;Čára&quot;</Popis>\r\n"},
        {TQXXMLExport::xmlFormatDorvin, " <Vzorec type=\"DT_EXPRESSION\" value=\"6.00\">2*3</Vzorec>\r\n"},
    };
    for (const Case &c : cases) {
        TQXXMLExport writer;
        writer.XMLFormat = c.format;
        writer.XMLOutput = TQXXMLExport::xmlOutputStream;
        writer.RootElement = "Posudek";
        ASSERT_TRUE(writer.ExportToXML(&doc));
        std::string xml = testsupport::StreamBytes(*writer.TakeResultStream());
        EXPECT_NE(xml.find(c.line), std::string::npos) << c.line << "\nin\n" << xml;
    }
}

// The content can be steered in three ways: the handler replaces an item's Value, the handler
// drops an item through saved, and SaveAll adds the items marked false in the table.
TEST(QXXMLExportTest, HandlerCanLeaveOutOrChangeElementsAndSaveAllWritesWorkingItems)
{
    TQXDataClassObject doc(&DC_XW_DOC);
    Fill(doc);
    TQXXMLExport writer;
    writer.XMLOutput = TQXXMLExport::xmlOutputStream;
    writer.RootElement = "P";
    writer.OnExportItem = [](TQXXMLExport *, XMLItem &item, TQXDataObject *, bool &saved) {
        if (item.ItemName == "Popis")
            item.Value = "jiný"_cz;
        // saved is set for each item the handler sees, so all but these two stay in. Dropping the
        // list must drop its rows too, which the search for DC_XW_ROW below checks.
        saved = item.ItemName != "Patro" && item.ItemName != "Řádky"_cz;
    };
    ASSERT_TRUE(writer.ExportToXML(&doc));
    std::string xml = testsupport::StreamBytes(*writer.TakeResultStream());
    EXPECT_EQ(xml.find("Patro"), std::string::npos);
    EXPECT_EQ(xml.find("DC_XW_ROW"), std::string::npos);
    EXPECT_NE(xml.find(">jiný</Popis>"_cz), std::string::npos);
    // The search text stops before the accented letter, so it would find the name in either
    // encoding.
    EXPECT_EQ(xml.find("Pracovn"), std::string::npos);

    // The handler would go on dropping "Patro" and "Řádky", so it is removed to see SaveAll alone.
    // The working item then comes out with its 7 written as 7.00.
    writer.OnExportItem = nullptr;
    writer.SaveAll = true;
    ASSERT_TRUE(writer.ExportToXML(&doc));
    xml = testsupport::StreamBytes(*writer.TakeResultStream());
    EXPECT_NE(xml.find(" <Pracovní type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"false\">7.00</Pracovní>"_cz),
              std::string::npos);
}

// Tells two cases apart: having no target at all counts as success and yields no stream, while a
// target that cannot be opened counts as failure.
TEST(QXXMLExportTest, WithoutAFileNameNothingIsWrittenAndAFailedWriteIsReported)
{
    TQXDataClassObject doc(&DC_XW_DOC);
    Fill(doc);
    TQXXMLExport writer;
    writer.RootElement = "P";
    EXPECT_TRUE(writer.ExportToXML(&doc));
    EXPECT_EQ(writer.TakeResultStream(), nullptr);

    writer.XMLFileName = "/nonexistent-folder/a.xml";
    writer.XSDFileName = "/nonexistent-folder/a.xsd";
    EXPECT_FALSE(writer.ExportToXML(&doc));
    EXPECT_FALSE(writer.ExportToXSD(&DC_XW_DOC));
    EXPECT_FALSE(writer.CreateDTD(TQXString("/nonexistent-folder/a.dtd"), &DC_XW_DOC));
}

// Group markers give no enumeration value, and the third field, where present, becomes the
// documentation in place of the second. So 1 is documented as Byt, and 2 as "Rodinný & dům", not
// Dům.
TEST(QXXMLExportTest, SelectionTableTypesAreDeclaredWithTheirTexts)
{
    static const SelItem kDruhy[] = {
        {SEL_GROUP_BEGIN, "Skupina", nullptr, -1},
        {1, "Byt", nullptr, -1},
        {2, "Dům"_cz, "Rodinný & dům"_cz, -1},
        {SEL_GROUP_END, nullptr, nullptr, -1},
        {SEL_TABLE_END, nullptr, nullptr, -1},
    };
    testsupport::TempDir dir;
    TQXXMLExport writer;
    writer.XMLFormat = TQXXMLExport::xmlFormatSabel;
    writer.RootElement = "P";
    writer.XSDFileName = dir / "a.xsd";
    // Types registered while the schema body is written are declared in front of it.
    writer.OnExportXSDElement = [&](TQXXMLExport *sender, XSDItem &item, bool &) {
        // The type given as DRUH is declared as DT_DRUH. Storing the returned name in item.Type is
        // what makes the element refer to it.
        if (item.Name == "Patro")
            item.Type = sender->AddXSDTypeAlt("DRUH", "xs:unsignedShort", kDruhy);
    };
    ASSERT_TRUE(writer.ExportToXSD(&DC_XW_DOC));
    std::string xsd = testsupport::ReadFileBytes(writer.XSDFileName);
    EXPECT_NE(xsd.find("  <xs:simpleType name=\"DT_DRUH\">\r\n"
                       "   <xs:restriction base=\"xs:unsignedShort\">\r\n"
                       "    <xs:enumeration value=\"1\">\r\n"
                       "    <xs:annotation><xs:documentation>Byt</xs:documentation></xs:annotation>\r\n"
                       "   </xs:enumeration>\r\n"
                       "    <xs:enumeration value=\"2\">\r\n"
                       "    <xs:annotation><xs:documentation>Rodinný &amp; dům</xs:documentation></xs:annotation>\r\n"
                       "   </xs:enumeration>\r\n"
                       "  </xs:restriction>\r\n"
                       " </xs:simpleType>\r\n"),
              std::string::npos)
        << xsd;
    // A declared type could still be left unused; this checks that the element for "Patro" is
    // really based on it.
    EXPECT_NE(xsd.find("<xs:extension base=\"DT_DRUH\">"), std::string::npos);
    EXPECT_EQ(xsdtest::XmlLint(xsd), "");
    EXPECT_EQ(writer.Types.size(), 2u);
}

}  // namespace
