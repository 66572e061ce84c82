// The import of the older program's comparables file through the test converter, which hands
// the file back as its output.
#include "LocalStore.h"

#include "DpnClasses.h"
#include "HookGuard.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXList.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using testsupport::WriteFileBytes;

// The count is given apart from the number of cards written, so a test can make a file whose head
// does not match its content.
std::string Cards(int32_t count, int cards)
{
    TMemoryStream out;
    out.WriteBuffer(&count, 4);
    for (int i = 0; i < cards; ++i) {
        TQXDataClassObject card(PorovNemFullClass());
        card.SetString("Nazev", ("karta " + std::to_string(i + 1)).c_str());
        // The first card gets 21 and the others 24; the import test expects them back as 4 and 8.
        card.SetWord("TypNemovitosti", static_cast<uint16_t>(i == 0 ? 21 : 24));
        card.SetDouble("Cena", 1000.0 * (i + 1));
        card.SetString("Mesto", "Opava");
        TQXFile *photo = card.GetFile("MainFoto");
        photo->GetFile().WriteBuffer("jpeg", 4);
        card.Write(out);
    }
    // The size is passed because the bytes contain zeros, already in the count, and a plain C
    // string would end at the first one.
    return std::string(out.Memory(), static_cast<size_t>(out.Size()));
}

class ConverterImportTest : public ::testing::Test {
protected:
    testsupport::HookGuard Guard;
    testsupport::TempDir Dir;
    // Dir must stay declared above: members are initialised in declaration order, and the store's
    // folder lies inside it.
    TProvDB Store{(Dir.Path() / "DPN").string()};
    std::string File = Dir / "PM_DATA.DAT";

    void SetUp() override { SetDpnLocalStore(true); }
    // Null when the record is of another class. The tests use the result unchecked, so they assert
    // the list size first.
    TQXDataObject *Item(uint16_t i) { return dynamic_cast<TQXDataObject *>(Store.Items().GetItem(i)); }
};

TEST_F(ConverterImportTest, CardsBecomeNumberedRecords)
{
    WriteFileBytes(File, Cards(2, 2));
    Store.ImportOldDatabase(Utf8ToQX(File));
    ASSERT_EQ(Store.Items().GetSize(), 2);
    EXPECT_EQ(QXToUtf8(Item(0)->GetString("Nazev")), "karta 1");
    EXPECT_EQ(Item(0)->GetDword("Typ nemovitosti"), 4u);
    EXPECT_EQ(Item(1)->GetDword("Typ nemovitosti"), 8u);
    // The second card's Cena, 1000 * (1 + 1).
    EXPECT_EQ(Item(1)->GetDouble("Kupni cena"), 2000);
    EXPECT_EQ(QXToUtf8(Item(1)->GetString("Nemovitost.Mesto")), "Opava");
    ASSERT_TRUE(Store.Save());
    EXPECT_EQ(Item(0)->GetDword("NemovitostId"), 1u);
    EXPECT_EQ(Item(1)->GetDword("NemovitostId"), 2u);
    // 2 is the record's NemovitostId, not a list index, as the indexes end at 1.
    std::unique_ptr<TQXDataClassObject> detail = Store.ReadDetail(2);
    ASSERT_NE(detail, nullptr);
    // The card carried four photo bytes, yet the imported detail has no main photo.
    EXPECT_TRUE(detail->GetFile("Main foto")->IsEmpty());
}

TEST_F(ConverterImportTest, DamagedOutputAddsNothing)
{
    // Cutting 20 bytes off the end leaves the first card whole, so that case shows that a readable
    // card is not kept when a later one fails.
    const std::string two = Cards(2, 2);
    struct Case {
        const char *What;
        std::string Bytes;
    } cases[] = {
        {"count above the bytes", Cards(1000000, 1)},
        {"negative count", Cards(-1, 0)},
        {"second card cut", two.substr(0, two.size() - 20)},
        {"no count", std::string("\x01\x00", 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        WriteFileBytes(File, c.Bytes);
        try {
            Store.ImportOldDatabase(Utf8ToQX(File));
            ADD_FAILURE() << "no exception";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), "Převedená data porovnatelných nemovitostí jsou poškozena.");
        }
        // All cases share one store, so a record left behind by an earlier case would show here
        // too.
        EXPECT_EQ(Store.Items().GetSize(), 0);
    }
}

// Unlike damaged data, an empty path or a missing file raises no exception; one would fail this
// test.
TEST_F(ConverterImportTest, NoPathOrNoFileDoesNothing)
{
    Store.ImportOldDatabase(TQXString());
    Store.ImportOldDatabase(Utf8ToQX(Dir / "chybi.DAT"));
    EXPECT_EQ(Store.Items().GetSize(), 0);
}

}  // namespace
