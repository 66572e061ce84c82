// Old Agrovia land files: the reader on synthetic files (good, damaged, of newer versions) and
// their conversion into a new appraisal of a small test methodology.
#include "AgroviaCompat.h"
#include "LandTestMethodology.h"

#include "../rules/RulesTestSupport.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXCore.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichTextStore.h"
#include "QXStream.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using landtest::Methodology;

// ---- writing a synthetic file ----

void Str(TStream &s, const char *text)
{
    ::Write(s, TQXString(text));
}

// Holds the parcel values that vary between test cases; OldMethod fills the remaining items with
// constants. Vymera is a double here although the converted parcel stores a whole number, which
// lets the tests show how fractions are dropped.
struct TOldParcel {
    const char *PC;
    double Vymera;
    uint16_t Stari;
    uint8_t Srazka;
};

// One method of the file: its descriptor and variant and the old parcels of its "Pozemky".
TQXMethod *OldMethod(const char *descriptor, const char *variant, const std::vector<TOldParcel> &parcels)
{
    auto *m = new TQXMethod();
    m->Descriptor = TQXRegReviewHierarchy::FindMethodDesc(descriptor);
    m->SetVariant(TQXRegReviewHierarchy::FindVariant(variant));
    m->Data.SetString("Poznamka", descriptor);
    auto *list = new TQXList;
    for (const TOldParcel &p : parcels) {
        // Parcels are created under the current class name, since no class is registered under the
        // old one. WriteFile puts the old name into the finished bytes afterwards.
        auto *old = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ZC_VINICE_VYNOS_POZEMEK_ZP_OLD"));
        old->SetString("PC", p.PC);
        old->SetDouble("Vymera", p.Vymera);
        old->SetWord("Stari", p.Stari);
        old->SetByte("Srazka", p.Srazka);
        // These three values are the same for each parcel. The reader test looks for Spon 4, and
        // the conversion test expects 12.5 and 1000 again as "JC" and "CenaC".
        old->SetByte("Spon", 4);
        old->SetDouble("JCPV", 12.5);
        old->SetDouble("Cena", 1000);
        list->Insert(old);
    }
    m->Data.SetList("Pozemky", list);
    return m;
}

// The defaults describe a file that the reader accepts and that converts into a document. A test
// changes the one field it is about, so a refusal can be traced to that field.
struct TAgvFile {
    uint8_t Version = 0;
    const char *Methodology = "MRuv Agrovia";
    const char *Lv = "1234, 567";
    int Alternatives = 1;
    uint8_t AlternativeVersion = 0;
    int Objects = 3;
    uint8_t ObjectVersion = 1;
    bool OldVineyardName = true;  // the parcels under the old program's class name
};

// The size is passed explicitly because the bytes contain zeros, at which a plain C string would
// end.
std::string Bytes(TMemoryStream &s)
{
    return std::string(static_cast<const char *>(s.Memory()), static_cast<size_t>(s.Size()));
}

