// The bank's report-data preparation against the shipped territorial register: which sheet
// names the property's territory for each "Multi LV", what the register gives the output and
// the document, what an unknown territory and a document without sheets keep; preparing twice
// leaves the document as preparing once.
#include "BankHouses.h"
#include "KatastrData.h"
#include "Lexikon.h"
#include "PrepareData.h"
#include "SpzAppraisals.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace prepareregistertest {

using bankhouses::AddRow;

class PrepareRegisterTest : public ::testing::Test {
protected:
    PrepareRegisterTest()
    {
        bankhouses::Register();
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>()); });
    }

    void NewDocument()
    {
        Review = std::make_unique<TQXReview>(GetBQReview());
        TQXDataObject &d = Review->Data;
        d.GetList("Listy vlastnictvi")->Clear();
        d.GetList("Vlastnici")->Clear();
        d.SetWord("Typ nemovitosti", 0);
        d.SetString("Ulice", "Zadaná"_cz);
        d.SetString("Nemovitost.PSC", "11000");
        d.SetDword("Kód KU"_cz, 600016);  // Abertamy, as the user typed it
    }

    // A sheet of the territory with an owner (spouses: two) and one parcel or building.
    TQXDataObject *Sheet(const char *name, uint32_t territory, const char *street, bool building, bool used,
                         uint32_t ownership)
    {
        TQXDataObject *sheet = AddRow(Review->Data, "Listy vlastnictvi");
        sheet->SetString("Název"_cz, name);
        sheet->SetDword("Kód KU"_cz, territory);
        sheet->SetString("Ulice", street);
        sheet->SetString("ČO"_cz, "7");
        TQXDataObject *owner = AddRow(*sheet, "Vlastnici");
        owner->SetDword("TypVlastnictviCode", ownership);
        owner->SetString("Vlastnik.Prijmeni", name);
        owner->SetString("Vlastnik 2.Prijmeni", "Druhá"_cz);
        TQXDataObject *item = AddRow(*sheet, building ? "Stavby" : "Pozemky");
        item->SetBool("IsUsed", used);
        item->SetString(building ? "CPAll" : "PCKmen", "12");
        return sheet;
    }

    std::string DocumentBytes()
    {
        TMemoryStream stream;
        Review->Write(stream);
        return testsupport::StreamBytes(stream);
    }

    testsupport::HookGuard Guard;
    spzappraisals::FixedClock Clock;  // the register's names in force on 15 June 2026
    std::unique_ptr<TQXReview> Review;
};

TEST_F(PrepareRegisterTest, TerritoryByMultiLvAndSheets)
{
    enum Sheets { None, ParcelsThenBuilding, UnknownTerritory, UnusedBuilding };
    const struct {
        const char *name;
        Sheets sheets;
        uint8_t multi;
        // the output's region, district, municipality, cadastral area; the document's code,
        // street, postcode, sheets and owners afterwards
        const char *region, *district, *municipality, *area;
        uint32_t code;
        const char *street, *postcode, *all;
        uint16_t owners;
    } cases[] = {
        {"one sheet of two", ParcelsThenBuilding, 0, "Karlovarský kraj"_cz, "Karlovy Vary", "Abertamy", "Abertamy",
         600016, "Horní"_cz, "36235", "LV 1", 1},
        {"the document's territory", ParcelsThenBuilding, 1, "Jihomoravský kraj"_cz, "Brno-venkov", "Kuřim"_cz,
         "Kuřim"_cz, 677655, "Zadaná"_cz, "66434", "LV 1, LV 2", 3},
        {"the building's sheet", ParcelsThenBuilding, 2, "Jihomoravský kraj"_cz, "Brno-venkov", "Kuřim"_cz,
         "Kuřim"_cz, 677655, "Palackého"_cz, "66434", "LV 1, LV 2", 3},
        {"an unused building", UnusedBuilding, 2, "Karlovarský kraj"_cz, "Karlovy Vary", "Abertamy", "Abertamy",
         600016, "Horní"_cz, "36235", "LV 1, LV 2", 3},
        // the register knows no such territory: nothing of it is written, the postcode stays
        {"unknown territory", UnknownTerritory, 2, "", "", "", "", 999999, "Neznámá"_cz, "11000", "LV 9", 1},
        // no sheet names a territory: the lexicon is not asked, the document keeps its own
        {"no sheets", None, 0, "", "", "", "", 600016, "Zadaná"_cz, "11000", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        TQXDataObject &d = Review->Data;
        if (c.multi == 1)
            d.SetDword("Kód KU"_cz, 677655);
        if (c.sheets == ParcelsThenBuilding || c.sheets == UnusedBuilding) {
            Sheet("LV 1", 600016, "Horní"_cz, false, true, 1);
            Sheet("LV 2", 677655, "Palackého"_cz, true, c.sheets == ParcelsThenBuilding, 2);
        }
        if (c.sheets == UnknownTerritory)
            Sheet("LV 9", 999999, "Neznámá"_cz, true, true, 1);
        d.SetByte("Multi LV", c.multi);
        std::unique_ptr<TQXDataObject> o(Review->PrepareData());
        ASSERT_TRUE(o);
        EXPECT_EQ(QXToUtf8(o->GetString("Kraj txt")), QXToUtf8(TQXString(c.region)));
        EXPECT_EQ(QXToUtf8(o->GetString("Okres txt")), QXToUtf8(TQXString(c.district)));
        EXPECT_EQ(QXToUtf8(o->GetString("Obec txt")), QXToUtf8(TQXString(c.municipality)));
        EXPECT_EQ(QXToUtf8(o->GetString("Ku txt")), QXToUtf8(TQXString(c.area)));
        EXPECT_EQ(d.GetDword("Kód KU"_cz), c.code);
        EXPECT_EQ(QXToUtf8(d.GetString("Ulice")), QXToUtf8(TQXString(c.street)));
        EXPECT_EQ(QXToUtf8(d.GetString("Nemovitost.PSC")), c.postcode);
        EXPECT_EQ(QXToUtf8(d.GetString("LVAll")), c.all);
        EXPECT_EQ(d.GetList("Vlastnici")->GetSize(), c.owners);

        const std::string once = DocumentBytes();
        std::unique_ptr<TQXDataObject>(Review->PrepareData());
        EXPECT_EQ(DocumentBytes(), once);
    }
}

}  // namespace prepareregistertest
