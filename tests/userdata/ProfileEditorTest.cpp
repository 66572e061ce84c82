// The report profile editor on a catalogue of three templates, five variants and a system and
// a user profile whose names run against their identifiers; and the context-menu editor.
#include "HookGuard.h"
#include "MEditorKontextu.h"
#include "MProfil.h"
#include "MVyhledat.h"

#include "Cp1250.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "QXRichText.h"
#include "QXTreeView.h"
#include "ScriptedDialogs.h"
#include "Streams.h"
#include "TestSupport.h"
#include "UserDataUi.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "WPRuler.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTest>
#include <QTextTable>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

// Works the two editors as a user would and checks the window, the catalogue in memory and the
// files against each other. The fixture fills a catalogue, opens the profile editor on it and
// replaces message boxes with a log and a prepared answer. Commands on a tree node follow a call
// that builds the context menu for that node. Edits reach the catalogue first and the disk only on
// writing, so tests about files write before they read back. The context-menu editor is tested
// separately on two temporary folders.
QString U8(const char *utf8) { return QString::fromUtf8(utf8); }



// Wraps the text into a small document with one Arial font and one closing paragraph. The text
// goes in unescaped, so it may carry its own control words, such as {\v IF} for hidden text, and
// its braces must balance.
std::string Rtf(const char *text)
{
    return std::string("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n") + text + "\\par}";
}

// The reporter owns the catalogue and the editor works on that reporter, so the editor must be
// gone before the members are destroyed. TearDown takes care of that.
class ProfileEditorTest : public testing::Test {
protected:
    // The order matters: the paths and the catalogue must be ready before the editor is created,
    // because it shows the profiles from the start.
    void SetUp() override
    {
        // These files do not exist yet. They appear in the temporary folder when a test writes the
        // catalogue.
        R.ProfileFileName = Dir / "sysprof.dat";
        R.VariantFileName = Dir / "sysvar.rtf";
        R.UserProfileFileName = Dir / "userprof.dat";
        R.UserVariantFileName = Dir / "uservar.rtf";
        R.Catalogue = std::make_unique<TSouborProfilu>();
        TSouborProfilu &c = *R.Catalogue;
        c.EmptyVariantFile = Dir / "emptyvar.rtf";
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement.
        std::ofstream(c.EmptyVariantFile, std::ios::binary) << Rtf("");
        // identifiers: Zaver 1, Budova 2, Titul 3 (names in the other order)
        Zaver = c.pridejSablonu("Zaver");
        Budova = c.pridejSablonu("Budova");
        Titul = c.pridejSablonu("Titul");
        // Id points at the fixture's own field, so the loop below leaves each new identifier where
        // the tests can use it by name. Both variants of Titul end with a hidden endtemplate
        // command.
        const struct {
            int32_t *Id;
            const char *Name;
            int32_t Template;
            bool User;
            const char *Text;
        } variants[] = {{&Kratky, "Kratky", Zaver, false, "Zaverecny text"},
                        {&Standard, "Standard", Budova, false, "Popis budovy"},
                        {&Podrobna, "Podrobna", Budova, false, "Podrobny popis, hledany text a zase hledany text"},
                        {&Banka, "Banka", Titul, false, "Titulni strana banky{\\v endtemplate}"},
                        {&Vlastni, "Vlastni", Titul, true, "Vlastni titul, hledany text{\\v endtemplate}"}};
        for (const auto &v : variants) {
            *v.Id = c.pridejVariantu(v.Name, v.Template, v.User);
            c.varianty[*v.Id]->rtf = Rtf(v.Text);
        }
        // The flag is false for a system profile and true for a user's one. Adding them against
        // the alphabet makes name order and identifier order differ.
        c.pridejProfil("Zakladni", false);
        c.pridejProfil("Akce", true);
        TProfil &zakladni = *c.profily.getProfilByName("Zakladni");
        TProfil &akce = *c.profily.getProfilByName("Akce");
        ZakladniId = zakladni.id;
        AkceId = akce.id;
        // Kratky is chosen by both profiles and each other variant by exactly one. Switching the
        // profile therefore changes the marks of four variants and leaves one alone.
        zakladni[Zaver] = Kratky;
        zakladni[Budova] = Standard;
        zakladni[Titul] = Banka;
        akce[Zaver] = Kratky;
        akce[Budova] = Podrobna;
        akce[Titul] = Vlastni;
        Editor = new TFProfil(R);
    }
    void TearDown() override
    {
        // The window is freed here by hand, so its delete-on-close flag is taken away first and
        // closing cannot free it a second time. The pointer is null when a test has already closed
        // the window.
        if (Editor)
            Editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete Editor;
    }

    // Captions of the templates only, since their variants sit one level lower in the tree.
    QStringList Captions() const
    {
        QStringList out;
        for (int i = 0; i < Editor->Tree->topLevelItemCount(); ++i)
            out << Editor->Tree->topLevelItem(i)->text(0);
        return out;
    }
    // The variant must have a node in the tree, as the result of the lookup is used unchecked.
    int Image(int32_t variant) const { return Editor->VariantNode(variant)->data(0, ProfilImageRole).toInt(); }
    // Lists the visible entries only, as the hidden ones remain in the menu. The call also makes
    // the node the target of the next command, so tests use it even where they ignore the list.
    QStringList Menu(QTreeWidgetItem *node)
    {
        QStringList out;
        for (QAction *a : Editor->ContextMenu(node)->actions())
            if (a->isVisible())
                out << a->text();
        return out;
    }
    QTreeWidgetItem *Template(int32_t id) const { return Editor->TemplateNode(id); }
    QTreeWidgetItem *Variant(int32_t id) const { return Editor->VariantNode(id); }
    // Both parts of the catalogue read from the files, as the next start reads them.
    void ReadAsAtStart(TQXReporter &again) const
    {
        // The paths are copied at the time of the call, so a test that redirects one of them must
        // put it back before reading.
        again.ProfileFileName = R.ProfileFileName;
        again.VariantFileName = R.VariantFileName;
        again.UserProfileFileName = R.UserProfileFileName;
        again.UserVariantFileName = R.UserVariantFileName;
        again.InitProfiles(false, false);
    }
    // The composed report's text of a template under the active profile.
    std::string Compose(const char *name)
    {
        // A null result becomes a text with the reporter's last error, so the failed comparison
        // shows the reason instead of crashing.
        std::unique_ptr<TMemoryStream> s = R.ProcessTemplates(name);
        if (!s)
            return "<null: " + R.LastError().ToAnsiString() + ">";
        // The composed report is parsed again and only the text of its first paragraph is
        // returned, which is enough for templates of one line.
        TWPDocument doc;
        ReadRtf(s->Memory(), static_cast<size_t>(s->Size()), doc);
        return doc.Par(0)->Text;
    }

