// What every form and control inherits from the base: Enter and the Default button, form
// activation, scroll-area viewports, inline main frames, page jumps in a plain form, paste
// from the menu and loading that is no user edit.
#include "ControlsTestSupport.h"

#include "RPForm.h"
#include "RPMainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Sends key, mouse, wheel and window events to forms and controls and checks what their base
// classes make of them. The hook functions below bump these three counters; the fixture installs
// the hooks in Globals and zeroes the counters before each test, so a test can read them as
// absolute counts. Controls that serve a grid report to their ControlMaster, and those tests
// deliver posted events before they look at what arrived. Tests with data call SetNextFormData
// first, because the form created next takes it.
int gActivated = 0, gDataChanged = 0, gEdited = 0;
void CountActivation(TQXComponent *)
{
    ++gActivated;
}
void CountDataChange(TQXComponent *)
{
    ++gDataChanged;
}
void CountEdit(TQXComponent *)
{
    ++gEdited;
}

// Globals is shared by the whole program, so TearDown has to clear the hooks again; otherwise
// forms in later tests would go on bumping these counters.
class QXFormEventsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterTestClasses();
        gActivated = gDataChanged = gEdited = 0;
        Globals->FormActivatedHook = &CountActivation;
        Globals->DataChangedHook = &CountDataChange;
        Globals->EditedHook = &CountEdit;
    }
    void TearDown() override
    {
        Globals->FormActivatedHook = nullptr;
        Globals->DataChangedHook = nullptr;
        Globals->EditedHook = nullptr;
        // No event loop runs between tests, so objects waiting in deleteLater are destroyed here
        // and not in the middle of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Has to return void because ASSERT_TRUE returns from the function it stands in. After a
    // timeout of 30 seconds the failure is recorded and the calling test carries on.
    static void ShowActive(QWidget *form)
    {
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, 30000));
    }
};

// Counts every wheel event it receives.
class TWheelSink : public QWidget
{
  public:
    int Wheels = 0;

  protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            ++Wheels;
        // The event still gets its normal QWidget handling; counting is only an addition.
        return QWidget::event(event);
    }
};

// Return is pressed once before any button is marked and clicks nothing. After ok is marked,
// Return and the keypad's Enter each click it, which gives 2, while the first button stays at 0
// although it was created earlier.
TEST_F(QXFormEventsTest, EnterClicksOnlyTheButtonMarkedDefault)
{
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    form->resize(300, 120);
    auto *edit = new TTestEdit(form.get());
    edit->setGeometry(10, 10, 100, 20);
    auto *first = new QPushButton(QStringLiteral("Storno"), form.get());
    first->setGeometry(10, 50, 80, 24);
    auto *ok = new QPushButton(QStringLiteral("OK"), form.get());
    ok->setGeometry(100, 50, 80, 24);
    int firstClicks = 0, okClicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++firstClicks; });
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    ShowActive(form.get());
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(firstClicks + okClicks, 0) << "no button is marked Default";

    SetDefaultButton(ok, true);
    QTest::keyClick(edit, Qt::Key_Return);
    // Qt gives the keypad's Enter a key code of its own, so Key_Return alone would not cover it.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(okClicks, 2);
    // Enter must not close the form as a side effect of the click.
    EXPECT_TRUE(form->isVisible());
}

// The steps share state and must run in this order, since each number is the running total. The
// message box adds nothing itself (3 stays 3), but it becomes the last active window, so the
// return to form a counts as a change and gives 4.
TEST_F(QXFormEventsTest, OnlyActivationBetweenTheProgramsOwnWindowsCounts)
{
    std::unique_ptr<TQXForm> a(CreateForm<TQXForm>());
    std::unique_ptr<TQXForm> b(CreateForm<TQXForm>());
    QWidget box; // a message box or any other window of the program
    box.setWindowFlag(Qt::Window);
    // Sending both events directly keeps the test independent of the window system: none of the
    // windows has to be shown or really become active.
    auto activate = [](QWidget *w) {
        QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &off);
        QCoreApplication::sendEvent(w, &on);
    };
    struct TStep {
        QWidget *Window;
        int Activations; // counted so far
    } steps[] = {
        {a.get(), 1},
        {a.get(), 1}, // back from another program: the same window again
        {b.get(), 2},
        {a.get(), 3},
        {&box, 3},
        {a.get(), 4}, // back from the program's own message box
    };
    for (const TStep &step : steps) {
        activate(step.Window);
        EXPECT_EQ(gActivated, step.Activations);
        // Each counted activation also calls the data-changed hook once, so both totals stay
        // equal.
        EXPECT_EQ(gDataChanged, step.Activations);
    }
}

