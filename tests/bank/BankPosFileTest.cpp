// A bank ".pos" laid out as the original program writes it, built byte by byte: the first
// owner as an address, ownership sheets with their lists, protocols of both versions with an
// attachment set of the old form, a second-bank appraisal of version 0 the document does not
// know, and a building. It opens whole, and every converter gives its result.
#include "BankReview.h"
#include "../model/RecordBytes.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXList.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using recordbytes::TBytes;

std::string Cz(const char *utf8) { return std::string(Utf8ToQX(utf8).ToCharPtr()); }

// A record of the class and version with n item entries.
TBytes &Head(TBytes &b, const std::string &cls, uint16_t version, uint32_t items)
{
    return b.Text(cls).U16(version).U32(items);
}

TBytes &Byte(TBytes &b, const std::string &name, uint8_t value) { return b.Item(name, QX_BYTE).U8(value); }

// The attachments of a protocol: one source document with one set in the form before eight files.
void OldAttachments(TBytes &b)
{
    Head(b, "DC_YB_PODKLADY", 0, 1).List("Podklady", 1).Element();
    Head(b, "DC_YB_PODKLAD", 0, 2).String("Text", Cz("Fotodokumentace")).List("Soubory", 1).Element();
    Head(b, "DC_YB_SOUBOR", 0, 2).String("Titulek", Cz("Snímek"));
    b.Item("Soubor", QX_FILE).Text("dum.jpg").U32(3);
    b.B += "JPG";
}

std::string BankPos()
{
    TBytes b;
    b.U8(0).Text("KRT_TREVANKA");
    Head(b, "DC_REVIEW_DATA", 0, 8);
    b.String(Cz("Číslo odhadu"), "12/2009").Dword("Typ stavby", 0);
    b.Item("Typ nemovitosti", QX_WORD).U16(3);
    // the first owner is an address, as the original's new document has it
    b.List("Vlastnici", 1).Element();
    Head(b, "DC_ADRESA", 0, 1).String("Mesto", "Praha");
    b.List("Listy vlastnictvi", 2);
    for (const char *sheet : {"LV 12", "LV 300"}) {
        b.Element();
        Head(b, "DC_LV", 0, 3).Dword("Id", sheet[3] == '1' ? 1 : 2).String(Cz("Název"), sheet);
        b.List("Vlastnici", 1).Element();
        Head(b, "DC_LV_VLASTNIK", 0, 3).String("Nazev", Cz("Jan Novák")).Dword("Podil 1", 1).Dword("Podil 2", 2);
    }
    b.List("Protokoly", 2);
    // version 1 with its parcel number as a record
    b.Element();
    Head(b, "DC_YB_PROTOKOLY_ITEM", 1, 3).String(Cz("Číslo protokolu"), "1");
    b.Item(Cz("Parcelní číslo"), QX_DATAOBJECT);
    Head(b, "DC_PC", 0, 2).String("Kmen", "45").String("PC", "45");
    b.Item("Prilohy", QX_DATAOBJECT);
    OldAttachments(b);
    // version 0: the parcel number a text
    b.Element();
    Head(b, "DC_YB_PROTOKOLY_ITEM", 0, 3).String(Cz("Číslo protokolu"), "2").String(Cz("Parcelní číslo"), "123/4");
    b.Item("Prilohy", QX_DATAOBJECT);
    OldAttachments(b);
    // a second-bank appraisal of version 0 under an item this document does not declare
    b.Item("Varnesa", QX_DATAOBJECT);
    Head(b, "DC_YB_ODHAD", 0, 3).String(Cz("Parcelní číslo"), "7/1");
    Byte(b, Cz("Pobočka"), 2);
    b.Item(Cz("Místopis a rizika"), QX_DATAOBJECT);
    Head(b, "DC_YB_NALEZ", 0, 1);
    Byte(b, "RPZ", 3);
    // one building of the cost section
    b.Item("Objects", QX_BUNDLE).U16(0).U16(1).Text("TQXObject");
    b.U8(0).U8(0);
    Head(b, "DC_OBJECT", 0, 3).String("Name", Cz("Bytový dům")).String("Section id", "ObjektyTrevanka");
    b.Item("Methods", QX_BUNDLE).U16(0).U16(1).Text("TQXMethod");
    b.U8(1).U8(1).Text("TrevankaOb").Text("Vecna THU").U32(0);
    b.U32(0);         // second data: none
    b.U32(1);         // next part id
    b.U16(0).U16(0);  // no parts
    return b.B;
}

