// End-to-end flows through the real main window (offscreen): new appraisal through the
// new-document dialog, save with backup, close with the question, reopen from the MRU list,
// read-only copies, live recalculation with the quick values, object window, closing the main
// window, autosave with recovery after the process was killed.
#include "AppTestMethodology.h"
#include "../rules/RulesTestSupport.h"
#include "LockHolder.h"
#include "MBuildingFrames.h"
#include "MCreateFileDialog.h"
#include "MFotoEditor.h"
#include "MLexikon.h"
#include "MFotoEditorFrame.h"
#include "MMainWindow.h"
#include "MMessage.h"
#include "MObjekt.h"
#include "MPosudek.h"
#include "MTextEditor.h"
#include "QXAppStatus.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXDataSeq.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXImage.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "ReportFixture.h"
#include "ProgramFolders.h"
#include "ScriptedDialogs.h"
#include "ShippedCatalogue.h"
#include "StatusPanels.h"
#include "Streams.h"
#include "QXException.h"
#include "TextDocuments.h"
#include "TestSupport.h"
#include "FrameContext.h"
#include "ShellRegistry.h"
#include "HookGuard.h"
#include "ShellStartup.h"
#include "volby.h"
#include "WPRtfReader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "LeaksIgnored.h"


#include <csignal>
#include <deque>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TBox {
    std::string Text;
    std::string Caption;
};

class DocumentFlowTest : public ::testing::Test {
public:
    explicit DocumentFlowTest(const fs::path &root = fs::path())
        : FFolders(root),
          FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back({QXToUtf8(text), QXToUtf8(caption)});
              if (Answers.empty())
                  return QXDefaultButton(flags);
              const int answer = Answers.front();
              Answers.pop_front();
              return answer;
          })
    {
        RegisterValmero();
        apptest::Methodology();
        RegisterCostFrames();
        // the program-data folder of the test has no lexicon
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        FreeOptions();
        Window = std::make_unique<TFMainWindow>();
        InstallQtDocumentServices(Window->ValApplication());
        InitApplication(*Window);
        Window->resize(1000, 700);
        Window->show();
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
        Files.emplace(std::initializer_list<testsupport::DialogKind>{testsupport::DialogKind::File});
    }
    ~DocumentFlowTest() override
    {
        if (Window)
            apptest::CloseDocumentWindows(*Window);
        Window.reset();
        FreeOptions();
        Globals->SetDefaults();
    }

    static TQXDataObject *Program() { return GetOptionsGroup(OG_PROGRAM); }
    std::string Docs() const { return FFolders.Docs(); }
    TQXAppStatus &Status() { return Window->ValApplication(); }
    TFPosudek *ActivePosudek() { return dynamic_cast<TFPosudek *>(Status().ActiveWindow()); }

    // Answers the new-document dialog with a name once it shows.
    void AnswerNewDialog(const QString &name)
    {
        QTimer::singleShot(0, [name] {
            auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->NameEdit()->setText(name);
            dialog->OKButtonClick();
        });
    }

    // The value typed into the page's test edit and stored as the user does.
    static void Edit(QWidget *form, double value)
    {
        // the test frame has no meta-object of its own: found by name, not by class
        auto *frame = dynamic_cast<apptest::TestFrame *>(form->findChild<QWidget *>(QStringLiteral("TestFrame")));
        ASSERT_TRUE(frame);
        frame->Edit->SetData(&value, sopUser);
    }

    std::string PanelTexts() { return apptest::StatusPanelTexts(*Window); }
    // A new text document as "Soubor › Nový textový dokument" opens it, holding rtf; a preview
    // (read-only, as its pages) when asked. Null when no text window came.
    TFTextEditor *NewText(const char *rtf, bool preview = false)
    {
        Window->Action(QStringLiteral("BNewDoc"))->trigger();
        auto *text = dynamic_cast<TFTextEditor *>(Status().ActiveWindow());
        if (!text)
            return nullptr;
        TWPDocument words;
        ReadRtf(std::string(rtf), words);
        text->SetReadOnly(preview);
        text->LoadText(words);
        return text;
    }

    // The next file dialog is answered with path chosen through the filter's entry.
    void Choose(const std::string &path, int entry = 1) { Files->ChooseFile(QString::fromStdString(path), entry); }

    apptest::ProgramFolders FFolders;
    TQXMessageSinkGuard FSink;
    std::vector<TBox> Boxes;
    std::deque<int> Answers;
    // The file dialogs are scripted; the other dialogs are the program's own.
    std::optional<testsupport::ScriptedDialogs> Files;
    std::unique_ptr<TFMainWindow> Window;
};

// An unnamed object of the test methodology's buildings section, as a summary list adds it.
TQXObject *AddBuildingObject(TQXReview &review)
{
    auto *object = new TQXObject;
    object->Review = &review;
    object->SetSection(TQXRegReviewHierarchy::FindSection("APP_TEST_OBJEKTY"));
    review.Objects()->Insert(object);
    return object;
}

TEST_F(DocumentFlowTest, NewSaveCloseReopenThroughTheMainWindow)
{
    Program()->SetBool("Auto save", true);
    Program()->SetBool("Required name", true);
    AnswerNewDialog(QStringLiteral("odhad"));
    Window->Action(QStringLiteral("BNew"))->trigger();
    const std::string path = Docs() + "odhad.pos";
    ASSERT_EQ(Status().GetDocumentCount(), 1);
    TFPosudek *window = ActivePosudek();
    ASSERT_TRUE(window);
    EXPECT_EQ(QXToUtf8(window->Review()->FileName), path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(Docs() + "odhad.bak"));
    EXPECT_TRUE(Window->MdiArea()->subWindowList().size() == 1);

    // the side bar lists the visible pages; the title shows the caption on one line
    auto *bar = dynamic_cast<TFPosudekBar *>(window);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->SideBar()->count(), 2);
    EXPECT_EQ(bar->SideBar()->item(0)->text(), ToQString("Titulní\r\nstrana"_cz));
    EXPECT_EQ(bar->TitleLabel()->text(), ToQString("Titulní  strana"_cz));  // each of CR and LF a blank

    // an edit recomputes: the document counts as changed and the bar shows its summary
    window->Review()->Saved = true;
    Edit(window, 1000);
    EXPECT_FALSE(window->Review()->Saved);
    EXPECT_EQ(window->Review()->Data.GetDouble("Obvykla cena SS"), 2000);
    EXPECT_EQ(QuickValues.Requested, 0xC0780000ull);
    EXPECT_NE(PanelTexts().find("OC = 2 000 Kč|"), std::string::npos) << PanelTexts();
    EXPECT_NE(PanelTexts().find("VH celk. = 1 000 Kč|"), std::string::npos) << PanelTexts();

    // the second save keeps the first file as the backup
    Window->Action(QStringLiteral("BSave"))->trigger();
    EXPECT_TRUE(fs::exists(Docs() + "odhad.bak"));
    EXPECT_TRUE(window->Review()->Saved);

    // autosave off, changed: closing asks with the file name; No closes without saving
    Program()->SetBool("Auto save", false);
    Edit(window, 3000);
    Answers = {IDNO};
    window->TryClose();
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Odhad odhad.pos\r\nnení uložen, chcete jej uložit.\r\n");
    EXPECT_EQ(Boxes[0].Caption, "Upozornění");
    EXPECT_EQ(Status().GetDocumentCount(), 0);

    // the MRU list of "&Soubor" reopens it, with the saved value
    Window->RebuildMRUItems();
    QAction *first = Window->Action(QStringLiteral("MRUItem1"));
    ASSERT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), QStringLiteral("1. odhad.pos"));
    first->trigger();
    ASSERT_EQ(Status().GetDocumentCount(), 1);
    ASSERT_TRUE(ActivePosudek());
    EXPECT_EQ(ActivePosudek()->Review()->Data.GetDouble("Cena"), 1000);
    EXPECT_FALSE(ActivePosudek()->Review()->ReadOnly);
    // opened, not changed: closing asks nothing
    Boxes.clear();
    ActivePosudek()->TryClose();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Status().GetDocumentCount(), 0);
}

