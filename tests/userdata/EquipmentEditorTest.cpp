// The equipment catalogue's editor window and its item dialog, and the export/import dialog
// that both user-data editors open.
#include "HookGuard.h"
#include "MEditorVybaveni.h"
#include "MExpImp.h"
#include "MMessage.h"
#include "MSmallDialogs.h"
#include "ScriptedDialogs.h"

#include "Cp1250.h"
#include "DecreeTables.h"
#include "EquipmentCatalogue.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXQt.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString Q(const char *utf8) { return QString::fromUtf8(utf8); }

// The entry comes back outside the catalogue; the caller hands it to InsertItem with the kind it
// belongs to. The fixture does not delete such entries itself.
TQXDataObject *EditorEntry(const char *name, uint8_t type, uint8_t construction)
{
    TQXDataObject *e = TQXDataClassObject::CreateDCO(EditorItemClass());
    e->SetString("Nazev", name);
    e->SetByte("Typ", type);
    e->SetByte("Konstrukce", construction);
    // 77 is a marker, not a real date: a command that stamps the entry replaces it, so a later
    // comparison with 77 tells whether the date was touched.
    e->SetDword("Datum", 77);
    return e;
}

// Each test starts with three entries of kind 0, one of each type: supplied and temporary under
// element 2, permanent under element 3. The catalogue is reached through the global
// EditorVybaveni(), so it is shared by all the tests and has to be emptied around each one. Tests
// act by choosing a tree node and triggering an action or clicking a widget. Script records the
// dialogs and message boxes that follow and supplies the answers queued beforehand, so nothing
// waits for a user.
class EquipmentEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue outlives a single test, and the checks compare exact counts such as three
        // entries of kind 0, so nothing may be left in it from before.
        EditorVybaveni().Clear();
        Supplied = EditorEntry("Zdivo", evSupplied, 2);
        Temporary = EditorEntry("Novy", evTemporary, 2);
        Permanent = EditorEntry("Muj", evPermanent, 3);
        for (TQXDataObject *e : {Supplied, Temporary, Permanent})
            EditorVybaveni().InsertItem(e, 0);
        // The window is built after the entries are inserted, because FillTree makes the nodes
        // from what the catalogue holds at that moment.
        Editor = new TFEditorVybaveni;
        Editor->FillTree();
    }
    void TearDown() override
    {
        // Frees a dialog that a test left open, for instance after a failed ASSERT. A test that
        // deletes the dialog itself must set the pointer to null, or it would be deleted twice
        // here.
        delete Dialog;
        delete Editor;
        // Emptied last: the window can still be bound to one of the entries, so it has to go
        // before them.
        EditorVybaveni().Clear();
    }
    // The node of an entry by its name, under the element of that number.
    QTreeWidgetItem *Node(int element, const char *name)
    {
        // Elements count from 1 and top-level nodes from 0, so element 2 is topLevelItem(1). A
        // number beyond the tree gives a null node, which ends the loop at once and returns null.
        // Of several entries with the same name the first is returned.
        QTreeWidgetItem *top = Editor->Tree->topLevelItem(element - 1);
        for (int i = 0; top && i < top->childCount(); ++i)
            if (top->child(i)->text(0) == Q(name))
                return top->child(i);
        return nullptr;
    }
    // The notices since the asked dialog number from, as "caption|text"; each a warning.
    QStringList Shown(size_t from = 0) const
    {
        QStringList out;
        // Only boxes with a lone OK button are collected; MB_TYPEMASK keeps the button bits, so a
        // yes/no question is passed over and left to Asked(). A caller that takes
        // Script.Asked().size() before a command and passes it as from sees that command's boxes
        // alone.
        for (size_t i = from; i < Script.Asked().size(); ++i)
            if (const testsupport::AskedDialog &a = Script.Asked()[i];
                a.Kind == testsupport::DialogKind::Message && (a.Flags & MB_TYPEMASK) == MB_OK) {
                // A non-fatal check, so a box with a wrong icon is reported and still appears in
                // the result.
                EXPECT_EQ(a.Flags & MB_ICONMASK, MB_ICONWARNING) << a.Text.toStdString();
                out << a.Caption + QLatin1Char('|') + a.Text;
            }
        return out;
    }
    // The questions' texts; every question of the editor is a warning under "Upozornění".
    QStringList Asked() const
    {
        QStringList out;
        for (const testsupport::AskedDialog &a : Script.Asked(testsupport::DialogKind::Message))
            if ((a.Flags & MB_TYPEMASK) == MB_YESNO) {
                EXPECT_EQ(a.Caption, Q("Upozornění"));
                EXPECT_EQ(a.Flags & MB_ICONMASK, MB_ICONWARNING);
                out << a.Text;
            }
        return out;
    }
    // The item dialog the last command opened (shown without waiting).
    TFEditorItem *Opened()
    {
        // Kept in the member so that TearDown can free it. The result is null when no item dialog
        // is open, which tests also use to show that a command opened none.
        Dialog = Script.Shown<TFEditorItem>();
        return Dialog;
    }
    bool Checked(int row, int column) const
    {
        // Column 0 holds the row's text and the grade boxes checked here stand in columns 2 ("S"),
        // 3 ("N") and 4 ("C"). The cell must exist, since the item is used without a null check.
        return Editor->Grid->item(row, column)->checkState() == Qt::Checked;
    }

    // Declared before Script, so it is constructed first and destroyed after it.
    testsupport::HookGuard Hooks;
    testsupport::ScriptedDialogs Script;
    // These point to the very objects handed to InsertItem. Tests read results through them, which
    // shows that a command changed the catalogue's own entry and not a copy.
    TQXDataObject *Supplied, *Temporary, *Permanent;
    TFEditorVybaveni *Editor = nullptr;
    TFEditorItem *Dialog = nullptr;
};

