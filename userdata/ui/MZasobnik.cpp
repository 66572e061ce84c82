// The text store's picker and the main window's store commands.
#include "MZasobnik.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "MExpImp.h"
#include "MMainWindow.h"
#include "MMessage.h"
#include "MSmallDialogs.h"
#include "QXAppStatus.h"
#include "QXDefs.h"
#include "QXDialogs.h"
#include "QXListBox.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "Streams.h"
#include "TextStore.h"
#include "WPRtfWriter.h"
#include "volby.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// Puts stored rich texts into a text field and takes new ones from its selection, with one text
// store shared by the picker, the tree editor and the item dialog. The store is loaded on first
// use through LoadedTextStore, since the dialogs read ZasobnikTextu() directly. Rows and tree
// nodes hold a text's index in the store, so adding or deleting texts obliges the caller to
// rebuild or renumber them. The tree editor writes its text back to the store before another is
// shown, before its commands run and when it closes. A modal picker remains the caller's to
// delete, while a modeless one deletes itself on closing.
void ShowZasobnik(TFZasobnik &dialog, bool modal)
{
    if (modal) {
        Dialogs().RunModal(dialog);
    } else {
        dialog.setAttribute(Qt::WA_DeleteOnClose);
        Dialogs().Show(dialog);
    }
}

namespace {

void Warn(QWidget *parent, const char *text)
{
    ShowToolMessage(parent, QString(), ToQString(text), QMessageBox::Warning);
}

// Names and shortcuts are turned into the store's byte strings before they are tested, so the
// comparisons below are byte for byte and case counts.
std::string Ansi(const QString &text) { return FromQString(text).ToAnsiString(); }

// The selected part of a rich text's document as RTF.
std::string SelectionRtf(TQXRichText &rich)
{
    TWPDocument doc = rich.Text().Doc();
    int32_t start = 0, length = 0;
    rich.GetModelSelection(start, length);
    // The count includes a last position that is kept out of both deletions. The tail goes first,
    // because removing the head would shift the selection. With a count of 11, start 3 and length
    // 4, positions 7 to 9 are deleted, then 0 to 2, which leaves the four selected characters and
    // the last position.
    const int32_t all = doc.GetCharCount(true);
    if (start + length < all - 1)
        doc.DeleteRange(start + length, all - 1 - (start + length));
    if (start > 0)
        doc.DeleteRange(0, start);
    return WriteRtf(doc);
}

}  // namespace

// A widget without the property yields an invalid QVariant, whose toUInt() is 0, the same as a
// null widget. As 0 is also the category of the general texts, such a field gets no rows in the
// picker's local list.
uint16_t RichTextContext(const QWidget *rich)
{
    return rich ? static_cast<uint16_t>(rich->property("Context").toUInt()) : 0;
}

namespace {
bool TextStoreLoaded = false;
}

void LoadTextStore(QWidget *parent)
{
    // Set before the load and whatever its result, so a failed load is reported once and
    // LoadedTextStore does not try it again at the next command.
    TextStoreLoaded = true;
    std::string error;
    if (!ZasobnikTextu().Load(os::ProgramDataDir(), QXToUtf8(GetUserDataDir()), &error))
        ShowToolMessage(parent, ToQString("Informace."), ToQString(error.c_str()), QMessageBox::Warning);
}

// Commands that open a store dialog must come through here first: the dialogs use ZasobnikTextu()
// as it is and would show an empty store if nothing had been read.
TZasobnikTextu &LoadedTextStore(QWidget *parent)
{
    if (!TextStoreLoaded)
        LoadTextStore(parent);
    return ZasobnikTextu();
}

namespace
{

// A text's row in a picker list: its name, and its store index as the row's data.
void AddTextRow(TQXListBox &list, const std::string &name, int32_t index)
{
    // The 32-bit index travels as two 16-bit halves, low half first. Index 70000 is passed as 4464
    // and 1, since 65536 + 4464 = 70000. Pick reads it back with GetItemData.
    list.AddItem(TQXString(name.c_str()), static_cast<uint16_t>(index & 0xFFFF), static_cast<uint16_t>(index >> 16));
}

} // namespace

