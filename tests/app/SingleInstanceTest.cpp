// One Valmero per user: a second process hands its document path to the first and ends.
#include "SingleInstance.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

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

}  // namespace
