/*
 * Turns a data object into an XML tree by walking a table of Element rows, then writes that tree
 * to a file or a memory stream. ExportToXml starts the walk; PreExportXMLElement and
 * ProcessElement call each other for nested rows, and ProcessSimpleType reads, checks and formats
 * single values. Two members carry the position: m_current is the node that receives attributes
 * and messages, m_insertParent the node that receives new children. GenerateFile,
 * GenerateMemoryStream, GetErrors and GetWarnings work on the tree the last walk left in m_root,
 * so they come after ExportToXml. The OnEdit and OnProcess handlers decide occurrence, values and
 * alternatives during the walk.
 */
#include "QXXSDExporter.h"

#include "Base64.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "Streams.h"
#include "XsdNumber.h"
#include "XsdRichText.h"
#include "Xsdlog.h"
#include "Xsdrestrdefs.h"
#include "Xsdtessallog.h"

#include <cmath>
#include <cstdio>

using namespace XSD;

namespace {

// Layout of a one-field helper object. The BitSet case puts a bit position into "Value" so that
// child rows can read it like ordinary data. The empty row ends the table.
DataItem kBookCodeItems[] = {
    {"Value", QX_DWORD, 0, 0, 0, true, nullptr},
    {},
};

const char *PathOf(const Element *e)
{
    return e->dataPath ? e->dataPath : "";
}

// Separates a row that refers to no data, which the getters treat as having no value, from a row
// with a path but an unsupported item type, which they answer with an exception.
bool HasPath(const Element *e)
{
    return e->dataPath != nullptr && *e->dataPath != 0;
}

AnsiString NameOf(const Element *e)
{
    return e && e->name ? e->name : "";
}

// Decimals a Double needs to be written without loss in a Number element (at most 10).
int NeededDecimals(double value)
{
    // Counts the digits left after trailing zeros are dropped. 2.5 gives "2.5000000000" with the
    // dot at 1 and the last non-zero digit at 2, so 1 decimal; for 3 the search stops at the dot
    // itself and the result is 0.
    AnsiString text = FixedPoint(value, 10);
    std::size_t dot = text.find('.');
    if (dot == AnsiString::npos)
        return 0;
    std::size_t last = text.find_last_not_of('0');
    return last <= dot ? 0 : static_cast<int>(last - dot);
}

// The text without blanks when nothing but digits remains; else empty.
AnsiString DigitsOnly(const AnsiString &text)
{
    AnsiString digits;
    for (char c : text) {
        // 0xA0 is the non-breaking space of Windows-1250, often used to group thousands.
        if (c == ' ' || c == '\xA0')
            continue;
        // A sign or a decimal separator also ends here, so "-5" and "1.5" give an empty result and
        // the caller goes on with the numeric value.
        if (c < '0' || c > '9')
            return AnsiString();
        digits += c;
    }
    return digits;
}

void ShowError(const TQXString &text, const char *caption)
{
    QXMessageBox(text, TQXString(caption), MB_OK | MB_ICONERROR);
}

// One save of the built tree: open prepares the file, finish ends it once written. A
// failure is shown to the user and reported as false.
template <class Root, class Open, class Finish>
bool SaveXml(File &file, const AnsiString &header, const Root &root, Open open, Finish finish)
{
    try {
        // Opening happens inside the try so that a file that can't be opened is reported the same
        // way as a failed write.
        open();
        file.Write(header);
        if (!root)
            throw Exception("m_root == NULL");
        root->Write(file);
        finish();
        return true;
    } catch (const Exception &e) {
        ShowError(e.Message(), "Chyba při ukládání do souboru!!"_cz);
    } catch (...) {
        ShowError(TQXString("Neznáma  chyba při ukládání do souboru"_cz), "Chyba!!");
    }
    return false;
}

}  // namespace

TQXDataClass DC_BOOKCODE("DC_BOOKCODE", 0, kBookCodeItems);

void RegisterQXXSDExporter()
{
    TQXDataClass::RegisterDataClass(&DC_BOOKCODE);
}

TQXXSDExporter::TQXXSDExporter() = default;

TQXXSDExporter::~TQXXSDExporter() = default;

AnsiString TQXXSDExporter::GetXmlHeader() const
{
    // Every format but WCP1250 is declared as UTF-8. The declaration has to agree with
    // File::NoConversion, which ExportToXml derives from the same comparison.
    return XMLFormat == WCP1250 ? "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n"
                                : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
}

