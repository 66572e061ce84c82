// The SPZ export of whole bank appraisals made through the program's own classes (the bank
// methodology, its building valuation, the shipped territorial register), each file compared
// byte for byte with its reviewed copy in data/spz; then the export's questions and failures.
#include "SpzAppraisals.h"
#include "BankData.h"
#include "KatastrData.h"
#include "PrepareData.h"
#include "SpzExport.h"
#include "SpzWriter.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "Golden.h"
#include "HookGuard.h"
#include "Lexikon.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "SystemError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spzexporttest {

using namespace spzappraisals;

// Runs ExportSPZ on appraisals built in memory and checks what it leaves behind: the list of
// names, the bytes of the files and, after a refusal or failure, the state of the folder. The
// constructor sets the hooks the export draws on, and the document's path lies in the test's
// temporary folder, so the files land there. The clock member has a second role as the file system
// that can fail: one test counts its writes and chooses the write or rename that is to fail.
class SpzExportTest : public ::testing::Test {
protected:
    // Guard is already built when this body runs, so the hooks are set within its lifetime.
    SpzExportTest()
    {
        bankhouses::Register();
        SetBQExpertOptionsProc(&Expert);
        // the shipped register, whatever an earlier suite left
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>()); });
        // The unary plus turns the lambda into a plain function pointer. A fixed text keeps the
        // output independent of the program's own version.
        SPZVersionText.Set(+[] { return TQXString("1.11.40"); });
    }
    // Runs before the members are destroyed, so the expert procedure is taken back while Guard
    // still exists.
    ~SpzExportTest() override { SetBQExpertOptionsProc(nullptr); }

    // Keeps the return value in Result and gives back the names relative to the folder. When the
    // export throws, Result keeps its former value and the names are lost, so the tests of
    // failures call ExportSPZ themselves.
    std::vector<std::string> Export(TQXReview &review, bool silent = true, const TSPZExportDialogs &dialogs = {})
    {
        std::vector<TQXString> names;
        Result = ExportSPZ(&review, names, silent, dialogs);
        return Relative(names);
    }
    // The names as the export lists them, without the folder.
    std::vector<std::string> Relative(const std::vector<TQXString> &names) const
    {
        std::vector<std::string> out;
        const std::string prefix = Dir.Path().string() + "/";
        for (const TQXString &listed : names) {
            const std::string name = QXToUtf8(listed);
            // rfind from position 0 tests whether the name starts with the folder. A name that
            // lies elsewhere is marked and not dropped, so it shows up as a difference in the
            // comparison.
            out.push_back(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : "[elsewhere] " + name);
        }
        return out;
    }
    std::vector<std::string> FilesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(Dir.Path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order; sorting makes two listings comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first, therefore built before the clock and the folder and destroyed after them.
    testsupport::HookGuard Guard;
    // Gives the fixed date and also counts, and on demand fails, the writes of the export.
    FixedClock Clock;
    testsupport::TempDir Dir;
    bool Result = false;
};

// Put together from the expert's number 077, the year and the appraisal number 123/2026, whose
// slash becomes an underscore.
const char *const kMain = "ZP_077@2026_123_2026.spz";