TFZasobnik::TFZasobnik(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(ToQString("Zásobník textů"_cz));
    GlobalList = new TQXListBox;
    LocalList = new TQXListBox;
    for (TQXListBox *list : {GlobalList, LocalList}) {
        list->SetType(TQXListBox::tStrings);
        // Sorting separates a row's place from the text's place in the store, which is why the
        // rows carry the index as data.
        list->Sorted = true;
        // A mouse click and the list's own selection callback both lead to Pick and may both come
        // from one action. FPicked lets the first one through.
        connect(list, &QAbstractItemView::clicked, this, [this, list](const QModelIndex &row) { Pick(list, row.row()); });
        list->OnSelected = [this](TQXListBox *self, int32_t row) { Pick(self, row); };
    }
    AddPanel = new QWidget;
    auto *panel = new QGridLayout(AddPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(new QLabel(ToQString("Popis:")), 0, 0);
    NameEdit = new QLineEdit;
    // Same limit as in TFZasobnikItem, whose names and shortcuts go to the same store file.
    NameEdit->setMaxLength(255);
    panel->addWidget(NameEdit, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Zkratka:")), 1, 0);
    ShortcutEdit = new QLineEdit;
    ShortcutEdit->setMaxLength(255);
    panel->addWidget(ShortcutEdit, 1, 1);
    AddGlobalButton = new QPushButton(ToQString("Přidat do globálního zásobníku"_cz));
    AddLocalButton = new QPushButton(ToQString("Přidat do lokálního zásobníku"_cz));
    panel->addWidget(AddGlobalButton, 2, 0, 1, 2);
    panel->addWidget(AddLocalButton, 3, 0, 1, 2);
    connect(AddGlobalButton, &QPushButton::clicked, this, [this] { AddText(true); });
    connect(AddLocalButton, &QPushButton::clicked, this, [this] { AddText(false); });
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(ToQString("Globální:"_cz)), 0, 0);
    lists->addWidget(new QLabel(ToQString("Lokální:"_cz)), 0, 1);
    lists->addWidget(GlobalList, 1, 0);
    lists->addWidget(LocalList, 1, 1);
    auto *top = new QVBoxLayout(this);
    top->addLayout(lists, 1);
    top->addWidget(AddPanel);
    resize(520, 360);
}

// The mode decides whether the panel for new texts is visible and where the focus starts. Pick
// does not look at it, so a click on a row inserts its text in either mode.
void TFZasobnik::SetMode(int mode)
{
    FMode = mode;
    AddPanel->setVisible(mode == 0);
    if (mode == 1)
        GlobalList->setFocus();
}

// Call it after the store is loaded and before the dialog is shown, because showEvent looks at the
// row counts. For a field with context 7, texts of category 0 go to the global list, those of
// category 7 to the local one, and a text of category 3 is left out.
void TFZasobnik::SetTarget(TQXRichText *target)
{
    FTarget = target;
    FContext = RichTextContext(target);
    GlobalList->Clear();
    LocalList->Clear();
    const TZasobnikTextu &store = ZasobnikTextu();
    for (int32_t i = 0; i < store.Count(); ++i) {
        const TZasobnikTextuItem &t = store.GetItem(i);
        TQXListBox *list = t.Category == 0 ? GlobalList : t.Category == FContext ? LocalList : nullptr;
        if (list)
            AddTextRow(*list, t.Name, i);
    }
}

void TFZasobnik::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is settled here because the lists have been filled by now. The field's own texts
    // come before the general ones, and with both lists empty the focus stays where SetMode put
    // it.
    if (FMode == 1) {
        if (LocalList->GetCount() > 0)
            LocalList->setFocus();
        else if (GlobalList->GetCount() > 0)
            GlobalList->setFocus();
    }
}