// Returns true only when the walk and the writing raised no exception and CheckOccurrence accepted
// the tree. Messages stored on nodes by ThrowException don't stop the walk.
bool TQXXSDExporter::ExportToXml(Element *table, TQXDataObject *data, bool toFile)
{
    // This setting is shared by all File objects, and GenerateFile and GenerateMemoryStream don't
    // set it themselves. XMLFormat should therefore stay the same between the walk and a later
    // save.
    File::NoConversion = XMLFormat == WCP1250;
    File file;
    // The file is opened before the old tree is dropped, so a failure to open leaves the previous
    // tree available.
    if (toFile) {
        try {
            file.Open(XMLFileName);
        } catch (const Exception &e) {
            ShowError(e.Message(), "Chyba!!");
            return false;
        }
    }
    // Both pointers refer to nodes owned by m_root and must be cleared before the tree is
    // destroyed.
    m_current = m_insertParent = nullptr;
    m_root.reset();
    if (toFile)
        file.Write(GetXmlHeader());
    bool failed = false;
    bool present = false;
    try {
        ExportXMLElement(nullptr, table, data);
        if (!m_root)
            throw Exception("m_root == NULL");
        // The result only affects the return value. The document is written even when it is false,
        // so a false return doesn't prove that no file was produced.
        present = m_root->CheckOccurrence();
        if (toFile) {
            m_root->Write(file);
            file.Close();
        }
    } catch (const Exception &e) {
        ShowError(e.Message(), "Chyba!!");
        // The part of the tree built before the exception stays in m_root, where GetErrors and
        // GetWarnings can still read it.
        failed = true;
    } catch (const std::exception &e) {
        ShowError(TQXString(e.what()), "Chyba!!");
        failed = true;
    } catch (...) {
        ShowError(TQXString("Neznáma chyba."_cz), "Chyba!!");
        failed = true;
    }
    // A failed walk leaves the old file as it was rather than a header without a document.
    return !failed && present;
}

bool TQXXSDExporter::GenerateMemoryStream(std::unique_ptr<TMemoryStream> &out)
{
    // Emptied first and filled only by the last step, so the caller holds no stream after a failed
    // save.
    out.reset();
    File file;
    return SaveXml(file, GetXmlHeader(), m_root, [&] { file.OpenMemory(); }, [&] { out = file.Detach(); });
}

// Saves the tree already built, without a new walk; this suits an ExportToXml call made with
// toFile false.
bool TQXXSDExporter::GenerateFile()
{
    File file;
    return SaveXml(file, GetXmlHeader(), m_root, [&] { file.Open(XMLFileName); }, [&] { file.Close(); });
}

AnsiString TQXXSDExporter::GetErrors()
{
    TessalLog log;
    // Without a tree the log stays empty and is still rendered, so calling this before an export
    // is allowed.
    if (m_root)
        m_root->CollectErrors(log);
    return log.GenerateOutput();
}

AnsiString TQXXSDExporter::GetWarnings()
{
    TessalLog log;
    if (m_root)
        m_root->CollectWarnings(log);
    return log.GenerateOutput();
}

// ---- tree building ----

void TQXXSDExporter::ApplyOccurrence(Tree *tree, const Element *element, TQXDataObject *data)
{
    // Only rows marked NotSet ask the handler; an occurrence fixed in the table is left alone.
    if (element && element->occur == NotSet)
        tree->SetOccurrence(static_cast<Occurance>(OnEditOccurance(this, element, data)));
}

// Takes ownership of the new node. The first node of a walk becomes the root; later ones go under
// m_insertParent.
void TQXXSDExporter::Insert(Tree *tree, const Element *element, TQXDataObject *data)
{
    // Holds the node while the occurrence handler runs, so an exception thrown there doesn't leak
    // it.
    std::unique_ptr<Tree> owned(tree);
    ApplyOccurrence(tree, element, data);
    if (!m_root) {
        m_root = std::move(owned);
    } else {
        // m_insertParent is null once ReturnToParent has closed the root, or when the root is a
        // leaf; further nodes then go under the root.
        Tree *parent = m_insertParent ? m_insertParent : m_root.get();
        parent->Add(owned.release());
    }
}

