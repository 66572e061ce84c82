// The comparables database commands: the database's property type of a bank type, and the card
// of the valued property built from a bank document (connections, photos, location, the first
// building's figures).
#include "BankReview.h"
#include "ComparablesCommands.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ComparablesCommandsTest, PropertyTypesConnectionsAndPhotoLayouts)
{
    // Several bank types share one database type, and the pairs here that differ by 100 map alike:
    // 3 and 103 give 2, 50 and 150 give 8.
    const std::pair<uint32_t, uint32_t> types[] = {
        {0, 1},   {1, 6},   {2, 7},   {3, 2},   {31, 2},  {4, 3},   {5, 4},   {99, 4},  {6, 5},
        {7, 9},   {50, 8},  {51, 8},  {72, 8},  {100, 1}, {101, 6}, {102, 7}, {103, 2}, {1031, 2},
        {104, 3}, {105, 4}, {106, 5}, {107, 9}, {150, 8}, {81, 1},  {82, 4},  {73, 8},  {200, 8},
    };
    for (const auto &[bank, db] : types)
        EXPECT_EQ(MapPropertyTypeToDbType(bank), db) << bank;

    // The high bits stay set and bring in low ones: bits 10 and 12 add bits 0 and 2.
    EXPECT_EQ(CardConnections((1u << 10) | (1u << 12)), (1u << 10) | (1u << 12) | 1u | 4u);
    // Bit 13 adds bit 3, bit 20 adds nothing, and a low bit already set is kept without its high
    // counterpart.
    EXPECT_EQ(CardConnections(0x2u | (1u << 13) | (1u << 20)), 0x2u | 0x8u | (1u << 13) | (1u << 20));
    EXPECT_EQ(CardConnections(0), 0u);

    // The second number is how many files of a page are used. Layout ids do not grow with it: 6
    // gives four files, while 4 and the ids 0 and 23 give six.
    const std::pair<uint32_t, uint16_t> layouts[] = {{1, 1}, {2, 2}, {3, 3}, {5, 3}, {6, 4}, {4, 6}, {0, 6}, {23, 6}};
    for (const auto &[layout, files] : layouts)
        EXPECT_EQ(PhotosOfLayout(layout), files) << layout;
    EXPECT_EQ(QXToUtf8(DispositionText(0)), "garsoniéra");
    EXPECT_STREQ(DispositionText(6), "3+1");
    EXPECT_STREQ(DispositionText(14), "7+1");
    EXPECT_EQ(QXToUtf8(DispositionText(99)), "jiný");
    // An id without a text gives a null pointer, not an empty string, whereas 99 is an id with a
    // text of its own.
    EXPECT_EQ(DispositionText(15), nullptr);
}

// The card of the database as far as these commands fill it.
TQXDataClass &CardClass()
{
    // The empty last item ends the table, since no count is passed to the class.
    static DataItem items[] = {
        Stored("Typ nemovitosti", QX_DWORD), Stored("Zdroj ceny", QX_DWORD), Stored("Typ obchodu", QX_DWORD),
        Stored("Konstrukce", QX_DWORD), Stored("Technicky stav", QX_DWORD), Stored("Technicky stav jednotky", QX_DWORD),
        Stored("Okoli nemovitosti", QX_DWORD), Stored("Vytapeni", QX_DWORD), Stored("Druh dopravy", QX_DWORD),
        Stored("Poloha v obci", QX_DWORD), Stored("Rekonstrukce", QX_DWORD), Stored("Pripojky", QX_DWORD),
        Stored("Rok dilci rekonstrukce", QX_STRING), Stored("Rok rekonstrukce", QX_STRING), Stored("Region", QX_BYTE),
        Stored("Okres", QX_BYTE), Stored("Obec", QX_DWORD), Stored("KU", QX_DWORD), Stored("NazevKraje", QX_STRING),
        Stored("NazevObce", QX_STRING), Stored("Nemovitost", QX_DATAOBJECT, GetAdresaClass()),
        Stored("Kupni cena", QX_DOUBLE), Stored("Obvykla cena", QX_DOUBLE), Stored("Datum zaznamu", QX_STRING),
        Stored("Main foto", QX_FILE), Stored("Foto 1", QX_FILE), Stored("Foto 2", QX_FILE), Stored("Foto 3", QX_FILE),
        Stored("Foto 4", QX_FILE), Stored("Foto 5", QX_FILE), Stored("Foto 6", QX_FILE),
        Stored("Zapocitatelna plocha", QX_DOUBLE), Stored("Podlazi", QX_STRING), Stored("Dispozice", QX_STRING),
        Stored("OP", QX_DOUBLE), Stored("Zastavena plocha", QX_DOUBLE), Stored("Pocet NP", QX_DWORD),
        Stored("Pocet garazi", QX_DWORD), Stored("Rok vystavby", QX_WORD), Stored("Vymera pozemku", QX_DOUBLE), {},
    };
    // The callback gives each new card its own "Nemovitost" record, so that a nested item such as
    // "Nemovitost.CP" has a place to be written to. Being a local static, the class is made at the
    // first call and not during program start.
    static TQXDataClass cls("TEST_CARD", 0, items, 0,
                            [](TQXDataObject *o) { o->SetDataObject("Nemovitost", TQXDataClassObject::CreateDCO(GetAdresaClass())); });
    return cls;
}

