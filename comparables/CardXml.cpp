// The deposit card's element table, its preparation and export, and the reading of a card
// the service sends.
#include "CardXml.h"

#include "Cp1250.h"
#include "DpnClasses.h"
#include "ILexikon.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXFile.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXXSDExporter.h"
#include "SoapPath.h"
#include "Streams.h"
#include "WPDocument.h"
#include "WPRtfWriter.h"

#include <cmath>
#include <iterator>

using namespace XSD;

namespace {

// The labels of the exporter's messages: the element's label and the card's group.
#define DPN_LABEL(text) text "|NemovitostDPN"

// Describes the card's XML as linked element tables and converts between that XML and a card
// object. On the way out PrepareCardExport must run before BuildCardXml, since it fills the helper
// items the tables read: the shifted bit sets, the photo list and the network list. On the way in
// ReadCard undoes those shifts and codes, while CardPhotos only lists the photos and leaves
// fetching them to its caller. Both directions share the photo slot and network code tables, so a
// change to either table affects export and reading together. An empty element ends each table.
Element kSit[] = {
    {.name = "sit", .kind = Integer, .dataPath = "Sit", .itemType = QX_DWORD},
    {},
};
// PrepareCardExport fills only Typ and Foto of a record; Id and Nazev are Optional and stay unset
// on export. In an answer it is Id and Typ that CardPhotos reads.
Element kFotoRecord[] = {
    {.name = "Id", .kind = Integer, .dataPath = "Id", .itemType = QX_DWORD, .occur = Optional},
    {.name = "Typ", .kind = Integer, .dataPath = "Typ", .itemType = QX_DWORD, .occur = Optional},
    {.name = "Nazev", .kind = Text, .dataPath = "Nazev", .itemType = QX_STRING, .occur = Optional},
    {.name = "Foto", .kind = Binary, .dataPath = "Foto", .itemType = QX_FILE, .occur = Optional},
    {},
};
// This extra level wraps each record in its own Foto element, which gives the path
// Nemovitost\Fotodokumentace\Foto that CardPhotos reads.
Element kFotoList[] = {
    {.name = "Foto", .kind = Complex, .nextElement = kFotoRecord, .occur = Optional},
    {},
};

// Whole numbers but for the coordinates, which keep their fraction.
Element kCard[] = {
    {.name = "XSDVersion", .kind = Text, .value = "1.0.3", .hlaska = DPN_LABEL("XSD version")},
    {.name = "NazevNemovitosti", .kind = Text, .dataPath = "Nazev", .itemType = QX_STRING,
     .hlaska = DPN_LABEL("NazevNemovitosti")},
    {.name = "NazevSchranky", .kind = Text, .dataPath = "Box name", .itemType = QX_STRING,
     .hlaska = DPN_LABEL("Box name")},
    {.name = "TypNemovitosti", .kind = Integer, .dataPath = "Typ nemovitosti", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("TypNemovitosti")},
    {.name = "PodtypNemovitosti", .kind = Integer, .dataPath = "Druh nemovitosti", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("DruhNemovitosti")},
    {.name = "ZdrojCeny", .kind = Integer, .dataPath = "Zdroj ceny", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("ZdrojCeny")},
    {.name = "TypObchodu", .kind = Integer, .dataPath = "Typ obchodu", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("TypObchodu")},
    {.name = "Datum", .kind = Date, .dataPath = "Datum zaznamu", .itemType = QX_STRING, .hlaska = DPN_LABEL("Datum")},
    {.name = "KodKraje", .kind = Text, .dataPath = "Kód region"_cz, .itemType = QX_STRING,
     .hlaska = DPN_LABEL("KodKraje")},
    {.name = "NazevKraje", .kind = Text, .dataPath = "NazevKraje", .itemType = QX_STRING,
     .hlaska = DPN_LABEL("NazevKraje")},
    {.name = "KodOkresu", .kind = Text, .dataPath = "Kód okres"_cz, .itemType = QX_STRING,
     .hlaska = DPN_LABEL("KodOkresu")},
    {.name = "NazevOkresu", .kind = Text, .dataPath = "NazevOkresu", .itemType = QX_STRING,
     .hlaska = DPN_LABEL("NazevOkresu")},
    {.name = "KodObce", .kind = Text, .dataPath = "Obec", .itemType = QX_DWORD, .hlaska = DPN_LABEL("KodObce")},
    {.name = "NazevObce", .kind = Text, .dataPath = "NazevObce", .itemType = QX_STRING,
     .hlaska = DPN_LABEL("NazevObce")},
    {.name = "KodKU", .kind = Integer, .dataPath = "KU", .itemType = QX_DWORD, .hlaska = DPN_LABEL("KodKU")},
    {.name = "NazevKU", .kind = Text, .dataPath = "NazevKU", .itemType = QX_STRING, .hlaska = DPN_LABEL("NazevKU")},
    {.name = "Ulice", .kind = Text, .dataPath = "Nemovitost.Ulice", .itemType = QX_STRING, .occur = Optional},
    {.name = "CP", .kind = Text, .dataPath = "Nemovitost.CP", .itemType = QX_STRING, .occur = Optional},
    {.name = "CO", .kind = Text, .dataPath = "Nemovitost.CO", .itemType = QX_STRING, .occur = Optional},
    {.name = "GPSLat", .kind = Number, .dataPath = "GPSLat", .itemType = QX_DOUBLE, .occur = Optional},
    {.name = "GPSLon", .kind = Number, .dataPath = "GPSLon", .itemType = QX_DOUBLE, .occur = Optional},
    {.name = "PolohaVObci", .kind = Integer, .dataPath = "Poloha v obci", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("PolohaVObci")},
    {.name = "OkoliNemovitosti", .kind = Integer, .dataPath = "Okoli nemovitosti", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("OkoliNemovitosti")},
    {.name = "DopravniDostupnost", .kind = Integer, .dataPath = "Druh dopravy", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("DopravniDostupnost")},
    {.name = "Rizika", .kind = Integer, .dataPath = "Rizika export", .itemType = QX_DWORD,
     .hlaska = DPN_LABEL("Rizika")},
    {.name = "PocetBytu", .kind = Integer, .dataPath = "Pocet bytu", .itemType = QX_DWORD, .occur = Optional},
    {.name = "PocetNebytu", .kind = Integer, .dataPath = "Pocet nebytu", .itemType = QX_DWORD, .occur = Optional},
    {.name = "TypyBytu", .kind = Text, .dataPath = "Dispozice", .itemType = QX_STRING, .occur = Optional},
    {.name = "PocetPP", .kind = Integer, .dataPath = "Pocet PP", .itemType = QX_DWORD, .occur = Optional},
    {.name = "PocetNP", .kind = Integer, .dataPath = "Pocet NP", .itemType = QX_DWORD, .occur = Optional},
    {.name = "PodlaziBytu", .kind = Text, .dataPath = "Podlazi", .itemType = QX_STRING, .occur = Optional},
    {.name = "PP_Bytu", .kind = Integer, .dataPath = "Podlahova plocha", .itemType = QX_DOUBLE, .occur = Optional},
    {.name = "ZastavenaPlocha", .kind = Integer, .dataPath = "Zastavena plocha", .itemType = QX_DOUBLE,
     .occur = Optional},
    {.name = "ZapocitatelnaPlocha", .kind = Integer, .dataPath = "Zapocitatelna plocha", .itemType = QX_DOUBLE,
     .occur = Optional},
    {.name = "PP_ObytnaCast", .kind = Integer, .dataPath = "PP bytova", .itemType = QX_DOUBLE, .occur = Optional},
    {.name = "PP_NebytovaCast", .kind = Integer, .dataPath = "PP nebytova", .itemType = QX_DOUBLE, .occur = Optional},
    {.name = "ObestavenyProstor", .kind = Integer, .dataPath = "OP", .itemType = QX_DOUBLE, .occur = Optional},
    {.name = "PocetGarazi", .kind = Integer, .dataPath = "Pocet garazi", .itemType = QX_DWORD, .occur = Optional},
    {.name = "Konstrukce", .kind = Integer, .dataPath = "Konstrukce", .itemType = QX_DWORD, .occur = Optional},
    {.name = "Vytapeni", .kind = Integer, .dataPath = "Vytapeni", .itemType = QX_DWORD, .occur = Optional},
    {.name = "RokKolaudace", .kind = Text, .dataPath = "Rok vystavby", .itemType = QX_WORD, .occur = Optional,
     .hlaska = DPN_LABEL("RokKolaudace")},
    {.name = "RokDilciRekonstrukce", .kind = Text, .dataPath = "Rok dilci rekonstrukce", .itemType = QX_STRING,
     .occur = Optional, .hlaska = DPN_LABEL("RokDilciRekonstrukce")},
    {.name = "RokCelkoveRekonstrukce", .kind = Text, .dataPath = "Rok rekonstrukce", .itemType = QX_STRING,
     .occur = Optional, .hlaska = DPN_LABEL("RokCelkoveRekonstrukce")},
    {.name = "Opotrebeni", .kind = Integer, .dataPath = "Opotrebeni", .itemType = QX_DOUBLE, .occur = Optional,
     .hlaska = DPN_LABEL("Opotrebeni")},
    {.name = "StavebneTechnickyStavDomu", .kind = Integer, .dataPath = "Technicky stav", .itemType = QX_DWORD,
     .occur = Optional},
    {.name = "StavebneTechnickyStavBytu", .kind = Integer, .dataPath = "Technicky stav jednotky",
     .itemType = QX_DWORD, .occur = Optional},
    {.name = "RekonstrukceDomu", .kind = Integer, .dataPath = "Rekonstrukce export", .itemType = QX_DWORD,
     .occur = Optional},
    {.name = "RekonstrukceBytu", .kind = Integer, .dataPath = "Rekonstrukce J export", .itemType = QX_DWORD,
     .occur = Optional},
    {.name = "OstatniStavby", .kind = Integer, .dataPath = "Ostatni stavby", .itemType = QX_DWORD, .occur = Optional},
    {.name = "NapojeniNaSite", .kind = List, .dataPath = "NapojeniNaSite", .itemType = QX_LIST, .nextElement = kSit,
     .occur = Optional},
    {.name = "PlochaPozemku", .kind = Integer, .dataPath = "Vymera pozemku", .itemType = QX_DOUBLE,
     .hlaska = DPN_LABEL("PlochaPozemku")},
    {.name = "KupniCena", .kind = Integer, .dataPath = "Kupni cena", .itemType = QX_DOUBLE,
     .hlaska = DPN_LABEL("KupniCena")},
    {.name = "ObvyklaCena", .kind = Integer, .dataPath = "Obvykla cena", .itemType = QX_DOUBLE,
     .hlaska = DPN_LABEL("ObvyklaCena")},
    {.name = "Fotodokumentace", .kind = List, .dataPath = "Fotodokumentace", .itemType = QX_LIST,
     .nextElement = kFotoList, .occur = Optional},
    {.name = "Popis", .kind = Text, .dataPath = "Popis", .itemType = QX_RICHTEXT, .occur = Optional},
    {.name = "Poznamka", .kind = Text, .dataPath = "Poznamky", .itemType = QX_RICHTEXT, .occur = Optional},
    {},
};
// Fixed values with no data path, so they do not depend on the card.
Element kCardAttributes[] = {
    {.name = "xmlns:xsi", .kind = Text, .value = "http://www.w3.org/2001/XMLSchema-instance"},
    {.name = "xsi:schemaLocation", .kind = Text, .value = "Nemovitost.xsd"},
    {},
};
// The root of the export. Its name is also the first step of the paths used in reading, so
// renaming it means changing kBase and the row paths too.
Element kSchema[] = {
    {.name = "Nemovitost", .kind = Complex, .nextElement = kCard, .attributes = kCardAttributes},
    {},
};

// The photo items in the order the card sends them, with their type codes.
struct TPhotoSlot {
    // The card's file item that holds the photo.
    const char *Item;
    // The code written to Typ on export and matched on reading. It is not the table index: the
    // codes jump from 6 to 11.
    uint32_t Type;
};
// A row's index is the Slot that CardPhotos reports, and LoadCard uses that number for its own
// item and file name tables. Rows must therefore keep this order: type 11 is index 7, which
// LoadCard names "Private1.jpg".
constexpr TPhotoSlot kPhotoSlots[] = {
    {"Main foto", 0},  {"Foto 1", 1},     {"Foto 2", 2},     {"Foto 3", 3},     {"Foto 4", 4},
    {"Foto 5", 5},     {"Foto 6", 6},     {"Private 1", 11}, {"Private 2", 12}, {"Private 3", 13},
    {"Private 4", 14}, {"Private 5", 15}, {"Private 6", 16},
};

// Network codes by the bit of "Pripojky" they stand for.
constexpr uint32_t kNetworkOfBit[6] = {2, 3, 4, 1, 5, 6};

}  // namespace