// Opens a node: it becomes both the current node and the parent of what follows, so each call
// needs a matching ReturnToParent.
Tree *TQXXSDExporter::AddNode(const Element *element, TQXDataObject *data)
{
    if (!OnEditOccurance)
        throw Exception("OnEditOccurance neni definovan");
    auto *node = new Node(element, m_insertParent);
    Insert(node, element, data);
    m_current = m_insertParent = node;
    return node;
}

// A leaf becomes current but not the insert parent. The next node is therefore its sibling, and no
// ReturnToParent belongs to it.
Tree *TQXXSDExporter::AddLeaf(const Element *element, const AnsiString &value, TQXDataObject *data)
{
    if (!OnEditOccurance)
        throw Exception("OnEditOccurance neni definovan");
    auto *leaf = new Leaf(element, value, m_insertParent);
    Insert(leaf, element, data);
    m_current = leaf;
    return leaf;
}

Tree *TQXXSDExporter::AddEmptyLeaf(const Element *element, TQXDataObject *data)
{
    if (!OnEditOccurance)
        throw Exception("OnEditOccurance neni definovan");
    auto *leaf = new EmptyLeaf(element, m_insertParent);
    Insert(leaf, element, data);
    m_current = leaf;
    return leaf;
}

// Attaches to m_current, so the element must exist first. m_current itself isn't moved;
// ProcessAttributes does that while it reads the value.
Leaf *TQXXSDExporter::AddAttribute(const AnsiString &value, const Element *element, TQXDataObject *data)
{
    if (!OnEditOccurance)
        throw Exception("OnEditOccurance neni definovan");
    if (m_current == nullptr)
        throw Exception(NameOf(element) + ":TQXXSDExporter::AddAttribute - m_current == NULL");
    Leaf *leaf = m_current->GetAttributes().Add(value, element);
    ApplyOccurrence(leaf, element, data);
    return leaf;
}

// Closes the innermost open node but keeps it current, so its attributes and messages can still
// follow. With B open under A and leaf L added to B, m_current moves from L to B and
// m_insertParent from B to A. If B has no children, m_current is already B and only m_insertParent
// moves.
void TQXXSDExporter::ReturnToParent()
{
    if (m_current == nullptr || m_current->GetParent() == nullptr)
        return;
    if (m_current == m_insertParent) {
        m_insertParent = m_insertParent->GetParent();
    } else {
        m_current = m_current->GetParent();
        m_insertParent = m_current->GetParent();
    }
}

// Doesn't throw: it stores the text on the current node and the walk continues. With no current
// node the text is dropped.
void TQXXSDExporter::ThrowException(const AnsiString &text, const Element *)
{
    if (m_current)
        m_current->SetError(text);
}

const ElementArrayDefs *TQXXSDExporter::SelectChoice(int32_t key, const ElementArrayDefs *table) const
{
    // A row with value -1 ends the table, so a key of -1 can't match. The first matching row wins,
    // and a null table gives null.
    for (const ElementArrayDefs *row = table; row && row->value != -1; ++row)
        if (row->value == key)
            return row;
    return nullptr;
}

bool TQXXSDExporter::IsBitSet(uint32_t value, int bit, int width)
{
    // The range is tested before the shift because shifting a 32-bit value by 32 or more is
    // undefined. For value 5 and width 8, bits 0 and 2 are set.
    return bit >= 0 && bit < width && bit < 32 && ((value >> bit) & 1u) != 0;
}

// The result is always true; failures leave as exceptions. The first parameter is unused.
bool TQXXSDExporter::ExportXMLElement(const Element *, Element *table, TQXDataObject *data)
{
    PreExportXMLElement(table, data);
    return true;
}

// ---- the walk ----

void TQXXSDExporter::PreExportXMLElement(Element *table, TQXDataObject *data)
{
    if (table == nullptr)
        throw Exception("TQXXSDExporter::ExportXMLElement - table = NULL");
    if (data == nullptr)
        throw Exception(NameOf(table) + "TQXXSDExporter::ExportXMLElement - data = NULL");
    // A null name ends the table. Rows without an element of their own, such as an unnamed List or
    // Choice, must therefore use an empty string.
    for (Element *e = table; e->name != nullptr; ++e)
        ProcessElement(e, data);
}