// Qt delivers wheel and context-menu events of a scroll area to its viewport, not to the outer
// widget. The events are therefore sent to the viewport, and the test fails if the base class
// handles only the outer widget.
TEST_F(QXFormEventsTest, ScrollAreaViewportRoutesWheelAndRightClickToTheBase)
{
    TWheelSink grid;
    TQXControl<QPlainTextEdit> editor;
    editor.resize(200, 80);
    editor.ControlFunction = cfGridControl;
    editor.ControlMaster = &grid;
    QWidget *viewport = editor.viewport();

    // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user.
    QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(grid.Wheels, 1) << "the wheel goes to the grid";

    // A right click shows the text menu, whose Paste goes through the paste handling:
    // in a grid's pattern control that is the grid's paste command.
    TRecorder master;
    TQXControl<QPlainTextEdit> pattern;
    pattern.resize(200, 80);
    pattern.ControlFunction = cfGridPattern;
    pattern.ControlMaster = &master;
    QGuiApplication::clipboard()->setText(QStringLiteral("vloženo"));
    bool menuShown = false;
    // The timer must be set before the click is sent. The menu runs its own event loop inside
    // sendEvent, and this lambda is called from there while the menu is open.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuShown = true;
        // Paste is found by the shortcut after the tab, so the search does not depend on the
        // translated label.
        for (QAction *action : menu->actions())
            if (action->text().endsWith(QLatin1String("\tCtrl+V")))
                action->trigger();
        // Ends the menu's event loop; without it the sendEvent below would not return.
        menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), pattern.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(pattern.viewport(), &click);
    QCoreApplication::sendPostedEvents(); // the menu's Paste as a key
    QCoreApplication::sendPostedEvents(); // the grid's command
    EXPECT_TRUE(menuShown);
    // ASSERT and not EXPECT, because the next lines index the first message.
    ASSERT_EQ(master.Messages.size(), 1u);
    EXPECT_EQ(master.Messages[0].Type, QXEvent::GridCommand);
    EXPECT_EQ(master.Messages[0].WParam, gcPaste);
    EXPECT_TRUE(pattern.toPlainText().isEmpty()) << "the pattern control itself does not paste";
}

// The same path for a line edit, which has no viewport, so the click goes to the widget itself. No
// flag records that the menu opened: without a menu no message would arrive and the size check
// would fail.
TEST_F(QXFormEventsTest, PasteFromTheLineEditMenuGoesThroughThePasteHandling)
{
    TRecorder master;
    TTestEdit edit(nullptr);
    edit.ControlFunction = cfGridPattern;
    edit.ControlMaster = &master;
    QGuiApplication::clipboard()->setText(QStringLiteral("123"));
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                if (action->text().endsWith(QLatin1String("\tCtrl+V")))
                    action->trigger();
            menu->close();
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&edit, &click);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(master.Messages.size(), 1u);
    EXPECT_EQ(master.Messages[0].WParam, gcPaste);
    EXPECT_TRUE(edit.text().isEmpty());
}

// The edit is created in the constructor, so it already exists when UpdateFrame reads its text.
class TInlineMethodFrame : public TQXMainFrame
{
  public:
    explicit TInlineMethodFrame(QWidget *owner) : TQXMainFrame(owner) { Edit = new TTestEdit(this, "Nazev"); }
    void UpdateFrame(int32_t mode, int32_t param) override
    {
        // Keeps each call instead of overwriting the last, so a second UpdateFrame would show up
        // as an extra pair.
        Calls.push_back({mode, param});
        LoadedText = Edit->text();
    }
    TTestEdit *Edit;
    std::vector<std::pair<int32_t, int32_t>> Calls;
    QString LoadedText;
};

