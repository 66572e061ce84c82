// The diary and client windows on the shared diary: rows of the filtered view, the detail and
// filter dialogs, the sort states of the column headers.
#include "MZnaleckyDenik.h"

#include "MLexikon.h"
#include "MMainWindow.h"
#include "MOptions.h"

#include "BankDocument.h"
#include "BankReview.h"
#include "Cp1250.h"
#include "Diary.h"
#include "HookGuard.h"
#include "PdfText.h"
#include "QXAppStatus.h"
#include "Posudek.h"
#include "QXClock.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRegReviewHierarchy.h"
#include "ReportOutput.h"
#include "RulesTestSupport.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "ShellRegistry.h"
#include "TestSupport.h"
#include "TextDocuments.h"
#include "WPDocument.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A fresh user-data folder, today in 2007, the options' filter as given, and a market
// methodology in the registry (kept for the process: the registry owns it).
struct TDiaryWindowFixture {
    // The members are already built here: the folder exists, the clock stands in 2007 and the
    // dialogs are scripted. The order in the body matters too, as the data classes must be
    // registered before options and records are created from them, and the folder must be set
    // before a window or AddEntry reaches the shared diary.
    explicit TDiaryWindowFixture(uint8_t dateMode = 0)
    {
        RegisterOptionsDataClasses();
        RegisterDiaryDataClasses();
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar userdata", Utf8ToQX(Dir.Path().string() + "/"));
        // The windows take their filter from the options, so the date mode must be there before a
        // window reads it: 0 shows all entries, 1 those of the clock's year.
        GetOptionsGroup(OG_ZNALECKY_DENIK)->GetDataObject("Filtr")->SetByte("Datum vyhotovení"_cz, dateMode);
        // the methodology registers itself
        static TQXMReview *market = new TQXMReview(0x8E, "DENIK_TRH", "Tržní ocenění deníku"_cz, "", nullptr, nullptr);
        (void)market;
        ShellRegistry().MethodologySelItems.Set(&MakeMethodologySelItems);
    }
    // The body of a destructor runs before the members go, so the options are freed while the
    // folder, the clock and the hooks are still in place.
    ~TDiaryWindowFixture() { FreeOptions(); }

    // Entries straight into the shared diary (before the window reads its lists).
    static void AddEntry(const char *number, const char *delivered, uint32_t methodology, const char *client)
    {
        // The number and the date go in unconverted, so they must be plain ASCII; the client's
        // name is UTF-8 and is converted. The display texts are computed before the entry is
        // added, because the list shows those stored strings.
        TQXDataObject *e = TQXDataClassObject::CreateDCO(DiaryEntryClass());
        e->SetString("Číslo odhadu"_cz, number);
        e->SetString("Datum provedení"_cz, delivered);
        e->SetDword("Metodika", methodology);
        e->GetDataObject("Objednatel")->SetString("Prijmeni", Utf8ToQX(client));
        TFZnaleckyDenik::Shared()->UpdateEntryTexts(*e);
        TFZnaleckyDenik::Shared()->AddEntry(e);
    }

    // The order of the members is a rule: they are destroyed from the last to the first, so Hooks,
    // declared first, puts the hooks back after the others have gone. Now refers to Clock and must
    // stay below it.
    testsupport::HookGuard Hooks;
    testsupport::ScriptedDialogs Script;
    testsupport::TempDir Dir;
    TQXFixedClock Clock{2007, 6, 15, 12};
    TQXClockGuard Now{Clock};
};

// The texts of a column, of the rows' numbers, blank-separated (UTF-8).
std::string Column(const QTreeWidget *list, int column)
{
    // Goes by the rows as displayed, so the result checks their order too. A text with a blank
    // inside cannot be told from two rows, which is why the tests use one-word values.
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out.join(QLatin1Char(' ')).toStdString();
}

// Reads the list given, here the diary's own entries, and so tells what the diary holds regardless
// of the filter; Column tells what the window shows.
std::string Numbers(const TQXList &list)
{
    std::string out;
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        out += (out.empty() ? "" : " ") +
               QXToUtf8(dynamic_cast<TQXDataObject *>(list.GetItem(i))->GetString("Číslo odhadu"_cz));
    return out;
}

// Makes the row the current one, which editing, deleting and the invoice go by.
void Select(QTreeWidget *list, int row) { list->setCurrentItem(list->topLevelItem(row)); }

// The dialog must really be a TFDiaryDetail, since the cast is unchecked. A failed assertion
// leaves just this helper and the calling test goes on. setText does not emit editingFinished and
// clears the modified mark, so typing through here starts no postal-code formatting or town
// lookup.
void Type(QDialog &dialog, const char *item, const char *text)
{
    auto *edit = qobject_cast<QLineEdit *>(static_cast<TFDiaryDetail &>(dialog).EditOf(item));
    ASSERT_NE(edit, nullptr) << item;
    edit->setText(QString::fromUtf8(text));
}