std::unique_ptr<TQXReview> Open(const std::string &bytes)
{
    TMemoryStream in;
    testsupport::FillStream(in, bytes);
    auto review = std::make_unique<TQXReview>();
    review->Read(in);
    return review;
}

TQXDataObject *Element(TQXList *list, uint16_t index)
{
    return list && index < list->GetSize() ? dynamic_cast<TQXDataObject *>(list->GetItem(index)) : nullptr;
}

class BankPosFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        GetBQReview();
    }
};

TEST_F(BankPosFileTest, OriginalLayoutOpensWhole)
{
    auto review = Open(BankPos());
    TQXDataObject &d = review->Data;
    EXPECT_EQ(review->Methodology, GetBQReview());
    EXPECT_EQ(QXToUtf8(d.GetString("Číslo odhadu"_cz)), "12/2009");
    EXPECT_EQ(d.GetWord("Typ nemovitosti"), 3);

    auto *owner = dynamic_cast<TQXDataClassObject *>(Element(d.GetList("Vlastnici"), 0));
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetDataClass()->GetDataClassId(), "DC_ADRESA");
    EXPECT_EQ(QXToUtf8(owner->GetString("Mesto")), "Praha");

    ASSERT_EQ(d.GetList("Listy vlastnictvi")->GetSize(), 2);
    TQXDataObject *second = Element(d.GetList("Listy vlastnictvi"), 1);
    EXPECT_EQ(QXToUtf8(second->GetString("Název"_cz)), "LV 300");
    EXPECT_EQ(QXToUtf8(Element(second->GetList("Vlastnici"), 0)->GetString("Nazev")), "Jan Novák");

    TQXList *protocols = d.GetList("Protokoly");
    ASSERT_EQ(protocols->GetSize(), 2);
    const std::pair<const char *, const char *> parcels[] = {{"45", "45"}, {"123", "123/4"}};
    for (uint16_t i = 0; i < 2; ++i) {
        TQXDataObject *p = Element(protocols, i);
        EXPECT_EQ(QXToUtf8(p->GetString("Parcelní číslo.Kmen"_cz)), parcels[i].first) << i;
        EXPECT_EQ(QXToUtf8(p->GetString("Parcelní číslo.PC"_cz)), parcels[i].second) << i;
        // the construction rows of a new protocol stay where the file had none
        EXPECT_EQ(p->GetList("Konstrukce")->GetSize(), 24) << i;
        TQXDataObject *set = Element(Element(p->GetList("Prilohy.Podklady"), 0)->GetList("Soubory"), 0);
        ASSERT_NE(set, nullptr) << i;
        EXPECT_EQ(QXToUtf8(set->GetString("Popis1")), "dum.jpg") << i;
        EXPECT_EQ(set->GetByte("Druh podkladu"), 23) << i;
        EXPECT_EQ(QXToUtf8(set->GetString("Titulek")), "Snímek") << i;
        TQXFile *file = set->GetFile("Soubor1");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::string(file->GetName().c_str()), "dum.jpg");
    }

    ASSERT_EQ(review->GetObjectCount(), 1);
    TQXObject *building = review->GetObject(0);
    EXPECT_EQ(building->Section, GetBQReview()->FindSectionByGroup("SG_OBJEKTY"));
    EXPECT_EQ(QXToUtf8(building->GetMethod(0)->Variant->Id), "Vecna THU");
    EXPECT_TRUE(building->GetMethod(0)->Used);
}

TEST_F(BankPosFileTest, SavedAgainItReadsTheSame)
{
    auto review = Open(BankPos());
    TMemoryStream out;
    review->Write(out);
    const std::string first = testsupport::StreamBytes(out);
    auto again = Open(first);
    TMemoryStream out2;
    again->Write(out2);
    EXPECT_EQ(testsupport::StreamBytes(out2), first);
}

TEST_F(BankPosFileTest, EveryTruncationFailsCleanly)
{
    const std::string bytes = BankPos();
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_ANY_THROW(Open(bytes.substr(0, cut))) << cut;
}

}  // namespace