class TMethodForm : public TQXForm
{
  public:
    TMethodForm()
    {
        // Only the low byte reaches UpdateFrame as the mode: 0x0305 gives 5, and the 3 in the high
        // byte must not appear.
        FrameParam = 0x0305;
        Frame = new TInlineMethodFrame(this);
    }
    TInlineMethodFrame *Frame;
};

// The frame is created while its form is still under construction. UpdateFrame must nevertheless
// run exactly once, and only after the edit has loaded "Posudek".
TEST_F(QXFormEventsTest, MainFrameBuiltInTheFormsConstructorGetsUpdateFrameOnce)
{
    std::unique_ptr<TQXDataObject> options(NewOptions("Posudek", "Jan"));
    SetNextFormData(options.get(), nullptr);
    std::unique_ptr<TMethodForm> form(CreateForm<TMethodForm>());
    using TCalls = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(form->Frame->Calls, (TCalls{{5, -1}}));
    EXPECT_EQ(form->Frame->LoadedText, QStringLiteral("Posudek"));
}

// The edits stand at heights 0, 120 and 250. Without a scroll box there is no page to turn, so
// Page Up lands on the first edit like Home, and Page Down on the last like End.
TEST_F(QXFormEventsTest, HomeEndAndPageKeysJumpInAFormWithoutAScrollBox)
{
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    form->resize(300, 300);
    TTestEdit *edits[3];
    const int tops[] = {0, 120, 250};
    for (int i = 0; i < 3; ++i) {
        edits[i] = new TTestEdit(form.get());
        edits[i]->setGeometry(10, tops[i], 100, 20);
    }
    ShowActive(form.get());
    struct TJump {
        int From;
        Qt::Key Key;
        int To;
    } jumps[] = {
        {1, Qt::Key_Home, 0},
        {1, Qt::Key_End, 2},
        {2, Qt::Key_PageUp, 0},
        {1, Qt::Key_PageDown, 2},
    };
    for (const TJump &jump : jumps) {
        // Each case sets its own starting focus, so the cases do not depend on one another.
        edits[jump.From]->setFocus();
        QTest::keyClick(edits[jump.From], jump.Key);
        EXPECT_TRUE(edits[jump.To]->hasFocus()) << jump.Key;
    }
}

// Marks itself edited on Qt's own text signal, unless the text came from loading.
class TSignalEdit : public TTestEdit
{
  public:
    explicit TSignalEdit(QWidget *parent, const char *reference) : TTestEdit(parent, reference)
    {
        // Qt emits textChanged for setText as well as for typing, so only LoadingValue tells a
        // loaded text from a user's edit.
        QObject::connect(this, &QLineEdit::textChanged, [this] {
            if (!LoadingValue())
                SetEdited();
        });
    }
};

class TSignalForm : public TQXForm
{
  public:
    TSignalForm() { Edit = new TSignalEdit(this, "Nazev"); }
    TSignalEdit *Edit;
};

// Loads three times, at creation and in two calls of SetDataObject, and none may mark the control
// or call a hook.
TEST_F(QXFormEventsTest, ValuesShownWhileLoadingAreNoUserEdits)
{
    std::unique_ptr<TQXDataObject> options(NewOptions("Posudek", "Jan"));
    std::unique_ptr<TQXDataObject> other(NewOptions("Jiný"_cz, "Eva"));
    SetNextFormData(options.get(), nullptr);
    std::unique_ptr<TSignalForm> form(CreateForm<TSignalForm>());
    TSignalEdit *edit = form->Edit;
    EXPECT_EQ(edit->text(), QStringLiteral("Posudek"));
    form->SetDataObject(other.get(), nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8("Jiný"));
    // The new text differs from what the edit shows, so the last load does emit textChanged.
    options->SetString("Nazev", "Znovu");
    form->SetDataObject(options.get(), nullptr);
    EXPECT_EQ(edit->MStatus(), stInactive);
    EXPECT_EQ(gEdited, 0);
    // The form is never shown or activated here, so any count would come from loading.
    EXPECT_EQ(gDataChanged, 0);

    // The same signal outside a load marks the control edited and calls the hook once.
    edit->setText(QStringLiteral("psáno")); // not from loading
    EXPECT_EQ(edit->MStatus(), stEdited);
    EXPECT_EQ(gEdited, 1);
}

} // namespace