// With the filter on, a row's number is not the entry's position in the diary: the rows B D E are
// positions 1, 3 and 4. Row 1 must therefore lead to D, whereas position 1 would be B.
TEST(DiaryWindowTest, EditAndDeleteOnAFilteredViewHitTheEntryOfTheRow)
{
    TDiaryWindowFixture f(1);  // this year's entries only
    TFZnaleckyDenik w;
    for (const auto &[number, delivered] : {std::pair{"A", "3.4.2006"}, {"B", "1.2.2007"}, {"C", "5.5.2005"},
                                            {"D", "7.7.2007"}, {"E", "2007"}})
        f.AddEntry(number, delivered, 0, "Novák");
    // The entries went into the shared diary after the window was made; this call makes the window
    // read its lists.
    w.SetMode(2);
    EXPECT_EQ(Column(w.DiaryList, 1), "B D E");

    // nothing selected: edit and delete do nothing
    w.EditRecord();
    w.DeleteRecord();
    // Neither call opened a form or asked a question, which a missing selection must prevent.
    EXPECT_TRUE(f.Script.Asked().empty());

    const struct {
        int Answer;         // of the dialog
        const char *Typed;  // into "Číslo odhadu"
        const char *Diary;  // the diary's numbers afterwards
    } edits[] = {{QDialog::Rejected, "X", "A B C D E"}, {QDialog::Accepted, "D2", "A B C D2 E"}};
    // The cancelled edit comes first: "X" was typed, yet the diary keeps D. The accepted one then
    // renames it to D2, at the same position.
    for (const auto &e : edits) {
        Select(w.DiaryList, 1);
        // Must be queued before EditRecord, which runs the dialog modally and returns only after
        // this function has typed and answered.
        f.Script.Form<TFDiaryDetail>([&](TFDiaryDetail &dialog) {
            Type(dialog, "Číslo odhadu"_cz, e.Typed);
            return e.Answer;
        });
        w.EditRecord();
        EXPECT_EQ(Numbers(TFZnaleckyDenik::Shared()->Entries()), e.Diary);
    }
    EXPECT_EQ(Column(w.DiaryList, 1), "B D2 E");

    // "No" first, so the same entry is still there to be deleted by the second round. The list of
    // questions is local to the round, so exactly one question is expected in each.
    for (const int answer : {IDNO, IDYES}) {
        std::vector<std::string> questions;
        const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned) {
            questions.push_back(QXToUtf8(caption) + "|" + QXToUtf8(text));
            return answer;
        });
        Select(w.DiaryList, 1);
        w.DeleteRecord();
        EXPECT_EQ(questions, std::vector<std::string>{"Dotaz|Opravdu chcete odstranit záznam?"});
    }
    // D2 is gone from the diary, while A and C, hidden by the filter, are untouched.
    EXPECT_EQ(Numbers(TFZnaleckyDenik::Shared()->Entries()), "A B C E");
    EXPECT_EQ(Column(w.DiaryList, 1), "B E");

    // deleting down to the last visible entry leaves an empty list and no row selected
    const TQXMessageSinkGuard yes([](const TQXString &, const TQXString &, unsigned) { return IDYES; });
    for (int i = 0; i < 2; ++i) {
        // Row 0 in both rounds: deleting B moves E up to it.
        Select(w.DiaryList, 0);
        w.DeleteRecord();
    }
    EXPECT_EQ(w.DiaryList->topLevelItemCount(), 0);
    EXPECT_EQ(Numbers(TFZnaleckyDenik::Shared()->Entries()), "A C");
    w.DeleteRecord();
    // The sink would answer yes, so a question asked without a selection would cost an entry; A
    // and C are still there.
    EXPECT_EQ(TFZnaleckyDenik::Shared()->Entries().GetSize(), 2);
}

// A diary cut inside its second entry opens with the first, and the program's own message box
// says that the file is damaged and where its whole copy is.
TEST(DiaryWindowTest, ADamagedDiaryOpensWithWhatCouldBeReadAndSaysWhereItsCopyIs)
{
    TDiaryWindowFixture f;
    const std::string diary = f.Dir / "denik.dat";
    const auto written = [&](std::initializer_list<const char *> numbers) {
        {
            // Uses a diary object of its own in the same folder. Going through the fixture's
            // AddEntry would open the shared diary, which has to find the cut file when it is
            // loaded. The inner block ends before the bytes are read because the destructor does
            // the writing.
            TZnaleckyDenik d(f.Dir.Path().string());
            for (const char *n : numbers) {
                TQXDataObject *e = TQXDataClassObject::CreateDCO(DiaryEntryClass());
                e->SetString("Číslo odhadu"_cz, n);
                d.AddEntry(e);
            }
        }
        std::string bytes = testsupport::ReadFileBytes(diary);
        std::filesystem::remove(diary);
        return bytes;
    };
    const std::string one = written({"A"}), two = written({"A", "B"});
    // Both files begin with the entry A, so their difference in length is the entry B, and half of
    // it is cut off.
    std::ofstream(diary, std::ios::binary) << two.substr(0, one.size() + (two.size() - one.size()) / 2);

    // Leads the library's messages to the program's dialogs, where Script records them. It must be
    // installed before the window is made, as the load of the diary is what reports the damage.
    InstallQtMessageSink();
    TFZnaleckyDenik w;
    w.SetMode(2);
    EXPECT_EQ(Column(w.DiaryList, 1), "A");
    // The recorded form is caption, bar, text. Nobody scripted an answer: a notice needs none.
    EXPECT_EQ(f.Script.Messages(),
              QStringList{QString::fromStdString("Znalecký deník|Soubor se znaleckým deníkem " + diary +
                                                 " je poškozen. Načteny jsou jen záznamy uložené před poškozeným "
                                                 "místem.\nPůvodní soubor je uložen jako " +
                                                 f.Dir / "denik.err" + ".")});
    // Takes the sink off again so that later messages do not go to the dialogs.
    SetQXMessageSink({});
}

