// The tool commands and windows on the offscreen platform: calculator (key pad, solids,
// transfer into the focused field), calendar, about window, tool window, folder dialog,
// zoom and colour buttons, help, and the spelling marks and context menu of a rich text.
// Set VALMERO_SHOT to a folder to save pictures of the windows.
#include "HookGuard.h"
#include "CalcPictures.h"
#include "Calculator.h"
#include "MCalc.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "MToolCommands.h"

#include "Cp1250.h"
#include "QXAppStatus.h"
#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXExpression.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "ShellTools.h"
#include "ShownNotices.h"
#include "SpellChecker.h"
#include "volby.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QMdiArea>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// The windows read and write the options, created on first use: they must go before the
// option classes do at exit.
class TFreeOptions : public ::testing::Environment {
public:
    // gtest calls this after the last test, while static objects still exist. It owns the
    // registered environment and deletes it, so nothing here deletes the object behind
    // kFreeOptions.
    void TearDown() override { FreeOptions(); }
};
::testing::Environment *const kFreeOptions = ::testing::AddGlobalTestEnvironment(new TFreeOptions);

// The names are the link between the edits of TToolForm and the values the tests read back from
// the data object. The empty entry ends the table, since the class gets no count. "Podlazi" has no
// edit in the form.
DataItem gItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Podlazi", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
// Registered by its address in TFormFixture, so it has to outlive the forms and data objects made
// from it.
TQXDataClass DC_T_TOOLS("DC_T_TOOLS", 1, gItems);

// One edit for each kind of transfer target: plain text, a double and an expression with extra
// bytes. They all work on one data object, so a test writes through a window and checks the result
// in the data.
class TToolForm : public TQXForm {
public:
    TToolForm()
    {
        // The second argument is the item name in gItems; the tests use the same spelling in
        // GetString, GetDouble and GetExpression.
        Name = new TQXStringEdit(this, "Nazev");
        Price = new TQXDoubleEdit(this, "Cena");
        Area = new TQXExpEdit(this, "Plocha");
        Name->setGeometry(10, 10, 200, 22);
        Price->setGeometry(10, 40, 200, 22);
        Area->setGeometry(10, 70, 200, 22);
    }
    TQXStringEdit *Name;
    TQXDoubleEdit *Price;
    TQXExpEdit *Area;
};

// Makes a data object of DC_T_TOOLS and shows a form working on it. Each test that needs a form
// builds its own fixture, so the class is registered repeatedly within one process.
struct TFormFixture {
    TFormFixture()
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_TOOLS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_TOOLS));
        // CreateForm takes no data argument, so the data has to be handed over before it runs.
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TToolForm>());
        Form->show();
    }
    // Declared before Form: members are destroyed in reverse order, so the form and its edits go
    // while the data they work on still exists.
    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TToolForm> Form;
};

