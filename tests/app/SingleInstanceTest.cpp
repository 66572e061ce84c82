// One Valmero per user: a second process hands its document path to the first and ends.
#include "SingleInstance.h"

#include "FaultySystem.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() : FRuntime("XDG_RUNTIME_DIR", FDir.Path().c_str()) {}

    // Starts Valmero with the arguments and waits for it to end; its exit code.
    int RunSecond(const QStringList &args)
    {
        QProcess second;
        second.start(QStringLiteral(VALMERO_PROGRAM), args);
        EXPECT_TRUE(second.waitForStarted(10000));
        EXPECT_TRUE(second.waitForFinished(30000)) << "the second instance did not end";
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    testsupport::TempDir FDir;
    testsupport::EnvGuard FRuntime;
};

TEST_F(SingleInstanceTest, SecondProcessHandsItsPathOverAndEnds)
{
    TSingleInstance first;
    ASSERT_TRUE(first.Listen()) << first.Error().toStdString();
    EXPECT_TRUE(TSingleInstance::ServerName().startsWith(QString::fromStdString(FDir.Path().string())));
    QSignalSpy spy(&first, &TSingleInstance::OpenRequested);

    const QString path = QStringLiteral("/data/Posudky/Dům s mezerou.pos");
    QProcess second;
    second.start(QStringLiteral(VALMERO_PROGRAM), {path});
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), path);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);

    // without a path it only asks for the window
    QProcess third;
    third.start(QStringLiteral(VALMERO_PROGRAM), {});
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QString());
    ASSERT_TRUE(third.waitForFinished(30000));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST_F(SingleInstanceTest, HandOverWithinOneProcessAndLimits)
{
    EXPECT_FALSE(TSingleInstance::HandOver(QStringLiteral("/a.pos"), 200));  // nobody listens

    TSingleInstance first;
    ASSERT_TRUE(first.Listen());
    TSingleInstance other;
    EXPECT_FALSE(other.Listen());  // the first one answers: no second listener
    QSignalSpy spy(&first, &TSingleInstance::OpenRequested);

    // a path of 300 characters arrives whole; one longer than the system allows is not sent
    const QString longPath = QStringLiteral("/") + QString(299, QLatin1Char('x'));
    QProcess sender;  // the hand-over blocks, so it runs from a helper process
    sender.start(QStringLiteral(VALMERO_PROGRAM), {longPath});
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), longPath);
    sender.waitForFinished(30000);
    EXPECT_FALSE(TSingleInstance::HandOver(QString(TSingleInstance::MaxPathBytes + 1, QLatin1Char('y')), 200));
}

TEST_F(SingleInstanceTest, SocketLeftByAKilledInstanceIsReplaced)
{
    // the socket file and the lock file a killed instance leaves behind
    for (const QString &left : {TSingleInstance::ServerName(), TSingleInstance::ServerName() + QStringLiteral(".lock")}) {
        QFile stale(left);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("4242\nValmero\n");
        stale.close();
    }
    TSingleInstance first;
    EXPECT_TRUE(first.Listen()) << first.Error().toStdString();
}

