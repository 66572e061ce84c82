// Where the launcher finds its update server.
#include "KnownFolders.h"
#include "LauncherSettings.h"
#include "QXRegistry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

// Each stage adds to what the stage before left in the same registry folder, so the order matters:
// nothing stored, then machine-wide values, then one user value on top.
TEST(LauncherSettingsTest, UserValueFirstThenMachineWideNoneMeansNoServer)
{
    testsupport::TempDir dir;
    testsupport::EnvGuard registry("VALMERO_REGISTRY_DIR", dir.Path().c_str());
    testsupport::EnvGuard data("XDG_DATA_HOME", (dir / "data").c_str());
    TUpdateSettings settings = ReadUpdateSettings();
    EXPECT_EQ(settings.ServerUrl, "");
    EXPECT_EQ(settings.CaFile, "");
    EXPECT_EQ(settings.UpdateDir, dir / "data/Valmero/update");
    const std::string shippedKey = os::ProgramDataDir() + "/UpdateKey.pem";
    EXPECT_EQ(settings.KeyFiles, std::vector<std::string>{shippedKey});

    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the settings are read again.
    std::ofstream(dir / "machine.reg") << "VALMERO-REGISTRY 1\n[Software\\Korvel\\ValmeroBQ]\n"
                                          "UpdateServer=sz:https://machine.example\n"
                                          "UpdateCAFile=sz:/etc/ssl/maker.pem\n"
                                          "UpdateKeyFile=sz:/etc/valmero/second.pem\n";
    settings = ReadUpdateSettings();
    EXPECT_EQ(settings.ServerUrl, "https://machine.example");
    EXPECT_EQ(settings.CaFile, "/etc/ssl/maker.pem");
    // a key of the settings comes beside the shipped one, never in its place
    EXPECT_EQ(settings.KeyFiles, (std::vector<std::string>{shippedKey, "/etc/valmero/second.pem"}));

    TQXRegistry user;
    ASSERT_TRUE(user.OpenKey(HKEY_CURRENT_USER, TQXString(kLauncherSettingsKey), true));
    ASSERT_TRUE(user.WriteString(TQXString("UpdateServer"), TQXString("https://user.example")));
    user.CloseKey();
    settings = ReadUpdateSettings();
    EXPECT_EQ(settings.ServerUrl, "https://user.example");
    // The user key holds only UpdateServer, so the certificate path still comes from the
    // machine-wide file: the fallback works value by value, and a user key does not hide the rest.
    EXPECT_EQ(settings.CaFile, "/etc/ssl/maker.pem");
}

} // namespace