TEST_F(EquipmentEditorTest, TheTreeShowsTheKindsElementsWithTheirEntries)
{
    // Remembered to check below that returning to the first tab rebuilds this tree and does not
    // leave the garage elements in it.
    const int buildingElements = Editor->Tree->topLevelItemCount();
    EXPECT_GT(buildingElements, 3);
    ASSERT_NE(Node(2, "Zdivo"), nullptr);
    const struct {
        const char *Name;
        // State is the number the node keeps under Qt::UserRole + 1, and it follows the entry's
        // type: 7 for supplied, 8 for temporary, 6 for permanent.
        int Element, State;
    } nodes[] = {{"Zdivo", 2, 7}, {"Novy", 2, 8}, {"Muj", 3, 6}};
    for (const auto &n : nodes)
        EXPECT_EQ(Node(n.Element, n.Name)->data(0, Qt::UserRole + 1).toInt(), n.State) << n.Name;
    // nothing chosen: the controls wait for an entry
    EXPECT_FALSE(Editor->Grid->isEnabled());
    EXPECT_FALSE(Editor->Decree[0]->isEnabled());

    Editor->Tabs->setCurrentIndex(4);  // "Garáž"
    EXPECT_EQ(Editor->Tabs->tabText(4), Q("Garáž"));
    // The tab's index is also the kind number that the catalogue's InsertItem and GetCount take.
    EXPECT_EQ(Editor->Kind(), 4u);
    EXPECT_EQ(Editor->Tree->topLevelItemCount(), 12);
    EXPECT_EQ(Editor->Grid->rowCount(), 3);
    EXPECT_EQ(Editor->Grid->item(2, 0)->text(), Q("Typ C - kovové, neumožňující podkroví"));
    Editor->Tabs->setCurrentIndex(0);
    EXPECT_EQ(Editor->Tree->topLevelItemCount(), buildingElements);
    // The picture is saved only when VALMERO_SHOT names a folder; otherwise getenv returns null
    // and the block is skipped.
    if (const char *dir = std::getenv("VALMERO_SHOT")) {
        Editor->Tree->setCurrentItem(Node(2, "Novy"));
        Editor->Tree->expandAll();
        Editor->grab().save(QString::fromUtf8(dir) + QStringLiteral("/editor-vybaveni.png"));
    }
}

