// One Valmero per user: a second process hands its document path to the first and ends.
#include "SingleInstance.h"

#include "FaultySystem.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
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
    QFile stale(TSingleInstance::ServerName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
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