// Hands out the one static table, not a copy, so a change made through the pointer would show in
// later exports.
XSD::Element *NemovitostSchema()
{
    return kSchema;
}

// Changes the card it is given, so pass a copy if the original values matter. It can run twice on
// the same card: the helper items are computed from their sources again and both lists are emptied
// first.
void PrepareCardExport(TQXDataObject &card)
{
    // This and the next item go out as constants, whatever the card held before.
    card.SetString("Box name", "Unknown");
    card.SetDword("Druh nemovitosti", 0);
    // the service's reconstruction bits are ours from bit 1 on: "dílčí" is derived on loading
    card.SetDword("Rekonstrukce export", card.GetDword("Rekonstrukce") >> 1);
    // Bit 0 falls away here and ReconstructionFromService sets it again on loading: 7 goes out as
    // 3 and comes back as 7, unless the shifted value is the whole-reconstruction bit alone.
    card.SetDword("Rekonstrukce J export", card.GetDword("Rekonstrukce J") >> 1);
    // The opposite direction from the reconstruction bits: 5 goes out as 10, and ReadCard shifts
    // it back to 5.
    card.SetDword("Rizika export", card.GetDword("Rizika") << 1);

    TQXList *photos = card.GetList("Fotodokumentace");
    photos->Clear();
    for (const TPhotoSlot &slot : kPhotoSlots) {
        TQXFile *file = card.GetFile(slot.Item);
        // Missing and empty photos produce no record, so a record's position says nothing about
        // its slot; only Typ does.
        if (file == nullptr || file->IsEmpty())
            continue;
        auto *entry = TQXDataClassObject::CreateDCO(DbFotoClass());
        entry->SetDword("Typ", slot.Type);
        *entry->GetFile("Foto") = *file;
        // The list takes the entry in; nothing here frees it.
        photos->Insert(entry);
    }

    TQXList *networks = card.GetList("NapojeniNaSite");
    networks->Clear();
    const uint32_t connections = card.GetDword("Pripojky");
    // Each set bit becomes one list entry with its code from kNetworkOfBit. "Pripojky" 9 has bits
    // 0 and 3 set and yields the codes 2 and 1. Bits above 5 are not exported.
    for (int bit = 0; bit < 6; ++bit) {
        if ((connections & (1u << bit)) == 0)
            continue;
        auto *entry = TQXDataClassObject::CreateDCO(DbSitClass());
        entry->SetDword("Sit", kNetworkOfBit[bit]);
        networks->Insert(entry);
    }
}