// Writes the layout the reader expects, in this order: version, methodology name, document data,
// static data, a zero word, then the counted alternatives. Each alternative carries its class
// name, version, data, another zero word and its counted objects, and each object ends with its
// list of methods. A change of the order or of a field's width here makes the reader tests fail.
std::string WriteFile(const TAgvFile &file)
{
    // The test methodology must exist before the first FindDataClass below, which looks up classes
    // by name. This is the function from landtest, not the name stored in the layout.
    Methodology();
    TMemoryStream s;
    ::Write(s, file.Version);
    Str(s, file.Methodology);
    TQXDataClassObject review(TQXDataClass::FindDataClass("DC_REVIEW_DATA_ZP"));
    review.SetString("Číslo posudku"_cz, "17/2009");
    review.SetString("Číslo dokladu"_cz, "D-5");
    review.SetString("Datum zaměření"_cz, "3.4.2009");
    review.SetByte("Počet vyhotovení"_cz, 3);
    review.SetString("LV", file.Lv);
    review.SetDword("Kód KU"_cz, 600003);
    TQXRichTextStore nalez;
    nalez.SetRtf("{\\rtf1 Nalez}");
    review.SetRichText("Nález"_cz, &nalez);
    review.Write(s);
    TQXDataClassObject(TQXDataClass::FindDataClass("DC_STATIC_DATA_ZP")).Write(s);
    ::Write(s, uint16_t{0});
    ::Write(s, static_cast<uint16_t>(file.Alternatives));
    for (int a = 0; a < file.Alternatives; ++a) {
        Str(s, "TQXAlternative");
        ::Write(s, file.AlternativeVersion);
        TQXDataClassObject alternative(TQXDataClass::FindDataClass("DC_ALTERNATIVE"));
        alternative.SetString("Name", "Varianta A");
        alternative.Write(s);
        ::Write(s, uint16_t{0});
        ::Write(s, static_cast<uint16_t>(file.Objects));
        for (int o = 0; o < file.Objects; ++o) {
            Str(s, "TQXObject");
            ::Write(s, file.ObjectVersion);
            ::Write(s, uint8_t{1});
            TQXDataClassObject object(TQXDataClass::FindDataClass("DC_OBJECT"));
            object.SetString("Name", ("Vinice " + std::to_string(o + 1)).c_str());
            object.Write(s);
            TQXList methods;
            // The parcel numbers cover the ways of splitting at a slash: one slash, two slashes,
            // nothing before the slash and no slash at all. The areas 1234.9 and 0.5 test the loss
            // of the fraction.
            methods.Insert(OldMethod("AGV_TEST_VINICE_D", "AGV_TEST_VINICE_V",
                                     {{"123/4", 1234.9, 12, 15}, {"1/2/3", 10, 1, 0}, {"/5", 1, 1, 0}, {"77", 0.5, 1, 0}}));
            // The second method has parcels of the same class but another descriptor, so the
            // import test can show that the conversion is limited to the vineyard method.
            methods.Insert(OldMethod("AGV_TEST_SAD_D", "AGV_TEST_SAD_V", {{"9", 1, 1, 0}}));
            methods.Write(s);
        }
    }
    std::string bytes = Bytes(s);
    // A name is stored as a four-byte length, low byte first, followed by its text, so both have
    // to change together: 0x21 is 33 characters, 0x1a is 26. The replacement covers the orchard's
    // parcels too, as they share the class.
    if (file.OldVineyardName) {
        // the old program stored the vineyard parcels under a name no current class bears
        const std::string now = std::string("\x21\0\0\0", 4) + "DC_ZC_VINICE_VYNOS_POZEMEK_ZP_OLD";
        const std::string old = std::string("\x1a\0\0\0", 4) + "DC_ZC_VINICE_VYNOS_POZEMEK";
        // Searching on from the same position is enough, because the shorter name put there cannot
        // match the longer one again.
        for (size_t at = bytes.find(now); at != std::string::npos; at = bytes.find(now, at))
            bytes.replace(at, now.size(), old);
    }
    return bytes;
}

TAgroviaFile Read(const std::string &bytes)
{
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so without this step the reader would find no bytes.
    s.SetPosition(0);
    return ReadAgroviaFile(s);
}

// Turns the outcome of a read into one string, so that a table can hold successes and failures
// alike: the exception's message, or "(read)" when nothing was thrown.
std::string ReadError(const std::string &bytes)
{
    try {
        Read(bytes);
    } catch (const Exception &e) {
        return QXToUtf8(e.Message());
    }
    return "(read)";
}

// Converts to UTF-8 so that the expected texts can be written as ordinary literals of this source.
std::string Text(const TQXString &t)
{
    return QXToUtf8(t);
}

