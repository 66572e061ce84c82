#include "ModelDoubles.h"

#include "FaultySystem.h"

#include "QXException.h"
#include "QXMessageSink.h"
#include "QXDocument.h"
#include "Streams.h"
#include "TestDocument.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::FillStream;
using testsupport::StreamBytes;

// A document with two parts, two current objects and one future object, several methods.
std::unique_ptr<TQXReview> SampleReview()
{
    auto review = std::make_unique<TQXReview>(doubles::Trevanka());
    review->Data.SetString("Číslo odhadu"_cz, "7/2024");
    review->Data.SetByte("Druh casti", 2);
    review->StaticData.SetString("Poznamka", "statická"_cz);
    for (const char *name : {"Dům", "Garáž"}) {
        auto *part = new TQXPart(review.get());
        part->Data.SetString("Název"_cz, Utf8ToQX(name));
        review->Parts.Insert(part);
    }
    TQXObject *house = doubles::AddObject(*review, "SG_OBJEKTY", false, "Rodinný dům");
    house->Data.SetDword("UID", 1);
    house->Data.SetDword("Part index", 1);
    house->ShareInputData = false;
    house->GetMethod(0)->SetVariant(TQXRegReviewHierarchy::FindVariant("Hala BQK"));
    house->GetMethod(0)->Data.SetDouble("Cena", 2500000);
    house->GetMethod(0)->Data.SetDouble("Plocha", 120.5);
    house->GetMethod(1)->SetVariant(TQXRegReviewHierarchy::FindVariant("VYNOSOVA_HODNOTA_BQ_VAR1"));
    house->GetMethod(1)->Data.SetDouble("Najem", 18000);
    house->GetMethod(1)->Used = true;
    TQXObject *land = doubles::AddObject(*review, "SG_POZEMKY", false, "Zahrada");
    land->Data.SetDword("UID", 2);
    land->GetMethod(0)->Data.SetDouble("Vymera", 812);
    land->GetMethod(0)->Used = false;
    TQXObject *future = doubles::AddObject(*review, "SG_OBJEKTY", true, "Dům po rekonstrukci");
    future->GetMethod(0)->Data.SetDouble("Cena", 3100000);
    return review;
}

std::string Save(const TQXReview &review)
{
    TMemoryStream stream;
    review.Write(stream);
    return StreamBytes(stream);
}

std::unique_ptr<TQXReview> Load(const std::string &bytes)
{
    TMemoryStream stream;
    FillStream(stream, bytes);
    auto review = std::make_unique<TQXReview>();
    review->Read(stream);
    return review;
}