// A test fills the bank document in review and the method's data in input, then Build makes a card
// from both. Card and Photo read that card, so they may be called only after Build.
class ComparablesCardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set once before the first test, so every review made in SetUp finds a lexicon factory
        // that needs no real lexicon data.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    void SetUp() override
    {
        review = std::make_unique<TQXReview>(GetBQReview());
        input = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_POROVNAVACI_TRH"));
    }

    // Puts a building into the document's current-state objects and returns its method's data for
    // the test to fill. After release() the object belongs to the review's list, so the reference
    // is good only while the review lives.
    TQXDataObject &FirstBuilding()
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSectionByGroup("SG_OBJEKTY"));
        TQXMethod *m = object->GetMethod(0);
        m->SetVariant(TQXRegReviewHierarchy::FindVariant("Vecna THU"));
        review->Objects()->Insert(object.release());
        return m->Data;
    }
    // A photo attachment with a page of each layout; its files named "<page>-<file>".
    void Photos(std::initializer_list<uint8_t> layouts, bool photo = true)
    {
        auto *source = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLAD"));
        source->SetBool("IsFotodokumentace", photo);
        for (uint8_t layout : layouts) {
            auto *set = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_SOUBOR"));
            set->SetByte("Druh podkladu", layout);
            // The counter runs on across calls and counts pages of skipped attachments too, so a
            // file name tells exactly which page it came from.
            const int page = ++pages;
            // All eight files are filled whatever the layout, so taking more files than the layout
            // allows would show up as a wrong name in a slot.
            for (int f = 1; f <= 8; ++f) {
                TQXFile *file = set->GetFile(("Soubor" + std::to_string(f)).c_str());
                file->ChangeName(std::to_string(page) + "-" + std::to_string(f) + ".jpg");
                file->GetFile().WriteBuffer("x", 1);
            }
            source->GetList("Soubory")->Insert(set);
        }
        review->Data.GetList("Podklady.Podklady")->Insert(source);
    }
    std::string Card(const char *item) { return QXToUtf8(card->GetString(item)); }
    std::string Photo(const char *item) { return card->GetFile(item)->GetName(); }
    void Build()
    {
        // A fresh card each time: a second Build in the same test cannot pass on values left by
        // the first.
        card = std::make_unique<TQXDataClassObject>(&CardClass());
        BuildValuedPropertyCard(*review, *input, *card, "15.12.2026");
    }

    std::unique_ptr<TQXReview> review;
    std::unique_ptr<TQXDataClassObject> input;
    std::unique_ptr<TQXDataClassObject> card;
    int pages = 0;
};