    testsupport::HookGuard Hooks;
    // Each message is logged as caption, bar, text and answered with Answer. Both fields are
    // declared further down and so constructed later, which means that no message may be raised
    // while the fixture is still being constructed.
    TQXMessageSinkGuard Sink{[this](const TQXString &text, const TQXString &caption, unsigned) {
        Shown << ToQString(caption) + QLatin1Char('|') + ToQString(text);
        return Answer;
    }};
    // Declared before the reporter, so the folder outlives it.
    TempDir Dir;
    TQXReporter R;
    // Owned by the fixture unless a test closes the window for good. That test must then set the
    // pointer to null.
    TFProfil *Editor = nullptr;
    int32_t Zaver = 0, Budova = 0, Titul = 0;
    int32_t Kratky = 0, Standard = 0, Podrobna = 0, Banka = 0, Vlastni = 0;
    int32_t ZakladniId = 0, AkceId = 0;
    QStringList Shown;
    // Messages are confirmed unless a test sets another answer before the action.
    int Answer = IDOK;
};

TEST_F(ProfileEditorTest, ProfilesInNameOrderTemplatesInIdentifierOrderWithTheChosenVariants)
{
    EXPECT_EQ(Editor->windowTitle(), U8("Správa profilů - ADMIN MODE"));
    ASSERT_EQ(Editor->Profiles->count(), 2);
    // Entries in the list begin with a space, so comparisons with the chosen text need it too.
    EXPECT_EQ(Editor->Profiles->itemText(0), QStringLiteral(" Akce"));
    EXPECT_EQ(Editor->Profiles->itemText(1), QStringLiteral(" Zakladni"));
    // the first by name is chosen and active; its picture is the user's
    EXPECT_EQ(Editor->CurrentProfile(), AkceId);
    EXPECT_EQ(R.IdAktualnihoProfilu, AkceId);
    EXPECT_FALSE(Editor->CurrentIsSystem());
    EXPECT_TRUE(Editor->RenameButton->isEnabled());
    EXPECT_FALSE(Editor->Modified());
    // Each caption is the template's name with the variant chosen by the active profile in
    // brackets.
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Zaver (Kratky)"), QStringLiteral("Budova (Podrobna)"),
                                       QStringLiteral("Titul (Vlastni)")}));
    // Choosing a variant adds one to its picture number. Vlastni belongs to the user: 2 under
    // Akce, which chooses it, and 1 under Zakladni. Standard is a system variant: 3 under Akce and
    // 4 under Zakladni.
    const struct {
        int32_t *Variant;
        int Akce, Zakladni;  // images: 1/3 not chosen, 2/4 chosen (3, 4 system)
    } images[] = {{&Kratky, 4, 4}, {&Standard, 3, 4}, {&Podrobna, 4, 3}, {&Banka, 3, 4}, {&Vlastni, 2, 1}};
    for (const auto &i : images)
        EXPECT_EQ(Image(*i.Variant), i.Akce) << *i.Variant;
    // Switching the profile must reach the reporter as well, because reports are composed under
    // its active profile.
    Editor->SelectProfile(ZakladniId);
    EXPECT_TRUE(Editor->CurrentIsSystem());
    EXPECT_EQ(R.IdAktualnihoProfilu, ZakladniId);
    for (const auto &i : images)
        EXPECT_EQ(Image(*i.Variant), i.Zakladni) << *i.Variant;
    EXPECT_EQ(Template(Titul)->text(0), QStringLiteral("Titul (Banka)"));

    // a variant shows its text with the status; a template disables the editor
    Editor->Tree->setCurrentItem(Variant(Podrobna));
    EXPECT_TRUE(Editor->Editor->isEnabled());
    EXPECT_EQ(Editor->Editor->toPlainText(), QStringLiteral("Podrobny popis, hledany text a zase hledany text"));
    // The name in brackets is the variant chosen by the profile, the last one is the variant being
    // edited. Selecting a node for editing does not choose it.
    EXPECT_EQ(Editor->Status->text(), U8("Upravovaná šablona: Budova (Standard) - Podrobna"));
    Editor->Tree->setCurrentItem(Template(Zaver));
    EXPECT_FALSE(Editor->Editor->isEnabled());
    // Saves a picture of the window only if the environment variable names a folder. No check
    // depends on it.
    if (const char *dir = std::getenv("VALMERO_SHOT")) {
        Editor->Tree->expandAll();
        Editor->Tree->setCurrentItem(Variant(Vlastni));
        Editor->grab().save(QString::fromUtf8(dir) + QStringLiteral("/profil.png"));
    }
}

