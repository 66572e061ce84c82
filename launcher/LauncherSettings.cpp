// Reading the launcher's update settings from the settings store.
#include "LauncherSettings.h"

#include "KnownFolders.h"
#include "QXRegistry.h"
#include "UpdateInfo.h"

namespace
{

std::string ReadSetting(const char *name)
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        TQXRegistry registry;
        registry.OpenKey(root, TQXString(kLauncherSettingsKey), false);
        TQXString value;
        if (registry.IsKeyOpen() && registry.ReadString(TQXString(name), value, "") && !value.IsEmpty()) {
            value.ToUTF8();
            return value.ToAnsiString();
        }
    }
    return {};
}

} // namespace

TUpdateSettings ReadUpdateSettings()
{
    TUpdateSettings settings;
    settings.ServerUrl = ReadSetting("UpdateServer");
    settings.CaFile = ReadSetting("UpdateCAFile");
    settings.UpdateDir = UpdateDir();
    // a setting adds a key (a maker's second one), it never takes the shipped one's place
    settings.KeyFiles = {os::ProgramDataDir() + "/" + kUpdateKeyName};
    if (std::string extra = ReadSetting("UpdateKeyFile"); !extra.empty())
        settings.KeyFiles.push_back(extra);
    return settings;
}
