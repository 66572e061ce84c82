#include "AtomicFile.h"

#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
