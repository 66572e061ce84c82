// The document framework on real forms: a document opened through the application status
// gets a captioned, active form and the loading notice meanwhile; closing the form closes
// its child windows first and frees the document together with its file.
#include "ControlsTestSupport.h"
#include "QXDocumentDoubles.h"

#include "FileLock.h"
#include "MMessage.h"
#include "QXComDef.h"
#include "QXQtPlatform.h"
#include "RPForm.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace docdoubles;
namespace fs = std::filesystem;

namespace
{

// The message windows on screen while a document reads its content.
QStringList gNoticesWhileReading;

QStringList VisibleNotices()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *notice = qobject_cast<TFMessage *>(widget); notice && notice->isVisible())
            texts.push_back(notice->Zprava1->text());
    return texts;
}

QString FromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.c_str());
}

class DocumentWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterDoubles();
        InstallQtDocumentServices(FApp);
        TReview::MakeWindow = []() -> TQXAppWindow * { return CreateForm<TQXForm>(); };
        TReview::OnRead = [] { gNoticesWhileReading = VisibleNotices(); };
        gNoticesWhileReading.clear();
        std::ofstream(FPath, std::ios::binary) << Stored("obsah");
    }
    void TearDown() override
    {
        while (FApp.GetNumDocWnd() > 0)
            dynamic_cast<TQXForm *>(FApp.GetDocWindow(0))->CloseWindow();
        TReview::MakeWindow = nullptr;
        TReview::OnRead = nullptr;
        TQXDocument::BusyNotice = nullptr;
        Globals->FormActivatedHook = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testsupport::TempDir FDir;
    std::string FPath = FDir / "report.pos";
    TQXAppStatus FApp;
    TBoxRecorder FBoxes;
};