TEST(AgroviaCompatTest, ReadsTheFileWithTheOldVineyardParcels)
{
    TAgroviaFile file = Read(WriteFile({}));
    EXPECT_EQ(Text(file.ReviewData->GetString("Číslo posudku"_cz)), "17/2009");
    EXPECT_EQ(file.ReviewData->GetByte("Region"), 11);  // not in the file: the class default
    EXPECT_EQ(file.ReviewData->GetDword("Obec"), 554782u);
    ASSERT_EQ(file.Alternatives->GetSize(), 1);
    auto *alternative = dynamic_cast<TQXAlternative *>(file.Alternatives->GetItem(0));
    ASSERT_TRUE(alternative);
    EXPECT_EQ(Text(alternative->Data->GetString("Name")), "Varianta A");
    ASSERT_EQ(alternative->Objects->GetSize(), 3);
    // At this stage an object is still a plain data record with its methods in a bundle. It
    // becomes a TQXObject in the conversion, which the import tests below check.
    auto *object = dynamic_cast<TQXDataClassObject *>(alternative->Objects->GetItem(0));
    TQXList *methods = object->GetBundle("Methods");
    ASSERT_TRUE(methods);
    ASSERT_EQ(methods->GetSize(), 2);
    auto *method = dynamic_cast<TQXMethod *>(methods->GetItem(0));
    TQXList *parcels = method->Data.GetList("Pozemky");
    ASSERT_EQ(parcels->GetSize(), 4);
    auto *parcel = dynamic_cast<TQXDataClassObject *>(parcels->GetItem(0));
    // The bytes hold the old 26-character name, yet the parcel comes out under the registered
    // class. The reader therefore has to translate the name while it reads.
    EXPECT_STREQ(parcel->GetDataClass()->GetDataClassId(), "DC_ZC_VINICE_VYNOS_POZEMEK_ZP_OLD");
    EXPECT_EQ(parcel->GetByte("Spon"), 4);
    // outside the import no class answers to the old name
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_ZC_VINICE_VYNOS_POZEMEK"), nullptr);
    // The translation must end with the read. If it stayed in force, later lookups of the old name
    // would succeed as well.
    EXPECT_EQ(DataClassAliases, nullptr);
}

TEST(AgroviaCompatTest, RefusesOtherFilesDamagedBytesAndUnknownVersions)
{
    const std::string good = WriteFile({});
    TAgvFile zeroObjects;
    zeroObjects.Objects = 0;
    TAgvFile version2;
    version2.ObjectVersion = 2;
    TAgvFile altVersion;
    altVersion.AlternativeVersion = 1;
    TAgvFile otherName;
    otherName.Methodology = "MRuv Valmero";
    TAgvFile otherVersion;
    otherVersion.Version = 1;
    // Error holds the exact message, "(read)" for a file that must be accepted, or "(any)" where
    // it only matters that the read fails. The cut file uses "(any)" because its message depends
    // on where the bytes run out.
    const struct {
        std::string Bytes;
        const char *Error;
    } cases[] = {
        {WriteFile(otherVersion), "Soubor není odhadem programu Agrovia"},           // document version 1
        {WriteFile(otherName), "Soubor není odhadem programu Agrovia"},              // another methodology
        {std::string("\x00\xff\xff\xff\x7f", 5), "Soubor není odhadem programu Agrovia"},  // name longer than the file
        {std::string(), "Soubor není odhadem programu Agrovia"},                     // empty file
        {WriteFile(version2), "chybná verze třídy TQXObject"},                       // object version 2
        {WriteFile(altVersion), "chybná verze třídy TQXAlternative"},                // alternative version 1
        {good.substr(0, good.size() - 7), "(any)"},                                   // cut short
        {WriteFile(zeroObjects), "(read)"},                                          // no objects at all
    };
    for (const auto &c : cases) {
        const std::string error = ReadError(c.Bytes);
        if (std::string(c.Error) == "(any)")
            EXPECT_NE(error, "(read)");
        else
            EXPECT_EQ(error, c.Error);
        // Checked after each case, because a read that ends in an exception has to remove the
        // aliases just like a successful one.
        EXPECT_EQ(DataClassAliases, nullptr);
    }
    // the vineyard parcels under their old name without the alias: no class answers
    TAgvFile plain;
    // With the flag off, WriteFile leaves the current class name in the bytes, and the reader has
    // to accept that spelling too.
    plain.OldVineyardName = false;
    EXPECT_EQ(ReadError(WriteFile(plain)), "(read)");
}

// An alternative produces no bytes of its own, which is why WriteFile puts its name, version and
// data together by hand.
TEST(AgroviaCompatTest, AlternativeWritesNothing)
{
    Methodology();
    TQXAlternative alternative;
    TMemoryStream s;
    alternative.Write(s);
    EXPECT_EQ(s.Size(), 0);
}