void TQXXSDExporter::ProcessElement(Element *e, TQXDataObject *data)
{
    const AnsiString name = NameOf(e);
    switch (e->kind) {
    case Complex: {
        AddNode(e, data);
        if (e->nextElement == nullptr)
            throw Exception(name + "-ComplexType Error - nextElement neexistuje");
        // Only a row of type QX_DATAOBJECT moves to a nested object. Otherwise the element merely
        // groups its children, and their paths still refer to the same data.
        TQXDataObject *inner = e->itemType == QX_DATAOBJECT ? data->GetDataObject(PathOf(e)) : data;
        PreExportXMLElement(e->Children(), inner);
        ReturnToParent();
        break;
    }
    case Integer:
    case Text:
    case Number:
    case Decimal: {
        // The leaf is added before its value is read, so that a message raised while reading or
        // checking lands on this element.
        auto *leaf = static_cast<Leaf *>(AddLeaf(e, AnsiString(), data));
        leaf->SetValue(ProcessSimpleType(e, data));
        break;
    }
    case Year: {
        auto *leaf = static_cast<Leaf *>(AddLeaf(e, AnsiString(), data));
        AnsiString v = ProcessSimpleType(e, data);
        if (v.empty())
            break;
        // The year is padded to four digits after the sign: "85" becomes "0085" and "-44" becomes
        // "-0044". With a message, the leaf stays empty.
        double year = 0;
        if (!ReadNumberText(v, year)) {
            ThrowException("Rok musí být číslo"_cz);
        } else if (year == 0) {
            ThrowException("Rok nesmí být 0"_cz);
        } else {
            bool negative = v[0] == '-';
            AnsiString digits = negative ? v.substr(1) : v;
            if (digits.size() < 4)
                digits.insert(0, 4 - digits.size(), '0');
            leaf->SetValue((negative ? "-" : "") + digits);
        }
        break;
    }
    case Empty:
        AddEmptyLeaf(e, data);
        break;
    case List: {
        // An unnamed list adds no node, so its entries go straight into the enclosing element.
        bool named = !name.empty();
        if (named)
            AddNode(e, data);
        if (e->nextElement == nullptr)
            throw Exception(name + "-ComplexType Error - nextElement neexistuje");
        // A missing list produces no entries and no error. An entry that isn't a TQXDataObject
        // becomes null in the cast and makes PreExportXMLElement throw.
        if (TQXList *list = data->GetList(PathOf(e))) {
            for (uint16_t i = 0; i < list->GetSize(); ++i)
                PreExportXMLElement(e->Children(), dynamic_cast<TQXDataObject *>(list->GetItem(i)));
        }
        if (named)
            ReturnToParent();
        break;
    }
    case Choice: {
        bool named = !name.empty();
        if (named) {
            AddNode(e, data);
        } else if (e->occur == NotSet) {
            // An unnamed choice has no node for which Insert could ask the handler, so the
            // question is put here. Omitted skips the whole row, attributes included.
            if (!OnEditOccurance)
                throw Exception("OnEditOccurance neni definovan");
            if (OnEditOccurance(this, e, data) == Omitted)
                return;
        }
        double value = 0;
        GetIntegerData(e, data, value, nullptr);
        // The fraction is cut off before the lookup, so 2.7 selects the row with value 2.
        auto key = static_cast<int32_t>(std::trunc(value));
        const ElementArrayDefs *row = SelectChoice(key, static_cast<const ElementArrayDefs *>(e->nextElement));
        if (row == nullptr) {
            if (e->occur == Required && !named) {
                // An unnamed choice has no node that could carry the message, so one is created
                // just for it.
                AddNode(e, data);
                ThrowException(" neni vybrana hodnota hodnota");
                ReturnToParent();
            }
        } else {
            PreExportXMLElement(row->elements, data);
        }
        if (named)
            ReturnToParent();
        break;
    }
    case BitSet: {
        AddNode(e, data);
        double value = 0;
        int bits = 0;
        bool has = GetIntegerData(e, data, value, &bits);
        // Goes through a signed 64-bit integer because converting a negative double directly to
        // unsigned is undefined. An INT8 of -1 becomes 0xFFFFFFFF, and the width of 8 then limits
        // it to bits 0 to 7.
        auto key = static_cast<uint32_t>(static_cast<int64_t>(value));
        TQXDataClassObject bit(&DC_BOOKCODE);
        if (has) {
            // The children are exported once per set bit, with the helper object as their data: a
            // byte of 5 gives two passes, with "Value" 0 and 2. Child paths must refer to "Value",
            // not to the outer object. Text items report width 0 and give no passes.
            for (int position = 0; position < bits && position <= 31; ++position) {
                if (!IsBitSet(key, position, bits))
                    continue;
                bit.SetDword("Value", static_cast<uint32_t>(position));
                PreExportXMLElement(e->Children(), &bit);
            }
        }
        ReturnToParent();
        break;
    }
    case BookCodeItem: {
        // The element has no text; the chosen code is written as two attributes, key and text.
        Tree *leaf = AddEmptyLeaf(e, data);
        if (!OnProcessBookCode)
            throw Exception("TQXXSDExporter::ExportXMLElement neni definovan OnProcessBookCode handler");
        TQXString code;
        int index = GetBookCodeData(e, data, code);
        // For this kind the attributes pointer holds the code table instead of Element rows.
        const auto *rows = static_cast<const BookCodeRow *>(e->attributes);
        if (rows == nullptr)
            throw Exception("TQXXSDExporter::ExportXMLElement neni definován číselník pro BookCodeItem"_cz);
        TQXString key;
        TQXString cisP1 = code;
        bool valid = false;
        if (code.IsEmpty() && index != -1) {
            int position = 0;
            // The index counts rows from 0 and isn't compared with row->code; for index 2, the key
            // is the code stored in the third row.
            for (const BookCodeRow *row = rows; row->text != nullptr; ++row, ++position) {
                if (position == index) {
                    key = std::to_string(row->code);
                    cisP1 = row->text;
                    break;
                }
            }
            valid = OnProcessBookCode(this, e, rows, static_cast<uint32_t>(index), key, cisP1);
        } else if (!code.IsEmpty()) {
            for (const BookCodeRow *row = rows; row->text != nullptr; ++row) {
                if (code == row->text) {
                    key = std::to_string(row->code);
                    break;
                }
            }
            // The item was given as text, so 0xFFFFFFFF is passed in place of a row index. The
            // handler is asked even if no row matched, with an empty key.
            valid = OnProcessBookCode(this, e, rows, 0xFFFFFFFFu, key, cisP1);
        }
        if (valid) {
            AddAttribute(key.ToAnsiString(), &CodeListAttributes[0], data);
            AddAttribute(cisP1.ToAnsiString(), &CodeListAttributes[1], data);
        } else if (leaf->GetMessageKey().empty()) {
            ThrowException(name + " chybně vybraná položka"_cz);
        } else {
            ThrowException(" chybně vybraná položka"_cz);
        }
        // Must return rather than break: the common step after the switch would read the code
        // table as attribute rows.
        return;
    }
    case Date: {
        auto *leaf = static_cast<Leaf *>(AddLeaf(e, AnsiString(), data));
        AnsiString v = ProcessSimpleType(e, data);
        if (v.empty())
            break;
        int day = 0, month = 0, year = 0;
        // The restriction has already checked the text in its day.month.year form; only then is it
        // rewritten, so "5.3.2024" ends up as "2024-03-05".
        if (!TryStrToDate(v.c_str(), day, month, year)) {
            ThrowException("- Chybně zadaný formát datumu. formát = den.mesíc.rok"_cz);
        } else if (year < 1900 || year > 2099) {
            ThrowException("- Datum není zadán v povoleném rozsahu: 1.1.1900 - 31.12.2099"_cz);
        } else {
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
            leaf->SetValue(text);
        }
        break;
    }
    case Binary: {
        // Binary data bypasses ProcessSimpleType, so neither OnEditValue nor a restriction applies
        // to it. Without a file the leaf is empty.
        TQXFile *file = data->GetFile(PathOf(e));
        AddLeaf(e, file ? EncodeBase64(*file, 80) : AnsiString(), data);
        break;
    }
    case Special:
        AddNode(e, data);
        if (!OnProcessSpecialType)
            throw Exception(name + ":Neni definovan handler OnProcessSpecialType");
        // Runs while the node is open, so what the handler adds goes inside it. Every AddNode made
        // there needs its own ReturnToParent, or the call below closes the wrong node.
        OnProcessSpecialType(this, e, data);
        ReturnToParent();
        break;
    case HandlerChoice: {
        if (!OnProcessChoices)
            throw Exception(name + "- ComplexType Error: neni definovana OnProcessChoices");
        // The handler gets the first character of the row name, or a zero character, and returns a
        // zero-based alternative. A negative result leaves the row out.
        int i = OnProcessChoices(this, name.empty() ? '\0' : name[0], e->Children(), data);
        if (i < 0)
            return;
        Element *alternatives = e->Children();
        // Checks every row up to the index, not just the chosen one, so an index beyond the end of
        // the table is caught before anything past its last row is read.
        for (int k = 0; k <= i; ++k)
            if (alternatives == nullptr || alternatives[k].name == nullptr)
                throw Exception(name + "- ComplexType Error - alternativa neexistuje");
        Element *chosen = alternatives ? alternatives[i].Children() : nullptr;
        if (chosen == nullptr || chosen->name == nullptr)
            throw Exception(name + "- ComplexType Error - nextElement neexistuje");
        // The first row of the chosen table takes over the occurrence of the choice. This writes
        // into the table itself, so the rows must be writable and the value remains after the
        // export.
        chosen->occur = e->occur;
        PreExportXMLElement(chosen, data);
        break;
    }
    default:
        throw Exception(name + ":TQXXSDExporter::ExportXMLElement Error:Neznamy typ elementu");
    }
    // Reached by the cases that end with break. ReturnToParent leaves a closed node current, so
    // the attributes attach to that element and not to its last child.
    if (e->attributes != nullptr)
        ProcessAttributes(e->Attributes(), data);
}