TEST_F(EquipmentEditorTest, GradeCellsAndButtonsChangeTheChosenEntry)
{
    Editor->Tree->setCurrentItem(Node(2, "Novy"));
    // Addresses are compared: choosing the node binds the window to the catalogue's object itself,
    // so the clicks below can be read back through Temporary.
    ASSERT_EQ(&Editor->Bound(), Temporary);
    EXPECT_TRUE(Editor->Grid->isEnabled());
    EXPECT_EQ(Editor->ConstructionName->text(), QStringLiteral("Novy"));
    ASSERT_GT(Editor->Grid->rowCount(), 1);
    EXPECT_TRUE(Checked(0, 2));  // "S", the initial grade

    // "N" in a row whose "S" is set: only "N", grade 4; again: none
    Editor->ClickGrade(0, 3);
    // In the columns checked here the grade is 1 << (column - 1): column 2 gives 2, column 3 gives
    // 4 and column 4 gives 8.
    EXPECT_EQ(Temporary->GetByte("Stav", 0), 4);
    // Clicking a single cell stamps the entry, so the marker date is gone.
    EXPECT_NE(Temporary->GetDword("Datum"), 77u);
    EXPECT_FALSE(Checked(0, 2));
    EXPECT_TRUE(Checked(0, 3));
    // Besides the number in "Stav" the entry holds a flag for each letter and row, and both forms
    // have to agree after a click.
    EXPECT_TRUE(Temporary->GetBool("N", 0));
    EXPECT_FALSE(Temporary->GetBool("S", 0));
    EXPECT_EQ(Temporary->GetByte("Stav", 1), 2);  // other rows stay
    Editor->ClickGrade(0, 3);
    EXPECT_EQ(Temporary->GetByte("Stav", 0), 0);
    EXPECT_FALSE(Checked(0, 3));

    // "C" for every row, the date kept
    Temporary->SetDword("Datum", 77);
    // Button 3 belongs to column 4, so each row gets 1 << 3 = 8. Unlike a click on one cell it
    // leaves the date alone; the marker was put back just above because the earlier clicks had
    // replaced it.
    Editor->GradeButton[3]->click();
    for (int r = 0; r < Editor->Grid->rowCount(); ++r) {
        EXPECT_EQ(Temporary->GetByte("Stav", static_cast<uint16_t>(r)), 8) << r;
        EXPECT_TRUE(Checked(r, 4)) << r;
    }
    EXPECT_EQ(Temporary->GetDword("Datum"), 77u);

    // the decree boxes are the bits of "Vyhlaska"
    Temporary->SetDword("Vyhlaska", 0xFFFFFFFF);
    // Writing to the entry does not refresh the boxes. Leaving the node and coming back makes the
    // window read the value again; choosing the node that is already current would signal no
    // change.
    Editor->Tree->setCurrentItem(Node(3, "Muj"));
    Editor->Tree->setCurrentItem(Node(2, "Novy"));
    EXPECT_TRUE(Editor->Decree[12]->isChecked());
    Editor->Decree[1]->setChecked(false);
    // Box 1 stands for bit 1: 0xFFFFFFFF without 0x2 is 0xFFFFFFFD. The other bits must survive
    // the change.
    EXPECT_EQ(Temporary->GetDword("Vyhlaska"), 0xFFFFFFFDu);
    EXPECT_EQ(Editor->Decree[1]->text(), QStringLiteral("295"));

    // an element node disables the controls and binds nothing of the catalogue
    Editor->Tree->setCurrentItem(Editor->Tree->topLevelItem(0));
    EXPECT_FALSE(Editor->Grid->isEnabled());
    // Bound() returns a reference, so it cannot be empty; with an element node chosen it must
    // refer to something other than the entry chosen before.
    EXPECT_NE(&Editor->Bound(), Temporary);
}

