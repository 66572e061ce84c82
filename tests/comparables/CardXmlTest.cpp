// The deposit card XML: what the export writes, what fails it, how a card the service sends
// is read, and that every bit set survives the way out and back.
#include "CardXml.h"

#include "DepositTestSupport.h"
#include "DpnClasses.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "SoapPath.h"
#include "Streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// CreateDCO hands back a raw pointer; wrapping it at once makes the caller the owner, so the card
// is freed when the test leaves its scope.
std::unique_ptr<TQXDataClassObject> NewCard()
{
    return std::unique_ptr<TQXDataClassObject>(TQXDataClassObject::CreateDCO(DpnItemClass()));
}

// Puts bytes into a file item of the card and creates the file if the item has none yet. A second
// call on the same item replaces the earlier content.
void SetPhoto(TQXDataObject &card, const char *item, const std::string &bytes)
{
    // A reference to the card's own pointer: with a copy, the file created below would never reach
    // the card.
    TQXFile *&file = card.GetFile(item);
    if (!file)
        file = new TQXFile();
    file->GetFile().Clear();
    file->GetFile().Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    file->ChangeName("x.jpg");
}

// A card the export accepts: every required element filled.
std::unique_ptr<TQXDataClassObject> ValidCard()
{
    auto card = NewCard();
    card->SetString("Nazev", Utf8ToQX("Byt 3+1 & sklep"));
    card->SetString("Box name", Utf8ToQX("Moje schránka"));
    card->SetDword("Typ nemovitosti", 2);
    card->SetDword("Druh nemovitosti", 7);
    card->SetDword("Zdroj ceny", 1);
    card->SetDword("Typ obchodu", 3);
    card->SetString("Datum zaznamu", "5.3.2012");
    card->SetString(Utf8ToQX("Kód region").ToCharPtr(), "19");
    card->SetString("NazevKraje", Utf8ToQX("Hlavní město Praha"));
    card->SetString(Utf8ToQX("Kód okres").ToCharPtr(), "3100");
    card->SetString("NazevOkresu", "Praha");
    card->SetDword("Obec", 554782);
    card->SetString("NazevObce", "Praha");
    card->SetDword("KU", 727181);
    card->SetString("NazevKU", Utf8ToQX("Žižkov"));
    card->SetString("Nemovitost.Ulice", Utf8ToQX("Seifertova"));
    card->SetDouble("GPSLat", 50.08333);
    card->SetDouble("GPSLon", 14.45);
    card->SetDword("Poloha v obci", 1);
    card->SetDword("Okoli nemovitosti", 2);
    card->SetDword("Druh dopravy", 3);
    // The fraction makes the rounding visible: 1250000.6 leaves the export as 1250001.
    card->SetDouble("Kupni cena", 1250000.6);
    card->SetDouble("Obvykla cena", 1300000);
    // Zero counts as filled: it is sent as 0 and does not trip the check for required elements.
    card->SetDouble("Vymera pozemku", 0);
    card->SetWord("Rok vystavby", 1936);
    return card;
}

// Prepares the card, builds its XML and returns it as UTF-8, so that it compares with the literals
// here. An empty result means failure, with the reason in errors. PrepareCardExport goes first
// because it fills the photo and network lists the XML carries.
std::string Export(TQXDataClassObject &card, TQXString &errors)
{
    PrepareCardExport(card);
    std::string xml;
    const bool ok = BuildCardXml(card, xml, errors);
    return ok ? QXToUtf8(TQXString(xml)) : std::string();
}

