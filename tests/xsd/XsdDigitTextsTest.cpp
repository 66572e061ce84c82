// Numbers of digit texts: with KeepDigitTexts an identification number keeps its leading
// zeros; a text that is no pure run of digits is read as a number as always.
#include "QXXSDExporter.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "Streams.h"
#include "TestSupport.h"
#include "Xsdrestriction.h"

#include <gtest/gtest.h>

namespace {

DataItem kDigitItems[] = {
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_XD_DIGITS("DC_XD_DIGITS", 0, kDigitItems);

XSD::Element kDigitBody[] = {{.name = "N", .kind = XSD::Integer, .dataPath = "S", .itemType = QX_STRING}, {}};
XSD::Element kDigitSchema[] = {{.name = "D", .kind = XSD::Complex, .nextElement = kDigitBody}, {}};

// The element's text, or "(refused)".
std::string Written(const char *value, bool keep)
{
    TQXDataClassObject data(&DC_XD_DIGITS);
    data.SetString("S", value);
    TQXXSDExporter x;
    x.KeepDigitTexts = keep;
    x.OnEditOccurance = [](TQXXSDExporter *, const XSD::Element *, TQXDataObject *) { return XSD::Required; };
    x.OnEditValue = [](TQXXSDExporter *, const XSD::Element *, AnsiString &, double &, TQXDataObject *) {
        return true;
    };
    std::unique_ptr<TMemoryStream> out;
    if (!x.ExportToXml(kDigitSchema, &data, false) || !x.GenerateMemoryStream(out))
        return "(refused)";
    XSD::Restriction::EmptyGarbage();
    const std::string xml = testsupport::StreamBytes(*out);
    const size_t from = xml.find("<N>") + 3;
    return xml.substr(from, xml.find("</N>") - from);
}

TEST(XsdDigitTextsTest, LeadingZerosStayOnlyWhenAsked)
{
    const struct {
        const char *value;
        const char *kept, *plain;
    } cases[] = {
        {"00012345", "00012345", "12345"},
        {" 0815 ", "0815", "815"},
        {"1 234", "1234", "1234"},
        {"0", "0", "0"},
        {"12,5", "13", "13"},  // a decimal number stays a number, rounded half away from zero
        {"-007", "-7", "-7"},
        {"12a", "(refused)", "(refused)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Written(c.value, true), c.kept);
        EXPECT_EQ(Written(c.value, false), c.plain);
    }
}

}  // namespace
