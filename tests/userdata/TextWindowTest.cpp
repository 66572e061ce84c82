// The text document window: whether closing it asks, what the question says, what each
// answer does, with and without "Auto save".
#include "MTextEditor.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "MMainWindow.h"
#include "MTextEditorFrame.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QuickValuesBar.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "Streams.h"
#include "TestSupport.h"
#include "TextDocuments.h"
#include "WPRtfReader.h"
#include "volby.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every row of the table takes a fresh document and window through one close. The message sink
// records the question and returns the row's answer, then the question, the file on disk and the
// document's Saved flag are compared with the row.
TEST(TextWindowTest, CloseAsksOnlyForAnUnsavedEditableTextAndDoesWhatTheAnswerSays)
{
    testsupport::HookGuard hooks;
    testsupport::TempDir dir;
    RegisterOptionsDataClasses();
    TFMainWindow main;
    const std::string chosen = (dir.Path() / "novy.rtf").string();
    testsupport::ScriptedDialogs files{testsupport::DialogKind::File};
    // The values are the Windows button codes, so a row's answer can be returned from the sink as
    // it is. None marks rows where no question is expected.
    enum Answer { None = 0, Yes = IDYES, No = IDNO, Cancel = IDCANCEL };
    // A preview, a read-only document and a saved one each close unasked and unwritten. "Auto
    // save" replaces the question with a write only when the document has a file name; the unnamed
    // row is still asked, and its Yes leads on to the file dialog.
    const struct {
        const char *What;
        bool Preview, ReadOnlyDoc, Saved, AutoSave, Named;
        int Answer;
        const char *Question;  // null: none asked
        bool Closes, Written;
    } cases[] = {
        {"preview", true, false, false, false, true, None, nullptr, true, false},
        {"read-only document", false, true, false, false, true, None, nullptr, true, false},
        {"saved document", false, false, true, false, true, None, nullptr, true, false},
        {"auto save, named", false, false, false, true, true, None, nullptr, true, true},
        {"auto save, unnamed", false, false, false, true, false, Yes,
         "Textový dokument - Nepojmenovaný 1\r\nnení uložen, chcete jej před zavřením okna uložit?\r\n", true, true},
        {"named, Yes", false, false, false, false, true, Yes,
         "Textový dokument posudek.rtf\r\nnení uložen, chcete jej před zavřením okna uložit?\r\n", true, true},
        {"named, No", false, false, false, false, true, No, "Textový dokument posudek.rtf", true, false},
        {"named, Cancel", false, false, false, false, true, Cancel, "Textový dokument posudek.rtf", false, false},
    };
    for (const auto &c : cases) {
        const std::string named = (dir.Path() / "posudek.rtf").string();
        // The rows share one folder, so both possible targets go first. Otherwise the posudek.rtf
        // written by "auto save, named" would still be there when "named, No" checks that nothing
        // was written.
        std::filesystem::remove(named);
        std::filesystem::remove(chosen);
        // The dialog log runs on through all rows; the count taken here is subtracted after the
        // close to get this row's dialogs alone.
        const size_t asked0 = files.Asked().size();
        // only an unnamed text asks for a file name
        const bool asksName = c.Written && !c.Named;
        if (asksName)
            files.ChooseFile(QString::fromStdString(chosen));
        GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", c.AutoSave);
        TQXTextDocument doc;
        if (c.Named)
            doc.FileName = Utf8ToQX(named);
        TFTextEditor window(&doc);
        // An unnamed document has no file name to show, so its question is expected to carry this
        // caption; a named one is asked about by file name without the folder.
        window.SetCaption(Utf8ToQX("Textový dokument - Nepojmenovaný 1"));
        TWPDocument text;
        ReadRtf(std::string(R"({\rtf1\ansi\f0 Posudek\par})"), text);
        window.LoadText(text);
        // The window's read-only state and the document's own flag are separate, and a row sets at
        // most one of them. Both are set after loading, so the close sees the row's values
        // whatever the loading did.
        window.SetReadOnly(c.Preview);
        doc.ReadOnly = c.ReadOnlyDoc;
        doc.Saved = c.Saved;
        window.show();
        if (c.Answer == Cancel)
            Shot(&window, "textovy-editor");
        std::vector<std::string> asked;
        // The sink holds references to the row and to the vector above it. Being declared later,
        // the guard is destroyed before the vector.
        const TQXMessageSinkGuard sink([&](const TQXString &question, const TQXString &caption, unsigned flags) {
            asked.push_back(QXToUtf8(caption) + "|" + QXToUtf8(question));
            EXPECT_EQ(flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
            return c.Answer;
        });
        // QWidget::close() returns false when the window refuses the close event, which is the
        // result expected for Cancel.
        const bool closed = window.close();
        EXPECT_EQ(closed, c.Closes) << c.What;
        if (c.Question) {
            ASSERT_EQ(asked.size(), 1u) << c.What;
            // Finding the text at position 0 makes this a prefix test, so rows giving just the
            // first line of the question pass whatever follows it.
            EXPECT_EQ(asked[0].rfind(std::string("Upozornění|") + c.Question, 0), 0u) << asked[0];
        } else {
            EXPECT_TRUE(asked.empty()) << c.What;
        }
        const std::string written = c.Named ? named : chosen;
        EXPECT_EQ(std::filesystem::exists(written), c.Written) << c.What;
        EXPECT_EQ(files.Asked().size() - asked0, asksName ? 1u : 0u) << c.What;
        // A write must set the flag and anything else must leave it alone: after "named, No" the
        // window is closed but the document still counts as unsaved.
        EXPECT_EQ(doc.Saved, c.Saved || c.Written) << c.What;
    }
    FreeOptions();
}

// A save writes the text and never lays the view out again: saving a text of a long table
// rebuilt the whole view first (122 s for 30 000 rows), and so did the autosave.
TEST(TextWindowTest, SavingWritesTheTextWithoutBuildingTheView)
{
    testsupport::HookGuard hooks;
    RegisterOptionsDataClasses();
    TQXTextDocument doc;
    TFTextEditor window(&doc);
    doc.Window = &window; // as the document's window is made
    constexpr int kRows = 2000;
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    // A row adds two cells and each cell is one paragraph, so the first cell of row r is paragraph
    // 2 * r. With the closing "konec" that makes 2 * 2000 + 1 = 4001 paragraphs.
    for (int row = 0; row < kRows; ++row)
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl r" + std::to_string(row) + "\\cell plocha\\cell\\row";
    TWPDocument text;
    ReadRtf(rtf + "\\pard konec\\par}", text);
    window.LoadText(text);
    window.show();
    TQXRichText *rich = window.Editor();
    QTextCursor at = rich->document()->find(QStringLiteral("r1500"));
    ASSERT_FALSE(at.isNull());
    // The search leaves "r1500" selected and typing would replace it. Moving to the end of the
    // block drops the selection and puts the cursor behind the text.
    at.movePosition(QTextCursor::EndOfBlock);
    rich->setFocus();
    rich->setTextCursor(at);
    // The second round edits a text that has already been written once, so the cell must read
    // "r1500x" first and "r1500xy" after it.
    for (const char *typed : {"x", "y"}) {
        QTest::keyClicks(rich, QString::fromLatin1(typed));
        // Read after the typing, so views built by the edit itself are not counted against the
        // write.
        const int builds = rich->ViewBuilds();
        TMemoryStream autosaved;
        doc.Write(autosaved); // the autosave's image, which the file save writes too
        EXPECT_EQ(rich->ViewBuilds(), builds) << "after typing " << typed;
        // Reading the image back shows that the typed letters reached it although no view was
        // built for the write.
        TWPDocument back;
        ReadRtf(std::string(autosaved.Memory(), autosaved.Size()), back);
        ASSERT_EQ(back.CountParagraphs(), 2 * kRows + 1);
        EXPECT_EQ(back.Par(2 * 1500)->Text, std::string("r1500x") + (*typed == 'y' ? "y" : ""));
        EXPECT_TRUE(back.Par(2 * 1500)->HasCell);
        EXPECT_EQ(back.Par(2 * kRows)->Text, "konec");
    }
    FreeOptions();
}

// Gives the panels as text@width joined by " | ", with " owner" after an owner-drawn one. An empty
// bar gives "", and a lone panel without text and 140 wide gives "@140".
std::string Bar(const TFMainWindow &main)
{
    std::string out;
    for (const TStatusPanel &p : main.QuickValuesBar()->Panels())
        out += (out.empty() ? "" : " | ") + QXToUtf8(p.Text) + "@" + std::to_string(p.Width) +
               (p.Kind == TStatusPanelKind::OwnerDrawn ? " owner" : "");
    return out;
}

// While the window is active and its text has not the focus, the bar shows its three panels;
// the text's focus brings the rich text's tool panels; deactivated, the window takes its own
// panels away, never another's.
TEST(TextWindowTest, TheStatusBarHoldsTheWindowsPanelsWhileItIsActive)
{
    testsupport::HookGuard hooks;
    RegisterOptionsDataClasses();
    TFMainWindow main;
    main.resize(1000, 600);
    main.show();
    TFTextEditor window(nullptr);
    // The events are sent straight to the window and handled before the call returns, so the test
    // does not depend on the desktop really activating it.
    auto send = [&](QEvent::Type type) {
        QEvent e(type);
        QCoreApplication::sendEvent(&window, &e);
    };
    // Another owner's panel is put in first, to show that activation replaces it and deactivation
    // does not bring it back.
    main.QuickValuesBar()->SetPanels({{TStatusPanelKind::Text, TQXString("JC = 1 Kč"_cz), 97}});
    send(QEvent::WindowActivate);
    // The first two panels take 70 + 140 = 210 and the third gets what is left, 790 on a bar 1000
    // wide.
    const int rest = main.QuickValuesBar()->width() - 210;
    ASSERT_GT(rest, 0);
    EXPECT_EQ(Bar(main), "ButtonPanel@70 owner | @140 | @" + std::to_string(rest));
    send(QEvent::WindowDeactivate);
    EXPECT_EQ(Bar(main), "");

    // With the tool panels on the bar, activating the window must not put its own panels over
    // them.
    main.EnableEditTools(window.Editor());
    const std::string tools = Bar(main);
    EXPECT_EQ(tools.rfind("PageLayout@56 | DisplayFieds@76 | ", 0), 0u) << tools;
    send(QEvent::WindowActivate);
    EXPECT_EQ(Bar(main), tools);
    main.DisableEditTools(window.Editor());

    send(QEvent::WindowActivate);
    // The panels are changed while the window is active, so on deactivation the bar no longer
    // holds the window's own and must be left as it is.
    main.QuickValuesBar()->SetPanels({{TStatusPanelKind::Text, TQXString("Upravovaná šablona"_cz), 300}});
    send(QEvent::WindowDeactivate);
    EXPECT_EQ(Bar(main), "Upravovaná šablona@300");
    FreeOptions();
}

// A text window made for a text document opens maximised in the work area and shows the
// window's panels from its creation, before it is first activated.
TEST(TextWindowTest, OpensMaximisedWithItsPanelsSetAtCreation)
{
    testsupport::HookGuard hooks;
    RegisterOptionsDataClasses();
    RegisterTextEditorWindow();
    TFMainWindow main;
    main.resize(1000, 600);
    main.show();
    main.QuickValuesBar()->SetPanels({{TStatusPanelKind::Text, TQXString("JC = 1 Kč"_cz), 97}});
    TQXTextDocument doc;
    auto *window = dynamic_cast<TFTextEditor *>(doc.CreateWindow());
    ASSERT_TRUE(window);
    // Just 140 is taken off here, because at creation the bar has no ButtonPanel of 70 as it has
    // after activation.
    const int rest = main.QuickValuesBar()->width() - 140;
    ASSERT_GT(rest, 0);
    EXPECT_EQ(Bar(main), "@140 | @" + std::to_string(rest));
    window->ShowWindow();
    QCoreApplication::processEvents();
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    // Deleted by hand while the document it was made for and the main window still exist; both are
    // locals destroyed at the end of the test.
    delete window;
    FreeOptions();
}

}  // namespace
