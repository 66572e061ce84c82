// The invoice of a diary entry, composed as a text document the user prints, edits or writes
// to PDF through the text window's commands.
#include "Diary.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXFormat.h"
#include "WPDocument.h"

#include <string>
#include <vector>

namespace {

// The type is tested before reading, so an item that is absent or not a string gives an empty
// text. The composer can therefore ask for optional items and leave out their lines.
std::string Item(TQXDataObject &o, const char *item)
{
    if (o.TestData(item) != QX_STRING)
        return {};
    const char *s = o.GetString(item).ToCharPtr();
    return s ? s : "";
}

// Appends formatted paragraphs to one document in the order of the calls. It keeps a reference, so
// the document must outlive the writer, and it expects a freshly cleared document, whose empty
// paragraph takes the first line.
class TInvoiceWriter {
public:
    explicit TInvoiceWriter(TWPDocument &doc) : FDoc(doc)
    {
        FAttr.FontNr = static_cast<uint8_t>(doc.FontNr("Times New Roman"));
        FAttr.Size = 24;
    }

    // A paragraph of one run; the first goes into the document's empty paragraph.
    TWPParagraph &Line(const std::string &text, uint16_t style = 0, uint16_t size = 24)
    {
        // Without the reuse of the empty paragraph the invoice would begin with a blank line.
        TWPParagraph *par = FFirst ? FDoc.LastPar() : FDoc.AddParagraph(FDoc.LastPar());
        FFirst = false;
        TWPCharAttr attr = FAttr;
        attr.Style = style;
        attr.Size = size;
        // Set on the paragraph as well as on the run, so a paragraph without text, as Gap makes,
        // carries the font and size too.
        par->DefaultAttr = attr;
        par->Append(text, attr);
        return *par;
    }
    void Gap() { Line(std::string()).Props.SpaceAfter = 120; }
    // A caption and its amount at a right tab stop.
    void Amount(const std::string &caption, double value, uint16_t style = 0)
    {
        TWPParagraph &par = Line(caption + "\t" + Money(value), style);
        // The tab stop goes onto this paragraph alone, and each amount adds its own; since they
        // share one position, the amounts line up on the right.
        par.Props.Tabs.push_back({9000, TWPTabKind::Right, TWPTabFill::None});
    }
    // The address lines of a person or firm: name, company, street, town.
    void Address(TQXDataObject &a, const std::string &name)
    {
        if (!name.empty())
            Line(name);
        if (const std::string firm = Item(a, "Spolecnost"); !firm.empty())
            Line(firm);
        // The place name is left out here, as the caller's name already heads the address.
        for (const std::string &part : AddressParts(a, false))
            Line(part);
    }
    // The name of a place (with named), "Ulice CP/CO" and "PSC Mesto", the empty ones left out.
    static std::vector<std::string> AddressParts(TQXDataObject &a, bool named = true)
    {
        // Each part is added only when it has text, so the caller can put the parts on lines of
        // their own or join them. "Dlouhá", "12", "3", "11000" and "Praha" give "Dlouhá 12/3" and
        // "11000 Praha"; without a street the first is "12/3".
        std::vector<std::string> parts;
        if (const std::string name = Item(a, "Nazev"); named && !name.empty())
            parts.push_back(name);
        std::string street = Item(a, "Ulice");
        if (const std::string number = Item(a, "CP"); !number.empty()) {
            street += (street.empty() ? "" : " ") + number;
            if (const std::string orientation = Item(a, "CO"); !orientation.empty())
                street += "/" + orientation;
        }
        if (!street.empty())
            parts.push_back(street);
        std::string town = Item(a, "PSC");
        if (const std::string city = Item(a, "Mesto"); !city.empty())
            town += (town.empty() ? "" : " ") + city;
        if (!town.empty())
            parts.push_back(town);
        return parts;
    }
    static std::string Money(double value) { return std::string(FormatFloat(value, 2).ToCharPtr()) + " Kč"_cz; }

private:
    TWPDocument &FDoc;
    TWPCharAttr FAttr;
    bool FFirst = true;
};

// Joins the parts that are filled with single blanks: "Ing." and "Nováková" without a first name
// give "Ing. Nováková".
std::string PersonName(TQXDataObject &a)
{
    std::string name;
    for (const char *item : {"Titul pred", "Jmeno", "Prijmeni", "Titul za"})
        if (const std::string part = Item(a, item); !part.empty())
            name += (name.empty() ? "" : " ") + part;
    return name;
}

}  // namespace

