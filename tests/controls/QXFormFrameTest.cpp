// Forms and frames on real widgets: binding, the construction protocol, a control's
// round trip and closing.
#include "ControlsTestSupport.h"

#include "QXAppStatus.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "RPMainFrame.h"

#include "Cp1250.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Binds forms and frames to small data objects and follows them from creation through editing to
// closing. Data is handed over in advance: SetNextFormData or SetNextFrameData holds it until the
// next form or frame is created and takes it, then the controls load through their references. An
// edit goes back to the data when the focus leaves the control, and the data-changed hook hears of
// it. The closing tests register forms with a TQXAppStatus and check the order in which parent and
// children close.
class TUserFrame : public TQXFrame
{
  public:
    explicit TUserFrame(QWidget *owner) : TQXFrame(owner)
    {
        // Binding moves the hint into Reference and leaves Hint empty. It is set in the
        // constructor so that it is there when the form hands out its data.
        Hint = "User2";
        setGeometry(0, 40, 300, 40);
        Edit = new TTestEdit(this, "Jmeno");
        Edit->setGeometry(10, 10, 120, 20);
    }
    TTestEdit *Edit;
};

// Name reads "Nazev" from the form's own object, while the edit in Frame reads one level lower,
// from "User2.Jmeno". One form thus covers both depths of binding.
class TOptionsForm : public TQXForm
{
  public:
    TOptionsForm()
    {
        resize(400, 200);
        Name = new TTestEdit(this, "Nazev");
        Name->setGeometry(10, 10, 120, 20);
        Frame = new TUserFrame(this);
    }
    TTestEdit *Name;
    TUserFrame *Frame;
};

// Records what UpdateFrame saw: its arguments and the text its control had loaded by then.
class TMethodFrame : public TQXMainFrame
{
  public:
    explicit TMethodFrame(QWidget *owner) : TQXMainFrame(owner) { Edit = new TTestEdit(this, "Nazev"); }
    void UpdateFrame(int32_t mode, int32_t param) override
    {
        Mode = mode;
        Param = param;
        LoadedText = Edit->text();
    }
    TTestEdit *Edit;
    // -100 marks a call that never came; -1 would not do, because it is a value UpdateFrame really
    // receives.
    int32_t Mode = -100, Param = -100;
    QString LoadedText;
};

int gHookCalls = 0;
TQXComponent *gHookSender = nullptr;
void CountingHook(TQXComponent *sender)
{
    ++gHookCalls;
    gHookSender = sender;
}

// The fixture owns Options and the forms only point to it. Each form is local to its test body and
// so is gone before Options is destroyed.
class QXFormFrameTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterTestClasses();
        Options.reset(NewOptions("Posudek", "Jan"));
        gHookCalls = 0;
        gHookSender = nullptr;
        Globals->DataChangedHook = &CountingHook;
    }
    void TearDown() override
    {
        Globals->DataChangedHook = nullptr;
        // SetUp does not install this hook, but the activation test does, so it is cleared here
        // for all tests.
        Globals->FormActivatedHook = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TQXDataObject> Options;
};

// Both forms are created after a single SetNextFormData, which shows that the pending data is used
// up by the first.
TEST_F(QXFormFrameTest, FrameWhoseHintIsUser2BindsTheSubObjectAndControlsLoadAsLoads)
{
    SetNextFormData(Options.get(), nullptr);
    std::unique_ptr<TOptionsForm> form(CreateForm<TOptionsForm>());
    std::unique_ptr<TOptionsForm> second(CreateForm<TOptionsForm>());

    EXPECT_EQ(form->GetData(), Options.get());
    EXPECT_EQ(form->Frame->Data, Options->GetDataObject("User2"));
    EXPECT_STREQ(form->Frame->Reference.ToCharPtr(), "User2");
    EXPECT_TRUE(form->Frame->Hint.IsEmpty());
    EXPECT_EQ(form->Name->text(), QStringLiteral("Posudek"));
    EXPECT_EQ(form->Frame->Edit->text(), QStringLiteral("Jan"));
    // A single true means the control loaded exactly once and reported the change as coming from a
    // load.
    EXPECT_EQ(form->Frame->Edit->Changes, std::vector<bool>{true});
    EXPECT_EQ(gHookCalls, 0);
    EXPECT_EQ(GetOwnerForm(form->Frame->Edit), form.get());
    EXPECT_EQ(GetOwnerForm(form.get()), form.get());

    // only the first form took the pending data
    EXPECT_EQ(second->GetData(), nullptr);
    EXPECT_EQ(second->Frame->Data, nullptr);
    EXPECT_TRUE(second->Frame->Edit->text().isEmpty());
}