void TFZasobnik::Pick(TQXListBox *list, int32_t row)
{
    // a click can also activate the row: one text per opening
    if (row < 0 || row >= list->GetCount() || !FTarget || FPicked)
        return;
    // FTarget is a QPointer, so the test above also covers a field destroyed while a modeless
    // picker was open.
    FPicked = true;
    const auto index = static_cast<int32_t>(list->GetItemData(row));
    TZasobnikTextu &store = ZasobnikTextu();
    if (index < 0 || index >= store.Count())
        return;
    // The body is loaded before the reference to it is taken, as an item may be in the store
    // without its body (see HasBody in StoreShownText).
    store.LoadText(index);
    const std::string &body = store.GetItem(index).Body;
    TMemoryStream stream;
    stream.Write(body.data(), static_cast<int64_t>(body.size()));
    // Writing leaves the stream at its end, so without going back the document would find nothing
    // to read.
    stream.Seek(0, TSeekOrigin::soBeginning);
    // one step of the field's history, after the typing before it
    FTarget->RecordUndo();
    TQXRichTextDoc &text = FTarget->Text();
    int32_t start = 0, length = 0;
    FTarget->GetModelSelection(start, length);
    // The insertion point is the end of the selection, so selected characters stay and the stored
    // text follows them.
    text.SetCPPosition(start + length);
    // what follows the insertion keeps its length: typing goes on after the inserted text
    const int32_t following = text.Doc().GetCharCount(true) - (start + length);
    text.LoadFromStream(stream);
    FTarget->RefreshView();
    FTarget->ResetToDefaultFont();
    // The caret is counted from the end, because the number of inserted characters is not known
    // beforehand. With 101 positions and a selection ending at 50, following is 51. If 20
    // characters come in, the count is 121 and the caret goes to 121 - 51 = 70, just behind them.
    FTarget->SetModelCaret(FTarget->Text().Doc().GetCharCount(true) - following);
    FTarget->SetEdited();
    accept();
}

// The store is not touched until the checks have passed, so a refusal leaves both the store and
// the dialog as they were and the user can correct the entry.
bool TFZasobnik::AddText(bool general)
{
    if (!FTarget)
        return false;
    const std::string name = Ansi(NameEdit->text()), shortcut = Ansi(ShortcutEdit->text());
    if (name.empty()) {
        Warn(this, "Nelze zadat prázdný název"_cz);
        return false;
    }
    // An empty shortcut is allowed and means that the text has none; a length of exactly one is
    // refused.
    if (shortcut.size() == 1) {
        Warn(this, "Zkratka musí mít alespoň dva znaky"_cz);
        return false;
    }
    TZasobnikTextu &store = ZasobnikTextu();
    // A target without a context has FContext 0, so in that case the local button stores a general
    // text as well.
    const uint16_t category = general ? 0 : FContext;
    // A name has to be new within its category, while the same name may stand in another one.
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
    // The item is moved into the store here, so the new row below is made from the local name and
    // not from item.Name.
    const int32_t added = store.AddText(std::move(item));
    // the store is written at once: nothing typed into it is lost with the program
    std::string error;
    // A failed save is reported and no more: the text stays in the store in memory, and the dialog
    // closes as after a success.
    if (!store.Save(&error))
        ShowToolMessage(this, ToQString("Chyba"), ToQString(error.c_str()), QMessageBox::Critical);
    AddTextRow(general ? *GlobalList : *LocalList, name, added);
    accept();
    return true;
}