TEST_F(SingleInstanceTest, RelativeNameFromAnotherFolderArrivesAsThatFolder)
{
    TSingleInstance first;
    ASSERT_TRUE(first.Listen()) << first.Error().toStdString();
    QSignalSpy spy(&first, &TSingleInstance::OpenRequested);
    // the running instance has a working folder of its own: the name must not depend on it
    const std::filesystem::path elsewhere = FDir.Path() / "Posudky 2024";
    std::filesystem::create_directories(elsewhere / "sub");
    struct Case {
        QString given;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {QStringLiteral("Dům.pos"), elsewhere / "Dům.pos"},
        {QStringLiteral("sub/../Byt 3.pos"), elsewhere / "Byt 3.pos"},
        {QStringLiteral("\"Dům.pos\""), elsewhere / "Dům.pos"},  // as a file manager may quote it
        {QStringLiteral("/srv/Posudky/abs.pos"), "/srv/Posudky/abs.pos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QProcess second;
        second.setWorkingDirectory(QString::fromStdString(elsewhere.string()));
        second.start(QStringLiteral(VALMERO_PROGRAM), {c.given});
        ASSERT_TRUE(spy.wait(30000));
        EXPECT_EQ(spy.takeFirst().at(0).toString(), QString::fromStdString(c.expected.string()));
        ASSERT_TRUE(second.waitForFinished(30000));
    }
}

// The first instance reads each message as it comes: in pieces, or broken off, or claiming
// more than a path can be; a broken one gives nothing and the next message still arrives.
TEST_F(SingleInstanceTest, MessagesInPiecesArriveWholeAndBrokenOnesGiveNothing)
{
    TSingleInstance first;
    ASSERT_TRUE(first.Listen()) << first.Error().toStdString();
    QSignalSpy spy(&first, &TSingleInstance::OpenRequested);
    auto frame = [](quint32 length, const QByteArray &bytes) {
        QByteArray out(4, '\0');
        qToLittleEndian<quint32>(length, out.data());
        return out + bytes;
    };
    // a client's connection, written piece by piece with the first instance's events between
    auto connectRaw = [] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(TSingleInstance::ServerName());
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        return fd;
    };
    const QByteArray path = QStringLiteral("/data/Dům 7.pos").toUtf8();
    struct Case {
        const char *What;
        QByteArray Sent;
        std::vector<int> Cuts; // where the bytes are split into writes
    } cases[] = {
        {"the length in two pieces, then the path", frame(static_cast<quint32>(path.size()), path), {2, 4}},
        {"the path byte by byte", frame(static_cast<quint32>(path.size()), path), {4, 5, 6, 7, 8, 9, 10}},
        {"broken off in the path", frame(static_cast<quint32>(path.size()), path).left(7), {}},
        {"broken off in the length", QByteArray(3, '\1'), {}},
        {"longer than a path may be", frame(TSingleInstance::MaxPathBytes + 1, "/x"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const int fd = connectRaw();
        int from = 0;
        std::vector<int> cuts = c.Cuts;
        cuts.push_back(static_cast<int>(c.Sent.size()));
        for (const int to : cuts) {
            ASSERT_EQ(::send(fd, c.Sent.constData() + from, static_cast<size_t>(to - from), MSG_NOSIGNAL), to - from);
            from = to;
            QCoreApplication::processEvents();
        }
        const bool whole = c.Sent == frame(static_cast<quint32>(path.size()), path);
        if (!whole)
            ::close(fd);
        // a message after it arrives, and nothing before it
        const int next = connectRaw();
        ASSERT_EQ(::send(next, frame(2, "/n").constData(), 6, MSG_NOSIGNAL), 6);
        ASSERT_TRUE(spy.wait(30000));
        if (whole) {
            EXPECT_EQ(spy.takeFirst().at(0).toString(), QString::fromUtf8(path));
            if (spy.isEmpty()) {
                ASSERT_TRUE(spy.wait(30000));
            }
            char byte;
            EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << "the first instance closes once it has the path";
            ::close(fd);
        }
        EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("/n"));
        EXPECT_TRUE(spy.isEmpty());
        ::close(next);
    }
}

// Another user may not hold the socket's folder: a runtime folder everybody may write and a
// planted temporary folder are refused, and single instance goes on working.
TEST_F(SingleInstanceTest, FolderOthersCanWriteOrOwnIsRefused)
{
    testsupport::TempDir tmp, data;
    testsupport::EnvGuard tmpEnv("TMPDIR", tmp.Path().c_str());
    testsupport::EnvGuard dataEnv("XDG_DATA_HOME", data.Path().c_str());
    const QString runtime = QString::fromStdString(FDir.Path().string());
    const std::string usualTemp = tmp / ("valmero-" + std::to_string(getuid()));
    chmod(FDir.Path().c_str(), 0777);
    {
        TSingleInstance first;
        ASSERT_TRUE(first.Listen()) << first.Error().toStdString();
        EXPECT_FALSE(TSingleInstance::ServerName().startsWith(runtime));
        EXPECT_TRUE(TSingleInstance::ServerName().startsWith(QString::fromStdString(usualTemp) + QLatin1Char('/')));
        // a second start (same environment) finds the first one
        QSignalSpy spy(&first, &TSingleInstance::OpenRequested);
        QProcess second;
        second.start(QStringLiteral(VALMERO_PROGRAM), {QStringLiteral("/a.pos")});
        ASSERT_TRUE(spy.wait(30000));
        EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("/a.pos"));
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    // the temporary folder's usual name belongs to another user (faked through the seam)
    testsupport::FaultySystem system;
    system.ForeignOwner = usualTemp;
    TSingleInstance first;
    ASSERT_TRUE(first.Listen()) << first.Error().toStdString();
    const QString own = QString::fromStdString(data / "Valmero/run/");
    EXPECT_TRUE(TSingleInstance::ServerName().startsWith(own)) << TSingleInstance::ServerName().toStdString();
    TSingleInstance other;
    EXPECT_FALSE(other.Listen());
    QSignalSpy spy(&first, &TSingleInstance::OpenRequested);
    bool handed = false;
    std::thread second([&handed] { handed = TSingleInstance::HandOver(QStringLiteral("/b.pos"), 10000); });
    const bool arrived = spy.wait(15000);
    second.join();
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(handed);
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("/b.pos"));
    chmod(FDir.Path().c_str(), 0700);
}

}  // namespace