// Removing is offered only where something remains and nobody uses the item. The test shrinks the
// catalogue step by step, so each later part relies on the removals before it.
TEST_F(ProfileEditorTest, ContextMenuOffersWhatTheNodeAllows)
{
    const QString set = QStringLiteral("Nastavit variantu"), rename = U8("Přejmenovat"), newTemplate = U8("Nová šablona"),
                  newVariant = U8("Nová varianta"), dropTemplate = U8("Odebrat šablonu"),
                  dropVariant = QStringLiteral("Odebrat variantu");
    // Akce current: Kratky and Podrobna chosen; Standard chosen by Zakladni; Banka by Zakladni
    EXPECT_EQ(Menu(nullptr), QStringList{newTemplate});
    EXPECT_EQ(Menu(Template(Zaver)), (QStringList{rename, newTemplate, newVariant, dropTemplate}));
    // Already chosen by the current profile, so there is nothing to set, and in use, so it cannot
    // be removed.
    EXPECT_EQ(Menu(Variant(Kratky)), (QStringList{rename, newVariant}));
    // Not chosen by Akce and can be set, but Zakladni uses it, so removal is missing.
    EXPECT_EQ(Menu(Variant(Standard)), (QStringList{set, rename, newVariant}));

    // "Nastavit variantu": Akce takes Standard; Podrobna is used by nobody and can go
    Menu(Variant(Standard));
    // Acts on the node for which the menu was built just before.
    Editor->SetVariant();
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Template(Budova)->text(0), QStringLiteral("Budova (Standard)"));
    EXPECT_EQ(Image(Standard), 4);
    EXPECT_EQ(Image(Podrobna), 3);
    EXPECT_EQ(Menu(Variant(Podrobna)), (QStringList{set, rename, newVariant, dropVariant}));
    Editor->RemoveVariant();
    // The variant must vanish from the tree and from the catalogue alike, and the selection moves
    // up to its template.
    EXPECT_EQ(Variant(Podrobna), nullptr);
    EXPECT_EQ(R.Catalogue->varianty[Podrobna], nullptr);
    EXPECT_EQ(Editor->Tree->currentItem(), Template(Budova));

    // a used variant is refused whatever the menu showed
    Menu(Variant(Banka));
    // The command is called directly, past the menu that does not offer it, so it has to check the
    // use by itself.
    Editor->RemoveVariant();
    EXPECT_NE(Variant(Banka), nullptr);
    EXPECT_NE(R.Catalogue->varianty[Banka], nullptr);

    // one template left: no "Odebrat šablonu"; the last variant cannot go
    Menu(Template(Zaver));
    Editor->RemoveTemplate();
    Menu(Template(Budova));
    Editor->RemoveTemplate();
    ASSERT_EQ(Editor->Tree->topLevelItemCount(), 1);
    EXPECT_EQ(Menu(Template(Titul)), (QStringList{rename, newTemplate, newVariant}));
    // The profile is taken out of the catalogue directly, without the editor. It was the only one
    // using Banka, which can now go.
    R.Catalogue->smazProfil(ZakladniId);
    Menu(Variant(Banka));
    Editor->RemoveVariant();  // nobody uses it now
    // Only Vlastni is left: Kratky and Standard went with their templates, Podrobna and Banka were
    // removed one by one.
    EXPECT_EQ(R.Catalogue->pocetVariant(), 1u);
    // Now nobody uses Vlastni either, yet removal is still not offered, because it is the last
    // variant of its template.
    R.Catalogue->smazProfil(AkceId);
    EXPECT_EQ(Menu(Variant(Vlastni)), (QStringList{rename, newVariant}));
}

TEST_F(ProfileEditorTest, RenamingKeepsNamesUniqueAndTheCaptionsRight)
{
    // a variant: not to another variant's name of its template
    Editor->AcceptRename(Variant(Banka), QStringLiteral("Vlastni"));
    // A refused name leaves the catalogue, the caption and the modified state as they were.
    EXPECT_EQ(R.Catalogue->varianty[Banka]->jmeno, "Banka");
    EXPECT_EQ(Variant(Banka)->text(0), QStringLiteral("Banka"));
    EXPECT_FALSE(Editor->Modified());
    Editor->AcceptRename(Variant(Vlastni), QStringLiteral("Moje"));
    EXPECT_EQ(R.Catalogue->varianty[Vlastni]->jmeno, "Moje");
    // The template's caption contains the name of its chosen variant, so renaming that variant
    // must refresh the parent as well.
    EXPECT_EQ(Template(Titul)->text(0), QStringLiteral("Titul (Moje)"));
    EXPECT_TRUE(Editor->Modified());

    // a template only through the command, and not to another template's name
    Editor->AcceptRename(Template(Zaver), QStringLiteral("Konec"));
    // No rename was started for this template, so the text is dropped and the full caption is put
    // back.
    EXPECT_EQ(R.Catalogue->sablony[Zaver]->jmeno, "Zaver");
    EXPECT_EQ(Template(Zaver)->text(0), QStringLiteral("Zaver (Kratky)"));
    Editor->ContextMenu(Template(Zaver));
    // Takes the bracketed part off the caption, which would otherwise be edited as part of the
    // name.
    Editor->RenameNode();
    EXPECT_EQ(Template(Zaver)->text(0), QStringLiteral("Zaver"));  // the bare name to edit
    Editor->AcceptRename(Template(Zaver), QStringLiteral("Budova"));
    EXPECT_EQ(R.Catalogue->sablony[Zaver]->jmeno, "Zaver");
    Editor->ContextMenu(Template(Zaver));
    // One start allows one attempt. After the refused name the command has to be given again.
    Editor->RenameNode();
    Editor->AcceptRename(Template(Zaver), QStringLiteral("Konec"));
    EXPECT_EQ(R.Catalogue->sablony[Zaver]->jmeno, "Konec");
    EXPECT_EQ(Template(Zaver)->text(0), QStringLiteral("Konec (Kratky)"));

    // new template and variant: added, named in place
    Editor->ContextMenu(nullptr);
    Editor->NewTemplate();
    // The new template comes last, behind the three from the fixture.
    ASSERT_EQ(Editor->Tree->topLevelItemCount(), 4);
    QTreeWidgetItem *added = Editor->Tree->topLevelItem(3);
    Editor->AcceptRename(added, QStringLiteral("Priloha"));
    const int32_t priloha = R.Catalogue->sablony.getIdForName("Priloha");
    ASSERT_GE(priloha, 0);
    // No profile has a variant for the new template yet, which is expressed as -1.
    EXPECT_EQ(R.Catalogue->profily[AkceId]->Choice(priloha), -1);
    Editor->ContextMenu(added);
    Editor->NewVariant();
    ASSERT_EQ(added->childCount(), 1);
    EXPECT_EQ(Editor->Tree->currentItem(), added->child(0));
    EXPECT_TRUE(Editor->Editor->isEnabled());
    // Margins are in twips, 567 to the centimetre, so this is 2.5 cm on the left and 2 cm on the
    // right.
    EXPECT_EQ(Editor->Editor->Text().Doc().Page.MarginLeft, 1417);
    EXPECT_EQ(Editor->Editor->Text().Doc().Page.MarginRight, 1134);
    // The new variant is the user's and not chosen by the profile.
    EXPECT_EQ(added->child(0)->data(0, ProfilImageRole).toInt(), 1);
}