TEST_F(SpzExportTest, GoldenFilesOfEachPropertyType)
{
    const std::vector<std::string> main = {kMain};
    // The main file, seven flats, two non-residential units and the garage, in this order. House
    // and unit number are joined and their special characters replaced: house A-1 with unit 12/3
    // gives A_1_12_3. The units also stand in the future-state overview, yet each has one file.
    const std::vector<std::string> building = {
        kMain,
        "ZP_077@2026_123_2026_BJ&1234_1.spz",
        "ZP_077@2026_123_2026_BJ&1234_2.spz",
        "ZP_077@2026_123_2026_BJ&1234_3.spz",
        "ZP_077@2026_123_2026_BJ&1234_4.spz",
        "ZP_077@2026_123_2026_BJ&1234_5.spz",
        "ZP_077@2026_123_2026_BJ&1234_6.spz",
        "ZP_077@2026_123_2026_BJ&1234_7.spz",
        "ZP_077@2026_123_2026_NBJ&1234_101.spz",
        "ZP_077@2026_123_2026_NBJ&A_1_12_3.spz",
        "ZP_077@2026_123_2026_GAR&1234_G1.spz",
    };
    // The files member is a reference to one of the two lists above, which have to outlive the
    // table.
    const struct {
        const char *name;
        uint16_t type;
        uint32_t typ;
        void (*fill)(TQXReview &);
        const std::vector<std::string> &files;
    } cases[] = {
        {"family_house", 100, 0, &FamilyHouse, main},
        {"flat", 3, 1, &Flat, main},
        {"simplified_flat", 31, 0, &Flat, main},
        {"non_residential", 104, 0, &NonResidential, main},
        {"land", 5, 0, &Land, main},
        {"farmland", 99, 0, &Land, main},
        {"commercial", 53, 0, &Commercial, main},
        {"building_current", 106, 0, &ApartmentBuilding, building},
        {"building_reconstruction", 6, 2, &ApartmentBuilding, building},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, because most cases write the same main file name
        // and a file left over could hide one that was not written.
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directory(Dir.Path());
        auto review = Appraisal(Dir.Path().string(), c.type, c.typ);
        // Has to follow Appraisal, as some fill functions replace its common values: Land sets the
        // usual price to NaN after Appraisal entered 3100000.
        c.fill(*review);
        const std::vector<std::string> names = Export(*review);
        EXPECT_TRUE(Result);
        // Compares the order as well as the names, and so also catches a file too many or too few,
        // which the loop over the returned names would not.
        EXPECT_EQ(names, c.files);
        for (const std::string &file : names)
            EXPECT_TRUE(testsupport::MatchesGolden(std::string("data/spz/") + c.name + "/" + file,
                                                   testsupport::ReadFileBytes(Dir / file)))
                << file;
    }
}

// What the user is asked and answers: the question on an existing main file, the save dialog
// after "No", its cancel, and the silent export of the mail command.
TEST_F(SpzExportTest, OverwriteQuestionAndSaveDialog)
{
    // Text no export would produce, so the file's bytes tell whether it was overwritten.
    const std::string planted = "dříve zapsaný soubor";
    // The yes column matters just where the question is asked, and chosen just where the dialog
    // opens; elsewhere they are fillers.
    const struct {
        const char *name;
        bool exists, silent, yes;
        const char *chosen;  // the save dialog's answer ("": cancel)
        bool result, asked, dialog;
        const char *mainWritten;  // where the main file went ("": nowhere)
    } cases[] = {
        {"new file", false, false, false, "", true, false, false, kMain},
        {"yes", true, false, true, "", true, true, false, kMain},
        {"no, another name", true, false, false, "jiny.spz", true, true, true, "jiny.spz"},
        {"no, cancel", true, false, false, "", false, true, true, ""},
        {"silent", true, true, false, "", true, false, false, kMain},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directory(Dir.Path());
        auto review = Appraisal(Dir.Path().string(), 106, 0);
        ApartmentBuilding(*review);
        if (c.exists)
            testsupport::WriteFileBytes(Dir / kMain, planted);
        // Both stay empty unless their callback runs, so an empty text below means that the user
        // was not asked.
        std::string question, proposed;
        TSPZExportDialogs dialogs;
        dialogs.Overwrite = [&](const TQXString &text) {
            question = QXToUtf8(text);
            return c.yes;
        };
        dialogs.ChooseFile = [&](const TQXString &name) {
            proposed = QXToUtf8(name);
            // An empty name is the answer of a cancelled dialog.
            return *c.chosen ? Utf8ToQX(Dir / c.chosen) : TQXString();
        };
        const std::vector<std::string> names = Export(*review, c.silent, dialogs);
        EXPECT_EQ(Result, c.result);
        EXPECT_EQ(question, c.asked ? "Soubor " + (Dir / kMain) + " již existuje, chcete jej opravdu přepsat?" : "");
        // The dialog opens with the full path of the main file the user declined to overwrite.
        EXPECT_EQ(proposed, c.dialog ? Dir / kMain : "");
        if (!*c.mainWritten) {
            EXPECT_TRUE(names.empty());
            // Cancelling stops the whole export: the unit files are not written either, and the
            // planted file keeps its bytes.
            EXPECT_EQ(FilesInFolder(), std::vector<std::string>{kMain});
            EXPECT_EQ(testsupport::ReadFileBytes(Dir / kMain), planted);
            continue;
        }
        // the main file first, then the eleven units under their own names
        ASSERT_EQ(names.size(), 11u);
        EXPECT_EQ(names[0], c.mainWritten);
        // The name chosen in the dialog applies to the main file alone; after "jiny.spz" the units
        // still have the names made from the appraisal.
        EXPECT_EQ(names[1], "ZP_077@2026_123_2026_BJ&1234_1.spz");
        // The contents do not depend on the file's name, so every case is compared with the same
        // copy, that of type 106.
        EXPECT_TRUE(testsupport::MatchesGolden(std::string("data/spz/building_current/") + kMain,
                                               testsupport::ReadFileBytes(Dir / c.mainWritten)));
        // Both sides have to agree: the planted text survives exactly when the main file went to
        // another name. For a new file nothing was planted, and both sides are false.
        EXPECT_EQ(testsupport::ReadFileBytes(Dir / kMain) == planted, std::string(c.mainWritten) != kMain);
    }
}

