// The program's dialogs answered by the scripted double (ScriptedDialogs): a user's errand from
// the lexicon's export to the text store, with every question, choice and message recorded in
// the order the user met them; and the double's own rules for what nobody scripted.
#include "FaultySystem.h"
#include "HookGuard.h"
#include "MLexikon.h"
#include "MZasobnik.h"
#include "ScriptedDialogs.h"

#include "Posudek.h"
#include "QXDialogs.h"
#include "RulesTestSupport.h"
#include "TestSupport.h"
#include "TextStore.h"

#include <QAction>
#include <QDialog>
#include <QTreeWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testsupport::AskedDialog;
using testsupport::DialogKind;

QTreeWidgetItem *NodeNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            if (tree->topLevelItem(i)->child(j)->text(0) == text)
                return tree->topLevelItem(i)->child(j);
    return nullptr;
}

// The lexicon's areas saved first into a folder that takes no new files (the message says so,
// nothing is written), then beside it; a text of the store kept after "Ne" and removed after
// "Ano"; the store then written into the refused folder as its editor goes, which says why.
TEST(DialogsFlowTest, ARefusedSaveADeleteQuestionAndAFileChoiceAreAnsweredAndRecorded)
{
    testsupport::HookGuard hooks;
    testsupport::TempDir dir;
    const fs::path refused = dir.Path() / "zamceno";
    fs::create_directory(refused);
    testsupport::FaultySystem system;
    system.ReadOnlyFolder = refused.string();
    testsupport::ScriptedDialogs dialogs;
    dialogs.TakeLibraryMessages();

    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    std::unique_ptr<TFLexikon> lexicon(TFLexikon::Instance(nullptr));
    dialogs.ChooseFile(QString::fromStdString((refused / "KUFull.txt").string()))
        .ChooseFile(QString::fromStdString((dir.Path() / "KUFull.txt").string()));
    lexicon->ExportAreas();
    EXPECT_FALSE(fs::exists(refused / "KUFull.txt"));
    lexicon->ExportAreas();
    EXPECT_TRUE(fs::exists(dir.Path() / "KUFull.txt"));
    lexicon.reset();

    LoadedTextStore(nullptr);  // the program's own load has happened
    ASSERT_TRUE(ZasobnikTextu().Load(dir.Path().string(), refused.string()));
    TZasobnikTextuItem garage;
    garage.Name = "Garaz";
    garage.Category = 9;
    garage.Body = "{\\rtf1\\ansi Garaz\\par}";
    ZasobnikTextu().AddText(garage);
    auto editor = std::make_unique<TFZasobnikEdit>();
    editor->FillTree(0);
    dialogs.Answer(IDNO).Answer(IDYES);
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *node = NodeNamed(editor->Tree, QStringLiteral("Garaz"));
        ASSERT_NE(node, nullptr) << i;
        editor->Tree->setCurrentItem(node);
        editor->DelText->trigger();
    }
    EXPECT_EQ(ZasobnikTextu().Count(), 0);
    editor.reset();
    ZasobnikTextu().Clear();

    const std::vector<AskedDialog> &asked = dialogs.Asked();
    ASSERT_EQ(asked.size(), 6u);
    // the save dialog proposes the export's name, twice
    for (size_t i : {0u, 2u}) {
        EXPECT_EQ(asked[i].Kind, DialogKind::File) << i;
        EXPECT_TRUE(asked[i].File.Save) << i;
        EXPECT_EQ(asked[i].File.FileName, QStringLiteral("KUFull.txt")) << i;
    }
    EXPECT_EQ(asked[0].Chosen, QString::fromStdString((refused / "KUFull.txt").string()));
    // the refusal as the library reports it, with the system's reason
    EXPECT_EQ(asked[1].Kind, DialogKind::Message);
    EXPECT_EQ(asked[1].Caption, QStringLiteral("Chyba"));
    EXPECT_EQ(asked[1].Flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(asked[1].Text.startsWith(QStringLiteral("Soubor ") +
                                         QString::fromStdString((refused / "KUFull.txt").string()) +
                                         QString::fromUtf8(" nelze vytvořit: ")))
        << asked[1].Text.toStdString();
    // the delete question, "Ne" then "Ano"
    for (size_t i : {3u, 4u}) {
        EXPECT_EQ(asked[i].Kind, DialogKind::Message) << i;
        EXPECT_EQ(asked[i].Flags & MB_TYPEMASK, unsigned(MB_YESNO)) << i;
        EXPECT_EQ(asked[i].Caption, QString::fromUtf8("Upozornění")) << i;
        EXPECT_EQ(asked[i].Text, QString::fromUtf8("Chystáte se odstranit položku - Garaz")) << i;
    }
    EXPECT_EQ(asked[3].Answer, IDNO);
    EXPECT_EQ(asked[4].Answer, IDYES);
    // the store written as the editor goes: refused, and said so
    EXPECT_EQ(asked[5].Kind, DialogKind::Message);
    EXPECT_EQ(asked[5].Caption, QStringLiteral("Chyba"));
    EXPECT_EQ(asked[5].Flags & MB_ICONMASK, unsigned(MB_ICONERROR));
    EXPECT_TRUE(asked[5].Text.contains(QString::fromStdString(refused.string()))) << asked[5].Text.toStdString();
    EXPECT_EQ(dialogs.Unused(), 0u);
}

