/*
 * Exports a data object as an XML document and its class as an XML schema or a DTD. Each export
 * builds its whole text in a memory stream through Put and saves it at the end, so an exception on
 * the way leaves the target file unwritten and makes the call return false. The class's records
 * drive all three, and Written picks the same ones for each. The output stream, the indentation
 * depth and the list of schema types are shared members, so a handler must not start another
 * export on the same object.
 */
#include "QXXMLInterface.h"

#include "AtomicFile.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "SHA1.h"
#include "Streams.h"
#include "XsdNumber.h"
#include "XsdRichText.h"
#include "Xsdtree.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char *const kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

// Becomes the enumeration DCTypes, which the schema gives as the type of the "type" attribute. A
// new type name in InitializeXMLItem has to be added here too, before the closing null that ends
// the loop in WriteTypes.
const char *const kDCTypes[] = {
    "DT_BOOL", "DT_BYTE", "DT_WORD", "DT_DWORD", "DT_INT8", "DT_INT16", "DT_INT32", "DT_DOUBLE", "DT_STRING",
    "DT_TEXT", "DT_RICH_STRING", "DT_RICH_TEXT", "DT_EXPRESSION", "DT_FILE", "DT_LIST", "DT_DATA_OBJECT", "DT_BINARY",
    nullptr,
};

// The data-object writer keeps tabs; bytes no XML document can carry are dropped as the
// schema exporter drops them.
AnsiString EscapeSpecial(const AnsiString &text)
{
    return XSD::EscapeXml(text, true);
}

// The arrays hold four pairs, and a fifth is dropped without notice. The fields filled in here use
// three at most, as for DT_DOUBLE and DT_FILE.
void SetAttribute(AnsiString (*attributes)[2], int &count, const AnsiString &name, const AnsiString &value)
{
    if (count >= 4)
        return;
    attributes[count][0] = name;
    attributes[count][1] = value;
    ++count;
}

AnsiString ClassName(const TQXDataClass *cls)
{
    return cls && cls->GetDataClassId() ? cls->GetDataClassId() : "";
}

// Only objects built on a data class have one; for others the result is null and WriteDataObject
// writes an element without children.
TQXDataClass *ClassOf(TQXDataObject *object)
{
    auto *dco = dynamic_cast<TQXDataClassObject *>(object);
    return dco ? dco->GetDataClass() : nullptr;
}

// Writes the collected bytes over the file as a whole; raises when that fails.
void SaveWhole(const AnsiString &fileName, TMemoryStream &stream)
{
    std::string error;
    if (!os::WriteFileAtomic(QXToUtf8(TQXString(fileName)), stream.Memory(), static_cast<size_t>(stream.Size()),
                             &error))
        throw EWriteError(Utf8ToQX(error));
}

}  // namespace

TQXXMLExport::TQXXMLExport() = default;

TQXXMLExport::~TQXXMLExport() = default;

// Hands the stream over to the caller, so a second call returns null. There is a stream only after
// a successful export that did not go to a file.
std::unique_ptr<TMemoryStream> TQXXMLExport::TakeResultStream()
{
    return std::move(ResultStream);
}

// ---- low-level writing ----

