#include "UserDataUi.h"

#include "MFotoEditor.h"
#include "MMainWindow.h"
#include "MTextEditor.h"
#include "MThuBrowser.h"
#include "MZasobnik.h"
#include "ShellRegistry.h"
#include "TextStore.h"

void RegisterUserDataWindows()
{
    RegisterTextEditorWindow();
    RegisterFotoEditorWindow();
    TShellRegistry &shell = ShellRegistry();
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallTextStoreCommands);
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallCatalogueCommands);
    shell.TextStoreOffers.Set([](QWidget *parent, const QWidget *richText) {
        const TZasobnikTextu &store = LoadedTextStore(parent);
        return store.CountOfType(RichTextContext(richText)) != 0 || store.CountOfType(0) != 0;
    });
    shell.DefaultText.Set([](uint16_t category) { return LoadedTextStore(nullptr).GetDefaultText(category); });
}