// On a fresh machine the appraisals' folder does not exist yet: the file dialogs open in it
// (made now), not in the working folder; a picture panel's dialog too.
TEST_F(DocumentFlowTest, FileDialogsOpenInTheAppraisalsFolder)
{
    const std::string appraisals = QXToUtf8(GetDefaultDocumentsDir());
    ASSERT_FALSE(fs::exists(appraisals));
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar open", GetDefaultDocumentsDir());
    Files.reset();  // the program's own file dialogs
    std::vector<std::string> opened;
    const auto answer = [&opened] {
        QTimer::singleShot(0, [&opened] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            opened.push_back(fs::path(dialog->directory().absolutePath().toStdString()).lexically_normal().string());
            dialog->reject();
        });
    };
    const std::string expected = fs::path(appraisals).lexically_normal().parent_path().string();
    answer();
    Window->Open();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], expected);
    EXPECT_TRUE(fs::is_directory(appraisals));

    TQXForm form;
    TQXImage panel(&form, "Foto");
    answer();
    panel.ImageAddClick();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], expected);

    // a folder of the options that is gone: the dialog opens in the home folder, not here
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar open", (Docs() + "gone/").c_str());
    answer();
    Window->Open();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2], fs::path(QDir::homePath().toStdString()).lexically_normal().string());
}

// The open dialogs of the "Soubor" menu: their titles, folders, suffixes and filters.
TEST_F(DocumentFlowTest, OpenDialogsOfTheFileMenu)
{
    const QString openFolder = QString::fromUtf8(QXToUtf8(GetOptionsGroup(OG_ADRESAR)->GetString("Adresar open")).c_str());
    const struct {
        const char *Item;
        const char *Title;
        const char *Suffix;
        const char *FilterStart;
    } cases[] = {
        {"BOpen", "Otevřít soubor", "POS", "Posudky a odhady programu Valmero (*.pos)|"},
        {"ImportAGVsouboru1", "Otevřít soubor programu Agrovia", "AGV", "Soubor programu Agrovia (*.AGV)|*.AGV"},
    };
    for (const auto &c : cases) {
        Files->ForgetAsked();
        Files->Cancel();
        Window->Action(QString::fromLatin1(c.Item))->trigger();
        ASSERT_EQ(Files->FileRequests().size(), 1u) << c.Item;
        const TFileRequest r = Files->FileRequests()[0];
        EXPECT_FALSE(r.Save) << c.Item;
        EXPECT_EQ(r.Title.toStdString(), c.Title) << c.Item;
        EXPECT_EQ(r.Folder.toStdString(), openFolder.toStdString()) << c.Item;
        EXPECT_EQ(r.DefaultSuffix.toStdString(), c.Suffix) << c.Item;
        EXPECT_TRUE(r.Filter.startsWith(QString::fromUtf8(c.FilterStart))) << r.Filter.toStdString();
    }
    EXPECT_EQ(Status().GetDocumentCount(), 0);
}

// The save dialog of an unnamed document starts from the name the document proposes: an
// appraisal's number and year, a text's first two words; "Uložit" and "Uložit jako" alike.
TEST_F(DocumentFlowTest, TheSaveDialogOfAnUnnamedDocumentProposesItsName)
{
    Program()->SetBool("Auto save", false);
    const auto proposed = [this](void (TFMainWindow::*save)()) {
        Files->ForgetAsked();
        Files->Cancel();
        (Window.get()->*save)();
        return Files->FileRequests().size() == 1 ? Files->FileRequests()[0].FileName.toStdString() : "(no dialog)";
    };
    Window->NewBQ();
    ASSERT_TRUE(ActivePosudek());
    // the appraisal's own proposal (its number and year) is the model's to make
    const std::string appraisal = QXToUtf8(ActivePosudek()->Review()->GetFileName());
    EXPECT_EQ(appraisal.rfind("Pos_", 0), 0u) << appraisal;
    EXPECT_EQ(proposed(&TFMainWindow::Save), appraisal);
    EXPECT_EQ(proposed(&TFMainWindow::SaveAs), appraisal);

    ASSERT_TRUE(NewText(R"({\rtf1\ansi\f0 Znalecky posudek o ceni\par})"));
    EXPECT_EQ(proposed(&TFMainWindow::Save), "Znalecky posudek");
    EXPECT_EQ(proposed(&TFMainWindow::SaveAs), "Znalecky posudek");
}

// With the windows tiled, the keys and tools follow the window the user works in: with the
// caret in the text, F2 and Shift+F2 save the text, not the appraisal beside it; back in the
// appraisal, the zoom box and the colour buttons have no rich text to act on.
TEST_F(DocumentFlowTest, TiledWindowsSaveAndFormatWhatTheUserWorksIn)
{
    Program()->SetBool("Auto save", false);
    Window->NewBQ();
    TFPosudek *posudek = ActivePosudek();
    ASSERT_TRUE(posudek);
    TFTextEditor *text = NewText(R"({\rtf1\ansi\f0 Znalecky posudek o ceni\par})");
    ASSERT_TRUE(text);
    TQXDocument *textDocument = Status().ActiveDocument();
    auto *rich = text->findChild<TQXRichText *>();
    ASSERT_TRUE(rich);
    QApplication::setActiveWindow(Window.get());
    Window->Action(QStringLiteral("Dladice1"))->trigger();
    QMdiArea *area = Window->MdiArea();
    const auto frameOf = [](QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); };
    ASSERT_TRUE(frameOf(posudek) && frameOf(text));
    const std::vector<const char *> richTools = {"ComboBox1", "ToolButton11", "ToolButton12", "ToolButton13"};
    const auto toolsEnabled = [&] {
        std::string out;
        for (const char *name : richTools)
            out += Window->Action(QString::fromLatin1(name))->isEnabled() ? "1" : "0";
        return out;
    };

    area->setActiveSubWindow(frameOf(posudek));
    QCoreApplication::processEvents();
    ASSERT_EQ(Status().ActiveWindow(), posudek);
    // a click puts the caret into the text of the other tile
    QTest::mouseClick(rich->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), rich);
    EXPECT_EQ(Status().ActiveDocument(), textDocument);
    EXPECT_EQ(toolsEnabled(), "1111");
    for (const QKeyCombination key : {Qt::SHIFT | Qt::Key_F2, QKeyCombination(Qt::Key_F2)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        Files->ForgetAsked();
        Files->Cancel();
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        ASSERT_EQ(Files->FileRequests().size(), 1u);
        EXPECT_EQ(Files->FileRequests()[0].FileName.toStdString(), "Znalecky posudek");
    }

    area->setActiveSubWindow(frameOf(posudek));
    QCoreApplication::processEvents();
    EXPECT_EQ(Status().ActiveDocument(), posudek->Review());
    EXPECT_EQ(Window->ActiveRichText(), nullptr);
    EXPECT_EQ(toolsEnabled(), "0000");
    if (const char *shots = std::getenv("VALMERO_SCREENSHOTS"))
        Window->grab().save(QString::fromUtf8(shots) + QStringLiteral("/tiled-appraisal.png"));
    area->setActiveSubWindow(frameOf(text));
    QCoreApplication::processEvents();
    EXPECT_EQ(Status().ActiveDocument(), textDocument);
}

// Tiling or cascading takes every window out of maximised: a window left maximised at a tile's
// place made the area's scroll bars come and go for ever once another window was maximised.
TEST_F(DocumentFlowTest, ArrangedWindowsAreNoLongerMaximisedAndTheAreaSettles)
{
    Program()->SetBool("Auto save", false);
    Program()->SetBool("Required name", false);
    QMdiArea *area = Window->MdiArea();
    struct ResizeCounter : QObject {
        int Count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            Count += event->type() == QEvent::Resize;
            return false;
        }
    };
    for (const char *arrange : {"Dladice1", "Uspodat1"}) {
        SCOPED_TRACE(arrange);
        Window->NewBQ();
        Window->NewBQ();
        ASSERT_TRUE(NewText(R"({\rtf1\ansi\f0 Text\par})"));
        QCoreApplication::processEvents();
        Window->Action(QString::fromLatin1(arrange))->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow *sub : area->subWindowList())
            EXPECT_FALSE(sub->isVisible() && sub->isMaximized())
                << sub->widget()->metaObject()->className() << " at " << sub->x() << "," << sub->y();

        // a window opened maximised over the arranged ones
        ASSERT_TRUE(NewText(R"({\rtf1\ansi\f0 Další\par})"));
        ResizeCounter resizes;
        for (QMdiSubWindow *sub : area->subWindowList())
            sub->installEventFilter(&resizes);
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
        resizes.Count = 0;
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(resizes.Count, 0) << "the windows are still being resized";
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->isVisible() && sub->isMaximized())
                EXPECT_EQ(sub->geometry(), area->viewport()->rect());
    }
}