// "Metodika:" offers every registered methodology, those of a group under the group's heading,
// which is shown and cannot be chosen.
TEST(DiaryWindowTest, MethodologyChoiceShowsTheGroupsHeadings)
{
    TDiaryWindowFixture f;
    // a methodology of group 1 (its type's high byte)
    static TQXMReview *grouped = new TQXMReview(0x101, "DENIK_SKUPINA1", "Metodika skupiny"_cz, "", nullptr, nullptr);
    (void)grouped;
    TFZnaleckyDenik w;
    w.SetMode(2);
    // The form is prepared before AddRecord, which opens it. Inside, a null box is met with EXPECT
    // and a return, because ASSERT returns no value and cannot stand in a function that gives an
    // int.
    f.Script.Form<TFDiaryDetail>([](TFDiaryDetail &detail) {
        auto *box = qobject_cast<QComboBox *>(detail.EditOf("Metodika"));
        EXPECT_TRUE(box);
        if (!box)
            return int(QDialog::Rejected);
        const int heading = box->findText(QString::fromUtf8("Metodiky Trevanky"));
        const int entry = box->findData(0x101u);
        EXPECT_GE(heading, 0);
        // The entry comes directly below its heading; 0x101 has the high byte 1, which puts it in
        // that group.
        EXPECT_EQ(entry, heading + 1);
        EXPECT_GE(box->findData(0x8Eu), 0);
        const auto *model = qobject_cast<const QStandardItemModel *>(box->model());
        // Both flags are checked in the model, since the heading is an ordinary item of the box
        // and just its flags keep the user from choosing it.
        EXPECT_FALSE(model->item(heading)->isEnabled());
        EXPECT_FALSE(model->item(heading)->isSelectable());
        EXPECT_TRUE(model->item(entry)->isEnabled());
        box->setCurrentIndex(entry);
        return int(QDialog::Accepted);
    });
    w.AddRecord();
    ASSERT_EQ(TFZnaleckyDenik::Shared()->Entries().GetSize(), 1);
    // The record keeps the methodology's type number, not its place in the box, which the headings
    // shift.
    EXPECT_EQ(TFZnaleckyDenik::Shared()->GetEntry(0)->GetDword("Metodika"), 0x101u);
    EXPECT_EQ(w.DiaryList->topLevelItem(0)->text(0).toStdString(), "Metodika skupiny");
}

TEST(DiaryWindowTest, AddedRecordsShowTheirTextsAtOnce)
{
    TDiaryWindowFixture f;
    TFZnaleckyDenik w;
    w.SetMode(2);
    f.Script.Form<TFDiaryDetail>([](TFDiaryDetail &detail) {
        QDialog &dialog = detail;
        // The scripted form is not shown by itself, so it is shown here for the screenshot.
        dialog.show();
        Shot(&dialog, "denik-polozka");
        Type(dialog, "Číslo odhadu"_cz, "12/2007");
        Type(dialog, "Objednatel.Prijmeni", "Novák");
        Type(dialog, "Objednatel.Mesto", "Brno");
        Type(dialog, "Nemovitost.Ulice", "Dlouhá");
        Type(dialog, "Nemovitost.CP", "12");
        Type(dialog, "Nemovitost.Mesto", "Jihlava");
        // Typed the Czech way, with a blank between thousands and a decimal comma; it must be
        // stored as the number 1500.5.
        Type(dialog, "Účtovaná odměna"_cz, "1 500,50");
        auto *methodology = qobject_cast<QComboBox *>(detail.EditOf("Metodika"));
        methodology->setCurrentIndex(methodology->findData(0x8E));
        // Sets every box, not just the two wanted: one that was checked by default would otherwise
        // add its letter to "V Z".
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            box->setChecked(box->text() == QStringLiteral("Vytisknuto") || box->text() == QString::fromUtf8("Zálohováno"));
        return int(QDialog::Accepted);
    });
    w.AddRecord();
    ASSERT_EQ(w.DiaryList->topLevelItemCount(), 1);
    w.show();
    Shot(&w, "denik");
    QStringList row;
    for (int c = 0; c < 6; ++c)
        row << w.DiaryList->topLevelItem(0)->text(c);
    // The fields are joined with bars, and the one at the end means that the sixth column is
    // empty. The texts of the client, the property and the state are computed when the record is
    // added, not at the next load.
    EXPECT_EQ(row.join(QLatin1Char('|')).toStdString(), "Tržní ocenění deníku|12/2007|Novák, Brno|Dlouhá 12, Jihlava|V Z|");
    TQXDataObject *entry = TFZnaleckyDenik::Shared()->GetEntry(0);
    EXPECT_DOUBLE_EQ(entry->GetDouble("Účtovaná odměna"_cz), 1500.5);

    // a cancelled client leaves the database alone; an accepted one gets the next ID
    w.PageControl1->setCurrentIndex(1);
    // With the second tab open, the same AddRecord makes a client instead of an entry. The
    // cancelled round comes first, so a client it left behind would show up as a second row.
    for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        f.Script.Form<TFDiaryDetail>([answer](TFDiaryDetail &dialog) {
            Type(dialog, "Objednatel.Prijmeni", "Dvořák");
            Type(dialog, "Objednatel.Jmeno", "Petr");
            return answer;
        });
        w.AddRecord();
    }
    EXPECT_EQ(Column(w.ClientList, 0), "Dvořák");
    EXPECT_EQ(Column(w.ClientList, 1), "Petr");
    // The accepted client has the first ID, 0: the cancelled dialog did not use one up.
    EXPECT_EQ(TFZnaleckyDenik::Shared()->GetClient(0)->GetDword("ID"), 0u);
}

