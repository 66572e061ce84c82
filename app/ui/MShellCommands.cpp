/*
 * Connects commands of the main window to the options dialog, the lexicon window and two ways of
 * importing an appraisal. A successful import, from an Agrovia file or a plug-in run, ends in
 * OpenDocumentWindow, which takes over the finished review and shows it as an open document.
 * Plug-in items sit in one file-wide slot table: AddImportFilter fills it and ImportFilterClick
 * searches it for the clicked action. InstallShellToolCommands is the entry point; it adds the
 * registry's plug-in items first and then sets the handlers.
 */
#include "MShellCommands.h"

#include "AgroviaCompat.h"
#include "ImportContract.h"
#include "ImportPlugins.h"
#include "Cp1250.h"
#include "MLexikon.h"
#include "MMainWindow.h"
#include "MOptions.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXQt.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXRegReviewHierarchy.h"
#include "RegistryStore.h"
#include "ShellHelpers.h"
#include "Streams.h"
#include "volby.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <array>

namespace {

// The window's plug-in items and the libraries they run.
struct TImportFilterSlot {
    // Turns null by itself when the action is destroyed with its menu or window, which makes the
    // slot free again; the path left behind is overwritten on reuse.
    QPointer<QAction> Item;
    std::string Path;
};
std::array<TImportFilterSlot, 20> gImportFilters;

TQXMReview *BankMethodology()
{
    return TQXRegReviewHierarchy::FindMethodologyByType(256);
}

void OpenDocumentWindow(std::unique_ptr<TQXReview> review)
{
    TQXAppWindow *window = review->CreateWindow();
    if (!window)
        throw EQXException("okno dokumentu nelze vytvořit"_cz);
    review->Window = window;
    // Until this release an exception still destroys the review with its unique_ptr; afterwards
    // nothing in this function deletes it.
    TQXReview *document = review.release();
    if (QXCLBasedApplication) {
        QXCLBasedApplication->InsertDocWnd(window, document);
        QXCLBasedApplication->ChangeActiveWnd(window);
    }
    window->SetCaption(document->GetWindowCaption());
    window->ShowWindow();
}

}  // namespace

TQXReview *ImportAgroviaFile(const TQXString &fileName)
{
    TAgroviaFile file = ReadAgroviaFile(QXToUtf8(fileName));
    TQXMReview *bank = TQXRegReviewHierarchy::FindMethodologyByType(256);
    if (bank == nullptr)
        throw EQXException("Odhad nelze založit: program nemá metodiku banky."_cz);
    std::unique_ptr<ILexikon> lexicon = TQXReview::LexiconFactory();
    if (!lexicon)
        throw EQXException("Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován."_cz);
    std::unique_ptr<TQXReview> review = BuildAgroviaReview(file, bank, *lexicon);
    if (!review)
        return nullptr;
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards and
    // the caller still needs the document.
    TQXReview *document = review.get();
    OpenDocumentWindow(std::move(review));
    return document;
}

bool AddImportFilter(TFMainWindow &w, const QString &caption, const std::string &path)
{
    QMenu *menu = w.Menu(QStringLiteral("BImportMain"));
    for (TImportFilterSlot &slot : gImportFilters) {
        if (slot.Item)
            continue;
        // The parent owns the action, so the item lives as long as the submenu, or the main window
        // when there is no such submenu.
        auto *item = new QAction(caption, menu ? static_cast<QObject *>(menu) : static_cast<QObject *>(&w));
        if (menu)
            menu->addAction(item);
        // The window is also the connection's context: the lambda holds it by reference, and the
        // connection ends when the window is destroyed.
        QObject::connect(item, &QAction::triggered, &w, [&w, item] { ImportFilterClick(w, item); });
        slot.Item = item;
        slot.Path = path;
        return true;
    }
    return false;
}

void InstallImportFilters(TFMainWindow &w)
{
    const std::string key = "Software\\KORVEL\\Filtry";
    std::vector<std::string> names;
    // A registry key that cannot be listed is no error here: the menu simply gets no plug-in
    // items.
    if (os::RegistryStore::SubKeyNames(os::RegHive::LocalMachine, key, names) != 0)
        return;
    for (const std::string &name : names) {
        const TQXString sub = Utf8ToQX(key + "\\" + name);
        const TQXString caption = ReadRegistryText(os::RegHive::LocalMachine, sub, "Name");
        const TQXString path = ReadRegistryText(os::RegHive::LocalMachine, sub, "Path");
        // A refusal means the slots are full, so later names could not fit either; with 23 subkeys
        // and an empty table the first 20 get items.
        if (!AddImportFilter(w, ToQString(caption), QXToUtf8(path)))
            break;
    }
}

void ImportFilterClick(TFMainWindow &w, QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (item == nullptr)
        return;
    std::string path;
    // The action itself is compared, not its caption, since two plug-ins may be registered under
    // the same name.
    for (const TImportFilterSlot &slot : gImportFilters)
        if (slot.Item == item) {
            path = slot.Path;
            break;
        }
    const char *failed = "Import se nezdařil."_cz;
    // Running, reading, building and opening share one handler, so an Exception from any of them
    // ends in the same message as a failed run.
    try {
        TMemoryStream stream;
        const TImportRun run = RunImportPlugin(path, DefaultImportPluginPolicy(), stream);
        if (run == TImportRun::NotLoaded)
            return;
        if (run == TImportRun::Failed) {
            QXMessageBox(failed, "Zpráva"_cz, MB_OK | MB_ICONINFORMATION);
            return;
        }
        std::unique_ptr<TQXDataClassObject> data = ReadImportData(stream);
        TQXMReview *bank = BankMethodology();
        if (!bank)
            throw EQXException(failed);
        const bool internal = GetOptionsGroup(OG_PROGRAM)->GetBool("Activate internal");
        OpenDocumentWindow(BuildImportedReview(*data, bank, internal));
    } catch (const Exception &) {
        QXMessageBox(failed, "Zpráva"_cz, MB_OK | MB_ICONINFORMATION);
    }
    (void)w;
}

void InstallShellToolCommands(TFMainWindow &w)
{
    InstallImportFilters(w);
    w.SetHandler(QStringLiteral("Options1Click"), [&w] { TFOptions::Open(&w); });
    w.SetHandler(QStringLiteral("LexikonClick"), [&w] {
        TFLexikon *lexikon = TFLexikon::Instance(&w);
        if (!lexikon)
            return;
        lexikon->SetDate(0);
        Dialogs().RunModal(*lexikon);
        // A window that Existing() no longer reports after the modal run is a one-off and is
        // deleted once control is back in the event loop; the kept one stays for the next click.
        if (TFLexikon::Existing() != lexikon)
            lexikon->deleteLater();
    });
    w.SetHandler(QStringLiteral("ImportAGVsouboru1Click"), [&w] {
        TFileRequest request;
        request.Title = ToQString("Otevřít soubor programu Agrovia"_cz);
        request.Folder = ToQString(GetOptionsGroup(OG_ADRESAR)->GetString("Adresar open"));
        request.DefaultSuffix = QStringLiteral("AGV");
        // the old program wrote upper-case names; a copied file may have lost them
        request.Filter = QStringLiteral("Soubor programu Agrovia (*.AGV)|*.AGV;*.agv");
        if (!Dialogs().ChooseFile(&w, request) || request.Chosen.isEmpty())
            return;
        ImportAgroviaFile(FromQString(request.Chosen));
    });
}