// The handlers keep a reference to the main window, so it has to outlive them.
void InstallTextStoreCommands(TFMainWindow &w)
{
    const struct {
        const char *Handler;
        int Mode;
        bool Modal;
    } commands[] = {{"BCutzClick", 0, false}, {"BCopyzClick", 0, true}, {"BPastezClick", 1, true}};
    w.SetHandler(QStringLiteral("Editorzsobnkutext1Click"), [&w] {
        // The global pointer is set back to null by the editor's destructor, so the window is
        // built once and built again only after it has gone. The waiting message covers the load
        // and the filling of the tree and leaves scope before the window is shown.
        if (!WZasobnikEdit) {
            const MessageWindow wait("Načítá se zásobník textů ..."_cz);
            LoadedTextStore(&w);
            WZasobnikEdit = new TFZasobnikEdit(&w);
            WZasobnikEdit->FillTree(-1);
            WZasobnikEdit->Register();
        }
        WZasobnikEdit->ShowWindow();
    });
    for (const auto &c : commands) {
        // The handler runs long after this loop, when the table is gone, so it captures copies of
        // the two values and not the loop's reference.
        const int mode = c.Mode;
        const bool modal = c.Modal;
        w.SetHandler(QString::fromLatin1(c.Handler), [&w, mode, modal] {
            // The cast also gives null when no rich text is active or the active one is of another
            // class; the command then does nothing.
            auto *rich = dynamic_cast<TQXRichText *>(w.ActiveRichText());
            if (!rich)
                return;
            LoadedTextStore(&w);
            auto *dialog = new TFZasobnik(&w);
            dialog->SetMode(mode);
            dialog->SetTarget(rich);
            ShowZasobnik(*dialog, modal);
            // The modeless dialog belongs to itself once shown and must not be touched here. The
            // modal one has finished by now and is freed by hand.
            if (modal)
                delete dialog;
        });
    }
}

// ---- the store's editor window

TFZasobnikEdit *WZasobnikEdit = nullptr;


namespace {

void Notice(QWidget *parent, const char *text)
{
    ShowToolMessage(parent, ToQString("Upozornění"_cz), ToQString(text), QMessageBox::Warning);
}

// "Nemáte vybranou žádnou položku. …" with the end of the command.
void NothingChosen(QWidget *parent, const char *what)
{
    ShowToolMessage(parent, ToQString("Upozornění"_cz),
                    ToQString("Nemáte vybranou žádnou položku.\nKlikněte nejprve na nějaký popis v seznamu,\n"
                              "(objeví se u něj šipka) a tu pak můžete "_cz) +
                        ToQString(what),
                    QMessageBox::Warning);
}

}  // namespace

namespace {

// The pictures of the tree: the state of a text and the arrow of the chosen one.
QIcon StatePicture(int state)
{
    if (state < 0)
        return QIcon();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // State 6 is not a state that StateIcon returns: SetNodeState passes it for the current node,
    // whose own state picture gives way to the arrow.
    if (state == 6) {
        const QPointF arrow[] = {{3, 3}, {13, 8}, {3, 13}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 90, 170));
        painter.drawPolygon(arrow, 3);
        return QIcon(pixmap);
    }
    // shipped texts grey, defaults marked by a filled disc
    const QColor colour = state == 5 ? QColor(0, 140, 60) : state == 11 ? QColor(90, 90, 160) : QColor(150, 150, 150);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(state == 10 ? QBrush(Qt::NoBrush) : QBrush(colour));
    painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    return QIcon(pixmap);
}

}  // namespace