TEST(DiaryWindowTest, HeaderClicksSortByTheirStates)
{
    TDiaryWindowFixture f;
    TFZnaleckyDenik w;
    // The three entries are in a different order by methodology, number and client, so a click
    // that sorted by the wrong column would be noticed.
    f.AddEntry("3", "", 0x100, "Bílá");
    f.AddEntry("1", "", 0x8E, "Čermák");
    f.AddEntry("2", "", 0x01, "Adamec");
    w.SetMode(2);
    // A state is twice the column plus the direction, 0 ascending and 1 descending: state 5 is
    // column 2 descending. A click on the sorted column turns the direction, a click on another
    // starts it ascending. Methodologies are ordered by type number, 0x01, 0x8E, 0x100, which
    // gives "2 1 3".
    const struct {
        int Column;
        int State;
        const char *Order;  // "Číslo odhadu" of the rows
    } clicks[] = {
        {0, 1, "3 1 2"},  // a fresh window is in the ascending state: descending first
        {0, 0, "2 1 3"},
        {1, 2, "1 2 3"},
        {1, 3, "3 2 1"},
        {2, 4, "2 3 1"},  // Adamec, Bílá, Čermák in Czech order
        {2, 5, "1 3 2"},
        {3, 5, "1 3 2"},  // no sorting by the other columns
    };
    for (const auto &c : clicks) {
        // Emits the header's signal directly, so no mouse event or visible window is needed.
        Q_EMIT w.DiaryList->header()->sectionClicked(c.Column);
        EXPECT_EQ(w.DiarySort, c.State) << c.Column;
        EXPECT_EQ(Column(w.DiaryList, 1), c.Order) << c.Column;
        // the diary itself is sorted; the header of the sorted column shows the direction
        EXPECT_EQ(Numbers(TFZnaleckyDenik::Shared()->Entries()), c.Order);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(w.DiaryList->headerItem()->data(column, Qt::UserRole).toInt(),
                      column == c.State / 2 ? c.State % 2 : -1)
                << c.Column << " " << column;
    }

    for (const char *name : {"Novák", "Černý", "Adamec"}) {
        TQXDataObject *client = TQXDataClassObject::CreateDCO(ClientClass());
        client->GetDataObject("Objednatel")->SetString("Prijmeni", Utf8ToQX(name));
        TFZnaleckyDenik::Shared()->AddClient(client);
    }
    // The clients were added unsorted; making the window puts the shared list in order, with Č
    // after A and before N.
    TFZnaleckyDenik second;  // a new window shows the clients ascending
    EXPECT_EQ(Column(second.ClientList, 0), "Adamec Černý Novák");
    Q_EMIT second.ClientList->header()->sectionClicked(1);  // not a sorting column
    EXPECT_EQ(second.ClientSort, 0);
    Q_EMIT second.ClientList->header()->sectionClicked(0);
    EXPECT_EQ(second.ClientSort, 1);
    // both windows show the new order
    for (TFZnaleckyDenik *window : {&w, &second})
        EXPECT_EQ(Column(window->ClientList, 0), "Novák Černý Adamec");
}