bool TQXXSDExporter::ProcessAttributes(Element *table, TQXDataObject *data)
{
    if (data == nullptr)
        throw Exception(NameOf(table) + ":TQXXSDExporter::ProcessAttributes - data = NULL");
    for (Element *a = table; a->name != nullptr; ++a) {
        // While the value is read, the attribute's leaf is current, so messages go to the
        // attribute. The element must be restored before the next row, since AddAttribute attaches
        // to m_current, and also when an exception passes through.
        Tree *saved = m_current;
        try {
            Leaf *attribute = AddAttribute(AnsiString(), a, data);
            m_current = attribute;
            AnsiString v = ProcessSimpleType(a, data);
            if (!v.empty())
                attribute->SetValue(v);
        } catch (...) {
            m_current = saved;
            throw;
        }
        m_current = saved;
    }
    return true;
}

// ---- values ----

AnsiString TQXXSDExporter::ProcessSimpleType(const Element *e, TQXDataObject *data)
{
    const AnsiString name = NameOf(e);
    if (data == nullptr)
        throw Exception(name + "TQXXSDExporter::ProcessSimpleType - data = NULL");
    // Holds the value in the form the restriction checks. An empty result of this method means
    // that there is nothing to write.
    std::unique_ptr<BasicType> holder;
    switch (e->kind) {
    case Integer:
    case Year:
    case Number:
    case Decimal: {
        double value = 0;
        int decimals = 0;
        // A value fixed in the table wins; neither the data nor OnEditValue is consulted.
        if (e->value != nullptr) {
            ReadNumberText(e->value, value);
        } else {
            if (!GetIntegerData(e, data, value, nullptr))
                return AnsiString();
            // Keeps a digit string as text, so "00123" retains its zeros and a long number isn't
            // rounded by the conversion to double. The digits are read again from the stored
            // string.
            if (KeepDigitTexts && e->kind == Integer && e->itemType == QX_STRING) {
                AnsiString digits = DigitsOnly(data->GetString(PathOf(e)).ToAnsiString());
                if (!digits.empty()) {
                    holder = std::make_unique<BasicTypeEx<AnsiString>>(digits);
                    break;
                }
            }
            // Decimal gets precision 2, Number only what a Double needs: for 12.5 that is 2 and 1.
            // Other cases keep 0.
            if (e->kind == Decimal)
                decimals = 2;
            else if (e->kind == Number && e->itemType == QX_DOUBLE)
                decimals = NeededDecimals(value);
        }
        holder = std::make_unique<BasicTypeEx<double>>(value);
        holder->SetPrecision(decimals);
        break;
    }
    case Text:
    case Date: {
        AnsiString text;
        if (e->value != nullptr)
            text = e->value;
        else if (!GetStringData(e, data, text))
            return AnsiString();
        holder = std::make_unique<BasicTypeEx<AnsiString>>(text);
        break;
    }
    default:
        throw Exception(name + ":TQXXSDExporter::ProcessSimpleType Error:Neni definovan typ hodnoty");
    }
    // Simple rows need a restriction, but a row without a value has already returned and isn't
    // tested for one.
    if (e->restriction == nullptr)
        throw Exception(name + ":TQXXSDExporter::ProcessSimpleType Error:Neni definovana restrikce");
    // The log is shared, so it is cleared first; ProcessRestrException then finds only the
    // messages of this evaluation.
    Log::ReInit();
    if (e->restriction->Evaluate(*holder))
        return holder->GetString();
    // The user may accept a refused value. The text comes from the holder after Evaluate, not from
    // the data again.
    return ProcessRestrException(e) ? holder->GetString() : AnsiString();
}

