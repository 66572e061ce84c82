// TQXXMLExport: any data object as XML without a schema table (each item an element
// named after it, carrying its type in an attribute), and an XML Schema and a DTD that
// describe a data class in the same terms.
//
// Four formats: names with blanks turned into "_" in Windows-1250 (Dorvin, NoChange1250),
// in UTF-8 (NoChangeUTF8), or without diacritics in upper camel case in UTF-8 (Sabel).
// Output collects in memory; a file is replaced as a whole only when everything was
// written, so a failed export never leaves a half-written file behind.
#pragma once

#include "QXDefs.h"
#include "QXString.h"

#include <functional>
#include <memory>
#include <vector>

class TMemoryStream;
class TQXDataClass;
class TQXDataClassObject;
class TQXDataObject;
class TQXList;
struct DataItem;

struct XMLItem {
    AnsiString Name;      // converted element name
    AnsiString Value;     // converted element text
    AnsiString ItemName;  // item name as declared
    int Count = 0;        // attributes in use; the first is always "type"
    AnsiString Attributes[4][2];
};

struct XSDItem {
    AnsiString Name;
    AnsiString Type;       // xs type of the simple content
    AnsiString MaxOccurs;  // empty: not written
    AnsiString MinOccurs;
    const DataItem *Item = nullptr;    // the item described (null for the root and list entries)
    TQXDataClass *Class = nullptr;     // the class of a data-object or list-entry declaration
    TQXDataClass *EntryClass = nullptr;  // the entry class of a list declaration
    int Count = 0;
    AnsiString Attributes[4][2];  // attribute name, xs type
};

struct XSDType {
    AnsiString Name;
    AnsiString Base;
    const char *const *Enumeration = nullptr;  // null-terminated, or null
    const SelItem *Items = nullptr;            // selection table, or null
};

class TQXXMLExport;

using TOnExportItem = std::function<void(TQXXMLExport *sender, XMLItem &item, TQXDataObject *data, bool &saved)>;
using TOnExportXSDElement = std::function<void(TQXXMLExport *sender, XSDItem &item, bool &saved)>;

class TQXXMLExport {
public:
    enum eXMLFormat { xmlFormatDorvin = 0, xmlFormatSabel = 1, xmlFormatNoChange1250 = 2, xmlFormatNoChangeUTF8 = 3 };
    enum eXMLOutput { xmlOutputFile = 0, xmlOutputStream = 1 };

    TQXXMLExport();
    ~TQXXMLExport();
    TQXXMLExport(const TQXXMLExport &) = delete;
    TQXXMLExport &operator=(const TQXXMLExport &) = delete;

    // False when writing failed (the target file is then left as it was).
    bool ExportToXML(TQXDataClassObject *data);
    bool ExportToXSD(TQXDataClass *cls);
    bool CreateDTD(const TQXString &fileName, TQXDataClass *cls);

    AnsiString AddXSDTypeAlt(const AnsiString &name, const AnsiString &base, const SelItem *items);
    void AddXSDType(const XSDType &type);

    // Writing steps.
    void WriteDataObject(TQXDataObject *object, const AnsiString &name, bool entry);
    void WriteList(TQXList *list, const AnsiString &name, TQXDataClass *entryClass);
    void WriteXMLItem(const XMLItem &item);
    bool InitializeXMLItem(XMLItem &item, const DataItem *record, TQXDataObject *object);
    AnsiString XMLElement(const AnsiString &name) const;
    AnsiString XMLString(const AnsiString &text) const;
    static AnsiString ReformatValue(double value);
    void WriteXSDObject(TQXDataClass *cls, const AnsiString &rootName);
    void WriteXSDElement(const XSDItem &item);
    void InitializeXSDItem(XSDItem &item, const DataItem *record);
    void WriteAttribute(const XSDItem &item);
    void WritePreliminarySpace(int count);
    void WriteTypes();
    void CreateOneElementDefinition(TQXDataClass *cls, const AnsiString &name);

    // The stream of the last export with xmlOutputStream; the caller takes it.
    std::unique_ptr<TMemoryStream> TakeResultStream();

    bool SaveAll = false;
    eXMLFormat XMLFormat = xmlFormatDorvin;
    eXMLOutput XMLOutput = xmlOutputFile;
    AnsiString XMLFileName;
    AnsiString XSDFileName;
    AnsiString ExternalDTD;
    AnsiString RootElement;
    TOnExportItem OnExportItem;
    TOnExportXSDElement OnExportXSDElement;
    int Depth = 0;
    std::vector<XSDType> Types;

private:
    bool Utf8Output() const { return XMLFormat == xmlFormatSabel || XMLFormat == xmlFormatNoChangeUTF8; }
    bool Written(const DataItem *record) const;
    void Put(const AnsiString &text);
    void Line(const AnsiString &text);
    void Opening(const AnsiString &text);
    void Closing(const AnsiString &text);
    AnsiString Declaration() const;
    static AnsiString Tag(const AnsiString &name, const AnsiString (*attributes)[2], int count, const char *end);

    std::unique_ptr<TMemoryStream> OutputStream;
    std::unique_ptr<TMemoryStream> ResultStream;
};