TEST(DiaryWindowTest, TheFilterDialogChangesTheOptionsOnlyOnOk)
{
    TDiaryWindowFixture f;
    TFZnaleckyDenik w;
    f.AddEntry("old", "1.1.2006", 0, "A");
    f.AddEntry("new", "1.1.2007", 0x80, "B");
    w.SetMode(2);
    TQXDataObject *filter = GetOptionsGroup(OG_ZNALECKY_DENIK)->GetDataObject("Filtr");
    // Both runs make the same choices in the dialog and differ in the answer, so the difference in
    // the options comes from OK alone. Mode 1 keeps 2007 and method 2 needs bit 7 of the low byte,
    // which 0x80 has: "new" passes both.
    const struct {
        int Answer;
        uint8_t DateMode, Methods;
        const char *Rows;
    } runs[] = {{QDialog::Rejected, 0, 0, "old new"}, {QDialog::Accepted, 1, 2, "new"}};
    for (const auto &r : runs) {
        f.Script.Form<TFDenikFilter>([&](TFDenikFilter &d) {
            QDialog &dialog = d;
            dialog.show();
            Shot(&dialog, "denik-filtr");
            QStringList groups;
            for (const QGroupBox *group : dialog.findChildren<QGroupBox *>())
                groups << group->title();
            EXPECT_EQ(groups.join(QLatin1Char('|')).toStdString(),
                      "Zobrazení podle data vyhotovení:|Zobrazení podle metodiky");
            QStringList tools;
            // Collected while the dialog is open, though these are the window's own actions.
            for (const QAction *a : {w.AddButton, w.SubButton, w.EditButton, w.FilterButton})
                tools << a->text();
            EXPECT_EQ(tools.join(QLatin1Char('|')).toStdString(), "Přidat záznam|Odstranit záznam|Upravit záznam|Filtr");
            // Holds in the second run too, which shows that the choice cancelled in the first one
            // was not kept for the next dialog.
            EXPECT_TRUE(d.DateButtons[0]->isChecked());
            d.DateButtons[1]->setChecked(true);
            d.MethodButtons[2]->setChecked(true);
            // Mode 1 does not use the start date, but OK stores it all the same.
            d.FromEdit->setText(QStringLiteral("1.1.2000"));
            return r.Answer;
        });
        w.SetFilter();
        EXPECT_EQ(filter->GetByte("Datum vyhotovení"_cz), r.DateMode);
        EXPECT_EQ(filter->GetByte("Metodiky"), r.Methods);
        EXPECT_EQ(QXToUtf8(filter->GetString("Datum od")), r.DateMode ? "1.1.2000" : "");
        EXPECT_EQ(Column(w.DiaryList, 1), r.Rows);
    }
}

// The options page of the diary: the four choices of what saving does, the last one bound to
// "Akce_znamy_odhad", and the detail switch.
TEST(DiaryWindowTest, TheOptionsPageEditsTheFourActionsAndTheDetailSwitch)
{
    TDiaryWindowFixture f;
    // A QPointer, which turns null by itself should the dialog be deleted elsewhere. Open returns
    // with the dialog still up, and the events processed next let it finish building before its
    // boxes are looked for.
    QPointer<TFOptions> dialog = TFOptions::Open(nullptr);
    QApplication::processEvents();
    const struct {
        const char *Item;
        const char *Third;  // the text of value 2
    } choices[] = {
        {"Akce_novy_objednatel", "automaticky přidat do databáze"},
        {"Akce_zmeneny_objednatel", "automaticky aktualizovat v databázi"},
        {"Akce_novy_odhad", "automaticky přidat do ZD"},
        {"Akce_znamy_odhad", "automaticky aktualizovat v ZD"},
    };
    for (const auto &c : choices) {
        // A box is found by its object name, which is the option's path with a slash; the working
        // copy uses the same path with a dot.
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("Znalecky denik/") + QString::fromLatin1(c.Item));
        ASSERT_NE(box, nullptr) << c.Item;
        ASSERT_EQ(box->count(), 3) << c.Item;
        // the default (ask) is shown and kept until the user chooses
        EXPECT_EQ(box->currentIndex(), 1) << c.Item;
        // The stored value is compared besides the displayed one, because showing a page must not
        // change the option it shows.
        EXPECT_EQ(dialog->WorkingCopy()->GetByte((std::string("Znalecky denik.") + c.Item).c_str()), 1) << c.Item;
        EXPECT_EQ(box->itemText(2).toStdString(), c.Third);
        box->setCurrentIndex(2);
        // The choice reaches the dialog's working copy at once, without OK.
        EXPECT_EQ(dialog->WorkingCopy()->GetByte((std::string("Znalecky denik.") + c.Item).c_str()), 2) << c.Item;
    }
    EXPECT_NE(dialog->findChild<QCheckBox *>(QStringLiteral("Znalecky denik/Denik_detail_automaticky")), nullptr);
    dialog->Pages()->setCurrentIndex(10);
    Shot(dialog, "volby-denik");
    // Open was given no parent, so the test deletes the dialog itself, and before the fixture
    // frees the options.
    delete dialog.data();
}

TEST(DiaryWindowTest, ModesShowTheirPanelsTheLedgerTabStaysHiddenAndTheInvoiceNeedsARow)
{
    TDiaryWindowFixture f;
    TFZnaleckyDenik w;
    f.AddEntry("1/2007", "1.2.2007", 0, "Novák");
    // the window as made (mode 0): the client tab's bottom panel is there
    EXPECT_FALSE(w.ClientPanel->isHidden());
    // Checked before and after SetMode(2): that mode shows the diary and the clients but must not
    // bring the ledger tab out.
    EXPECT_FALSE(w.PageControl1->isTabVisible(2));
    EXPECT_EQ(w.PageControl1->tabText(2).toStdString(), "Daňová evidence");
    QStringList ledger;
    for (int c = 0; c < w.LedgerList->columnCount(); ++c)
        ledger << w.LedgerList->headerItem()->text(c);
    EXPECT_EQ(ledger.join(QLatin1Char('|')).toStdString(), "Číslo dokladu|Popis|Částka");
    EXPECT_EQ(w.LedgerList->topLevelItemCount(), 0);
    EXPECT_EQ(w.CashLabel->text().toStdString(), "Stav pokladny: 999.999.999,00 Kč");
    EXPECT_EQ(w.ExpensesLabel->text().toStdString(), "Výdaje: 999.999.999,00 Kč");

    w.SetMode(2);
    EXPECT_TRUE(w.ClientPanel->isHidden());
    EXPECT_TRUE(w.PageControl1->isTabVisible(0));
    EXPECT_TRUE(w.PageControl1->isTabVisible(1));
    EXPECT_FALSE(w.PageControl1->isTabVisible(2));
    EXPECT_EQ(w.InvoiceItem->text().toStdString(), "Vytisknout fakturu");
    // Two conditions enable the item, a selected row and the diary tab in front. The steps below
    // add the first and then take away the second, with the row still selected.
    EXPECT_FALSE(w.InvoiceItem->isEnabled());  // no row
    Select(w.DiaryList, 0);
    EXPECT_TRUE(w.InvoiceItem->isEnabled());
    w.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(w.InvoiceItem->isEnabled());  // the client tab
    // no main window to show the invoice in: nothing made
    w.PageControl1->setCurrentIndex(0);
    // The row is selected and the tab is right, so what stops the invoice here is the missing main
    // window; the caller gets null and has to allow for it.
    EXPECT_EQ(w.PrintInvoice(), nullptr);
}

