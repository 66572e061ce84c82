/*
 * Checks how the program's folders are chosen from environment variables, fallbacks and the state
 * of the disk. Each test sets the variables through scoped guards, builds the folders it needs
 * under a temporary one and compares the returned path. The tests of the private and runtime
 * folders also prepare folders that must be refused, by mode, by being a link or by owner, and
 * check which candidate is taken instead.
 */
#include "KnownFolders.h"

#include "FaultySystem.h"
#include "TestSupport.h"

#include <filesystem>
#include <fstream>

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::EnvGuard;

TEST(KnownFoldersTest, ProgramDataComesFromTheEnvironmentFirst)
{
    {
        EnvGuard data("VALMERO_DATA_DIR", "/opt/valmero/data/");
        // The trailing slash is dropped, so callers can append "/name" without doubling it.
        EXPECT_EQ(os::ProgramDataDir(), "/opt/valmero/data");
    }
    // without it, a build-tree program finds the source tree's data folder
    EnvGuard data("VALMERO_DATA_DIR", nullptr);
    const std::string dir = os::ProgramDataDir();
    // Stops here on an empty result, for which size() - 5 below would wrap around.
    ASSERT_FALSE(dir.empty());
    struct stat st {};
    EXPECT_EQ(stat(dir.c_str(), &st), 0) << dir;
    EXPECT_EQ(dir.substr(dir.size() - 5), "/data");
}

TEST(KnownFoldersTest, UserDataFollowsXdgDataHome)
{
    {
        EnvGuard xdg("XDG_DATA_HOME", "/srv/u/data/");
        EXPECT_EQ(os::UserDataDir(), "/srv/u/data/Valmero");
    }
    EnvGuard home("HOME", "/home/appraiser");
    // Unset, empty and relative values all fall back to the folder under HOME. The cast gives the
    // list a single element type, const char *; a bare nullptr would not deduce.
    for (const char *value : {static_cast<const char *>(nullptr), "", "relative/path"}) {
        EnvGuard xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(os::UserDataDir(), "/home/appraiser/.local/share/Valmero") << (value ? value : "(unset)");
    }
}

TEST(KnownFoldersTest, DocumentsFolder)
{
    testsupport::TempDir home;
    EnvGuard homeEnv("HOME", home.Path().c_str());
    {
        EnvGuard xdg("XDG_DOCUMENTS_DIR", "/srv/docs");
        EXPECT_EQ(os::DocumentsDir(), "/srv/docs");
    }
    EnvGuard xdg("XDG_DOCUMENTS_DIR", nullptr);
    // Without a Documents folder the home folder itself is the answer. The call after mkdir gives
    // another result, so the answer must not be remembered from the first call.
    EXPECT_EQ(os::DocumentsDir(), home.Path().string());
    mkdir((home / "Documents").c_str(), 0755);
    EXPECT_EQ(os::DocumentsDir(), home / "Documents");
}

TEST(KnownFoldersTest, PrivateTempFolderIsOursAndClosed)
{
    testsupport::TempDir base;
    EnvGuard tmpdir("TMPDIR", base.Path().c_str());
    // The user's number is part of the name, so users sharing one temp folder do not collide: user
    // 1000 gets valmero-1000.
    const std::string expected = base / ("valmero-" + std::to_string(getuid()));

    const std::string dir = os::PrivateTempDir();
    EXPECT_EQ(dir, expected);
    struct stat st {};
    // lstat does not follow links, so a link to a folder would fail the S_ISDIR check.
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(os::PrivateTempDir(), dir) << "kept for later calls";
}

TEST(KnownFoldersTest, PrivateTempFolderRefusesOneOthersCanEnter)
{
    testsupport::TempDir base;
    EnvGuard tmpdir("TMPDIR", base.Path().c_str());
    const std::string usual = base / ("valmero-" + std::to_string(getuid()));
    // planted beforehand, open to everybody
    ASSERT_EQ(mkdir(usual.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask (0777 under 022 becomes 0755); chmod sets the full mode
    // the test needs.
    chmod(usual.c_str(), 0777);

    const std::string dir = os::PrivateTempDir();
    // Refusing the usual name is not a failure: another folder comes back, again with mode 0700.
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir, usual);
    struct stat st {};
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(KnownFoldersTest, PrivateTempFolderRefusesALink)
{
    testsupport::TempDir base, elsewhere;
    EnvGuard tmpdir("TMPDIR", base.Path().c_str());
    const std::string usual = base / ("valmero-" + std::to_string(getuid()));
    // The link's target is itself private, so the link is the only reason left to refuse the usual
    // name.
    chmod(elsewhere.Path().c_str(), 0700);
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), usual.c_str()), 0);
    const std::string dir = os::PrivateTempDir();
    EXPECT_NE(dir, usual);
    EXPECT_FALSE(dir.empty());
}

