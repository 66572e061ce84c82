// The schema-driven exporter over a small test table: byte-exact XML in both encodings,
// value renderings, restriction prompts, error and warning reports, broken tables.
#include "QXXSDExporter.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "Streams.h"
#include "TestSupport.h"
#include "XsdTestSupport.h"
#include "Xsdlog.h"
#include "Xsdrestrdefs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <vector>

using namespace XSD;

namespace {

// ---- the test document ----

DataItem kAdresaItems[] = {
    {"Ulice", QX_STRING, 0, 0, 0, true, nullptr},
    {"Obec", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XT_ADRESA("DC_XT_ADRESA", 0, kAdresaItems);

DataItem kOsobaItems[] = {
    {"Jméno"_cz, QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XT_OSOBA("DC_XT_OSOBA", 0, kOsobaItems);

void InitExportDoc(TQXDataObject *o)
{
    o->CreateDataObject("Adresa");
}

DataItem kExportDocItems[] = {
    {"Číslo"_cz, QX_DWORD, 0, 0, 0, true, nullptr},
    {"Název"_cz, QX_STRING, 0, 0, 0, true, nullptr},
    {"Rok", QX_WORD, 0, 0, 0, true, nullptr},
    {"Datum", QX_STRING, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_STRING, 0, 0, 0, true, nullptr},
    {"GPS", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Poznámka"_cz, QX_STRING, 0, 0, 0, true, nullptr},
    {"Adresa", QX_DATAOBJECT, &DC_XT_ADRESA, 0, 0, true, nullptr},
    {"Osoby", QX_LIST, &DC_XT_OSOBA, 0, 0, true, nullptr},
    {"Druh", QX_WORD, 0, 0, 0, true, nullptr},
    {"Typ", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Priznaky", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Priloha", QX_FILE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XT_DOC("DC_XT_DOC", 0, kExportDocItems, 0, &InitExportDoc);

// A table ends with an empty element. The paths are relative to the object the enclosing element
// points at, hence "Ulice" and not "Adresa.Ulice". An item without .occur is required, so an empty
// "Obec" makes the whole address incomplete.
Element kAdresa[] = {
    {.name = "Ulice", .kind = Text, .dataPath = "Ulice", .itemType = QX_STRING, .hlaska = "Ulice"},
    {.name = "Obec", .kind = Text, .dataPath = "Obec", .itemType = QX_STRING, .hlaska = "Obec"},
    {},
};
// Read from each entry of the list "Osoby" in turn, so the path starts at the person.
Element kOsobaBody[] = {
    {.name = "Jmeno", .kind = Text, .dataPath = "Jméno"_cz, .itemType = QX_STRING},
    {},
};
// Wraps the body in an Osoba element for each list entry. A list whose nextElement is the body
// itself writes its entries without a wrapper, as TreeWritingEdgeCases shows.
Element kOsoba[] = {
    {.name = "Osoba", .kind = Complex, .nextElement = kOsobaBody},
    {},
};
// The value in the data is a row number counted from zero, not the key: 2 selects the third row
// and is written as key 30. Reordering the rows would therefore change what stored values mean.
// The row with a null text ends the list.
BookCodeRow kDruhy[] = {{10, "Byt"}, {20, "Garáž"_cz}, {30, "Rodinný dům"_cz}, {0, nullptr}};
// A preset value needs no dataPath: the element writes this text whatever the data object holds.
Element kVarA[] = {{.name = "A", .kind = Text, .value = "první"_cz}, {}};
Element kVarB[] = {{.name = "B", .kind = Text, .value = "druhá"_cz}, {}};
// Unlike in kDruhy, the data value is compared with the number in the row: 2 selects kVarB because
// of its 2, not its position. The row with -1 ends the table.
ElementArrayDefs kVarianty[] = {{1, kVarA}, {2, kVarB}, {-1, nullptr}};
// Written once for each set bit, with "Value" giving the bit's number from zero: 5 is binary 101
// and gives 0 and 2.
Element kBit[] = {{.name = "Bit", .kind = Integer, .dataPath = "Value", .itemType = QX_DWORD}, {}};
// Not reachable from kSchema. The fixture's OnProcessSpecialType handler passes it to AddLeaf when
// the export reaches "Extra".
Element kZvlastni[] = {{.name = "Zvlastni", .kind = Text}, {}};
Element kAltX[] = {{.name = "X", .kind = Integer, .value = "6"}, {}};
Element kAltY[] = {{.name = "Y", .kind = Integer, .value = "7"}, {}};
// The handler returns the row to write, counted from zero, so the fixture's 1 selects "y". The
// row's own name does not appear in the output, just its child Y with 7.
Element kAlternatives[] = {
    {.name = "x", .kind = Complex, .nextElement = kAltX},
    {.name = "y", .kind = Complex, .nextElement = kAltY},
    {},
};
Element kPrazdnyAttrs[] = {{.name = "druh", .kind = Text, .value = "pevný"_cz}, {}};
// The order here is the order in the output. The kind decides what the pointers mean: nextElement
// is a run of children for Complex but a table of variants for Choice, and attributes is the code
// list for BookCodeItem. hlaska is the label used in messages, with an optional section after the
// bar: "Číslo|Dokument" is Číslo in the section Dokument.
Element kBody[] = {
    {.name = "Číslo"_cz, .kind = Integer, .dataPath = "Číslo"_cz, .itemType = QX_DWORD, .hlaska = "Číslo|Dokument"_cz},
    {.name = "Nazev", .kind = Text, .dataPath = "Název"_cz, .itemType = QX_STRING},
    {.name = "Rok", .kind = Year, .dataPath = "Rok", .itemType = QX_WORD},
    {.name = "Datum", .kind = Date, .dataPath = "Datum", .itemType = QX_STRING},
    {.name = "Cena", .kind = Decimal, .dataPath = "Cena", .itemType = QX_DOUBLE},
    {.name = "Plocha", .kind = Integer, .dataPath = "Plocha", .itemType = QX_STRING},
    {.name = "GPSLat", .kind = Number, .dataPath = "GPS", .itemType = QX_DOUBLE, .occur = Optional},
    {.name = "Poznamka", .kind = Text, .dataPath = "Poznámka"_cz, .itemType = QX_STRING, .occur = Optional},
    {.name = "Adresa", .kind = Complex, .dataPath = "Adresa", .itemType = QX_DATAOBJECT, .nextElement = kAdresa,
     .occur = Optional, .hlaska = "Adresa|Sekce"},
    {.name = "Osoby", .kind = List, .dataPath = "Osoby", .itemType = QX_LIST, .nextElement = kOsoba},
    {.name = "Druh", .kind = BookCodeItem, .dataPath = "Druh", .itemType = QX_WORD, .attributes = kDruhy},
    {.name = "Varianta", .kind = Choice, .dataPath = "Typ", .itemType = QX_BYTE, .nextElement = kVarianty},
    {.name = "Priznaky", .kind = BitSet, .dataPath = "Priznaky", .itemType = QX_BYTE, .nextElement = kBit},
    {.name = "Extra", .kind = Special},
    {.name = "Volba", .kind = HandlerChoice, .nextElement = kAlternatives},
    {.name = "Priloha", .kind = Binary, .dataPath = "Priloha", .itemType = QX_FILE},
    {.name = "Prazdny", .kind = Empty, .attributes = kPrazdnyAttrs},
    {},
};
Element kRootAttrs[] = {{.name = "verze", .kind = Text, .value = "1.0"}, {}};
// The root table handed to ExportToXml. These tables are shared by the tests and are not const, so
// code that writes into them would affect the tests that run afterwards.
Element kSchema[] = {
    {.name = "Dokument", .kind = Complex, .nextElement = kBody, .attributes = kRootAttrs},
    {},
};

// These values and kExpectedBody belong together: a change in one needs the matching change in the
// other. Several are stored in a form that must be converted, such as 1.2.2009, which becomes
// 2009-02-01.
void FillDocument(TQXDataClassObject &doc)
{
    doc.SetDword("Číslo"_cz, 582786);
    // The trailing tab has to disappear, and the ampersand and quotes have to become entities.
    doc.SetString("Název"_cz, "Brno & \"okolí\"\t"_cz);
    doc.SetWord("Rok", 95);
    doc.SetString("Datum", "1.2.2009");
    doc.SetDouble("Cena", 1234567);
    // The blanks are ignored and the comma is read as the decimal separator; 1234.6 is then
    // rounded to 1235.
    doc.SetString("Plocha", " 1 234,6 ");
    // Number keeps the decimals it is given, while Decimal writes two, so the price above becomes
    // 1234567.00.
    doc.SetDouble("GPS", 49.195061);
    // Optional and empty, so the element is left out without an error or a warning.
    doc.SetString("Poznámka"_cz, "");
    doc.SetString("Adresa.Ulice", "Údolní"_cz);
    doc.SetString("Adresa.Obec", "Brno");
    for (const char *name : {"Jan", "Eva"}) {
        auto *osoba = new TQXDataClassObject(&DC_XT_OSOBA);
        osoba->SetString("Jméno"_cz, name);
        doc.GetList("Osoby")->Insert(osoba);
    }
    doc.SetWord("Druh", 2);
    doc.SetByte("Typ", 2);
    doc.SetByte("Priznaky", 5);
    // Four bytes, written in Base64 as QWhvag==. The two equals signs pad the single byte left
    // over after the first three.
    doc.GetFile("Priloha")->GetFile().WriteBuffer("Ahoj", 4);
}

// The document as the table writes it (UTF-8 source text; the Windows-1250 form is
// the same text converted).
const char *const kExpectedBody =
    "<Dokument verze=\"1.0\">\r\n"
    "  <Číslo>582786</Číslo>\r\n"
    "  <Nazev>Brno &amp; &quot;okolí&quot;</Nazev>\r\n"
    "  <Rok>0095</Rok>\r\n"
    "  <Datum>2009-02-01</Datum>\r\n"
    "  <Cena>1234567.00</Cena>\r\n"
    "  <Plocha>1235</Plocha>\r\n"
    "  <GPSLat>49.195061</GPSLat>\r\n"
    "  <Adresa>\r\n"
    "    <Ulice>Údolní</Ulice>\r\n"
    "    <Obec>Brno</Obec>\r\n"
    "  </Adresa>\r\n"
    "  <Osoby>\r\n"
    "    <Osoba>\r\n"
    "      <Jmeno>Jan</Jmeno>\r\n"
    "    </Osoba>\r\n"
    "    <Osoba>\r\n"
    "      <Jmeno>Eva</Jmeno>\r\n"
    "    </Osoba>\r\n"
    "  </Osoby>\r\n"
    "  <Druh key=\"30\" cis_p1=\"Rodinný dům\" />\r\n"
    "  <Varianta>\r\n"
    "    <B>druhá</B>\r\n"
    "  </Varianta>\r\n"
    "  <Priznaky>\r\n"
    "    <Bit>0</Bit>\r\n"
    "    <Bit>2</Bit>\r\n"
    "  </Priznaky>\r\n"
    "  <Extra>\r\n"
    "    <Zvlastni>zvláštní</Zvlastni>\r\n"
    "  </Extra>\r\n"
    "  <Y>7</Y>\r\n"
    "  <Priloha>QWhvag==</Priloha>\r\n"
    "  <Prazdny druh=\"pevný\" />\r\n"
    "</Dokument>\r\n";

// Held as UTF-8 so that the tests can compare with plain literals of the source.
struct Box {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
};

// An exporter with the handlers every table needs and a message sink that records boxes.
class ExporterTest : public testing::Test {
protected:
    // The sink stands in for the message box: it records what would be shown and returns answer as
    // the button pressed. The lambdas read answer and occurrence at the time of the call, so a
    // test may change them between two exports.
    ExporterTest()
        : guard([this](const TQXString &text, const TQXString &caption, unsigned) {
              boxes.push_back({QXToUtf8(text), QXToUtf8(caption)});
              return answer;
          })
    {
        x.OnEditOccurance = [this](TQXXSDExporter *, const Element *, TQXDataObject *) { return occurrence; };
        // Accepts the value unchanged. Exporting kSchema without this handler ends with an error,
        // so even a version that does nothing has to be set.
        x.OnEditValue = [](TQXXSDExporter *, const Element *, AnsiString &, double &, TQXDataObject *) { return true; };
        // Leaves both strings as they are, so the key and cis_p1 in the output come from the code
        // list.
        x.OnProcessBookCode = [](TQXXSDExporter *, const Element *, const BookCodeRow *, uint32_t, TQXString &,
                                 TQXString &) { return true; };
        // The handler supplies the content itself: AddLeaf places the element under the one being
        // exported, so Zvlastni ends up inside Extra.
        x.OnProcessSpecialType = [](TQXXSDExporter *sender, const Element *, TQXDataObject *data) {
            sender->AddLeaf(&kZvlastni[0], "zvláštní"_cz, data);
            return 0;
        };
        x.OnProcessChoices = [](TQXXSDExporter *, char, Element *, TQXDataObject *) { return 1; };
    }
    // maxLen and minLen hand out raw pointers that no test deletes; Restriction's own clean-up
    // runs here after each test. A restriction must therefore not be kept for a later test.
    ~ExporterTest() override { Restriction::EmptyGarbage(); }

    // Writes the tree left by the last ExportToXml, so that call has to come first. On failure it
    // returns a text that equals no expected document, and the comparison then fails visibly.
    std::string Xml()
    {
        std::unique_ptr<TMemoryStream> out;
        if (!x.GenerateMemoryStream(out))
            return "(failed)";
        return testsupport::StreamBytes(*out);
    }

    // Members are built in this order and destroyed in reverse. guard comes last because its
    // lambda uses boxes and answer: it is created after them and gone before them.
    TQXXSDExporter x;
    std::vector<Box> boxes;
    int answer = IDYES;
    int occurrence = Required;
    TQXMessageSinkGuard guard;
};

// Exports one document in both encodings and by three routes. The third argument of ExportToXml
// makes the difference: with false the tree is built and a later call writes it, with true the
// file named in XMLFileName is written as well.
TEST_F(ExporterTest, WritesTheDocumentByteExactInUtf8AndWindows1250AndXmllintValidatesBoth)
{
    TQXDataClassObject doc(&DC_XT_DOC);
    FillDocument(doc);
    const std::string utf8 = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + kExpectedBody;
    // The declaration is plain ASCII and needs no conversion; just the body has letters that
    // differ between the encodings.
    const std::string cp1250 = std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n") +
                               Utf8ToQX(kExpectedBody).ToAnsiString();

    ASSERT_TRUE(x.ExportToXml(kSchema, &doc, false));
    EXPECT_EQ(Xml(), utf8);
    EXPECT_EQ(xsdtest::XmlLint(utf8, "data/dokument.xsd"), "");

    x.XMLFormat = TQXXSDExporter::WCP1250;
    ASSERT_TRUE(x.ExportToXml(kSchema, &doc, false));
    EXPECT_EQ(Xml(), cp1250);
    EXPECT_EQ(xsdtest::XmlLint(cp1250, "data/dokument.xsd"), "");

    // The file forms write the same bytes.
    testsupport::TempDir dir;
    x.XMLFileName = dir / "a.xml";
    ASSERT_TRUE(x.ExportToXml(kSchema, &doc, true));
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "a.xml"), cp1250);
    x.XMLFileName = dir / "b.xml";
    // No new export here: the tree from the call above is written once more under another name.
    ASSERT_TRUE(x.GenerateFile());
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "b.xml"), cp1250);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(x.GetErrors(), "");
    EXPECT_EQ(x.GetWarnings(), "");
}

// A flat class with a choice of data types. The tests put the value in question into one item and
// point a small local table at it.
DataItem kValueItems[] = {
    {"L", QX_BOOL, 0, 0, 0, true, nullptr},   {"B", QX_BYTE, 0, 0, 0, true, nullptr},
    {"W", QX_WORD, 0, 0, 0, true, nullptr},   {"D", QX_DWORD, 0, 0, 0, true, nullptr},
    {"I8", QX_INT8, 0, 0, 0, true, nullptr},  {"I32", QX_INT32, 0, 0, 0, true, nullptr},
    {"F", QX_DOUBLE, 0, 0, 0, true, nullptr}, {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XT_VALUES("DC_XT_VALUES", 0, kValueItems);

TEST_F(ExporterTest, RendersYearsDatesAndNumbersByKind)
{
    // set stores the input in a new object; kind and type decide how it is read. An empty value
    // with an empty error means that nothing was given, an empty value with an error that the
    // input was refused.
    struct Case {
        const char *what;
        ElementKind kind;
        const char *path;
        uint8_t type;
        std::function<void(TQXDataObject &)> set;
        const char *value;  // UTF-8
        const char *error;  // UTF-8
    };
    // 0xFFFFFFFF in a dword and -128 in an int8 stand for no value and come out empty. A double as
    // Text has six significant digits, so 1234567 becomes 1.23457e+06, while as Integer it keeps
    // all seven. Integer rounds to the nearest whole number: 1234,6 gives 1235 and 1234.4 gives
    // 1234.
    const Case cases[] = {
        {"year pads", Year, "W", QX_WORD, [](auto &o) { o.SetWord("W", 95); }, "0095", ""},
        {"negative year", Year, "I32", QX_INT32, [](auto &o) { o.SetInt32("I32", -7); }, "-0007", ""},
        {"full year", Year, "I32", QX_INT32, [](auto &o) { o.SetInt32("I32", 1995); }, "1995", ""},
        {"year 0", Year, "I32", QX_INT32, [](auto &o) { o.SetInt32("I32", 0); }, "", "Rok nesmí být 0"},
        {"empty year", Year, "S", QX_STRING, [](auto &o) { o.SetString("S", ""); }, "", ""},
        {"year not a number", Year, "S", QX_STRING, [](auto &o) { o.SetString("S", "abc"); }, "",
         "Chybně zadané číslo. Hodnota=abc"},
        {"date", Date, "S", QX_STRING, [](auto &o) { o.SetString("S", "1.2.2009"); }, "2009-02-01", ""},
        {"date before 1900", Date, "S", QX_STRING, [](auto &o) { o.SetString("S", "31.12.1899"); }, "",
         "- Datum není zadán v povoleném rozsahu: 1.1.1900 - 31.12.2099"},
        {"no date", Date, "S", QX_STRING, [](auto &o) { o.SetString("S", ""); }, "", ""},
        {"bad date", Date, "S", QX_STRING, [](auto &o) { o.SetString("S", "32.1.2009"); }, "",
         "- Chybně zadaný formát datumu. formát = den.mesíc.rok"},
        {"dword sentinel as integer", Integer, "D", QX_DWORD, [](auto &o) { o.SetDword("D", 0xFFFFFFFF); }, "", ""},
        {"dword sentinel as text", Text, "D", QX_DWORD, [](auto &o) { o.SetDword("D", 0xFFFFFFFF); }, "", ""},
        {"int8 sentinel", Integer, "I8", QX_INT8, [](auto &o) { o.SetInt8("I8", -128); }, "", ""},
        {"double as text", Text, "F", QX_DOUBLE, [](auto &o) { o.SetDouble("F", 1234567); }, "1.23457e+06", ""},
        {"small double as text", Text, "F", QX_DOUBLE, [](auto &o) { o.SetDouble("F", 12.5); }, "12.5", ""},
        {"double as integer", Integer, "F", QX_DOUBLE, [](auto &o) { o.SetDouble("F", 1234567); }, "1234567", ""},
        {"double as decimal", Decimal, "F", QX_DOUBLE, [](auto &o) { o.SetDouble("F", 1234567); }, "1234567.00", ""},
        {"NaN as decimal", Decimal, "F", QX_DOUBLE, [](auto &o) { o.SetDouble("F", NAN); }, "", ""},
        {"text with comma and blanks as integer", Integer, "S", QX_STRING,
         [](auto &o) { o.SetString("S", " 1 234,6 "); }, "1235", ""},
        {"text with a point as integer", Integer, "S", QX_STRING, [](auto &o) { o.SetString("S", "1234.4"); },
         "1234", ""},
        {"coordinate keeps its decimals", Number, "F", QX_DOUBLE, [](auto &o) { o.SetDouble("F", 16.608437); },
         "16.608437", ""},
        {"whole coordinate", Number, "F", QX_DOUBLE, [](auto &o) { o.SetDouble("F", 5); }, "5", ""},
        {"number from a word is an integer", Number, "W", QX_WORD, [](auto &o) { o.SetWord("W", 12); }, "12", ""},
        {"bool as text", Text, "L", QX_BOOL, [](auto &o) { o.SetBool("L", true); }, "1", ""},
        {"byte as text", Text, "B", QX_BYTE, [](auto &o) { o.SetByte("B", 7); }, "7", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Optional, so that an empty value alone is no error and the error column shows conversion
        // errors only.
        Element body[] = {{.name = "V", .kind = c.kind, .dataPath = c.path, .itemType = c.type, .occur = Optional,
                           .hlaska = "Hodnota"},
                          {}};
        Element root[] = {{.name = "R", .kind = Complex, .nextElement = body}, {}};
        TQXDataClassObject o(&DC_XT_VALUES);
        c.set(o);
        // The result is not checked, because several rows are meant to be refused; the leaf below
        // tells more.
        x.ExportToXml(root, &o, false);
        // Root gives the base type, so the casts also check that the export built a node with a
        // leaf. The leaf is there even for an empty value, which is why at(0) works for each row.
        auto *node = dynamic_cast<Node *>(x.Root());
        ASSERT_NE(node, nullptr);
        auto *leaf = dynamic_cast<Leaf *>(node->Children().at(0).get());
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(QXToUtf8(leaf->GetValue()), c.value);
        EXPECT_EQ(QXToUtf8(leaf->GetError()), c.error);
    }
    // Conversion errors stay in the leaf and are not put to the user, unlike the failed
    // restrictions in the next tests.
    EXPECT_TRUE(boxes.empty());
}

// Two items lack a value and one holds a refused value. The other two must stay out of the report:
// the optional one, although it reads the same empty string, and the one holding 3.
TEST_F(ExporterTest, MissingRequiredItemsFailTheExportAndFormTheErrorReport)
{
    // The first two name the same section after the bar, so they are reported under one heading.
    Element body[] = {
        {.name = "CisloLV", .kind = Integer, .dataPath = "S", .itemType = QX_STRING,
         .hlaska = "Číslo LV|List Vlastnictví - LV"_cz},
        {.name = "KodObce", .kind = Integer, .dataPath = "D", .itemType = QX_DWORD,
         .hlaska = "Kód obce|List Vlastnictví - LV"_cz},
        {.name = "Rok", .kind = Year, .dataPath = "I32", .itemType = QX_INT32, .hlaska = "Rok"},
        {.name = "Poznamka", .kind = Text, .dataPath = "S", .itemType = QX_STRING, .occur = Optional},
        {.name = "Pocet", .kind = Integer, .dataPath = "W", .itemType = QX_WORD},
        {},
    };
    Element root[] = {{.name = "LV", .kind = Complex, .nextElement = body}, {}};
    TQXDataClassObject o(&DC_XT_VALUES);
    o.SetString("S", "");
    o.SetDword("D", 0xFFFFFFFF);
    o.SetInt32("I32", 0);
    o.SetWord("W", 3);

    // Lines without a section come before the headings, so Rok leads although it is third in the
    // table. It carries its own error and not the text about a missing item.
    EXPECT_FALSE(x.ExportToXml(root, &o, false));
    EXPECT_EQ(QXToUtf8(x.GetErrors()), "  #Rok - Rok nesmí být 0\n"
                                       "***List Vlastnictví - LV***\n"
                                       "  #Číslo LV -  Chybí vyplněna povinná položka\n"
                                       "  #Kód obce -  Chybí vyplněna povinná položka\n");
    // The failures of the children must show in the status of the root.
    EXPECT_EQ(x.Root()->GetStatus(), Invalid);
}

// Covers three outcomes: a shortened value the user accepts, the same value refused, and a facet
// that refuses without a question. One exporter is used throughout, so the exact texts also show
// that each export starts with an empty report.
TEST_F(ExporterTest, AFailedRestrictionAsksTheUserUnlessTheFacetTerminates)
{
    // This one has a corrected value to offer: abcdef is cut to abc.
    Restriction *cut = maxLen(3);
    Restriction *tooShort = minLen(5);
    Element body[] = {
        {.name = "Kod", .kind = Text, .restriction = cut, .dataPath = "S", .itemType = QX_STRING,
         .hlaska = "Kód|Sekce"_cz},
        {},
    };
    Element root[] = {{.name = "R", .kind = Complex, .nextElement = body}, {}};
    TQXDataClassObject o(&DC_XT_VALUES);
    o.SetString("S", "abcdef");

    answer = IDYES;
    EXPECT_TRUE(x.ExportToXml(root, &o, false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Chybné data");
    // The label is turned round for the box: "Kód|Sekce" is shown as Sekce->Kód.
    EXPECT_EQ(boxes[0].text, "Sekce->Kód : zadaná hodnota neodpovídá její specifikaci podle banky.\n"
                             "Řetězec musí být pro odeslání zarovnán na délku 3 znaků.Zarovnaný řetězec=\"abc\"\n"
                             "Chcete do výstupu zařadit takto upravenou hodnotu?");
    EXPECT_EQ(Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <Kod>abc</Kod>\r\n</R>\r\n");
    // Log is shared and not a member of x. What the restriction wrote must be gone by now, or it
    // could turn up in the next export.
    EXPECT_TRUE(Log::IsEmpty());

    // Answering no rejects the cut value, so the item becomes an error under its section and the
    // export fails.
    answer = IDNO;
    boxes.clear();
    EXPECT_FALSE(x.ExportToXml(root, &o, false));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(QXToUtf8(x.GetErrors()), "***Sekce***\n  #Kód - Řetězec musí být pro odeslání zarovnán na délku 3 "
                                       "znaků.Zarovnaný řetězec=\"abc\"\n");

    // A terminating facet refuses the value without asking.
    body[0].restriction = tooShort;
    // Boxes add up over the exports, so they are cleared before each new count.
    boxes.clear();
    o.SetString("S", "abc");
    EXPECT_FALSE(x.ExportToXml(root, &o, false));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QXToUtf8(x.GetErrors()), "***Sekce***\n  #Kód - Řetězec musí mít minimální délku 5 znaků. "
                                       "Hodnota=\"abc\"\n");
    // The terminate mark is shared as well and must not outlast the export that set it.
    EXPECT_FALSE(Log::IsTerminate());
}

// The text abc breaks maxLen(1), so an ordinary part would bring up a box. An omitted part is
// still built, but it is neither asked about nor written.
TEST_F(ExporterTest, AnOmittedPartIsKeptUnwrittenAndItsFailuresAreNotAsked)
{
    Restriction *cut = maxLen(1);
    Element inner[] = {
        {.name = "Kod", .kind = Text, .restriction = cut, .dataPath = "S", .itemType = QX_STRING, .hlaska = "Kód"_cz},
        {},
    };
    // NotSet leaves the decision to OnEditOccurance. "Pocet" has no .occur and is written in spite
    // of the answer Omitted.
    Element body[] = {
        {.name = "Cast", .kind = Complex, .nextElement = inner, .occur = NotSet},
        {.name = "Pocet", .kind = Integer, .dataPath = "W", .itemType = QX_WORD},
        {},
    };
    Element root[] = {{.name = "R", .kind = Complex, .nextElement = body}, {}};
    TQXDataClassObject o(&DC_XT_VALUES);
    o.SetString("S", "abc");
    o.SetWord("W", 1);
    occurrence = Omitted;

    EXPECT_TRUE(x.ExportToXml(root, &o, false));
    EXPECT_TRUE(boxes.empty());
    auto *node = dynamic_cast<Node *>(x.Root());
    ASSERT_NE(node, nullptr);
    // Both parts are in the tree; it is the writing that skips the omitted one.
    EXPECT_EQ(node->Children().size(), 2u);
    EXPECT_EQ(Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <Pocet>1</Pocet>\r\n</R>\r\n");
}

// The address is optional but its items are required. With a street and no town it is begun and
// not complete, so the whole element is left out and reported as a warning, while the export
// itself succeeds.
TEST_F(ExporterTest, AStartedButIncompleteOptionalPartIsAWarning)
{
    TQXDataClassObject doc(&DC_XT_DOC);
    FillDocument(doc);
    // Ulice keeps its value, which is what makes the address started rather than empty.
    doc.SetString("Adresa.Obec", "");
    EXPECT_TRUE(x.ExportToXml(kSchema, &doc, false));
    EXPECT_EQ(x.GetErrors(), "");
    EXPECT_EQ(QXToUtf8(x.GetWarnings()), " \n----Element Adresa ------\n"
                                         "  #Obec -  Chybí vyplněna povinná položka\n"
                                         "----------------\n \n");
    std::string xml = Xml();
    EXPECT_EQ(xml.find("<Adresa>"), std::string::npos);
    EXPECT_EQ(xsdtest::XmlLint(xml), "");
}

TEST_F(ExporterTest, TreeWritingEdgeCases)
{
    // With an empty string this run has nothing to write, so what remains in the output is the
    // parent alone.
    Element optional[] = {
        {.name = "A", .kind = Text, .dataPath = "S", .itemType = QX_STRING, .occur = Optional},
        {},
    };
    // For an attribute, Optional does not mean left out when empty: it is still written, unlike an
    // optional element.
    Element attrs[] = {{.name = "a", .kind = Text, .dataPath = "S", .itemType = QX_STRING, .occur = Optional}, {}};
    Element body[] = {
        {.name = "Prazdny", .kind = Complex, .nextElement = optional},
        {.name = "E", .kind = Empty, .attributes = attrs},
        {.name = "", .kind = List, .dataPath = "L", .itemType = QX_LIST, .nextElement = optional},
        {},
    };
    Element root[] = {{.name = "R", .kind = Complex, .nextElement = body}, {}};
    TQXDataClassObject o(&DC_XT_VALUES);
    o.SetString("S", "");
    ASSERT_TRUE(x.ExportToXml(root, &o, false));
    // A node whose optional children are all empty still appears; an empty attribute is
    // written as a name with two quotes.
    EXPECT_EQ(Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <Prazdny>\r\n  </Prazdny>\r\n"
                     "  <E a=\"\" />\r\n</R>\r\n");

    // A nameless list writes its entries straight into the enclosing element.
    TQXDataClassObject doc(&DC_XT_DOC);
    FillDocument(doc);
    // The children directly, without a wrapper such as kOsoba, so two persons give two Jmeno
    // elements side by side.
    Element names[] = {{.name = "Jmeno", .kind = Text, .dataPath = "Jméno"_cz, .itemType = QX_STRING}, {}};
    Element list[] = {{.name = "", .kind = List, .dataPath = "Osoby", .itemType = QX_LIST, .nextElement = names}, {}};
    Element listRoot[] = {{.name = "R", .kind = Complex, .nextElement = list}, {}};
    ASSERT_TRUE(x.ExportToXml(listRoot, &doc, false));
    EXPECT_EQ(Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <Jmeno>Jan</Jmeno>\r\n"
                     "  <Jmeno>Eva</Jmeno>\r\n</R>\r\n");
}

// A key joins the labels on the way down with a colon and puts the section after the bar. For a
// leaf labelled A under "B|S" that gives "B:A|S". Elements without hlaska contribute no label.
TEST(TreeTest, MessageKeysJoinDescribedAncestors)
{
    Element outer{.name = "o", .kind = Complex, .hlaska = "B|S"};
    Element plain{.name = "p", .kind = Complex};
    Element own{.name = "a", .kind = Text, .hlaska = "A"};
    Element described{.name = "c", .kind = Text, .hlaska = "Číslo LV|List Vlastnictví - LV"_cz};
    Element bare{.name = "b", .kind = Text};

    Node top(&plain, nullptr);
    // Add returns the base type; the cast gives access to Children, used further down. A parent
    // holds its children in smart pointers, so nothing added here is deleted by the test.
    auto *b = static_cast<Node *>(top.Add(new Node(&outer, &top)));
    auto *a = b->Add(new Leaf(&own, "x", b));
    auto *under = b->Add(new Leaf(&bare, "x", b));
    auto *c = top.Add(new Leaf(&described, "x", &top));
    auto *none = top.Add(new Leaf(&bare, "x", &top));
    EXPECT_EQ(a->GetMessageKey(), "B:A|S");
    // The leaf has no label of its own, yet the colon stays, and the section comes from the
    // ancestor.
    EXPECT_EQ(under->GetMessageKey(), "B:|S");
    EXPECT_EQ(c->GetMessageKey(), "Číslo LV|List Vlastnictví - LV"_cz);
    EXPECT_EQ(none->GetMessageKey(), "");

    // A leaf passes a child to its parent; without one it raises.
    Tree *sibling = a->Add(new Leaf(&bare, "y", nullptr));
    // The new leaf has become the last child of b, next to the leaf it was added to.
    EXPECT_EQ(sibling, b->Children().back().get());
    Leaf orphan(&bare, "z", nullptr);
    try {
        orphan.Add(new Leaf(&bare, "y", nullptr));
        // Reached only if Add returns normally. The expected exception text starts with the name
        // of the leaf's element, here b.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "b Chyba :EmptyLeaf::Add - m_parent == NULL  ");
    }
}

// The value 9 matches neither row of kVarianty. Required and nameless gives an error and fails the
// export; the two optional rows, with and without a name, pass with an empty report.
TEST_F(ExporterTest, AChoiceWithoutAMatchingRowIsAnErrorOnlyWhenRequiredAndNameless)
{
    struct Case {
        const char *name;
        Occurance occur;
        bool result;
        const char *errors;
    } cases[] = {
        {"", Required, false, "  #Volba -  neni vybrana hodnota hodnota\n"},
        {"", Optional, true, ""},
        {"Varianta", Optional, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Element body[] = {
            {.name = c.name, .kind = Choice, .dataPath = "B", .itemType = QX_BYTE, .nextElement = kVarianty,
             .occur = c.occur, .hlaska = "Volba"},
            {.name = "Pocet", .kind = Integer, .dataPath = "W", .itemType = QX_WORD},
            {},
        };
        Element root[] = {{.name = "R", .kind = Complex, .nextElement = body}, {}};
        TQXDataClassObject o(&DC_XT_VALUES);
        o.SetByte("B", 9);
        // Filled, so that the choice is the one possible cause of a failure.
        o.SetWord("W", 1);
        EXPECT_EQ(x.ExportToXml(root, &o, false), c.result);
        EXPECT_EQ(x.GetErrors(), c.errors);
    }
}

// ResetValues writes null into the elements themselves and follows both pointers, so the child and
// attribute runs lose their presets too. Local tables are used for that reason: on kSchema it
// would wipe presets, such as the 7 of Y, that other tests compare with.
TEST(TreeTest, ResetValuesClearsPresetsOfChildAndAttributeRuns)
{
    Element attrs[] = {{.name = "a", .kind = Text, .value = "1"}, {}};
    Element children[] = {{.name = "c", .kind = Text, .value = "2"}, {}};
    Element table[] = {{.name = "t", .kind = Complex, .nextElement = children, .attributes = attrs, .value = "3"}, {}};
    ResetValues(table);
    EXPECT_EQ(attrs[0].value, nullptr);
    EXPECT_EQ(children[0].value, nullptr);
    EXPECT_EQ(table[0].value, nullptr);
}

TEST(TreeTest, EscapeDropsWhatXmlCannotCarryAndReferencesSpecials)
{
    // Without the flag the tab goes together with the control byte 0x01, while carriage return and
    // line feed stay. The letter 0xE8 passes unchanged.
    EXPECT_EQ(EscapeXml("a<b>&\"c'\t\r\n\x01\xE8"), "a&lt;b&gt;&amp;&quot;c&apos;\r\n\xE8");
    // The data-object writer's form keeps tabs; no form keeps what XML cannot carry.
    EXPECT_EQ(EscapeXml("a<\t\x01\xE8", true), "a&lt;\t\xE8");
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // 0x81 and 0x98 have no character in Windows-1250 and are dropped with the control bytes, so
    // of five bytes just n is left.
    EXPECT_EQ(EscapeXml(std::string("\x81n\0\x0B\x98", 5), true), "n");
    Element e{.name = "n", .kind = Text};
    // White space goes at both ends, while the blank between x and y stays.
    Leaf leaf(&e, " \t x y \r\n", nullptr);
    EXPECT_EQ(leaf.GetValue(), "x y");
}

// The decimal separator of the C locale must affect neither the reading nor the writing of
// numbers; a price written as 1234567,00 would no longer match.
TEST_F(ExporterTest, ProcessLocaleDoesNotChangeTheNumbers)
{
    // Copied into a string, because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The second locale is tried only if the first is not installed. If both calls fail the locale
    // is unchanged, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    TQXDataClassObject doc(&DC_XT_DOC);
    FillDocument(doc);
    // Written with a point, in place of the comma from FillDocument. Under a comma locale a plain
    // C conversion would stop at the point and give 1234; the expected text has 1235.
    doc.SetString("Plocha", "1234.6");
    // Export and writing both run under the comma locale, which is restored before the results are
    // compared.
    bool ok = x.ExportToXml(kSchema, &doc, false);
    std::string xml = Xml();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + kExpectedBody);
}

// Unlike bad data, an unusable table or an unset handler ends the export at once, with a single
// box captioned "Chyba!!" and the result false.
TEST_F(ExporterTest, BrokenTablesAndMissingHandlersEndTheExportWithAMessage)
{
    TQXDataClassObject o(&DC_XT_VALUES);
    Element noChildren[] = {{.name = "R", .kind = Complex}, {}};
    // The object has no item "Nic", so the inner table gets no data. The first inner element
    // reports it, hence the message starts with Ulice.
    Element nested[] = {{.name = "N", .kind = Complex, .dataPath = "Nic", .itemType = QX_DATAOBJECT,
                         .nextElement = kAdresa},
                        {}};
    Element special[] = {{.name = "S", .kind = Special}, {}};
    Element handlerChoice[] = {{.name = "H", .kind = HandlerChoice, .nextElement = kAlternatives}, {}};
    Element unknownType[] = {{.name = "U", .kind = Integer, .dataPath = "L", .itemType = QX_LIST}, {}};
    // Null has to be written out here: tables that leave .restriction out export normally, so the
    // default is not null.
    Element noRestriction[] = {{.name = "V", .kind = Text, .restriction = nullptr, .value = "x"}, {}};
    Element noCodeList[] = {{.name = "K", .kind = BookCodeItem, .dataPath = "W", .itemType = QX_WORD}, {}};
    // unset takes away one handler and is null where the table alone causes the error. The last
    // two rows use the complete kSchema, so the handler is what ends the export, even though the
    // object has none of the table's items.
    struct Case {
        Element *table;
        std::function<void(TQXXSDExporter &)> unset;
        const char *message;
    } cases[] = {
        {noChildren, nullptr, "R-ComplexType Error - nextElement neexistuje"},
        {nested, nullptr, "UliceTQXXSDExporter::ExportXMLElement - data = NULL"},
        {special, [](auto &e) { e.OnProcessSpecialType = nullptr; }, "S:Neni definovan handler OnProcessSpecialType"},
        {handlerChoice, [](auto &e) { e.OnProcessChoices = nullptr; },
         "H- ComplexType Error: neni definovana OnProcessChoices"},
        {unknownType, nullptr, "U:TQXXSDExporter::GetIntegerData: Neznamy typ reference"},
        {noRestriction, nullptr, "V:TQXXSDExporter::ProcessSimpleType Error:Neni definovana restrikce"},
        {noCodeList, nullptr, "TQXXSDExporter::ExportXMLElement neni definován číselník pro BookCodeItem"},
        {kSchema, [](auto &e) { e.OnEditOccurance = nullptr; }, "OnEditOccurance neni definovan"},
        {kSchema, [](auto &e) { e.OnEditValue = nullptr; }, "Neni definovan handler TQXXSDExporter::OnEditValue"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // A new exporter for each case, since unset changes it. The handlers are copied from x, so
        // that at most the one in question is absent.
        TQXXSDExporter broken;
        broken.OnEditOccurance = x.OnEditOccurance;
        broken.OnEditValue = x.OnEditValue;
        broken.OnProcessBookCode = x.OnProcessBookCode;
        broken.OnProcessSpecialType = x.OnProcessSpecialType;
        broken.OnProcessChoices = x.OnProcessChoices;
        if (c.unset)
            c.unset(broken);
        boxes.clear();
        EXPECT_FALSE(broken.ExportToXml(c.table, &o, false));
        // ASSERT, because boxes[0] is read next and an empty vector must not be indexed.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, "Chyba!!");
    }

    boxes.clear();
    // Nothing was exported with this one, so it has no tree to write; the failure is reported in a
    // box and out stays null.
    TQXXSDExporter fresh;
    std::unique_ptr<TMemoryStream> out;
    EXPECT_FALSE(fresh.GenerateMemoryStream(out));
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "m_root == NULL");
    EXPECT_EQ(boxes[0].caption, "Chyba při ukládání do souboru!!");

    // A file that cannot be created is reported and nothing is written.
    boxes.clear();
    x.OnEditOccurance = [](TQXXSDExporter *, const Element *, TQXDataObject *) { return Required; };
    x.XMLFileName = "/nonexistent-folder/x.xml";
    EXPECT_FALSE(x.GenerateFile());
    EXPECT_EQ(boxes.size(), 1u);
}

// The row is looked up before the handler is called: without a valid row the leaf gets an error
// and the count stays at 0, with one the handler is called once.
TEST_F(ExporterTest, BookCodeWithoutValueIsAWrongSelectionAndTheHandlerIsNotAsked)
{
    int asked = 0;
    // The comma operator counts the call and then returns true, not the count.
    x.OnProcessBookCode = [&](TQXXSDExporter *, const Element *, const BookCodeRow *, uint32_t, TQXString &,
                              TQXString &) { return ++asked, true; };
    Element body[] = {{.name = "Druh", .kind = BookCodeItem, .dataPath = "W", .itemType = QX_WORD, .attributes = kDruhy},
                      {}};
    Element root[] = {{.name = "R", .kind = Complex, .nextElement = body}, {}};
    TQXDataClassObject o(&DC_XT_VALUES);
    // 0xFFFF marks a word without a value; it also lies far beyond the three rows of kDruhy.
    o.SetWord("W", 0xFFFF);
    EXPECT_FALSE(x.ExportToXml(root, &o, false));
    EXPECT_EQ(asked, 0);
    // The leaf stays in the tree although the export failed, so its error can be read. Without
    // hlaska the message uses the element name.
    auto *leaf = static_cast<Node *>(x.Root())->Children().at(0).get();
    EXPECT_EQ(QXToUtf8(leaf->GetError()), "Druh chybně vybraná položka");

    // The second row counted from zero, which gives key 20 and Garáž. The same exporter succeeds
    // now, so the earlier failure leaves nothing behind.
    o.SetWord("W", 1);
    EXPECT_TRUE(x.ExportToXml(root, &o, false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n"
                     "  <Druh key=\"20\" cis_p1=\"Garáž\" />\r\n</R>\r\n");
}

}  // namespace