TEST_F(EquipmentEditorTest, TheMemoShowsTheStandardTextOfTheEntrysElementForTheRowsType)
{
    // buildings: the shipped description of element 2 under the decree of the lists
    Editor->Tree->setCurrentItem(Node(2, "Zdivo"));
    EXPECT_EQ(Editor->Standard->toPlainText(),
              Q("Zděné z plných cihel min. tl. 45 cm, dtto z cihel či jiných materiálů v menších tloušťkách"));
    Editor->Tree->setCurrentItem(Node(3, "Muj"));
    // The memo has to be emptied here, not left with the text of element 2.
    EXPECT_TRUE(Editor->Standard->toPlainText().isEmpty());

    // houses, on a description table of our own: the text follows the grid's row
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    // The mask rows tie a text's number to grid rows: text 100 has mask 1 and text 101 has mask 2.
    // The checks below find text 100 first, text 101 at row 1 and no text at row 2.
    ParseDecreeTable("hodnoty.csv", "od,do,tabulka,index,hodnota\n1,16,Popis domek tabulka,0,1\n"
                                    "1,16,Popis domek maska,100,1\n1,16,Popis domek maska,101,2\n", *tables);
    ParseDecreeTable("volby.csv", "od,do,seznam,id,text\n1,16,Popis domek,100,Pasy typu A\n1,16,Popis domek,101,Pasy typu B\n",
                     *tables);
    // The tables are global and ownership passes with the move. They have to be in place before
    // the entry is chosen, because the memo is filled from them.
    SetDecreeTables(std::move(tables));
    // Inserted as kind 2 before the tab is switched, so that the tree built for that tab already
    // contains it.
    EditorVybaveni().InsertItem(EditorEntry("Pasy", evPermanent, 1), 2);
    Editor->Tabs->setCurrentIndex(2);  // "Rodinný dům"
    Editor->Tree->setCurrentItem(Node(1, "Pasy"));
    EXPECT_EQ(Editor->Standard->toPlainText(), QStringLiteral("Pasy typu A"));
    Editor->Grid->setCurrentCell(1, 1);
    EXPECT_EQ(Editor->Standard->toPlainText(), QStringLiteral("Pasy typu B"));
    Editor->Grid->setCurrentCell(2, 1);
    EXPECT_TRUE(Editor->Standard->toPlainText().isEmpty());
    // Takes the test's own tables out again for the tests that follow. Only EXPECT checks stand
    // before this line; a failing ASSERT would return early and skip it.
    SetDecreeTables(nullptr);
}

TEST_F(EquipmentEditorTest, PreparingTheDataShowsTheWaitWindowWhileTheTreeIsFilled)
{
    // Element 1 has no entries yet, so the count at the end must be exactly 25. The equal names
    // also show that duplicates each get their own node.
    for (int i = 0; i < 25; ++i)
        EditorVybaveni().InsertItem(EditorEntry("Pas", evPermanent, 1), 0);
    // Collects the texts of the visible message windows only, so one that is closed but not yet
    // deleted does not count.
    const auto notices = [] {
        QStringList texts;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *notice = qobject_cast<TFMessage *>(widget); notice && notice->isVisible())
                texts << notice->Zprava1->text();
        return texts;
    };
    QStringList whileFilled;
    // A zero timer fires only when events are processed. PrepareData is called directly, so the
    // list can be filled only if that call processes events itself while the window is up;
    // otherwise it stays empty and the check fails.
    QTimer::singleShot(0, [&] { whileFilled = notices(); });
    Editor->PrepareData();
    EXPECT_EQ(whileFilled, QStringList{Q("Připravují se data pro Editor vybavení ...")});
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_EQ(Editor->Tree->topLevelItem(0)->childCount(), 25);
}

TEST_F(EquipmentEditorTest, AddingPresetsTheChosenElementAndNeedsOne)
{
    // an element node chosen: the dialog starts on it
    Editor->Tree->setCurrentItem(Editor->Tree->topLevelItem(2));
    // The action returns with the dialog still open, so the test can fill it in and press its
    // buttons from here.
    Editor->AddConst->trigger();
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Dialog->ConstructionBox->currentData().toInt(), 3);
    EXPECT_EQ(Dialog->ConstructionLabel->text(), Q("Zatřídit do Budov"));
    EXPECT_TRUE(Dialog->ConstructionBox->currentText().startsWith(QStringLiteral("3. ")));
    // isVisibleTo asks about the box relative to its dialog, so the answer does not depend on the
    // dialog being on screen.
    EXPECT_FALSE(Dialog->PrivateBox->isVisibleTo(Dialog));
    Dialog->NameEdit->setText(QStringLiteral("Omitka"));
    // The count before adding is also the index of the new entry, since it is appended; GetItem
    // below relies on that.
    const uint16_t before = EditorVybaveni().GetCount(0);
    Dialog->OkButton->click();
    // No event loop runs between these steps, so the test frees the dialog itself and clears the
    // pointer for TearDown.
    delete Dialog;  // closed: freed by the event loop
    Dialog = nullptr;
    ASSERT_EQ(EditorVybaveni().GetCount(0), before + 1);
    TQXDataObject *added = EditorVybaveni().GetItem(before, 0);
    EXPECT_EQ(std::string(added->GetString("Nazev").ToCharPtr()), "Omitka");
    EXPECT_EQ(added->GetByte("Typ"), evPermanent);
    EXPECT_EQ(added->GetByte("Konstrukce"), 3);
    EXPECT_NE(added->GetDword("Datum"), 0u);
    ASSERT_NE(Node(3, "Omitka"), nullptr);
    EXPECT_TRUE(Editor->Tree->topLevelItem(2)->isExpanded());  // made visible
    EXPECT_EQ(Node(3, "Omitka")->data(0, Qt::UserRole + 1).toInt(), 6);

    // nothing chosen and no element chosen in the dialog: nothing is added
    Editor->Tree->setCurrentItem(nullptr);
    Editor->AddConst->trigger();
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Dialog->ConstructionBox->currentIndex(), -1);
    // A name is given so that the missing element is what stops the entry from being added.
    Dialog->NameEdit->setText(QStringLiteral("Nic"));
    Dialog->OkButton->click();
    delete Dialog;
    Dialog = nullptr;
    EXPECT_EQ(EditorVybaveni().GetCount(0), before + 1);

    // the item dialog's own "Zrušit" adds nothing either
    Editor->Tree->setCurrentItem(Editor->Tree->topLevelItem(0));
    Editor->AddConst->trigger();
    ASSERT_NE(Opened(), nullptr);
    Dialog->CancelButton->click();
    delete Dialog;
    Dialog = nullptr;
    EXPECT_EQ(EditorVybaveni().GetCount(0), before + 1);
}