// Expects a card already passed through PrepareCardExport. On failure errors is set and xml keeps
// its old content; on success errors is left as it was.
bool BuildCardXml(TQXDataObject &card, std::string &xml, TQXString &errors)
{
    TQXXSDExporter exporter;
    exporter.XMLFormat = TQXXSDExporter::WCP1250;
    exporter.OnEditOccurance = [](TQXXSDExporter *, const Element *, TQXDataObject *) { return 0; };
    exporter.OnEditValue = [](TQXXSDExporter *, const Element *, AnsiString &, double &, TQXDataObject *) {
        return true;
    };
    if (!exporter.ExportToXml(NemovitostSchema(), &card, false)) {
        errors = TQXString(exporter.GetErrors());
        return false;
    }
    std::unique_ptr<TMemoryStream> stream;
    if (!exporter.GenerateMemoryStream(stream) || !stream) {
        errors = "Nepodařilo se vygenerovat XML data o nemovitosti"_cz;
        return false;
    }
    // The length comes from the stream, not from a terminating zero. The empty literal stands in
    // for a null buffer, which assign must not be given.
    xml.assign(stream->Memory() ? stream->Memory() : "", static_cast<size_t>(stream->Size()));
    return true;
}

// Signs become letters, and zero counts as N and E. A latitude or longitude outside -360 to 360
// gives an empty string for the whole pair.
TQXString FormatGpsText(double latitude, double longitude)
{
    // counted in hundred-thousandths of a second, so that seconds that round to 60 carry
    // into the minute ("14°27'0.00000", not "14°26'60.00000")
    constexpr int64_t kSecond = 100000, kMinute = 60 * kSecond, kDegree = 60 * kMinute;
    // Takes only non-negative values; the callers pass fabs, since a negative total would put
    // minus signs into the remainders.
    auto part = [](double x) {
        // Rounding happens once, here, and the rest is whole-number division. For 14.451 the total
        // is 5202360000: 14 degrees leave 162360000, 27 minutes leave 360000, and that is 3
        // seconds and 60000, so the text is 14°27'3.60000.
        const auto total = static_cast<int64_t>(std::llround(x * static_cast<double>(kDegree)));
        const int64_t rest = total % kMinute;
        std::string fraction = std::to_string(rest % kSecond);
        // Restores leading zeros, so that 42 reads as "00042". The remainder is below 100000 and
        // has at most five digits, so the count cannot go below zero.
        fraction.insert(0, 5 - fraction.size(), '0');
        return std::to_string(total / kDegree) + "\xB0" + std::to_string(total % kDegree / kMinute) + "'" +
               std::to_string(rest / kSecond) + "." + fraction;
    };
    // beyond any coordinate (and NaN): no text rather than an overflow
    if (!(std::fabs(latitude) <= 360) || !(std::fabs(longitude) <= 360))
        return TQXString();
    return TQXString(part(std::fabs(latitude)) + (latitude < 0 ? " S   " : " N   ") + part(std::fabs(longitude)) +
                     (longitude < 0 ? " W" : " E"));
}