bool TQXXSDExporter::GetIntegerData(const Element *e, TQXDataObject *data, double &value, int *bits)
{
    const AnsiString name = NameOf(e);
    if (data == nullptr)
        throw Exception(name + "TQXXSDExporter::GetIntegerData - data = NULL");
    const char *path = PathOf(e);
    bool noValue = false;
    bool isText = false;
    bool notNumber = false;
    int width = 0;
    AnsiString text;
    // The highest value of an unsigned type, the lowest of a signed one and NaN mean "no value": a
    // byte of 255 is empty, 254 is a number. A Bool has no such marker.
    switch (e->itemType) {
    case QX_BOOL: value = data->GetBool(path) ? 1 : 0; width = 8; break;
    case QX_BYTE: { uint8_t v = data->GetByte(path); value = v; noValue = v == 0xFF; width = 8; break; }
    case QX_WORD: { uint16_t v = data->GetWord(path); value = v; noValue = v == 0xFFFF; width = 16; break; }
    case QX_DWORD: { uint32_t v = data->GetDword(path); value = v; noValue = v == 0xFFFFFFFFu; width = 32; break; }
    case QX_INT8: { int8_t v = data->GetInt8(path); value = v; noValue = v == INT8_MIN; width = 8; break; }
    case QX_INT16: { int16_t v = data->GetInt16(path); value = v; noValue = v == INT16_MIN; width = 16; break; }
    case QX_INT32: { int32_t v = data->GetInt32(path); value = v; noValue = v == INT32_MIN; width = 32; break; }
    case QX_DOUBLE: value = data->GetDouble(path); noValue = std::isnan(value); width = 64; break;
    case QX_STRING:
    case QX_EXPRESSION:
    case QX_RICHSTRING:
    case QX_RICHTEXT:
        if (e->itemType == QX_STRING)
            text = data->GetString(path).ToAnsiString();
        else if (e->itemType == QX_EXPRESSION)
            text = data->GetExpression(path).ToAnsiString();
        else
            text = PlainTextOf(e->itemType == QX_RICHTEXT ? data->GetRichText(path) : data->GetRichString(path));
        isText = true;
        noValue = text.empty();
        value = 0;
        if (!ReadNumberText(text, value)) {
            value = 0;
            notNumber = true;
        }
        break;
    default:
        if (!HasPath(e))
            return false;
        throw Exception(name + ":TQXXSDExporter::GetIntegerData: Neznamy typ reference");
    }
    if (!OnEditValue)
        throw Exception("Neni definovan handler TQXXSDExporter::OnEditValue");
    // The handler gets a copy, so the message below quotes the text as stored.
    AnsiString copy = text;
    double before = value;
    if (!OnEditValue(this, e, copy, value, data))
        return false;
    // Tested after the handler, so the handler sees empty items too, but it can't supply a number
    // for them.
    if (noValue)
        return false;
    // Text that isn't a number is accepted only if the handler supplied one. "abc" starts as 0:
    // set to 5 it passes, left at 0 it is reported.
    if (isText && notNumber && std::fabs(value - before) < 0.0005) {
        ThrowException("Chybně zadané číslo. Hodnota="_cz + text);
        return false;
    }
    if (bits)
        *bits = width;
    return true;
}