// Replaces the process-wide lexicon factory for the length of one test, so that a review gets a
// fake lexicon. The conversion itself is handed the Lexicon member, whose values the tests can set
// and read back.
class AgroviaImportTest : public ::testing::Test {
protected:
    AgroviaImportTest()
    {
        Methodology();
        // The old factory has to be saved before Set replaces it, since the destructor puts this
        // copy back for the tests that follow.
        FFactory = *TQXReview::LexiconFactory;
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        // These values differ from the class defaults seen by the reader test (region 11,
        // municipality 554782), so a document that kept its defaults would be noticed.
        Lexicon.Kraj = 62;
        Lexicon.Okres = 11;
        Lexicon.Obec = 581283;
    }
    ~AgroviaImportTest() override { TQXReview::LexiconFactory.Set(FFactory); }

    // Runs both steps, reading and conversion. A read error leaves as an exception, while a file
    // that reads well but cannot become a document gives null.
    std::unique_ptr<TQXReview> Import(const TAgvFile &layout)
    {
        TAgroviaFile file = Read(WriteFile(layout));
        return BuildAgroviaReview(file, Methodology(), Lexicon);
    }

    rulestest::FakeLexikon Lexicon;
    std::function<std::unique_ptr<ILexikon>()> FFactory;
};

TEST_F(AgroviaImportTest, DocumentDataTakesTheOldValuesAndTheLocation)
{
    std::unique_ptr<TQXReview> review = Import({});
    ASSERT_TRUE(review);
    TQXDataObject &d = review->Data;
    EXPECT_EQ(Text(d.GetString("Číslo dokladu"_cz)), "D-5");
    EXPECT_EQ(Text(d.GetString("Číslo odhadu"_cz)), "17/2009");
    EXPECT_EQ(Text(d.GetString("Datum započtení"_cz)), "3.4.2009");
    EXPECT_EQ(d.GetByte("Počet vyhotovení"_cz), 3);
    EXPECT_EQ(d.GetDword("Metodika"), 256u);
    EXPECT_EQ(d.GetWord("Typ nemovitosti"), 99);
    ASSERT_TRUE(d.GetRichText("Popis staveb 1"));
    EXPECT_EQ(d.GetRichText("Popis staveb 1")->GetRtf(), "{\\rtf1 Nalez}");
    // Shows that the cadastral code from the file reached the lexicon. The region and municipality
    // checked next are the ones the fixture gave it.
    EXPECT_EQ(Lexicon.KU, 600003u);
    EXPECT_EQ(d.GetByte("Region"), 62);
    EXPECT_EQ(d.GetDword("Obec"), 581283u);
    EXPECT_EQ(d.GetDword("Kód KU"_cz), 600003u);
    EXPECT_EQ(Text(d.GetString("Kód region"_cz)), "CZ062");
    EXPECT_EQ(Text(d.GetString("Kód okres"_cz)), "CZ062B");
}

TEST_F(AgroviaImportTest, OwnershipSheetsFromTheListOfNumbers)
{
    // Blanks after a comma are dropped, and the list ends at the first empty number, so "12,,34"
    // gives just "12". "Multi LV" is 1 for two sheets and 0 for one or none.
    const struct {
        const char *Lv;
        std::vector<std::string> Sheets;
        int Multi;
    } cases[] = {
        {"1234, 567", {"1234", "567"}, 1},
        {"1234", {"1234"}, 0},
        {"", {}, 0},
        {"12,,34", {"12"}, 0},
    };
    for (const auto &c : cases) {
        TAgvFile file;
        file.Lv = c.Lv;
        std::unique_ptr<TQXReview> review = Import(file);
        TQXList *sheets = review->Data.GetList("Listy vlastnictvi");
        // The list must exist even when the file names no sheet; it is then empty, not null.
        ASSERT_TRUE(sheets) << c.Lv;
        std::vector<std::string> names;
        for (uint16_t i = 0; i < sheets->GetSize(); ++i) {
            auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i));
            names.push_back(Text(sheet->GetString("Název"_cz)));
            EXPECT_EQ(sheet->GetDword("Id"), i + 1u);
            EXPECT_EQ(Text(sheet->GetString("Kód region"_cz)), "CZ062");
        }
        EXPECT_EQ(names, c.Sheets) << c.Lv;
        EXPECT_EQ(review->Data.GetByte("Multi LV"), c.Multi) << c.Lv;
    }
}

