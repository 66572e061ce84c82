// Fuzz target for the two XML writers: any Windows-1250 text as an attribute and an element
// of the schema-driven exporter (UTF-8 and Windows-1250) and as an item of the data-object
// writer (all four formats). Every document must be well-formed to libxml2, the parser
// behind xmllint; a document it refuses is a crash here.
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXXMLInterface.h"
#include "QXXSDExporter.h"
#include "Streams.h"
#include "Xsdrestriction.h"

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

DataItem gItems[] = {
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_FZ_XML("DC_FZ_XML", 0, gItems);

XSD::Element gAttrs[] = {{.name = "a", .kind = XSD::Text, .dataPath = "S", .itemType = QX_STRING}, {}};
XSD::Element gBody[] = {{.name = "T", .kind = XSD::Text, .dataPath = "S", .itemType = QX_STRING}, {}};
XSD::Element gSchema[] = {{.name = "D", .kind = XSD::Complex, .nextElement = gBody, .attributes = gAttrs}, {}};

void Quiet(void *, const char *, ...) {}

void CheckWellFormed(const std::string &xml)
{
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fuzz.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr)
        std::abort();
    xmlFreeDoc(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, Quiet);
        TQXDataClass::RegisterDataClass(&DC_FZ_XML);
        return true;
    }();
    (void)ready;

    TQXDataClassObject object(&DC_FZ_XML);
    object.SetString("S", TQXString(std::string(reinterpret_cast<const char *>(data), size)));

    for (const auto encoding : {TQXXSDExporter::UTF8, TQXXSDExporter::WCP1250}) {
        TQXXSDExporter x;
        x.XMLFormat = encoding;
        x.OnEditOccurance = [](TQXXSDExporter *, const XSD::Element *, TQXDataObject *) { return XSD::Required; };
        x.OnEditValue = [](TQXXSDExporter *, const XSD::Element *, AnsiString &, double &, TQXDataObject *) {
            return true;
        };
        std::unique_ptr<TMemoryStream> out;
        // an empty value is a missing required element: no document to check
        if (x.ExportToXml(gSchema, &object, false) && x.GenerateMemoryStream(out))
            CheckWellFormed(std::string(out->Memory(), static_cast<size_t>(out->Size())));
        XSD::Restriction::EmptyGarbage();
    }
    for (const auto format : {TQXXMLExport::xmlFormatDorvin, TQXXMLExport::xmlFormatSabel,
                              TQXXMLExport::xmlFormatNoChange1250, TQXXMLExport::xmlFormatNoChangeUTF8}) {
        TQXXMLExport writer;
        writer.XMLFormat = format;
        writer.XMLOutput = TQXXMLExport::xmlOutputStream;
        writer.RootElement = "Posudek";
        if (!writer.ExportToXML(&object))
            std::abort();
        const std::unique_ptr<TMemoryStream> out = writer.TakeResultStream();
        CheckWellFormed(std::string(out->Memory(), static_cast<size_t>(out->Size())));
    }
    return 0;
}