TEST(CardXmlTest, ExportWritesTheCardAsTheServiceReadsIt)
{
    auto card = ValidCard();
    card->SetDword("Pripojky", 0x9);  // voda, elektro
    // FF D8 opens a JPEG. A \x escape swallows every hex digit behind it, so the text that follows
    // has to start with another letter, as main and priv do.
    SetPhoto(*card, "Main foto", "\xFF\xD8main");
    SetPhoto(*card, "Private 2", "\xFF\xD8priv");
    TQXString errors;
    const std::string xml = Export(*card, errors);
    ASSERT_FALSE(xml.empty()) << QXToUtf8(errors);
    // Some values do not mirror the card: the box name leaves as Unknown although one is set, and
    // the subtype, which ValidCard does not set, as 0. Bits 0 and 3 of Pripojky become the codes 2
    // and 1, in bit order. The photo types 0 and 12 belong to the items Main foto and Private 2.
    const char *const expected[] = {
        "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>",
        "<Nemovitost xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"Nemovitost.xsd\">",
        "<XSDVersion>1.0.3</XSDVersion>",
        "<NazevNemovitosti>Byt 3+1 &amp; sklep</NazevNemovitosti>",
        "<NazevSchranky>Unknown</NazevSchranky>",
        "<PodtypNemovitosti>0</PodtypNemovitosti>",
        "<Datum>2012-03-05</Datum>",
        "<KodObce>554782</KodObce>",
        "<KodKU>727181</KodKU>",
        "<GPSLat>50.08333</GPSLat>",
        "<KupniCena>1250001</KupniCena>",
        "<PlochaPozemku>0</PlochaPozemku>",
        "<RokKolaudace>1936</RokKolaudace>",
        "<NapojeniNaSite>\r\n    <sit>2</sit>\r\n    <sit>1</sit>\r\n  </NapojeniNaSite>",
        "<Typ>0</Typ>",
        "<Typ>12</Typ>",
    };
    for (const char *part : expected)
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    // no ids or names of photos: the service gives them
    EXPECT_EQ(xml.find("<Id>"), std::string::npos);
    // The closing bracket matters: without it the search would hit NazevNemovitosti, which has to
    // be there.
    EXPECT_EQ(xml.find("<Nazev>"), std::string::npos);
    // a second preparation sends each photo and network once
    PrepareCardExport(*card);
    // Export has already prepared the card once, so lists that were appended to instead of rebuilt
    // would hold four entries.
    EXPECT_EQ(card->GetList("Fotodokumentace")->GetSize(), 2);
    EXPECT_EQ(card->GetList("NapojeniNaSite")->GetSize(), 2);
}

// Each case takes a fresh ValidCard and spoils one item, so the failure can be traced to that
// item.
TEST(CardXmlTest, InvalidCardsFailWithTheElementsLabel)
{
    struct Case {
        const char *what;
        void (*change)(TQXDataObject &);
        const char *message;
    } cases[] = {
        {"unset position in the municipality", [](TQXDataObject &c) { c.SetDword("Poloha v obci", 0xFFFFFFFF); },
         "PolohaVObci"},
        {"a date that does not exist", [](TQXDataObject &c) { c.SetString("Datum zaznamu", "31.2.2012"); },
         "Chybně zadaný formát datumu"},
        {"no date", [](TQXDataObject &c) { c.SetString("Datum zaznamu", ""); }, "Chybí vyplněna povinná položka"},
        {"no name", [](TQXDataObject &c) { c.SetString("Nazev", ""); }, "NazevNemovitosti"},
    };
    for (const Case &c : cases) {
        auto card = ValidCard();
        c.change(*card);
        TQXString errors;
        EXPECT_TRUE(Export(*card, errors).empty()) << c.what;
        // Matched as a part of the text, since the errors may say more. 31.2.2012 has the right
        // shape but names no real day, and is reported as a wrongly formatted date.
        EXPECT_NE(QXToUtf8(errors).find(c.message), std::string::npos) << c.what << ": " << QXToUtf8(errors);
    }
}

