/*
 * Ties the comparables database to the shell by putting its functions into the shell's lists for
 * loading options, saving and adding main window commands.
 */
#include "ComparablesUi.h"

#include "DataModuleDPN.h"
#include "DpnCardWindow.h"
#include "DpnClasses.h"
#include "DpnDatabaseWindow.h"
#include "DpnOptionFrame.h"
#include "DpnSearchWindow.h"
#include "LocalStore.h"
#include "QXDataObject.h"
#include "QXHooks.h"
#include "ShellRegistry.h"
#include "WaitWindow.h"
#include "volby.h"

void RegisterComparablesWindows()
{
    RegisterComparablesDataClasses();
    DpnWaitWindowFactory.Set(&NewQtDpnWaitWindow);
    TShellRegistry &shell = ShellRegistry();
    AddOnce<void (*)()>(shell.LoadUserData, &LoadComparablesOptions);
    AddOnce<void (*)()>(shell.SaveUserData, &SaveComparables);
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallDpnDatabaseCommands);
    RegisterDpnSearchWindows();
    RegisterDpnCardWindow();
    RegisterDpnOptionsPage();
}

void LoadComparablesOptions()
{
    TQXDataObject *dpn = GetOptionsGroup(OG_DPN);
    // An absent option group selects the local store, as a Deposit byte of 0 does; with a group
    // present, a byte of 1 turns it off.
    SetDpnLocalStore(dpn == nullptr || dpn->GetByte("Deposit") == 0);
}

void SaveComparables()
{
    FreeProvDB();
    FreeDataModuleDPN();
}
