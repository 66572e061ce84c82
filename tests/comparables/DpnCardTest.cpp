// The card's logic: panels by property type, the place codes and names of a cadastral area
// typed or chosen, the main photograph by double click and the map address.
#include "DpnCard.h"

#include "Cp1250.h"
#include "DepositClient.h"
#include "DpnClasses.h"
#include "HookGuard.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "RegistryStore.h"
#include "RulesTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace dpncardtest {

using Object = std::unique_ptr<TQXDataClassObject>;

// Registers the data classes before asking for the item class, so a test can start from a blank
// card without set-up of its own. The caller owns the card through the returned pointer.
Object NewCard()
{
    RegisterComparablesDataClasses();
    return Object(TQXDataClassObject::CreateDCO(DpnItemClass()));
}

std::string Text(const TQXString &s) { return QXToUtf8(s); }

TEST(DpnCardTest, PanelsByPropertyType)
{
    struct Case {
        uint32_t Type;
        bool Known, House, Unit;
        TDpnCardPanel Follows;
    };
    // Types 1 and 9 count as houses, 2 and 3 as units. Type 4 is known but neither, so it shares
    // the Prices layout with 0 and 10, and only Known tells them apart.
    const Case cases[] = {
        {1, true, true, false, TDpnCardPanel::HouseReconstruction},
        {9, true, true, false, TDpnCardPanel::HouseReconstruction},
        {2, true, false, true, TDpnCardPanel::UnitReconstruction},
        {3, true, false, true, TDpnCardPanel::UnitReconstruction},
        {4, true, false, false, TDpnCardPanel::Prices},
        {0, false, false, false, TDpnCardPanel::Prices},
        {10, false, false, false, TDpnCardPanel::Prices},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        const TDpnCardLayout l = DpnCardLayout(c.Type);
        EXPECT_EQ(l.Known, c.Known);
        EXPECT_EQ(l.House, c.House);
        EXPECT_EQ(l.Unit, c.Unit);
        EXPECT_EQ(l.LocationFollows, c.Follows);
    }
}

TEST(DpnCardTest, RegionAndDistrictCodeTexts)
{
    Object card = NewCard();
    card->SetByte("Region", 52);
    // The district becomes a single character after the region's text: 10 gives "A", hence CZ052A,
    // while the 3 used in the cadastral area test stays a digit in CZ0203.
    card->SetByte("Okres", 10);
    SetDpnRegionCode(*card);
    SetDpnDistrictCode(*card);
    EXPECT_EQ(Text(card->GetString("Kód region"_cz)), "CZ052");
    EXPECT_EQ(Text(card->GetString("Kód okres"_cz)), "CZ052A");
    // Region 21 is the case where the text does not repeat the number: its code is CZ020.
    card->SetByte("Region", 21);
    SetDpnRegionCode(*card);
    EXPECT_EQ(Text(card->GetString("Kód region"_cz)), "CZ020");
}

// Accepts one code only, yet returns its names for any code. A name found on the card after an
// unknown code would therefore mean that ApplyDpnKU copied it without looking at the validity.
struct TPlaceLexikon : rulestest::FakeLexikon {
    uint32_t Known = 0;
    void SetKodKU(uint32_t code) override
    {
        // Stored for an unknown code too, so KU shows afterwards whether the lexicon was asked at
        // all.
        KU = code;
        Valid = code == Known ? 1 : 0;
    }
    TQXString ErrorMessage() const override { return Valid ? TQXString() : TQXString("Neznámé k. ú."_cz); }
    TQXString NazevKraje() const override { return "Středočeský"_cz; }
    TQXString NazevOkresu() const override { return "Kladno"; }
    TQXString NazevObce() const override { return "Kladno"; }
    TQXString NazevKU() const override { return "Kročehlavy"_cz; }
};

TEST(DpnCardTest, CadastralAreaTypedOrChosen)
{
    TPlaceLexikon lexikon;
    lexikon.Known = 664146;
    // Set by hand because this SetKodKU does not derive the place from the code.
    lexikon.Kraj = 21;
    lexikon.Okres = 3;
    lexikon.Obec = 532053;
    const uint32_t unset = NewCard()->GetDword("KU");  // a new card's place is unset, not 0
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed);
        Object card = NewCard();
        // Differs from the lexicon's region 21, so a moved selector can be told from one left
        // alone.
        card->SetByte("Region", 52);
        const TDpnKUResult r = ApplyDpnKU(*card, lexikon, 664146, typed);
        EXPECT_TRUE(r.Applied);
        EXPECT_EQ(r.PlaceWritten, typed);
        EXPECT_EQ(Text(card->GetString("NazevKraje")), "Středočeský");
        EXPECT_EQ(Text(card->GetString("NazevKU")), "Kročehlavy");
        EXPECT_EQ(Text(card->GetString("Kód region"_cz)), "CZ020");
        EXPECT_EQ(Text(card->GetString("Kód okres"_cz)), "CZ0203");
        EXPECT_EQ(card->GetDword("Kód KU"_cz), 664146u);
        // only a typed code moves the selectors; the region as delivered, not its code text's 20
        EXPECT_EQ(card->GetByte("Region"), typed ? 21 : 52);
        EXPECT_EQ(card->GetDword("Obec"), typed ? 532053u : unset);
        EXPECT_EQ(card->GetDword("KU"), typed ? 664146u : unset);
    }
    // unknown: the typed code's error for the caller to show, nothing written either way
    for (const bool typed : {true, false}) {
        Object card = NewCard();
        const TDpnKUResult r = ApplyDpnKU(*card, lexikon, 999, typed);
        EXPECT_FALSE(r.Applied);
        EXPECT_EQ(Text(r.Error), typed ? "Neznámé k. ú." : "");
        EXPECT_TRUE(card->GetString("NazevKU").IsEmpty());
        // Compared with a fresh card because an unset number need not read as 0.
        EXPECT_EQ(card->GetDword("Kód KU"_cz), NewCard()->GetDword("Kód KU"_cz));
    }
    Object card = NewCard();
    // 5 is a marker: a negative code must be turned away before SetKodKU is called, which would
    // have overwritten it.
    lexikon.KU = 5;
    EXPECT_FALSE(ApplyDpnKU(*card, lexikon, -1, true).Applied);
    EXPECT_EQ(lexikon.KU, 5u);
}