// Two units whose files would share a name: refused before anything is written.
TEST_F(SpzExportTest, UnitsOfOneFileNameAreRefused)
{
    auto review = Appraisal(Dir.Path().string(), 106, 0);
    ApartmentBuilding(*review);
    TQXDataObject *overview = review->Data.GetDataObject("Přehled jednotek"_cz);
    TQXDataObject *second = dynamic_cast<TQXDataObject *>(overview->GetList("Nebyty")->GetItem(1));
    second->SetString("Objekt", "A/1");  // "A-1" and "A/1" both give "A_1"
    TQXDataObject *first = dynamic_cast<TQXDataObject *>(overview->GetList("Nebyty")->GetItem(0));
    first->SetString("Objekt", "A-1");
    // Now house A-1 with unit 12-3 and house A/1 with unit 12/3 differ in the data but both give
    // A_1_12_3.
    first->SetString("Cislo", "12-3");
    // An entry already in the list shows whether a refused export changes the caller's names.
    std::vector<TQXString> names{TQXString("předchozí"_cz)};
    try {
        ExportSPZ(review.get(), names, true, {});
        // Reached only if the export did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE() << "exported";
    } catch (const EQXException &e) {
        EXPECT_NE(QXToUtf8(e.Message()).find("ZP_077@2026_123_2026_NBJ&A_1_12_3.spz"), std::string::npos)
            << QXToUtf8(e.Message());
        EXPECT_NE(QXToUtf8(e.Message()).find("SPZ soubory nebyly zapsány"), std::string::npos);
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].ToCharPtr(), "předchozí"_cz);
    // Not even the main file is there, so the clash was found before the first write.
    EXPECT_TRUE(FilesInFolder().empty());
}

