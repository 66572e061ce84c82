// The start-up progress channel between Valmero and the launcher.
#include "ProgressChannel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// Checks the datagram socket over which Valmero sends its start-up texts to the launcher.
// ProgressChannelPath picks and prepares a private folder, a TProgressReceiver binds the socket in
// it, and a TProgressSender connects to that; the receiver therefore has to exist before the
// sender. The fixture points XDG_RUNTIME_DIR at a fresh folder, so that tests meet neither each
// other's sockets nor a real launcher's.
class ProgressChannelTest : public testing::Test
{
  protected:
    testsupport::TempDir FDir;
    testsupport::EnvGuard FRuntime{"XDG_RUNTIME_DIR", FDir.Path().c_str()};
};

TEST_F(ProgressChannelTest, TextsArriveInOrderAndTheEndIsMarked)
{
    const std::string path = os::ProgressChannelPath();
    ASSERT_EQ(path, FDir / "valmero/progress");
    struct stat st {
    };
    ASSERT_EQ(stat((FDir / "valmero").c_str(), &st), 0);
    // Asking for the path has already created the folder, open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    os::TProgressReceiver receiver(path);
    ASSERT_TRUE(receiver.Ok()) << receiver.Error();
    EXPECT_FALSE(receiver.Read().has_value()); // nothing waits: no blocking
    os::TProgressSender sender(path);
    ASSERT_TRUE(sender.Ok()) << sender.Error();
    // more texts than the kernel queues by default: the sender waits for room
    std::vector<std::string> sent;
    for (int i = 0; i < 12; ++i)
        sent.push_back("Na\xe8\xedt\xe1 se krok " + std::to_string(i) + " ..."); // Windows-1250
    sent.push_back(std::string(os::kProgressEnd));
    // Sending needs a thread of its own: Send waits when the queue is full, and only the loop
    // below makes room.
    std::thread writer([&] {
        for (const std::string &text : sent)
            EXPECT_TRUE(sender.Send(text));
    });
    std::vector<std::string> got;
    while (got.size() < sent.size()) {
        if (auto text = receiver.Read())
            got.push_back(*text);
        else
            usleep(5000);
    }
    // Joined before the comparison, as the writer still uses sent and sender.
    writer.join();
    EXPECT_EQ(got, sent);
}

TEST_F(ProgressChannelTest, MessageIsCutAtNulAndAtItsLimit)
{
    const std::string path = os::ProgressChannelPath();
    os::TProgressReceiver receiver(path);
    ASSERT_TRUE(receiver.Ok());
    // a raw datagram of 256 bytes without NUL gives its 256 characters; a longer one is cut
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const std::string full(256, 'a');
    const std::string longer(300, 'b');
    // The length is given because the constructor would otherwise stop at the NUL: 3 + 1 + 3 = 7
    // bytes.
    const std::string withNul("abc\0def", 7);
    send(fd, full.data(), full.size(), 0);
    send(fd, longer.data(), longer.size(), 0);
    send(fd, withNul.data(), withNul.size(), 0);
    close(fd);
    EXPECT_EQ(receiver.Read(), full);
    // The surplus 44 bytes are dropped and do not come as a message of their own; the next Read
    // already gives "abc".
    EXPECT_EQ(receiver.Read(), std::string(256, 'b'));
    EXPECT_EQ(receiver.Read(), "abc");
    // the sender keeps within the limit, NUL included
    os::TProgressSender sender(path);
    EXPECT_TRUE(sender.Send(std::string(400, 'c')));
    // 255 characters and the NUL fill the 256 bytes of a message.
    EXPECT_EQ(receiver.Read(), std::string(255, 'c'));
}

TEST_F(ProgressChannelTest, SenderWithoutLauncherIsNotOk)
{
    // The path is valid, but no receiver has bound a socket there.
    os::TProgressSender sender(os::ProgressChannelPath());
    EXPECT_FALSE(sender.Ok());
    EXPECT_FALSE(sender.Error().empty());
    EXPECT_FALSE(sender.Send("END"));
}

TEST_F(ProgressChannelTest, LeftoverSocketIsReplacedButALiveOneIsNot)
{
    const std::string path = os::ProgressChannelPath();
    {
        // a socket file nobody listens on, as a launcher that died leaves it
        const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        // bind creates the file and close leaves it behind, so the path is taken though nobody
        // listens.
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        close(fd);
    }
    os::TProgressReceiver first(path);
    ASSERT_TRUE(first.Ok()) << first.Error();
    os::TProgressReceiver second(path);
    EXPECT_FALSE(second.Ok());
    EXPECT_NE(second.Error().find(path), std::string::npos);
    // The refused second receiver must not have removed or replaced the socket of the first.
    EXPECT_TRUE(os::TProgressSender(path).Send("x"));
    EXPECT_EQ(first.Read(), "x");
}

TEST_F(ProgressChannelTest, ReceiverRemovesItsSocket)
{
    const std::string path = os::ProgressChannelPath();
    {
        // Bound and destroyed within this block; the destructor has to delete the file.
        os::TProgressReceiver receiver(path);
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(ProgressChannelTest, FolderOpenToOthersIsRefused)
{
    ASSERT_EQ(mkdir((FDir / "valmero").c_str(), 0755), 0);
    std::string error;
    // A refusal is told by an empty path, with the reason put into the string passed in.
    EXPECT_EQ(os::ProgressChannelPath(&error), "");
    EXPECT_NE(error.find("not private"), std::string::npos);
}

TEST_F(ProgressChannelTest, RuntimeFolderOpenToOthersIsNotUsed)
{
    // the variable names a folder everybody may write: the channel moves to the private one
    chmod(FDir.Path().c_str(), 0777);
    testsupport::TempDir tmp;
    testsupport::EnvGuard tmpEnv("TMPDIR", tmp.Path().c_str());
    const std::string path = os::ProgressChannelPath();
    // The user's number keeps the folders apart: for uid 1000 it is
    // "valmero-1000/valmero/progress" under TMPDIR.
    EXPECT_EQ(path, tmp / ("valmero-" + std::to_string(getuid()) + "/valmero/progress"));
    os::TProgressReceiver receiver(path);
    ASSERT_TRUE(receiver.Ok()) << receiver.Error();
    // The sender works the path out anew and must arrive at the same fallback as the receiver.
    EXPECT_TRUE(os::TProgressSender(os::ProgressChannelPath()).Send("x"));
    EXPECT_EQ(receiver.Read(), "x");
    chmod(FDir.Path().c_str(), 0700);
}

} // namespace
