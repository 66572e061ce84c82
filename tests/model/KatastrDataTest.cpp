// Cadastre identification data: text forms of names and addresses, the parcel-building links
// of a document and which title deeds count, the property-type groups and the small
// selection helpers.
#include "../model/ModelDoubles.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The registry frees the methodologies' default data at exit, so the suite's doubles must
// exist before the registry that the first registration makes.
struct RegistryAfterDoubles : ::testing::Environment {
    // Function-local statics are destroyed in the reverse order of their construction, which is
    // why this runs before any test can make the registry.
    void SetUp() override { doubles::Trevanka(); }
};
// The initialiser of this global adds the environment before the tests start. GoogleTest takes
// ownership of it, so nothing here deletes it, and the pointer itself is never read.
[[maybe_unused]] auto *const registryOrder = ::testing::AddGlobalTestEnvironment(new RegistryAfterDoubles);

TQXDataClassObject Address(const std::map<std::string, std::string> &items)
{
    // Registering here lets the plain tests without a fixture use the address class in any order,
    // or alone.
    RegisterKatastrData();
    TQXDataClassObject a(GetAdresaClass());
    // The map is walked in the order of its keys, not as the case lists them, so the order in an
    // expected text comes from the formatter alone.
    for (const auto &[name, value] : items)
        a.SetString(name.c_str(), Utf8ToQX(value));
    return a;
}

TEST(KatastrDataTest, TextFormsOfNamesAndAddresses)
{
    using F = TQXString (*)(TQXDataObject *);
    // as the exports write it (the postal code as stored) and as a report prints it
    const F stored = [](TQXDataObject *a) { return FormatAddress(a); };
    // A function pointer carries no default arguments, so the forms with a second parameter are
    // wrapped in lambdas that capture nothing and therefore convert to F. The printed form puts a
    // space after the third digit of a five-digit code: "11000" becomes "110 00". "6020" is too
    // short, "602 00" has its space already, and "SK-81" has five characters but not five digits,
    // so these stay as stored.
    const F printed = [](TQXDataObject *a) { return FormatAddress(a, true); };
    const F storedCity = [](TQXDataObject *a) { return FormatPostalCity(a); };
    const F printedCity = [](TQXDataObject *a) { return FormatPostalCity(a, true); };
    struct Case {
        const char *what;
        F format;
        std::map<std::string, std::string> items;
        const char *expected;
    } cases[] = {
        {"town and postcode only", stored, {{"Mesto", "Praha"}, {"PSC", "11000"}}, "Praha, 11000"},
        {"street, both numbers, postcode, town", stored,
         {{"Ulice", "Dlouhá"}, {"CP", "12"}, {"CO", "3"}, {"PSC", "11000"}, {"Mesto", "Praha"}}, "Dlouhá 12 / 3, 11000 Praha"},
        {"street without postcode", stored, {{"Ulice", "Dlouhá"}, {"CO", "3"}, {"Mesto", "Praha"}}, "Dlouhá 3, Praha"},
        {"street line without street", &FormatStreetLine, {{"Mesto", "Lhota"}, {"CP", "7"}}, "Lhota 7"},
        {"firm without person", &FormatOwnerName, {{"Spolecnost", "Stavby a.s."}}, "Stavby a.s."},
        {"firm and person", &FormatOwnerName, {{"Spolecnost", "Stavby a.s."}, {"Prijmeni", "Novák"}}, "Stavby a.s., Novák"},
        {"person with title, title after unused", &FormatPersonName,
         {{"Titul pred", "Ing."}, {"Jmeno", "Eva"}, {"Prijmeni", "Malá"}, {"Titul za", "Ph.D."}}, "Ing. Eva Malá"},
        {"postcode and town", storedCity, {{"PSC", "60200"}, {"Mesto", "Brno"}}, "60200 Brno"},
        {"e-mail only", &FormatContacts, {{"Email", "a@b.cz"}}, "e-mail: a@b.cz"},
        {"phone and e-mail", &FormatContacts, {{"Telefon", "123"}, {"Email", "a@b.cz"}}, "tel.: 123, e-mail: a@b.cz"},
        {"nothing", stored, {}, ""},
        {"printed: town and postcode", printed, {{"Mesto", "Praha"}, {"PSC", "11000"}}, "Praha, 110 00"},
        {"printed: street, postcode, town", printed, {{"Ulice", "Dlouhá"}, {"CP", "12"}, {"PSC", "60200"}, {"Mesto", "Brno"}},
         "Dlouhá 12, 602 00 Brno"},
        {"printed: spaced already", printedCity, {{"PSC", "602 00"}, {"Mesto", "Brno"}}, "602 00 Brno"},
        {"printed: not five digits", printedCity, {{"PSC", "6020"}, {"Mesto", "Brno"}}, "6020 Brno"},
        {"printed: letters", printedCity, {{"PSC", "SK-81"}, {"Mesto", "Bratislava"}}, "SK-81 Bratislava"},
    };
    for (const Case &c : cases) {
        TQXDataClassObject a = Address(c.items);
        EXPECT_EQ(QXToUtf8(c.format(&a)), c.expected) << c.what;
    }
    EXPECT_EQ(QXToUtf8(FormatAddress(nullptr)), "");
    // Only the street and the part of the town vary; the town "Praha", the number "5", the empty
    // second number and the postal code stay fixed.
    const auto parts = [](const char *street, const char *part) {
        return QXToUtf8(FormatAddressParts(Utf8ToQX(street), "Praha", Utf8ToQX(part), "5", "", "11000"));
    };
    // With a street, the part follows the town after a dash. Without one, the part takes the
    // street's place before the number and is not repeated. A part equal to the town is dropped,
    // so "Praha - Praha" does not appear.
    EXPECT_EQ(parts("Dlouhá", "Staré Město"), "Dlouhá 5, 11000 Praha - Staré Město");
    EXPECT_EQ(parts("", "Staré Město"), "Staré Město 5, 11000 Praha");
    EXPECT_EQ(parts("Dlouhá", "Praha"), "Dlouhá 5, 11000 Praha");
}

