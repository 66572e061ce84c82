/*
 * Connects the shell to the user's own data by filling its hooks with editors, commands and
 * catalogue functions, and manages that data from loading to saving. RegisterUserDataWindows only
 * stores callbacks, so the options and the stores are consulted when a callback runs. Loading
 * fills the equipment catalogue, then the text store, then the suggestion contexts; saving writes
 * the first two and releases the contexts. The contexts are owned here, while TQXStringEdit holds
 * a plain pointer to them, so both have to change together.
 */
#include "UserDataUi.h"

#include "Cp1250.h"
#include "EquipmentCatalogue.h"
#include "KnownFolders.h"
#include "MEditorKontextu.h"
#include "MEditorVybaveni.h"
#include "MProfil.h"
#include "MFotoEditor.h"
#include "MMainWindow.h"
#include "MPrilohyItem.h"
#include "MTextEditor.h"
#include "MTextEditorFrame.h"
#include "MThuBrowser.h"
#include "MZasobnik.h"
#include "MZnaleckyDenik.h"
#include "QXComboBox.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "QXStringEdit.h"
#include "ShellRegistry.h"
#include "SpellChecker.h"
#include "TextContexts.h"
#include "TextStore.h"
#include "volby.h"

#include <memory>

namespace {

std::string UserDir()
{
    return QXToUtf8(GetUserDataDir());
}

// Returned by reference so that ReloadKontexty can replace the owned set and FreeKontexty can drop
// it; it is null before the first load and after a free.
std::unique_ptr<TQXTextContexts> &Kontexty()
{
    static std::unique_ptr<TQXTextContexts> contexts;
    return contexts;
}

// "EV count" of the options, read when it is needed: a change in the options holds at once.
uint8_t OptionEvCount()
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    // Without an options group the catalogue's current count comes back, so assigning the result
    // to EvCount changes nothing.
    return program ? program->GetByte("EV count") : EditorVybaveni().EvCount;
}

void ShowSaveError(const std::string &error)
{
    QXMessageBox(error.c_str(), "Chyba", MB_OK | MB_ICONERROR);
}

}  // namespace

void RegisterUserDataWindows()
{
    RegisterTextEditorWindow();
    RegisterFotoEditorWindow();
    // every page's rich text in the editor frame of the text windows
    TextEditorFrameFactory().Set([](QWidget *owner, QWidget *parent, const char *item, TQXRichText *&text) -> QWidget * {
        auto *frame = new TFTextEditorFrame(owner, parent);
        frame->QXRichText1->Reference = item;
        text = frame->QXRichText1;
        return frame;
    });
    TShellRegistry &shell = ShellRegistry();
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallTextStoreCommands);
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallCatalogueCommands);
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallDiaryCommands);
    SpellingFolder.Set([] {
        TQXDataObject *folders = GetOptionsGroup(OG_ADRESAR);
        const std::string folder = folders ? QXToUtf8(folders->GetString("Adresar splch")) : std::string();
        // A missing options group and an empty entry both arrive here as an empty string and fall
        // back to the user data folder.
        return folder.empty() ? os::UserDataDir() : folder;
    });
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallEquipmentEditorCommands);
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallProfileEditorCommands);
    AddOnce<void (*)(TFMainWindow &)>(shell.MainWindowCommands, &InstallContextEditorCommands);
    AddOnce<void (*)()>(shell.LoadUserData, &LoadUserDataFiles);
    AddOnce<void (*)()>(shell.SaveUserData, &SaveUserDataFiles);
    shell.TextStoreOffers.Set([](QWidget *parent, const QWidget *richText) {
        const TZasobnikTextu &store = LoadedTextStore(parent);
        // Type 0 counts for every context: with no texts of the field's own type but two of type
        // 0, the store is still offered.
        return store.CountOfType(RichTextContext(richText)) != 0 || store.CountOfType(0) != 0;
    });
    shell.DefaultText.Set([](uint16_t category) {
        // A null result means the category has no default text and is passed on as an empty
        // string.
        const std::string *text = LoadedTextStore(nullptr).GetDefaultText(category);
        return text ? *text : std::string();
    });
    shell.UrsBrowserForList.Set(&ShowUrsForList);
    TEquipmentCatalogueHooks equipment;
    equipment.Fill = &FillComboBox;
    equipment.AddTyped = [](const TQXString &name, uint32_t kind, uint8_t construction) {
        // the options may have changed since start-up
        EditorVybaveni().EvCount = OptionEvCount();
        EditorVybaveni().AddUserItem(name, kind, construction);
    };
    equipment.MarkUsed = [](const TQXString &name, uint32_t kind, uint8_t construction) {
        EditorVybaveni().MarkItemUsed(name, kind, construction);
    };
    shell.EquipmentCatalogue.Set(equipment);
    shell.EditPicture.Set(&EditImageItem);
    shell.EditAttachment.Set(&EditPrilohyItem);
}

void LoadUserDataFiles()
{
    TEditorVybaveni &catalogue = EditorVybaveni();
    catalogue.Clear();
    // Set before Load, so the files are read with the options' count already in place.
    catalogue.EvCount = OptionEvCount();
    catalogue.Load(os::ProgramDataDir(), UserDir());
    LoadTextStore(nullptr);
    ReloadKontexty();
}

void SaveUserDataFiles()
{
    std::string error;
    if (!EditorVybaveni().Save(&error))
        ShowSaveError(error);
    // Both saves share this string; clearing it keeps a catalogue error out of the text store's
    // message. A failed catalogue save does not stop the second one.
    error.clear();
    if (!ZasobnikTextu().Save(&error))
        ShowSaveError(error);
    FreeKontexty();
}

void ReloadKontexty()
{
    FreeKontexty();
    const std::string file = GetKontextyFileName(UserDir());
    Kontexty() = std::make_unique<TQXTextContexts>(LoadKontexty(file, BuiltInContexts(os::ProgramDataDir())));
    // A borrowed pointer, valid only until the next FreeKontexty, hence set again after each
    // reload.
    TQXStringEdit::Kontexty = Kontexty().get();
    TQXStringEdit::FileNameForContextAdding = file;
}

void FreeKontexty()
{
    // Cleared before the set is destroyed, so the string edits are not left with a dangling
    // pointer. Calling this with nothing loaded is harmless.
    TQXStringEdit::Kontexty = nullptr;
    Kontexty().reset();
}

void FillComboBox(QWidget *control, uint8_t decree, uint32_t kind, uint8_t construction, uint8_t column)
{
    // The cast also gives null for a null control, which then returns early as well.
    auto *box = dynamic_cast<TQXComboBox *>(control);
    if (!box)
        return;
    // Entries are appended; whatever the box already holds is not removed here.
    for (const TEquipmentChoice &choice : EditorVybaveni().Choices(decree, kind, construction, column))
        box->AddItem(*choice.Name, choice.Image, choice.Image);
}

TDiaryFilter DiaryFilterOptions()
{
    TDiaryFilter filter;
    TQXDataObject *diary = GetOptionsGroup(OG_ZNALECKY_DENIK);
    // If the group or its "Filtr" object is missing, the filter keeps its default-constructed
    // values.
    if (TQXDataObject *options = diary ? diary->GetDataObject("Filtr") : nullptr) {
        filter.DateMode = options->GetByte("Datum vyhotovení"_cz);
        filter.From = options->GetString("Datum od");
        filter.To = options->GetString("Datum do");
        filter.Methodologies = options->GetByte("Metodiky");
    }
    return filter;
}
