// Advisory document locks: who conflicts with whom, and when a lock ends.
#include "FileLock.h"

#include "LockHolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(FPath) << "obsah"; }

    int Open(int flags = O_RDWR)
    {
        // O_CLOEXEC keeps the descriptor out of programs started by exec, which could otherwise
        // hold the lock after the test closes its own.
        const int fd = open(FPath.c_str(), flags | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        return fd;
    }

    // Must stay declared before FPath, whose initialiser uses it.
    testsupport::TempDir FDir;
    std::string FPath = FDir / "posudek.pos";
};

TEST_F(FileLockTest, SecondOpenInSameProcessIsBusyUntilFirstCloses)
{
    const int first = Open();
    const int second = Open();
    EXPECT_EQ(os::TryLockFile(first), os::TFileLockResult::Locked);
    // The lock belongs to the open file description, not to the process. Classic per-process fcntl
    // locks would let the second descriptor succeed here.
    EXPECT_EQ(os::TryLockFile(second), os::TFileLockResult::Busy);
    EXPECT_TRUE(os::IsFileLocked(FPath));
    close(first);
    EXPECT_EQ(os::TryLockFile(second), os::TFileLockResult::Locked);
    close(second);
    EXPECT_FALSE(os::IsFileLocked(FPath));
}

TEST_F(FileLockTest, UnlockLetsAnotherDescriptionLock)
{
    const int first = Open();
    const int second = Open();
    ASSERT_EQ(os::TryLockFile(first), os::TFileLockResult::Locked);
    // The first descriptor stays open, so it is the unlock, not a close, that frees the file.
    os::UnlockFile(first);
    EXPECT_EQ(os::TryLockFile(second), os::TFileLockResult::Locked);
    close(first);
    close(second);
}

TEST_F(FileLockTest, LockHeldByAnotherProcessIsBusyUntilItExits)
{
    testsupport::LockHolder holder(FPath);
    ASSERT_TRUE(holder.Holding());
    EXPECT_TRUE(os::IsFileLocked(FPath));
    const int fd = Open();
    int error = 0;
    EXPECT_EQ(os::TryLockFile(fd, &error), os::TFileLockResult::Busy);
    // POSIX lets fcntl report a conflicting lock with either code.
    EXPECT_TRUE(error == EAGAIN || error == EACCES);
    holder.Release();
    EXPECT_EQ(os::TryLockFile(fd), os::TFileLockResult::Locked);
    close(fd);
}

TEST_F(FileLockTest, ReadOnlyDescriptorCannotTakeWriteLock)
{
    const int fd = Open(O_RDONLY);
    int error = 0;
    EXPECT_EQ(os::TryLockFile(fd, &error), os::TFileLockResult::Failed);
    // A write lock needs a descriptor open for writing. This is Failed rather than Busy, because
    // waiting for another holder would not help.
    EXPECT_EQ(error, EBADF);
    close(fd);
}

TEST_F(FileLockTest, MissingFileIsNotLocked)
{
    EXPECT_FALSE(os::IsFileLocked(FDir / "neni.pos"));
}

}  // namespace