// A document with two title deeds: building 1 and parcels 10, 11 on the first, building 2
// and parcel 20 on the second.
class KatastrLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterKatastrData();
        static DataItem items[] = {
            {"Listy vlastnictvi", QX_LIST, GetLvClass(), 0, 0, true, nullptr},
            {"Vazby", QX_LIST, GetLvVazbaClass(), 0, 0, true, nullptr},
            {"Multi LV", QX_BYTE, {}, 0, 0, true, nullptr},
            {},
        };
        // The class and its item table are made once, by the first test that gets here, and shared
        // by the later ones. They come after RegisterKatastrData because the table asks for the
        // deed and link classes.
        static TQXDataClass cls("DC_KATASTR_TEST_DOC", 0, items);
        doc = std::make_unique<TQXDataClassObject>(&cls);
        // With 0 only the first deed counts; with 1 the second is searched too, as the table in
        // OnlyTheDeedsThatCountAreSearched shows.
        doc->SetByte("Multi LV", 0);
        AddDeed({1}, {10, 11});
        AddDeed({2}, {20});
    }

    void AddDeed(std::vector<uint32_t> buildings, std::vector<uint32_t> parcels)
    {
        auto *deed = TQXDataClassObject::CreateDCO(GetLvClass());
        for (uint32_t b : buildings) {
            auto *e = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_STAVBA"));
            // "Index" is the number that the links refer to, so the values given to AddDeed are
            // the ones used in "IdxStavba" and "IdxParcela".
            e->SetDword("Index", b);
            deed->GetList("Stavby")->Insert(e);
        }
        for (uint32_t p : parcels) {
            auto *e = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
            e->SetDword("Index", p);
            deed->GetList("Pozemky")->Insert(e);
        }
        doc->GetList("Listy vlastnictvi")->Insert(deed);
    }

    std::vector<std::pair<uint32_t, uint32_t>> Links()
    {
        // The pairs are returned in list order, building first, so a comparison checks the number
        // of links and their order as well as their content.
        std::vector<std::pair<uint32_t, uint32_t>> out;
        TQXList *l = doc->GetList("Vazby");
        for (uint16_t i = 0; i < l->GetSize(); ++i) {
            auto *e = dynamic_cast<TQXDataObject *>(l->GetItem(i));
            out.emplace_back(e->GetDword("IdxStavba"), e->GetDword("IdxParcela"));
        }
        return out;
    }

    std::unique_ptr<TQXDataClassObject> doc;
};