// Finds the row of a solid by its name, as SelectSolid takes a row number. The tests therefore
// don't depend on the order of the table. A name that isn't there gives -1.
int SolidRow(const char *name)
{
    const auto t = SolidTable();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (std::strcmp(t[i].Name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

// The menu item and the tool button open the same calculator. The second command has to find the
// open window through WCalc and only change its target, so the pointer stays equal and the popup
// count stays 1.
TEST(ToolWindowsTest, CalculatorOnceWithTheLastFocusedTarget)
{
    TFMainWindow w;
    TFormFixture f;
    // Set by hand in place of real focus: the command takes the edit stored here as its target,
    // and no window has to be active for that.
    w.ActiveEdit = f.Form->Name;
    w.Action(QStringLiteral("Kalkulaka1"))->trigger();
    TFCalc *first = WCalc;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Target(), f.Form->Name);
    EXPECT_EQ(w.ValApplication().GetNumPopupWnd(), 1);
    w.ActiveEdit = f.Form->Price;
    w.Action(QStringLiteral("ToolButton39"))->trigger();
    EXPECT_EQ(WCalc, first);
    EXPECT_EQ(first->Target(), f.Form->Price);
    EXPECT_EQ(w.ValApplication().GetNumPopupWnd(), 1);

    // clicked keys
    for (const char *k : {"Key_2", "Key_+", "Key_3", "Key_="})
        first->findChild<QPushButton *>(QString::fromLatin1(k))->click();
    // The buttons are found by object name, "Key_" and the key's caption, so this goes through the
    // click handlers: 2 + 3 = 5.
    EXPECT_EQ(first->Display()->text(), QStringLiteral("5"));
    // The display still holds 5. Adding % and then = can't be evaluated and must show the error
    // text, which the next key, Zpet, has to take away again.
    first->findChild<QPushButton *>(QStringLiteral("Key_%"))->click();
    first->findChild<QPushButton *>(QStringLiteral("Key_="))->click();
    EXPECT_EQ(first->ErrorLabel()->text(), QStringLiteral("Error"));
    first->findChild<QPushButton *>(QStringLiteral("Key_Zpet"))->click();
    EXPECT_EQ(first->ErrorLabel()->text(), QString());
    // typed keys on the pad
    first->PressKey(QStringLiteral("Smaz"));
    // The keys are sent to the pad and not to the display, which exercises the pad's own key
    // handling. Return works as the = key, so 7*6 gives 42.
    QTest::keyClicks(first->findChild<QWidget *>(QStringLiteral("KeyPad")), QStringLiteral("7*6"));
    QTest::keyClick(first->findChild<QWidget *>(QStringLiteral("KeyPad")), Qt::Key_Return);
    EXPECT_EQ(first->Display()->text(), QStringLiteral("42"));

    // the value goes into the double item and the calculator closes
    EXPECT_TRUE(first->Transfer());
    EXPECT_EQ(f.Data->GetDouble("Cena"), 42);
    // The closed window is deleted through a deferred delete, which waits for an event loop. The
    // test runs none here, so it sends the event itself; before that WCalc and the popup count
    // can't be expected to change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WCalc, nullptr);
    EXPECT_EQ(w.ValApplication().GetNumPopupWnd(), 0);
}

// The calculator opens inside the main window's work area, never over its menu bar, wherever
// the main window stands.
TEST(ToolWindowsTest, CalculatorOpensWithinTheWorkArea)
{
    // At (0, 0) a position relative to the main window and one on the screen can look alike. The
    // second position, (150, 90), shows a mix-up of the two.
    for (const QPoint at : {QPoint(0, 0), QPoint(150, 90)}) {
        TFMainWindow w;
        w.setGeometry(QRect(at, QSize(1100, 800)));
        w.show();
        QCoreApplication::processEvents();
        w.Action(QStringLiteral("Kalkulaka1"))->trigger();
        ASSERT_NE(WCalc, nullptr);
        QCoreApplication::processEvents();
        // A top-level window's frameGeometry is in screen coordinates, so the work area is mapped
        // to them before the comparison. Only the upper left corner is required to lie inside; the
        // calculator may reach beyond the other edges.
        const QRect area(w.MdiArea()->mapToGlobal(QPoint(0, 0)), w.MdiArea()->size());
        EXPECT_TRUE(area.contains(WCalc->frameGeometry().topLeft()))
            << "at " << at.x() << "," << at.y() << ": the calculator's corner " << WCalc->frameGeometry().x() << ","
            << WCalc->frameGeometry().y() << " is outside the work area from " << area.x() << "," << area.y();
        WCalc->close();
        // WCalc is one global pointer. The old calculator has to be gone before the next pass, or
        // that pass would check a window placed for the earlier main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(WCalc, nullptr);
    }
}

// The calculator opens with the keys going to its pad: what is typed starts a new number over
// the "0" it shows; a click into the display chooses its "0", so typing there replaces it too.
TEST(ToolWindowsTest, CalculatorTakesTypedKeysAsANewNumber)
{
    TFMainWindow w;
    TFCalc *calc = ShowCalculator(nullptr);
    ASSERT_TRUE(calc);
    // Keyboard focus comes with activation, and focusWidget below is only meaningful once the
    // window is active. The long limit is for slow machines; the wait ends as soon as the window
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(calc, 30000));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    // The keys must not start in the display, as this test is about typing on the pad of a freshly
    // opened window.
    EXPECT_NE(focus, calc->Display());
    // The decimal sign is a comma: 12,5 * 8 = 100, and 100 + 3 = 103. If the first digit were
    // appended to the shown 0 as a separate number, the result would differ.
    QTest::keyClicks(focus, QStringLiteral("12,5*8+3"));
    // The focus is asked for again because handling the typed keys may have moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(calc->Display()->text(), QStringLiteral("103"));

    calc->PressKey(QStringLiteral("Smaz"));
    calc->Display()->setFocus();
    // Lets work posted by the focus change run, and what that work posts in turn, so that the "0"
    // is selected before typing starts.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The typed text replaces the selected 0. Without the selection the 0 would stay beside it, as
    // in "07,5".
    QTest::keyClicks(calc->Display(), QStringLiteral("7,5"));
    EXPECT_EQ(calc->Display()->text(), QStringLiteral("7,5"));
    calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same keys go into two kinds of item: the string item receives the text "12,5" as displayed,
// the double item the number 12.5.
TEST(ToolWindowsTest, CalculatorTransferByItemType)
{
    TFMainWindow w;
    TFormFixture f;
    struct {
        QWidget *Target;
        const char *Keys;
    } const cases[] = {{f.Form->Name, "12,5"}, {f.Form->Price, "12,5"}};
    // A new calculator is opened for each target, because a successful Transfer closes the one
    // before.
    for (const auto &c : cases) {
        TFCalc *calc = ShowCalculator(c.Target);
        // PressKey takes the name of one key, so the text is fed character by character.
        for (QChar ch : QString::fromLatin1(c.Keys))
            calc->PressKey(QString(ch));
        ASSERT_TRUE(calc->Transfer());
        // Finishes the closing, so that the next ShowCalculator makes a new window instead of
        // meeting the one about to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(f.Data->GetString("Nazev"), TQXString("12,5"));
    EXPECT_EQ(f.Data->GetDouble("Cena"), 12.5);
    // no target, or a display that does not evaluate: nothing happens and it stays open
    TFCalc *calc = ShowCalculator(nullptr);
    // The display holds a valid number here, so the missing target alone makes the transfer fail.
    calc->PressKey(QStringLiteral("1"));
    EXPECT_FALSE(calc->Transfer());
    calc->SetTarget(f.Form->Price);
    // Now there is a target, but "1+" has no right operand, so the display alone is the cause.
    calc->PressKey(QStringLiteral("+"));
    EXPECT_FALSE(calc->Transfer());
    EXPECT_EQ(WCalc, calc);
    calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Adds two solids and transfers them into an expression item. The target gets both the readable
// sum and a binary record for each solid, so the test checks the text and the extra bytes.
TEST(ToolWindowsTest, CalculatorSolidsIntoAnExpressionWithRecords)
{
    TFMainWindow w;
    TFormFixture f;
    // The target is the edit inside the expression control, yet the transfer has to reach the
    // control's item with its extra bytes and not just set the visible text.
    TFCalc *calc = ShowCalculator(f.Form->Area->Edit());
    calc->SetSpecialView(true);
    // Changing the view also stores it in the program options. They are shared by all the tests in
    // the process, hence the reset at the end.
    EXPECT_TRUE(GetOptionsGroup(OG_PROGRAM)->GetBool("Calc special"));

    calc->SelectSolid(SolidRow("Jehlan"));
    // three variants on the first three buttons, no inputs until one is chosen
    EXPECT_TRUE(calc->VariantButton(3)->isVisibleTo(calc));
    // Variant buttons are counted from 1, so with three variants number 3 is visible and number 4
    // isn't. Inputs and their labels are counted from 0.
    EXPECT_FALSE(calc->VariantButton(4)->isVisibleTo(calc));
    EXPECT_FALSE(calc->Input(0)->isVisibleTo(calc));
    // Choosing a variant makes its inputs appear. This one has three: numbers 0 to 2 are used, and
    // number 3 stays hidden.
    calc->PressVariant(2);
    EXPECT_EQ(calc->InputLabel(2)->text(), QStringLiteral("alfa"));
    EXPECT_FALSE(calc->Input(3)->isVisibleTo(calc));
    calc->Input(0)->setText(QStringLiteral("2"));
    calc->Input(1)->setText(QStringLiteral("3"));
    calc->Input(2)->setText(QStringLiteral("45"));
    calc->Add();
    EXPECT_EQ(calc->Lines()->count(), 1);
    // (1/3) * 2 * 3 * 1 = 2. The last factor is computed from the entered angle of 45 degrees,
    // which doesn't appear in the product itself.
    EXPECT_EQ(calc->SumLabel()->text(), QStringLiteral("2,00"));

    // a solid of one variant computes it, whatever variant the pyramid had
    calc->SelectSolid(SolidRow("Hranol"));
    // The label changes from "alfa" to "c" with the solid, which shows that the variant chosen for
    // the pyramid no longer applies.
    EXPECT_EQ(calc->InputLabel(2)->text(), QStringLiteral("c"));
    calc->Input(0)->setText(QStringLiteral("1"));
    calc->Input(1)->setText(QStringLiteral("2"));
    calc->Input(2)->setText(QStringLiteral("3"));
    calc->Add();
    // The block gives 1 * 2 * 3 = 6, and the sum runs over all the added lines: 2 + 6 = 8.
    EXPECT_EQ(calc->SumLabel()->text(), QStringLiteral("8,00"));
    Shot(calc, "kalkulacka");

    ASSERT_TRUE(calc->Transfer());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const TQXExpression &e = f.Data->GetExpression("Plocha");
    // One product for each added solid, joined by " + ", with numbers written to two decimals and
    // a decimal comma.
    EXPECT_STREQ(e.ToCharPtr(), "(1/3)*2,00*3,00*1,00 + 1,00*2,00*3,00");
    // Each solid leaves a record of 7 + 24 = 31 bytes, 62 for the two. The second record starts at
    // byte 31, so byte 4 of it is at 31 + 4.
    ASSERT_EQ(e.GetExtraSize(), (7U + 24) * 2);
    EXPECT_EQ(e.GetExtraBytes()[4], 0x41);
    EXPECT_EQ(e.GetExtraBytes()[31 + 4], 0x10);
    // Puts the shared option back, so that later calculators open in the plain view.
    GetOptionsGroup(OG_PROGRAM)->SetBool("Calc special", false);
}

TEST(ToolWindowsTest, CalendarDayNumbersAndTarget)
{
    TFMainWindow w;
    TFormFixture f;
    // Both options are set before the command creates the window, which takes the initial state of
    // its menu items from them.
    GetOptionsGroup(OG_PROGRAM)->SetBool("Calen always on top", false);
    GetOptionsGroup(OG_PROGRAM)->SetBool("Calen week number", true);
    int result = -1;
    // The command doesn't return until the calendar is closed, so the steps are queued first and
    // run inside the calendar's own event loop. WKalendar exists by then.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(WKalendar, nullptr);
        EXPECT_FALSE(WKalendar->AlwaysOnTop()->isChecked());
        EXPECT_TRUE(WKalendar->WeekNumbers()->isChecked());
        EXPECT_TRUE(WKalendar->TransferItem()->isEnabled());
        EXPECT_EQ(WKalendar->Calendar()->selectedDate(), QDate::currentDate());
        Shot(WKalendar, "kalendar");
        // The dialog result is the day number itself. Day 100 is 9 April 1900, the 99th day of
        // that year, which puts 1 January 1900 at 2.
        WKalendar->SetDate(1900, 4, 9);
        WKalendar->Choose(true);  // double-click: written into the target
    });
    w.ActiveEdit = f.Form->Name;
    w.Action(QStringLiteral("Kalend1"))->trigger();
    // The window isn't deleted on closing, so its result can still be read, and it still counts as
    // an open popup below.
    result = WKalendar->result();
    EXPECT_EQ(result, 100);
    EXPECT_EQ(f.Data->GetString("Nazev"), TQXString("9.4.1900"));
    EXPECT_EQ(w.ValApplication().GetNumPopupWnd(), 1);

    // Enter chooses without writing; 8 April 1900 is 99, a cancel for the lexicon
    f.Data->SetString("Nazev", TQXString(""));
    // Emptied first, so that a value written by mistake would be seen.
    QTimer::singleShot(0, [] {
        WKalendar->SetDate(1900, 4, 8);
        // QCalendarWidget handles its keys in the item view inside it, so the key press is sent
        // there.
        QTest::keyClick(WKalendar->Calendar()->findChild<QAbstractItemView *>(), Qt::Key_Return);
    });
    result = ShowCalendar(f.Form->Name);
    EXPECT_EQ(result, 99);
    EXPECT_FALSE(CalendarChoseDate(result));
    EXPECT_EQ(f.Data->GetString("Nazev"), TQXString(""));

    // a control that is no text edit is no target
    QTimer::singleShot(0, [] {
        EXPECT_FALSE(WKalendar->TransferItem()->isEnabled());
        // Toggles week numbers from on to off; the option read after closing must have followed,
        // although the dialog was rejected.
        WKalendar->WeekNumbers()->trigger();
        WKalendar->reject();
    });
    ShowCalendar(f.Form->Price);
    EXPECT_FALSE(GetOptionsGroup(OG_PROGRAM)->GetBool("Calen week number"));
    // Deleting the kept window must clear the global pointer and take the window off the popup
    // count, or the next command would use a deleted object.
    delete WKalendar;
    EXPECT_EQ(WKalendar, nullptr);
    EXPECT_EQ(w.ValApplication().GetNumPopupWnd(), 0);
}

TEST(ToolWindowsTest, EverySolidHasADrawnPicture)
{
    // A sheet of 4 columns and 5 rows, 20 cells of 200 x 150 for the 17 pictures. It is saved only
    // when VALMERO_SHOT is set.
    QPixmap all(4 * 200, 5 * 150);
    all.fill(Qt::lightGray);
    QPainter painter(&all);
    int n = 0;
    for (const TSolidEntry &e : SolidTable()) {
        // Rows without a function aren't solids that can be computed, so they are neither drawn
        // nor counted.
        if (!e.Function)
            continue;
        const QImage picture = SolidPicture(e.Picture, QSize(200, 150)).toImage();
        ASSERT_FALSE(picture.isNull()) << e.Picture;
        // lines drawn, and inside the picture: its border stays white
        int dark = 0, border = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // Only pixels darker than middle grey count, so pale edges of a smoothed line
                // don't.
                const bool ink = qGray(picture.pixel(x, y)) < 128;
                dark += ink;
                // The border is two pixels wide on each side; ink there would mean that the
                // drawing is cut off or touches the edge.
                border += ink && (x < 2 || y < 2 || x >= picture.width() - 2 || y >= picture.height() - 2);
            }
        // Out of 200 * 150 = 30000 pixels, more than 200 must be dark, which an empty or nearly
        // empty picture fails.
        EXPECT_GT(dark, 200) << e.Picture;
        EXPECT_EQ(border, 0) << e.Picture;
        painter.drawImage((n % 4) * 200, (n / 4) * 150, picture);
        ++n;
    }
    // Has to be changed when a computable solid is added to the table; beyond 20 the sheet above
    // needs another row.
    EXPECT_EQ(n, 17);
    // An unknown name gives a null pixmap, which the caller can test for.
    EXPECT_TRUE(SolidPicture("NEZNAMY.BMP", QSize(200, 150)).isNull());
    if (const char *dir = std::getenv("VALMERO_SHOT"))
        all.save(QString::fromUtf8(dir) + QStringLiteral("/telesa.png"));
}

// The window is made once and kept; the main window it belongs to takes it along when it goes.
TEST(ToolWindowsTest, AboutOpensForEveryMainWindowMadeInTurn)
{
    testsupport::HookGuard hooks;
    testsupport::ScriptedDialogs script;
    // Two rounds are needed: the first main window takes the about window with it, so the second
    // must get a new one and not a pointer to the deleted one.
    for (size_t i = 1; i <= 2; ++i) {
        TFMainWindow w;
        // The answer is queued before the command, as the dialog is answered while the command is
        // still running.
        script.Form<TFAbout>([](TFAbout &) { return int(QDialog::Rejected); });
        w.Action(QStringLiteral("OprogramuValOld1"))->trigger();
        EXPECT_EQ(script.Asked(testsupport::DialogKind::Form).size(), i);
    }
}

TEST(ToolWindowsTest, AboutGathersVersionsOnce)
{
    TFAbout about;
    {
        // gathering takes a moment: the user is told
        apptest::ShownNotices notices;
        // Opening the details gathers the versions at once, so the notice has to be recorded in
        // this scope.
        about.Details()->setChecked(true);
        EXPECT_EQ(notices.Texts, QStringList{ToQString("Zjišťují se verze jednotlivých komponent ..."_cz)});
    }
    EXPECT_TRUE(about.Versions()->isVisibleTo(&about));
    ASSERT_EQ(about.Versions()->topLevelItemCount(), 4);
    EXPECT_EQ(about.Versions()->topLevelItem(0)->text(0), ToQString("Jádro programu:"_cz));
    EXPECT_EQ(about.Versions()->topLevelItem(0)->text(1), QStringLiteral("1.11.40"));
    EXPECT_EQ(about.Versions()->topLevelItem(3)->text(1), ToQString("Není k dispozici"_cz));
    // The state of the details is remembered in the options, both when they are opened and, below,
    // when they are closed.
    EXPECT_TRUE(GetOptionsGroup(OG_PROGRAM)->GetBool("Show version"));
    Shot(&about, "o-aplikaci");
    about.Details()->setChecked(false);
    EXPECT_FALSE(about.Versions()->isVisibleTo(&about));
    EXPECT_FALSE(GetOptionsGroup(OG_PROGRAM)->GetBool("Show version"));
    about.Details()->setChecked(true);
    // The second opening shows the rows already there: the counter stays 1, and the list still has
    // four rows instead of eight.
    EXPECT_EQ(about.Gathered(), 1);
    EXPECT_EQ(about.Versions()->topLevelItemCount(), 4);
}

TEST(ToolWindowsTest, AboutShowsTheExpertOfTheOptionsWhateverRegistersFirst)
{
    // the options' expert is the document model's address, which its formatters read
    const struct {
        const char *Name;
        bool OptionsFirst;
    } orders[] = {{"options first", true}, {"document model first", false}};
    for (const auto &order : orders) {
        SCOPED_TRACE(order.Name);
        // The options go first, because their objects are instances of the classes unregistered
        // next.
        FreeOptions();
        UnRegisterOptionsDataClasses();
        // With the address class gone too, the order of the two registrations below decides who
        // registers it first. That is what the two cases compare.
        TQXDataClass::UnRegisterDataClass(GetAdresaClass());
        if (order.OptionsFirst) {
            RegisterOptionsDataClasses();
            RegisterKatastrData();
        } else {
            RegisterKatastrData();
            RegisterOptionsDataClasses();
        }
        TQXDataObject *expert = GetOptionsGroup(OG_USER)->GetDataObject("Znalec");
        ASSERT_NE(expert, nullptr);
        // The class objects are compared by address: an equal class name wouldn't do, since a
        // separate class could have other items than the ones read below.
        EXPECT_EQ(dynamic_cast<TQXDataClassObject *>(expert)->GetDataClass(), GetAdresaClass());
        // the items the options window edits
        const struct {
            const char *Item, *Value;
        } items[] = {{"Spolecnost", "Znalci s.r.o."}, {"Jmeno", "Jan"}, {"Prijmeni", "Novák"}, {"Ulice", "Dlouhá"},
                     {"CP", "12"}, {"CO", "3a"}, {"Mesto", "Brno"}, {"PSC", "60200"}};
        for (const auto &i : items)
            expert->SetString(i.Item, Utf8ToQX(i.Value));
        TFAbout about;
        // The labels are found by object name, so each name must exist in the window; the result
        // is used without a check.
        const auto line = [&about](const char *name) {
            return about.findChild<QLabel *>(QString::fromLatin1(name))->text();
        };
        // The company comes before the first name and surname, then street with both house numbers
        // as "12 / 3a", then postcode and town. The expected lines therefore use all eight items.
        EXPECT_EQ(line("ExpertName"), QString::fromUtf8("Znalci s.r.o., Jan Novák"));
        EXPECT_EQ(line("ExpertStreet"), QString::fromUtf8("Dlouhá 12 / 3a"));
        EXPECT_EQ(line("ExpertCity"), QString::fromUtf8("60200 Brno"));
        if (!order.OptionsFirst)
            Shot(&about, "o-aplikaci-znalec");
    }
    // Drops the expert filled in above, so that later tests start from the default options.
    FreeOptions();
}

TEST(ToolWindowsTest, ToolWindowModesAndResults)
{
    QWidget anchor;
    anchor.setGeometry(100, 100, 30, 20);
    anchor.show();
    TToolWin tool;
    // One window object serves several modes: each call sets its title, panel, size and place
    // anew. Mode 3 shows the borders without the colour panel.
    ShowToolWin(tool, 3, &anchor);
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("Obrysy"));
    EXPECT_FALSE(tool.ColourPanel()->isVisibleTo(&tool));
    EXPECT_EQ(tool.size(), QSize(69, 44));
    // The window opens directly under the anchor: 20 is the anchor's height, added to its top edge
    // on the screen.
    EXPECT_EQ(tool.pos().y(), anchor.mapToGlobal(QPoint(0, 0)).y() + 20);
    // exec blocks, so the click is queued before it. The result isn't the button's number: button
    // 45 ends the window with 52.
    QTimer::singleShot(0, [&tool] { tool.Button(45)->click(); });
    EXPECT_EQ(tool.exec(), 52);

    ShowToolWin(tool, 0, &anchor);
    EXPECT_EQ(tool.windowTitle(), ToQString("Barva písma"_cz));
    EXPECT_EQ(tool.size(), QSize(115, 66));
    Shot(&tool, "barvy");
    ShowToolWin(tool, 7, &anchor);  // unknown mode: unchanged
    EXPECT_EQ(tool.windowTitle(), ToQString("Barva písma"_cz));
}

