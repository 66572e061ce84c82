/*
 * Checks a registry kept in text files: keys and typed values, one file per hive, reached through
 * static functions that return 0 or an errno code. The fixture points the store at a fresh
 * temporary folder through an environment variable, so a test can mix calls to the store with
 * direct edits of user.reg and machine.reg. The store has to notice such edits on its next call.
 * The later tests cover damaged files, the copies kept of them and the limit on those copies; the
 * last one drops the variable and checks the normal file paths.
 */
#include "RegistryStore.h"

#include "TestSupport.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

namespace {

using os::RegHive;
using os::RegistryStore;
using os::RegValue;
using testsupport::ReadFileBytes;

// Takes the bytes as they are, with no terminating zero added; embedded zeros are kept and an
// empty string gives empty data.
RegValue Text(const std::string &s)
{
    return RegValue{os::REG_SZ, std::vector<uint8_t>(s.begin(), s.end())};
}

class RegistryStoreTest : public ::testing::Test {
protected:
    // Has to come before the first call to the store, which would otherwise use the real hive
    // files.
    void SetUp() override { setenv("VALMERO_REGISTRY_DIR", FDir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("VALMERO_REGISTRY_DIR"); }
    std::string UserFile() const { return FDir / "user.reg"; }
    // Contents of the copies kept aside of damaged user files.
    std::vector<std::string> DamagedCopies() const
    {
        // The directory order is unspecified, so callers with more than one copy sort before
        // comparing. The prefix leaves out the lock file and the copies of the machine hive.
        std::vector<std::string> copies;
        for (const auto &entry : std::filesystem::directory_iterator(FDir.Path()))
            if (entry.path().filename().string().rfind("user.reg.damaged-", 0) == 0)
                copies.push_back(ReadFileBytes(entry.path().string()));
        return copies;
    }
    testsupport::TempDir FDir;
};

TEST_F(RegistryStoreTest, KeysAreCreatedWithTheirParentsAndFoundWithoutRegardToCase)
{
    EXPECT_FALSE(RegistryStore::KeyExists(RegHive::CurrentUser, "Software\\Korvel"));
    // The trailing backslash adds no empty key, and the missing parent Software is created on the
    // way.
    ASSERT_EQ(RegistryStore::CreateKey(RegHive::CurrentUser, "Software\\Korvel\\Valmero\\"), 0);
    EXPECT_TRUE(RegistryStore::KeyExists(RegHive::CurrentUser, "software\\KORVEL"));
    // Leading and doubled backslashes are ignored when a path is split.
    EXPECT_TRUE(RegistryStore::KeyExists(RegHive::CurrentUser, "\\Software\\\\Korvel\\Valmero"));
    std::vector<std::string> names;
    ASSERT_EQ(RegistryStore::SubKeyNames(RegHive::CurrentUser, "Software", names), 0);
    // Only direct children are listed, with the case they were created in; Valmero, one level
    // deeper, is not among them.
    EXPECT_EQ(names, std::vector<std::string>{"Korvel"});

    struct stat st {};
    ASSERT_EQ(stat(UserFile().c_str(), &st), 0);
    // The file is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RegistryStoreTest, TypedValuesRoundTripThroughTheFile)
{
    ASSERT_EQ(RegistryStore::CreateKey(RegHive::CurrentUser, "A"), 0);
    // The length is given because the string holds a zero byte; without it the text would end
    // there and lose the z. The other characters have a meaning in the file format or are not
    // valid UTF-8, so they must be escaped or passed through intact.
    const std::string awkward("k\xe9\xf8 = [x]%\n\0z", 13);
    // The empty name is a value like the others. The two-byte dword must come back with two bytes,
    // not filled up to four.
    const std::vector<std::pair<std::string, RegValue>> values = {
        {"text", Text("Příliš žluťoučký")},
        {"empty", Text("")},
        {awkward, Text(awkward)},
        {"", Text("default value")},
        {"dword", RegValue{os::REG_DWORD, {0x78, 0x56, 0x34, 0x12}}},
        {"short dword", RegValue{os::REG_DWORD, {1, 2}}},
        {"bin", RegValue{os::REG_BINARY, {0, 1, 0xFF, 0x80}}},
        {"no bytes", RegValue{os::REG_BINARY, {}}},
        {"q", RegValue{os::REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}}},
    };
    for (const auto &[name, value] : values)
        ASSERT_EQ(RegistryStore::SetValue(RegHive::CurrentUser, "A", name, value), 0) << name;
    for (const auto &[name, value] : values) {
        RegValue read;
        // Read through "a" although the key was created as "A".
        ASSERT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "a", name, read), 0) << name;
        EXPECT_EQ(read.Type, value.Type) << name;
        EXPECT_EQ(read.Data, value.Data) << name;
    }
    // The bytes 78 56 34 12 are little-endian for 0x12345678, which is 305419896 in decimal.
    EXPECT_NE(ReadFileBytes(UserFile()).find("dword=dword:305419896\n"), std::string::npos);