TEST_F(KatastrLinksTest, AParcelStandsUnderOneBuilding)
{
    using L = std::vector<std::pair<uint32_t, uint32_t>>;
    SetParcelBuildingLink(doc.get(), 1, 10);
    SetParcelBuildingLink(doc.get(), 1, 10);
    EXPECT_EQ(Links(), (L{{1, 10}})) << "the same pair twice leaves one link";
    // Parcel 10 already stands under building 1. A second link beside the old one would give two
    // buildings for one parcel, so the old one has to go.
    SetParcelBuildingLink(doc.get(), 2, 10);
    EXPECT_EQ(Links(), (L{{2, 10}})) << "the parcel moves to the other building";
    SetParcelBuildingLink(doc.get(), 1, 10);
    SetParcelBuildingLink(doc.get(), 1, 11);
    // Parcel 20 is on the other deed and parcel 30 on none: setting a link does not check the
    // deeds, only the searches do.
    SetParcelBuildingLink(doc.get(), 1, 20);
    SetParcelBuildingLink(doc.get(), 2, 30);
    // The links of building 1 lie next to each other here. A loop that removes an entry and still
    // moves its index on would skip the neighbour and leave one of them behind.
    RemoveBuildingLinks(doc.get(), 1);
    EXPECT_EQ(Links(), (L{{2, 30}})) << "all three links of the building, adjacent ones included";
    RemoveParcelLinks(doc.get(), 30);
    EXPECT_TRUE(Links().empty());
}

TEST_F(KatastrLinksTest, OnlyTheDeedsThatCountAreSearched)
{
    SetParcelBuildingLink(doc.get(), 1, 11);
    SetParcelBuildingLink(doc.get(), 2, 20);
    SetParcelBuildingLink(doc.get(), 9, 10);  // a building on no deed
    struct Case {
        uint8_t multi;
        // The fields are 64 bits wide and signed, so -1 for "not found" cannot be mistaken for a
        // 32-bit index. Parcel 20 is linked to building 2, which is on the second deed: -1 while
        // only the first counts, 2 once both do. Parcel 10 is linked to building 9, which is on no
        // deed, so it gives -1 in both rows.
        int64_t buildingOf20, buildingOf11, buildingOf10, parcelOf2, parcelOf1;
    } cases[] = {
        {0, -1, 1, -1, -1, 11},
        {1, 2, 1, -1, 20, 11},
    };
    for (const Case &c : cases) {
        doc->SetByte("Multi LV", c.multi);
        EXPECT_EQ(FindBuildingOfParcel(doc.get(), 20), c.buildingOf20) << int(c.multi);
        EXPECT_EQ(FindBuildingOfParcel(doc.get(), 11), c.buildingOf11) << int(c.multi);
        EXPECT_EQ(FindBuildingOfParcel(doc.get(), 10), c.buildingOf10) << int(c.multi);
        EXPECT_EQ(FindParcelOfBuilding(doc.get(), 2), c.parcelOf2) << int(c.multi);
        EXPECT_EQ(FindParcelOfBuilding(doc.get(), 1), c.parcelOf1) << int(c.multi);
    }
}