// Clears the old contents first, so that Photo reads back just these bytes. They are plain words,
// not a picture, since the test only compares bytes.
void SetPhoto(TQXDataObject &o, const char *item, const std::string &bytes)
{
    TQXFile *file = o.GetFile(item);
    file->Clear();
    file->GetFile().WriteBuffer(bytes.data(), int64_t(bytes.size()));
    file->ChangeName("f.jpg");
}

std::string Photo(TQXDataObject &o, const char *item)
{
    TQXFile *file = o.GetFile(item);
    // A std::string must not be built from a null pointer, so a file without memory is read from
    // an empty literal.
    return std::string(file->GetFile().Memory() ? file->GetFile().Memory() : "", file->GetSize());
}

TEST(DpnCardTest, DoubleClickMakesTheMainPhotograph)
{
    Object card = NewCard();
    // An empty slot is refused and must not create a main photograph.
    EXPECT_FALSE(TakeDpnMainPhoto(*card, "Foto 1"));
    EXPECT_TRUE(card->GetFile("Main foto")->IsEmpty());
    // no main photograph yet: copied, the slot keeps its own
    SetPhoto(*card, "Foto 3", "treti");
    EXPECT_TRUE(TakeDpnMainPhoto(*card, "Foto 3"));
    EXPECT_EQ(Photo(*card, "Main foto"), "treti");
    EXPECT_EQ(Photo(*card, "Foto 3"), "treti");
    // a main photograph: the two swap
    SetPhoto(*card, "Foto 1", "prvni");
    EXPECT_TRUE(TakeDpnMainPhoto(*card, "Foto 1"));
    EXPECT_EQ(Photo(*card, "Main foto"), "prvni");
    // The slot receives the former main photograph, here the bytes copied earlier from "Foto 3".
    EXPECT_EQ(Photo(*card, "Foto 1"), "treti");
}

class DpnMapTest : public ::testing::Test {
protected:
    testsupport::HookGuard Guard;
    testsupport::TempDir Dir;
    // Must stay declared after Dir: members are built in order of declaration and this one takes
    // its path.
    testsupport::EnvGuard Registry{"VALMERO_REGISTRY_DIR", Dir.Path().c_str()};
    void SetSite(const std::string &text)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(os::RegistryStore::CreateKey(os::RegHive::CurrentUser, kDepositRegistryKey), 0);
        os::RegValue value;
        value.Type = os::REG_SZ;
        value.Data.assign(text.begin(), text.end());
        // The text is stored with its terminating zero, as is usual for REG_SZ data.
        value.Data.push_back(0);
        ASSERT_EQ(os::RegistryStore::SetValue(os::RegHive::CurrentUser, kDepositRegistryKey, "MapSite", value), 0);
    }
};

TEST_F(DpnMapTest, AddressHasPointDecimalsAndAnEncodedName)
{
    // a Czech numeric locale in the process must not give decimal commas
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "cs_CZ.utf8");
    Object card = NewCard();
    card->SetDouble("GPSLat", 50.08333);
    card->SetDouble("GPSLon", 14.41667);
    // x is the longitude and y the latitude, both with five decimals. Without a name on the card,
    // "Nemovitost" stands in.
    EXPECT_EQ(DpnMapAddress(*card),
              "https://mapy.cz/#x=14.41667&y=50.08333&z=16&t=s&d=user_14.41667%2C50.08333%2CNemovitost~_1");
    card->SetString("Nemovitost.Nazev", "Byt & dům #2"_cz);
    card->SetDouble("GPSLon", -0.5);
    SetSite("https://mapy.example/mapa/");
    // The site's closing slash is not doubled, while the default site above gets one added. The
    // name is encoded byte by byte from UTF-8, so "ů" becomes %C5%AF; a bare & or # would be read
    // as part of the address's own structure.
    EXPECT_EQ(DpnMapAddress(*card), "https://mapy.example/mapa/#x=-0.50000&y=50.08333&z=16&t=s&d=user_-0.50000%2C50.08333%2C"
                                    "Byt%20%26%20d%C5%AFm%20%232~_1");
    // The locale belongs to the whole process, so it is put back for the tests that follow. It was
    // kept as a string because a later setlocale call may overwrite the text behind the returned
    // pointer.
    std::setlocale(LC_NUMERIC, before.c_str());
    // no secure site address: the default
    for (const char *bad : {"http://mapy.example", "javascript:alert(1)", "https://a b", ""}) {
        // Each round overwrites the same value: a plain http address, another scheme, a blank
        // inside an https address, and an empty text.
        SetSite(bad);
        EXPECT_EQ(DpnMapSite(), "https://mapy.cz") << bad;
    }
}

}  // namespace dpncardtest