bool TQXXSDExporter::GetStringData(const Element *e, TQXDataObject *data, AnsiString &text)
{
    const AnsiString name = NameOf(e);
    if (data == nullptr)
        throw Exception(name + "TQXXSDExporter::GetStringData - data = NULL");
    const char *path = PathOf(e);
    // Stays NaN for text and Bool items, which tells the handler that no number was read.
    double number = NAN;
    auto numeric = [&](double v, bool none) {
        number = v;
        text = none ? AnsiString() : General6(v);
    };
    switch (e->itemType) {
    case QX_BOOL: text = data->GetBool(path) ? "1" : "0"; break;
    case QX_BYTE: { uint8_t v = data->GetByte(path); numeric(v, v == 0xFF); break; }
    case QX_WORD: { uint16_t v = data->GetWord(path); numeric(v, v == 0xFFFF); break; }
    case QX_DWORD: { uint32_t v = data->GetDword(path); numeric(v, v == 0xFFFFFFFFu); break; }
    case QX_INT8: { int8_t v = data->GetInt8(path); numeric(v, v == INT8_MIN); break; }
    case QX_INT16: { int16_t v = data->GetInt16(path); numeric(v, v == INT16_MIN); break; }
    case QX_INT32: { int32_t v = data->GetInt32(path); numeric(v, v == INT32_MIN); break; }
    case QX_DOUBLE: { double v = data->GetDouble(path); numeric(v, std::isnan(v)); break; }
    case QX_STRING: text = data->GetString(path).ToAnsiString(); break;
    case QX_EXPRESSION: text = data->GetExpression(path).ToAnsiString(); break;
    case QX_RICHSTRING: text = PlainTextOf(data->GetRichString(path)); break;
    case QX_RICHTEXT: text = PlainTextOf(data->GetRichText(path)); break;
    default:
        if (!HasPath(e))
            return false;
        throw Exception(name + ":TQXXSDExporter::GetStringData: Neznamy typ reference");
    }
    if (!OnEditValue)
        throw Exception("Neni definovan handler TQXXSDExporter::OnEditValue");
    AnsiString copy = text;
    if (!OnEditValue(this, e, copy, number, data))
        return false;
    // The text left by the handler decides: it can fill an empty item or clear a filled one. A
    // change to the number alone has no effect here.
    text = copy;
    return !text.empty();
}