TEST(KatastrDataTest, PropertyTypeGroupsAndSelectionHelpers)
{
    TQXReview bank(doubles::Trevanka());
    const std::pair<uint32_t, int> groups[] = {{1, 2}, {107, 2}, {3, 4}, {1031, 4}, {104, 5}, {105, 7},
                                               {50, 6}, {72, 6}, {150, 6}, {99, 8}, {73, 1}, {0, 1}};
    // 72 gives group 6 and 73 gives 1, so a change to the limits between them shows here. Code 0
    // also ends in group 1.
    for (const auto &[code, group] : groups)
        EXPECT_EQ(GetPropertyTypeGroup(&bank, code), group) << code;
    TQXReview other(doubles::Second());
    // The groups belong to the bank methodology: under the other one, code 1 gives 0 instead of 2,
    // the same as with no document at all.
    EXPECT_EQ(GetPropertyTypeGroup(&other, 1), 0);
    EXPECT_EQ(GetPropertyTypeGroup(nullptr, 1), 0);
    EXPECT_EQ(CountFarmlandParcels(nullptr), 0u);

    EXPECT_EQ(IndexToBitMask(0), 1);
    // Index 18 is the last one accepted: 1 shifted left by 18 is 0x40000. Index 19 and negative
    // ones return -1 instead of a mask.
    EXPECT_EQ(IndexToBitMask(18), 0x40000);
    EXPECT_EQ(IndexToBitMask(19), -1);
    EXPECT_EQ(IndexToBitMask(-1), -1);

    // In the source table a null text marks the end; in the items made from it the end is marked
    // by the id SEL_TABLE_END.
    static const TSelPair pairs[] = {{"jedna", 1}, {"dvě", 2}, {nullptr, 0}};
    auto plain = MakeSelItems(pairs);
    EXPECT_EQ(plain[0].id, 1);
    EXPECT_STREQ(plain[1].text, "dvě");
    EXPECT_EQ(plain[2].id, SEL_TABLE_END);
    auto withUnassigned = MakeSelItemsWithUnassigned(pairs);
    EXPECT_EQ(withUnassigned[0].id, -1);
    EXPECT_EQ(QXToUtf8(withUnassigned[0].text), "Nezařazeno");
    EXPECT_EQ(withUnassigned[1].id, 1);
    // The unassigned entry comes first and moves the others up by one, so the two pairs stand at 1
    // and 2 and the end mark at 3.
    EXPECT_EQ(withUnassigned[3].id, SEL_TABLE_END);
    EXPECT_EQ(MakeSelItems(nullptr), nullptr);
}

TEST(KatastrDataTest, InitialValuesOfTheDeedClasses)
{
    RegisterKatastrData();
    TQXDataClassObject deed(GetLvClass());
    // Nothing has been written to this object, so the values read here are the ones its class
    // gives a new deed.
    EXPECT_EQ(deed.GetDword("Id"), 1u);
    EXPECT_DOUBLE_EQ(deed.GetDouble("Koeficient K5"), 1.0);
    EXPECT_EQ(deed.GetDword("Obec"), 554782u);
    EXPECT_EQ(deed.GetDword("Kód KU"_cz), 727121u);
    EXPECT_EQ(deed.GetByte("Region"), 11);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_LV")->GetCount(), 45u);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_LV_VAZBA")->GetVersion(), 1);
    TQXDataClassObject owner(TQXDataClass::FindDataClass("DC_LV_VLASTNIK"));
    // The nested object must come with the new owner; the check stops the test because the next
    // line reads a value through it.
    ASSERT_NE(owner.GetDataObject("Vlastnik"), nullptr);
    EXPECT_EQ(QXToUtf8(owner.GetString("Vlastnik.Stat")), "ČR");
    TQXDataClassObject unit(TQXDataClass::FindDataClass("DC_LV_JEDNOTKA"));
    EXPECT_EQ(unit.GetDword("SPodil P2"), 1u);
    EXPECT_TRUE(unit.GetBool("SPodil dtto"));
}

}  // namespace
