// The text store's picker and the main window's store commands.
#include "MZasobnik.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "Streams.h"
#include "TextStore.h"
#include "WPRtfWriter.h"
#include "volby.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user insert a stored text into a rich text or store its selection as a new one. A
// command loads the store through LoadedTextStore, then creates the dialog, sets its mode and
// target and shows it. SetTarget fills the two lists from the store; from there Pick inserts a
// row's text and AddText saves the selection, and both close the dialog. The dialog's methods use
// the store without loading it, so the load must come first.
std::function<void(TFZasobnik &, bool)> ShowZasobnik = [](TFZasobnik &dialog, bool modal) {
    if (modal) {
        dialog.exec();
    } else {
        dialog.setAttribute(Qt::WA_DeleteOnClose);
        dialog.show();
    }
};

namespace {

QString Cz(const char *cp1250) { return ToQString(cp1250); }

void Warn(QWidget *parent, const char *text) { ShowToolMessage(parent, QString(), Cz(text), QMessageBox::Warning); }

std::string Ansi(const QString &text) { return FromQString(text).ToAnsiString(); }

// The selected part of a rich text's document as RTF.
std::string SelectionRtf(TQXRichText &rich)
{
    // The tail goes first, so that start still fits when the front is deleted. With all = 11,
    // start = 3 and length = 4, three characters go from 7 and then three from 0, which leaves the
    // four selected and the last counted position, which is never deleted.
    TWPDocument doc = rich.Text().Doc();
    int32_t start = 0, length = 0;
    rich.GetModelSelection(start, length);
    const int32_t all = doc.GetCharCount(true);
    if (start + length < all - 1)
        doc.DeleteRange(start + length, all - 1 - (start + length));
    if (start > 0)
        doc.DeleteRange(0, start);
    return WriteRtf(doc);
}

}  // namespace

uint16_t RichTextContext(const QWidget *rich)
{
    return rich ? static_cast<uint16_t>(rich->property("Context").toUInt()) : 0;
}

TZasobnikTextu &LoadedTextStore(QWidget *parent)
{
    static bool loaded = false;
    TZasobnikTextu &store = ZasobnikTextu();
    if (!loaded) {
        // Set before the load, so a failed load is reported once and not tried again.
        loaded = true;
        std::string error;
        if (!store.Load(os::ProgramDataDir(), GetUserDataDir().ToAnsiString(), &error))
            ShowToolMessage(parent, Cz("Informace."), ToQString(error.c_str()), QMessageBox::Warning);
    }
    return store;
}

TFZasobnik::TFZasobnik(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Cz("Zásobník textů"_cz));
    GlobalList = new QListWidget;
    LocalList = new QListWidget;
    for (QListWidget *list : {GlobalList, LocalList}) {
        list->setSortingEnabled(true);
        // A click alone picks a text; activation adds the keyboard. FPicked absorbs the case where
        // both arrive.
        connect(list, &QListWidget::itemActivated, this, &TFZasobnik::Pick);
        connect(list, &QListWidget::itemClicked, this, &TFZasobnik::Pick);
    }
    AddPanel = new QWidget;
    auto *panel = new QGridLayout(AddPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(new QLabel(Cz("Popis:")), 0, 0);
    NameEdit = new QLineEdit;
    panel->addWidget(NameEdit, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Zkratka:")), 1, 0);
    ShortcutEdit = new QLineEdit;
    panel->addWidget(ShortcutEdit, 1, 1);
    AddGlobalButton = new QPushButton(Cz("Přidat do globálního zásobníku"_cz));
    AddLocalButton = new QPushButton(Cz("Přidat do lokálního zásobníku"_cz));
    panel->addWidget(AddGlobalButton, 2, 0, 1, 2);
    panel->addWidget(AddLocalButton, 3, 0, 1, 2);
    connect(AddGlobalButton, &QPushButton::clicked, this, [this] { AddText(true); });
    connect(AddLocalButton, &QPushButton::clicked, this, [this] { AddText(false); });
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(Cz("Globální:"_cz)), 0, 0);
    lists->addWidget(new QLabel(Cz("Lokální:"_cz)), 0, 1);
    lists->addWidget(GlobalList, 1, 0);
    lists->addWidget(LocalList, 1, 1);
    auto *top = new QVBoxLayout(this);
    top->addLayout(lists, 1);
    top->addWidget(AddPanel);
    resize(520, 360);
}

void TFZasobnik::SetMode(int mode)
{
    FMode = mode;
    AddPanel->setVisible(mode == 0);
    if (mode == 1)
        GlobalList->setFocus();
}

void TFZasobnik::SetTarget(TQXRichText *target)
{
    // FTarget is a QPointer and turns null if the rich text is destroyed while the dialog is open
    // without waiting; Pick and AddText test for that.
    FTarget = target;
    FContext = RichTextContext(target);
    GlobalList->clear();
    LocalList->clear();
    const TZasobnikTextu &store = ZasobnikTextu();
    for (int32_t i = 0; i < store.Count(); ++i) {
        const TZasobnikTextuItem &t = store.GetItem(i);
        // For a target of context 3, texts of category 0 go to the global list, those of 3 to the
        // local one, and those of 5 are left out. With context 0 the local list stays empty.
        QListWidget *list = t.Category == 0 ? GlobalList : t.Category == FContext ? LocalList : nullptr;
        if (!list)
            continue;
        auto *row = new QListWidgetItem(ToQString(t.Name.c_str()));
        // The lists sort their rows, so each row keeps its text's index in the store.
        row->setData(Qt::UserRole, i);
        list->addItem(row);
    }
}