TFZasobnikEdit::TFZasobnikEdit(QWidget *parent) : TToolWindow(parent)
{
    setWindowTitle(ToQString("Editor zásobníku textů"_cz));
    auto *bar = new QToolBar;
    // Each row ties a member pointer to its captions, so the loop below both creates the action
    // and stores it in the right member. The order of the rows is the order on the tool bar.
    const struct {
        QAction *TFZasobnikEdit::*Action;
        const char *Caption, *Hint;
    } commands[] = {
        {&TFZasobnikEdit::SetDefault, "Nastavit jako výchozí"_cz, "Nastavit jako výchozí text"_cz},
        {&TFZasobnikEdit::AddText, "Přidat položku"_cz, "Přidat položku"_cz},
        {&TFZasobnikEdit::DelText, "Odstranit položku"_cz, "Odstranit položku"_cz},
        {&TFZasobnikEdit::UpdateText, "Upravit položku"_cz, "Upravit položku"_cz},
        {&TFZasobnikEdit::ImportText, "Importovat data", "Importovat data"},
        {&TFZasobnikEdit::ExportText, "Exportovat data", "Exportovat data"},
    };
    for (const auto &c : commands) {
        this->*c.Action = bar->addAction(ToQString(c.Caption));
        (this->*c.Action)->setToolTip(ToQString(c.Hint));
    }
    Tree = new QTreeWidget;
    Tree->setHeaderHidden(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    Editor = new TQXRichText;
    Editor->setEnabled(false);
    // The filter lets the window see the editor lose the focus, which is one of the moments when
    // the edited text goes back to the store.
    Editor->installEventFilter(this);
    NameLabel = new QLabel;
    ShortcutLabel = new QLabel;
    auto *labels = new QGridLayout;
    labels->addWidget(new QLabel(ToQString("Název:"_cz)), 0, 0);
    labels->addWidget(NameLabel, 0, 1);
    labels->addWidget(new QLabel(QStringLiteral("Zkratka:")), 1, 0);
    labels->addWidget(ShortcutLabel, 1, 1);
    labels->setColumnStretch(1, 1);
    auto *right = new QWidget;
    auto *rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    rightBox->addLayout(labels);
    rightBox->addWidget(Editor, 1);
    auto *splitter = new QSplitter;
    splitter->addWidget(Tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto *top = new QVBoxLayout(this);
    top->addWidget(bar);
    top->addWidget(splitter, 1);
    resize(860, 560);

    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node, QTreeWidgetItem *old) {
        // The tree has already changed its current item when this signal comes, so the old node
        // gets its state picture back in place of the arrow. Choose then gives the arrow to the
        // new one.
        SetNodeState(old);
        Choose(node);
    });
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A right click first chooses the node under the mouse, so the menu's commands work on the
        // text that was clicked. Over an empty place the earlier choice stays.
        if (QTreeWidgetItem *node = Tree->itemAt(at))
            Tree->setCurrentItem(node);
        PopupMenu()->popup(Tree->viewport()->mapToGlobal(at));
    });
    auto *deleteKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), Tree);
    // The shortcut works while the tree itself has the focus, so Ctrl+Delete in the editor keeps
    // its meaning as an editing key.
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &TFZasobnikEdit::Delete);
    connect(SetDefault, &QAction::triggered, this, [this] {
        const int32_t index = ChosenText();
        if (index < 0)
            return NothingChosen(this, "nastavit jako výchozí."_cz);
        // The edited text is saved into the store before the tree is filled again. The refill is
        // needed because making one text the default can change the pictures of others in its
        // category.
        StoreShownText();
        std::string warning;
        if (!ZasobnikTextu().SetDefaultText(index, &warning) && !warning.empty())
            Notice(this, warning.c_str());
        FillTree(index);
    });
    connect(AddText, &QAction::triggered, this, [this] { OpenItem(true); });
    connect(UpdateText, &QAction::triggered, this, [this] {
        if (ChosenText() < 0)
            return NothingChosen(this, "dále upravovat."_cz);
        OpenItem(false);
    });
    connect(DelText, &QAction::triggered, this, &TFZasobnikEdit::Delete);
    connect(ImportText, &QAction::triggered, this, [this] {
        // Clearing writes the edit back and forgets the shown index. Otherwise a later
        // StoreShownText could put the editor's old text over whatever the import left at that
        // index.
        ClearShownText();
        ShowExpImpDialog(4, this);
    });
    connect(ExportText, &QAction::triggered, this, [this] {
        // Writes the edit back first, so the export sees the text as it stands in the editor.
        ClearShownText();
        ShowExpImpDialog(5, nullptr);
    });
}

TFZasobnikEdit::~TFZasobnikEdit()
{
    // the shown text first: an edit not followed by another choice is kept too
    StoreShownText();
    std::string error;
    // The message has no parent because this window is already being destroyed.
    if (!ZasobnikTextu().Save(&error))
        ShowToolMessage(nullptr, ToQString("Chyba"), ToQString(error.c_str()), QMessageBox::Critical);
    // From here on StoreShownText finds nothing to write, so nothing can change the store after it
    // was saved.
    FShown = -1;
    // Clearing the global pointer lets the menu command build a new window instead of using the
    // destroyed one.
    if (WZasobnikEdit == this)
        WZasobnikEdit = nullptr;
}