std::string LoadError(const std::string &bytes)
{
    TQXMessageSinkGuard quiet([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
    try {
        Load(bytes);
    } catch (const Exception &e) {
        return QXToUtf8(e.Message());
    }
    return "no error";
}

std::string Replace(std::string bytes, const std::string &from, const std::string &to)
{
    const auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

// Offset of the byte right after the first occurrence of a length-prefixed text.
std::size_t After(const std::string &bytes, const std::string &text)
{
    const auto at = bytes.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return at + text.size();
}

class PosudekFileTest : public ::testing::Test {
protected:
    void SetUp() override { doubles::Trevanka(); }
};

TEST_F(PosudekFileTest, RoundTripKeepsTheWholeTree)
{
    const auto original = SampleReview();
    const std::string bytes = Save(*original);
    EXPECT_EQ(bytes.substr(0, 17), std::string("\0\x0C\0\0\0KRT_TREVANKA", 17));

    const auto read = Load(bytes);
    EXPECT_EQ(Save(*read), bytes);  // written again byte for byte
    EXPECT_EQ(read->Methodology, original->Methodology);
    EXPECT_EQ(read->NextPartId, 2u);
    ASSERT_EQ(read->Parts.GetSize(), 2);
    for (uint16_t i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<TQXPart *>(read->Parts.GetItem(i))->Review, read.get());
    EXPECT_EQ(QXToUtf8(read->GetPartName(1)), "Garáž");
    EXPECT_EQ(QXToUtf8(read->StaticData.GetString("Poznamka")), "statická");
    ASSERT_EQ(read->GetObjectCount(), 2);
    ASSERT_EQ(read->GetObjectCount(true), 1);

    TQXObject *house = read->GetObject(0);
    EXPECT_EQ(QXToUtf8(house->Data.GetString("Name")), "Rodinný dům");
    EXPECT_EQ(house->Review, read.get());
    EXPECT_EQ(house->Section, original->Methodology->Sections[0]);
    EXPECT_FALSE(house->ShareInputData);
    EXPECT_EQ(house->Data.GetDword("Part index"), 1u);
    EXPECT_EQ(house->Data.GetWord("Variant index"), 1);  // "Hala BQK" is the second variant
    EXPECT_EQ(house->Data.GetWord("Method index"), 0);
    ASSERT_EQ(house->GetMethodCount(), 2);
    TQXMethod *cost = house->GetMethod(0);
    EXPECT_EQ(cost->Variant->Id, "Hala BQK");
    EXPECT_EQ(cost->Descriptor->Id, "BQ_VECNA");
    EXPECT_EQ(cost->Object, house);
    EXPECT_EQ(cost->Review, read.get());
    EXPECT_EQ(cost->Data.GetDouble("Plocha"), 120.5);
    EXPECT_TRUE(cost->Result.IsEmpty());  // recomputed, never stored
    EXPECT_EQ(house->GetMethod(1)->Variant->Id, "VYNOSOVA_HODNOTA_BQ_VAR1");
    EXPECT_TRUE(house->GetMethod(1)->Used);
    EXPECT_FALSE(read->GetObject(1)->GetMethod(0)->Used);
    EXPECT_EQ(read->GetObject(1)->GetMethod(0)->Data.GetDouble("Vymera"), 812.0);
    EXPECT_DOUBLE_EQ(read->GetObject(0, true)->GetPrice(), 3100000);
    EXPECT_DOUBLE_EQ(house->GetPrice(), 2500000);
}

TEST_F(PosudekFileTest, EveryVersionAndIdentifierCheckHasItsMessage)
{
    const std::string good = Save(*SampleReview());
    std::string methodV2 = good;
    const std::size_t method = good.find("BQ_VECNA") - 6;  // version, used, u32 length
    methodV2.replace(method, 2, std::string("\x02\x01", 2));
    const struct {
        const char *what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"document version 1", std::string("\x01", 1) + good.substr(1), "chybná verze třídy TQXReview"},
        {"document version 2", std::string("\x02", 1) + good.substr(1), "chybná verze třídy TQXReview"},
        {"unknown methodology", Replace(good, "KRT_TREVANKA", "KRT_TREVANKX"), "neexistující identifikátor metodiky"},
        {"part version 1",
         [&] {
             std::string b = good;
             b[After(b, "TQXPart")] = 1;
             return b;
         }(),
         "chybná verze třídy TQXPart"},
        {"object version 1",
         [&] {
             std::string b = good;
             b[After(b, "TQXObject")] = 1;
             return b;
         }(),
         "chybná verze třídy TQXObject"},
        {"method version 2", methodV2, "chybná verze třídy TQXMethod"},
        {"unknown descriptor", Replace(good, "BQ_VECNA", "BQ_VECNX"),
         "neexistující identifikátor descriptoru metody [BQ_VECNX]"},
        {"unknown variant", Replace(good, "Hala BQK", "Hala XYZ"),
         "neexistující identifikátor varianty metody [Hala XYZ]"},
        {"older program without its converter", "P" + good, "chyba ValOldReader.dll"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoadError(c.bytes), c.message) << c.what;
}

// An error inside the data is raised (its text is in the table above); the reader shows no box
// of its own: the document's loading shows one message naming the file.
TEST_F(PosudekFileTest, ErrorInsideTheDataIsRaisedWithoutABoxOfItsOwn)
{
    std::vector<std::string> boxes;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned) {
        boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
        return IDOK;
    });
    const std::string bytes = Replace(Save(*SampleReview()), "Hala BQK", "Hala XYZ");
    EXPECT_THROW(Load(bytes), EQXException);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(PosudekFileTest, MethodVersionZeroHasNoUsedByteAndCountsAsUsed)
{
    auto review = std::make_unique<TQXReview>(doubles::Trevanka());
    TQXObject *object = doubles::AddObject(*review, "SG_OBJEKTY");
    object->GetMethod(1)->Used = false;  // the income method
    const std::string bytes = Save(*review);
    const std::size_t at = bytes.find("BQ_VYNOS") - 6;
    ASSERT_EQ(bytes.substr(at, 2), std::string("\x01\x00", 2));
    const std::string old = bytes.substr(0, at) + std::string("\x00", 1) + bytes.substr(at + 2);
    const auto read = Load(old);
    EXPECT_TRUE(read->GetObject(0)->GetMethod(1)->Used);
}

TEST_F(PosudekFileTest, StoredVariantNoLongerAllowedIsReplacedAndKeepsItsData)
{
    // Registered variants that the bank's cost descriptor does not offer: one of the kind of
    // "Hala BQK", one of a kind it has no variant for. Ids as long as "Hala BQK".
    if (TQXRegReviewHierarchy::FindVariant("Hala D25") == nullptr)
        doubles::MakeVariant("Hala D25", 1, 0, doubles::BuildingClass());
    if (TQXRegReviewHierarchy::FindVariant("Sklad XY") == nullptr)
        doubles::MakeVariant("Sklad XY", 77, 0, doubles::BuildingClass());
    const std::string good = Save(*SampleReview());
    const struct {
        const char *stored;
        const char *expected;
    } cases[] = {
        {"Hala BQK", "Hala BQK"},    // allowed: kept
        {"Hala D25", "Hala BQK"},    // the descriptor's variant of the same kind
        {"Sklad XY", "Budova BQK"},  // no variant of that kind: the first allowed
    };
    for (const auto &c : cases) {
        const auto read = Load(Replace(good, "Hala BQK", c.stored));
        TQXObject *house = read->GetObject(0);
        TQXMethod *cost = house->GetMethod(0);
        EXPECT_EQ(cost->Variant->Id, c.expected) << c.stored;
        EXPECT_EQ(cost->Data.GetDouble("Cena"), 2500000.0) << c.stored;
        EXPECT_EQ(cost->Data.GetDouble("Plocha"), 120.5) << c.stored;
        // Position of the stored variant in the descriptor; left alone when it is not there.
        EXPECT_EQ(house->Data.GetWord("Variant index"), std::string(c.stored) == c.expected ? 1 : 0) << c.stored;
    }
}

// Opening keeps the methods as read where rebuilding them after their section would change
// nothing; where it must rebuild (methods out of the section's order) the document equals the
// same document with its methods rebuilt, in every value and every byte it saves. A value the
// appraiser made his own (not marked default) stays so either way: a text marked default is
// replaced by the text store's when its page is shown.
TEST_F(PosudekFileTest, OpenedDocumentEqualsTheOneWithRebuiltMethods)
{
    // the flag byte of the first "Plocha" entry (name, type, flag, value)
    const auto withFlag = [](std::string bytes, char flag) {
        const std::size_t plochaFlag = After(bytes, "Plocha") + 1;
        EXPECT_EQ(bytes[plochaFlag], char(QX_FLAG_DEFAULT | QX_FLAG_VALID));
        bytes[plochaFlag] = flag;
        return bytes;
    };
    const std::string good = Save(*SampleReview());
    const std::string swapped = [] {
        const auto review = SampleReview();
        TQXList *methods = review->GetObject(0)->Methods();
        methods->Insert(methods->Extract(uint16_t{1}), 0);
        return Save(*review);
    }();
    const struct {
        const char *name;
        std::string bytes;
        bool savesAsWritten;
        int plochaOwn;  // -1: the value does not read
    } cases[] = {
        {"as saved", good, true, 0},
        {"a value not marked default", withFlag(good, QX_FLAG_VALID), true, 1},
        {"a value not valid", withFlag(good, QX_FLAG_DEFAULT), false, -1},
        {"methods out of the section's order", swapped, false, 0},
        {"out of order, a value not marked default", withFlag(swapped, QX_FLAG_VALID), false, 1},
    };
    for (const auto &c : cases) {
        const auto opened = Load(c.bytes);
        const auto rebuilt = Load(c.bytes);
        for (bool future : {false, true})
            for (uint16_t i = 0; i < rebuilt->GetObjectCount(future); ++i) {
                TQXObject *object = rebuilt->GetObject(i, future);
                object->SetSection(object->Section);
            }
        EXPECT_EQ(Save(*opened), Save(*rebuilt)) << c.name;
        EXPECT_EQ(Save(*opened) == c.bytes, c.savesAsWritten) << c.name;
        for (TQXReview *review : {opened.get(), rebuilt.get()}) {
            TQXObject *house = review->GetObject(0, false);
            int found = 0;
            for (uint16_t m = 0; m < house->GetMethodCount(); ++m)
                if (house->GetMethod(m)->Data.GetDouble("Plocha") == 120.5) {
                    ++found;
                    EXPECT_EQ(house->GetMethod(m)->Data.IsDefault("Plocha"), c.plochaOwn == 0) << c.name;
                }
            EXPECT_EQ(found, c.plochaOwn < 0 ? 0 : 1) << c.name;
        }
        for (bool future : {false, true})
            for (uint16_t i = 0; i < opened->GetObjectCount(future); ++i) {
                TQXObject *object = opened->GetObject(i, future);
                ASSERT_EQ(object->GetMethodCount(), object->Section->Descriptors.size()) << c.name;
                for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
                    EXPECT_EQ(object->GetMethod(m)->Descriptor, object->Section->Descriptors[m]) << c.name;
                    EXPECT_EQ(object->GetMethod(m)->Object, object) << c.name;
                    EXPECT_EQ(object->GetMethod(m)->Review, opened.get()) << c.name;
                }
                EXPECT_DOUBLE_EQ(object->GetPrice(), rebuilt->GetObject(i, future)->GetPrice()) << c.name;
            }
    }
}

TEST_F(PosudekFileTest, ObjectOfAnUnknownSectionIsRefused)
{
    const std::string bytes = Replace(Save(*SampleReview()), "BQ_POZEMKY", "BQ_POZEMKX");
    EXPECT_EQ(LoadError(bytes),
              "Objekt \"Zahrada\" patří do sekce \"BQ_POZEMKX\", kterou metodika posudku nezná; odhad nelze načíst.");
}

TEST_F(PosudekFileTest, ForeignElementInTheObjectListIsRefused)
{
    auto review = SampleReview();
    review->Objects()->Insert(new TQXPart);
    EXPECT_EQ(LoadError(Save(*review)), "Soubor odhadu je poškozen: seznam objektů obsahuje prvek třídy TQXPart");
}

TEST_F(PosudekFileTest, EveryTruncationFailsCleanly)
{
    const std::string bytes = Save(*SampleReview());
    // Every cut of the file is refused with an exception, never read past its end.
    for (std::size_t size = 0; size < bytes.size(); size += 7)
        EXPECT_NE(LoadError(bytes.substr(0, size)), "no error") << size;
}

// The appraisal window as the document base sees it: opened as the program opens a file.
testsupport::TTestWindow &StubWindow()
{
    static testsupport::TTestWindow window;
    return window;
}

// Opening a saved document of fifty objects reads its file a buffer at a time: the record
// readers take every field and check every length against the bytes left, which on the
// bare file would each be a system call (thousands for this file).
TEST_F(PosudekFileTest, OpeningASavedDocumentReadsTheFileABufferAtATime)
{
    TQXMReview *bank = doubles::Trevanka();
    const TCreateWindowProc previous = bank->CreateWindow;
    bank->CreateWindow = [](TQXReview *) -> TQXAppWindow * { return &StubWindow(); };
    struct Restore {
        TQXMReview *Bank;
        TCreateWindowProc Proc;
        ~Restore() { Bank->CreateWindow = Proc; }
    } restore{bank, previous};

    testsupport::TempDir dir;
    const TQXString path = Utf8ToQX(dir / "padesat.pos");
    const TQXString copy = Utf8ToQX(dir / "kopie.pos");
    {
        TQXReview saved(bank);
        for (int i = 0; i < 50; ++i) {
            TQXObject *object = doubles::AddObject(saved, i % 2 ? "SG_POZEMKY" : "SG_OBJEKTY", false, "Objekt");
            object->Data.SetDword("UID", static_cast<uint32_t>(i));
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                object->GetMethod(m)->Data.SetDouble("Cena", 1000.0 * i + m);
        }
        saved.WriteToFile(path);
        saved.WriteToFileWH(copy);
    }
    const auto size = std::filesystem::file_size(dir / "padesat.pos");
    // a buffer of 256 kB: the reads of the whole file, the one that finds its end, the size
    const auto bound = static_cast<int>(size / (256 * 1024)) + 3;

    {
        testsupport::FaultySystem system;
        TQXReview opened;
        ASSERT_TRUE(opened.ReadFromFile(path));
        ASSERT_EQ(opened.GetObjectCount(), 50);
        EXPECT_EQ(opened.GetObject(49)->GetMethod(0)->Data.GetDouble("Cena"), 49000.0);
        EXPECT_LE(system.ReadCount(), bound) << size << " bytes";
        EXPECT_LE(system.SeekCount(), 4);
    }
    {
        testsupport::FaultySystem system;
        std::unique_ptr<TQXDocument> recovered(TQXDocument::ReadFromFileWH(copy));
        auto *review = dynamic_cast<TQXReview *>(recovered.get());
        ASSERT_TRUE(review);
        EXPECT_EQ(review->GetObjectCount(), 50);
        EXPECT_EQ(review->FileName, path);
        EXPECT_LE(system.ReadCount(), bound);
        EXPECT_LE(system.SeekCount(), 4);
    }
}

}  // namespace