TEST(ToolWindowsTest, FolderDialogOpeners)
{
    testsupport::HookGuard hooks;
    TQXString folder("/puvodni");
    testsupport::ScriptedDialogs script;
    script.Form<TFDirectories>([](TFDirectories &d) { d.Cancel(); });
    EXPECT_FALSE(PickDirectory(&folder));
    EXPECT_EQ(folder, TQXString("/puvodni"));
    const auto take = [](TFDirectories &d) {
        d.SetFolder(QStringLiteral("/tmp"));
        d.Accept();
    };
    // Two answers are queued, one for the next PickDirectory and one for ShowDirectoriesDialog.
    // The call with a null pointer in between must return false without opening a dialog, or it
    // would use up the second answer.
    script.Form<TFDirectories>(take).Form<TFDirectories>(take);
    EXPECT_TRUE(PickDirectory(&folder));
    EXPECT_EQ(folder, TQXString("/tmp"));
    EXPECT_FALSE(PickDirectory(nullptr));
    TFormFixture f;
    // This opener takes a control instead of a string, and the chosen folder must arrive in the
    // item behind the control.
    ShowDirectoriesDialog(f.Form->Name);
    EXPECT_EQ(f.Data->GetString("Nazev"), TQXString("/tmp"));
}

TEST(ToolWindowsTest, ZoomAndColourButtonsActOnTheActiveRichText)
{
    TFMainWindow w;
    TQXRichText rich;
    rich.setPlainText(QStringLiteral("Text"));
    // Makes this text the active one, the one the zoom box and the colour commands work on.
    w.EnableEditTools(&rich);
    auto *box = w.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_EQ(box->count(), 11);
    EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits the signal itself. Index 0 stands for 150 % and index 5 for 100 %.
    box->setCurrentIndex(0);
    Q_EMIT box->activated(0);
    EXPECT_EQ(RichTextZoom(&rich), 150);
    EXPECT_EQ(rich.GetZooming(), 150);
    Q_EMIT box->activated(5);
    EXPECT_EQ(RichTextZoom(&rich), 100);
    // Zoom is accepted from 20 to 500. The rows build on one another: 501 and 19 are refused and
    // leave the 500 set by the first row, then 20 is taken as the lowest value.
    const struct {
        const char *Text;
        int Zoom;
    } typed[] = {{"500", 500}, {"501", 500}, {"19", 500}, {"20", 20}};
    for (const auto &t : typed) {
        box->lineEdit()->setText(QString::fromLatin1(t.Text));
        Q_EMIT box->lineEdit()->returnPressed();
        EXPECT_EQ(RichTextZoom(&rich), t.Zoom) << t.Text;
    }

    testsupport::HookGuard hooks;
    testsupport::ScriptedDialogs script;
    // Text that is no number brings a message, and the zoom stays at the 20 of the last row above.
    box->lineEdit()->setText(QStringLiteral("abc"));
    Q_EMIT box->lineEdit()->returnPressed();
    EXPECT_FALSE(script.Messages().isEmpty());
    EXPECT_EQ(RichTextZoom(&rich), 20);

    // the text colour button applies the colour of its picture
    rich.selectAll();
    // The command takes its colour from the "Picture" property, the number of the picture on the
    // button. Picture 2 means blue for the text, and 30 + 7 means yellow for the background.
    QAction *font = w.Action(QStringLiteral("ToolButton12"));
    font->setProperty("Picture", 2);
    font->trigger();
    EXPECT_EQ(rich.textCursor().charFormat().foreground().color(), QColor(0x00, 0x00, 0xFF));
    QAction *highlight = w.Action(QStringLiteral("ToolButton11"));
    highlight->setProperty("Picture", 30 + 7);
    highlight->trigger();
    EXPECT_EQ(rich.textCursor().charFormat().background().color(), QColor(0xFF, 0xFF, 0x00));
    // Detaches the text, so the red or other colour of a later command can't reach it and the
    // window no longer works on it when it is destroyed.
    w.DisableEditTools(&rich);
    font->setProperty("Picture", 6);
    font->trigger();  // no rich text: nothing
    EXPECT_EQ(rich.textCursor().charFormat().foreground().color(), QColor(0x00, 0x00, 0xFF));
}