bool TFZasobnikEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The event is noted and still passed on, so the editor handles its loss of focus as usual.
    if (watched == Editor && event->type() == QEvent::FocusOut)
        StoreShownText();
    return TToolWindow::eventFilter(watched, event);
}

int TFZasobnikEdit::StateIcon(const TZasobnikTextuItem &text)
{
    if (text.Default)
        return text.User ? 5 : 11;
    return text.User ? -1 : 10;
}

void TFZasobnikEdit::SetNodeState(QTreeWidgetItem *node)
{
    // Category nodes have no parent and no text behind them, so they keep their plain look.
    if (!node || !node->parent())
        return;
    const int32_t index = node->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= ZasobnikTextu().Count())
        return;
    const int state = StateIcon(ZasobnikTextu().GetItem(index));
    // The role holds the text's real state even while the node shows the arrow, so the state can
    // still be read from the chosen node.
    node->setData(0, TextStateRole, state);
    node->setIcon(0, StatePicture(node == Tree->currentItem() ? 6 : state));
}

QMenu *TFZasobnikEdit::PopupMenu()
{
    if (!FPopup) {
        FPopup = new QMenu(this);
        FPopup->addAction(SetDefault);
        FPopup->addAction(AddText);
        FPopup->addAction(DelText);
        FPopup->addAction(UpdateText);
    }
    // the tool bar keeps every command; the menu offers the text commands on a text only
    const bool onText = ChosenText() >= 0;
    for (QAction *a : {UpdateText, DelText, SetDefault})
        a->setEnabled(onText);
    // The menu is built once but this connection is made at each opening. Being single-shot it
    // goes after one use; ordinary connections would pile up.
    connect(FPopup, &QMenu::aboutToHide, this, [this] {
        for (QAction *a : {UpdateText, DelText, SetDefault})
            a->setEnabled(true);
    }, Qt::SingleShotConnection);
    return FPopup;
}

int32_t TFZasobnikEdit::ChosenText() const
{
    const QTreeWidgetItem *node = Tree->currentItem();
    return node && node->parent() ? node->data(0, Qt::UserRole).toInt() : -1;
}

// Used for the first fill and after changes that can move a text to another group or change its
// picture. The shown text goes back to the store before the nodes are dropped, and Choose loads
// the editor again at the end.
void TFZasobnikEdit::FillTree(int32_t select)
{
    TZasobnikTextu &store = ZasobnikTextu();
    store.SetRewriteAll();
    StoreShownText();
    // The body has just been written back, so Choose below must not write the editor out a second
    // time.
    FShown = -1;
    // With signals on, clearing the tree and setting the current item would run Choose on the way.
    // They stay blocked to the end of the method and Choose is called once by hand.
    const QSignalBlocker quiet(Tree);
    Tree->clear();
    QTreeWidgetItem *chosen = nullptr;
    for (const TTextCategory &c : TextCategories()) {
        auto *category = new QTreeWidgetItem(Tree, {ToQString(c.Caption)});
        category->setData(0, Qt::UserRole, -1);
        for (int32_t i = 0; i < store.Count(); ++i) {
            // The store is walked once per category, so texts keep their store order within a
            // group, and a text whose category is not in TextCategories() gets no node.
            if (store.GetItem(i).Category != c.Code)
                continue;
            // every text of the tree is in memory and written whole at the next save
            store.LoadText(i);
            store.ChangeItem(i);
            auto *node = new QTreeWidgetItem(category, {ToQString(store.GetItem(i).Name.c_str())});
            node->setData(0, Qt::UserRole, i);
            SetNodeState(node);
            if (i == select)
                chosen = node;
        }
    }
    if (chosen) {
        Tree->setCurrentItem(chosen);
        Tree->scrollToItem(chosen);
        SetNodeState(chosen);
    }
    Choose(chosen);
    // The first fill happens before the window is shown, and then the focus is left alone.
    if (chosen && Editor->isEnabled() && isVisible())
        Editor->setFocus();
}