void ComposeDiaryInvoice(TQXDataObject &entry, TQXDataObject *expert, const TQXString &issued, TWPDocument &doc)
{
    // Must come before the first line: the old content is dropped and the writer starts in the
    // empty paragraph that is left.
    doc.ClearText();
    TInvoiceWriter out(doc);
    const std::string number = Item(entry, "Číslo odhadu"_cz);
    out.Line(number.empty() ? std::string("Faktura") : "Faktura č. "_cz + number, afsBold, 36).Props.SpaceAfter = 240;

    out.Line("Dodavatel:", afsBold);
    if (expert) {
        TQXDataObject *address = expert->TestData("Znalec") == QX_DATAOBJECT ? expert->GetDataObject("Znalec") : nullptr;
        std::string name = Item(*expert, "Vypracoval");
        // The name in "Vypracoval" comes first; the one in the address only fills in when it is
        // empty.
        if (name.empty() && address)
            name = PersonName(*address);
        if (address)
            out.Address(*address, name);
        else if (!name.empty())
            out.Line(name);
        // The first pair is written out with its type because the braces after it are converted to
        // that type.
        for (const auto &[caption, item] : {std::pair{"IČ: "_cz, "IC"}, {"DIČ: "_cz, "DIC"}, {"Telefon: ", "Telefon"}, {"E-mail: ", "e-mail"}})
            if (const std::string value = Item(*expert, item); !value.empty())
                out.Line(caption + value);
    }
    out.Gap();

    out.Line("Odběratel:"_cz, afsBold);
    if (TQXDataObject *client = entry.GetDataObject("Objednatel")) {
        out.Address(*client, PersonName(*client));
        if (const std::string id = Item(*client, "ICO"); !id.empty())
            out.Line("IČO: "_cz + id);
        if (const std::string id = Item(*client, "DIC"); !id.empty())
            out.Line("DIČ: "_cz + id);
    }
    out.Gap();

    out.Line("Datum vystavení: "_cz + std::string(issued.ToCharPtr() ? issued.ToCharPtr() : ""));
    if (const std::string done = Item(entry, "Datum provedení"_cz); !done.empty())
        out.Line("Datum provedení úkonu: "_cz + done);
    out.Gap();

    if (const std::string act = Item(entry, "Předmět úkonu"_cz); !act.empty())
        out.Line("Předmět úkonu: "_cz + act);
    if (const std::string subject = Item(entry, "Předmět ocenění"_cz); !subject.empty())
        out.Line("Předmět ocenění: "_cz + subject);
    if (TQXDataObject *property = entry.GetDataObject("Nemovitost")) {
        std::string line;
        // The parts that Address puts on separate lines are joined with commas here, led by the
        // name of the place if there is one.
        for (const std::string &part : TInvoiceWriter::AddressParts(*property))
            line += (line.empty() ? "" : ", ") + part;
        if (!line.empty())
            out.Line("Nemovitost: " + line);
    }
    // 0 is what a new entry starts with, so it means that no hours were entered; 0xFFFF is left
    // out in the same way.
    if (const uint16_t hours = entry.GetWord("Účtované hodiny"_cz); hours != 0 && hours != 0xFFFF)
        out.Line("Počet hodin: "_cz + std::string(FormatInt(hours).ToCharPtr()));
    out.Gap();

    double total = 0;
    const struct {
        const char *Caption, *Item;
    } kAmounts[] = {{"Odměna za znalecký úkon"_cz, "Účtovaná odměna"_cz}, {"Náhrada nákladů"_cz, "Účtované náklady"_cz}};
    for (const auto &a : kAmounts) {
        const double value = entry.GetDouble(a.Item);
        // Skipped before the sum, because one NaN would turn the total into NaN: a fee of 5000
        // with costs of NaN gives a total of 5000.
        if (is_NaN(value))
            continue;
        out.Amount(a.Caption, value);
        total += value;
    }
    // Written even when both amounts are missing; the total is then 0.
    out.Amount("Celkem k úhradě"_cz, total, afsBold);
}
