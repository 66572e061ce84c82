#include "AtomicFile.h"

#include "FaultySystem.h"
#include "FileLock.h"
#include "LockHolder.h"
#include "SystemError.h"
#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

size_t FileCount(const TempDir &dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        ++n;
    return n;
}

// A document "v1" beside its backup "v0", in a folder of their own; Options has the writer
// keep the backup.
struct BackedUpDocument {
    BackedUpDocument()
    {
        WriteText(Path, "v1");
        WriteText(Backup, "v0");
        Options.BackupPath = Backup;
    }
    // what a write that failed must leave
    void ExpectUnchanged() const
    {
        EXPECT_EQ(ReadFileBytes(Path), "v1");
        EXPECT_EQ(ReadFileBytes(Backup), "v0");
    }

    TempDir Dir;
    const std::string Path = Dir / "report.pos";
    const std::string Backup = Dir / "report.bak";
    os::AtomicFile::Options Options;
};

mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicFileTest, CreatesAndReplacesWithoutLeavingTemporaries)
{
    TempDir dir;
    const std::string path = dir / "data.bin";
    const std::string binary("a\0b\xff", 4);
    std::string error;
    ASSERT_TRUE(os::WriteFileAtomic(path, binary.data(), binary.size(), &error)) << error;
    EXPECT_EQ(ReadFileBytes(path), binary);
    ASSERT_TRUE(os::WriteFileAtomic(path, "new", 3, &error)) << error;
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(AtomicFileTest, KeepsModeOfTargetOrUsesTheOneAsked)
{
    TempDir dir;
    const std::string path = dir / "keep";
    WriteText(path, "old");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(os::WriteFileAtomic(path, "x", 1));
    EXPECT_EQ(ModeOf(path), 0640u);

    const std::string secret = dir / "secret";
    ASSERT_TRUE(os::WriteFileAtomic(secret, "x", 1, nullptr, 0600));
    EXPECT_EQ(ModeOf(secret), 0600u);
}

TEST(AtomicFileTest, WithoutCommitTheOldContentStays)
{
    TempDir dir;
    const std::string path = dir / "doc";
    WriteText(path, "old");
    {
        os::AtomicFile file(path);
        ASSERT_TRUE(file.Ok()) << file.Error();
        ASSERT_TRUE(file.Write("half", 4));
        EXPECT_TRUE(std::filesystem::exists(file.TempPath()));
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(AtomicFileTest, FailuresAreReportedAndChangeNothing)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(os::WriteFileAtomic(dir / "missing/folder/file", "x", 1, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // A folder in place of the target: the folder survives and nothing else appears.
    std::filesystem::create_directory(dir.Path() / "sub");
    error.clear();
    EXPECT_FALSE(os::WriteFileAtomic(dir / "sub", "x", 1, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "sub"));
    EXPECT_EQ(FileCount(dir), 1u);

    os::AtomicFile failed(dir / "nowhere/x");
    EXPECT_FALSE(failed.Write("x", 1));
    EXPECT_FALSE(failed.Commit());
    EXPECT_EQ(failed.Fd(), -1);
}

TEST(AtomicFileTest, InterruptedWritesAreRepeatedAndAFullDiskGivesTheSystemsReason)
{
    TempDir dir;
    const std::string path = dir / "data.bin";
    testsupport::FaultySystem faults;
    faults.InterruptWrites = 3;
    std::string error;
    ASSERT_TRUE(os::WriteFileAtomic(path, "whole", 5, &error)) << error;
    EXPECT_EQ(ReadFileBytes(path), "whole");
    EXPECT_EQ(faults.InterruptedWrites(), 3);

    faults.FailNthWrite(1);
    EXPECT_FALSE(os::WriteFileAtomic(path, "lost", 4, &error));
    EXPECT_NE(error.find(os::ErrorText(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(path), "whole");
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(AtomicFileTest, BackupByLinkAndTheLockedDescriptorHandedBack)
{
    BackedUpDocument doc;
    doc.Options.KeepHandle = true;
    os::AtomicFile file(doc.Path, doc.Options);
    ASSERT_TRUE(file.Write("v2", 2) && file.Commit()) << file.Error();
    const int fd = file.TakeHandle();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ReadFileBytes(doc.Path), "v2");
    EXPECT_EQ(ReadFileBytes(doc.Backup), "v1");
    EXPECT_TRUE(os::IsFileLocked(doc.Path));  // the descriptor still holds the new file's lock
    struct stat held {}, named {};
    fstat(fd, &held);
    stat(doc.Path.c_str(), &named);
    EXPECT_EQ(held.st_ino, named.st_ino);
    close(fd);
    EXPECT_FALSE(os::IsFileLocked(doc.Path));
    EXPECT_EQ(FileCount(doc.Dir), 2u);
}

// A failed rename leaves both the file and its old backup as they were.
TEST(AtomicFileTest, FailedReplaceKeepsTheOldBackup)
{
    const BackedUpDocument doc;
    testsupport::FaultySystem faults;
    faults.FailRenameTo = "report.pos";
    os::AtomicFile file(doc.Path, doc.Options);
    EXPECT_FALSE(file.Write("v2", 2) && file.Commit());
    EXPECT_FALSE(file.InPlace());
    EXPECT_EQ(file.ErrorNumber(), EIO);
    doc.ExpectUnchanged();
    EXPECT_EQ(FileCount(doc.Dir), 2u);
}

// Another user swaps the temporary name for a link to a file of theirs once the content is
// written: the document keeps its old content and its backup, the link is not renamed over it
// and is left where it was planted.
TEST(AtomicFileTest, SwapOfTheTemporaryFileAfterTheWriteKeepsTheDocument)
{
    const BackedUpDocument doc;
    const std::string theirs = doc.Dir / "theirs";
    WriteText(theirs, "planted");
    testsupport::FaultySystem faults;
    os::AtomicFile file(doc.Path, doc.Options);
    const std::string temp = file.TempPath();
    faults.BeforeSync = [&](int) {
        std::filesystem::rename(temp, doc.Dir / "taken");
        std::filesystem::create_symlink(theirs, temp);
    };
    ASSERT_TRUE(file.Write("v2", 2));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(file.Swapped());
    EXPECT_FALSE(file.InPlace());
    EXPECT_EQ(file.ErrorNumber(), EBUSY);
    EXPECT_NE(file.Error().find("swapped"), std::string::npos) << file.Error();
    EXPECT_FALSE(std::filesystem::is_symlink(doc.Path));
    doc.ExpectUnchanged();
    EXPECT_TRUE(std::filesystem::is_symlink(temp));
    EXPECT_EQ(ReadFileBytes(theirs), "planted");
}

// A swap in the last moment, between the check and the rename, is still reported.
TEST(AtomicFileTest, SwapOfTheTemporaryFileBeforeTheRenameIsDetected)
{
    TempDir dir;
    const std::string path = dir / "data";
    testsupport::FaultySystem faults;
    faults.BeforeRename = [&](const std::string &from, const std::string &to) {
        if (to == path) {
            std::filesystem::rename(from, dir / "taken");
            WriteText(from, "planted");
        }
    };
    os::AtomicFile file(path);
    EXPECT_FALSE(file.Write("mine", 4) && file.Commit());
    EXPECT_TRUE(file.Swapped());
    EXPECT_FALSE(file.InPlace());
}

// The same late swap of a document with a backup: the swapped-in file took the document's
// name, so the old document comes back under it and the backup stays as it was.
TEST(AtomicFileTest, LateSwapKeepsTheDocumentAndItsBackup)
{
    const BackedUpDocument doc;
    testsupport::FaultySystem faults;
    bool swapped = false;  // once: the writer's own renames afterwards go through
    faults.BeforeRename = [&](const std::string &from, const std::string &to) {
        if (to == doc.Path && !swapped) {
            swapped = true;
            std::filesystem::rename(from, doc.Dir / "taken");
            WriteText(from, "planted");
        }
    };
    os::AtomicFile file(doc.Path, doc.Options);
    EXPECT_FALSE(file.Write("v2", 2) && file.Commit());
    EXPECT_TRUE(file.Swapped());
    doc.ExpectUnchanged();
}

// Temporary files of writers that were killed go the next time the folder is written; a
// young one, or one a live writer holds locked, stays.
TEST(AtomicFileTest, LeftoversOfKilledWritersAreRemovedByTheNextWrite)
{
    TempDir dir;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const std::string killed = dir / ".registry~4242-0.tmp";
    const std::string young = dir / ".registry~4243-0.tmp";
    const std::string held = dir / ".report.pos~4244-0.tmp";
    const std::string notOurs = dir / ".hidden.tmp";  // not a name the writer makes
    for (const std::string &p : {killed, young, held, notOurs})
        WriteText(p, "x");
    for (const std::string &p : {killed, held, notOurs})
        std::filesystem::last_write_time(p, old);
    testsupport::LockHolder writer(held);
    ASSERT_TRUE(writer.Holding());

    ASSERT_TRUE(os::WriteFileAtomic(dir / "registry", "x", 1));
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
    writer.Release();
}

// Many files together: more than one chunk of open descriptors, every byte in place; a write
// that fails anywhere leaves the set before it as it was; a rename that fails takes away the
// files already renamed, so no half set stays.
TEST(AtomicFileTest, FilesWrittenTogetherAreWholeOrUnchanged)
{
    TempDir dir;
    const auto makeSet = [&](size_t n, const std::string &text) {
        std::vector<std::string> texts(n);
        for (size_t i = 0; i < n; ++i)
            texts[i] = text + std::to_string(i);
        return texts;
    };
    const auto contents = [&](const std::vector<std::string> &texts) {
        std::vector<os::FileContent> files;
        for (size_t i = 0; i < texts.size(); ++i)
            files.push_back({dir / ("f" + std::to_string(i)), texts[i].data(), texts[i].size()});
        return files;
    };
    const std::vector<std::string> first = makeSet(300, "old ");
    ASSERT_TRUE(os::WriteFilesAtomic(contents(first)));
    ASSERT_EQ(FileCount(dir), 300u);
    for (size_t i : {0u, 255u, 256u, 299u})
        EXPECT_EQ(ReadFileBytes(dir / ("f" + std::to_string(i))), first[i]);

    const std::vector<std::string> second = makeSet(300, "new ");
    for (int n : {1, 200, 300}) {
        SCOPED_TRACE(n);
        testsupport::FaultySystem faults;
        faults.FailNthWrite(n);
        os::BatchFailure failure;
        EXPECT_FALSE(os::WriteFilesAtomic(contents(second), &failure));
        EXPECT_EQ(failure.Index, static_cast<size_t>(n - 1));
        EXPECT_EQ(failure.ErrorNumber, ENOSPC);
        EXPECT_FALSE(failure.RemovedWritten);
        EXPECT_EQ(FileCount(dir), 300u);  // no temporary file left
        for (size_t i : {0u, 199u, 299u})
            EXPECT_EQ(ReadFileBytes(dir / ("f" + std::to_string(i))), first[i]);
    }

    TempDir empty;
    const std::string a = "a", b = "b", c = "c";
    testsupport::FaultySystem faults;
    faults.FailRenameTo = "/f2";
    os::BatchFailure failure;
    EXPECT_FALSE(os::WriteFilesAtomic({{empty / "f0", a.data(), 1}, {empty / "f1", b.data(), 1}, {empty / "f2", c.data(), 1}},
                                      &failure));
    EXPECT_EQ(failure.Index, 2u);
    EXPECT_TRUE(failure.RemovedWritten);
    EXPECT_EQ(FileCount(empty), 0u);
}

}  // namespace