// The frame must look up "User2" again in the new object. Comparing its pointer with the one from
// other shows that it no longer points into Options.
TEST_F(QXFormFrameTest, SetDataObjectRebindsFramesAndReloadsControls)
{
    SetNextFormData(Options.get(), nullptr);
    std::unique_ptr<TOptionsForm> form(CreateForm<TOptionsForm>());
    std::unique_ptr<TQXDataObject> other(NewOptions("Jiný"_cz, "Eva"));
    form->SetDataObject(other.get(), nullptr);
    EXPECT_EQ(form->Frame->Data, other->GetDataObject("User2"));
    EXPECT_EQ(form->Frame->Edit->text(), QStringLiteral("Eva"));
    EXPECT_EQ(form->Name->text(), QString::fromUtf8("Jiný"));
}

TEST_F(QXFormFrameTest, ControlCommitsWhenTheFocusLeavesAndSignalsFormAndHook)
{
    SetNextFormData(Options.get(), nullptr);
    std::unique_ptr<TOptionsForm> form(CreateForm<TOptionsForm>());
    std::vector<bool> formSaw;
    form->Frame->Edit->OnChangeData = [&](TTestEdit *, bool fromLoad) { formSaw.push_back(fromLoad); };
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    gHookCalls = 0; // activating the form called it once

    TTestEdit *edit = form->Frame->Edit;
    edit->setFocus();
    EXPECT_EQ(edit->MStatus(), stActive);
    // With the old text selected, typing replaces "Jan"; otherwise the result would contain both
    // names.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Petr"));
    EXPECT_EQ(edit->MStatus(), stEdited);
    EXPECT_STREQ(Options->GetString("User2.Jmeno").ToCharPtr(), "Jan"); // not before leaving

    // Moving the focus is what stores the text. It also takes the control from stEdited back to
    // stInactive and reports one change with fromLoad false.
    form->Name->setFocus();
    EXPECT_STREQ(Options->GetString("User2.Jmeno").ToCharPtr(), "Petr");
    EXPECT_EQ(edit->MStatus(), stInactive);
    EXPECT_EQ(formSaw, std::vector<bool>{false});
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(gHookSender, static_cast<TQXComponent *>(edit));
}

// The owner's value 0x0123 reaches the frame as 0x23, its low byte. The fixture's own address
// serves as extra data, just to show that the pointer arrives unchanged.
TEST_F(QXFormFrameTest, MainFrameIsUpdatedWithTheDecreeByteAfterItsControlsLoaded)
{
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    SetOwnerVyhlaska(form.get(), 0x0123);
    form->SetNextFrameData(form.get(), Options.get(), this);
    TMethodFrame *frame = CreateFrame<TMethodFrame>(form.get());
    EXPECT_EQ(frame->Data, Options.get());
    EXPECT_EQ(frame->ExtraData, this);
    EXPECT_EQ(frame->Mode, 0x23);
    EXPECT_EQ(frame->Param, -1);
    EXPECT_EQ(frame->LoadedText, QStringLiteral("Posudek"));
    // A second take returns null, so a frame created later could not pick up the same data.
    EXPECT_EQ(form->TakeNextFrameData(), nullptr); // taken by the frame
    EXPECT_EQ(frame->parentWidget(), form.get());
}