TEST(DiaryWindowTest, TakeClientChoosesTheSelectedRowOnly)
{
    TDiaryWindowFixture f;
    TFZnaleckyDenik w;
    for (const char *name : {"Adámek", "Bílý"}) {
        auto *client = TQXDataClassObject::CreateDCO(ClientClass());
        client->GetDataObject("Objednatel")->SetString("Prijmeni", Utf8ToQX(name));
        TFZnaleckyDenik::Shared()->AddClient(client);
    }
    // The clients went straight into the shared diary after the window was made, so the window
    // must be told to read them.
    RefreshDiaryWindows();
    w.PageControl1->setCurrentIndex(1);
    // Without a selected row the window must neither choose a client nor close: the choice stays
    // -1 and the result 0.
    w.TakeClient();
    EXPECT_EQ(w.ChosenClient, -1);
    EXPECT_EQ(w.result(), 0);
    Select(w.ClientList, 1);
    w.findChild<QPushButton *>(QStringLiteral("TakeButton"))->click();
    // The position in the shared list of clients, counted from 0, not the client's ID.
    EXPECT_EQ(w.ChosenClient, 1);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

// A lexicon that knows one area: Jihlava, 586 01.
struct TDiaryLexikon : rulestest::FakeLexikon {
    // KU is the area currently set. For any area but 123 the code is 0, the town empty and the
    // data invalid, so 77 plays an area without data.
    uint32_t PSC() const override { return KU == 123 ? 58601 : 0; }
    TQXString NazevObce() const override { return KU == 123 ? "Jihlava" : ""; }
    int8_t ValidData() const override { return KU == 123 ? 1 : 0; }
    // Three outcomes of a search: Jihlava gives one place, Lhota two, which calls for the pick
    // list, and any other name none.
    std::vector<TLexikonPlace> FindObec(const TQXString &text) const override
    {
        const std::string town = QXToUtf8(text);
        if (town == "Jihlava")
            return {{"Jihlava", "Jihlava", "Jihlava", 5, "Vysočina", 58601}};
        if (town == "Lhota")
            return {{"Lhota", "Lhota", "Kladno", 6, "Středočeský", 27301}, {"Lhota", "Lhota", "Jihlava", 7, "Vysočina", 58601}};
        return {};
    }
    // Leads from a found place to its area: 6, the first Lhota, to 77, which has no data; 5 and 7
    // to 123, whose postal code is 58601.
    uint32_t GetKUForCastObce(int32_t place) const override { return place == 6 ? 77 : 123; }
};

TEST(DiaryWindowTest, LexikonButtonFillsTheEmptyPostalCodeAndTownOfTheProperty)
{
    TDiaryWindowFixture f;
    const struct {
        const char *What;
        bool Lexicon;   // the factory makes one
        uint32_t Area;  // chosen in the window, 0 none
        const char *Town, *Psc;          // typed before
        const char *TownAfter, *PscAfter;
        const char *Message;  // shown, else none
    } cases[] = {
        {"no lexicon", false, 123, "", "", "", "", "Chyba|Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován."},
        {"window closed without an area", true, 0, "", "", "", "", nullptr},
        {"an area: both empty fields", true, 123, "", "", "Jihlava", "586 01", nullptr},
        {"an area: a typed town kept", true, 123, "Kozlov", "", "Kozlov", "586 01", nullptr},
        {"an area the lexicon has no data of", true, 77, "", "", "", "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // Set anew for each case, since the function refers to the case and decides by it whether
        // there is a lexicon at all.
        TQXReview::LexiconFactory.Set([&c]() -> std::unique_ptr<ILexikon> {
            return c.Lexicon ? std::make_unique<TDiaryLexikon>() : nullptr;
        });
        if (c.Lexicon)
            f.Script.Form<TFLexikon>([&c](TFLexikon &window) {
                if (c.Area == 0)
                    return window.Konec();
                // the area as the window's list offers it
                auto *row = new QListWidgetItem(QStringLiteral("area"), window.Areas());
                row->setData(Qt::UserRole, qlonglong(c.Area));
                window.SelectArea(window.Areas()->count() - 1);
                window.TakeArea();
            });
        std::vector<std::string> shown;
        const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned) {
            shown.push_back(QXToUtf8(caption) + "|" + QXToUtf8(text));
            return IDOK;
        });
        auto record = std::unique_ptr<TQXDataObject>(TQXDataClassObject::CreateDCO(DiaryEntryClass()));
        TFDiaryDetail dialog(*record, false);
        Type(dialog, "Nemovitost.Mesto", c.Town);
        Type(dialog, "Nemovitost.PSC", c.Psc);
        // The click runs the lexicon window and returns after it has closed, so the filled fields
        // can be checked straight away.
        dialog.findChild<QPushButton *>(QStringLiteral("LexikonButton"))->click();
        EXPECT_EQ(shown, c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{});
        // The dialog works on its controls; the record changes only here, so its fields must not
        // be read earlier.
        dialog.Store();
        EXPECT_EQ(QXToUtf8(record->GetString("Nemovitost.Mesto")), c.TownAfter);
        // The number 58601 is written as "586 01". A typed town is kept while the empty code
        // beside it is filled, so the two fields are decided separately.
        EXPECT_EQ(QXToUtf8(record->GetString("Nemovitost.PSC")), c.PscAfter);
    }
}