TEST_F(DocumentWindowTest, OpenedDocumentGetsItsCaptionAndBecomesTheActiveWindow)
{
    static std::vector<TQXComponent *> activated;
    activated.clear();
    Globals->FormActivatedHook = [](TQXComponent *form) { activated.push_back(form); };
    TQXDocument *doc = FApp.OpenDocument(Q(FPath));
    ASSERT_NE(doc, nullptr);
    auto *form = dynamic_cast<TQXForm *>(doc->Window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(QXToUtf8(dynamic_cast<TReview *>(doc)->Text), "obsah");
    EXPECT_EQ(form->windowTitle(), FromUtf8(FPath));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(gNoticesWhileReading, QStringList{FromUtf8("Probíhá načítání souboru ...")});
    EXPECT_TRUE(VisibleNotices().isEmpty());

    // The notice never counts as an activated window: it would leave the registry without
    // an active window and mark the active document changed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 30000));
    QCoreApplication::processEvents();
    Globals->FormActivatedHook = nullptr;
    EXPECT_EQ(activated, std::vector<TQXComponent *>{form});
    EXPECT_EQ(FApp.ActiveWindow(), static_cast<TQXAppWindow *>(form));
    EXPECT_EQ(FApp.ActiveDocument(), doc);
    EXPECT_TRUE(FApp.GetActive());
    EXPECT_TRUE(FBoxes.Boxes.empty());
}

TEST_F(DocumentWindowTest, ClosingTheDocumentWindowClosesItsChildrenAndFreesTheDocument)
{
    TQXDocument *doc = FApp.OpenDocument(Q(FPath));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(os::IsFileLocked(FPath));
    QPointer<TQXForm> form = dynamic_cast<TQXForm *>(doc->Window);
    ASSERT_TRUE(form);
    std::vector<std::string> closed;
    form->OnClose = [&](TQXForm *, TCloseAction &) { closed.push_back("document"); };
    QPointer<TQXForm> children[3];
    for (int i = 0; i < 3; ++i) {
        children[i] = NewChildForm(FApp, form, closed, "child" + std::to_string(i));
        children[i]->show();
    }
    QPointer<TQXForm> popup = CreateForm<TQXForm>();
    FApp.InsertPopupWnd(popup);
    EXPECT_EQ(FApp.ActiveDocument(), doc); // a child window shows its parent's document

    children[2]->OnCloseQuery = [](TQXForm *, bool &canClose) { canClose = false; };
    form->close(); // the window's close button asks like TryClose
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(FApp.GetDocumentCount(), 1);
    EXPECT_TRUE(os::IsFileLocked(FPath));

    children[2]->OnCloseQuery = nullptr;
    form->close();
    EXPECT_EQ(closed, (std::vector<std::string>{"document", "child0", "child1", "child2"}));
    EXPECT_EQ(FApp.GetDocumentCount(), 0);
    EXPECT_EQ(FApp.GetNumDocWnd(), 0);
    EXPECT_EQ(FApp.GetNumChildWnd(), 0);
    EXPECT_EQ(FApp.ActiveDocument(), nullptr);
    EXPECT_NE(FApp.ActiveWindow(), static_cast<TQXAppWindow *>(form.data()));
    EXPECT_FALSE(os::IsFileLocked(FPath)); // the freed document let its file go
    EXPECT_EQ(FApp.GetNumPopupWnd(), 1);   // not a child: stays

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    for (const QPointer<TQXForm> &child : children)
        EXPECT_TRUE(child.isNull());
    ASSERT_FALSE(popup.isNull());
    delete popup.data();
    EXPECT_EQ(FApp.GetNumPopupWnd(), 0); // a form that goes unregisters itself
}

// A closed window waits for its deletion; an activation that reaches it meanwhile (the
// window area hands it on as windows go) must not make it the active window again: when it is
// then deleted, the status bar would read a window that is gone.
TEST_F(DocumentWindowTest, ClosedWindowIsNotMadeActiveAgain)
{
    TQXDocument *first = FApp.OpenDocument(Q(FPath));
    ASSERT_NE(first, nullptr);
    QPointer<TQXForm> closed = dynamic_cast<TQXForm *>(first->Window);
    const std::string other = FDir / "other.pos";
    std::ofstream(other, std::ios::binary) << Stored("jiny");
    TQXDocument *second = FApp.OpenDocument(Q(other));
    ASSERT_NE(second, nullptr);
    auto *open = dynamic_cast<TQXForm *>(second->Window);
    ASSERT_TRUE(closed && open);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(open, &activate);
    static int activations = 0;
    activations = 0;
    Globals->FormActivatedHook = [](TQXComponent *) { ++activations; };

    closed->CloseWindow();
    ASSERT_FALSE(closed.isNull());  // deleted later
    QCoreApplication::sendEvent(closed, &activate);
    EXPECT_NE(FApp.ActiveWindow(), static_cast<TQXAppWindow *>(closed.data()));
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(FApp.GetNumDocWnd(), 1);
    Globals->FormActivatedHook = nullptr;
}

TEST_F(DocumentWindowTest, RecoveredDocumentWindowIsMarkedInItsCaption)
{
    const fs::path rec = FDir.Path() / "rec";
    // the folder of a program that ended without a clean shut-down
    const fs::path ended = rec / "4242-0";
    fs::create_directories(ended);
    std::ofstream(ended / ".owner");
    FApp.SetRecoveryDir(Q(rec.string() + "/"));
    {
        TReview copy;
        copy.Text = Q("rozpracováno");
        copy.FileName = Q(FPath);
        copy.WriteToFileWH(Q((ended / "report[00000001].pos").string()));
    }
    EXPECT_EQ(FApp.OpenRecoveredDocuments(), 1);
    ASSERT_EQ(FApp.GetNumDocWnd(), 1);
    auto *form = dynamic_cast<TQXForm *>(FApp.GetDocWindow(0));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), FromUtf8(FPath + "(obnovený)"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(os::IsFileLocked(FPath)); // a recovered document holds no file
}

} // namespace
