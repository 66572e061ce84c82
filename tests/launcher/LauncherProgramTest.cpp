// The built ValmeroStart as a whole: started beside a Valmero double, it starts the double
// from its own folder, waits for its "END" and ends.
#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{

TEST(LauncherProgramTest, StartsValmeroBesideItselfAndClosesOnItsEnd)
{
    testsupport::TempDir dir;
    namespace fs = std::filesystem;
    fs::copy_file(VALMERO_START_PATH, dir / "ValmeroStart");
    fs::copy_file(VALMERO_DOUBLE_PATH, dir / "Valmero");
    for (const char *sub : {"run", "data", "data/Valmero", "registry"})
        mkdir((dir / sub).c_str(), 0700);
    std::ofstream(dir / "data/Valmero/version.ini") << "1.11.40.";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir / "run"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dir / "data"));
    env.insert(QStringLiteral("VALMERO_REGISTRY_DIR"),
               QString::fromStdString(dir / "registry")); // no server set
    env.insert(QStringLiteral("VALMERO_DOUBLE_MARK"), QString::fromStdString(dir / "mark"));
    env.insert(QStringLiteral("VALMERO_DOUBLE_TEXTS"), QString::fromUtf8("Načítají se data voleb ..."));
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(QString::fromStdString(dir.Path().string()));
    launcher.start(QString::fromStdString(dir / "ValmeroStart"), QStringList());
    ASSERT_TRUE(launcher.waitForStarted());
    ASSERT_TRUE(launcher.waitForFinished(60000)) << launcher.readAllStandardError().toStdString();
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    // "closed": the launcher let its channel go within seconds of "END", well before the
    // five seconds of silence after which it would have given up waiting; Valmero ran with its
    // heap on huge pages
    const std::string started = "started\ntunables=glibc.malloc.hugetlb=1\n";
    for (int i = 0; i < 100 && testsupport::ReadFileBytes(dir / "mark").find('\n', started.size()) == std::string::npos;
         ++i)
        QThread::msleep(50);
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "mark"), started + "closed\n");
}

} // namespace