// What nobody answered fails the test and is answered as cancelled, so a flow never waits for a
// box nobody sees; a notice needs no answer; a form of another kind is not the one scripted.
TEST(DialogsFlowTest, UnscriptedDialogsFailAndAreCancelled)
{
    testsupport::HookGuard hooks;
    testsupport::ScriptedDialogs dialogs;
    EXPECT_EQ(&Dialogs(), &dialogs);

    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = Dialogs().Message(nullptr, QStringLiteral("Dotaz"), QStringLiteral("Smazat?"),
                                                      MB_YESNO | MB_ICONQUESTION),
                            "a message nobody scripted: Dotaz: Smazat?");
    EXPECT_EQ(answer, IDNO);
    EXPECT_NONFATAL_FAILURE(answer = AskYesNoCancel(nullptr, QStringLiteral("Dotaz"), QStringLiteral("Uložit?")),
                            "nobody scripted");
    EXPECT_EQ(answer, IDCANCEL);
    ShowMessage(nullptr, QStringLiteral("Informace"), QStringLiteral("Hotovo."), MB_ICONINFORMATION);

    // an answer of another kind stays for its dialog
    dialogs.ChooseFolder(QStringLiteral("/data"));
    TFileRequest request;
    request.Title = QStringLiteral("Otevřít");
    bool chosen = true;
    EXPECT_NONFATAL_FAILURE(chosen = Dialogs().ChooseFile(nullptr, request), "the next answer is for a folder dialog");
    EXPECT_FALSE(chosen);
    EXPECT_EQ(Dialogs().ChooseFolder(nullptr, QString(), QStringLiteral("/")), QStringLiteral("/data"));

    QDialog form;
    form.setObjectName(QStringLiteral("FJiny"));
    dialogs.Form<QTreeWidget>([](QTreeWidget &) {});
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = Dialogs().RunModal(form), "the modal form FJiny is not the one scripted");
    EXPECT_EQ(result, QDialog::Rejected);

    const QStringList messages = dialogs.Messages();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Dotaz|Smazat?"), QStringLiteral("Dotaz|Uložit?"),
                                     QStringLiteral("Informace|Hotovo.")}));
    EXPECT_EQ(dialogs.Asked().back().Kind, DialogKind::Form);
    EXPECT_EQ(dialogs.Unused(), 0u);
}

// A double for file dialogs only: its answers carry the filter entry chosen or take the name the
// save dialog proposes; every other dialog goes to the double it found, which records it.
TEST(DialogsFlowTest, ADoubleForFileDialogsLeavesTheRestToTheDialogsItFound)
{
    testsupport::HookGuard hooks;
    testsupport::ScriptedDialogs outer;
    outer.Answer(IDYES);
    testsupport::ScriptedDialogs files{DialogKind::File};
    files.ChooseFile(QStringLiteral("/data/zaloha.bak"), 4).ChooseProposed().ChooseFile(QStringLiteral("/data/b.pos"));

    TFileRequest open;
    open.Filter = QStringLiteral("Posudky (*.pos)|*.pos|Záložní soubory (*.bak)|*.bak");
    ASSERT_TRUE(Dialogs().ChooseFile(nullptr, open));
    EXPECT_EQ(open.Chosen, QStringLiteral("/data/zaloha.bak"));
    EXPECT_EQ(open.FilterIndex, 4);

    TFileRequest save;
    save.Save = true;
    save.Folder = QStringLiteral("/data/Posudky");
    save.FileName = QStringLiteral("ZP_077.pdf");
    ASSERT_TRUE(Dialogs().ChooseFile(nullptr, save));
    EXPECT_EQ(save.Chosen, QStringLiteral("/data/Posudky/ZP_077.pdf"));

    // a plain choice keeps the entry the dialog showed
    TFileRequest again;
    again.FilterIndex = 2;
    ASSERT_TRUE(Dialogs().ChooseFile(nullptr, again));
    EXPECT_EQ(again.FilterIndex, 2);

    EXPECT_TRUE(AskYesNo(nullptr, QStringLiteral("Dotaz"), QStringLiteral("Přepsat?")));
    EXPECT_EQ(outer.Messages(), QStringList{QStringLiteral("Dotaz|Přepsat?")});
    EXPECT_TRUE(outer.Asked(DialogKind::File).empty());
    ASSERT_EQ(files.Asked().size(), 3u);
    EXPECT_EQ(files.Asked()[1].File.Folder, QStringLiteral("/data/Posudky"));
    EXPECT_EQ(files.Unused() + outer.Unused(), 0u);
}

// The double puts back what it found, and a guard puts back the double.
TEST(DialogsFlowTest, TheSeamIsPutBack)
{
    IDialogs *program = &Dialogs();
    {
        testsupport::HookGuard hooks;
        testsupport::ScriptedDialogs outer;
        {
            testsupport::ScriptedDialogs inner;
            EXPECT_EQ(&Dialogs(), &inner);
        }
        EXPECT_EQ(&Dialogs(), &outer);
    }
    EXPECT_EQ(&Dialogs(), program);
    EXPECT_EQ(program, &QtDialogs());
}

}  // namespace