TEST(ToolWindowsTest, HelpOpensShippedPagesInTheViewer)
{
    TFMainWindow w;
    QList<QUrl> opened;
    testsupport::HookGuard hooks;
    // Takes the place of the desktop's opener: it records the address and reports success, so no
    // viewer is started.
    OpenHelpUrl.Set([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    testsupport::ScriptedDialogs script;
    // the last message as "caption|text"
    const auto shown = [&script] { return script.Messages().isEmpty() ? QString() : script.Messages().last(); };
    w.Action(QStringLiteral("MHelp"))->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("/help/valmero.html")));
    EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));
    w.Action(QStringLiteral("Puda1"))->setVisible(true);  // shown by start-up when its page is there
    for (const char *item : {"MetodikaBQ1", "MetodikaBQ2", "Puda1"})
        w.Action(QString::fromLatin1(item))->trigger();
    // The help page and the three other items make four addresses, and a successful opening shows
    // no message.
    EXPECT_EQ(opened.size(), 4);
    EXPECT_TRUE(shown().isEmpty());
    // the desktop cannot open it: said so, and the page is no PDF for a PDF reader
    OpenHelpUrl.Set([](const QUrl &) { return false; });
    w.Action(QStringLiteral("MHelp"))->trigger();
    // The same page is asked for as in the first call, so its recorded path can be used to build
    // the expected text.
    EXPECT_EQ(shown(), ToQString("Chyba|Nápovědu nelze zobrazit: soubor "_cz) + opened[0].toLocalFile() +
                         ToQString(" se nepodařilo otevřít. V systému pravděpodobně není nastaven prohlížeč stránek "
                                   "HTML."_cz));
    EXPECT_FALSE(shown().contains(QStringLiteral("Adobe")));
    // remote help: started without a shell, its failure reported
    StartProgram.Set([](const QString &) { return false; });
    w.Action(QStringLiteral("VzdalenaPomoc"))->trigger();
    EXPECT_EQ(shown(), ToQString("Chyba|Vzdálenou pomoc nelze spustit. Pravděpodobně není \nprogram správně nainstalován."_cz));
}