void TFZasobnik::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the first list that has rows, the local one before the global. It is decided
    // here because SetMode may run before the lists are filled.
    if (FMode == 1) {
        if (LocalList->count() > 0)
            LocalList->setFocus();
        else if (GlobalList->count() > 0)
            GlobalList->setFocus();
    }
}

void TFZasobnik::Pick(QListWidgetItem *item)
{
    // a click can also activate the row: one text per opening
    if (!item || !FTarget || FPicked)
        return;
    FPicked = true;
    const int32_t index = item->data(Qt::UserRole).toInt();
    const TZasobnikTextu &store = ZasobnikTextu();
    // The index dates from SetTarget, so it is checked against the store as it is now.
    if (index < 0 || index >= store.Count())
        return;
    const std::string &body = store.GetItem(index).Body;
    TMemoryStream stream;
    stream.Write(body.data(), static_cast<int64_t>(body.size()));
    // Writing leaves the stream at its end; without going back the load would find nothing to
    // read.
    stream.Seek(0, TSeekOrigin::soBeginning);
    TQXRichTextDoc &text = FTarget->Text();
    int32_t start = 0, length = 0;
    FTarget->GetModelSelection(start, length);
    // The text goes in behind the selection instead of replacing it: start 10 and length 5 give
    // position 15.
    text.SetCPPosition(start + length);
    text.LoadFromStream(stream);
    FTarget->RefreshView();
    FTarget->ResetToDefaultFont();
    FTarget->SetEdited();
    accept();
}

bool TFZasobnik::AddText(bool general)
{
    if (!FTarget)
        return false;
    // All checks come before the store is touched, so a refusal leaves the store unchanged and the
    // dialog open with what was typed.
    const std::string name = Ansi(NameEdit->text()), shortcut = Ansi(ShortcutEdit->text());
    if (name.empty()) {
        Warn(this, "Nelze zadat prázdný název"_cz);
        return false;
    }
    // An empty shortcut passes and means none; the search for duplicates below then skips its
    // loop.
    if (shortcut.size() == 1) {
        Warn(this, "Zkratka musí mít alespoň dva znaky"_cz);
        return false;
    }
    TZasobnikTextu &store = ZasobnikTextu();
    const uint16_t category = general ? 0 : FContext;
    // Names must differ only within a category, so a general and a local text may share one.
    for (int32_t i = 0; i < store.Count(); ++i)
        if (store.GetItem(i).Category == category && store.GetItem(i).Name == name) {
            Warn(this, "Nelze zadat již použitý název"_cz);
            return false;
        }
    // a general text's shortcut must be new among all texts, a local one's in its category
    for (int32_t i = 0; i < store.Count() && !shortcut.empty(); ++i)
        if (store.GetItem(i).Shortcut == shortcut && (general || store.GetItem(i).Category == category)) {
            Warn(this, "Nelze zadat již použitou zkratku"_cz);
            return false;
        }
    TZasobnikTextuItem item;
    item.Name = name;
    item.Shortcut = shortcut;
    item.Body = SelectionRtf(*FTarget);
    item.Category = category;
    store.AddText(std::move(item));
    // the store is written at once: nothing typed into it is lost with the program
    std::string error;
    // If saving fails, the text still stays in the store in memory, and the dialog closes as after
    // a success.
    if (!store.Save(&error))
        ShowToolMessage(this, Cz("Chyba"), ToQString(error.c_str()), QMessageBox::Critical);
    (general ? GlobalList : LocalList)->addItem(NameEdit->text());
    accept();
    return true;
}

void InstallTextStoreCommands(TFMainWindow &w)
{
    const struct {
        const char *Handler;
        int Mode;
        bool Modal;
    } commands[] = {{"BCutzClick", 0, false}, {"BCopyzClick", 0, true}, {"BPastezClick", 1, true}};
    for (const auto &c : commands) {
        // Copied out because the handler runs long after the table and c are gone.
        const int mode = c.Mode;
        const bool modal = c.Modal;
        w.SetHandler(QString::fromLatin1(c.Handler), [&w, mode, modal] {
            auto *rich = dynamic_cast<TQXRichText *>(w.ActiveRichText());
            if (!rich)
                return;
            // Must precede SetTarget, which lists whatever the store holds at that moment.
            LoadedTextStore(&w);
            auto *dialog = new TFZasobnik(&w);
            dialog->SetMode(mode);
            dialog->SetTarget(rich);
            ShowZasobnik(*dialog, modal);
            // A modal dialog has finished by now and is freed here. The other one is still open
            // and frees itself on closing, so deleting it here would take it from the user.
            if (modal)
                delete dialog;
        });
    }
}