TEST_F(QXFormFrameTest, NotifyReachesEveryFrameButTheSender)
{
    struct TListening : TQXFrame {
        explicit TListening(QWidget *owner) : TQXFrame(owner) {}
        void Notify(QObject *sender, int32_t code, int32_t param) override
        {
            // Packs both arguments into one number, so code 2 with param 7 is recorded as 207.
            Codes.push_back(code * 100 + param);
            // The base passes the call on to frames inside this one; without it the nested frame
            // would record nothing.
            TQXFrame::Notify(sender, code, param);
        }
        std::vector<int32_t> Codes;
    };
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *a = CreateFrame<TListening>(form.get());
    auto *b = CreateFrame<TListening>(form.get());
    auto *nested = CreateFrame<TListening>(b);
    TQXForm::NotifyFrames(form.get(), a, 2, 7);
    EXPECT_TRUE(a->Codes.empty());
    EXPECT_EQ(b->Codes, std::vector<int32_t>{207});
    EXPECT_EQ(nested->Codes, std::vector<int32_t>{207}); // passed on by the base
}

// The first TryClose is refused by child1, and closed stays empty, so the children are asked
// before OnClose runs for the parent or any child. The second one goes through, and parent and
// children are unregistered.
TEST_F(QXFormFrameTest, CloseWindowClosesRegisteredChildrenFirst)
{
    TQXAppStatus app;
    std::vector<std::string> closed;
    auto *parent = CreateForm<TQXForm>();
    parent->OnClose = [&](TQXForm *, TCloseAction &) { closed.push_back("parent"); };
    app.InsertPopupWnd(parent);
    QPointer<TQXForm> children[3];
    for (int i = 0; i < 3; ++i)
        children[i] = NewChildForm(app, parent, closed, "child" + std::to_string(i));

    // a child that refuses keeps its parent open
    children[1]->OnCloseQuery = [](TQXForm *, bool &canClose) { canClose = false; };
    parent->TryClose();
    EXPECT_TRUE(closed.empty());
    children[1]->OnCloseQuery = nullptr;

    QPointer<TQXForm> watched = parent;
    parent->TryClose();
    // the parent's close event decides the action first; then its children close
    EXPECT_EQ(closed, (std::vector<std::string>{"parent", "child0", "child1", "child2"}));
    EXPECT_EQ(app.GetNumChildWnd(), 0);
    EXPECT_EQ(app.GetNumPopupWnd(), 0);
    // Closed forms are deleted through deleteLater, so the QPointers turn null only after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    for (const QPointer<TQXForm> &child : children)
        EXPECT_TRUE(child.isNull());
}

TEST_F(QXFormFrameTest, ModalFormAskedToCloseWindowOnlyGetsCancel)
{
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    bool onCloseRan = false;
    form->OnClose = [&](TQXForm *, TCloseAction &) { onCloseRan = true; };
    // exec blocks until the form ends, so the close request must be queued before it and then runs
    // inside its loop.
    QTimer::singleShot(0, form.get(), [&] { form->CloseWindow(); });
    EXPECT_EQ(form->exec(), mrCancel);
    EXPECT_FALSE(onCloseRan);
}

TEST_F(QXFormFrameTest, ActivationTellsAppStatusAndCallsHooksInOrder)
{
    TQXAppStatus app;
    // Static so that the hook lambdas can use it without a capture; it is cleared because it would
    // outlive one run of the test.
    static std::vector<std::string> order;
    order.clear();
    Globals->FormActivatedHook = [](TQXComponent *) { order.push_back("activated"); };
    Globals->DataChangedHook = [](TQXComponent *) { order.push_back("changed"); };
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    // Further activations may add entries, so only the first two are compared.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "activated");
    EXPECT_EQ(order[1], "changed");
    EXPECT_EQ(app.ActiveWindow(), static_cast<TQXAppWindow *>(form.get()));
}

} // namespace