TEST_F(AgroviaImportTest, ObjectsJoinTheVineyardSectionWithConvertedParcels)
{
    std::unique_ptr<TQXReview> review = Import({});
    ASSERT_EQ(review->GetObjectCount(), 3);
    for (uint16_t i = 0; i < 3; ++i) {
        TQXObject *object = review->GetObject(i);
        // The three objects take the numbers 5, 6 and 7, so the document's counter must stand at 8
        // afterwards, ready for the next object.
        EXPECT_EQ(object->Data.GetDword("UID"), 5u + i);
        EXPECT_EQ(Text(object->Data.GetString("Name")), "Vinice " + std::to_string(i + 1));
        EXPECT_STREQ(object->Section->GroupCode.ToCharPtr(), "SG_VINICE");
    }
    EXPECT_EQ(review->Data.GetDword("Object UID"), 8u);

    TQXObject *first = review->GetObject(0);
    ASSERT_EQ(first->GetMethodCount(), 2);
    TQXList *parcels = first->GetMethod(0)->Data.GetList("Pozemky");
    ASSERT_EQ(parcels->GetSize(), 4);
    // The number is split at the first slash only, so "1/2/3" gives "1" and "2/3", and "77" has an
    // empty second part. Areas are cut, not rounded: 1234.9 becomes 1234 and 0.5 becomes 0. The
    // old Srazka 15 arrives as Uprava 15.
    const struct {
        const char *Kmen;
        const char *Poddeleni;
        uint32_t Vymera;
        uint16_t Stari;
        int16_t Uprava;
    } expected[] = {{"123", "4", 1234, 12, 15}, {"1", "2/3", 10, 1, 0}, {"", "5", 1, 1, 0}, {"77", "", 0, 1, 0}};
    for (uint16_t i = 0; i < 4; ++i) {
        auto *p = dynamic_cast<TQXDataClassObject *>(parcels->GetItem(i));
        ASSERT_TRUE(p);
        EXPECT_STREQ(p->GetDataClass()->GetDataClassId(), "DC_LV_POZEMEK");
        EXPECT_EQ(Text(p->GetString("PCKmen")), expected[i].Kmen) << i;
        EXPECT_EQ(Text(p->GetString("PCPoddeleni")), expected[i].Poddeleni) << i;
        EXPECT_EQ(p->GetDword("Vymera"), expected[i].Vymera) << i;
        EXPECT_EQ(p->GetWord("Stari"), expected[i].Stari) << i;
        EXPECT_EQ(p->GetInt16("Uprava"), expected[i].Uprava) << i;
        EXPECT_EQ(p->GetDouble("JC"), 12.5);
        EXPECT_EQ(p->GetDouble("CenaC"), 1000);
    }
    // other methods keep the old parcel records as they were read
    TQXList *orchard = first->GetMethod(1)->Data.GetList("Pozemky");
    ASSERT_EQ(orchard->GetSize(), 1);
    EXPECT_STREQ(dynamic_cast<TQXDataClassObject *>(orchard->GetItem(0))->GetDataClass()->GetDataClassId(),
                 "DC_ZC_VINICE_VYNOS_POZEMEK_ZP_OLD");
}

// Both files can be read; it is the conversion that returns null, for no alternative as well as
// for two.
TEST_F(AgroviaImportTest, NoDocumentWithoutExactlyOneAlternative)
{
    TAgvFile none;
    none.Alternatives = 0;
    EXPECT_EQ(Import(none), nullptr);
    TAgvFile two;
    two.Alternatives = 2;
    EXPECT_EQ(Import(two), nullptr);
}

TEST_F(AgroviaImportTest, OversizedFileIsRefusedBeforeReading)
{
    testsupport::TempDir dir;
    const std::string path = dir / "velky.agv";
    {
        // The inner block closes the stream, so the file is complete on disk before it is read.
        std::ofstream out(path, std::ios::binary);
        // One byte written at offset kAgroviaMaxFileSize makes the file one byte longer than that
        // limit, the smallest size that must be refused.
        out.seekp(kAgroviaMaxFileSize);
        out.put('\0');
    }
    try {
        ReadAgroviaFile(path);
        FAIL() << "read";
    } catch (const EQXException &e) {
        EXPECT_EQ(Text(e.Message()), "Soubor není odhadem programu Agrovia");
    }
}

}  // namespace