TEST_F(ComparablesCardTest, FlatWithConnectionsAndPhotos)
{
    TQXDataObject &doc = review->Data;
    doc.SetWord("Typ nemovitosti", 3);
    doc.SetDword("Druh pripojky", (1u << 10) | (1u << 12));
    // Widened as a plain number, 255 would arrive in the card's DWORD as 255. The card must hold
    // that wider type's own empty value instead.
    doc.SetByte("Konstrukce", 255);
    doc.SetByte("Technicky stav", 2);
    doc.SetDouble("Kupni cena", 2500000);
    doc.SetDouble("Obvykla cena SS", 2400000);
    // Set so that the empty region expected below shows the text was held back, not that there was
    // none.
    doc.SetString("Kraj TXT", "Jihomoravský"_cz);
    // Takes page number 1, which is why the expected names start at "2-1.jpg".
    Photos({2}, false);  // not a photo attachment: skipped
    Photos({1, 6, 4});
    // Differs from the building's disposition on purpose: id 6 stands for "3+1", and the
    // building's text must win over this "2+1".
    input->SetString("Dispozice", "2+1");
    input->SetDouble("OP", 210);
    TQXDataObject &m = FirstBuilding();
    m.SetString("Podlazi txt", "3. NP");
    m.SetByte("SelTyp txt", 6);
    m.SetString("Opotrebeni.Rok", "1975");
    m.SetDword("AdditionalBQ.Garaz", 1);
    // The opposite case to the disposition: for a flat the building's volume is ignored, and the
    // 210 from the input must survive.
    m.SetDouble("AdditionalBQ.Obestaveny prostor", 999);
    Build();

    EXPECT_EQ(card->GetDword("Typ nemovitosti"), 2u);
    EXPECT_EQ(card->GetDword("Pripojky"), (1u << 10) | (1u << 12) | 5u);
    EXPECT_EQ(card->GetDword("Konstrukce"), 0xFFFFFFFFu);  // the byte's no value
    EXPECT_EQ(card->GetDword("Technicky stav"), 2u);
    EXPECT_DOUBLE_EQ(card->GetDouble("Kupni cena"), 2500000);
    EXPECT_DOUBLE_EQ(card->GetDouble("Obvykla cena"), 2400000);
    EXPECT_EQ(Card("Datum zaznamu"), "15.12.2026");
    // "Multi LV" 0 and no title deed: no location
    EXPECT_EQ(Card("NazevKraje"), "");
    // photos: one from the first page, four from the second, the first of the third
    const char *expected[] = {"2-1.jpg", "3-1.jpg", "3-2.jpg", "3-3.jpg", "3-4.jpg", "4-1.jpg"};
    // The last page has layout 4, good for six files, but the pages before it fill 1 + 4 = 5 of
    // the six slots, so only its first file fits.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(Photo(("Foto " + std::to_string(slot)).c_str()), expected[slot - 1]) << slot;
    // a unit: floor text, disposition text of the id, garages; the input's volume stays
    EXPECT_EQ(Card("Podlazi"), "3. NP");
    EXPECT_EQ(Card("Dispozice"), "3+1");
    EXPECT_EQ(card->GetDword("Pocet garazi"), 1u);
    EXPECT_DOUBLE_EQ(card->GetDouble("OP"), 210);
    EXPECT_EQ(card->GetWord("Rok vystavby"), 1975);

    // a construction year that is no number leaves the year empty, the card is still made
    m.SetString("Opotrebeni.Rok", "kolem 1975");
    Build();
    // Compared with an untouched card, so the test does not depend on which number a WORD uses for
    // an empty value.
    EXPECT_EQ(card->GetWord("Rok vystavby"), TQXDataClassObject(&CardClass()).GetWord("Rok vystavby"));
    EXPECT_EQ(Card("Dispozice"), "3+1");
}

TEST_F(ComparablesCardTest, HouseWithItsLocation)
{
    TQXDataObject &doc = review->Data;
    doc.SetWord("Typ nemovitosti", 0);
    // The only switch for the location here: with 1 the texts of the document itself are taken,
    // with 0 and no deed the region stays empty as in the flat's test.
    doc.SetByte("Multi LV", 1);
    doc.SetString("Kraj TXT", "Jihomoravský"_cz);
    doc.SetString("Obec TXT", "Brno");
    auto *deed = TQXDataClassObject::CreateDCO(doc.GetListClass("Listy vlastnictvi"));
    doc.GetList("Listy vlastnictvi")->Insert(deed);
    auto *building = TQXDataClassObject::CreateDCO(deed->GetListClass("Stavby"));
    // Two numbers in one text, which must reach the card's address unchanged.
    building->SetString("CPAll", "125, 126");
    deed->GetList("Stavby")->Insert(building);
    // A different town from the document's "Brno", so the check on "NazevObce" tells which of the
    // two sources was used.
    deed->SetString("Obec TXT", "Jinde");
    TQXDataObject &m = FirstBuilding();
    // With 99 the card takes the text typed in "Typ domku", here "vila", and not the general
    // "jiný" that DispositionText gives for the same id.
    m.SetByte("AdditionalBQ.SelTyp domku", 99);
    m.SetString("AdditionalBQ.Typ domku", "vila");
    // For a house the volume does come from the building, unlike the flat, where the input's
    // figure stays.
    m.SetDouble("AdditionalBQ.Obestaveny prostor", 650);
    m.SetWord("AdditionalBQ.NP", 2);
    Build();

    EXPECT_EQ(card->GetDword("Typ nemovitosti"), 1u);
    EXPECT_EQ(Card("NazevKraje"), "Jihomoravský");  // "Multi LV" 1: the document's own
    EXPECT_EQ(Card("NazevObce"), "Brno");
    EXPECT_EQ(Card("Nemovitost.CP"), "125, 126");  // from the first building of the first deed
    EXPECT_EQ(Card("Dispozice"), "vila");
    EXPECT_DOUBLE_EQ(card->GetDouble("OP"), 650);
    EXPECT_EQ(card->GetDword("Pocet NP"), 2u);
    // Without a photo attachment the slots still exist as files, only with empty names.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_TRUE(card->GetFile(("Foto " + std::to_string(slot)).c_str())->GetName().empty()) << slot;
}

}  // namespace