// A preview keeps naming its page of its pages when a pick list shown over it closes: the
// work area's window is the preview again, not a page of nothing.
TEST_F(DocumentFlowTest, APreviewNamesItsPageAfterAListOverItCloses)
{
    TFTextEditor *text = NewText(R"({\rtf1\ansi\f0 jedna\par\pard\pagebb dva\par\pard\pagebb tri\par})", true);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->PageCount(), 3);
    {
        TFObce list;
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Status().ActiveWindow(), text);
    EXPECT_NE(PanelTexts().find("Stránka 1/3"), std::string::npos) << PanelTexts();
}

// "Nástroje › Editor fotografií" over a text that fills the work area, with a photo larger
// than the screen: the photo window opens inside the work area, its buttons included, and the
// main window stays inside the screen.
TEST_F(DocumentFlowTest, ThePhotoEditorOpensWithinTheWorkArea)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Window->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(NewText(R"({\rtf1\ansi\f0 text\par})"));
    const std::string picture = Docs() + "/dum.png";
    QImage house(3000, 2000, QImage::Format_RGB32);
    house.fill(Qt::gray);
    ASSERT_TRUE(house.save(QString::fromStdString(picture)));
    Choose(picture);
    Window->Action(QStringLiteral("FotoEditor1"))->trigger();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    auto *photo = dynamic_cast<TFFotoEditorMDI *>(Status().ActiveWindow());
    ASSERT_TRUE(photo);
    auto *frame = qobject_cast<QMdiSubWindow *>(photo->parentWidget());
    ASSERT_TRUE(frame);
    if (const char *shots = std::getenv("VALMERO_SCREENSHOTS"))
        Window->grab().save(QString::fromUtf8(shots) + QStringLiteral("/photo-editor.png"));
    EXPECT_LE(Window->frameGeometry().width(), screen.width());
    EXPECT_LE(Window->frameGeometry().height(), screen.height());
    const QRect area = Window->MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()))
        << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height() << " in "
        << area.width() << "x" << area.height();
    const QPoint ok = photo->FotoEditor->SaveButton->mapTo(Window.get(), QPoint(0, 0));
    EXPECT_TRUE(Window->rect().contains(QRect(ok, photo->FotoEditor->SaveButton->size()))) << "\"Ok\" is on screen";
}

TEST_F(DocumentFlowTest, ReadOnlyCopiesRefuseSaveButSaveAsWrites)
{
    Program()->SetBool("Auto save", false);
    Window->NewBQ();
    ASSERT_TRUE(ActivePosudek());
    // unnamed: Save asks for a name through the save dialog
    Choose(Docs() + "byt", 1);
    Window->Save();
    ASSERT_EQ(Files->FileRequests().size(), 1u);
    EXPECT_TRUE(Files->FileRequests()[0].Save);
    EXPECT_EQ(Files->FileRequests()[0].Title, QStringLiteral("Uložit odhad"));
    const std::string path = Docs() + "byt.pos";
    EXPECT_TRUE(fs::exists(path));
    ActivePosudek()->TryClose();
    QCoreApplication::processEvents();
    fs::copy_file(path, Docs() + "byt.bak");

    // another program holds the file: the second copy opens read-only
    {
        testsupport::LockHolder other(path);
        ASSERT_TRUE(other.Holding());
        Boxes.clear();
        Choose(path, 1);
        Window->Open();
        ASSERT_TRUE(ActivePosudek());
        EXPECT_TRUE(ActivePosudek()->Review()->ReadOnly);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, "Soubor nelze otevřít pro zápis, bude otevřen pro čtení");
        ActivePosudek()->TryClose();
        QCoreApplication::processEvents();
    }

    // the backup through filter entry 4: read-only with the notice; Save refuses, Save As writes
    Boxes.clear();
    Choose(Docs() + "byt.bak", 4);
    Window->Open();
    ASSERT_TRUE(ActivePosudek());
    TQXReview *review = ActivePosudek()->Review();
    EXPECT_TRUE(review->ReadOnly);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Upozornění!");
    EXPECT_EQ(Boxes[0].Text.rfind("Otevíráte záložní kopii!", 0), 0u);
    Boxes.clear();
    Window->Save();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Soubor je otevřen pouze pro čtení,\r\nproto jej nelze uložit pod stejným názvem.\r\n"
                             "Pro uložení zvolte nabídku \"Uložit jako\".\r\n");
    Choose(Docs() + "obnova.pos", 1);
    Window->SaveAs();
    EXPECT_FALSE(review->ReadOnly);
    EXPECT_TRUE(fs::exists(Docs() + "obnova.pos"));
    // a backup opened through entry 1 is an ordinary appraisal
    ActivePosudek()->TryClose();
    QCoreApplication::processEvents();
    Choose(Docs() + "byt.bak", 1);
    Window->Open();
    ASSERT_TRUE(ActivePosudek());
    EXPECT_FALSE(ActivePosudek()->Review()->ReadOnly);
}

// Closing a changed appraisal whose save fails (another program holds the chosen file): the
// reason is shown and the window stays open with its data. The failure used to leave the close
// through the window system's frames, which let go of none of their guards.
TEST_F(DocumentFlowTest, ACloseWhoseSaveFailsSaysWhyAndKeepsTheWindow)
{
    Program()->SetBool("Auto save", false);
    Window->NewBQ();
    TFPosudek *window = ActivePosudek();
    ASSERT_TRUE(window);
    Edit(window, 3000);
    const std::string path = Docs() + "drzeny.pos";
    std::ofstream(path, std::ios::binary) << "cizi";
    testsupport::LockHolder other(path);
    ASSERT_TRUE(other.Holding());
    Boxes.clear();
    Answers = {IDYES};
    Choose(path, 1);
    EXPECT_NO_THROW(window->TryClose());
    QCoreApplication::processEvents();
    EXPECT_EQ(Status().GetDocumentCount(), 1);
    ASSERT_EQ(ActivePosudek(), window);
    EXPECT_FALSE(window->Review()->Saved);
    EXPECT_EQ(window->Review()->Data.GetDouble("Cena"), 3000);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[1].Text.find("nelze uložit: Proces nemůže získat přístup k souboru"), std::string::npos)
        << Boxes[1].Text;
}

// The main window goes while one text document is active and another waits behind it: as the
// first goes, the focus passes to the second's rich text, whose edit reached the main window
// that was going and its active window, which was gone.
TEST_F(DocumentFlowTest, TheMainWindowGoesWithATextBehindTheActiveOne)
{
    QApplication::setActiveWindow(Window.get());
    TFTextEditor *first = NewText("{\\rtf1\\ansi Prvni\\par}");
    ASSERT_TRUE(first);
    ASSERT_TRUE(NewText("{\\rtf1\\ansi Druhy\\par}"));
    const QList<QMdiSubWindow *> tiles = Window->MdiArea()->subWindowList();
    ASSERT_EQ(tiles.size(), 2);
    Window->MdiArea()->setActiveSubWindow(tiles[0]);
    first->findChild<TQXRichText *>()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(dynamic_cast<TFTextEditor *>(Status().ActiveWindow()), first);
    Window.reset();
    // the fixture closes a main window of its own
    Window = std::make_unique<TFMainWindow>();
}

// A report's text outlives the appraisal it was made from: once the appraisal is closed, the
// text names no appraisal (the bank's package of the text read the freed appraisal).
TEST_F(DocumentFlowTest, AReportLetsGoOfItsAppraisalWhenTheAppraisalCloses)
{
    Program()->SetBool("Auto save", false);
    Window->NewBQ();
    TFPosudek *window = ActivePosudek();
    ASSERT_TRUE(window);
    TQXReview *review = window->Review();
    review->Saved = true;
    TFTextEditor *text = NewText("{\\rtf1\\ansi Zprava\\par}");
    ASSERT_TRUE(text);
    auto *report = dynamic_cast<TQXTextDocument *>(Status().ActiveDocument());
    ASSERT_TRUE(report);
    report->SourceReview = review;
    window->TryClose();
    QCoreApplication::processEvents();
    ASSERT_EQ(Status().GetDocumentCount(), 1);
    EXPECT_EQ(report->SourceReview, nullptr);
}

