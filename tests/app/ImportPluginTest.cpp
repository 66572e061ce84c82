// Import plug-ins: which libraries may be loaded, the test plug-in built by the project run
// through the C interface, its record read with the bounded reader, and the appraisal made
// from it.
#include "ImportPlugins.h"

#include "AppTestMethodology.h"
#include "LandTestMethodology.h"
#include "../rules/RulesTestSupport.h"
#include "Cp1250.h"
#include "FaultySystem.h"
#include "ImportContract.h"
#include "Posudek.h"
#include "QXCore.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "Streams.h"
#include "System.h"
#include "TestSupport.h"
#include "volby.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks the way from a plug-in library to a finished appraisal: a path is judged against a policy
// of folder and owner, the library is run and writes a record into a stream, the record is read
// back from position 0, and a review is built from it. The fixture sets up a copy of the test
// plug-in that the policy accepts, so a test can spoil one condition at a time and put it back
// before the next. The plug-in's behaviour is chosen by an environment variable, and the lexicon
// factory is global; both are reset around the tests.
class ImportPluginTest : public ::testing::Test {
protected:
    ImportPluginTest()
    {
        RegisterQXCore();
        RegisterModel();
        RegisterImportContract();
        RegisterOptionsDataClasses();
        Policy.Folder = FDir / "plugins";
        Policy.Owner = getuid();  // the tests' own files stand for the administrator's
        fs::create_directories(Policy.Folder);
        // Set outright instead of left to the umask, which could leave the folder writable for the
        // group and make the policy refuse it.
        fs::permissions(Policy.Folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
        Plugin = Policy.Folder + "/import.so";
        fs::copy_file(VALMERO_TEST_PLUGIN, Plugin);
        fs::permissions(Plugin, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        // A mode left in the environment would change what the plug-in does; unset means that it
        // writes its normal record.
        unsetenv("VALMERO_TEST_PLUGIN_MODE");
        // The factory is shared by the whole process, so it is copied before the fake replaces it
        // and the destructor puts it back.
        FFactory = *TQXReview::LexiconFactory;
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    ~ImportPluginTest() override
    {
        unsetenv("VALMERO_TEST_PLUGIN_MODE");
        TQXReview::LexiconFactory.Set(FFactory);
    }

    // Declared first, so the temporary folder that holds the plug-in folder is the last member to
    // go.
    testsupport::TempDir FDir;
    TImportPluginPolicy Policy;
    std::string Plugin;
    std::function<std::unique_ptr<ILexikon>()> FFactory;
};

// The conditions are broken one by one, with the reason compared where it matters. After each
// change of permissions the old state is restored, so that the next refusal can come from its own
// cause alone.
TEST_F(ImportPluginTest, OnlyTheAdministratorsLibrariesInThePluginFolderAreTrusted)
{
    std::string why;
    EXPECT_TRUE(IsTrustedImportPlugin(Plugin, Policy, &why)) << why;

    const std::string outside = FDir / "import.so";
    fs::copy_file(Plugin, outside);
    EXPECT_FALSE(IsTrustedImportPlugin(outside, Policy, &why));
    EXPECT_EQ(why, "the plug-in is not in the program's plug-in folder");
    // a link in the folder to a library elsewhere is judged by where it leads
    fs::create_symlink(outside, Policy.Folder + "/link.so");
    EXPECT_FALSE(IsTrustedImportPlugin(Policy.Folder + "/link.so", Policy));
    // The path begins with the plug-in folder but leads to the copy made above. That file exists,
    // so the refusal is about the place and not about a missing file.
    EXPECT_FALSE(IsTrustedImportPlugin(Policy.Folder + "/../import.so", Policy));
    EXPECT_FALSE(IsTrustedImportPlugin(Policy.Folder + "/missing.so", Policy));

    fs::permissions(Plugin, fs::perms::group_write, fs::perm_options::add);
    EXPECT_FALSE(IsTrustedImportPlugin(Plugin, Policy, &why));
    EXPECT_EQ(why, "the plug-in file is not the administrator's alone");
    // Without this the folder check below could be refused because of the file.
    fs::permissions(Plugin, fs::perms::group_write, fs::perm_options::remove);
    fs::permissions(Policy.Folder, fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(IsTrustedImportPlugin(Plugin, Policy, &why));
    EXPECT_EQ(why, "the plug-in folder is not the administrator's alone");
    fs::permissions(Policy.Folder, fs::perms::others_write, fs::perm_options::remove);

    TImportPluginPolicy root = Policy;
    root.Owner = getuid() + 1;  // files of another owner
    EXPECT_FALSE(IsTrustedImportPlugin(Plugin, root));
    TMemoryStream out;
    // Running applies the same judgement as the check itself: the refused library writes nothing
    // to the stream.
    EXPECT_EQ(RunImportPlugin(Plugin, root, out), TImportRun::NotLoaded);
    EXPECT_EQ(out.Size(), 0);
}

TEST_F(ImportPluginTest, OwnershipIsJudgedThroughTheSystemSeam)
{
    testsupport::FaultySystem system;
    std::string why;
    system.ForeignOwner = os::RealPath(Policy.Folder);  // as a folder another user planted
    EXPECT_FALSE(IsTrustedImportPlugin(Plugin, Policy, &why));
    EXPECT_EQ(why, "the plug-in folder is not the administrator's alone");
    // Replaces the folder's path, so now the file alone counts as foreign and the reason changes
    // with it.
    system.ForeignOwner = os::RealPath(Plugin);
    EXPECT_FALSE(IsTrustedImportPlugin(Plugin, Policy, &why));
    EXPECT_EQ(why, "the plug-in file is not the administrator's alone");
    TMemoryStream out;
    EXPECT_EQ(RunImportPlugin(Plugin, Policy, out), TImportRun::NotLoaded);
}

TEST_F(ImportPluginTest, PluginResultsAndWhatTheHostTakes)
{
    // A null Mode stands for an unset variable, that is, the plug-in's normal record.
    const struct {
        const char *Mode;
        TImportRun Run;
    } cases[] = {{nullptr, TImportRun::Done}, {"fail", TImportRun::Failed}, {"empty", TImportRun::Done},
                 {"flood", TImportRun::Failed}};
    for (const auto &c : cases) {
        if (c.Mode)
            setenv("VALMERO_TEST_PLUGIN_MODE", c.Mode, 1);
        else
            unsetenv("VALMERO_TEST_PLUGIN_MODE");
        TMemoryStream out;
        EXPECT_EQ(RunImportPlugin(Plugin, Policy, out), c.Run) << (c.Mode ? c.Mode : "record");
        // Holds for "flood" too: the host stops at the limit, so the stream never grows beyond it
        // even when the run fails.
        EXPECT_LE(out.Size(), kImportPluginMaxBytes);
        if (c.Mode && std::string(c.Mode) == "empty") {
            // returned 0 but wrote nothing: the record reader refuses it
            out.SetPosition(0);
            EXPECT_THROW(ReadImportData(out), EQXException);
        }
    }
    // a library without the entry point loads nothing
    const std::string other = Policy.Folder + "/libc-copy.so";
    fs::copy_file(VALMERO_TEST_PLUGIN, other);
    // The same permissions as the accepted plug-in, so that the refusal comes from the contents,
    // cut to 16 bytes, and not from the file's mode.
    fs::permissions(other, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    fs::resize_file(other, 16);  // no library at all
    TMemoryStream out;
    EXPECT_EQ(RunImportPlugin(other, Policy, out), TImportRun::NotLoaded);
}

TEST_F(ImportPluginTest, TheTestPluginCreatesADocument)
{
    TMemoryStream out;
    ASSERT_EQ(RunImportPlugin(Plugin, Policy, out), TImportRun::Done);
    // The stream stands at its end after the run; reading starts from its position.
    out.SetPosition(0);
    std::unique_ptr<TQXDataClassObject> data = ReadImportData(out);
    ASSERT_TRUE(data);
    TQXMReview *methodology = apptest::Methodology();
    std::unique_ptr<TQXReview> review = BuildImportedReview(*data, methodology, false);
    ASSERT_TRUE(review);
    ASSERT_EQ(review->GetObjectCount(), 3);
    const char *names[] = {"Rodinny dum", "Studna", "Zahrada"};
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(QXToUtf8(review->GetObject(i)->Data.GetString("Name")), names[i]);
    // "Typ" 0 joins the buildings' section and gets its method; 7 and 3 (a section this
    // methodology lacks) join none
    EXPECT_STREQ(review->GetObject(0)->Section->GroupCode.ToCharPtr(), "SG_OBJEKTY");
    EXPECT_EQ(review->GetObject(0)->GetMethodCount(), 1);
    EXPECT_EQ(review->GetObject(1)->Section, nullptr);
    EXPECT_EQ(review->GetObject(1)->GetMethodCount(), 0);
    EXPECT_EQ(review->GetObject(2)->Section, nullptr);
}

// Runs without the fixture and needs no library: the record is made by hand, so the core and the
// fake lexicon are set up here as well.
TEST(ImportPluginLogicTest, ObjectsTakeConsecutiveUidsAndThePropertyType)
{
    TQXMReview *methodology = landtest::Methodology();
    RegisterImportContract();
    auto saved = *TQXReview::LexiconFactory;
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    TQXDataClassObject data(GetSuperDataClass());
    data.SetDword("Predmet oceneni", 91);
    data.SetByte("Druh casti", 1);
    TQXDataClass *objectClass = data.GetListClass("Objects");
    ASSERT_TRUE(objectClass);
    for (uint8_t typ : {uint8_t{0}, uint8_t{7}, uint8_t{4}}) {
        auto *e = TQXDataClassObject::CreateDCO(objectClass);
        e->SetByte("Typ", typ);
        data.GetList("Objects")->Insert(e);
    }
    std::unique_ptr<TQXReview> review = BuildImportedReview(data, methodology, false);
    ASSERT_EQ(review->GetObjectCount(), 3);
    // The methodology starts its "Object UID" at 5, so the three objects get 5, 6 and 7, and the
    // counter is left at 8 for the next one.
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(review->GetObject(i)->Data.GetDword("UID"), 5u + i);
    EXPECT_EQ(review->Data.GetDword("Object UID"), 8u);
    EXPECT_EQ(review->Data.GetWord("Typ nemovitosti"), 1);
    // The methodology's initial value is 0, so the 1 was set by the import.
    EXPECT_EQ(review->Data.GetByte("Multi LV"), 1);
    // The record can be used a second time. With the flag set, the same data gives 101 in place of
    // 1.
    EXPECT_EQ(BuildImportedReview(data, methodology, true)->Data.GetWord("Typ nemovitosti"), 101);
    TQXReview::LexiconFactory.Set(saved);
}

}  // namespace