// A write that fails at any file leaves the folder as it was: no file of the export, the files
// of an earlier export unchanged; names unchanged and the system's reason with the file's name.
// A rename that fails takes the files renamed before it away and says so.
TEST_F(SpzExportTest, FailedWriteLeavesNoPartialSet)
{
    auto review = Appraisal(Dir.Path().string(), 106, 0);
    ApartmentBuilding(*review);
    // Taken after the appraisal was built, so that the difference below counts the writes of the
    // export alone.
    const int before = Clock.WriteCount();
    // A successful export supplies the names in writing order; the failing runs below look up the
    // expected file in this list.
    const std::vector<std::string> all = Export(*review);
    ASSERT_EQ(all.size(), 11u);
    // one write per file: the n-th write is the n-th file
    ASSERT_EQ(Clock.WriteCount() - before, 11);
    // Joins each name with its bytes, so one comparison shows a missing file, one left over and
    // one changed.
    const auto folderBytes = [&] {
        std::vector<std::string> bytes;
        for (const std::string &name : FilesInFolder())
            bytes.push_back(name + ":" + testsupport::ReadFileBytes(Dir / name));
        return bytes;
    };
    for (bool earlier : {false, true}) {
        // The main file, the first unit and the last file, when ten others have already been
        // written.
        for (int n : {1, 2, 11}) {
            SCOPED_TRACE(testing::Message() << "earlier export " << earlier << ", write " << n);
            std::filesystem::remove_all(Dir.Path());
            std::filesystem::create_directory(Dir.Path());
            if (earlier) {
                Export(*review);
                // Makes one file of the earlier export differ from what a new export writes. With
                // equal bytes, a file that had been replaced could not be told from one left
                // alone.
                std::ofstream(Dir / all[5], std::ios::binary | std::ios::app) << "earlier";
            }
            const std::vector<std::string> present = folderBytes();
            // Set after the earlier export, whose own writes must succeed and not be counted: n is
            // then the n-th file of the run below.
            Clock.FailNthWrite(n);
            std::vector<TQXString> names;
            try {
                ExportSPZ(review.get(), names, true, {});
                ADD_FAILURE() << "exported";
            } catch (const EQXException &e) {
                const std::string message = QXToUtf8(e.Message());
                EXPECT_NE(message.find("Soubor " + (Dir / all[n - 1]) + " nelze zapsat: "), std::string::npos) << message;
                EXPECT_NE(message.find(os::ErrorText(ENOSPC)), std::string::npos) << message;
                // A failed write comes before any file has taken its final name, so the message
                // must not speak of files removed.
                EXPECT_EQ(message.find("byly odstraněny"), std::string::npos) << message;
            }
            // Ends the failing before the folder is read again and the next round writes its
            // files.
            Clock.Heal();
            EXPECT_TRUE(names.empty());
            EXPECT_EQ(folderBytes(), present);
        }
    }

    // Starts empty, so that an empty folder at the end proves the files already renamed were taken
    // away.
    std::filesystem::remove_all(Dir.Path());
    std::filesystem::create_directory(Dir.Path());
    // The fourth name, so the main file and two flats already stand under their final names when
    // the rename fails.
    Clock.FailRenameTo = all[3];
    try {
        std::vector<TQXString> names;
        ExportSPZ(review.get(), names, true, {});
        ADD_FAILURE() << "exported";
    } catch (const EQXException &e) {
        const std::string message = QXToUtf8(e.Message());
        EXPECT_NE(message.find("Soubor " + (Dir / all[3]) + " nelze zapsat: "), std::string::npos) << message;
        EXPECT_NE(message.find("byly odstraněny"), std::string::npos) << message;
    }
    Clock.FailRenameTo.clear();
    EXPECT_TRUE(FilesInFolder().empty());
}

// The files go beside the document: a document never saved has no folder for them.
TEST_F(SpzExportTest, UnsavedDocumentIsRefused)
{
    auto review = Appraisal(Dir.Path().string(), 100, 0);
    // Appraisal gave the document a path in the folder; clearing it makes the document one that
    // was never saved.
    review->FileName = TQXString();
    std::vector<TQXString> names;
    // Silent, so the refusal has to come as an exception, with no dialog that could supply a
    // folder.
    EXPECT_THROW(ExportSPZ(review.get(), names, true, {}), EQXException);
    EXPECT_TRUE(names.empty());
}

}  // namespace spzexporttest