    // Names compare without regard to case: a write replaces, a delete removes.
    ASSERT_EQ(RegistryStore::SetValue(RegHive::CurrentUser, "A", "TEXT", Text("new")), 0);
    RegValue read;
    ASSERT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "A", "text", read), 0);
    EXPECT_EQ(read.Data, Text("new").Data);
    EXPECT_EQ(RegistryStore::DeleteValue(RegHive::CurrentUser, "A", "Text"), 0);
    // ENOENT after a single delete also shows that writing "TEXT" replaced "text" rather than
    // adding a second entry.
    EXPECT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "A", "text", read), ENOENT);
    EXPECT_EQ(RegistryStore::DeleteValue(RegHive::CurrentUser, "A", "text"), ENOENT);
}

TEST_F(RegistryStoreTest, MissingKeysAndTheMachineHive)
{
    RegValue value;
    EXPECT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "Nothing", "x", value), ENOENT);
    // Setting a value does not create its key; CreateKey has to come first.
    EXPECT_EQ(RegistryStore::SetValue(RegHive::CurrentUser, "Nothing", "x", Text("y")), ENOENT);
    EXPECT_EQ(RegistryStore::DeleteKey(RegHive::CurrentUser, "Nothing"), ENOENT);

    // Written by hand, since the store itself refuses to change the machine hive.
    std::ofstream(FDir / "machine.reg") << "VALMERO-REGISTRY 1\n[Software\\Korvel]\nPath=sz:/opt/valmero\n";
    ASSERT_EQ(RegistryStore::GetValue(RegHive::LocalMachine, "SOFTWARE\\Korvel", "path", value), 0);
    EXPECT_EQ(value.Data, Text("/opt/valmero").Data);
    EXPECT_EQ(RegistryStore::SetValue(RegHive::LocalMachine, "Software\\Korvel", "Path", Text("x")), EROFS);
    EXPECT_EQ(RegistryStore::CreateKey(RegHive::LocalMachine, "Software\\Other"), EROFS);
    // The key already exists, so there is nothing to write and the call succeeds even on the
    // read-only hive.
    EXPECT_EQ(RegistryStore::CreateKey(RegHive::LocalMachine, "Software\\Korvel"), 0);
    // The hives are separate: a key of the machine hive does not show through in the user's.
    EXPECT_FALSE(RegistryStore::KeyExists(RegHive::CurrentUser, "Software\\Korvel"));
}

TEST_F(RegistryStoreTest, DeleteKeyTakesTheSubtreeOnly)
{
    ASSERT_EQ(RegistryStore::CreateKey(RegHive::CurrentUser, "A\\B\\C"), 0);
    // BB begins with the same characters as B, so a delete that compared plain text prefixes,
    // without the separator, would take it too.
    ASSERT_EQ(RegistryStore::CreateKey(RegHive::CurrentUser, "A\\BB"), 0);
    ASSERT_EQ(RegistryStore::DeleteKey(RegHive::CurrentUser, "a\\b"), 0);
    EXPECT_FALSE(RegistryStore::KeyExists(RegHive::CurrentUser, "A\\B\\C"));
    EXPECT_FALSE(RegistryStore::KeyExists(RegHive::CurrentUser, "A\\B"));
    EXPECT_TRUE(RegistryStore::KeyExists(RegHive::CurrentUser, "A\\BB"));
    // The empty path stands for the root of the hive, which cannot be deleted.
    EXPECT_EQ(RegistryStore::DeleteKey(RegHive::CurrentUser, ""), EINVAL);

    os::RegKeyInfo info;
    ASSERT_EQ(RegistryStore::QueryKey(RegHive::CurrentUser, "A", info), 0);
    // Only BB is left under A: one subkey, whose name is two characters long.
    EXPECT_EQ(info.SubKeys, 1u);
    EXPECT_EQ(info.MaxSubKeyLen, 2u);
    EXPECT_GT(info.LastWriteTime, 0u);
    EXPECT_EQ(RegistryStore::QueryKey(RegHive::CurrentUser, "A\\B", info), ENOENT);
}