TEST_F(DocumentFlowTest, NewDocumentDialogCorrectsNamesAndRefusesBadFolders)
{
    Program()->SetBool("Auto save", true);
    Program()->SetBool("Required name", true);
    // "a/b": Yes corrects it to a-b and the dialog stays; OK then takes a-b.pos
    Answers = {IDYES};
    QTimer::singleShot(0, [] {
        auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->NameEdit()->setText(QStringLiteral("a/b"));
        dialog->OKButtonClick();
        EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("a-b"));
        EXPECT_TRUE(dialog->isVisible());
        dialog->OKButtonClick();
    });
    Window->NewBQ();
    ASSERT_TRUE(ActivePosudek());
    EXPECT_EQ(QXToUtf8(ActivePosudek()->Review()->FileName), Docs() + "a-b.pos");

    // the proposed folder is made on first use
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", (Docs() + "nova/").c_str());
    QTimer::singleShot(0, [] {
        auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->NameEdit()->setText(QStringLiteral("prvni"));
        dialog->OKButtonClick();
    });
    Window->NewBQ();
    ASSERT_TRUE(ActivePosudek());
    EXPECT_EQ(QXToUtf8(ActivePosudek()->Review()->FileName), Docs() + "nova/prvni.pos");
    const int documents = Status().GetDocumentCount();

    // an empty name keeps the dialog; a folder that cannot be made ends the command
    Boxes.clear();
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", (Docs() + "chybi/hloubeji").c_str());
    QTimer::singleShot(0, [] {
        auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->OKButtonClick();
        dialog->NameEdit()->setText(QStringLiteral("x"));
        dialog->OKButtonClick();
    });
    Window->NewBQ();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text, "Musí být vyplněn název souboru.");
    EXPECT_EQ(Boxes[1].Text, "Neplatná cesta souboru!");
    EXPECT_EQ(Status().GetDocumentCount(), documents);
}

TEST_F(DocumentFlowTest, ClosingTheMainWindowAsksOnceForAllAppraisals)
{
    Program()->SetBool("Auto save", true);
    Program()->SetBool("Required name", true);
    for (const char *name : {"prvni", "druhy"}) {
        AnswerNewDialog(QString::fromLatin1(name));
        Window->NewBQ();
        Edit(ActivePosudek(), 10);
    }
    ASSERT_EQ(Status().GetNumDocWnd(), 2);
    // No leaves every window open
    Answers = {IDNO};
    EXPECT_FALSE(Window->close());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Chcete opravdu zavřít aplikaci Valmero a s ní všechny rozpracované odhady?\r\n\r\n"
                             "Data všech odhadů budou automaticky uložena.\r\n");
    EXPECT_EQ(Status().GetNumDocWnd(), 2);
    // Yes: one question, named documents saved without asking, every window closed
    Boxes.clear();
    Answers = {IDYES};
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Status().GetNumDocWnd(), 0);
    EXPECT_TRUE(fs::exists(Docs() + "prvni.bak"));
    EXPECT_TRUE(fs::exists(Docs() + "druhy.bak"));
}

TEST_F(DocumentFlowTest, PagesFillTheirAreaAndScrollOnlyBeyondTheirDesign)
{
    Program()->SetBool("Required name", false);
    Window->NewBQ();
    TFPosudek *posudek = ActivePosudek();
    ASSERT_TRUE(posudek);
    QWidget *page = posudek->CurrentPage();
    ASSERT_TRUE(page);
    const QSize design(300, 60);  // the test page's own size
    // the page lies in the scroll box client, inside the box's viewport
    auto *area = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget()->parentWidget());
    ASSERT_TRUE(area);
    for (const QSize &window : {QSize(900, 700), QSize(1200, 900), QSize(200, 150)}) {
        posudek->resize(window);
        QApplication::processEvents();
        const QSize viewport = area->viewport()->size();
        EXPECT_EQ(page->size(), design.expandedTo(viewport)) << window.width();
        EXPECT_EQ(area->widget()->size(), page->size()) << window.width();
    }
}

TEST_F(DocumentFlowTest, RemainingAppraisalKeepsTheWholeAreaWhenAnotherWindowCloses)
{
    Program()->SetBool("Required name", false);
    Window->NewBQ();
    TFPosudek *first = ActivePosudek();
    ASSERT_TRUE(first);
    auto *frame = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    ASSERT_TRUE(frame);
    const auto area = [this] { return Window->MdiArea()->viewport()->size(); };
    const auto fillsTheArea = [&](const char *after) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame->isVisible()) << after;
        EXPECT_TRUE(frame->isMaximized()) << after;
        EXPECT_EQ(frame->size(), area()) << after << ": " << frame->width() << " x " << frame->height();
    };
    fillsTheArea("opening");

    // a second appraisal, closed
    Window->NewBQ();
    TFPosudek *second = ActivePosudek();
    ASSERT_TRUE(second && second != first);
    QCoreApplication::processEvents();
    auto *secondFrame = qobject_cast<QMdiSubWindow *>(second->parentWidget());
    ASSERT_TRUE(secondFrame);
    EXPECT_TRUE(secondFrame->isMaximized()) << "a new window opens maximised";
    EXPECT_EQ(secondFrame->size(), area());
    second->Review()->Saved = true;
    second->TryClose();
    fillsTheArea("the second appraisal closed");

    // an object window of the first, closed with "OK-Zavřít"
    TQXObject *object = AddBuildingObject(*first->Review());
    TFObjekt *objekt = OpenObjectWindow(object, first);
    ASSERT_TRUE(objekt);
    Q_EMIT objekt->SideBar()->itemClicked(objekt->SideBar()->item(0));
    fillsTheArea("the object window closed");

    // restored, the window keeps most of the area
    frame->showNormal();
    QCoreApplication::processEvents();
    EXPECT_GE(frame->width(), area().width() / 2);
    EXPECT_GE(frame->height(), area().height() / 2);
}

// Every window "Okno" lists has its caption: an object without a name takes its section's, a
// typed name takes over and an erased one gives the section's back.
TEST_F(DocumentFlowTest, EveryWindowOfTheWindowMenuHasItsCaption)
{
    Program()->SetBool("Required name", false);
    Window->NewBQ();
    TFPosudek *posudek = ActivePosudek();
    ASSERT_TRUE(posudek);
    TQXObject *object = AddBuildingObject(*posudek->Review());
    TFObjekt *objekt = OpenObjectWindow(object, posudek);
    ASSERT_TRUE(objekt);
    const auto listed = [this] {
        QMenu *menu = Window->Menu(QStringLiteral("Okno1"));
        Q_EMIT menu->aboutToShow();
        std::vector<std::string> captions;
        const QList<QAction *> actions = menu->actions();
        for (int i = 4; i < actions.size(); ++i)
            if (!actions[i]->isSeparator())
                captions.push_back(actions[i]->text().toStdString());
        return captions;
    };
    EXPECT_EQ(objekt->windowTitle().toStdString(), "Objekty");
    std::vector<std::string> captions = listed();
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[1], "Objekty");
    for (const std::string &caption : captions)
        EXPECT_FALSE(caption.empty());

    const TQXString named = "Garáž"_cz, none;
    objekt->Header().Name->SetData(&named, sopUser);
    EXPECT_EQ(listed().at(1), "Garáž");
    objekt->Header().Name->SetData(&none, sopUser);
    EXPECT_EQ(objekt->windowTitle().toStdString(), "Objekty");
    EXPECT_EQ(listed().at(1), "Objekty");
}