void TFZasobnikEdit::StoreShownText()
{
    // FShown is a plain index, so it must be reset when the store's order changes. A text whose
    // body is not loaded is left alone, or the editor's content would replace a body that was
    // never shown.
    if (FShown < 0 || FShown >= ZasobnikTextu().Count() || !ZasobnikTextu().GetItem(FShown).HasBody)
        return;
    ZasobnikTextu().SetBody(FShown, WriteRtf(Editor->Text().Doc()));
}

void TFZasobnikEdit::ClearShownText()
{
    StoreShownText();
    // Forgotten before the editor is emptied: with the index still set, the next StoreShownText
    // would write an empty document over the text.
    FShown = -1;
    NameLabel->clear();
    ShortcutLabel->clear();
    Editor->Clear();
}

// The previous text is written back before the editor is loaded again. A null node or a category
// ends with the editor empty and disabled.
void TFZasobnikEdit::Choose(QTreeWidgetItem *node)
{
    ClearShownText();
    const int32_t index = node && node->parent() ? node->data(0, Qt::UserRole).toInt() : -1;
    Editor->setEnabled(index >= 0);
    if (index < 0)
        return;
    SetNodeState(node);
    ZasobnikTextu().LoadText(index);
    const TZasobnikTextuItem &t = ZasobnikTextu().GetItem(index);
    TMemoryStream stream;
    stream.Write(t.Body.data(), static_cast<int64_t>(t.Body.size()));
    stream.Seek(0, TSeekOrigin::soBeginning);
    Editor->Text().LoadFromStream(stream);
    Editor->RefreshView();
    Editor->moveCursor(QTextCursor::Start);
    NameLabel->setText(ToQString(t.Name.c_str()));
    ShortcutLabel->setText(ToQString(t.Shortcut.c_str()));
    // Set last, when the editor really holds this text. Until then StoreShownText has no index to
    // write to, so a half-finished load cannot reach the store.
    FShown = index;
}

void TFZasobnikEdit::Delete()
{
    const int32_t index = ChosenText();
    if (index < 0)
        return NothingChosen(this, "zrušit."_cz);
    // The shown index is forgotten before the deletion, because afterwards the same number would
    // stand for the next text.
    ClearShownText();
    QTreeWidgetItem *node = Tree->currentItem();
    if (!AskYesNo(this, ToQString("Upozornění"_cz), ToQString("Chystáte se odstranit položku - "_cz) + node->text(0)))
        return;
    if (!ZasobnikTextu().DeleteText(index))
        return;  // a shipped text stays, and so does its node
    // the texts behind it moved one place down in the store
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        if (!(*it)->parent())
            continue;
        const int32_t i = (*it)->data(0, Qt::UserRole).toInt();
        // The nodes are renumbered in place, without a refill. After deleting index 4, a node with
        // 5 gets 4 and one with 9 gets 8, while one with 2 keeps its number.
        if (i > index)
            (*it)->setData(0, Qt::UserRole, i - 1);
    }
    {
        // Deleting the current node makes the tree choose another and would signal it in the
        // middle of the deletion. Choose is called below instead, with whatever node is current
        // then.
        const QSignalBlocker quiet(Tree);
        delete node;
    }
    Choose(Tree->currentItem());
}

void TFZasobnikEdit::OpenItem(bool add)
{
    const int32_t chosen = ChosenText();
    const QTreeWidgetItem *node = Tree->currentItem();
    if (add)
        ClearShownText();
    else
        StoreShownText();
    uint16_t category = 0;
    // The dialog opens with the category of the chosen text, or that of the chosen category node.
    // The latter is found by position, which works because FillTree adds the top nodes in the
    // order of TextCategories(). With no node at all it is 0.
    if (chosen >= 0)
        category = ZasobnikTextu().GetItem(chosen).Category;
    else if (node)
        category = TextCategories()[static_cast<size_t>(Tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(node)))].Code;
    TFZasobnikItem dialog(add ? -1 : chosen, category, this);
    // Apply runs first and returns the text's index, so the tree is filled from the changed store
    // and that text is chosen in it, even under a new category.
    if (Dialogs().RunModal(dialog) == QDialog::Accepted)
        FillTree(dialog.Apply());
}