TEST(ToolWindowsTest, SpellingMarksAMisspeltWordAndOffersSuggestions)
{
    // The test needs the Czech dictionary; without it no word could be marked or suggested.
    ASSERT_TRUE(CzechSpellChecker().IsOpen());
    TQXRichText rich;
    rich.setPlainText(QString::fromUtf8("Oceňovaná nemovitsot leží v obci."));
    AttachSpelling(&rich);
    EXPECT_EQ(MarkedWords(&rich), QStringList{QStringLiteral("nemovitsot")});
    ASSERT_EQ(rich.extraSelections().size(), 1);
    EXPECT_EQ(rich.extraSelections()[0].cursor.selectedText(), QStringLiteral("nemovitsot"));
    Shot(&rich, "pravopis");

    QTextCursor c = rich.textCursor();
    // "Oceňovaná " has ten characters, so the wrong word starts at position 10 and 13 lies after
    // its third letter.
    c.setPosition(13);  // inside "nemovitsot"
    rich.setTextCursor(c);
    std::unique_ptr<QMenu> menu(CreateRTFEditMenu(&rich));
    QStringList captions;
    QAction *suggestion = nullptr;
    for (QAction *a : menu->actions()) {
        // The captions are collected for the failure message; separators have no text of their
        // own.
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!suggestion && a->text() == QStringLiteral("nemovitost"))
            suggestion = a;
    }
    EXPECT_TRUE(captions.contains(ToQString("Přidat do slovníku"_cz)));
    ASSERT_NE(suggestion, nullptr) << captions.join(QLatin1Char(',')).toStdString();
    // The suggestion must replace the whole word around the cursor, and the text must be checked
    // anew so that the mark goes too.
    suggestion->trigger();
    EXPECT_EQ(rich.toPlainText(), QString::fromUtf8("Oceňovaná nemovitost leží v obci."));
    EXPECT_TRUE(MarkedWords(&rich).isEmpty());

    // on a known word only the five fixed items
    c.setPosition(2);
    rich.setTextCursor(c);
    menu.reset(CreateRTFEditMenu(&rich));
    // Neither suggestions nor the item for adding to the dictionary may appear here; with either,
    // the count would exceed five.
    EXPECT_EQ(menu->actions().size(), 5);
}