// A command that fails halfway leaves the appraisal as it was before it: after the Czech
// message the document's stream form is the one from before the command, its page works on
// the restored data and a window opened on a replaced object is gone.
TEST_F(DocumentFlowTest, ACommandThatFailsHalfwayLeavesTheAppraisalAsItWas)
{
    // Qt's own frames are left by the exception without their clean-up: the few bytes of its
    // event bookkeeping stay, the price of a failed command instead of the program's end
    const testsupport::LeaksIgnored qtFrames;
    Program()->SetBool("Required name", false);
    Window->NewBQ();
    TFPosudek *posudek = ActivePosudek();
    ASSERT_TRUE(posudek);
    TQXReview *review = posudek->Review();
    const auto streamForm = [review] {
        TMemoryStream stream;
        review->Write(stream);
        return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
    };
    const auto addObject = [review](const char *name) {
        auto *object = new TQXObject;
        object->Review = review;
        object->SetSection(TQXRegReviewHierarchy::FindSection("APP_TEST_OBJEKTY"));
        object->Data.SetString("Name", name);
        review->Objects()->Insert(object);
        return object;
    };
    addObject("Dum");
    Edit(posudek, 1000);
    review->Saved = true;

    // what a command does before it fails: changes values, adds and removes objects
    const auto halfway = [review, addObject] {
        review->Data.SetDouble("Cena", 777);
        addObject("Garaz");
        review->Objects()->Remove(uint16_t{0});
        throw EQXException("Seznam nemůže mít více než 65535 prvků"_cz);
    };
    const auto beforeAnything = [] { throw std::runtime_error("chyba"); };

    // a button on the page, clicked
    const auto pageButton = [this](const std::function<void()> &command) {
        QWidget *page = ActivePosudek()->CurrentPage();
        auto *button = new QPushButton(QStringLiteral("Načíst"), page);
        QObject::connect(button, &QPushButton::clicked, command);
        button->show();
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // an entry of the page's context menu, chosen by the keyboard
    const auto pageMenu = [this](const std::function<void()> &command) {
        // the page's own: it goes with the page
        const QPointer<QMenu> menu = new QMenu(ActivePosudek()->CurrentPage());
        QAction *entry = menu->addAction(QStringLiteral("Vložit"));
        QObject::connect(entry, &QAction::triggered, command);
        menu->popup(QPoint(10, 10));
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
        delete menu.data();
    };
    // a command of the main window's menu
    const auto menuCommand = [this](const std::function<void()> &command) {
        Window->SetHandler(QStringLiteral("CreateForKRTClick"), command);
        Window->Action(QStringLiteral("CreateForKRT"))->trigger();
    };
    struct FailingCommand {
        const char *Name;
        std::function<void(const std::function<void()> &)> Run;
        std::function<void()> Command;
        bool Changes;
    } cases[] = {
        {"page button", pageButton, halfway, true},
        {"page context menu", pageMenu, halfway, true},
        {"main menu", menuCommand, halfway, true},
        {"page button failing before any change", pageButton, beforeAnything, false},
    };
    for (const FailingCommand &c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        TQXObject *object = review->GetObject(0);
        ASSERT_TRUE(object);
        QPointer<TFObjekt> objekt = OpenObjectWindow(object, posudek);
        Status().ChangeActiveWnd(posudek);
        const std::string before = streamForm();
        const QPointer<QWidget> page = posudek->CurrentPage();

        c.Run(c.Command);
        QCoreApplication::processEvents();

        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Caption, "Nastala výjimka");
        EXPECT_EQ(streamForm(), before);
        EXPECT_TRUE(review->Saved);
        ASSERT_EQ(review->GetObjectCount(), 1);
        EXPECT_EQ(review->Data.GetDouble("Cena"), 1000);
        if (c.Changes) {
            // the page and the object window pointed into what was replaced (a window that
            // heard its object go closed itself and is freed with the next deferred deletion)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(objekt.isNull());
            EXPECT_TRUE(page.isNull());
        } else {
            // nothing changed: nothing is rebuilt
            EXPECT_EQ(review->GetObject(0), object);
            EXPECT_EQ(posudek->CurrentPage(), page.data());
            delete objekt.data();
        }
        // the page shown is the one shown before, on the restored data: an edit takes
        ASSERT_TRUE(posudek->CurrentPage());
        Edit(posudek, 1000);
        EXPECT_EQ(review->Data.GetDouble("Cena"), 1000);
        review->Saved = true;
    }
}

namespace {
QWidget *gFeatureWindow = nullptr;
TQXReview *gFeatureReview = nullptr;
TQXMethod *gFeatureMethod = nullptr;
}  // namespace

// A feature's window that edits one object of another document answers for the frames inside
// it, nearer than the document window it sits in; without its entries the document window
// answers.
TEST_F(DocumentFlowTest, FrameContextAsksTheFeaturesWindowsFirst)
{
    Program()->SetBool("Required name", false);
    Window->NewBQ();
    TFPosudek *other = ActivePosudek();
    Window->NewBQ();
    TFPosudek *posudek = ActivePosudek();
    ASSERT_TRUE(other && posudek && other != posudek);
    TQXMethod method;
    auto *featureWindow = new QWidget(posudek);
    auto *frame = new QWidget(new QWidget(featureWindow));
    EXPECT_EQ(FrameOwnerReview(frame), posudek->Review());
    {
        testsupport::HookGuard hooks;
        gFeatureWindow = featureWindow;
        gFeatureReview = other->Review();
        gFeatureMethod = &method;
        AddOnce<TShownReviewProc>(ShellRegistry().ShownReviews, [](QWidget *w) {
            return w == gFeatureWindow ? gFeatureReview : nullptr;
        });
        AddOnce<TShownMethodProc>(ShellRegistry().ShownMethods, [](QWidget *w) {
            return w == gFeatureWindow ? gFeatureMethod : nullptr;
        });
        EXPECT_EQ(FrameOwnerReview(frame), other->Review());
        EXPECT_EQ(FrameHostMethod(frame), &method);
        // the document window above it answers for itself
        EXPECT_EQ(FrameHostMethod(posudek), ShownMethod(posudek));
    }
    EXPECT_EQ(FrameOwnerReview(frame), posudek->Review());
    EXPECT_EQ(FrameHostMethod(frame), ShownMethod(posudek));
    delete featureWindow;
}