TEST(DiaryWindowTest, ATypedTownGivesThePostalCodeOfItsTerritory)
{
    TDiaryWindowFixture f;
    TQXReview::LexiconFactory.Set([]() -> std::unique_ptr<ILexikon> { return std::make_unique<TDiaryLexikon>(); });
    // The lookup needs a town changed by the user: the same "Jihlava" set as a load does it leaves
    // 111 11 alone. An unknown town and a pick list closed without a choice leave it too. Row 1 of
    // Lhota is place 7, which leads to area 123 and so to 586 01.
    const struct {
        const char *Town;
        bool Typed;   // by the user (else set as a load does)
        int Choice;   // row of the pick list, -1 closed without one
        const char *Psc;
    } cases[] = {
        {"Jihlava", true, -1, "586 01"},  {"Jihlava", false, -1, "111 11"}, {"Kocourkov", true, -1, "111 11"},
        {"Lhota", true, -1, "111 11"},    {"Lhota", true, 1, "586 01"},
    };
    for (const auto &c : cases) {
        // The script records across all the cases, so the dialogs of this one are counted as a
        // difference.
        const size_t before = f.Script.Asked().size();
        const bool listed = std::string(c.Town) == "Lhota";
        if (listed)
            f.Script.Form<TFObce>([&](TFObce &list) {
                // Returning 0 is the rejected result: the list is closed with nothing chosen.
                if (c.Choice < 0)
                    return 0;
                list.List()->setCurrentItem(list.List()->topLevelItem(c.Choice));
                list.ChooseSelected();
                return list.result();
            });
        auto record = std::unique_ptr<TQXDataObject>(TQXDataClassObject::CreateDCO(DiaryEntryClass()));
        TFDiaryDetail dialog(*record, false);
        Type(dialog, "Nemovitost.PSC", "111 11");
        auto *town = qobject_cast<QLineEdit *>(dialog.EditOf("Nemovitost.Mesto"));
        town->setText(QString::fromUtf8(c.Town));
        // Must follow setText, which clears the modified mark; in the other order the town would
        // count as loaded in every case.
        town->setModified(c.Typed);
        // setText does not emit this signal by itself, and the lookup hangs on it.
        Q_EMIT town->editingFinished();
        dialog.Store();
        EXPECT_EQ(QXToUtf8(record->GetString("Nemovitost.PSC")), c.Psc) << c.Town << " " << c.Choice;
        EXPECT_EQ(f.Script.Asked().size() - before, listed ? 1u : 0u) << c.Town;
    }
}

// A postal code typed into the entry takes the form the appraisal's address frame gives it.
TEST(DiaryWindowTest, ATypedPostalCodeTakesTheFormOfTheAddressFrame)
{
    TDiaryWindowFixture f;
    // The diary's dialog gets the format through this hook, so the test must supply it; the
    // fixture's HookGuard takes it back.
    ShellRegistry().PostCodeFormat.Set(&FormatPostCode);
    // A code already in the right form must come out unchanged, and an empty one must stay empty
    // rather than turn into a lone blank.
    const struct {
        const char *Typed, *Stored;
    } cases[] = {{"60200", "602 00"}, {"602 00", "602 00"}, {"", ""}};
    for (const auto &c : cases) {
        auto record = std::unique_ptr<TQXDataObject>(TQXDataClassObject::CreateDCO(DiaryEntryClass()));
        TFDiaryDetail dialog(*record, false);
        auto *code = qobject_cast<QLineEdit *>(dialog.EditOf("Nemovitost.PSC"));
        ASSERT_TRUE(code);
        code->setText(QString::fromUtf8(c.Typed));
        // The formatting happens when the editing ends, not while typing, so the signal is given
        // by hand; the field shows the new form even before Store.
        Q_EMIT code->editingFinished();
        EXPECT_EQ(code->text().toStdString(), c.Stored) << c.Typed;
        dialog.Store();
        EXPECT_EQ(QXToUtf8(record->GetString("Nemovitost.PSC")), c.Stored) << c.Typed;
    }
}

