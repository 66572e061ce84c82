// A ".pos" file laid out as the older program wrote documents divided into parts: each part
// with its property address and its title-deed lists (owners, buildings, parcels), built
// byte by byte; it opens completely and its cadastre data reads into the identification
// classes.
#include "../model/ModelDoubles.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "RecordBytes.h"
#include "Streams.h"

#include <gtest/gtest.h>

namespace {

using recordbytes::TBytes;

// Converts a UTF-8 literal to the one-byte-per-letter text the file stores, so that the length
// Text writes counts converted bytes: "Říčany" takes 9 bytes in UTF-8 but is written with length
// 6.
std::string Cz(const char *utf8)
{
    const TQXString s = Utf8ToQX(utf8);
    return std::string(s.ToCharPtr(), s.Length());
}

// One part: its id, name, address, one owner, one building and two parcels.
void Part(TBytes &b, uint32_t id, const char *name, const char *street, uint32_t parcel)
{
    b.Text("TQXPart").U8(0);
    // Head's number must match the entries that follow, or the reader takes later bytes for
    // something else. The six are Id, Název, Nemovitost, Vlastnici, Stavby and Pozemky, the last
    // four written by the statements below.
    b.Head("DC_PART", 6).Dword("Id", id).String(Cz("Název"), Cz(name));
    b.Item("Nemovitost", QX_DATAOBJECT)
        .Head("DC_ADRESA", 4)
        .String("Ulice", Cz(street))
        .String("CP", "1520")
        .String("PSC", "25101")
        .String("Mesto", Cz("Říčany"));
    // The owner's third entry, Vlastnik, comes with the next statement. A list element carries the
    // class name from Element before its record, while a nested object such as Nemovitost starts
    // directly with Head.
    b.List("Vlastnici", 1).Element().Head("DC_LV_VLASTNIK", 3).Dword("Podil 1", 1).Dword("Podil 2", 2);
    b.Item("Vlastnik", QX_DATAOBJECT).Head("DC_ADRESA", 2).String("Jmeno", "Jan").String("Prijmeni", Cz("Král"));
    b.List("Stavby", 1).Element().Head("DC_LV_STAVBA", 2).Dword("Index", 1).String("CP", "1520");
    b.List("Pozemky", 2);
    // With parcel 120 the loop writes PCKmen 120 with Vymera 500, then 121 with 501. An empty
    // PCPoddeleni still gets its entry, with length 0, which keeps the count at 4.
    for (uint32_t i = 0; i < 2; ++i)
        b.Element().Head("DC_LV_POZEMEK", 4).Dword("Index", 10 + i).String("PCKmen", std::to_string(parcel + i))
            .String("PCPoddeleni", i ? "2" : "").Dword("Vymera", 500 + i);
}

TEST(PosudekPartsFixtureTest, DocumentOfTwoPartsWithTheirDeedsOpensCompletely)
{
    // The stream refers to the methodology and the data classes by name, so both are registered
    // before anything is read.
    doubles::Trevanka();
    RegisterModel();
    TBytes b;
    b.U8(0).Text("KRT_TREVANKA");
    b.Head("DC_REVIEW_DATA", 2).Item("Druh casti", QX_BYTE).U8(2).String(Cz("Číslo odhadu"), "7/2026");
    b.Head("DC_STATIC_DATA_TREVANKA", 1).Dword("Verze", 7);
    b.U32(2);            // NextPartId
    // A zero and the count, the same two numbers that List writes, but with no item entry before
    // them.
    b.U16(0).U16(2);     // the parts list
    Part(b, 0, "Dům", "Komenského", 120);
    Part(b, 1, "Zahrada", "Ke Stráni", 340);

    TMemoryStream stream;
    stream.WriteBuffer(b.B.data(), int64_t(b.B.size()));
    stream.SetPosition(0);
    TQXReview review;
    review.Read(stream);
    EXPECT_EQ(stream.Position(), stream.Size()) << "the whole file is read";
    EXPECT_EQ(review.Methodology, doubles::Trevanka());
    EXPECT_EQ(review.NextPartId, 2u);
    EXPECT_TRUE(review.IsPartitioned());
    ASSERT_EQ(review.Parts.GetSize(), 2);
    // The parcel column is the second parcel of each part, one above the number given to Part: 120
    // gives "121".
    struct Expected {
        const char *name, *address, *parcel;
    } expected[] = {{"Dům", "Komenského 1520, 25101 Říčany", "121"}, {"Zahrada", "Ke Stráni 1520, 25101 Říčany", "341"}};
    for (uint16_t i = 0; i < 2; ++i) {
        auto *part = dynamic_cast<TQXPart *>(review.Parts.GetItem(i));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Review, &review);
        EXPECT_EQ(QXToUtf8(part->Data.GetString("Název"_cz)), expected[i].name);
        TQXDataObject *address = part->Data.GetDataObject("Nemovitost");
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(dynamic_cast<TQXDataClassObject *>(address)->GetDataClass(), GetAdresaClass());
        EXPECT_EQ(QXToUtf8(FormatAddress(address)), expected[i].address);
        EXPECT_EQ(QXToUtf8(address->GetString("Stat")), "ČR") << "items the file omits keep their initial values";
        TQXList *owners = part->Data.GetList("Vlastnici");
        ASSERT_EQ(owners->GetSize(), 1);
        auto *owner = dynamic_cast<TQXDataObject *>(owners->GetItem(0));
        EXPECT_EQ(QXToUtf8(FormatOwnerName(owner->GetDataObject("Vlastnik"))), "Jan Král");
        EXPECT_EQ(owner->GetDword("Podil 2"), 2u);
        EXPECT_EQ(part->Data.GetList("Stavby")->GetSize(), 1);
        TQXList *parcels = part->Data.GetList("Pozemky");
        ASSERT_EQ(parcels->GetSize(), 2);
        auto *second = dynamic_cast<TQXDataObject *>(parcels->GetItem(1));
        EXPECT_EQ(QXToUtf8(second->GetString("PCKmen")), expected[i].parcel);
        EXPECT_EQ(second->GetDword("Vymera"), 501u);
        // IsUsed is not among the four items written for a parcel, so true comes from the class's
        // initial values.
        EXPECT_TRUE(second->GetBool("IsUsed"));
    }
    EXPECT_EQ(review.GetPartName(1), Utf8ToQX("Zahrada"));
}

}  // namespace
