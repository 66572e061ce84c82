// Reading the launcher's update settings from the settings store.
#include "LauncherSettings.h"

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
    return settings;
}