TEST_F(RegistryStoreTest, LockFileIsNeverOpenedThroughALink)
{
    // Another user's link in place of the lock file must not make a write create or lock
    // the file it points to.
    const std::string elsewhere = FDir / "elsewhere";
    // The link's target does not exist, so an open that creates files and follows links would make
    // it.
    std::filesystem::create_symlink(elsewhere, UserFile() + ".lock");
    EXPECT_NE(RegistryStore::CreateKey(RegHive::CurrentUser, "A"), 0);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    // The lock comes before the write: when it cannot be taken, the hive file is not created
    // either.
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

TEST_F(RegistryStoreTest, DamagedLinesAreSkippedAndTheFileIsKeptAside)
{
    // Six lines are bad: "broken line" has no "=", 99999999999 does not fit in 32 bits, the hex
    // line is malformed, "[Unclosed" lacks its bracket, "lost" follows it and so has no key to
    // belong to, and %4 is an escape cut short. The second [Good] is valid and opens the key
    // again.
    const std::string damaged = "VALMERO-REGISTRY 1\n[Good]\nok=dword:7\nbroken line\nbad=dword:99999999999\n"
                                "hex=t3:abc\n[Unclosed\nlost=sz:x\n[Good]\nlater=sz:%4\n";
    std::ofstream(UserFile()) << damaged;
    RegValue value;
    ASSERT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "Good", "ok", value), 0);
    // The dword 7 comes back as four little-endian bytes; the damage further down does not cost
    // the good value.
    EXPECT_EQ(value.Data, (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "Good", "bad", value), ENOENT);
    EXPECT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "Good", "later", value), ENOENT);
    // The copy holds the whole file as it was, bad lines included, so nothing skipped by the
    // reader is lost.
    EXPECT_EQ(DamagedCopies(), std::vector<std::string>{damaged});
    // Reading the same damage again keeps no second copy of it.
    ASSERT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "Good", "ok", value), 0);
    EXPECT_EQ(DamagedCopies().size(), 1u);

    // A later, different damage is kept as well: the first copy must not hide it.
    const std::string again = "VALMERO-REGISTRY 1\n[Other]\nbroken again\n";
    std::ofstream(UserFile(), std::ios::trunc) << again;
    EXPECT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "Other", "x", value), ENOENT);
    std::vector<std::string> copies = DamagedCopies();
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> expected{damaged, again};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copies, expected);

    os::RegHiveData hive;
    size_t bad = 0;
    os::ParseHive(damaged, hive, &bad);
    // The six lines listed above; the header, both [Good] lines and "ok" are not counted.
    EXPECT_EQ(bad, 6u);
}

// A name or key whose first character the reader takes for a comment, a key line or an escape
// survives the file; files written before "#" was escaped still read as they did.
TEST_F(RegistryStoreTest, NamesAndKeysWithTheReadersMarksRoundTrip)
{
    const struct {
        const char *Key;
        const char *Name;
    } cases[] = {
        {"Plain", "#comment-like"}, {"Plain", "#"},        {"Plain", "##"},       {"Plain", "[section-like]"},
        {"Plain", "=starts"},       {"Plain", "%41"},      {"Plain", "a#b"},      {"#Key", "x"},
        {"#Key\\#Sub", "#y"},     {"[Key]", "]"},        {"Key#", "#=%[]"},
    };
    // Everything is written before anything is read back, so each entry also has to survive the
    // later writes to the same file.
    for (const auto &c : cases) {
        ASSERT_EQ(RegistryStore::CreateKey(RegHive::CurrentUser, c.Key), 0) << c.Key;
        ASSERT_EQ(RegistryStore::SetValue(RegHive::CurrentUser, c.Key, c.Name, Text(std::string("#") + c.Name)), 0)
            << c.Key << " " << c.Name;
    }
    for (const auto &c : cases) {
        EXPECT_TRUE(RegistryStore::KeyExists(RegHive::CurrentUser, c.Key)) << c.Key;
        RegValue read;
        ASSERT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, c.Key, c.Name, read), 0) << c.Key << " " << c.Name;
        EXPECT_EQ(read.Data, Text(std::string("#") + c.Name).Data) << c.Key << " " << c.Name;
    }
    std::vector<std::string> names;
    ASSERT_EQ(RegistryStore::SubKeyNames(RegHive::CurrentUser, "#Key", names), 0);
    // The path #Key\#Sub made a child whose own name starts with the mark, so each part of a path
    // needs the escape, not just the first.
    EXPECT_EQ(names, std::vector<std::string>{"#Sub"});
    // A mark read wrongly would have counted as damage and left a copy.
    EXPECT_TRUE(DamagedCopies().empty());

    // Here "#" stands unescaped inside a key, a name and a value. Only at the start of a line does
    // it make a comment.
    const std::string older = "VALMERO-REGISTRY 1\n# a comment\n[Old#Key]\na#b=sz:x#y\n";
    std::ofstream(UserFile(), std::ios::trunc) << older;
    RegValue read;
    ASSERT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "Old#Key", "a#b", read), 0);
    EXPECT_EQ(read.Data, Text("x#y").Data);
}