// Turns the service's bits into ours and derives bit 0. No bits stay 0, and the
// whole-reconstruction bit alone stays as it is; other combinations get bit 0 added. So 3 becomes
// 6 and then 7, provided wholeBit is not 6.
uint32_t ReconstructionFromService(uint32_t value, uint32_t wholeBit)
{
    const uint32_t shifted = value << 1;
    return shifted == 0 || shifted == wholeBit ? shifted : shifted | 1u;
}

namespace {

// The path of the card's direct children; it must match the root element's name in kSchema.
const char kBase[] = "Nemovitost\\";

// A rich text from the answer: RTF as it is, other text as plain paragraphs in Arial 9 pt.
void ReadRichText(const TXmlPathReader &answer, const char *name, TQXDataObject &card, const char *item)
{
    const TQXString text = answer.Value(kBase, name);
    TQXRichTextStore *&store = card.GetRichText(item);
    // An empty element leaves the item as it was: no store is created and an existing one is not
    // cleared.
    if (text.IsEmpty())
        return;
    // The card's item holds a raw pointer, so ownership passes from the smart pointer to the card.
    if (!store)
        store = CreateRichTextStore().release();
    const std::string bytes = text.ToAnsiString();
    // Searching backwards from position 0 can match only at the very start, so "{\rtf" further on
    // in plain text does not count as RTF.
    if (bytes.rfind("{\\rtf", 0) == 0) {
        store->SetRtf(bytes);
        return;
    }
    TWPDocument document;
    TWPCharAttr attr;
    attr.FontNr = static_cast<uint8_t>(document.FontNr("Arial"));
    // The size is in half points: 18 is 9 pt.
    attr.Size = 18;
    int32_t position = 0;
    size_t start = 0;
    while (true) {
        const size_t end = bytes.find('\n', start);
        // Splits at line feeds and drops one carriage return before each, so both line-end styles
        // give the same paragraphs. An empty line becomes an empty paragraph, and a line feed at
        // the end of the text leaves one last empty paragraph.
        std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        document.InsertText(position, line, attr);
        // The position must count what was inserted, including one place per paragraph break. For
        // "ab\r\ncd", "ab" goes in at 0, the break at 2 and "cd" at 3.
        position += static_cast<int32_t>(line.size());
        if (end == std::string::npos)
            break;
        document.InsertParagraphBreak(position);
        ++position;
        start = end + 1;
    }
    store->SetRtf(WriteRtf(document));
}

}  // namespace