// "Kontrola pravopisu" (F7) always says what it did: nothing to check, no error found, or the
// unknown words it underlined.
TEST(ToolWindowsTest, SpellCheckCommandSaysWhatItFound)
{
    ASSERT_TRUE(CzechSpellChecker().IsOpen());
    TFMainWindow w;
    testsupport::HookGuard hooks;
    testsupport::ScriptedDialogs script;
    // Converts to std::string, so that a failed comparison prints readable text.
    const auto shown = [&script] {
        std::vector<std::string> out;
        for (const QString &m : script.Messages())
            out.push_back(m.toStdString());
        return out;
    };
    QAction *check = w.Action(QStringLiteral("Kontrolapravopisu1"));
    ASSERT_TRUE(check);
    // No rich text is active yet, so the command has to say that there is nothing to check.
    check->trigger();
    ASSERT_EQ(shown().size(), 1u);
    // rfind from position 0 tests for a prefix, so the message may go on after this sentence.
    EXPECT_EQ(shown()[0].rfind("Upozornění|Kontrolu pravopisu nelze provést: není vybrán žádný text.", 0), 0u) << shown()[0];

    TQXRichText rich;
    rich.setPlainText(QString::fromUtf8("Oceňovaná nemovitost leží v obci."));
    w.EnableEditTools(&rich);
    check->trigger();
    ASSERT_EQ(shown().size(), 2u);
    // The whole message is compared, as a clean result names no words.
    EXPECT_EQ(shown()[1], "Kontrola pravopisu|Kontrola pravopisu je dokončena. V textu nebyla nalezena žádná chyba.");
    rich.setPlainText(QString::fromUtf8("Oceňovaná nemovitsot leží v obcii."));
    check->trigger();
    ASSERT_EQ(shown().size(), 3u);
    // The message gives the number of unknown words and then lists them in the order of the text,
    // matching the two underlined places below.
    EXPECT_NE(shown()[2].find("podtržena (2)"), std::string::npos) << shown()[2];
    EXPECT_NE(shown()[2].find("nemovitsot, obcii"), std::string::npos) << shown()[2];
    EXPECT_EQ(rich.extraSelections().size(), 2);
    w.DisableEditTools(&rich);
}