TEST(CardXmlTest, GpsText)
{
    struct Case {
        double lat, lon;
        const char *text;
    } cases[] = {
        {50.5, 14.25, "50°30'0.00000 N   14°15'0.00000 E"},
        {50.08333, 14.45, "50°4'59.98800 N   14°27'0.00000 E"},
        {-33.5, -70.75, "33°30'0.00000 S   70°45'0.00000 W"},
        {0, 0, "0°0'0.00000 N   0°0'0.00000 E"},
        {49.999999999, 14.0000001, "50°0'0.00000 N   14°0'0.00036 E"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXToUtf8(FormatGpsText(c.lat, c.lon)), c.text);
}

// A card the service sends, read back through the path reader.
std::unique_ptr<TQXDataClassObject> Read(const std::string &nemovitost, ILexikon *lexicon = nullptr, int32_t id = 77)
{
    // The fragment gets its root element here and is turned into single-byte text. The property id
    // is not part of the XML; ReadCard takes it as an argument.
    const TXmlPathReader reader(Utf8ToQX("<Nemovitost>" + nemovitost + "</Nemovitost>").ToAnsiString());
    auto card = NewCard();
    ReadCard(reader, *card, id, lexicon);
    return card;
}

TEST(CardXmlTest, ReadingACard)
{
    // The lexicon answers for the cadastral area 727181: the region number, municipality and area
    // name checked below come from it, while the codes in the XML are kept as sent.
    deposittest::TNamedLexikon lexicon;
    lexicon.Kraj = 19;
    lexicon.Okres = 31;
    lexicon.Obec = 554782;
    auto card = Read("<XSDVersion>1.0.3</XSDVersion><NazevNemovitosti>Byt</NazevNemovitosti>"
                     "<NazevSchranky>Schránka</NazevSchranky><TypNemovitosti>2</TypNemovitosti><KodKU>727181</KodKU>"
                     "<KodKraje>CZ010</KodKraje><KodObce>554782</KodObce><Ulice>Seifertova</Ulice>"
                     "<GPSLat>50.5</GPSLat><GPSLon>14.25</GPSLon><Datum>2012-03-05</Datum><KupniCena>1250000.5</KupniCena>"
                     "<PocetNP>4</PocetNP><RokKolaudace></RokKolaudace><Opotrebeni>25.5</Opotrebeni>"
                     "<NapojeniNaSite><sit>1</sit><sit>2</sit><sit>9</sit></NapojeniNaSite>"
                     "<Popis>První řádek\r\ndruhý</Popis><Poznamka>{\\rtf1 x}</Poznamka>",
                     &lexicon);
    EXPECT_EQ(QXToUtf8(card->GetString("Nazev")), "Byt");
    EXPECT_EQ(QXToUtf8(card->GetString("Box name")), "Schránka");
    EXPECT_EQ(card->GetDword("NemovitostId"), 77u);
    EXPECT_EQ(card->GetDword("Typ nemovitosti"), 2u);
    EXPECT_EQ(card->GetDword("KU"), 727181u);
    EXPECT_EQ(card->GetDword(Utf8ToQX("Kód KU").ToCharPtr()), 727181u);
    EXPECT_EQ(card->GetString(Utf8ToQX("Kód region").ToCharPtr()), "CZ010");
    // The number is the lexicon's 19; the sent code CZ010 stays in its own text item.
    EXPECT_EQ(card->GetByte("Region"), 19);
    EXPECT_EQ(card->GetDword("Obec"), 554782u);
    EXPECT_EQ(QXToUtf8(card->GetString("NazevKU")), "Žižkov");
    EXPECT_EQ(lexicon.KU, 727181u);
    EXPECT_EQ(card->GetString("Nemovitost.Ulice"), "Seifertova");
    EXPECT_EQ(QXToUtf8(card->GetString("GPS")), "50°30'0.00000 N   14°15'0.00000 E");
    EXPECT_EQ(card->GetString("Datum zaznamu"), "5.3.2012");
    EXPECT_DOUBLE_EQ(card->GetDouble("Kupni cena"), 1250000.5);
    EXPECT_DOUBLE_EQ(card->GetDouble("Opotrebeni"), 25.5);
    EXPECT_EQ(card->GetDword("Pocet NP"), 4u);
    // An empty element leaves the year unset, which for a word item is 0xFFFF and not 0.
    EXPECT_EQ(card->GetWord("Rok vystavby"), 0xFFFF);
    EXPECT_EQ(card->GetDword("Pripojky"), 9u);  // 1 elektro (bit 3), 2 voda (bit 0); 9 is no network
    // Plain text is wrapped into RTF: Arial at \fs18, which is 9 points because RTF counts half
    // points, with the line break turned into \par. Text that is already RTF, like the note below,
    // is taken as it stands.
    const std::string popis = card->GetRichText("Popis")->GetRtf();
    EXPECT_NE(popis.find("Arial"), std::string::npos);
    EXPECT_NE(popis.find("\\fs18"), std::string::npos);
    EXPECT_NE(popis.find("\\par"), std::string::npos);
    EXPECT_EQ(card->GetRichText("Poznamky")->GetRtf(), "{\\rtf1 x}");

    // an area the lexicon does not know leaves the area items unset but keeps the codes
    lexicon.Valid = 0;
    auto unknown = Read("<KodKU>999</KodKU><RokKolaudace>19x6</RokKolaudace>", &lexicon);
    EXPECT_EQ(unknown->GetDword("KU"), 999u);
    EXPECT_EQ(unknown->GetByte("Region"), 255);
    EXPECT_EQ(unknown->GetDword("Obec"), 0xFFFFFFFFu);
    EXPECT_TRUE(unknown->GetString("NazevKU").IsEmpty());
    // A year with a letter inside is dropped whole; the leading 19 is not taken as a number.
    EXPECT_EQ(unknown->GetWord("Rok vystavby"), 0xFFFF);
}

// Sends each bit alone through export and reading, so a lost or swapped code shows up under its
// own item and bit.
TEST(CardXmlTest, EveryBitOfTheSetsComesBack)
{
    struct Set {
        const char *item;
        int bits;
        int from;  // bit 0 of a reconstruction set is derived, not sent
    } sets[] = {{"Rekonstrukce", 6, 1}, {"Rekonstrukce J", 7, 1}, {"Rizika", 20, 0}, {"Pripojky", 6, 0},
                {"Ostatni stavby", 10, 0}, {"Druh dopravy", 6, 0}};
    for (const Set &set : sets)
        for (int bit = set.from; bit < set.bits; ++bit) {
            auto card = ValidCard();
            // Replaces what ValidCard set; Druh dopravy, for one, starts there as 3.
            card->SetDword(set.item, 1u << bit);
            TQXString errors;
            const std::string xml = Export(*card, errors);
            ASSERT_FALSE(xml.empty()) << QXToUtf8(errors);
            const TXmlPathReader reader(Utf8ToQX(xml).ToAnsiString());
            auto back = NewCard();
            ReadCard(reader, *back, 1, nullptr);
            uint32_t expected = 1u << bit;
            const bool whole = (std::string(set.item) == "Rekonstrukce" && bit == 5) ||
                               (std::string(set.item) == "Rekonstrukce J" && bit == 6);
            // Example: bit 1 of Rekonstrukce goes out as 0x2 and comes back as 0x3, while bit 5,
            // the whole reconstruction, comes back as 0x20 alone.
            if (set.from == 1 && !whole)
                expected |= 1;  // partial: a reconstruction that is not the whole one
            EXPECT_EQ(back->GetDword(set.item), expected) << set.item << " bit " << bit;
        }
    // With nothing reconstructed the derived bit 0 stays clear too.
    EXPECT_EQ(ReconstructionFromService(0, DpnHouseWholeReconstruction), 0u);
    // The service's bits sit one place lower: 0x11 moved up is 0x22, and the derived bit 0 makes
    // it 0x23.
    EXPECT_EQ(ReconstructionFromService(0x10 | 0x1, DpnHouseWholeReconstruction), 0x23u);
}

}  // namespace