// Returns a row index, or -1 with the code text filled in for QX_BOOKCODE. A result of -1 with an
// empty code means that nothing was chosen.
int TQXXSDExporter::GetBookCodeData(const Element *e, TQXDataObject *data, TQXString &code)
{
    const AnsiString name = NameOf(e);
    if (data == nullptr)
        throw Exception(name + "TQXXSDExporter::GetIntegerData - data = NULL");
    const char *path = PathOf(e);
    code.Clear();
    switch (e->itemType) {
    case QX_BYTE: { uint8_t v = data->GetByte(path); return v == 0xFF ? -1 : v; }
    case QX_WORD: { uint16_t v = data->GetWord(path); return v == 0xFFFF ? -1 : v; }
    case QX_DWORD: {
        uint32_t v = data->GetDword(path);
        // Values above INT32_MAX don't fit the returned int and count as not chosen.
        return v == 0xFFFFFFFFu || v > INT32_MAX ? -1 : static_cast<int>(v);
    }
    case QX_INT8: { int8_t v = data->GetInt8(path); return v < 0 ? -1 : v; }
    case QX_INT16: { int16_t v = data->GetInt16(path); return v < 0 ? -1 : v; }
    case QX_INT32: { int32_t v = data->GetInt32(path); return v < 0 ? -1 : v; }
    case QX_BOOKCODE: code = data->GetBookCode(path); return -1;
    default:
        if (!HasPath(e))
            return -1;
        throw Exception(name + ":TQXXSDExporter::GetIntegerData: Neznamy typ reference");
    }
}

bool TQXXSDExporter::ProcessRestrException(const Element *)
{
    // An excluded node, or one without a message key, loses the refused value without a question
    // and without a message.
    if (m_current == nullptr || m_current->IsExcluded())
        return false;
    AnsiString key = m_current->GetMessageKey();
    if (key.empty())
        return false;
    AnsiString label, section;
    ExtractHlaska(key.c_str(), label, section);
    // Copied before the dialog text is added to the same log; this copy becomes the node's message
    // if the value is refused.
    AnsiString facets = Log::GetMessage();
    bool accept = false;
    // When the log is marked as terminating, the user isn't asked and the value counts as refused.
    if (!Log::IsTerminate()) {
        Log::InsertMessage(SpecMismatchText());
        Log::InsertMessage(" : ");
        Log::InsertMessage(label.c_str());
        if (!section.empty()) {
            Log::InsertMessage("->");
            Log::InsertMessage(section.c_str());
        }
        Log::AppendMessage("\nChcete do výstupu zařadit takto upravenou hodnotu?"_cz);
        accept = QXMessageBox(TQXString(Log::GetMessage()), TQXString("Chybné data"_cz), MB_YESNO | MB_ICONQUESTION) ==
                 IDYES;
    }
    // Removes the dialog text so that it doesn't remain in the shared log.
    Log::ReInit();
    if (!accept)
        ThrowException(facets);
    return accept;
}