TEST(ToolWindowsTest, InsertAsFieldTakesTheBracketedName)
{
    TQXRichText rich;
    rich.setPlainText(QStringLiteral("Cena: [CENA_CELKEM]"));
    QTextCursor c = rich.textCursor();
    // "Cena: " takes positions 0 to 5, and the name with its brackets is 13 characters long, so 6
    // to 19 selects exactly "[CENA_CELKEM]".
    c.setPosition(6);
    c.setPosition(19, QTextCursor::KeepAnchor);
    rich.setTextCursor(c);
    std::unique_ptr<QMenu> menu(CreateRTFEditMenu(&rich));
    QAction *field = nullptr;
    // The item is found by its number, 20, and not by its caption, which may change.
    for (QAction *a : menu->actions())
        if (a->data().toInt() == 20)
            field = a;
    ASSERT_NE(field, nullptr);
    field->trigger();
    EXPECT_FALSE(rich.toPlainText().contains(QLatin1Char('[')));
    // A document set from plain text must change to RTF for saving once it contains a field.
    EXPECT_EQ(rich.Text().GetSaveFormat(), "RTF");
    bool found = false;
    // The field's name is the selected text without its brackets; the map's key isn't used in the
    // search.
    for (const auto &[nr, fieldDef] : rich.Text().Doc().Fields)
        found = found || fieldDef.Name == "CENA_CELKEM";
    EXPECT_TRUE(found);
}

}  // namespace
