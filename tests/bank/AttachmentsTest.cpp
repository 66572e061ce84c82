// The attachments list's logic: the lines as the list is filled and as a line is redrawn, and
// the size of the embedded files against the recommended limit.
#include "Attachments.h"

#include "BankData.h"
#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// googletest builds a new fixture for every case, so each one starts with its own empty
// DC_PODKLADY object and sums from one case never leak into the next.
class BankAttachmentsTest : public ::testing::Test {
protected:
    BankAttachmentsTest()
    {
        // The classes have to be registered before FindDataClass can look one up by name.
        RegisterBankDataClasses();
        Podklady.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLADY")));
    }

    // A record with one file set whose files have the sizes given.
    TQXDataObject *AddRecord(std::initializer_list<uint32_t> sizes)
    {
        TQXList *list = Podklady->GetList("Podklady");
        TQXDataObject *record = TQXDataClassObject::CreateDCO(Podklady->GetListClass("Podklady"));
        list->Insert(record);
        // With no sizes the record gets no file set at all, which is a different state from a set
        // whose files are empty.
        if (sizes.size() == 0)
            return record;
        TQXDataObject *set = TQXDataClassObject::CreateDCO(record->GetListClass("Soubory"));
        record->GetList("Soubory")->Insert(set);
        int i = 1;
        for (uint32_t size : sizes) {
            // Slots are named from 1, so {3000000, 0, 500000} fills Soubor1 to Soubor3. The
            // reference matters: a new file assigned through it lands in the set itself.
            TQXFile *&file = set->GetFile(("Soubor" + std::to_string(i++)).c_str());
            if (file == nullptr)
                file = new TQXFile;
            file->GetFile().SetSize(size);
        }
        return record;
    }

    std::unique_ptr<TQXDataObject> Podklady;
};

TEST_F(BankAttachmentsTest, SizeOfEveryFileAgainstTheLimit)
{
    TQXList *list = Podklady->GetList("Podklady");
    EXPECT_EQ(SumBQAttachmentSizes(list), 0u);
    EXPECT_EQ(SumBQAttachmentSizes(nullptr), 0u);
    AddRecord({1000000});
    // The total is 1000000 + 3000000 + 0 + 500000 = 4500000; the empty file and the record without
    // a set add nothing.
    TQXDataObject *large = AddRecord({3000000, 0, 500000});
    AddRecord({});
    EXPECT_EQ(SumBQAttachmentSizes(list), 4500000u);
    // The limit is 4194304 bytes (4 * 1024 * 1024) and the position stops there. In the later 5 <<
    // 32 the low 32 bits are all zero, so cutting the size to 32 bits before the comparison would
    // show an empty bar.
    EXPECT_EQ(BQAttachmentBarPosition(4500000), 4194304);
    EXPECT_EQ(BQAttachmentBarPosition(1000000), 1000000);
    // far above what 32 bits hold, the bar stays full
    EXPECT_EQ(BQAttachmentBarPosition(uint64_t(5) << 32), 4194304);
    list->Remove(large);
    EXPECT_EQ(SumBQAttachmentSizes(list), 1000000u);
}

// The bar's text agrees with its fill: a sliver of fill never reads 0 %.
TEST(BankAttachmentBarTest, TextIsTheShareOfTheLimit)
{
    // Unlike the position, the text goes past the limit: 4500000 / 4194304 gives 107,3 %. One byte
    // is about 0.00002 % and is raised to 0,1 %, while exactly zero is written without a decimal.
    const std::pair<uint64_t, const char *> cases[] = {
        {0, "0 %"},           {1, "0,1 %"},          {30000, "0,7 %"},       {2097152, "50,0 %"},
        {4194304, "100,0 %"}, {4500000, "107,3 %"},
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(QXToUtf8(BQAttachmentBarText(size)), text) << size;
}

// Redrawing also writes to the record: where the page column comes out blank, the stored page
// count becomes 0. The two functions differ for an attachment with no pages, "0" when filled and
// blank when redrawn.
TEST_F(BankAttachmentsTest, LinesWhenFilledAndWhenRedrawn)
{
    struct Case {
        const char *Name;
        bool Source, Attachment;
        uint32_t Pages;
        bool Files;
        std::vector<std::string> Filled, Redrawn;
        uint32_t PagesAfterRedraw;
    } cases[] = {
        {"new record", true, false, 1, false, {"Smlouva", "", "ne"}, {"Smlouva", "", "ne"}, 0},
        {"attachment", false, true, 3, true, {"Smlouva", "3", "ano"}, {"Smlouva", "3", "ano"}, 3},
        {"attachment without pages", false, true, 0, false, {"Smlouva", "0", "ne"}, {"Smlouva", "", "ne"}, 0},
        {"both", true, true, 12, true, {"Smlouva", "12", "ano"}, {"Smlouva", "12", "ano"}, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQXDataObject *record = c.Files ? AddRecord({10}) : AddRecord({});
        record->SetString("Text", "Smlouva");
        record->SetBool("Podklad", c.Source);
        record->SetBool("Příloha"_cz, c.Attachment);
        record->SetDword("Počet stran"_cz, c.Pages);
        const auto texts = [](const TBQAttachmentLine &line) {
            std::vector<std::string> out;
            for (const TQXString &t : line.Columns)
                out.emplace_back(t.ToCharPtr());
            return out;
        };
        // Filling has to be checked first, because the redraw below may change the page count that
        // both lines are made from.
        const TBQAttachmentLine filled = MakeBQAttachmentLine(*record);
        EXPECT_EQ(texts(filled), c.Filled);
        EXPECT_EQ(filled.SourceIcon, c.Source);
        EXPECT_EQ(filled.AttachmentIcon, c.Attachment);
        EXPECT_EQ(record->GetDword("Počet stran"_cz), c.Pages);  // filling writes nothing
        EXPECT_EQ(texts(RedrawBQAttachmentLine(*record)), c.Redrawn);
        EXPECT_EQ(record->GetDword("Počet stran"_cz), c.PagesAfterRedraw);
    }
}

}  // namespace