// Sockets live where only the user can reach them, and every process of the user must find
// the same folder (a folder of the run's own would switch single instance off).
TEST(KnownFoldersTest, RuntimeFolderIsUsedOnlyWhenPrivate)
{
    testsupport::TempDir base;
    // The candidates in order of preference: the runtime folder, the per-user folder under tmp,
    // then the run folder under the user's data.
    const std::string runtime = base / "run", tmp = base / "tmp", data = base / "data";
    const std::string usualTemp = tmp + "/valmero-" + std::to_string(getuid());
    const std::string ownRun = data + "/Valmero/run";
    struct Case {
        const char *what;
        mode_t runtimeMode; // 0: the variable names a link to a private folder
        bool tempTaken;     // another user has the temp folder's usual name
        std::string expected;
    };
    const Case cases[] = {
        {"private runtime folder", 0700, false, runtime},
        {"runtime folder everybody may write", 0777, false, usualTemp},
        {"runtime folder others may read", 0750, false, usualTemp},
        {"runtime folder that is a link", 0, false, usualTemp},
        {"open runtime folder and a planted temp folder", 0777, true, ownRun},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, base included; create_directories then makes base
        // again together with tmp.
        std::filesystem::remove_all(base.Path());
        std::filesystem::create_directories(tmp);
        if (c.runtimeMode) {
            mkdir(runtime.c_str(), 0700);
            // Sets the exact mode despite the umask, which would turn 0777 into a folder others
            // cannot write.
            chmod(runtime.c_str(), c.runtimeMode);
        } else {
            mkdir((base / "elsewhere").c_str(), 0700);
            symlink((base / "elsewhere").c_str(), runtime.c_str());
        }
        // The temp folder exists with mode 0700 in each case, so only the simulated foreign owner
        // can make it unusable.
        mkdir(usualTemp.c_str(), 0700);
        testsupport::FaultySystem system;
        if (c.tempTaken)
            system.ForeignOwner = usualTemp;
        EnvGuard runtimeEnv("XDG_RUNTIME_DIR", runtime.c_str());
        EnvGuard tmpEnv("TMPDIR", tmp.c_str());
        EnvGuard dataEnv("XDG_DATA_HOME", data.c_str());
        const std::string dir = os::RuntimeDir();
        EXPECT_EQ(dir, c.expected);
        EXPECT_TRUE(os::IsPrivateFolder(dir));
        EXPECT_EQ(os::RuntimeDir(), dir) << "the same for every call";
    }
    // no usable folder at all: none, rather than one others may enter
    std::filesystem::remove_all(base.Path());
    mkdir(base.Path().c_str(), 0700);
    testsupport::FaultySystem system;
    system.ForeignOwner = usualTemp;
    std::filesystem::create_directories(usualTemp);
    // A plain file where the data folder should be keeps Valmero/run from being created below it,
    // so the last candidate fails too.
    std::ofstream(base / "data") << "a file, not a folder";
    EnvGuard runtimeEnv("XDG_RUNTIME_DIR", nullptr);
    EnvGuard tmpEnv("TMPDIR", tmp.c_str());
    EnvGuard dataEnv("XDG_DATA_HOME", data.c_str());
    // An empty string is the answer for "no folder", and callers have to check for it.
    EXPECT_EQ(os::RuntimeDir(), "");
}

TEST(KnownFoldersTest, ExecutablePathNamesThisProgram)
{
    const std::string exe = os::ExecutablePath();
    // Bound to the name of the test binary: renaming the build target means changing this too.
    EXPECT_EQ(exe.substr(exe.find_last_of('/') + 1), "os_tests");
}

}  // namespace