TEST_F(DocumentFlowTest, ObjectWindowRecomputesItsMethodAndValuesIt)
{
    Program()->SetBool("Required name", false);  // "Auto save" on alone: no dialog
    Window->NewBQ();
    TFPosudek *posudek = ActivePosudek();
    ASSERT_TRUE(posudek);
    TQXReview *review = posudek->Review();
    auto *object = new TQXObject;
    object->Review = review;
    object->SetSection(TQXRegReviewHierarchy::FindSection("APP_TEST_OBJEKTY"));
    object->Data.SetString("Name", "Rodinný dům"_cz);
    review->Objects()->Insert(object);
    ASSERT_EQ(object->GetMethodCount(), 1);

    review->Saved = true;
    TFObjekt *objekt = OpenObjectWindow(object, posudek);
    // opening the window is no change of the document
    EXPECT_TRUE(review->Saved);
    EXPECT_EQ(Status().ActiveWindow(), objekt);
    EXPECT_EQ(objekt->windowTitle(), ToQString("Rodinný dům"_cz));
    EXPECT_EQ(objekt->GetMethod(), object->GetMethod(0));
    ASSERT_TRUE(objekt->MainFrame());
    // the header: name, part, method and variant of the object's data
    const TObjectHeader &header = objekt->Header();
    ASSERT_TRUE(header.Frame);
    EXPECT_TRUE(header.Frame->isVisible());
    EXPECT_EQ(header.Name->text(), ToQString("Rodinný dům"_cz));
    EXPECT_EQ(header.Method->text(), ToQString("Věcná hodnota"_cz));
    EXPECT_EQ(header.Variant->text(), ToQString("Dům"_cz));
    EXPECT_TRUE(header.Variant->isVisible());
    ASSERT_TRUE(header.Part->Params());
    EXPECT_EQ(header.Part->Params()[0].id, 0xABCD);  // an appraisal without parts
    EXPECT_STREQ(header.Part->Params()[0].text, "Pro všechny části"_cz);
    // a mandatory method is always used: its box is hidden and ticked
    EXPECT_FALSE(header.Used->isVisible());
    EXPECT_TRUE(object->Data.GetBool("Is used"));
    EXPECT_EQ(FrameOwnerReview(objekt->MainFrame()), review);
    EXPECT_EQ(FrameOwnerReview(posudek->CurrentPage()), review);
    EXPECT_EQ(FrameOwnerReview(Window.get()), nullptr);
    EXPECT_EQ(FrameHostMethod(objekt->MainFrame()), objekt->GetMethod());

    // the header writes back: another variant switches the method and rebuilds the frame,
    // a new name renames the object and the window
    // the old frame is watched, not its address: a freed frame's address may come back
    const QPointer<QWidget> frameBefore = objekt->MainFrame();
    header.Variant->Choose(1);
    EXPECT_EQ(object->GetMethod(0)->Variant->Id, TQXString("APP_TEST_CHATA"));
    EXPECT_EQ(object->Data.GetWord("Variant index"), 1);
    EXPECT_EQ(header.Variant->text(), QStringLiteral("Chata"));
    ASSERT_TRUE(objekt->MainFrame());
    EXPECT_TRUE(frameBefore.isNull());
    EXPECT_TRUE(objekt->MainFrame()->isVisible());
    EXPECT_FALSE(review->Saved);
    header.Variant->Choose(0);
    EXPECT_EQ(object->GetMethod(0)->Variant->Id, TQXString("APP_TEST_DUM"));
    header.Part->Choose(0xABCD);
    EXPECT_EQ(object->Data.GetDword("Part index"), 0xABCDu);
    EXPECT_EQ(header.Part->text(), ToQString("Pro všechny části"_cz));
    TQXDataSeq summary;
    QTreeWidgetItem *row = summary.AddElementRow(object);
    int refreshed = 0;
    summary.OnUpdateItem = [&](TQXDataSeq *, QTreeWidgetItem *updated, void *) { refreshed += updated == row; };
    objekt->SetList(&summary);
    const TQXString renamed = "Rodinný dům č. 2"_cz;
    header.Name->SetData(&renamed, sopUser);
    EXPECT_EQ(object->Data.GetString("Name"), renamed);
    EXPECT_EQ(objekt->windowTitle(), ToQString(renamed));
    EXPECT_EQ(row->text(1), ToQString(renamed));
    if (const char *shots = std::getenv("VALMERO_SCREENSHOTS"))
        Window->grab().save(QString::fromUtf8(shots) + QStringLiteral("/object-header.png"));
    const TQXString name = "Rodinný dům"_cz;
    header.Name->SetData(&name, sopUser);

    // the object command is on while the object window is active
    Window->FormActivated();
    EXPECT_TRUE(Window->Action(QStringLiteral("MObject"))->isEnabled());

    Edit(objekt, 120);
    EXPECT_EQ(QuickValues.CC, 120000);
    EXPECT_EQ(PanelTexts(), "ZC = 60 000 Kč|CC = 120 000 Kč|");
    // pictures of the windows for a look by eye, when asked for
    if (const char *shots = std::getenv("VALMERO_SCREENSHOTS")) {
        Window->grab().save(QString::fromUtf8(shots) + QStringLiteral("/object.png"));
        posudek->ShowWindow();
        Edit(posudek, 1500);
        Window->grab().save(QString::fromUtf8(shots) + QStringLiteral("/appraisal.png"));
        objekt->ShowWindow();
        Status().ChangeActiveWnd(objekt);
    }

    // valuing the object: its variant's template composed into a text window
    testsupport::TempDir catalogue;
    reportfixture::InstallCatalogue(Window->QXReporter1(), catalogue, "Objekt Dum",
                                    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\n"
                                    "\\pard\\plain\\f0\\fs20 Objekt {\\v [Name]}: {\\v [Hodnota|0]} K\\'e8, "
                                    "{\\v [StavSB]}\\par\n\\pard\\plain {\\v endtemplate}\\par}");
    GetOptionsGroup(OG_PRINT)->SetInt32("Profil", 1);
    Boxes.clear();
    auto *report = dynamic_cast<TFTextEditor *>(Window->MObjectClick());
    ASSERT_TRUE(report) << QXToUtf8(Window->QXReporter1().LastError());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Status().ActiveWindow(), report);
    EXPECT_EQ(report->Editor()->toPlainText().trimmed().toStdString(), "Objekt Rodinný dům: 120 000 Kč, Ocenění");
    EXPECT_EQ(QuickValues.CC, 120000);
    if (const char *shots = std::getenv("VALMERO_SCREENSHOTS"))
        Window->grab().save(QString::fromUtf8(shots) + QStringLiteral("/object-report.png"));
    // a report is nothing of the user's: closing it asks nothing
    const int documents = Status().GetNumDocWnd();
    report->close();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Status().GetNumDocWnd(), documents - 1);
    Status().ChangeActiveWnd(objekt);

    // a check that warns: the warning, then the report
    objekt->GetMethod()->Data.SetDouble("Plocha", NAN);
    QuickValues.CC = 5;
    report = dynamic_cast<TFTextEditor *>(Window->MObjectClick());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Upozornění");
    EXPECT_NE(Boxes[0].Text.find("Není zadána plocha."), std::string::npos);
    EXPECT_TRUE(std::isnan(QuickValues.CC));
    ASSERT_TRUE(report);
    // its text was loaded into an editor that had the focus: still nothing to save
    report->close();
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Status().GetNumDocWnd(), documents - 1);
    Status().ChangeActiveWnd(objekt);

    // a check that finds an error: its box alone, no computation, no window
    objekt->GetMethod()->Data.SetDouble("Plocha", -1);
    Boxes.clear();
    QuickValues.CC = 5;
    const int before = Status().GetNumDocWnd();
    EXPECT_EQ(Window->MObjectClick(), nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Chyba");
    EXPECT_EQ(Boxes[0].Text.rfind("Nelze zobrazit výpočet objektu. ", 0), 0u) << Boxes[0].Text;
    EXPECT_EQ(QuickValues.CC, 5);
    EXPECT_EQ(Status().GetNumDocWnd(), before);
    objekt->GetMethod()->Data.SetDouble("Plocha", 120);

    // the appraisal window on a page without an object: the command says so and values nothing
    Status().ChangeActiveWnd(posudek);
    Boxes.clear();
    EXPECT_EQ(Window->MObjectClick(), nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text.rfind("Aktivní okno nezobrazuje žádný oceňovaný objekt.", 0), 0u) << Boxes[0].Text;
    Boxes.clear();

    // "OK-Zavřít" runs the close query and refreshes the summary row that opened the window
    Status().ChangeActiveWnd(objekt);
    QPointer<TFObjekt> closing = objekt;
    Q_EMIT objekt->SideBar()->itemClicked(objekt->SideBar()->item(0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(!closing || !closing->isVisible());
}

// ---- what the status bar shows of an opened appraisal --------------------------------------------

// A methodology whose summary derives the income value from an input item; an older program
// stored the summary item with the file.
namespace stale {

inline DataItem ReviewItems[] = {
    {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Zdroj", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Vynosova SS", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Obvykla cena SS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Vecna celkem SS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Vecna celkem BS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Porovnavaci SS", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Cena pozemku", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Plocha pozemku", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Rozestavenost", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {},
};

TQXComponent *SourcePage(TQXComponent *owner, TQXComponent *)
{
    return CreateFrame<apptest::TestFrame>(dynamic_cast<QWidget *>(owner), "Zdroj");
}

double PrepareData(TQXReview *review, TQXDataObject *&)
{
    review->Data.SetDouble("Vynosova SS", 10 * review->Data.GetDouble("Zdroj"));
    return 0;
}

TQXMReview *Methodology()
{
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("APP_TEST_STALE"))
        return found;
    // kept to the end of the process: the registry frees its methodologies after statics
    static auto *cls = new TQXDataClass("DC_APP_TEST_STALE", 0, ReviewItems, 0, nullptr);
    TQXDataClass::RegisterDataClass(cls);
    auto *m = new TQXMReview(257, "APP_TEST_STALE", "Zastaralý"_cz, "", &PrepareData, nullptr);
    m->DataClass = cls;
    m->DefaultData = std::make_unique<TQXDataClassObject>(cls);
    TQXReviewInterfaceItem page;
    page.Key = 1;
    page.Caption = "Zdroj";
    page.CreatePage = &SourcePage;
    m->InterfaceItems.push_back(page);
    return m;
}

}  // namespace stale

// Opened on every road, the status bar shows the summary computed from the file, not the
// figure an older program stored with it; opening is no edit: closing asks nothing.
TEST_F(DocumentFlowTest, OpenedAppraisalShowsWhatItComputes)
{
    stale::Methodology();
    InstallReviewWindows();
    Program()->SetBool("Auto save", false);
    const std::string path = Docs() + "stary.pos";
    {
        TQXReview stored(stale::Methodology());
        stored.Data.SetDouble("Zdroj", 100);
        stored.Data.SetDouble("Vynosova SS", 5);
        stored.WriteToFile(Utf8ToQX(path));
    }
    const struct {
        const char *Road;
        std::function<void()> Open;
    } roads[] = {
        {"Otevřít", [&] {
             Choose(path, 1);
             Window->Open();
         }},
        {"recent file", [&] {
             Status().AddMRUItem(Utf8ToQX(path));
             Window->RebuildMRUItems();
             Window->Action(QStringLiteral("MRUItem1"))->trigger();
         }},
        // the command line and a second start hand the path over alike
        {"handed over", [&] { OpenDocumentPath(*Window, QString::fromStdString("\"" + path + "\"")); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.Road);
        road.Open();
        QCoreApplication::processEvents();
        auto *bar = dynamic_cast<TFPosudekBar *>(ActivePosudek());
        ASSERT_TRUE(bar);
        TQXReview *review = bar->Review();
        EXPECT_NE(PanelTexts().find("Vynos = 1 000 Kč|"), std::string::npos) << PanelTexts();
        EXPECT_TRUE(review->Saved);

        Boxes.clear();
        bar->TryClose();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Boxes.empty()) << Boxes.front().Text;
        EXPECT_EQ(Status().GetDocumentCount(), 0);
    }
}

// ---- new text and photo documents ------------------------------------------------------------

// "Otevřít": a file whose name says another kind than the chosen filter entry opens as what
// its name says (a text picked while appraisals were listed was read as an appraisal and
// refused with a class-version error); a name of no listed kind follows the entry.
TEST_F(DocumentFlowTest, OpenTakesTheKindTheFileNameSays)
{
    Program()->SetBool("Auto save", false);
    Window->NewBQ();
    ASSERT_TRUE(ActivePosudek());
    Choose(Docs() + "dum", 1);
    Window->Save();
    ActivePosudek()->TryClose();
    QCoreApplication::processEvents();
    std::ofstream(Docs() + "Zprava.RTF", std::ios::binary) << "{\\rtf1\\ansi Zprava\\par}";
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Docs() + "foto.png")));
    const struct {
        const char *File;
        int Entry;
        const char *Kind;
    } cases[] = {
        {"Zprava.RTF", 1, "text"}, {"foto.png", 1, "photo"}, {"dum.pos", 2, "appraisal"}, {"Zprava.RTF", 2, "text"},
    };
    for (const auto &c : cases) {
        Boxes.clear();
        Choose(Docs() + c.File, c.Entry);
        Window->Open();
        QCoreApplication::processEvents();
        TQXAppWindow *shown = Status().ActiveWindow();
        const std::string kind = dynamic_cast<TFTextEditor *>(shown)        ? "text"
                                 : dynamic_cast<TFFotoEditorMDI *>(shown)   ? "photo"
                                 : dynamic_cast<TFPosudek *>(shown)         ? "appraisal"
                                                                            : "none";
        EXPECT_EQ(kind, c.Kind) << c.File << " " << c.Entry;
        EXPECT_TRUE(Boxes.empty()) << c.File << ": " << (Boxes.empty() ? "" : Boxes[0].Text);
        apptest::CloseDocumentWindows(*Window);
    }
}