TEST_F(EquipmentEditorTest, EditingATemporaryEntryKeepsItAndMovesItsNode)
{
    Editor->Tree->setCurrentItem(Node(2, "Novy"));
    Editor->UpdateConst->trigger();
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Dialog->NameEdit->text(), QStringLiteral("Novy"));
    EXPECT_EQ(Dialog->ConstructionBox->currentData().toInt(), 2);
    Dialog->NameEdit->setText(QStringLiteral("Novy upraveny"));
    // The box is searched by element number, which is each item's data, and not by its position or
    // text.
    Dialog->ConstructionBox->setCurrentIndex(Dialog->ConstructionBox->findData(5));
    Dialog->OkButton->click();
    delete Dialog;
    Dialog = nullptr;
    // the catalogue's own entry took the values; its node moved under element 5
    EXPECT_EQ(std::string(Temporary->GetString("Nazev").ToCharPtr()), "Novy upraveny");
    EXPECT_EQ(Temporary->GetByte("Konstrukce"), 5);
    // Confirming the edit also turns the temporary entry into a permanent one, hence state 6 on
    // its node below.
    EXPECT_EQ(Temporary->GetByte("Typ"), evPermanent);
    EXPECT_EQ(Node(2, "Novy"), nullptr);
    ASSERT_NE(Node(5, "Novy upraveny"), nullptr);
    EXPECT_EQ(Node(5, "Novy upraveny")->data(0, Qt::UserRole + 1).toInt(), 6);
    EXPECT_EQ(Editor->ConstructionName->text(), QStringLiteral("Novy upraveny"));
    // Still three: the edit changed the entry in place and added none.
    EXPECT_EQ(EditorVybaveni().GetCount(0), 3);

    // an entry removed while its dialog was open is left alone
    Editor->Tree->setCurrentItem(Node(3, "Muj"));
    Editor->UpdateConst->trigger();
    ASSERT_NE(Opened(), nullptr);
    // The answer is queued first, because the question is asked inside the trigger that follows.
    Script.Answer(IDYES);
    Editor->DelConst->trigger();
    Dialog->OkButton->click();
    delete Dialog;
    Dialog = nullptr;
    // Only the removal counts: pressing OK in the dialog of the removed entry must not bring it
    // back.
    EXPECT_EQ(EditorVybaveni().GetCount(0), 2);
}