// The same naming rules as above, this time with real keys, so the tree's own editing is included.
TEST_F(ProfileEditorTest, CaptionsEditedInPlaceInTheTree)
{
    Editor->show();
    // Keys and focus need a window that is really on the screen, so nothing is typed before it is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor, 30000));
    // the caption editor open now (a closed one goes only later)
    auto editor = [this]() -> QLineEdit * {
        // The tree places its caption editor inside the viewport. Looking at visibility skips one
        // that is closed but not yet deleted.
        for (QLineEdit *line : Editor->Tree->viewport()->findChildren<QLineEdit *>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    // The assertion inside leaves only this helper, so the checks after each call still run.
    auto type = [&](const QString &text) {
        QLineEdit *line = editor();
        ASSERT_NE(line, nullptr);
        // Everything is selected first, so the typed text replaces the old caption instead of
        // being added to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // The text is taken over through the event loop after Enter, so the events must run before
        // the result is checked.
        QApplication::processEvents();
    };

    // a template only through "Přejmenovat": F2 on it opens no editor
    Editor->Tree->setFocus();
    Editor->Tree->setCurrentItem(Template(Zaver));
    QTest::keyClick(Editor->Tree, Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);
    // the command shows the bare name; accepting it unchanged gives the caption back
    Editor->ContextMenu(Template(Zaver));
    Editor->RenameNode();
    ASSERT_NE(editor(), nullptr);
    // Without the bracketed variant name, which would otherwise end up in the template's name.
    EXPECT_EQ(editor()->text(), QStringLiteral("Zaver"));
    type(QStringLiteral("Zaver"));
    EXPECT_EQ(Template(Zaver)->text(0), QStringLiteral("Zaver (Kratky)"));
    EXPECT_EQ(R.Catalogue->sablony[Zaver]->jmeno, "Zaver");
    // once only: F2 opens nothing again
    QTest::keyClick(Editor->Tree, Qt::Key_F2);
    // The permission to edit a template ended with the rename just finished.
    EXPECT_EQ(editor(), nullptr);

    // a variant directly: F2, typed, Enter
    Editor->Tree->setCurrentItem(Variant(Vlastni));
    QTest::keyClick(Editor->Tree, Qt::Key_F2);
    type(QStringLiteral("Moje"));
    EXPECT_EQ(R.Catalogue->varianty[Vlastni]->jmeno, "Moje");
    EXPECT_EQ(Variant(Vlastni)->text(0), QStringLiteral("Moje"));
    EXPECT_EQ(Template(Titul)->text(0), QStringLiteral("Titul (Moje)"));
    EXPECT_TRUE(Editor->Modified());
    // another variant's name of the template is not taken over
    Editor->Tree->setCurrentItem(Variant(Banka));
    QTest::keyClick(Editor->Tree, Qt::Key_F2);
    type(QStringLiteral("Moje"));
    // Moje now belongs to the other variant of this template, so the typed name is refused and the
    // caption goes back.
    EXPECT_EQ(R.Catalogue->varianty[Banka]->jmeno, "Banka");
    EXPECT_EQ(Variant(Banka)->text(0), QStringLiteral("Banka"));
}

TEST_F(ProfileEditorTest, ProfileCommandsAskForNamesAndSelectTheResult)
{
    QStringList prompts;
    QString answer;
    bool confirm = true;
    testsupport::ScriptedDialogs script;
    // Answers the name dialog with whatever answer and confirm hold at that moment, so both are
    // set before each command. The prompt is recorded before the button closes the dialog.
    const auto respond = [&](TFProfilDotaz &d) {
        prompts << d.Prompt->text();
        EXPECT_TRUE(d.Edit->text().isEmpty());  // every question starts empty
        d.Edit->setText(answer);
        (confirm ? d.OkButton : d.CancelButton)->click();
    };
    // The steps build on each other: the profile made by the first is the one the third renames. A
    // name in use and a cancelled question both leave the selection as it was.
    const struct {
        void (TFProfil::*Command)();
        const char *Answer;
        bool Confirm;
        const char *Prompt;
        const char *Selected;  // the profile afterwards
        bool System;
    } steps[] = {
        {&TFProfil::NewProfile, "Novy", true, "Zadejte jméno nového profilu:", " Novy", false},
        {&TFProfil::NewProfile, "Akce", true, "Zadejte jméno nového profilu:", " Novy", false},  // a used name
        {&TFProfil::RenameProfile, "Obnoveny", true, "Zadejte nové jméno pro profil 'Novy':", " Obnoveny", false},
        {&TFProfil::RenameProfile, "Zrusene", false, "Zadejte nové jméno pro profil 'Obnoveny':", " Obnoveny", false},
    };
    for (const auto &s : steps) {
        prompts.clear();
        answer = QString::fromUtf8(s.Answer);
        confirm = s.Confirm;
        // The reply is registered before the command, because the command does not return until
        // its dialog is closed.
        script.Form<TFProfilDotaz>(respond);
        (Editor->*s.Command)();
        // Exactly one question for each command. A refused name does not ask again.
        EXPECT_EQ(prompts, QStringList{U8(s.Prompt)});
        EXPECT_EQ(Editor->Profiles->currentText(), U8(s.Selected)) << s.Answer;
        EXPECT_EQ(Editor->CurrentIsSystem(), s.System);
    }
    // Akce and the renamed profile. The refused and the cancelled attempts added nothing.
    EXPECT_EQ(R.Catalogue->pocetUzivProfilu, 2u);
    EXPECT_TRUE(Editor->Modified());

    // a copy of the system profile is a user profile, selected and active with its marks
    Editor->SelectProfile(ZakladniId);
    answer = QStringLiteral("Kopie");
    confirm = true;
    script.Form<TFProfilDotaz>(respond);
    Editor->CopyProfile();
    const TProfil *copy = R.Catalogue->profily.getProfilByName("Kopie");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->uzivatelsky);
    EXPECT_EQ(Editor->CurrentProfile(), copy->id);
    // The copy becomes active in the reporter too, so the next report would already use it.
    EXPECT_EQ(R.IdAktualnihoProfilu, copy->id);
    EXPECT_EQ(Image(Standard), 4);
    EXPECT_EQ(Template(Titul)->text(0), QStringLiteral("Titul (Banka)"));

    // deleting asks; Cancel keeps it, OK takes it and the first profile by name is chosen
    Answer = IDCANCEL;
    // The question goes through the message sink, not through a dialog, so Answer decides and the
    // text appears in Shown.
    Editor->DeleteProfile();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Dotaz|Chcete skutečně odstranit profil 'Kopie'?")});
    EXPECT_NE(R.Catalogue->profily.getProfilByName("Kopie"), nullptr);
    Answer = IDOK;
    Editor->DeleteProfile();
    EXPECT_EQ(R.Catalogue->profily.getProfilByName("Kopie"), nullptr);
    EXPECT_EQ(Editor->Profiles->currentText(), QStringLiteral(" Akce"));
    // none left: nothing chosen, the profile buttons off
    for (const char *name : {"Akce", "Obnoveny", "Zakladni"}) {
        // Deleting chooses another profile, so each one is looked up and selected by name before
        // its turn.
        Editor->SelectProfile(R.Catalogue->profily.getProfilByName(name)->id);
        Editor->DeleteProfile();
    }
    EXPECT_EQ(Editor->CurrentProfile(), -1);
    EXPECT_FALSE(Editor->DeleteButton->isEnabled());
    // Without a profile there is no chosen variant, so the caption is the bare template name.
    EXPECT_EQ(Captions().value(1), QStringLiteral("Budova"));
}

// The character just typed is the one before the cursor. It becomes hidden if the one before it is
// hidden: with "00100" and cursor 4, position 3 was typed, position 2 is hidden, and the result is
// "00110". With "01000" position 2 is plain text, so nothing changes.
TEST(ProfileCommandTest, TypingRightAfterACommandGoesOnWithIt)
{
    // text "ab" + command "IF" + "x": the cursor behind the character typed
    const struct {
        const char *Hidden;  // per character: 1 hidden
        int32_t Cursor;
        bool Changed;
        const char *After;
    } cases[] = {
        {"00110", 5, true, "00111"},   // typed right after the command
        {"00100", 4, true, "00110"},   // one character of command is enough
        {"00000", 5, false, "00000"},  // no command
        {"01000", 4, false, "01000"},  // the command is further back
        {"11000", 1, false, "11000"},  // before the second character nothing is looked at
        {"00111", 5, false, "00111"},  // already part of it
    };
    for (const auto &c : cases) {
        TWPDocument doc;
        TWPParagraph *p = doc.Par(0);
        for (size_t i = 0; i < 5; ++i) {
            TWPCharAttr a;
            // Every character carries its own attributes, so hidden and plain text can be mixed
            // within the word.
            a.Style = static_cast<uint16_t>(c.Hidden[i] == '1' ? afsHidden : 0u);
            p->Append("abIFx"[i], a);
        }
        EXPECT_EQ(ExtendTemplateCommand(doc, c.Cursor), c.Changed) << c.Hidden << " " << c.Cursor;
        std::string after;
        for (const TWPCharAttr &a : p->Attrs)
            after += (a.Style & afsHidden) ? '1' : '0';
        EXPECT_EQ(after, c.After) << c.Hidden << " " << c.Cursor;
    }
}

TEST_F(ProfileEditorTest, CommandsAndPicturePlaceholdersInTheVariantText)
{
    Editor->Tree->setCurrentItem(Variant(Standard));
    QTextCursor c = Editor->Editor->textCursor();
    c.setPosition(0);
    // Keeping the anchor at 0 selects the first five characters.
    c.setPosition(5, QTextCursor::KeepAnchor);  // "Popis"
    Editor->Editor->setTextCursor(c);
    Editor->MarkButton->click();
    EXPECT_TRUE(Editor->Modified());
    TWPParagraph *p = Editor->Editor->Text().Doc().Par(0);
    EXPECT_TRUE(p->Attrs[0].Style & afsHidden);
    // The last selected character is hidden and the next one is not, so the mark ends exactly with
    // the selection.
    EXPECT_TRUE(p->Attrs[4].Style & afsHidden);
    EXPECT_FALSE(p->Attrs[5].Style & afsHidden);
    // the edit stays with its variant when another is chosen
    Editor->Tree->setCurrentItem(Variant(Banka));
    TWPDocument stored;
    // Read back from the catalogue, not from the editor: choosing another variant has to store the
    // edited text first.
    ReadRtf(*R.Catalogue->varianty[Standard]->rtf, stored);
    EXPECT_TRUE(stored.Par(0)->Attrs[0].Style & afsHidden);

    // a placeholder at the start, selected
    c = Editor->Editor->textCursor();
    c.setPosition(0);
    Editor->Editor->setTextCursor(c);
    Editor->PictureButton->click();
    c.setPosition(0);
    // The placeholder takes up one character, and selecting that character makes it the object the
    // buttons work on.
    c.setPosition(1, QTextCursor::KeepAnchor);
    Editor->Editor->setTextCursor(c);
    TWPObject *o = Editor->SelectedObject();
    ASSERT_NE(o, nullptr) << Editor->Editor->Text().Doc().Par(0)->Text << " " << Editor->Editor->toPlainText().toStdString();
    EXPECT_EQ(o->Tag, PicturePlaceholderTag);
    // two stores give two prefixes; the reference reads back the same
    Editor->Reference->setText(QStringLiteral("Fotky.Foto1"));
    std::vector<std::string> names;
    // The field is cleared between storing and showing, so the text that comes back must have been
    // read from the object.
    for (int i = 0; i < 2; ++i) {
        Editor->ReferenceStoreButton->click();
        names.push_back(o->Name);
        Editor->Reference->clear();
        Editor->ReferenceShowButton->click();
        EXPECT_EQ(Editor->Reference->text(), QStringLiteral("Fotky.Foto1"));
    }
    // A prefix of 10 characters and the 11 of "Fotky.Foto1". The prefix changes with every store,
    // so equal references still get different names.
    ASSERT_EQ(names[0].size(), 21u);
    EXPECT_NE(names[0].substr(0, 10), names[1].substr(0, 10));
    // The prefix must consist of printable characters without a space.
    for (const char ch : names[0].substr(0, 10))
        EXPECT_TRUE(ch >= 33 && ch <= 125) << int(ch);

    // sizes in centimetres; a wrong one is refused
    Editor->PictureHeight->setText(QStringLiteral("3,5"));
    Editor->PictureWidth->setText(QStringLiteral("2"));
    Editor->SizeStoreButton->click();
    // Looked up again, so the checks do not rest on a pointer taken before the sizes were stored.
    o = Editor->SelectedObject();
    ASSERT_NE(o, nullptr);
    // 567 twips to the centimetre: 3.5 × 567 = 1984.5 is rounded to 1985, and 2 × 567 = 1134.
    // Shown again with two decimals, 1985 still reads as 3,50.
    EXPECT_EQ(o->Height, 1985);
    EXPECT_EQ(o->Width, 1134);
    Editor->PictureHeight->clear();
    Editor->SizeShowButton->click();
    EXPECT_EQ(Editor->PictureHeight->text(), QStringLiteral("3,50"));
    EXPECT_EQ(Editor->PictureWidth->text(), QStringLiteral("2,00"));
    Editor->PictureWidth->setText(QStringLiteral("sirka"));
    Editor->SizeStoreButton->click();
    EXPECT_EQ(Shown, QStringList{U8("Chyba|Chybně zadané rozměry obrázku")});
    // The refused text changes nothing on the object.
    EXPECT_EQ(Editor->SelectedObject()->Width, 1134);
}

TEST_F(ProfileEditorTest, TypingInTheEditorAfterACommandGoesOnWithIt)
{
    // "Show commands" is ticked at the start: the commands are shown to be edited
    for (const bool shown : {true, false}) {
        // Another variant is shown first, because a text is loaded when its node becomes current.
        // This also stores the previous round's edit before the next line replaces it.
        Editor->Tree->setCurrentItem(Variant(Standard));
        R.Catalogue->varianty[Kratky]->rtf = Rtf("ab{\\v IF}cd");
        Editor->ShowCommands->setChecked(shown);
        Editor->Tree->setCurrentItem(Variant(Kratky));
        ASSERT_EQ(Editor->Editor->toPlainText(), shown ? QStringLiteral("abIFcd") : QStringLiteral("abcd"));
        EXPECT_EQ(bool(Editor->Editor->GetViewOptions() & wpShowInvisibleText), shown);
        QTextCursor c = Editor->Editor->textCursor();
        // Both positions are right behind the command. When commands are not shown, IF takes up no
        // room in the view, so the place is 2 instead of 4.
        c.setPosition(shown ? 4 : 2);
        Editor->Editor->setTextCursor(c);
        Editor->Editor->insertPlainText(QStringLiteral("x"));
        EXPECT_TRUE(Editor->Modified());
        // Brings the typed characters into the document, which is read directly below.
        Editor->Editor->FlushEdits();
        const TWPParagraph *p = Editor->Editor->Text().Doc().Par(0);
        std::string hidden;
        // Writes hidden characters as themselves and plain ones as dots, so "..IFx.." shows at
        // once that the x joined the command.
        for (size_t i = 0; i < p->Text.size(); ++i)
            hidden += (p->Attrs[i].Style & afsHidden) ? p->Text[i] : '.';
        EXPECT_EQ(p->Text, "abIFxcd") << shown;
        EXPECT_EQ(hidden, "..IFx..") << shown;
        // elsewhere typing stays text
        c = Editor->Editor->textCursor();
        // The count includes the final paragraph mark, so one less is the end of the text.
        c.setPosition(Editor->Editor->document()->characterCount() - 1);
        Editor->Editor->setTextCursor(c);
        Editor->Editor->insertPlainText(QStringLiteral("e"));
        Editor->Editor->FlushEdits();
        // Fetched again after the second edit, so the check does not rely on the earlier pointer.
        p = Editor->Editor->Text().Doc().Par(0);
        EXPECT_EQ(p->Text, "abIFxcde") << shown;
        EXPECT_FALSE(p->Attrs.back().Style & afsHidden) << shown;
    }
}

// The variant's text has its ruler in centimetres right above it, across its width.
TEST_F(ProfileEditorTest, TheVariantTextHasARulerAboveIt)
{
    Editor->show();
    // Sizes and visibility are settled by the layout, which needs the window shown and its events
    // handled.
    QApplication::processEvents();
    auto *ruler = Editor->findChild<TWPRuler *>(QStringLiteral("QXRichText1:ruler"));
    ASSERT_TRUE(ruler);
    EXPECT_TRUE(ruler->isVisible());
    // The same parent means that both positions use the same coordinates, so they can be compared
    // directly.
    EXPECT_EQ(ruler->parentWidget(), Editor->Editor->parentWidget());
    // QRect's bottom is the last row inside the rectangle, so one more is the row where the text
    // must begin.
    EXPECT_EQ(ruler->geometry().bottom() + 1, Editor->Editor->geometry().top());
    EXPECT_EQ(ruler->width(), Editor->Editor->width());
}

// Text that brings no font of its own is written into the variant in 9-point Arial.
TEST_F(ProfileEditorTest, TheVariantTextDefaultsToNinePointArial)
{
    const TWPCharAttr font = Editor->Editor->Text().GetDefaultFont();
    EXPECT_EQ(font.Size, 18);  // half-points
    // Fonts are numbers in the document's own table, so the expected number is looked up there by
    // name.
    EXPECT_EQ(font.FontNr, Editor->Editor->Text().Doc().FontNr("Arial"));
}

TEST_F(ProfileEditorTest, ShowCheckBoxesSwitchTheCommandsAndGridLinesOfTheView)
{
    EXPECT_TRUE(Editor->ShowCommands->isChecked());
    EXPECT_TRUE(Editor->ShowGridlines->isChecked());
    // Replaced before the node is selected, because selecting is what loads the text into the
    // editor.
    R.Catalogue->varianty[Kratky]->rtf = Rtf("ab{\\v IF}cd");
    Editor->Tree->setCurrentItem(Variant(Kratky));
    // The options are bits: each box switches its own and must leave the other alone.
    EXPECT_EQ(Editor->Editor->GetViewOptions(), uint32_t(wpShowInvisibleText | wpShowGridlines));
    EXPECT_EQ(Editor->Editor->toPlainText(), QStringLiteral("abIFcd"));
    Editor->ShowGridlines->setChecked(false);
    EXPECT_EQ(Editor->Editor->GetViewOptions(), uint32_t(wpShowInvisibleText));
    Editor->ShowCommands->setChecked(false);
    EXPECT_EQ(Editor->Editor->GetViewOptions(), 0u);
    EXPECT_EQ(Editor->Editor->toPlainText(), QStringLiteral("abcd"));
    EXPECT_FALSE(Editor->Modified()) << "showing is no edit";
    Editor->ShowCommands->setChecked(true);
    // The command was only out of view, so ticking the box again brings it back.
    EXPECT_EQ(Editor->Editor->toPlainText(), QStringLiteral("abIFcd"));
}

TEST_F(ProfileEditorTest, Button1CombinesTheSelectedCellsOfARow)
{
    R.Catalogue->varianty[Kratky]->rtf =
        Rtf("\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl A\\cell\\intbl B\\cell\\intbl C\\cell\\row\\pard Konec");
    Editor->Tree->setCurrentItem(Variant(Kratky));
    const auto cells = [this] {
        // A cell may hold several paragraphs, so row and column are collected in a set and each
        // cell counts once.
        std::set<std::pair<int32_t, int32_t>> found;  // row, column
        for (const auto &p : Editor->Editor->Text().Doc().Paragraphs())
            if (p->HasCell)
                found.emplace(p->Cell.Row, p->Cell.Column);
        return static_cast<int>(found.size());
    };
    ASSERT_EQ(cells(), 3);
    QTextCursor c = Editor->Editor->textCursor();
    c.movePosition(QTextCursor::Start);
    // Moves block by block until the cursor stands in a table or the text ends. The work is done
    // in the condition, so the body is empty.
    while (!c.currentTable() && c.movePosition(QTextCursor::NextBlock)) {
    }
    QTextTable *table = c.currentTable();
    ASSERT_NE(table, nullptr);
    // one cell selected: nothing to combine
    Editor->Editor->setTextCursor(c);
    Editor->CombineButton->click();
    EXPECT_EQ(cells(), 3);
    EXPECT_FALSE(Editor->Modified());
    // The selection runs from the first cell into the second, which takes both as whole cells.
    // Combining them leaves two of the three.
    c.setPosition(table->cellAt(0, 0).firstCursorPosition().position());
    c.setPosition(table->cellAt(0, 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    Editor->Editor->setTextCursor(c);
    Editor->CombineButton->click();
    EXPECT_EQ(cells(), 2);
    EXPECT_TRUE(Editor->Modified());
}

TEST_F(ProfileEditorTest, SearchGoesThroughTheVariantsInTreeOrder)
{
    testsupport::ScriptedDialogs script;
    // The reply is prepared before the button is pressed. The text is in capitals to show that
    // case does not matter.
    script.Form<TFVyhledat>([](TFVyhledat &d) {
        d.Edit()->setText(QStringLiteral("HLEDANY"));
        d.SearchButton()->click();
    });
    // Without a current node the search starts at the top of the tree.
    Editor->Tree->setCurrentItem(nullptr);
    Editor->FindButton->click();
    // first in the second variant of the second template
    ASSERT_EQ(Editor->ShownVariant(), Podrobna);
    EXPECT_EQ(Editor->Editor->textCursor().selectedText(), QStringLiteral("hledany"));
    // "Podrobny popis, " has 16 characters. The second match follows 20 characters later, after
    // "hledany text a zase ".
    EXPECT_EQ(Editor->Editor->textCursor().selectionStart(), 16);
    Editor->FindNextButton->click();
    EXPECT_EQ(Editor->ShownVariant(), Podrobna);
    EXPECT_EQ(Editor->Editor->textCursor().selectionStart(), 36);
    Editor->FindNextButton->click();
    EXPECT_EQ(Editor->ShownVariant(), Vlastni);
    // Banka comes first in this template but has no match, so the search passes over it. "Vlastni
    // titul, " has 15 characters.
    EXPECT_EQ(Editor->Editor->textCursor().selectionStart(), 15);
    EXPECT_TRUE(Shown.isEmpty());
    Editor->FindNextButton->click();
    EXPECT_EQ(Shown, QStringList{U8("Informace|Hledaný text nebyl nalezen.")});
    // The search does not start again from the top, and the last variant found stays shown.
    EXPECT_EQ(Editor->ShownVariant(), Vlastni);
    // "Najít další" without a search left does nothing
    Editor->FindNextButton->click();
    // Reaching the end has finished the search, so no second message appears.
    EXPECT_EQ(Shown.size(), 1);
    // a blank search text keeps the dialog open and starts nothing
    script.Form<TFVyhledat>([](TFVyhledat &d) {
        d.Edit()->setText(QStringLiteral("   "));
        d.SearchButton()->click();
        // Checked while the dialog is still open: the button was pressed, yet the dialog has not
        // been accepted.
        EXPECT_NE(d.result(), QDialog::Accepted);
    });
    Editor->FindButton->click();
    EXPECT_EQ(Editor->ShownVariant(), Vlastni);
}

TEST_F(ProfileEditorTest, WrittenChangesReachTheNextReportAndClosingAsksAboutTheRest)
{
    // The report comes from the catalogue in memory, since nothing has been written yet. The
    // hidden endtemplate command does not show in the text.
    EXPECT_EQ(Compose("Titul"), "Vlastni titul, hledany text");
    Editor->Tree->setCurrentItem(Variant(Vlastni));
    QTextCursor c = Editor->Editor->textCursor();
    c.setPosition(0);
    Editor->Editor->setTextCursor(c);
    Editor->Editor->insertPlainText(QStringLiteral("Novy "));
    EXPECT_TRUE(Editor->Modified());
    Editor->WriteButton->click();
    EXPECT_FALSE(Editor->Modified());
    // With nothing left to write there is nothing to discard either.
    EXPECT_FALSE(Editor->DiscardButton->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(Dir / "sysprof.dat"));
    EXPECT_TRUE(std::filesystem::exists(Dir / "userprof.dat"));
    EXPECT_EQ(Compose("Titul"), "Novy Vlastni titul, hledany text");
    // both parts read back with the edit
    TQXReporter again;
    // A separate reporter sees only what is in the files, so the edit it finds was really written.
    ReadAsAtStart(again);
    ASSERT_NE(again.Catalogue->profily.getProfilByName("Akce"), nullptr);
    EXPECT_NE(again.Catalogue->varianty[Vlastni]->rtf->find("Novy"), std::string::npos);

    // a write that fails says so and keeps the changes to write
    Menu(Variant(Standard));
    Editor->SetVariant();
    // The file's state after the good write, kept for comparison once the window is closed.
    const std::string written = ReadFileBytes(Dir / "sysprof.dat");
    R.ProfileFileName = Dir / "blocked";
    // A directory stands where the file should go, so writing to this path fails.
    std::filesystem::create_directories(R.ProfileFileName);
    Editor->WriteButton->click();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(U8("Chyba|Katalog výstupních šablon nelze uložit: "))) << Shown[0].toStdString();
    EXPECT_TRUE(Editor->Modified());
    // Yes to the closing question while the write still fails: the window and its changes stay
    Shown.clear();
    Answer = IDYES;
    EXPECT_FALSE(Editor->close());
    // Two messages: the question whether to save, then the report that saving failed.
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[1].startsWith(U8("Chyba|Katalog výstupních šablon nelze uložit: "))) << Shown[1].toStdString();
    EXPECT_TRUE(Editor->Modified());
    // The path works again, so a write made in spite of the answer No would succeed and change the
    // bytes compared below.
    R.ProfileFileName = Dir / "sysprof.dat";

    // closing with changes asks; No leaves the files as they were
    Shown.clear();
    Answer = IDNO;
    Editor->close();
    // The window frees itself on closing, so TearDown must find no pointer to delete again.
    Editor = nullptr;  // closed: it frees itself
    EXPECT_EQ(Shown, QStringList{U8("Upozornění - dotaz|Data Editoru profilů nejsou uloženy - Uložit?")});
    EXPECT_EQ(ReadFileBytes(Dir / "sysprof.dat"), written);
}

TEST_F(ProfileEditorTest, DiscardingReloadsTheSystemCatalogueOnly)
{
    // The catalogue has existed only in memory until now, and discarding needs files to reload.
    // Nothing has been edited yet, so the write button is switched on by hand before the write.
    Editor->WriteButton->setEnabled(true);
    Editor->WriteChanges();
    Menu(Template(Zaver));
    Editor->RemoveTemplate();
    EXPECT_TRUE(Editor->Modified());
    Editor->DiscardButton->click();
    EXPECT_FALSE(Editor->Modified());
    // The removed template is back, because the reload replaces the catalogue in memory with the
    // one from the files.
    EXPECT_EQ(Editor->Tree->topLevelItemCount(), 3);
    // the user's profile and variant are not part of it
    ASSERT_EQ(Editor->Profiles->count(), 1);
    EXPECT_EQ(Editor->Profiles->currentText(), QStringLiteral(" Zakladni"));
    EXPECT_EQ(R.Catalogue->varianty[Vlastni], nullptr);
    // Looked up by name in the reloaded catalogue. Zakladni is now the chosen profile, and its
    // variant stands in brackets.
    EXPECT_EQ(Template(R.Catalogue->sablony.getIdForName("Titul"))->text(0), QStringLiteral("Titul (Banka)"));
}

// Discarding leaves the editor with the system catalogue alone; writing after it writes that
// part, and the user's own profiles and variants stay as the files hold them.
TEST_F(ProfileEditorTest, WritingAfterDiscardingKeepsTheUsersProfiles)
{
    Editor->WriteButton->setEnabled(true);
    Editor->WriteChanges();
    // The user's two files exactly as first written, to be compared after the second write.
    const std::string profiles = ReadFileBytes(Dir / "userprof.dat");
    const std::string variants = ReadFileBytes(Dir / "uservar.rtf");
    // With empty contents the comparison at the end would prove nothing.
    ASSERT_FALSE(profiles.empty());
    Menu(Template(Zaver));
    Editor->RemoveTemplate();
    Editor->DiscardButton->click();
    Editor->Tree->setCurrentItem(Variant(Banka));
    // An edit in a system variant, so the following write has something to save in the part that
    // was reloaded.
    Editor->Editor->insertPlainText(QStringLiteral("Novy "));
    ASSERT_TRUE(Editor->Modified());
    Editor->WriteButton->click();
    EXPECT_FALSE(Editor->Modified());
    // The user's profile and variant are missing from memory at this point, and writing must not
    // take that for their removal.
    EXPECT_EQ(ReadFileBytes(Dir / "userprof.dat"), profiles);
    EXPECT_EQ(ReadFileBytes(Dir / "uservar.rtf"), variants);
    // the next start reads the user's profile with its variant, and the system part as written
    TQXReporter again;
    ReadAsAtStart(again);
    ASSERT_NE(again.Catalogue->profily.getProfilByName("Akce"), nullptr);
    // Found under the identifier it had before, so the profile's choice still leads to its
    // variant.
    ASSERT_NE(again.Catalogue->varianty[Vlastni], nullptr);
    EXPECT_NE(again.Catalogue->varianty[Banka]->rtf->find("Novy"), std::string::npos);
}

// ---- context-menu editor

TEST(ContextEditorTest, TheEditorShowsTheFilesTextsAndWritesThemOnOk)
{
    // One folder stands for the program with its supplied file, the other for the user's own.
    TempDir program, user;
    std::ofstream(program / "kontexty-edice.ini", std::ios::binary) << "[BQ Email]\r\n0=prvni@banka.cz\r\n";
    const std::string file = user / "kontexty.ini";
    std::ofstream(file, std::ios::binary) << "[BQ Email]\r\n3=stary@banka.cz\r\n";
    const std::string before = ReadFileBytes(file);
    {
        // "Zrušit": the file stays
        auto *editor = new TFEditorKontextu(program.Path().string(), file);
        ASSERT_EQ(editor->Contexts->count(), 1);
        EXPECT_EQ(editor->Contexts->item(0)->text(), QStringLiteral("BQ Email"));
        EXPECT_TRUE(editor->Texts->isEnabled());
        // Both files have this section with different addresses, and the user's one is shown.
        EXPECT_EQ(editor->Texts->toPlainText(), QStringLiteral("stary@banka.cz"));
        editor->Texts->setPlainText(QStringLiteral("x@y.cz"));
        // Storing keeps the texts in the editor only, so cancelling afterwards must still leave
        // the file as it was.
        editor->StoreTexts();
        if (const char *dir = std::getenv("VALMERO_SHOT"))
            editor->grab().save(QString::fromUtf8(dir) + QStringLiteral("/kontexty.png"));
        editor->CancelButton->click();
        delete editor;
    }
    EXPECT_EQ(ReadFileBytes(file), before);

    auto *editor = new TFEditorKontextu(program.Path().string(), file);
    // Three lines, the middle one with an equals sign that belongs to the text and must not be
    // taken for a key.
    editor->Texts->setPlainText(QStringLiteral("a@b.cz\nklic=hodnota\nc@d.cz"));
    ASSERT_TRUE(editor->Confirm());
    delete editor;
    // The lines are numbered anew from 0, so the old key 3 is gone. Only the first equals sign
    // separates the key, which leaves "klic=hodnota" whole behind "1=". Lines end with CR LF and
    // an empty line closes the section.
    EXPECT_EQ(ReadFileBytes(file), "[BQ Email]\r\n0=a@b.cz\r\n1=klic=hodnota\r\n2=c@d.cz\r\n\r\n");
    FreeKontexty();
}

}  // namespace