// A text file of too many paragraphs (empty lines, bare \\par's) opens no window: one box names
// the file and the bound, in the time a file at the bound takes.
TEST_F(DocumentFlowTest, TextFilesOfTooManyParagraphsAreRefused)
{
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i <= 100000; ++i)
        rtf += "\\par";
    const struct {
        const char *File;
        std::string Bytes;
    } cases[] = {
        {"radky.rtf", std::string(8u << 20, '\n')},
        {"odstavce.rtf", rtf + "}"},
    };
    for (const auto &c : cases) {
        std::ofstream(Docs() + c.File, std::ios::binary) << c.Bytes;
        Boxes.clear();
        Choose(Docs() + c.File);
        Window->Open();
        QCoreApplication::processEvents();
        EXPECT_EQ(dynamic_cast<TFTextEditor *>(Status().ActiveWindow()), nullptr) << c.File;
        EXPECT_EQ(Status().GetDocumentCount(), 0) << c.File;
        ASSERT_EQ(Boxes.size(), 1u) << c.File;
        EXPECT_EQ(Boxes[0].Text, "Soubor " + Docs() + c.File +
                                     " je poškozený nebo neúplný (dokument má více než 100 000 odstavců).");
    }
}

TEST_F(DocumentFlowTest, NewTextAndPhotoDocumentsOpenInTheirWindows)
{
    // both text items (F4 too) open an empty text document, numbered captions
    Window->Action(QStringLiteral("BNewDoc"))->trigger();
    auto *first = dynamic_cast<TFTextEditor *>(Status().ActiveWindow());
    ASSERT_TRUE(first);
    EXPECT_TRUE(dynamic_cast<TQXTextDocument *>(Status().ActiveDocument()));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->IsReadOnly());
    // a text takes the whole work area
    auto *frame = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isMaximized());
    Window->Action(QStringLiteral("Textoveditor1"))->trigger();
    auto *second = dynamic_cast<TFTextEditor *>(Status().ActiveWindow());
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    const std::string prefix = "Textový dokument - Nepojmenovaný ";
    EXPECT_EQ(QXToUtf8(first->GetCaption()).rfind(prefix, 0), 0u) << QXToUtf8(first->GetCaption());
    EXPECT_EQ(QXToUtf8(second->GetCaption()).rfind(prefix, 0), 0u);
    EXPECT_NE(first->GetCaption(), second->GetCaption());
    EXPECT_EQ(Status().GetNumDocWnd(), 2);

    // the photo editor asks for the picture and shows it
    const std::string picture = Docs() + "zahrada.png";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    Choose(picture);
    Files->ForgetAsked();
    Window->Action(QStringLiteral("FotoEditor1"))->trigger();
    auto *photo = dynamic_cast<TFFotoEditorMDI *>(Status().ActiveWindow());
    ASSERT_TRUE(photo);
    ASSERT_EQ(Files->FileRequests().size(), 1u);
    EXPECT_EQ(Files->FileRequests()[0].Title, QString::fromUtf8("Vložit obrázek"));
    EXPECT_TRUE(Files->FileRequests()[0].Filter.startsWith(QStringLiteral("All (")));
    EXPECT_TRUE(Files->FileRequests()[0].Filter.contains(QStringLiteral("|*.png|")));
    EXPECT_TRUE(photo->HasPicture());
    EXPECT_EQ(QXToUtf8(photo->GetCaption()).rfind("Obrázek, fotografie - ", 0), 0u);
    EXPECT_NE(QXToUtf8(photo->GetCaption()).find("zahrada.png"), std::string::npos);
    auto *doc = dynamic_cast<TQXFotoDocument *>(Status().ActiveDocument());
    ASSERT_TRUE(doc);
    EXPECT_EQ(DetectPictureFormat(doc->Picture), TPictureFormat::Png);

    // a cancelled picture dialog leaves an empty window
    Files->Cancel();
    Window->Action(QStringLiteral("FotoEditor1"))->trigger();
    auto *empty = dynamic_cast<TFFotoEditorMDI *>(Status().ActiveWindow());
    ASSERT_TRUE(empty);
    EXPECT_NE(empty, photo);
    EXPECT_FALSE(empty->HasPicture());
    EXPECT_EQ(QXToUtf8(empty->GetCaption()), "Obrázek, fotografie");
    // a window without a picture has nothing to save: autosave passes it by
    EXPECT_TRUE(Status().ActiveDocument()->ReadOnly);
    // the first autosave shows its notice, titled as a warning of the program
    struct TNoticeTitles : QObject {
        QStringList Titles;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (auto *notice = dynamic_cast<TFMessage *>(watched); notice && event->type() == QEvent::Hide)
                Titles << notice->windowTitle();
            return false;
        }
    } notices;
    qApp->installEventFilter(&notices);
    // while a selection list's menu is open no notice shows over it
    Globals->PopupMenuActive = true;
    GetOptionsGroup(OG_PROGRAM)->SetDword("Last Save Time", 0xFFFFFFFFu);
    EXPECT_NO_THROW(Window->AutoSave());
    Status().WaitForAutoSave();
    Globals->PopupMenuActive = false;
    EXPECT_TRUE(notices.Titles.isEmpty());
    GetOptionsGroup(OG_PROGRAM)->SetDword("Last Save Time", 0xFFFFFFFFu);
    EXPECT_NO_THROW(Window->AutoSave());
    Status().WaitForAutoSave();
    qApp->removeEventFilter(&notices);
    EXPECT_EQ(notices.Titles, QStringList{QString::fromUtf8("Upozornění programu Valmero")});
    EXPECT_EQ(Status().GetNumDocWnd(), 4);
    empty->close();
    EXPECT_EQ(Status().GetNumDocWnd(), 3);

    // the editor's "Ok" writes the edited picture to the document's file and closes
    const int frames = Window->MdiArea()->subWindowList().size();
    photo->FotoEditor->GrayButtonClick();
    photo->FotoEditor->SaveButton->click();
    EXPECT_EQ(Status().GetNumDocWnd(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window->MdiArea()->subWindowList().size(), frames - 1); // no empty frame left
    const QImage written(QString::fromStdString(picture));
    ASSERT_EQ(written.size(), QSize(40, 30));
    EXPECT_TRUE(written.allGray());
}