TEST_F(EquipmentEditorTest, CommandsOnNothingOrOnSuppliedEntriesAreRefused)
{
    const QString none = Q("Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,");
    const struct {
        const char *Entry;  // null: an element node
        // A pointer to member lets the table name an action without a window at hand; it is
        // applied to this test's Editor in the loop.
        QAction *TFEditorVybaveni::*Command;
        QString Message;  // the message's start, empty: none
        // The rows share one catalogue and run in order, so "Muj" has to be tried for saving
        // before the last row removes it.
        int Count;        // entries of the kind afterwards
    } cases[] = {
        {nullptr, &TFEditorVybaveni::DelConst, none, 3},
        {nullptr, &TFEditorVybaveni::UpdateConst, none, 3},
        {nullptr, &TFEditorVybaveni::Tmp2UsrConst, none, 3},
        {"Zdivo", &TFEditorVybaveni::DelConst, Q("Tato konstrukce nelze smazat!\nMazat lze pouze konstrukce přidané uživatelem."), 3},
        {"Zdivo", &TFEditorVybaveni::UpdateConst, Q("Tato konstrukce nelze upravovat!\nUpravovat lze pouze konstrukce přidané uživatelem."), 3},
        {"Muj", &TFEditorVybaveni::Tmp2UsrConst, Q("Tato konstrukce je již uložena!\nUložit lze pouze dočasně přidané konstrukce."), 3},
        {"Novy", &TFEditorVybaveni::Tmp2UsrConst, QString(), 3},
        {"Muj", &TFEditorVybaveni::DelConst, QString(), 2},
    };
    Script.Answer(IDYES);  // the one question: removing "Muj"
    for (const auto &c : cases) {
        // The script keeps all boxes of the test; this position separates the ones raised by the
        // current row.
        const size_t before = Script.Asked().size();
        if (c.Entry)
            Editor->Tree->setCurrentItem(Node(std::string(c.Entry) == "Muj" ? 3 : 2, c.Entry));
        else
            Editor->Tree->setCurrentItem(Editor->Tree->topLevelItem(0));
        (Editor->*c.Command)->trigger();
        const QStringList shown = Shown(before);
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
        } else {
            // Fatal on purpose, since the next line reads the first element.
            ASSERT_EQ(shown.size(), 1) << (c.Entry ? c.Entry : "-");
            EXPECT_TRUE(shown[0].startsWith(Q("Upozornění|") + c.Message)) << shown[0].toStdString();
        }
        EXPECT_EQ(EditorVybaveni().GetCount(0), c.Count) << (c.Entry ? c.Entry : "-");
    }
    // A refused edit must stop at its message and open no item dialog.
    EXPECT_EQ(Opened(), nullptr);
    // kept: permanent with its icon; removed after the question, the window on its own object
    EXPECT_EQ(Temporary->GetByte("Typ"), evPermanent);
    EXPECT_EQ(Node(2, "Novy")->data(0, Qt::UserRole + 1).toInt(), 6);
    // This covers the whole table: the refused removal of "Zdivo" must not have asked anything.
    EXPECT_EQ(Asked(), QStringList{Q("Chystáte se odstranit konstrukci - Muj.\nChcete jí opravdu odstranit?")});
    EXPECT_EQ(Node(3, "Muj"), nullptr);
    EXPECT_TRUE(Editor->ConstructionName->text().isEmpty());

    // "No" keeps the entry
    Script.Answer(IDNO);
    Editor->Tree->setCurrentItem(Node(2, "Novy"));
    Editor->DelConst->trigger();
    EXPECT_EQ(EditorVybaveni().GetCount(0), 2);
    EXPECT_NE(Node(2, "Novy"), nullptr);
}