TEST_F(RegistryStoreTest, OnlyTheNewestFiveDamagedCopiesAreKept)
{
    // six copies of earlier damages, a minute apart, and one of another file nobody prunes
    const auto now = std::filesystem::file_time_type::clock::now();
    // The copies get ages from 10 minutes for "old 0" down to 5 minutes for "old 5", so the number
    // in the text gives their order.
    for (int i = 0; i < 6; ++i) {
        const std::string copy = UserFile() + ".damaged-0000000" + std::to_string(i);
        std::ofstream(copy) << "old " << i;
        std::filesystem::last_write_time(copy, now - std::chrono::minutes(10 - i));
    }
    const std::string foreign = FDir / "machine.reg.damaged-00000000";
    std::ofstream(foreign) << "machine";
    // Older than the user's copies, so it would be the first to go if pruning looked at age
    // without checking whose copy it is.
    std::filesystem::last_write_time(foreign, now - std::chrono::hours(1));

    // a healthy file read and written again and again keeps every copy
    RegValue value;
    ASSERT_EQ(RegistryStore::CreateKey(RegHive::CurrentUser, "A"), 0);
    ASSERT_EQ(RegistryStore::SetValue(RegHive::CurrentUser, "A", "x", Text("1")), 0);
    ASSERT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "A", "x", value), 0);
    // Six is already over the limit of five: the limit is applied when a new copy is kept, not on
    // ordinary reads and writes.
    EXPECT_EQ(DamagedCopies().size(), 6u);

    // a new damage: its copy and the four newest earlier ones stay
    const std::string damaged = "VALMERO-REGISTRY 1\n[A]\nbroken\n";
    std::ofstream(UserFile(), std::ios::trunc) << damaged;
    // The new text has no value x under A, so the earlier "1" must not be served from memory.
    EXPECT_EQ(RegistryStore::GetValue(RegHive::CurrentUser, "A", "x", value), ENOENT);
    std::vector<std::string> copies = DamagedCopies();
    std::sort(copies.begin(), copies.end());
    // One new copy and four earlier ones make five, so "old 0" and "old 1" are gone. The capital V
    // sorts before the small o, which puts the new copy first.
    EXPECT_EQ(copies, (std::vector<std::string>{"VALMERO-REGISTRY 1\n[A]\nbroken\n", "old 2", "old 3", "old 4", "old 5"}));
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

}  // namespace

namespace {

// Without the test folder: the user's file under the XDG configuration folder (a relative
// value is ignored, as the XDG rules say), the machine's under /etc.
TEST(RegistryStoreFilesTest, HiveFilesFollowTheXdgConfigFolder)
{
    // Must be unset, because the variable would put both hives in its own folder and hide the
    // paths checked here.
    testsupport::EnvGuard test("VALMERO_REGISTRY_DIR", nullptr);
    testsupport::EnvGuard home("HOME", "/home/appraiser");
    {
        testsupport::EnvGuard xdg("XDG_CONFIG_HOME", "/srv/cfg");
        EXPECT_EQ(RegistryStore::HiveFile(RegHive::CurrentUser), "/srv/cfg/valmero/registry");
    }
    // Both the unset and the relative value lead to .config under HOME; the cast gives the list
    // one element type.
    for (const char *value : {static_cast<const char *>(nullptr), "relative/cfg"}) {
        testsupport::EnvGuard xdg("XDG_CONFIG_HOME", value);
        EXPECT_EQ(RegistryStore::HiveFile(RegHive::CurrentUser), "/home/appraiser/.config/valmero/registry")
            << (value ? value : "(unset)");
    }
    // The machine's path is fixed and does not depend on the HOME set above.
    EXPECT_EQ(RegistryStore::HiveFile(RegHive::LocalMachine), "/etc/valmero/registry");
}

}  // namespace