TFZasobnikItem::TFZasobnikItem(int32_t index, uint16_t category, QWidget *parent) : QDialog(parent), FIndex(index)
{
    setWindowTitle(ToQString("Položka zásobníku textů"_cz));
    NameEdit = new QLineEdit;
    ShortcutEdit = new QLineEdit;
    // the file keeps one length byte per name and shortcut
    NameEdit->setMaxLength(255);
    ShortcutEdit->setMaxLength(255);
    CategoryBox = new QComboBox;
    for (const TTextCategory &c : TextCategories())
        CategoryBox->addItem(ToQString(c.Caption), c.Code);
    DefaultBox = new QCheckBox(ToQString("Použít tento text jako výchozí při tvorbě posudků"_cz));
    OkButton = new QPushButton(QStringLiteral("Ok"));
    CancelButton = new QPushButton(ToQString("Zrušit"_cz));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(ToQString("Název:"_cz)), 0, 0);
    grid->addWidget(NameEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zkratka:")), 1, 0);
    grid->addWidget(ShortcutEdit, 1, 1, 1, 2);
    grid->addWidget(new QLabel(ToQString("Zatřídění:"_cz)), 2, 0);
    grid->addWidget(CategoryBox, 2, 1, 1, 2);
    grid->addWidget(DefaultBox, 3, 0, 1, 3);
    grid->addWidget(OkButton, 4, 1);
    grid->addWidget(CancelButton, 4, 2);
    const TZasobnikTextu &store = ZasobnikTextu();
    // For an existing text its own category replaces the one passed in. An index outside the store
    // leaves the fields blank for a new text.
    if (index >= 0 && index < store.Count()) {
        const TZasobnikTextuItem &t = store.GetItem(index);
        NameEdit->setText(ToQString(t.Name.c_str()));
        ShortcutEdit->setText(ToQString(t.Shortcut.c_str()));
        category = t.Category;
        DefaultBox->setChecked(t.Default);
    }
    CategoryBox->setCurrentIndex(CategoryBox->findData(category));
    // The default flag counts within one category, so choosing another one drops it. The activated
    // signal comes from the user's choice and not from setCurrentIndex above, so a loaded flag
    // survives the opening.
    connect(CategoryBox, &QComboBox::activated, this, [this] { DefaultBox->setChecked(false); });
    // Runs on typing, not on the setText above. The text's own index is skipped so that it may
    // keep its name, and the message is a warning that does not block "Ok".
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const TZasobnikTextu &s = ZasobnikTextu();
        const auto code = static_cast<uint16_t>(CategoryBox->currentData().toUInt());
        for (int32_t i = 0; i < s.Count(); ++i)
            if (i != FIndex && s.GetItem(i).Category == code && s.GetItem(i).Name == Ansi(text)) {
                ShowToolMessage(this, QString(), ToQString("Tento název je již použit."_cz), QMessageBox::Warning);
                break;
            }
    });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int32_t TFZasobnikItem::Apply()
{
    TZasobnikTextu &store = ZasobnikTextu();
    // A new text is first added blank and then filled by the same code as an existing one. FIndex
    // takes the new index, so a second call would change that text and not add another.
    if (FIndex < 0 || FIndex >= store.Count()) {
        TZasobnikTextuItem item;
        FIndex = store.AddText(std::move(item));
    }
    TZasobnikTextuItem &t = store.ChangeItem(FIndex);
    t.Name = Ansi(NameEdit->text());
    t.Shortcut = Ansi(ShortcutEdit->text());
    t.Category = static_cast<uint16_t>(CategoryBox->currentData().toUInt());
    t.TimeStamp = static_cast<int32_t>(GetTimeStamp());
    // a shipped text keeps the flag as chosen (until the program ends); a user text becomes
    // the one default of its category
    t.Default = !t.User && DefaultBox->isChecked();
    if (t.User && DefaultBox->isChecked()) {
        std::string warning;
        if (!store.SetDefaultText(FIndex, &warning) && !warning.empty())
            Notice(this, warning.c_str());
    }
    return FIndex;
}