TEST_F(EquipmentEditorTest, PopupMenuOffersTheEntryCommandsOnEntriesOnly)
{
    const auto enabled = [this] {
        QString out;
        // One digit for each action in menu order, 1 for enabled, so a single string compares the
        // whole menu.
        for (QAction *a : Editor->PopupMenu()->actions())
            out += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    Editor->Tree->setCurrentItem(Editor->Tree->topLevelItem(1));
    EXPECT_EQ(enabled(), QStringLiteral("1000"));
    Editor->Tree->setCurrentItem(Node(2, "Zdivo"));
    // Even a supplied entry has its commands enabled. The menu looks only at whether the node is
    // an entry; refusing to edit or remove a supplied one is left to the command.
    EXPECT_EQ(enabled(), QStringLiteral("1111"));
    EXPECT_EQ(Editor->PopupMenu()->actions()[2]->text(), QStringLiteral("Odstranit konstrukci"));
}

TEST_F(EquipmentEditorTest, ImportAndExportOpenTheDialogInTheCatalogueModes)
{
    std::vector<std::pair<QString, bool>> opened;  // caption, opener given
    const auto transfer = [&opened](TFExpImp &d) {
        opened.emplace_back(d.windowTitle(), d.Opener() != nullptr);
        return 0;
    };
    // Two handlers are queued, one for each dialog to come. Each runs in place of the user, notes
    // what it was given and returns 0 as the dialog's result.
    Script.Form<TFExpImp>(transfer).Form<TFExpImp>(transfer);
    Editor->ImportConst->trigger();
    Editor->ExportConst->trigger();
    // The order matters as well: the import comes first and is given an opener, the export has
    // none.
    const std::vector<std::pair<QString, bool>> expected = {{Q("Import dat Editoru vybavení:"), true},
                                                            {Q("Export dat Editoru vybavení:"), false}};
    EXPECT_EQ(opened, expected);
}

// ---- export and import dialog

TEST(ExpImpTest, EachModeHasItsCaptionsAndTheActionTransfersNothing)
{
    // This test has no fixture, so it sets up its own guards, in the same order as the fixture's
    // members.
    testsupport::HookGuard hooks;
    testsupport::ScriptedDialogs script;
    const struct {
        int Mode;
        const char *Caption, *Folder, *Action;
        // Whether the button for the older version's data is shown: only in modes 0 and 2. Even
        // modes import and odd modes export.
        bool OldVersion;
    } modes[] = {
        {0, "Import dat Editoru vybavení:", "Adresář pro import dat:", "Importovat data", true},
        {1, "Export dat Editoru vybavení:", "Adresář pro export dat:", "Exportovat data", false},
        {2, "Import dat Znaleckého deníku:", "Adresář pro import dat:", "Importovat data", true},
        {3, "Export dat Znaleckého deníku:", "Adresář pro export dat:", "Exportovat data", false},
        {4, "Import dat Zásobníku textů:", "Adresář pro import dat:", "Importovat data", false},
        {5, "Export dat Zásobníku textů:", "Adresář pro export dat:", "Exportovat data", false},
        {6, "Import dat Databáze porovnatelných nemovitostí:", "Adresář pro import dat:", "Importovat data", false},
        {7, "Export dat Databáze porovnatelných nemovitostí:", "Adresář pro export dat:", "Exportovat data", false},
    };
    const QString notice = Q("Informace|Přenos dat není k dispozici, žádná data nebyla přenesena.");
    for (const auto &m : modes) {
        // An offset into Asked() is used below on Messages(), which works as long as the script
        // has recorded nothing but message boxes.
        size_t before = script.Asked().size();
        TFExpImp dialog(NewExpImpData());
        dialog.SetMode(m.Mode);
        EXPECT_EQ(dialog.windowTitle(), Q(m.Caption));
        EXPECT_EQ(dialog.FolderLabel->text(), Q(m.Folder));
        EXPECT_EQ(dialog.ActionButton->text(), Q(m.Action));
        EXPECT_EQ(dialog.OldVersionButton->isVisibleTo(&dialog), m.OldVersion) << m.Mode;
        // the older version's import: a word on the diary, nothing else
        dialog.OldVersionButton->click();
        // click() also works on a hidden button, so this shows that the modes without it stay
        // silent too.
        EXPECT_EQ(script.Messages().size() - before, m.Mode == 2 ? 1u : 0u) << m.Mode;
        EXPECT_EQ(dialog.result(), 0);
        // Taken again, because in mode 2 the button above has added a message.
        before = script.Asked().size();
        // the folder as given, the notice, then the dialog closes
        const QString folder = dialog.FolderEdit->text();
        dialog.ActionButton->click();
        EXPECT_EQ(script.Messages().mid(static_cast<qsizetype>(before)), QStringList{notice});
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.FolderEdit->text(), folder);
        // The action stores the folder in the dialog's data even though nothing is transferred.
        EXPECT_EQ(ToQString(dialog.Data()->GetString("Adresar")), folder);
        const char *dir = std::getenv("VALMERO_SHOT");
        if (m.Mode == 5 && dir)
            dialog.grab().save(QString::fromUtf8(dir) + QStringLiteral("/expimp.png"));
    }
    // the folder starts as the user-data folder; a mode beyond the table keeps the texts
    TFExpImp dialog(NewExpImpData());
    EXPECT_EQ(dialog.FolderEdit->text(), ToQString(GetUserDataDir()));
    const QString caption = dialog.windowTitle();
    // The modes run from 0 to 7, so 8 is the first one outside the table.
    dialog.SetMode(8);
    EXPECT_EQ(dialog.windowTitle(), caption);
    dialog.CancelButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