// Ctrl+F4 and Ctrl+W close the text document whose text holds the focus, also where the
// platform binds neither to the window's own close command (X11 binds Ctrl+W alone).
TEST_F(DocumentFlowTest, CtrlF4AndCtrlWCloseTheWindowWhateverThePlatformBinds)
{
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_F4, Qt::CTRL | Qt::Key_W}) {
        Window->Action(QStringLiteral("BNewDoc"))->trigger();
        auto *text = dynamic_cast<TFTextEditor *>(Status().ActiveWindow());
        ASSERT_TRUE(text);
        auto *frame = qobject_cast<QMdiSubWindow *>(text->parentWidget());
        ASSERT_TRUE(frame);
        // the platform's keys taken from the window's own command
        if (QMenu *menu = frame->systemMenu())
            for (QAction *a : menu->actions())
                a->setShortcuts(QList<QKeySequence>());
        auto *rich = text->findChild<TQXRichText *>();
        ASSERT_TRUE(rich);
        QApplication::setActiveWindow(Window.get());
        rich->setFocus();
        const QPointer<QMdiSubWindow> watched(frame);
        Answers.push_back(IDNO); // not saved when asked
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!watched || !watched->isVisible()) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(Status().GetNumDocWnd(), 0);
}

// A text window that closed waits for its deletion; the work area may hand the activation to it
// meanwhile. It must not become the active window: its document is gone, and once the window is
// deleted the status bar would read a window that no longer exists.
TEST_F(DocumentFlowTest, AClosedTextWindowIsNotMadeActiveAgain)
{
    Window->Action(QStringLiteral("BNewDoc"))->trigger();
    QPointer<TFTextEditor> closed = dynamic_cast<TFTextEditor *>(Status().ActiveWindow());
    Window->Action(QStringLiteral("BNewDoc"))->trigger();
    auto *open = dynamic_cast<TFTextEditor *>(Status().ActiveWindow());
    ASSERT_TRUE(closed && open);
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(closed->parentWidget());
    ASSERT_TRUE(frame);
    Answers.push_back(IDNO);  // not saved when asked
    ASSERT_TRUE(frame->close());
    ASSERT_TRUE(closed && frame);  // deleted later
    Q_EMIT Window->MdiArea()->subWindowActivated(frame);
    EXPECT_NE(Status().ActiveWindow(), static_cast<TQXAppWindow *>(closed.data()));
    EXPECT_EQ(Status().GetNumDocWnd(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

// ---- the status bar's tool panels ----------------------------------------------------------------

TEST_F(DocumentFlowTest, ToolPanelsFollowTheRichTextAndSwitchItsView)
{
    QWidget host;
    auto *rich = new TQXRichText(&host);
    auto *plain = new TQXStringEdit(&host, "");
    Globals->EditedHook(rich);
    ASSERT_EQ(Window->ActiveRichText(), rich);
    EXPECT_EQ(QuickValues.Requested & QV_TOOL_PANELS, static_cast<uint64_t>(QV_TOOL_PANELS));
    const std::vector<TStatusPanel> &panels = Window->QuickValuesBar()->Panels();
    ASSERT_GE(panels.size(), 2u);
    EXPECT_EQ(panels[0].Kind, TStatusPanelKind::PageLayout);
    EXPECT_EQ(panels[1].Kind, TStatusPanelKind::FieldView);

    // clicks at bar positions: the layout zones on the strip, the field switch on its panel
    struct Case {
        int X;
        TWPLayoutMode Layout;
        uint8_t Option;
        TQXFieldViewMode Fields;
    };
    const Case cases[] = {
        {10, wplayNormal, 0, vmNames},      {25, wplayPageGap, 1, vmNames},
        {19, wplayPageGap, 1, vmNames},     // between two buttons: only a repaint
        {45, wplayFullLayout, 2, vmNames},  {36, wplayFullLayout, 2, vmNames},
        {60, wplayFullLayout, 2, vmValues}, {73, wplayFullLayout, 2, vmNames},
        {90, wplayFullLayout, 2, vmNames},  {3, wplayNormal, 0, vmNames},
    };
    for (const Case &c : cases) {
        Window->StatusBarClick(c.X);
        EXPECT_EQ(rich->GetLayoutMode(), c.Layout) << c.X;
        EXPECT_EQ(Program()->GetByte("Format stranky"), c.Option) << c.X;
        EXPECT_EQ(rich->GetFieldViewMode(), c.Fields) << c.X;
    }
    if (const char *shots = std::getenv("VALMERO_SCREENSHOTS"))
        Window->QuickValuesBar()->grab().save(QString::fromUtf8(shots) + QStringLiteral("/tool-panels.png"));
    // a real mouse click on the bar reaches the same place
    QTest::mouseClick(Window->QuickValuesBar(), Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(rich->GetLayoutMode(), wplayFullLayout);
    EXPECT_EQ(Program()->GetByte("Format stranky"), 2);

    // a plain edit takes the focus: the panels go and clicks do nothing
    Globals->ActiveHook(plain);
    EXPECT_EQ(Window->ActiveRichText(), nullptr);
    EXPECT_EQ(QuickValues.Requested & QV_TOOL_PANELS, 0u);
    Window->StatusBarClick(10);
    EXPECT_EQ(rich->GetLayoutMode(), wplayFullLayout);
    EXPECT_EQ(Program()->GetByte("Format stranky"), 2);
}

// ---- autosave and recovery after a kill ----------------------------------------------------

// The child of the kill test: a real main window with one unnamed appraisal, an edit, a forced
// autosave tick; then it waits to be killed.
TEST(AutoSaveRecoveryTest, DISABLED_ChildAutoSavesAndWaits)
{
    const char *root = std::getenv("VALMERO_RECOVERY_CHILD");
    if (!root)
        GTEST_SKIP();
    struct Child : DocumentFlowTest {
        explicit Child(const fs::path &r) : DocumentFlowTest(r) {}
        void TestBody() override {}
    } child{fs::path(root)};
    child.Program()->SetBool("Required name", false);
    child.Window->NewBQ();
    Child::Edit(child.ActivePosudek(), 4321);
    child.Window->AutoSave();  // the forced tick of the autosave timer
    child.Status().WaitForAutoSave();
    std::ofstream(fs::path(root) / "ready") << "1";
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(AutoSaveRecoveryTest, KilledProgramsAppraisalComesBackRecovered)
{
    testsupport::TempDir dir;
    ASSERT_EQ(testsupport::RunChildUntilReadyAndKill("AutoSaveRecoveryTest.DISABLED_ChildAutoSavesAndWaits",
                                                     "VALMERO_RECOVERY_CHILD", dir.Path()),
              "");

    // the next start reopens the copy
    struct Next : DocumentFlowTest {
        explicit Next(const fs::path &r) : DocumentFlowTest(r) {}
        void TestBody() override {}
    } next{dir.Path()};
    ASSERT_EQ(next.Status().GetDocumentCount(), 1);
    TFPosudek *recovered = next.ActivePosudek();
    ASSERT_TRUE(recovered);
    EXPECT_TRUE(recovered->windowTitle().endsWith(ToQString("(obnovený)"_cz))) << recovered->windowTitle().toStdString();
    EXPECT_EQ(recovered->Review()->Data.GetDouble("Cena"), 4321);
    EXPECT_FALSE(recovered->Review()->Saved);
}

}  // namespace