void TQXXMLExport::Put(const AnsiString &text)
{
    // Without a stream the text is dropped. This happens in ExportToXML when file output has no
    // file name: the objects are still walked and the handlers called.
    if (OutputStream)
        OutputStream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TQXXMLExport::WritePreliminarySpace(int count)
{
    // The check also keeps a negative count from turning into a huge size.
    if (count > 0)
        Put(AnsiString(static_cast<std::size_t>(count), ' '));
}

void TQXXMLExport::Line(const AnsiString &text)
{
    WritePreliminarySpace(Depth);
    Put(text + "\r\n");
}

void TQXXMLExport::Opening(const AnsiString &text)
{
    // Depth changes before the line is written, here and in Closing, so the two calls must be
    // paired or the lines that follow shift.
    ++Depth;
    Line(text);
}

void TQXXMLExport::Closing(const AnsiString &text)
{
    --Depth;
    Line(text);
}

// Names and values are inserted as they are, so they have to be escaped and encoded beforehand.
AnsiString TQXXMLExport::Tag(const AnsiString &name, const AnsiString (*attributes)[2], int count, const char *end)
{
    AnsiString tag = "<" + name;
    for (int i = 0; i < count; ++i)
        tag += " " + attributes[i][0] + "=\"" + attributes[i][1] + "\"";
    return tag + end;
}

AnsiString TQXXMLExport::Declaration() const
{
    return Utf8Output() ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>" : "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";
}

// Records without a name are left out even with SaveAll, as they could have no element.
bool TQXXMLExport::Written(const DataItem *record) const
{
    return record->name != nullptr && (SaveAll || record->persistent);
}

// ---- names and texts ----

AnsiString TQXXMLExport::XMLElement(const AnsiString &name) const
{
    AnsiString out;
    // In this format spaces go and the letter after each is raised, as is the first: "cena celkem"
    // becomes CenaCelkem.
    if (XMLFormat == xmlFormatSabel) {
        TQXString plain(name);
        plain.ToANSI();
        bool upper = true;
        for (char c : plain.ToAnsiString()) {
            if (c == ' ') {
                upper = true;
                continue;
            }
            out += upper ? ToUpper(c) : c;
            upper = false;
        }
        out = EscapeSpecial(out);
    } else {
        // Other formats only replace spaces, so "cena celkem" becomes cena_celkem and two spaces
        // give two underscores.
        for (char c : name)
            out += c == ' ' ? '_' : c;
        out = EscapeSpecial(out);
    }
    // The names must be in the encoding the declaration states, or the document is not
    // well-formed; Sabel names are plain ASCII by now.
    if (XMLFormat == xmlFormatNoChangeUTF8 || XMLFormat == xmlFormatSabel)
        out = QXToUtf8(TQXString(out));
    return out;
}

AnsiString TQXXMLExport::XMLString(const AnsiString &text) const
{
    // Escaping works on the program's own encoding and comes before the conversion to UTF-8.
    AnsiString out = EscapeSpecial(text);
    if (Utf8Output())
        out = QXToUtf8(TQXString(out));
    return out;
}

AnsiString TQXXMLExport::ReformatValue(double value)
{
    // The two decimals match the dec_places attribute that InitializeXMLItem writes. "NaN" is also
    // a valid xs:double, the type the schema gives these fields.
    return std::isnan(value) ? AnsiString("NaN") : XSD::FixedPoint(value, 2);
}

// ---- XML ----

bool TQXXMLExport::ExportToXML(TQXDataClassObject *data)
{
    // Reset because an export ended by an exception leaves Depth where it was at that moment.
    Depth = 0;
    ResultStream.reset();
    OutputStream.reset();
    bool toFile = XMLOutput == xmlOutputFile;
    if (!toFile || !XMLFileName.empty())
        OutputStream = std::make_unique<TMemoryStream>();
    try {
        Line(Declaration());
        // XML wants the document type after the declaration and before the root element.
        if (!ExternalDTD.empty())
            Line("<!DOCTYPE " + RootElement + " SYSTEM \"" + ExternalDTD + "\" >");
        WriteDataObject(data, RootElement, false);
        // The file is touched only here, once the whole document stands in memory.
        if (OutputStream && toFile)
            SaveWhole(XMLFileName, *OutputStream);
    } catch (const std::exception &) {
        OutputStream.reset();
        return false;
    }
    // The finished stream is kept for TakeResultStream; after a failure ResultStream stays empty,
    // as it was reset at the start.
    if (!toFile)
        ResultStream = std::move(OutputStream);
    OutputStream.reset();
    return true;
}

// Writes an object's element and, inside it, one element for each record kept. An entry of a list
// gets no type and class attributes, and the schema declares none for entries either.
void TQXXMLExport::WriteDataObject(TQXDataObject *object, const AnsiString &name, bool entry)
{
    TQXDataClass *cls = ClassOf(object);
    XMLItem item;
    item.Name = XMLElement(name);
    item.ItemName = name;
    if (!entry) {
        SetAttribute(item.Attributes, item.Count, "type", "DT_DATA_OBJECT");
        SetAttribute(item.Attributes, item.Count, "class", ClassName(cls));
    }
    bool saved = true;
    // The handler is asked before anything is written, so refusing the item leaves out the whole
    // object with its children.
    if (OnExportItem)
        OnExportItem(this, item, object, saved);
    if (!saved)
        return;
    Line(Tag(item.Name, item.Attributes, item.Count, ">"));
    ++Depth;
    for (uint32_t i = 0; cls != nullptr && i < cls->GetCount(); ++i) {
        const DataItem *record = cls->GetItem(i);
        if (!Written(record))
            continue;
        XMLItem child;
        // False means that a list or nested object has been written already, with the handler
        // asked there, so it must not be written again.
        if (!InitializeXMLItem(child, record, object))
            continue;
        bool keep = true;
        // For a simple field the handler receives the object that owns it, whereas a nested object
        // is passed itself and a list comes with null.
        if (OnExportItem)
            OnExportItem(this, child, object, keep);
        if (keep)
            WriteXMLItem(child);
    }
    --Depth;
    // Built from the same item.Name as the opening tag, so the two match even if the handler
    // changed the name.
    Line("</" + item.Name + ">");
}

// The element is written for a null list too, just without entries. The class attribute names the
// declared entry class, while each entry's element is named after its actual class.
void TQXXMLExport::WriteList(TQXList *list, const AnsiString &name, TQXDataClass *entryClass)
{
    XMLItem item;
    item.Name = XMLElement(name);
    item.ItemName = name;
    SetAttribute(item.Attributes, item.Count, "type", "DT_LIST");
    SetAttribute(item.Attributes, item.Count, "class", ClassName(entryClass));
    bool saved = true;
    if (OnExportItem)
        OnExportItem(this, item, nullptr, saved);
    if (!saved)
        return;
    Line(Tag(item.Name, item.Attributes, item.Count, ">"));
    ++Depth;
    for (uint16_t i = 0; list != nullptr && i < list->GetSize(); ++i) {
        auto *entry = dynamic_cast<TQXDataObject *>(list->GetItem(i));
        // Entries that are not data objects are skipped.
        if (entry != nullptr)
            WriteDataObject(entry, ClassName(ClassOf(entry)), true);
    }
    --Depth;
    Line("</" + item.Name + ">");
}

void TQXXMLExport::WriteXMLItem(const XMLItem &item)
{
    // Opening tag, value and closing tag share one line because added white space would become
    // part of the value; the value must already be escaped.
    Line(Tag(item.Name, item.Attributes, item.Count, ">") + item.Value + "</" + item.Name + ">");
}

// Fills item with the name, attributes and text of a simple field and returns true. Lists and
// nested objects are written to the output at once and return false, so the caller has nothing
// left to write.
bool TQXXMLExport::InitializeXMLItem(XMLItem &item, const DataItem *record, TQXDataObject *object)
{
    const char *path = record->name;
    item = XMLItem();
    item.Name = XMLElement(record->name);
    item.ItemName = record->name;
    auto type = [&](const char *name) { SetAttribute(item.Attributes, item.Count, "type", name); };
    auto attribute = [&](const char *name, const AnsiString &value) {
        SetAttribute(item.Attributes, item.Count, name, value);
    };
    auto isNaN = [&](bool none) { attribute("is_NaN", none ? "true" : "false"); };
    switch (record->type) {
    case QX_BOOL:
        type("DT_BOOL");
        // Both digits are valid xs:boolean values, as the schema requires.
        item.Value = object->GetBool(path) ? "1" : "0";
        break;
    // In the integer types one extreme value stands for "no value": 255 here, -128 for DT_INT8. It
    // is still written as the number, with is_NaN set to true beside it. std::to_string promotes
    // the byte to int, so 65 is written as "65" and not as a letter.
    case QX_BYTE: { uint8_t v = object->GetByte(path); type("DT_BYTE"); isNaN(v == 0xFF); item.Value = std::to_string(v); break; }
    case QX_WORD: { uint16_t v = object->GetWord(path); type("DT_WORD"); isNaN(v == 0xFFFF); item.Value = std::to_string(v); break; }
    case QX_DWORD: { uint32_t v = object->GetDword(path); type("DT_DWORD"); isNaN(v == 0xFFFFFFFFu); item.Value = std::to_string(v); break; }
    case QX_INT8: { int8_t v = object->GetInt8(path); type("DT_INT8"); isNaN(v == INT8_MIN); item.Value = std::to_string(v); break; }
    case QX_INT16: { int16_t v = object->GetInt16(path); type("DT_INT16"); isNaN(v == INT16_MIN); item.Value = std::to_string(v); break; }
    case QX_INT32: { int32_t v = object->GetInt32(path); type("DT_INT32"); isNaN(v == INT32_MIN); item.Value = std::to_string(v); break; }
    case QX_DOUBLE: {
        double v = object->GetDouble(path);
        type("DT_DOUBLE");
        attribute("dec_places", "2");
        isNaN(std::isnan(v));
        item.Value = ReformatValue(v);
        break;
    }
    case QX_STRING:
        type("DT_STRING");
        item.Value = XMLString(object->GetString(path).ToAnsiString());
        break;
    // Formatting is lost: a rich string is exported as the plain text and under the same type name
    // as an ordinary string.
    case QX_RICHSTRING:
        type("DT_STRING");
        item.Value = XMLString(XSD::PlainTextOf(object->GetRichString(path)));
        break;
    case QX_RICHTEXT:
        type("DT_TEXT");
        // The text begins on a line of its own, and the spaces at the end indent the closing tag
        // when the text ends with a line break. A reader gets this white space as part of the
        // value.
        item.Value = "\r\n" + XMLString(XSD::PlainTextOf(object->GetRichText(path))) +
                     AnsiString(static_cast<std::size_t>(std::max(Depth, 0)), ' ');
        break;
    // Carries both the formula, as the element's text, and its result at the time of export, in
    // the value attribute.
    case QX_EXPRESSION: {
        const TQXExpression &expression = object->GetExpression(path);
        type("DT_EXPRESSION");
        attribute("value", ReformatValue(expression.Evaluate()));
        item.Value = XMLString(expression.ToAnsiString());
        break;
    }
    case QX_LIST:
        WriteList(object->GetList(path), record->name, record->param.Class);
        return false;
    case QX_DATAOBJECT:
        // A null object leaves no element at all, unlike a null list.
        if (TQXDataObject *nested = object->GetDataObject(path))
            WriteDataObject(nested, record->name, false);
        return false;
    case QX_FILE: {
        TQXFile *file = object->GetFile(path);
        AnsiString hash;
        // The hash covers the contents, while the element's text is the file's name. A missing or
        // empty file gets an empty sha1 attribute, not the hash of zero bytes.
        if (file != nullptr && file->GetSize() > 0) {
            CSHA1 sha;
            sha.Reset();
            TMemoryStream &contents = file->GetFile();
            sha.Update(reinterpret_cast<const uint8_t *>(contents.Memory()), file->GetSize());
            sha.Final();
            char report[256] = {};
            sha.ReportHash(report, CSHA1::REPORT_HEX);
            hash = report;
        }
        type("DT_FILE");
        attribute("sha1", hash);
        attribute("encode", "Base64");
        item.Value = XMLString(file ? file->GetName() : AnsiString());
        break;
    }
    default:
        type("");
        break;
    }
    return true;
}

// ---- schema ----

bool TQXXMLExport::ExportToXSD(TQXDataClass *cls)
{
    try {
        // The elements stand inside xs:schema, which is written later at depth 0, so they start
        // one level in.
        Depth = 1;
        OutputStream = std::make_unique<TMemoryStream>();
        // The elements are written first, into a stream of their own, because a handler may
        // register types while they are written. The types go before them in the file and are
        // complete only now.
        WriteXSDObject(cls, RootElement);
        Put("</xs:schema>\r\n");
        std::unique_ptr<TMemoryStream> body = std::move(OutputStream);
        OutputStream = std::make_unique<TMemoryStream>();
        // The header is written unindented, then the depth is put back for the types.
        int depth = Depth;
        Depth = 0;
        Line(Declaration());
        Line(AnsiString("<xs:schema xmlns:xs=\"") + kSchemaNamespace + "\">");
        Put("\r\n");
        Depth = depth;
        WriteTypes();
        OutputStream->WriteBuffer(body->Memory(), body->Size());
        SaveWhole(XSDFileName, *OutputStream);
    } catch (const std::exception &) {
        OutputStream.reset();
        return false;
    }
    OutputStream.reset();
    return true;
}

void TQXXMLExport::WriteXSDObject(TQXDataClass *cls, const AnsiString &rootName)
{
    // Types registered before the export are dropped here, so a handler has to add its types
    // during the export, from OnExportXSDElement.
    Types.clear();
    XSDType dcTypes;
    dcTypes.Name = "DCTypes";
    dcTypes.Base = "xs:string";
    dcTypes.Enumeration = kDCTypes;
    AddXSDType(dcTypes);
    // The root has no record behind it; WriteXSDElement takes a null Item as an object and expands
    // its Class.
    XSDItem root;
    root.Name = XMLElement(rootName);
    root.Class = cls;
    WriteXSDElement(root);
}

// Describes a record for the schema. Attributes pair a name with an XSD type here, not with a
// value, and are declared as required, so the names should match those InitializeXMLItem writes
// for the same record type.
void TQXXMLExport::InitializeXSDItem(XSDItem &item, const DataItem *record)
{
    item = XSDItem();
    item.Name = XMLElement(record->name);
    item.Item = record;
    SetAttribute(item.Attributes, item.Count, "type", "DCTypes");
    auto attribute = [&](const char *name, const char *type) { SetAttribute(item.Attributes, item.Count, name, type); };
    switch (record->type) {
    case QX_BOOL: item.Type = "xs:boolean"; break;
    case QX_BYTE: item.Type = "xs:unsignedByte"; attribute("is_NaN", "xs:boolean"); break;
    case QX_WORD: item.Type = "xs:unsignedShort"; attribute("is_NaN", "xs:boolean"); break;
    case QX_DWORD: item.Type = "xs:unsignedInt"; attribute("is_NaN", "xs:boolean"); break;
    case QX_INT8: item.Type = "xs:byte"; attribute("is_NaN", "xs:boolean"); break;
    case QX_INT16: item.Type = "xs:short"; attribute("is_NaN", "xs:boolean"); break;
    case QX_INT32: item.Type = "xs:int"; attribute("is_NaN", "xs:boolean"); break;
    case QX_DOUBLE:
        item.Type = "xs:double";
        attribute("dec_places", "xs:byte");
        attribute("is_NaN", "xs:boolean");
        break;
    case QX_STRING:
    case QX_RICHSTRING:
    case QX_RICHTEXT: item.Type = "xs:string"; break;
    case QX_EXPRESSION: item.Type = "xs:string"; attribute("value", "xs:double"); break;
    case QX_LIST:
    case QX_BUNDLE:
        attribute("class", "xs:string");
        if (record->type == QX_LIST)
            item.EntryClass = record->param.Class;
        break;
    case QX_DATAOBJECT:
        attribute("class", "xs:string");
        // The nested class goes along with the item, and WriteXSDElement expands it in place.
        item.Class = record->param.Class;
        break;
    case QX_FILE:
        item.Type = "xs:string";
        attribute("sha1", "xs:string");
        attribute("encode", "xs:string");
        break;
    default: break;
    }
}

// Writes one element and calls itself for its children. A list holds one repeated entry element,
// an object a sequence of its fields, and other records a text value with attributes.
void TQXXMLExport::WriteXSDElement(const XSDItem &item)
{
    AnsiString open = "<xs:element name=\"" + item.Name + "\"";
    if (!item.MinOccurs.empty())
        open += " minOccurs=\"" + item.MinOccurs + "\"";
    if (!item.MaxOccurs.empty())
        open += " maxOccurs=\"" + item.MaxOccurs + "\"";
    Opening(open + ">");
    Opening("<xs:complexType>");
    bool isList = item.Item != nullptr && item.Item->type == QX_LIST;
    // The root and list entries come without a record and count as objects.
    bool isObject = item.Item == nullptr || item.Item->type == QX_DATAOBJECT;
    if (isList) {
        Opening("<xs:sequence>");
        // The entry is named after its class and may occur any number of times, including none, so
        // an empty list is valid.
        XSDItem entry;
        entry.Name = XMLElement(ClassName(item.EntryClass));
        entry.MinOccurs = "0";
        entry.MaxOccurs = "unbounded";
        entry.Class = item.EntryClass;
        WriteXSDElement(entry);
        Closing("</xs:sequence>");
        // XSD requires attributes after the sequence inside a complex type, so this order must
        // stay.
        WriteAttribute(item);
    } else if (isObject) {
        Opening("<xs:sequence>");
        for (uint32_t i = 0; item.Class != nullptr && i < item.Class->GetCount(); ++i) {
            const DataItem *record = item.Class->GetItem(i);
            if (!Written(record))
                continue;
            XSDItem child;
            InitializeXSDItem(child, record);
            bool saved = true;
            // A field the handler refuses is left out with everything below it; the handler sees
            // the item before its tags are written.
            if (OnExportXSDElement)
                OnExportXSDElement(this, child, saved);
            if (saved)
                WriteXSDElement(child);
        }
        Closing("</xs:sequence>");
        WriteAttribute(item);
    } else {
        // Extending a simple type is how XSD lets an element carry text and attributes together.
        Opening("<xs:simpleContent>");
        Opening("<xs:extension base=\"" + item.Type + "\">");
        WriteAttribute(item);
        Closing("</xs:extension>");
        Closing("</xs:simpleContent>");
    }
    Closing("</xs:complexType>");
    Closing("</xs:element>");
}

void TQXXMLExport::WriteAttribute(const XSDItem &item)
{
    for (int i = 0; i < item.Count && i < 4; ++i)
        Line("<xs:attribute name=\"" + item.Attributes[i][0] + "\" use=\"required\" type=\"" + item.Attributes[i][1] +
             "\"/>");
}

// Writes each registered type as a restriction with its allowed values, taken either from a
// null-terminated array of strings or from a selection table that must end with SEL_TABLE_END.
void TQXXMLExport::WriteTypes()
{
    for (const XSDType &type : Types) {
        Opening("<xs:simpleType name=\"" + type.Name + "\">");
        Opening("<xs:restriction base=\"" + type.Base + "\">");
        if (type.Enumeration != nullptr) {
            for (const char *const *text = type.Enumeration; *text != nullptr; ++text)
                Line(AnsiString("<xs:enumeration value=\"") + *text + "\"/>");
        } else if (type.Items != nullptr) {
            for (const SelItem *entry = type.Items; entry->id != SEL_TABLE_END; ++entry) {
                // Group marks only structure the table and are no values.
                if (entry->id == SEL_GROUP_BEGIN || entry->id == SEL_GROUP_END)
                    continue;
                // The number is what the document holds, and the text shown for it goes into the
                // annotation: an entry with id 3 gives value="3" and its text as documentation.
                Opening("<xs:enumeration value=\"" + std::to_string(entry->id) + "\">");
                // The entry's data takes precedence over its text and is read as a C string, so a
                // table used here may hold nothing else in data.
                const char *text = entry->data ? static_cast<const char *>(entry->data) : entry->text;
                Line("<xs:annotation><xs:documentation>" + XMLString(text ? text : "") +
                     "</xs:documentation></xs:annotation>");
                Closing("</xs:enumeration>");
            }
        }
        Closing("</xs:restriction>");
        Closing("</xs:simpleType>");
        Put("\r\n");
    }
}

// Returns the name to use as an item's type, for example DT_Barva for Barva. The table is kept by
// pointer until WriteTypes runs, so it must live that long.
AnsiString TQXXMLExport::AddXSDTypeAlt(const AnsiString &name, const AnsiString &base, const SelItem *items)
{
    XSDType type;
    type.Name = "DT_" + name;
    type.Base = base;
    type.Items = items;
    AddXSDType(type);
    return type.Name;
}

void TQXXMLExport::AddXSDType(const XSDType &type)
{
    // The first registration of a name wins, so a handler can add the same type for each field
    // that uses it.
    for (const XSDType &known : Types)
        if (known.Name == type.Name)
            return;
    Types.push_back(type);
}

// ---- DTD ----

bool TQXXMLExport::CreateDTD(const TQXString &fileName, TQXDataClass *cls)
{
    try {
        // Only Put is used for a DTD, so Depth plays no part and needs no reset.
        OutputStream = std::make_unique<TMemoryStream>();
        CreateOneElementDefinition(cls, RootElement);
        SaveWhole(fileName.ToAnsiString(), *OutputStream);
    } catch (const std::exception &) {
        OutputStream.reset();
        return false;
    }
    OutputStream.reset();
    return true;
}

// Declares the element of a class with its fields in record order, then goes down into nested
// objects and list entries. No handler is asked here.
void TQXXMLExport::CreateOneElementDefinition(TQXDataClass *cls, const AnsiString &name)
{
    if (cls == nullptr)
        return;
    AnsiString content;
    for (uint32_t i = 0; i < cls->GetCount(); ++i) {
        const DataItem *record = cls->GetItem(i);
        if (!Written(record))
            continue;
        // The comma makes the children an ordered sequence: fields "id" and "cena celkem" give
        // (id, cena_celkem) where spaces become underscores.
        if (!content.empty())
            content += ", ";
        content += XMLElement(record->name);
    }
    Put("<!ELEMENT " + XMLElement(name) + " (" + content + ")>\r\n");
    for (uint32_t i = 0; i < cls->GetCount(); ++i) {
        const DataItem *record = cls->GetItem(i);
        if (!Written(record))
            continue;
        if (record->type == QX_DATAOBJECT) {
            CreateOneElementDefinition(record->param.Class, record->name);
        } else if (record->type == QX_LIST) {
            AnsiString entry = ClassName(record->param.Class);
            // The star allows any number of entries, none included. The entry's name is the class
            // id, as in WriteList, and its own declaration follows.
            Put("<!ELEMENT " + XMLElement(record->name) + " (" + XMLElement(entry) + "*)>\r\n");
            CreateOneElementDefinition(record->param.Class, entry);
        }
    }
}
