// The data-object list view on a form: numbered rows with the new-line row, elements made,
// opened, deleted and moved through the owner's events, the object clipboard and drops from
// another view.
#include "ControlsTestSupport.h"

#include "QXClipboard.h"
#include "QXDataClass.h"
#include "QXDataSeq.h"
#include "QXMessageSink.h"
#include "QXList.h"
#include "QXListModel.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Rows in these tests are DC_T_PART records with one string field, Nazev, which the form's events
// and Names() read by that name. DC_T_OTHERPART serves as the foreign class: its record holds a
// QX_INT32 named Cislo, and the clipboard test offers its bytes to a view whose rows are parts.
DataItem gPartItems[] = {{"Nazev", QX_STRING, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_PART("DC_T_PART", 1, gPartItems);
DataItem gOtherItems[] = {{"Cislo", QX_INT32, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_OTHERPART("DC_T_OTHERPART", 1, gOtherItems);

// The owner's side as a frame of the program does it: columns, rows, new elements.
class TSeqForm : public TQXForm
{
  public:
    TSeqForm()
    {
        resize(420, 260);
        Above = new TQXStringEdit(this);
        Above->setGeometry(10, 5, 200, 22);
        Seq = new TQXDataSeq(this);
        Seq->setGeometry(10, 35, 380, 120);
        Below = new TQXStringEdit(this);
        Below->setGeometry(10, 220, 200, 22);
        Seq->aaUp = Above;
        Seq->aaDown = Below;
        // Parts is read when the event fires, not here, so it may still be null while the
        // constructor runs. Open() fills it in before it loads the form. The address of Extra is
        // what GetExtraData() later gives back.
        Seq->OnAttachData = [this](TQXDataSeq *seq) { seq->AttachedData(Parts, this, &Extra); };
        // Column 0 takes the row number, column 1 the element's name, and column 2 can be ticked.
        // The tests use these indexes directly, so a new column belongs at the end.
        Seq->OnSetColumns = [](TQXDataSeq *seq, void *) {
            seq->AddColumn("Č."_cz, 40, false);
            seq->AddColumn("Objekt"_cz, 200, false);
            // Only the address of Tickable matters: it comes back as the user pointer of
            // OnColumnStatusChanged. It is static, so this lambda reaches it without a capture.
            seq->AddColumn("Ocenit"_cz, "", false, &Tickable);
        };
        // Each row gets its caption through OnUpdateItem, so the text is made in one place whether
        // the row comes from the first fill or is updated later.
        Seq->OnFillItems = [](TQXDataSeq *seq, TQXList *list, void *data) {
            for (uint16_t i = 0; i < list->GetSize(); ++i)
                seq->OnUpdateItem(seq, seq->AddElementRow(list->GetItem(i)), data);
        };
        // The cast gives null for a row without a data object behind it, and such a row keeps the
        // text it has.
        Seq->OnUpdateItem = [](TQXDataSeq *seq, QTreeWidgetItem *row, void *) {
            if (auto *part = dynamic_cast<TQXDataObject *>(seq->RowElement(row)))
                seq->UpdateName(row, part->GetString("Nazev"));
        };
        // Refusing means leaving made untouched; the view then adds no row and opens nothing.
        // Otherwise the name tells where the element came from: with no source it is "nový", and
        // from "dům" it becomes "kopie dům". A source must be a TQXDataObject, as the cast is not
        // checked.
        Seq->OnCreateItem = [this](TQXDataSeq *, TQXList *, TQXBasic *source, TQXBasic *&made) {
            if (RefuseCreate)
                return;
            auto *part = TQXDataClassObject::CreateDCO(&DC_T_PART);
            part->SetString("Nazev", source ? TQXString("kopie ") + dynamic_cast<TQXDataObject *>(source)->GetString("Nazev")
                                            : TQXString("nový"_cz));
            made = part;
        };
    }
    static int Tickable;
    TQXList *Parts = nullptr;
    int Extra = 0;
    bool RefuseCreate = false;
    TQXDataSeq *Seq;
    TQXStringEdit *Above, *Below; // library neighbours, as the navigation moves between
};
int TSeqForm::Tickable = 0;

class QXDataSeqTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_PART);
        TQXDataClass::RegisterDataClass(&DC_T_OTHERPART);
    }
    void TearDown() override
    {
        // The forms go before the lists because their views hold plain pointers to them. No event
        // loop runs between tests, so objects waiting on deleteLater() are deleted by sending
        // their posted events by hand.
        Forms.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Builds a list with one part per UTF-8 name and a shown form attached to it. An empty vector
    // gives a form whose view has just the new-line row. The fixture keeps both the list and the
    // form, so a test may hold the returned pointer until TearDown() and must not delete it.
    TSeqForm *Open(std::vector<const char *> names)
    {
        auto parts = std::make_unique<TQXList>();
        for (const char *name : names) {
            auto *part = TQXDataClassObject::CreateDCO(&DC_T_PART);
            part->SetString("Nazev", FromQString(QString::fromUtf8(name)));
            parts->Insert(part);
        }
        SetNextFormData(nullptr, nullptr);
        auto *form = new TSeqForm();
        // This must come before QXLoadComponents() and ShowActive(), since the attach event hands
        // the view whatever Parts holds at that moment. Moving the unique_ptr into Lists on the
        // next line does not move the list itself, so the pointer stays good.
        form->Parts = parts.get();
        Lists.push_back(std::move(parts));
        QXLoadComponents(form);
        Forms.emplace_back(form);
        // An ASSERT macro would not compile here, because it returns without a value and this
        // function returns a pointer. A form that fails to become active is reported and the test
        // goes on.
        EXPECT_TRUE(ShowActive(form));
        return form;
    }
    // Reads the view, new-line row included, so the result is one longer than the list: three
    // elements give four captions.
    static std::vector<std::string> Captions(TQXDataSeq *seq, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < seq->topLevelItemCount(); ++i)
            texts.push_back(seq->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    // Reads the list, not the view. Tests compare it with Captions() to show that the two agree.
    // Every element must be a TQXDataObject.
    static std::vector<std::string> Names(TQXList &list)
    {
        std::vector<std::string> names;
        for (uint16_t i = 0; i < list.GetSize(); ++i)
            names.push_back(ToQString(dynamic_cast<TQXDataObject *>(list.GetItem(i))->GetString("Nazev")).toStdString());
        return names;
    }
    // The caption is in the program's own encoding, so it is converted before comparing. Returns
    // null when no entry has that text. The action belongs to the menu and must not be used after
    // the menu is gone.
    static QAction *MenuEntry(QMenu &menu, const char *caption)
    {
        for (QAction *action : menu.actions())
            if (action->text() == ToQString(caption))
                return action;
        return nullptr;
    }

    // Members are destroyed in reverse order, so Lists has to stay above Forms: the forms then go
    // first here too, while the lists they point to still exist.
    std::vector<std::unique_ptr<TQXList>> Lists;
    std::vector<std::unique_ptr<TSeqForm>> Forms;
};

TEST_F(QXDataSeqTest, EmptyListShowsTheNewLineRowAndEnterMakesAndOpensTheFirstElement)
{
    TSeqForm *form = Open({});
    TQXDataSeq *seq = form->Seq;
    ASSERT_EQ(seq->topLevelItemCount(), 1);
    EXPECT_EQ(seq->topLevelItem(0)->text(0), QStringLiteral("1."));
    EXPECT_EQ(seq->topLevelItem(0)->text(1), QStringLiteral("Vložte další položku ..."));
    EXPECT_EQ(seq->topLevelItem(0)->foreground(1).color(), QColor(0, 0, 0xFF));
    EXPECT_EQ(seq->GetExtraData(), &form->Extra);

    std::vector<TQXBasic *> opened;
    seq->OnCreateInterface = [&](TQXDataSeq *, TQXBasic *element) { opened.push_back(element); };
    // Refused: nothing added, nothing opened.
    form->RefuseCreate = true;
    seq->setFocus();
    seq->setCurrentItem(seq->topLevelItem(0));
    // The handler leaves made null, so the row count stays at 1. The same key is pressed again
    // below with the refusal lifted, so the owner's answer is the only thing that differs.
    QTest::keyClick(seq, Qt::Key_Return);
    EXPECT_EQ(seq->topLevelItemCount(), 1);
    EXPECT_TRUE(opened.empty());

    form->RefuseCreate = false;
    QTest::keyClick(seq, Qt::Key_Return);
    ASSERT_EQ(form->Parts->GetSize(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], form->Parts->GetItem(0));
    // The new element takes the place and number of the old new-line row, which moves down to
    // "2.". The focus stays on row 0, now the element.
    EXPECT_EQ(Captions(seq, 0), (std::vector<std::string>{"1.", "2."}));
    EXPECT_EQ(seq->currentItem(), seq->topLevelItem(0));
    // A double click on the new-line row does the same.
    Q_EMIT seq->itemDoubleClicked(seq->topLevelItem(1), 0);
    EXPECT_EQ(form->Parts->GetSize(), 2);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(QXDataSeqTest, NumberingInsertDeleteAndMoves)
{
    TSeqForm *form = Open({"dům", "garáž", "studna"});
    TQXDataSeq *seq = form->Seq;
    EXPECT_EQ(Captions(seq, 0), (std::vector<std::string>{"1.", "2.", "3.", "4."}));
    EXPECT_EQ(Captions(seq, 1), (std::vector<std::string>{"dům", "garáž", "studna", "Vložte další položku ..."}));
    // Saves a picture of the form only when the environment variable is set; no check depends on
    // it.
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/dataseq.png"));

    seq->setFocus();
    // Delete refused by the owner, then allowed: the rows renumber.
    bool allow = false;
    // The handler reads allow by reference, so the test switches from refusing to allowing without
    // setting a new handler.
    seq->OnCanDeleteItem = [&](TQXDataSeq *, TQXBasic *, bool &can) { can = allow; };
    std::vector<QTreeWidgetItem *> deleted;
    seq->OnDeleteItem = [&](TQXDataSeq *, QTreeWidgetItem *row) { deleted.push_back(row); };
    // what still uses the element hears of it while it is in the list
    int stillListed = -1;
    // The count starts at -1 and is reset to 0 when the event fires, so three outcomes can be told
    // apart: -1 means never called, 0 called after the element had left the list, 1 called while
    // it was still there.
    seq->OnRemovingItem = [&](TQXDataSeq *, TQXBasic *element) {
        stillListed = 0;
        for (uint16_t i = 0; i < form->Parts->GetSize(); ++i)
            stillListed += form->Parts->GetItem(i) == element;
    };
    seq->setCurrentItem(seq->topLevelItem(1));
    QTest::keyClick(seq, Qt::Key_Delete);
    EXPECT_EQ(form->Parts->GetSize(), 3);
    EXPECT_EQ(stillListed, -1);
    allow = true;
    QTest::keyClick(seq, Qt::Key_Delete);
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_EQ(stillListed, 1);
    EXPECT_EQ(Names(*form->Parts), (std::vector<std::string>{"dům", "studna"}));
    EXPECT_EQ(Captions(seq, 0), (std::vector<std::string>{"1.", "2.", "3."}));
    // The new-line row is never deleted.
    seq->setCurrentItem(seq->topLevelItem(2));
    QTest::keyClick(seq, Qt::Key_Delete);
    // Two elements remain, so row 2 is the new-line row. The owner still allows deletion at this
    // point, so it is the view itself that keeps the row.
    EXPECT_EQ(seq->topLevelItemCount(), 3);

    // Insert on a data row: the owner makes the element from the focused one, just below.
    seq->setCurrentItem(seq->topLevelItem(0));
    QTest::keyClick(seq, Qt::Key_Insert);
    EXPECT_EQ(Names(*form->Parts), (std::vector<std::string>{"dům", "kopie dům", "studna"}));
    EXPECT_EQ(Captions(seq, 1), (std::vector<std::string>{"dům", "kopie dům", "studna", "Vložte další položku ..."}));
    EXPECT_EQ(seq->currentItem(), seq->topLevelItem(1));

    // Moves are the owner's; the view only asks, and never onto the new-line row.
    std::vector<std::string> asked;
    // With a handler set the view does not move anything itself. These two only write down the
    // request, so the rows keep their order through all four key presses.
    seq->OnMoveLineUp = [&](TQXDataSeq *s, TQXList *, QTreeWidgetItem *row) {
        asked.push_back("up " + std::to_string(s->indexOfTopLevelItem(row)));
    };
    seq->OnMoveLineDown = [&](TQXDataSeq *s, TQXList *, QTreeWidgetItem *row) {
        asked.push_back("down " + std::to_string(s->indexOfTopLevelItem(row)));
    };
    // Row 2 is the last element and row 3 the new-line row, so Ctrl+Down asks nothing and Ctrl+Up
    // records "up 2". From row 0 it is the other way round: nothing for up, then "down 0".
    seq->setCurrentItem(seq->topLevelItem(2));
    QTest::keyClick(seq, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(seq, Qt::Key_Up, Qt::ControlModifier);
    seq->setCurrentItem(seq->topLevelItem(0));
    QTest::keyClick(seq, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(seq, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(asked, (std::vector<std::string>{"up 2", "down 0"}));

    seq->setCurrentItem(seq->topLevelItem(2));
    // The entries are enabled for the row focused when the menu is built, so the current item is
    // set first. The caller owns the menu.
    std::unique_ptr<QMenu> menu(seq->BuildContextMenu());
    ASSERT_TRUE(MenuEntry(*menu, "Posunout řádek dolů"_cz));
    EXPECT_FALSE(MenuEntry(*menu, "Posunout řádek dolů"_cz)->isEnabled());
    EXPECT_TRUE(MenuEntry(*menu, "Posunout řádek nahoru"_cz)->isEnabled());
    EXPECT_FALSE(MenuEntry(*menu, "Zpět"_cz)->isEnabled());
    EXPECT_TRUE(MenuEntry(*menu, "Kopírovat objekt"_cz)->isEnabled());
}

TEST_F(QXDataSeqTest, LeavesUpFromTheFirstRowAndDownFromTheNewLineRow)
{
    TSeqForm *form = Open({"dům", "garáž"});
    TQXDataSeq *seq = form->Seq;
    seq->setFocus();
    seq->setCurrentItem(seq->topLevelItem(1));
    // Two elements put the new-line row at index 2. The first Down only steps onto it and the
    // focus stays in the view; the second one leaves to aaDown.
    QTest::keyClick(seq, Qt::Key_Down);
    EXPECT_EQ(seq->currentItem(), seq->topLevelItem(2));
    EXPECT_TRUE(seq->hasFocus());
    QTest::keyClick(seq, Qt::Key_Down);
    EXPECT_TRUE(form->Below->hasFocus());

    seq->setFocus();
    seq->setCurrentItem(seq->topLevelItem(0));
    QTest::keyClick(seq, Qt::Key_Up);
    EXPECT_TRUE(form->Above->hasFocus());
}

TEST_F(QXDataSeqTest, ObjectClipboardCopiesExactBytesAndRefusesForeignRecords)
{
    TSeqForm *form = Open({"dům", "garáž"});
    TQXDataSeq *seq = form->Seq;
    seq->setFocus();
    seq->setCurrentItem(seq->topLevelItem(1));
    seq->CopyObject();
    const QByteArray block = ClipboardBytes(MimeKorvelObject());
    const std::string bytes = ElementBytes(*form->Parts->GetItem(1));
    EXPECT_EQ(block.toStdString(), bytes);

    std::vector<std::string> pasted;
    // The view passes the element the owner has just made together with the one read from the
    // clipboard. Assign() overwrites whatever name OnCreateItem gave, so the result is "garáž"
    // without a prefix.
    seq->OnPasteItem = [&](TQXDataSeq *, TQXBasic *made, TQXBasic *read) {
        auto *target = dynamic_cast<TQXDataClassObject *>(made);
        target->Assign(dynamic_cast<TQXDataClassObject *>(read));
        pasted.push_back(ToQString(target->GetString("Nazev")).toStdString());
    };
    // No row focused: the element is appended and shown just above the new-line row.
    seq->setCurrentItem(nullptr);
    seq->PasteObject();
    EXPECT_EQ(pasted, (std::vector<std::string>{"garáž"}));
    EXPECT_EQ(Names(*form->Parts), (std::vector<std::string>{"dům", "garáž", "garáž"}));
    EXPECT_EQ(Captions(seq, 1), (std::vector<std::string>{"dům", "garáž", "garáž", "Vložte další položku ..."}));
    EXPECT_EQ(Captions(seq, 0), (std::vector<std::string>{"1.", "2.", "3.", "4."}));

    // A record of another class and damaged bytes change nothing; the box says why.
    std::unique_ptr<TQXDataClassObject> other(TQXDataClassObject::CreateDCO(&DC_T_OTHERPART));
    const std::string foreign = ElementBytes(*other);
    std::vector<std::string> boxes;
    {
        // While the guard lives, message boxes are recorded here and answered with IDOK, so the
        // test does not wait for a user. The guard ends with the block.
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            boxes.push_back(QXToUtf8(text));
            return IDOK;
        });
        // In order: a whole record of the other class, the first half of a good record, and a good
        // record with two bytes after it. The boxes come in the same order. The last value stays
        // on the clipboard, and the refused cut below relies on that.
        for (const std::string &bad : {foreign, bytes.substr(0, bytes.size() / 2), bytes + "zz"}) {
            // The size is passed explicitly because a record is binary and may contain zero bytes.
            SetClipboardBytes(MimeKorvelObject(), QByteArray(bad.data(), static_cast<qsizetype>(bad.size())));
            seq->PasteObject();
            EXPECT_EQ(form->Parts->GetSize(), 3);
            EXPECT_EQ(seq->topLevelItemCount(), 4);
        }
    }
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Vložený záznam je jiné třídy než řádky tabulky");
    EXPECT_EQ(boxes[2], "Za vloženým záznamem následují další data");

    // Cut is a deletion: the owner may refuse it, and then the clipboard keeps what it had.
    bool allow = false;
    seq->OnCanDeleteItem = [&](TQXDataSeq *, TQXBasic *, bool &can) { can = allow; };
    seq->setCurrentItem(seq->topLevelItem(0));
    seq->CutObject();
    EXPECT_EQ(Names(*form->Parts), (std::vector<std::string>{"dům", "garáž", "garáž"}));
    EXPECT_EQ(ClipboardBytes(MimeKorvelObject()).toStdString(), bytes + "zz");
    allow = true;
    // The bytes must be taken before the cut, as afterwards index 0 holds "garáž".
    const std::string house = ElementBytes(*form->Parts->GetItem(0));
    seq->CutObject();
    EXPECT_EQ(Names(*form->Parts), (std::vector<std::string>{"garáž", "garáž"}));
    std::unique_ptr<QMenu> menu(seq->BuildContextMenu());
    EXPECT_TRUE(MenuEntry(*menu, "Vložit objekt"_cz)->isEnabled());
    // The clipboard now holds the cut element, pasted before the focused row, in the view and
    // in the list alike.
    EXPECT_EQ(ClipboardBytes(MimeKorvelObject()).toStdString(), house);
    // After the cut the rows are "garáž", "garáž" and the new-line row. With row 1 focused the
    // paste lands between the two, unlike the earlier paste without a focused row, which appended.
    seq->setCurrentItem(seq->topLevelItem(1));
    seq->PasteObject();
    EXPECT_EQ(Captions(seq, 1), (std::vector<std::string>{"garáž", "dům", "garáž", "Vložte další položku ..."}));
    EXPECT_EQ(Names(*form->Parts), (std::vector<std::string>{"garáž", "dům", "garáž"}));
}

// An owner that sets neither OnPasteItem nor the move events: the paste makes its element
// with the owner's copy from the element read, and the moves are the view's own. Every key
// and menu entry that offers them does them.
TEST_F(QXDataSeqTest, PasteAndMovesWorkWithoutTheOwnersEvents)
{
    TSeqForm *form = Open({"dům", "garáž", "studna"});
    TQXDataSeq *seq = form->Seq;
    // the owner's copy, as the program's frames make one: the same record
    seq->OnCreateItem = [](TQXDataSeq *, TQXList *, TQXBasic *source, TQXBasic *&made) {
        auto *part = TQXDataClassObject::CreateDCO(&DC_T_PART);
        if (auto *from = dynamic_cast<TQXDataObject *>(source))
            part->Assign(from);
        made = part;
    };
    // The hook is global, so it is cleared at the end of the test; otherwise later tests would
    // keep calling it.
    Globals->DataChangedHook = &CountChange;
    gChanges = 0;
    seq->setFocus();
    seq->setCurrentItem(seq->topLevelItem(1));
    seq->CopyObject();
    seq->setCurrentItem(seq->topLevelItem(0));
    seq->PasteObject();
    EXPECT_EQ(Names(*form->Parts), (std::vector<std::string>{"garáž", "dům", "garáž", "studna"}));
    // The paste went in before row 0 and pushed the copied element from index 1 to index 2, so
    // items 0 and 2 are the pair to compare.
    EXPECT_EQ(ElementBytes(*form->Parts->GetItem(0)), ElementBytes(*form->Parts->GetItem(2)));
    EXPECT_EQ(gChanges, 1); // the document learns of it, else it closes unsaved

    using Move = std::function<void(TQXDataSeq *)>;
    // A failed ASSERT leaves only this lambda, not the test; the move then does not happen and the
    // checks in the loop fail as well. The menu has to live until trigger() returns, since it owns
    // the entry.
    auto byMenu = [](TQXDataSeq *s, const char *caption) {
        std::unique_ptr<QMenu> menu(s->BuildContextMenu());
        QAction *entry = MenuEntry(*menu, caption);
        ASSERT_TRUE(entry && entry->isEnabled());
        entry->trigger();
    };
    // Each case starts from the order the one before it left, so cases cannot be reordered or
    // removed alone. The first starts from "garáž", "dům", "garáž", "studna" and swaps rows 1 and
    // 2. Equal From and FocusedAfter mean that no move is expected.
    const struct {
        const char *Name;
        int From;
        Move Run;
        std::vector<std::string> After;
        int FocusedAfter;
    } moves[] = {
        {"Ctrl+Down", 1, [](TQXDataSeq *s) { QTest::keyClick(s, Qt::Key_Down, Qt::ControlModifier); },
         {"garáž", "garáž", "dům", "studna"}, 2},
        {"Ctrl+Up", 2, [](TQXDataSeq *s) { QTest::keyClick(s, Qt::Key_Up, Qt::ControlModifier); },
         {"garáž", "dům", "garáž", "studna"}, 1},
        {"Posunout řádek dolů", 2, [&](TQXDataSeq *s) { byMenu(s, "Posunout řádek dolů"_cz); },
         {"garáž", "dům", "studna", "garáž"}, 3},
        {"Posunout řádek nahoru", 1, [&](TQXDataSeq *s) { byMenu(s, "Posunout řádek nahoru"_cz); },
         {"dům", "garáž", "studna", "garáž"}, 0},
        // never past either end, nor onto the new-line row
        {"Ctrl+Up on the first", 0, [](TQXDataSeq *s) { QTest::keyClick(s, Qt::Key_Up, Qt::ControlModifier); },
         {"dům", "garáž", "studna", "garáž"}, 0},
        {"Ctrl+Down on the last", 3, [](TQXDataSeq *s) { QTest::keyClick(s, Qt::Key_Down, Qt::ControlModifier); },
         {"dům", "garáž", "studna", "garáž"}, 3},
    };
    for (const auto &move : moves) {
        SCOPED_TRACE(move.Name);
        QTreeWidgetItem *row = seq->topLevelItem(move.From);
        // Two elements are both named "garáž", so names alone cannot show which one moved. The
        // pointer can.
        TQXBasic *element = seq->RowElement(row);
        seq->setCurrentItem(row);
        const int before = gChanges;
        move.Run(seq);
        EXPECT_EQ(Names(*form->Parts), move.After);
        EXPECT_EQ(Captions(seq, 1).size(), 5u);
        // Compares by pointer, row by row, that the view and the list have the same order. The
        // fifth row is the new-line row and has no place in the list.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(seq->RowElement(seq->topLevelItem(i)), form->Parts->GetItem(static_cast<uint16_t>(i))) << i;
        // the row went with its element and keeps the focus
        EXPECT_EQ(seq->currentItem(), seq->topLevelItem(move.FocusedAfter));
        EXPECT_EQ(seq->RowElement(seq->currentItem()), element);
        EXPECT_EQ(Captions(seq, 0), (std::vector<std::string>{"1.", "2.", "3.", "4.", "5."}));
        // A move that happens reports exactly one change; one stopped at either end reports none,
        // so the document is not marked as changed for nothing.
        EXPECT_EQ(gChanges - before, move.From == move.FocusedAfter ? 0 : 1);
    }
    Globals->DataChangedHook = nullptr;
}

// A column the owner gives a width keeps at least that width, at most 100, when dragged.
TEST_F(QXDataSeqTest, ColumnsKeepTheirMinimumWidth)
{
    TSeqForm *form = Open({"dům"});
    TQXDataSeq *seq = form->Seq;
    // The minimum is the smaller of the given width and 100. Column 0 was given 40, so 5 is raised
    // to 40; column 1 was given 200, so 20 is raised to 100, while 150 is above the minimum and
    // stays.
    seq->header()->resizeSection(0, 5);   // "Č.", 40 wide
    seq->header()->resizeSection(1, 20);  // "Objekt", 200 wide
    EXPECT_EQ(seq->columnWidth(0), 40);
    EXPECT_EQ(seq->columnWidth(1), 100);
    seq->header()->resizeSection(1, 150);
    EXPECT_EQ(seq->columnWidth(1), 150);
}

// Enter opens the focused element and then gets the view's own handling; it does not go on
// to the form's default button.
TEST_F(QXDataSeqTest, EnterOpensAndStaysWithTheView)
{
    TSeqForm *form = Open({"dům", "garáž"});
    TQXDataSeq *seq = form->Seq;
    auto *button = new QPushButton(QStringLiteral("OK"), form);
    // The default button is there to catch an Enter that gets past the view: a single click
    // counted would show it.
    SetDefaultButton(button, true);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    std::vector<TQXBasic *> opened, activated;
    seq->OnCreateInterface = [&](TQXDataSeq *, TQXBasic *element) { opened.push_back(element); };
    // The signal shows that the view's own handling of Enter ran after the element was opened. All
    // rows are top-level, so the row of the index finds the item directly.
    QObject::connect(seq, &QTreeWidget::activated, [&](const QModelIndex &index) {
        activated.push_back(seq->RowElement(seq->topLevelItem(index.row())));
    });
    seq->setFocus();
    seq->setCurrentItem(seq->topLevelItem(1));
    QTest::keyClick(seq, Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<TQXBasic *>{form->Parts->GetItem(1)});
    EXPECT_EQ(activated, std::vector<TQXBasic *>{form->Parts->GetItem(1)});
    EXPECT_EQ(clicks, 0);
}

TEST_F(QXDataSeqTest, DropFromAnotherViewAddsAnElementWhenAccepted)
{
    TSeqForm *a = Open({"dům", "garáž"});
    TSeqForm *b = Open({"sklep", "půda", "kůlna", "altán"});
    // The focused row of the source view is the one a drop copies, here "garáž".
    a->Seq->setCurrentItem(a->Seq->topLevelItem(1));
    // Without an OnDragOver handler a drop from another view is refused. DropFrom() makes the same
    // check itself, so calling it directly adds nothing either.
    EXPECT_FALSE(b->Seq->AcceptsDrop(a->Seq, 3));
    b->Seq->DropFrom(a->Seq, 3);
    EXPECT_EQ(b->Parts->GetSize(), 4);

    b->Seq->OnDragOver = [&](TQXDataSeq *, TQXDataSeq *source, bool &accept) { accept = source == a->Seq; };
    // B has five rows, 0 to 4 with the new-line row, so row 9 is refused although the handler
    // would accept this source.
    EXPECT_FALSE(b->Seq->AcceptsDrop(a->Seq, 9));
    b->Seq->DropFrom(a->Seq, 3);
    // The new row stands at the drop position, while its element is the last in the list. After
    // such a drop a row's index need not be its element's index, so use RowElement() to get from
    // one to the other.
    EXPECT_EQ(b->Seq->topLevelItem(3)->text(1), QStringLiteral("kopie garáž"));
    EXPECT_EQ(Captions(b->Seq, 0), (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6."}));
    // The element goes to the end of B's list (the dragged one is not in it); A is unchanged.
    EXPECT_EQ(Names(*b->Parts), (std::vector<std::string>{"sklep", "půda", "kůlna", "altán", "kopie garáž"}));
    EXPECT_EQ(Names(*a->Parts), (std::vector<std::string>{"dům", "garáž"}));
    // Within one view a drop is always taken.
    EXPECT_TRUE(a->Seq->AcceptsDrop(a->Seq, 0));
}

TEST_F(QXDataSeqTest, TickedColumnsReportTheirState)
{
    TSeqForm *form = Open({"dům"});
    TQXDataSeq *seq = form->Seq;
    // -1 marks a column that cannot be ticked, 0 one that can be but is not ticked.
    EXPECT_EQ(seq->ColumnTick(1), -1);
    EXPECT_EQ(seq->ColumnTick(2), 0);
    std::vector<std::pair<bool, void *>> reports;
    seq->OnColumnStatusChanged = [&](TQXDataSeq *, bool ticked, void *user) { reports.emplace_back(ticked, user); };
    // Clicking a column without a tick reports nothing, so three clicks give two reports. The two
    // on column 2 turn the tick on and off again, which leaves it at 0.
    seq->ColumnClicked(1);
    seq->ColumnClicked(2);
    seq->ColumnClicked(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].first);
    EXPECT_FALSE(reports[1].first);
    EXPECT_EQ(reports[0].second, &TSeqForm::Tickable);
    EXPECT_EQ(seq->ColumnTick(2), 0);
    // Width: the caption's width + 40, at least 100.
    EXPECT_EQ(seq->columnWidth(2), 100);
}

} // namespace