// Fills the card from the answer's flat elements and network list; photos are left to CardPhotos.
// The id comes from the caller, not from the answer. lexicon may be null, and then the region and
// place names are not filled.
void ReadCard(const TXmlPathReader &answer, TQXDataObject &card, int32_t id, ILexikon *lexicon)
{
    auto text = [&](const char *name) { return answer.Value(kBase, name); };
    // The cast wraps a negative value: -1 becomes 4294967295. Sets of bits go through the lambda
    // "bits" below instead.
    auto integer = [&](const char *name) { return static_cast<uint32_t>(answer.IntValue(kBase, name)); };
    auto number = [&](const char *name) { return answer.DoubleValue(kBase, name); };
    // a bit set that is no number is an empty set, not every bit
    auto bits = [&](const char *name) {
        const int32_t value = answer.IntValue(kBase, name);
        return value < 0 ? 0u : static_cast<uint32_t>(value);
    };

    card.SetString("Nazev", text("NazevNemovitosti"));
    card.SetString("Box name", text("NazevSchranky"));
    card.SetDword("NemovitostId", static_cast<uint32_t>(id));
    card.SetDword("Typ nemovitosti", integer("TypNemovitosti"));
    card.SetDword("Zdroj ceny", integer("ZdrojCeny"));
    card.SetDword("Typ obchodu", integer("TypObchodu"));
    const uint32_t ku = integer("KodKU");
    card.SetDword("KU", ku);
    card.SetDword("Kód KU"_cz, ku);
    card.SetString("Kód region"_cz, text("KodKraje"));
    card.SetString("Kód okres"_cz, text("KodOkresu"));
    card.SetDword("Kód obec"_cz, integer("KodObce"));
    // Region, district, municipality and territory names are looked up by the territory code as of
    // today, not taken from the answer's name elements. When the lexicon does not know the code,
    // these items are not touched.
    if (lexicon) {
        lexicon->SetDatum(Today().GetVCLDate());
        lexicon->SetKodKU(ku);
        if (lexicon->ValidData()) {
            card.SetByte("Region", lexicon->KodKraje());
            card.SetByte("Okres", lexicon->KodOkresu());
            card.SetDword("Obec", lexicon->KodObce());
            card.SetString("NazevKraje", lexicon->NazevKraje());
            card.SetString("NazevOkresu", lexicon->NazevOkresu());
            card.SetString("NazevObce", lexicon->NazevObce());
            card.SetString("NazevKU", lexicon->NazevKU());
        }
    }
    card.SetString("Nemovitost.Ulice", text("Ulice"));
    card.SetString("Nemovitost.CP", text("CP"));
    card.SetString("Nemovitost.CO", text("CO"));
    const double lat = number("GPSLat"), lon = number("GPSLon");
    card.SetDouble("GPSLat", lat);
    card.SetDouble("GPSLon", lon);
    card.SetString("GPS", FormatGpsText(lat, lon));
    // The answer's ISO date is stored in the dotted form. An empty or unreadable date leaves the
    // item as it was.
    if (const TQXString date = text("Datum"); !date.IsEmpty()) {
        TQXDateTime value;
        if (value.DateFromString(date, dfISO))
            card.SetString("Datum zaznamu", value.DateToString(dfDot));
    }
    // Pairs of element name and card item, the reverse of the rows in kCard. The two names often
    // differ, as with "PP_Bytu" and "Podlahova plocha", so a renamed item has to be changed in
    // both tables.
    static constexpr std::pair<const char *, const char *> kNumbers[] = {
        {"KupniCena", "Kupni cena"},
        {"ObvyklaCena", "Obvykla cena"},
        {"PlochaPozemku", "Vymera pozemku"},
        {"ObestavenyProstor", "OP"},
        {"ZastavenaPlocha", "Zastavena plocha"},
        {"ZapocitatelnaPlocha", "Zapocitatelna plocha"},
        {"PP_ObytnaCast", "PP bytova"},
        {"PP_NebytovaCast", "PP nebytova"},
        {"PP_Bytu", "Podlahova plocha"},
        {"Opotrebeni", "Opotrebeni"},
    };
    for (const auto &[element, item] : kNumbers)
        card.SetDouble(item, number(element));
    // Plain counts and single codes. Elements that hold several bits are left out of this table,
    // because they need the check for negative values.
    static constexpr std::pair<const char *, const char *> kCounts[] = {
        {"PocetBytu", "Pocet bytu"},
        {"PocetNebytu", "Pocet nebytu"},
        {"PocetPP", "Pocet PP"},
        {"PocetNP", "Pocet NP"},
        {"PocetGarazi", "Pocet garazi"},
        {"Vytapeni", "Vytapeni"},
        {"Konstrukce", "Konstrukce"},
        {"StavebneTechnickyStavDomu", "Technicky stav"},
        {"StavebneTechnickyStavBytu", "Technicky stav jednotky"},
        {"PolohaVObci", "Poloha v obci"},
        {"OkoliNemovitosti", "Okoli nemovitosti"},
    };
    for (const auto &[element, item] : kCounts)
        card.SetDword(item, integer(element));
    card.SetDword("Druh dopravy", bits("DopravniDostupnost"));
    card.SetDword("Ostatni stavby", bits("OstatniStavby"));
    card.SetString("Podlazi", text("PodlaziBytu"));
    card.SetString("Dispozice", text("TypyBytu"));
    int32_t year = 0;
    const TQXString built = text("RokKolaudace");
    // 0xFFFF stands for no year, so accepted years run from 0 to 65534. "1985" is stored as 1985,
    // while -5, 70000 and text that is no number all become 0xFFFF.
    card.SetWord("Rok vystavby", TryStrToInt(built.ToCharPtr(), year) && year >= 0 && year < 0xFFFF
                                     ? static_cast<uint16_t>(year)
                                     : 0xFFFF);
    // House and unit have different whole-reconstruction bits, so each call must pass its own
    // constant.
    card.SetDword("Rekonstrukce", ReconstructionFromService(bits("RekonstrukceDomu"), DpnHouseWholeReconstruction));
    card.SetDword("Rekonstrukce J",
                  ReconstructionFromService(bits("RekonstrukceBytu"), DpnUnitWholeReconstruction));
    card.SetString("Rok rekonstrukce", text("RokCelkoveRekonstrukce"));
    card.SetString("Rok dilci rekonstrukce", text("RokDilciRekonstrukce"));

    uint32_t connections = 0;
    // The reverse of the export's list: codes 2 and 1 set bits 0 and 3, which makes 9. A repeated
    // code sets the same bit again, and a code not in kNetworkOfBit adds nothing.
    for (const std::vector<TQXString> &network : answer.Rows("Nemovitost\\NapojeniNaSite\\sit\\", {""})) {
        const uint8_t code = XmlByteText(network[0]);
        for (int bit = 0; bit < 6; ++bit)
            if (kNetworkOfBit[bit] == code)
                connections |= 1u << bit;
    }
    card.SetDword("Pripojky", connections);
    // the service keeps the risks one bit up (the export shifts them)
    card.SetDword("Rizika", bits("Rizika") >> 1);
    ReadRichText(answer, "Popis", card, "Popis");
    ReadRichText(answer, "Poznamka", card, "Poznamky");
}

// Lists the photos in answer order without fetching their bytes. Duplicate slots are kept;
// LoadCard decides which photo gets the slot.
std::vector<TCardPhoto> CardPhotos(const TXmlPathReader &answer)
{
    std::vector<TCardPhoto> photos;
    for (const std::vector<TQXString> &record : answer.Rows("Nemovitost\\Fotodokumentace\\Foto\\", {"Id", "Typ"})) {
        // Slot starts at -1, which means no known type.
        TCardPhoto photo{XmlIntText(record[0]), -1};
        int32_t code = 0;
        // A missing, non-numeric or unlisted type leaves the slot at -1: type 11 gives slot 7, but
        // type 7 matches no row. A negative code turns into a large unsigned number and matches
        // nothing either.
        if (!record[1].IsEmpty() && TryStrToInt(record[1].ToCharPtr(), code))
            for (size_t slot = 0; slot < std::size(kPhotoSlots); ++slot)
                if (kPhotoSlots[slot].Type == static_cast<uint32_t>(code)) {
                    photo.Slot = static_cast<int>(slot);
                    break;
                }
        // Photos without a slot are returned too, so that the caller can still place them.
        photos.push_back(photo);
    }
    return photos;
}