TEST(DiaryWindowTest, InvoiceOfTheSelectedEntryIsATextDocumentThatPrintsToPdf)
{
    TDiaryWindowFixture f;
    // The supplier's part of the invoice comes from the user's options, the customer's part from
    // the entry, so both have to be filled.
    TQXDataObject *expert = GetOptionsGroup(OG_USER);
    expert->SetString("Vypracoval", Utf8ToQX("Ing. Jan Šťastný"));
    expert->SetString("IC", "12345678");
    expert->GetDataObject("Znalec")->SetString("Ulice", Utf8ToQX("Polní"));
    expert->GetDataObject("Znalec")->SetString("CP", "7");
    expert->GetDataObject("Znalec")->SetString("PSC", "586 01");
    expert->GetDataObject("Znalec")->SetString("Mesto", "Jihlava");
    // The first case has every part: 1500.50 + 500 = 2000.50. In the second the costs are
    // NaNValue, meaning not given: the line is left out and the sum stays 800, where adding them
    // in would spoil it. With no number the heading loses its "č." as well.
    const struct {
        const char *Number;
        double Fee, Costs;
        std::vector<const char *> Shown, NotShown;
    } cases[] = {
        {"12/2007", 1500.5, 500, {"Faktura č. 12/2007", "Dodavatel:", "Ing. Jan Šťastný", "Polní 7", "586 01 Jihlava", "IČ: 12345678",
                                  "Odběratel:", "Petr Dvořák", "Stavby s.r.o.", "Dlouhá 12/3", "Brno", "IČO: 87654321",
                                  "Datum vystavení: 15.6.2007", "Předmět ocenění: rodinný dům", "Nemovitost: Dlouhá 12/3, Brno",
                                  "Odměna za znalecký úkon 1 500,50 Kč", "Náhrada nákladů 500,00 Kč", "Celkem k úhradě 2 000,50 Kč"},
         {}},
        // costs without value: no line, not in the sum
        {"", 800, NaNValue, {"Faktura ", "Odměna za znalecký úkon 800,00 Kč", "Celkem k úhradě 800,00 Kč"},
         {"Náhrada nákladů", "Faktura č."}},
    };
    TFMainWindow main;
    // The main window is the parent, which gives PrintInvoice a place to open the document and
    // also owns this window.
    auto *w = new TFZnaleckyDenik(&main);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->SetMode(2);
    testsupport::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Number);
        TQXDataObject *e = TQXDataClassObject::CreateDCO(DiaryEntryClass());
        e->SetString("Číslo odhadu"_cz, c.Number);
        e->SetString("Předmět ocenění"_cz, "rodinný dům"_cz);
        TQXDataObject *client = e->GetDataObject("Objednatel");
        client->SetString("Jmeno", "Petr");
        client->SetString("Prijmeni", Utf8ToQX("Dvořák"));
        client->SetString("Spolecnost", "Stavby s.r.o.");
        client->SetString("Ulice", Utf8ToQX("Dlouhá"));
        client->SetString("CP", "12");
        client->SetString("CO", "3");
        client->SetString("Mesto", "Brno");
        client->SetString("ICO", "87654321");
        e->GetDataObject("Nemovitost")->Assign(client);
        // The property takes its address from the client's data; with the company blanked its line
        // reads "Dlouhá 12/3, Brno".
        e->GetDataObject("Nemovitost")->SetString("Spolecnost", "");
        e->SetDouble("Účtovaná odměna"_cz, c.Fee);
        e->SetDouble("Účtované náklady"_cz, c.Costs);
        // Leaves the new entry as the only one, so that row 0 is certain to be it. In the first
        // case the diary is still empty and there is nothing to delete.
        TFZnaleckyDenik::Shared()->DeleteEntry(0);
        TFZnaleckyDenik::Shared()->AddEntry(e);
        // The entry was exchanged behind the window's back; calling this again makes it read the
        // rows before one is selected.
        w->SetMode(2);
        Select(w->DiaryList, 0);
        TQXTextDocument *doc = w->PrintInvoice();
        ASSERT_NE(doc, nullptr);
        const std::string pdf = (dir.Path() / "faktura.pdf").string();
        TQXString error;
        ASSERT_TRUE(WriteReportPdf(doc->CurrentText(), pdf, 75, error)) << QXToUtf8(error);
        // The text is taken from the finished PDF, so the check covers the printing as well as the
        // making of the document.
        const std::string text = testsupport::PdfText(pdf);
        for (const char *shown : c.Shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        for (const char *missing : c.NotShown)
            EXPECT_EQ(text.find(missing), std::string::npos) << missing << "\n" << text;
        // the main window's active document, an unsaved text the user may let go
        EXPECT_EQ(main.ValApplication().ActiveDocument(), doc);
        // Answers "No" to the question about the unsaved text; without a scripted answer the close
        // would fail the test or be cancelled.
        const TQXMessageSinkGuard no([](const TQXString &, const TQXString &, unsigned) { return IDNO; });
        dynamic_cast<QWidget *>(doc->Window)->close();
        // The document goes away with its window, so the next case starts with none and its
        // invoice is sure to be the active one.
        EXPECT_EQ(main.ValApplication().GetDocumentCount(), 0);
    }
}

}  // namespace
