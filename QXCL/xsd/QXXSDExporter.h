// TQXXSDExporter: writes a data object as the XML document a schema element table
// describes, checking each value against the record's restriction chain.
//
// ExportToXml walks the table over the data object and builds the output tree; value
// problems are recorded on the tree elements (the walk goes on), broken tables and
// missing handlers raise and end the walk. Then either GenerateMemoryStream /
// GenerateFile write the XML, or GetErrors / GetWarnings give the Czech reports.
// Everything particular to a document lies in the table and in the owner's handlers.
#pragma once

#include "Xsddefs.h"
#include "Xsdtree.h"

#include <functional>
#include <memory>

class TMemoryStream;
class TQXDataObject;
class TQXDataClass;

class TQXXSDExporter;

using TOnEditOccurance = std::function<int(TQXXSDExporter *sender, const XSD::Element *pelement, TQXDataObject *data)>;
using TOnEditValue = std::function<bool(TQXXSDExporter *sender, const XSD::Element *pelement, AnsiString &strValue,
                                        double &hod, TQXDataObject *data)>;
using TOnProcessBookCode = std::function<bool(TQXXSDExporter *sender, const XSD::Element *pelement,
                                              const XSD::BookCodeRow *tabulka, uint32_t index, TQXString &key,
                                              TQXString &cis_p1)>;
using TOnProcessSpecialType = std::function<int(TQXXSDExporter *sender, const XSD::Element *pelement, TQXDataObject *data)>;
using TOnProcessChoices =
    std::function<int(TQXXSDExporter *sender, char choice, XSD::Element *element, TQXDataObject *data)>;

// The data class "DC_BOOKCODE" (one Dword "Value"): carries a bit number to the children of
// a BitSet element.
extern TQXDataClass DC_BOOKCODE;
// Registers DC_BOOKCODE; idempotent.
void RegisterQXXSDExporter();

class TQXXSDExporter {
public:
    enum Encoding_t { UTF8 = 0, WCP1250 = 1 };

    TQXXSDExporter();
    ~TQXXSDExporter();
    TQXXSDExporter(const TQXXSDExporter &) = delete;
    TQXXSDExporter &operator=(const TQXXSDExporter &) = delete;

    // True when the walk ran to its end and the required content is present. With toFile
    // the XML is also written to XMLFileName.
    bool ExportToXml(XSD::Element *table, TQXDataObject *data, bool toFile);
    // The declaration and the tree of the last export; on failure out is null.
    bool GenerateMemoryStream(std::unique_ptr<TMemoryStream> &out);
    bool GenerateFile();
    AnsiString GetErrors();
    AnsiString GetWarnings();
    AnsiString GetXmlHeader() const;

    // Tree building, public for special-type handlers.
    XSD::Tree *AddNode(const XSD::Element *element, TQXDataObject *data);
    XSD::Tree *AddLeaf(const XSD::Element *element, const AnsiString &value, TQXDataObject *data);
    XSD::Tree *AddEmptyLeaf(const XSD::Element *element, TQXDataObject *data);
    XSD::Leaf *AddAttribute(const AnsiString &value, const XSD::Element *element, TQXDataObject *data);
    void ReturnToParent();
    bool ExportXMLElement(const XSD::Element *parent, XSD::Element *table, TQXDataObject *data);
    // Records the text as the error of the element added last.
    void ThrowException(const AnsiString &text, const XSD::Element *element = nullptr);
    const XSD::ElementArrayDefs *SelectChoice(int32_t key, const XSD::ElementArrayDefs *table) const;
    static bool IsBitSet(uint32_t value, int bit, int width);

    // Value operations of the walk.
    AnsiString ProcessSimpleType(const XSD::Element *element, TQXDataObject *data);
    bool GetIntegerData(const XSD::Element *element, TQXDataObject *data, double &value, int *bits);
    bool GetStringData(const XSD::Element *element, TQXDataObject *data, AnsiString &text);
    int GetBookCodeData(const XSD::Element *element, TQXDataObject *data, TQXString &code);
    bool ProcessAttributes(XSD::Element *table, TQXDataObject *data);
    bool ProcessRestrException(const XSD::Element *element);

    XSD::Tree *Root() const { return m_root.get(); }

    AnsiString XMLFileName;
    Encoding_t XMLFormat = UTF8;
    // An Integer element over a text of digits writes the digits as they stand, leading
    // zeros included (identification numbers whose zeros belong to them); off: the number.
    bool KeepDigitTexts = false;
    TOnProcessChoices OnProcessChoices;
    TOnProcessBookCode OnProcessBookCode;
    TOnProcessSpecialType OnProcessSpecialType;
    TOnEditOccurance OnEditOccurance;
    TOnEditValue OnEditValue;

private:
    void PreExportXMLElement(XSD::Element *table, TQXDataObject *data);
    void ProcessElement(XSD::Element *e, TQXDataObject *data);
    void Insert(XSD::Tree *tree, const XSD::Element *element, TQXDataObject *data);
    void ApplyOccurrence(XSD::Tree *tree, const XSD::Element *element, TQXDataObject *data);

    std::unique_ptr<XSD::Tree> m_root;
    XSD::Tree *m_current = nullptr;
    XSD::Tree *m_insertParent = nullptr;
};
