// The rich-text editing frame: shortcuts typed with "+", "Vložit jako pole", spelling with the
// main, the maker's and the user's dictionaries, the read-only switch and merge-field values.
#include "MTextEditor.h"
#include "MTextEditorFrame.h"
#include "WPRuler.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "MToolCommands.h"
#include "MZasobnik.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "Screenshot.h"
#include "SpellChecker.h"
#include "TestSupport.h"
#include "TextStore.h"
#include "WPQtDocument.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace {

// Puts text into the widget as one RTF paragraph and sets the cursor at a character position of
// the shown text. The text goes in unescaped, so a caller can pass RTF groups such as {\v IF} for
// hidden characters; a literal brace or backslash would be read as RTF.
void ShowText(TQXRichText &rich, const char *text, int cursor)
{
    ReadRtf(std::string(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 )") + text + "\\par}", rich.Text().Doc());
    // The document was changed behind the widget, so the view is refreshed first. Setting the
    // cursor before that would place it in the old content.
    rich.RefreshView();
    QTextCursor c = rich.textCursor();
    c.setPosition(cursor);
    rich.setTextCursor(c);
}

// Finds an entry by the number in its data, so tests don't depend on translated captions or on
// positions. Separators are skipped because empty data converts to 0. The menu keeps ownership of
// the action; a caller that uses the result unchecked crashes when the entry is absent.
QAction *MenuItem(QMenu &menu, int tag)
{
    for (QAction *a : menu.actions())
        if (!a->isSeparator() && a->data().toInt() == tag)
            return a;
    return nullptr;
}

// Separators become "-", so that one list comparison pins the order of the entries and their
// grouping.
QStringList Captions(QMenu &menu)
{
    QStringList out;
    for (QAction *a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Typing "+" behind a shortcut replaces the word and the "+" with the stored text, if the text is
// general (category 0) or belongs to the field's context, here 401. In the other cases the "+" is
// typed as usual. The category 9 text shows that a known shortcut of another context doesn't
// count.
TEST(TextEditorFrameTest, PlusAfterAStoreShortcutPutsTheTextInItsPlace)
{
    testsupport::HookGuard hooks;
    testsupport::TempDir dir;
    LoadedTextStore(nullptr);
    // The directory is new and empty, so the store holds just the three texts added below.
    ZasobnikTextu().Load(dir.Path().string(), dir.Path().string());
    const struct {
        const char *Shortcut;
        uint16_t Category;
        const char *Body;
    } texts[] = {{"uv", 0, "Uvodni text"}, {"ps", 401, "Stavba je zdena"}, {"gg", 9, "Garaz"}};
    for (const auto &t : texts) {
        TZasobnikTextuItem item;
        item.Name = t.Shortcut;
        item.Shortcut = t.Shortcut;
        item.Category = t.Category;
        item.Body = std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ") + t.Body + "\\par}";
        ZasobnikTextu().AddText(item);
    }
    const struct {
        const char *Typed;
        const char *Shown;
    } cases[] = {
        {"Popis: ps", "Popis: Stavba je zdena"},  // a text of the field's context
        {"Popis: uv", "Popis: Uvodni text"},      // a general text
        {"Popis: gg", "Popis: gg+"},              // another context's shortcut is typed
        {"Popis: xy", "Popis: xy+"},              // no shortcut
        {"Popis: ", "Popis: +"},                  // no word
    };
    for (const auto &c : cases) {
        TFTextEditorFrame frame(nullptr);
        TQXRichText &rich = *frame.QXRichText1;
        // The context is read from a property of the edit widget, so it has to be set before the
        // key arrives.
        rich.setProperty("Context", 401);
        // The typed texts are plain ASCII, so the byte count is also the cursor position: "Popis:
        // ps" gives 9, directly behind the word.
        ShowText(rich, c.Typed, static_cast<int>(std::string(c.Typed).size()));
        // A real key event is sent because the replacement happens while the key is handled;
        // inserting "+" through a cursor would not reach it.
        QTest::keyClick(&rich, '+');
        // The stored bodies end with \par, so blanks and line ends around the text are cut before
        // comparing.
        EXPECT_EQ(rich.toPlainText().trimmed(), QString::fromLatin1(c.Shown)) << c.Typed;
    }
    // The store is shared by the whole process; texts left in it would answer shortcuts in later
    // tests.
    ZasobnikTextu().Clear();
}

// From and To are character positions, not bytes. "Objednatel: " has 12 characters and the
// bracketed name 18, so the first selection runs from 12 to 30 and é counts as one. With From
// equal to To nothing is selected, and the text must stay as it was.
TEST(TextEditorFrameTest, InsertAsFieldTakesTheBracketedNameAndKeepsTheSaveFormat)
{
    const struct {
        const char *Text;
        int From, To;
        const char *Field;  // null: nothing inserted
    } cases[] = {
        {"Objednatel: [Objednatel.Jméno]", 12, 30, "Objednatel.Jméno"},
        {"Cena CENA_CELKEM", 5, 16, "CENA_CELKEM"},
        {"Nic se nevybralo", 4, 4, nullptr},
    };
    for (const auto &c : cases) {
        TFTextEditorFrame frame(nullptr);
        TQXRichText &rich = *frame.QXRichText1;
        ShowText(rich, Utf8ToQX(c.Text).ToCharPtr(), c.From);
        QTextCursor cursor = rich.textCursor();
        // KeepAnchor leaves the anchor at From and moves just the cursor, which makes the
        // selection the menu command works on.
        cursor.setPosition(c.To, QTextCursor::KeepAnchor);
        rich.setTextCursor(cursor);
        const QString before = rich.toPlainText();
        std::unique_ptr<QMenu> menu(frame.CreatePopupMenu());
        // Entry 20 must exist even in the case without a selection, where triggering it simply
        // does nothing.
        QAction *field = MenuItem(*menu, 20);
        ASSERT_NE(field, nullptr) << c.Text;
        field->trigger();
        EXPECT_EQ(rich.Text().GetSaveFormat(), "RTF") << c.Text;
        // The names are taken from the document model, not from the view, so the test sees what a
        // save would write. They are held in the program's 8-bit encoding, hence the conversion of
        // the expected name.
        std::vector<std::string> names;
        for (const auto &[nr, def] : rich.Text().Doc().Fields)
            names.push_back(def.Name);
        if (c.Field) {
            EXPECT_EQ(names, std::vector<std::string>{Utf8ToQX(c.Field).ToCharPtr()}) << c.Text;
            EXPECT_FALSE(rich.toPlainText().contains(QLatin1Char('['))) << c.Text;
        } else {
            EXPECT_TRUE(names.empty());
            EXPECT_EQ(rich.toPlainText(), before);
        }
    }
}

// Reading the Czech dictionary takes seconds under the sanitizers: the suite shares one
// checker with its own user list and the shipped maker's list.
class TextEditorSpellingTest : public ::testing::Test {
protected:
    // The user's list gets a path in the new directory but no file yet; a later test relies on its
    // absence until a word is added.
    static void SetUpTestSuite()
    {
        Dir = new testsupport::TempDir;
        Spell = new TSpellChecker(SystemDictionaryBase("cs_CZ"), (Dir->Path() / "Slovnik.txt").string(),
                                  MakerDictionaryPath());
    }
    static void TearDownTestSuite()
    {
        // The checker goes first because its user list lies in the directory.
        delete Spell;
        delete Dir;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so without the dictionary a
        // test stops here with this reason instead of failing on its marks.
        ASSERT_TRUE(Spell->IsOpen()) << "the Czech dictionary of hunspell-cs is missing";
        // The checker is lent, not handed over: the suite deletes it after its last test.
        SpellCheckerInPlace.Set(Spell);
    }
    // The frame's menu with the cursor in the word at position.
    std::unique_ptr<QMenu> MenuAt(TFTextEditorFrame &frame, int position)
    {
        // The menu is built from the word under the cursor, so the cursor has to move first. The
        // caller owns the menu; in MenuItem(*MenuAt(frame, 7), 3)->trigger() the temporary lives
        // to the end of the statement, so the action is still there when it runs.
        QTextCursor c = frame.QXRichText1->textCursor();
        c.setPosition(position);
        frame.QXRichText1->setTextCursor(c);
        return std::unique_ptr<QMenu>(frame.CreatePopupMenu());
    }
    // As a member it is constructed before SetUp installs the checker and destroyed after the test
    // body has ended.
    testsupport::HookGuard Hooks;
    static testsupport::TempDir *Dir;
    // Shared by the suite's tests, so words skipped or added in one test stay known in the next.
    // Another test must not count "stojii" or "zahradka" as misspelt.
    static TSpellChecker *Spell;
};
testsupport::TempDir *TextEditorSpellingTest::Dir = nullptr;
TSpellChecker *TextEditorSpellingTest::Spell = nullptr;

TEST_F(TextEditorSpellingTest, MisspeltWordsAreMarkedAndTheMenuOffersSuggestions)
{
    TFTextEditorFrame frame(nullptr);
    // the maker's words, inflected and capitalised, are no misspellings; a shown template
    // command is no word
    const char *text = "Pozednice a okapnici Trevanky nejsou chyby, nemovitsot ano.{\\v IFNEMOVITSOT}";
    // The hidden group stands at the end, so byte offsets found in the ASCII part of the string
    // are also positions in the shown text.
    ShowText(*frame.QXRichText1, text, 0);
    frame.SetReadOnly(false);
    EXPECT_EQ(MarkedWords(frame.QXRichText1), QStringList{QStringLiteral("nemovitsot")});
    frame.resize(600, 200);
    frame.show();
    Shot(&frame, "ramec-pravopis");

    // Three characters in, the cursor stands inside the word and not at its edge, where the
    // neighbouring blank could matter.
    const int wrong = static_cast<int>(std::string(text).find("nemovitsot")) + 3;
    std::unique_ptr<QMenu> menu = MenuAt(frame, wrong);
    const QStringList captions = Captions(*menu);
    // The head and the tail of the menu are compared exactly, while the suggestions between them
    // are just searched. Their number depends on the installed dictionary.
    EXPECT_EQ(captions.mid(0, 5), (QStringList{QStringLiteral("Vyjmout"), QString::fromUtf8("Kopírovat"),
                                               QString::fromUtf8("Vložit"), QStringLiteral("-"),
                                               QString::fromUtf8("Vložit jako pole")}));
    EXPECT_TRUE(captions.contains(QStringLiteral("nemovitost"))) << captions.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(captions.mid(captions.size() - 5),
              (QStringList{QStringLiteral("-"), QString::fromUtf8("Přeskakovat"), QString::fromUtf8("Přidat do slovníku"),
                           QStringLiteral("-"), QStringLiteral("Kontrola pravopisu")}));
    // Entry 2 is a suggestion; triggering it must replace the whole word, although the cursor
    // stands in its middle. "nejsou", looked up afterwards, lies before the replaced word, so its
    // offset in the original string still holds.
    MenuItem(*menu, 2)->trigger();
    EXPECT_TRUE(frame.QXRichText1->toPlainText().contains(QStringLiteral("nemovitost ano")));
    EXPECT_TRUE(MarkedWords(frame.QXRichText1).isEmpty());
    // a word the main dictionary knows: the five fixed items only
    EXPECT_EQ(MenuAt(frame, static_cast<int>(std::string(text).find("nejsou")) + 2)->actions().size(), 5);
}

// Position 7 lies in the first "stojii", which starts at 6, and position 46 in the first
// "zahradka", which starts at 44. Entry 3 skips a word and entry 4 adds it to the user's list.
// Neither changes the text, so both positions stay valid throughout.
TEST_F(TextEditorSpellingTest, SkipAndAddClearTheMarksButTheMenuStillAsksTheMainDictionary)
{
    TFTextEditorFrame frame(nullptr);
    ShowText(*frame.QXRichText1, "Domek stojii na parcele, stojii tam dlouho; zahradka je hezka zahradka.", 0);
    frame.SetReadOnly(false);
    // One entry for each occurrence, in text order: the repeated words show later that a single
    // command clears every mark of its word.
    EXPECT_EQ(MarkedWords(frame.QXRichText1),
              (QStringList{QStringLiteral("stojii"), QStringLiteral("stojii"), QStringLiteral("zahradka"),
                           QStringLiteral("hezka"), QStringLiteral("zahradka")}));

    // "Přeskakovat": every occurrence unmarked for the process, the list not written
    MenuItem(*MenuAt(frame, 7), 3)->trigger();
    EXPECT_EQ(MarkedWords(frame.QXRichText1),
              (QStringList{QStringLiteral("zahradka"), QStringLiteral("hezka"), QStringLiteral("zahradka")}));
    // Asked outside the frame as well, since the skipped word is known to the checker and not just
    // unmarked in this one view.
    EXPECT_TRUE(CheckSpelling("stojii"));
    EXPECT_FALSE(std::filesystem::exists(Dir->Path() / "Slovnik.txt"));
    // the menu asks the main dictionary alone: the skipped word still gets suggestions
    EXPECT_TRUE(Captions(*MenuAt(frame, 7)).contains(QString::fromUtf8("Přeskakovat")));

    // "Přidat do slovníku": unmarked and kept in the user's list
    MenuItem(*MenuAt(frame, 46), 4)->trigger();
    // "hezka" stays marked, so adding a word clears the marks of that word alone.
    EXPECT_EQ(MarkedWords(frame.QXRichText1), QStringList{QStringLiteral("hezka")});
    std::ifstream in(Dir->Path() / "Slovnik.txt");
    const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The exact content also proves that the skipped "stojii" was not written along with the added
    // word.
    EXPECT_EQ(list, "zahradka\n");
    EXPECT_TRUE(Captions(*MenuAt(frame, 46)).contains(QString::fromUtf8("Přidat do slovníku")));
}

// With no main dictionary every word passes, so nothing is marked and the menu has no suggestions.
// In the second case the user's list is one byte over the limit; both problems must arrive in one
// message, the dictionary first.
TEST(TextEditorSpellingProblemTest, AMissingDictionaryIsToldOnceThenSpellingIsSilent)
{
    testsupport::HookGuard hooks;
    testsupport::TempDir dir;
    const struct {
        const char *What;
        const char *Dictionary;
        std::string UserList;  // bytes of the user's list; empty: none
        const char *Told;      // the start of the message
    } cases[] = {
        {"no main dictionary", "/nonexistent/xx_XX", "", "nelze otevřít hlavní slovník"},
        {"a user list that cannot be read", "/nonexistent/xx_XX", std::string(kMaxUserListBytes + 1, 'a'),
         "nelze otevřít hlavní slovník\nOsobní slovník "},
    };
    for (const auto &c : cases) {
        const std::string list = (dir.Path() / "Slovnik.txt").string();
        // The cases share the directory, so a list left by an earlier case is removed before the
        // checker looks for one.
        std::filesystem::remove(list);
        if (!c.UserList.empty())
            std::ofstream(list, std::ios::binary) << c.UserList;
        TSpellChecker spell(c.Dictionary, list);
        // The checker is only lent. The sink, the frame and the menu are declared after it and
        // therefore destroyed before it.
        SpellCheckerInPlace.Set(&spell);
        std::vector<std::string> told;
        // The sink takes the message in place of a dialog, which would wait for a user. It is
        // declared after the list it fills, so it goes first when the round ends.
        const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned) {
            told.push_back(QXToUtf8(caption) + "|" + QXToUtf8(text));
            return IDOK;
        });
        TFTextEditorFrame frame(nullptr);
        ShowText(*frame.QXRichText1, "nemovitsot", 3);
        frame.SetReadOnly(false);
        // Switching to editing a second time gives the frame another chance to report; the count
        // below must still be 1.
        frame.SetReadOnly(false);
        std::unique_ptr<QMenu> menu(frame.CreatePopupMenu());
        EXPECT_TRUE(CheckSpelling("nemovitsot")) << c.What;
        // Fatal, because the next check reads the first message.
        ASSERT_EQ(told.size(), 1u) << c.What;
        // rfind with position 0 tests for a prefix; what follows the expected start is left open.
        EXPECT_EQ(told[0].rfind(std::string("Chyba|") + c.Told, 0), 0u) << told[0];
        EXPECT_EQ(menu->actions().size(), 5) << c.What;
        EXPECT_TRUE(MarkedWords(frame.QXRichText1).isEmpty()) << c.What;
    }
}

// Leaving read-only sets the full editing mask and does not bring back the earlier choice: a frame
// that began with 0 ends with kEditingViewOptions. Bit 12 lies outside the mask and has to survive
// both switches exactly as it was, set or clear.
TEST(TextEditorFrameTest, ReadOnlyDropsTheEightViewOptionsAndEditingRestoresThem)
{
    const uint32_t others = 1u << 12;  // an option the switch leaves alone
    for (const uint32_t before : {0u, uint32_t(wpShowGridlines | wpShowInvisibleText), kEditingViewOptions | others,
                                  uint32_t(wpShowTAB | others)}) {
        TFTextEditorFrame frame(nullptr);
        frame.SetViewOptions(before);
        frame.SetReadOnly(true);
        EXPECT_TRUE(frame.QXRichText1->isReadOnly());
        // For kEditingViewOptions | others just bit 12 remains, and for 0 nothing does.
        EXPECT_EQ(frame.ViewOptions(), before & others) << before;
        // the view shows the marks of paragraphs, blanks and tabs only while editing
        EXPECT_FALSE(frame.QXRichText1->FormattingMarks());
        EXPECT_FALSE(frame.QXRichText1->document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
        frame.SetReadOnly(false);
        EXPECT_FALSE(frame.QXRichText1->isReadOnly());
        EXPECT_EQ(frame.ViewOptions(), kEditingViewOptions | (before & others)) << before;
        EXPECT_TRUE(frame.QXRichText1->FormattingMarks());
        EXPECT_TRUE(frame.QXRichText1->document()->defaultTextOption().flags() &
                    QTextOption::ShowLineAndParagraphSeparators);
    }
}

// The background and underline of the first shown hidden character, "" when none is shown.
std::string HiddenLook(TQXRichText &rich)
{
    // Walks the fragments, each a run of one format, in document order and reports the first
    // hidden one. Later hidden runs are not looked at, so the tests put a single command in their
    // text.
    for (QTextBlock b = rich.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.property(WPHiddenCharProperty).isValid())
                continue;
            // An unset brush still carries a colour, black, so its style has to be asked first;
            // otherwise a missing background would read as "#000000".
            std::string look = f.background().style() == Qt::NoBrush ? "no background"
                                                                       : f.background().color().name().toStdString();
            if (f.fontUnderline())
                look += ", underlined " + f.underlineColor().name().toStdString();
            return look;
        }
    return "";
}

// The template commands: shown on yellow and protected while the text is editable, left out
// when it is read-only; a text window shows them in any case, underlined in fuchsia.
TEST(TextEditorFrameTest, CommandsAreShownOnYellowWhileEditableAndUnderlinedInTheTextWindow)
{
    RegisterOptionsDataClasses();
    for (const bool window : {false, true}) {
        // Exactly one of the two owners is filled. In the window case the frame is a child of the
        // editor and is deleted with it, so the reference below must not outlive this round.
        std::unique_ptr<TFTextEditor> editor(window ? new TFTextEditor(nullptr) : nullptr);
        std::unique_ptr<TFTextEditorFrame> own(window ? nullptr : new TFTextEditorFrame(nullptr));
        TFTextEditorFrame &frame = window ? *editor->findChild<TFTextEditorFrame *>() : *own;
        TQXRichText &rich = *frame.QXRichText1;
        ShowText(rich, "ab{\\v IF}cd", 0);
        EXPECT_TRUE(rich.GetHiddenTextAttr().Protected) << window;
        EXPECT_EQ(rich.toPlainText(), QStringLiteral("abIFcd")) << window;
        // The frame is editable from the start: the yellow background is there before SetReadOnly
        // has been called.
        EXPECT_EQ(HiddenLook(rich), window ? "#ffe793, underlined #ff00ff" : "#ffe793") << window;
        frame.SetReadOnly(true);
        // The plain frame takes the hidden characters out of the view, so its text shrinks from
        // six characters to four. The window keeps them and loses just the background.
        EXPECT_EQ(rich.toPlainText(), window ? QStringLiteral("abIFcd") : QStringLiteral("abcd")) << window;
        EXPECT_EQ(HiddenLook(rich), window ? "no background, underlined #ff00ff" : "") << window;
        frame.SetReadOnly(false);
        EXPECT_EQ(HiddenLook(rich), window ? "#ffe793, underlined #ff00ff" : "#ffe793") << window;
    }
}

// In the text window a template command outlives the edits that would take it with the text
// around it: cutting, pasting over it and Ctrl+Backspace behind it.
TEST(TextEditorFrameTest, TheTextWindowsCommandsOutliveCutPasteAndCtrlBackspace)
{
    RegisterOptionsDataClasses();
    const struct {
        // Each case edits "abIFcd" through real keys, so the protection is tested where the user's
        // edits pass. A null Shown leaves the exact text open and asks just that the command
        // survived.
        const char *Name;
        std::function<void(TQXRichText &)> Edit;
        const char *Shown;
    } cases[] = {
        {"the whole text cut",
         [](TQXRichText &r) {
             r.selectAll();
             QTest::keyClick(&r, Qt::Key_X, Qt::ControlModifier);
             // The clipboard gets the whole selection, the command included, although the cut then
             // removes only the text around it.
             EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abIFcd"));
         },
         "IF"},
        {"pasted over the whole text",
         [](TQXRichText &r) {
             QApplication::clipboard()->setText(QStringLiteral("x"));
             r.selectAll();
             QTest::keyClick(&r, Qt::Key_V, Qt::ControlModifier);
         },
         "xIF"},
        {"Ctrl+Backspace behind the command",
         [](TQXRichText &r) {
             QTextCursor c = r.textCursor();
             // Position 4 is directly behind "IF", so deleting a word to the left would take the
             // command first.
             c.setPosition(4);
             r.setTextCursor(c);
             QTest::keyClick(&r, Qt::Key_Backspace, Qt::ControlModifier);
         },
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TFTextEditor window(nullptr);
        TQXRichText &rich = *window.findChild<TFTextEditorFrame *>()->QXRichText1;
        ShowText(rich, "ab{\\v IF}cd", 0);
        rich.setFocus();
        c.Edit(rich);
        const QString shown = rich.toPlainText();
        if (c.Shown) {
            EXPECT_EQ(shown, QString::fromUtf8(c.Shown));
        }
        // the command stays whole, and stays a command
        const int at = static_cast<int>(shown.indexOf(QStringLiteral("IF")));
        ASSERT_GE(at, 0) << shown.toStdString();
        // The command must still be marked as hidden; the letters "IF" left behind as ordinary
        // text would pass the search above.
        EXPECT_EQ(HiddenLook(rich), "#ffe793, underlined #ff00ff");
        // Checks the model as well, because a command that survived in the view alone would be
        // lost on saving.
        EXPECT_NE(rich.Text().Doc().Par(0)->Text.find("IF"), std::string::npos);
    }
}

// A text window's text is a file of its own, which opens with at most 8 MB of text and 100 000
// paragraphs: 10 MB pasted into it saved a file that could not be opened again. Such a paste is
// refused with a message; what fits goes in, and the text saves and opens again either way.
TEST(TextEditorFrameTest, TheTextWindowRefusesAPasteItsFileCouldNotHold)
{
    RegisterOptionsDataClasses();
    // The limits are tested apart. "slovo " has 6 bytes, and 1398102 of them make 8388612, 4 more
    // than 8 MB, in a single paragraph. 100000 lines of "x" are just 200000 bytes but, with the
    // paragraph already there, pass the limit of paragraphs. A thousand lines fit both.
    const struct {
        const char *What;
        QString Clip;
        bool Refused;
    } cases[] = {
        {"8 MB of words", QStringLiteral("slovo ").repeated((8 << 20) / 6 + 1), true},
        {"100 000 lines", QStringLiteral("x\n").repeated(100000), true},
        {"a thousand lines", QStringLiteral("x\n").repeated(1000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> told;
        const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            told.push_back(QXToUtf8(text));
            return IDOK;
        });
        TFTextEditor window(nullptr);
        TQXRichText &rich = *window.findChild<TFTextEditorFrame *>()->QXRichText1;
        // The cursor stands in the middle of "abcd", so an accepted paste splits the old text and
        // must still keep both halves.
        ShowText(rich, "abcd", 2);
        rich.setFocus();
        QApplication::clipboard()->setText(c.Clip);
        QTest::keyClick(&rich, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(told.size(), c.Refused ? 1u : 0u);
        if (c.Refused) {
            EXPECT_EQ(told[0], "Text může mít nejvýše 8 MB a 100 000 odstavců; vložený text se do něj nevejde.");
        }
        // A refused paste leaves the four old characters; an accepted one adds its full length,
        // each line end counting as one: 4 + 2000 = 2004.
        EXPECT_EQ(rich.toPlainText().size(), c.Refused ? 4 : 4 + c.Clip.size());
        // The whole way to a file and back: from the window to a document, to RTF bytes, and
        // through the loader that applies the limits.
        TWPDocument saved;
        window.SaveText(saved);
        const std::string rtf = WriteRtf(saved);
        TWPDocument opened;
        EXPECT_NO_THROW(LoadDocument(rtf.data(), rtf.size(), opened));
    }
}

// A field name is looked up in the frame's data, and some names are put together from several
// values. "Město a Datum" joins the town from the user options and the date from the data to
// "Brně, 3.2.2026"; "Znalec.Jméno" comes from the options alone.
TEST(TextEditorFrameTest, MergeFieldValuesComeFromTheFrameDataAndTheUserOptions)
{
    RegisterOptionsDataClasses();
    TQXDataObject *user = GetOptionsGroup(OG_USER);
    user->SetString("Město v 6 pádě"_cz, Utf8ToQX("Brně"));
    if (!user->GetDataObject("Znalec"))
        user->CreateDataObject("Znalec");
    TQXDataObject *expert = user->GetDataObject("Znalec");
    expert->SetString("Jmeno", "Jan");
    expert->SetString("Prijmeni", "Znalec");

    // The class is built on this table, so both are static and stay valid for the object made from
    // them. The empty entry closes the table.
    static DataItem items[] = {
        Stored("Bajt", QX_BYTE),      Stored("Prazdny bajt", QX_BYTE), Stored("Slovo", QX_WORD),
        Stored("Dvojslovo", QX_DWORD), Stored("Maly", QX_INT8),        Stored("Stredni", QX_INT16),
        Stored("Velky", QX_INT32),    Stored("Prazdny velky", QX_INT32), Stored("Text", QX_STRING),
        Stored("Cislo", QX_DOUBLE),   Stored("Datum vyhotovení"_cz, QX_STRING),
        Stored("Objednatel", QX_DATAOBJECT, GetAdresaClass()), {},
    };
    static TQXDataClass cls("DC_MERGE_FIELDS_TEST", 0, items);
    TQXDataClassObject data(&cls);
    data.SetByte("Bajt", 7);
    // 0xFF marks an empty byte and INT32_MIN an empty 32-bit number; both must come out as empty
    // text and not as digits.
    data.SetByte("Prazdny bajt", 0xFF);
    // 65000 and 4000000000 don't fit the signed types of their size, so a conversion through a
    // signed number would show up as a negative value.
    data.SetWord("Slovo", 65000);
    data.SetDword("Dvojslovo", 4000000000u);
    data.SetInt8("Maly", -5);
    data.SetInt16("Stredni", -300);
    data.SetInt32("Velky", -70000);
    data.SetInt32("Prazdny velky", INT32_MIN);
    data.SetString("Text", Utf8ToQX("Řádek"));
    data.SetDouble("Cislo", 1.5);
    data.SetString("Datum vyhotovení"_cz, "3.2.2026");
    data.CreateDataObject("Objednatel");
    data.GetDataObject("Objednatel")->SetString("Jmeno", "Eva");
    data.GetDataObject("Objednatel")->SetString("Prijmeni", Utf8ToQX("Nováková"));

    TFTextEditorFrame frame(nullptr);
    // The frame keeps a plain pointer; data is declared earlier and therefore outlives the frame.
    frame.Data = &data;
    const struct {
        const char *Field, *Value;
    } cases[] = {
        {"Bajt", "7"}, {"Prazdny bajt", ""}, {"Slovo", "65000"}, {"Dvojslovo", "4000000000"}, {"Maly", "-5"},
        {"Stredni", "-300"}, {"Velky", "-70000"}, {"Prazdny velky", ""}, {"Text", "Řádek"},
        {"Cislo", "Cislo"},            // no whole number or text: the name
        {"Nepolozka", "Nepolozka"},    // no item
        {"Město a Datum", "Brně, 3.2.2026"},
        {"Objednatel.Jméno", "Eva Nováková"},
        {"Znalec.Jméno", "Jan Znalec"},
        // outside an appraisal window there is no region, municipality or decree
        {"kraj", ""}, {"obec", ""}, {"Zákon", ""},
    };
    for (const auto &c : cases) {
        // The old text tells a value that was set to empty from one that was not touched at all.
        TQXString contents("stary text");
        frame.MailMergeGetText(Utf8ToQX(c.Field), contents);
        EXPECT_EQ(QXToUtf8(contents), c.Value) << c.Field;
    }
    // a frame without data leaves the field's text of other names alone
    frame.Data = nullptr;
    TFTextEditorFrame unbound(nullptr);
    TQXString contents("stary text");
    // Without data there is no item to look in, so the call must leave the contents as they came.
    unbound.MailMergeGetText(TQXString("Bajt"), contents);
    EXPECT_EQ(QXToUtf8(contents), "stary text");
    FreeOptions();
}

TEST(TextEditorFrameTest, PageSettingsComeFromTheOptions)
{
    RegisterOptionsDataClasses();
    TQXDataObject *page = GetOptionsGroup(OG_PAGE);
    page->SetDouble("Stranka LO", 2.5);
    page->SetDouble("Stranka PO", 1.5);
    page->SetDouble("Stranka HO", 2);
    page->SetDouble("Stranka DO", 1);
    // 7 is outside the known formats and must give the same layout as 1.
    const struct {
        uint8_t Format;
        TWPLayoutMode Mode;
    } cases[] = {{0, wplayNormal}, {1, wplayPageGap}, {2, wplayFullLayout}, {7, wplayPageGap}};
    for (const auto &c : cases) {
        GetOptionsGroup(OG_PROGRAM)->SetByte("Format stranky", c.Format);
        TFTextEditorFrame frame(nullptr);
        frame.ApplyPageSettings();
        EXPECT_EQ(frame.QXRichText1->GetLayoutMode(), c.Mode) << int(c.Format);
        const TWPPageSetup &setup = frame.QXRichText1->Text().Doc().Page;
        // Twips are cm * 1440 / 2.54, rounded to the nearest: 2.5 cm is 1417.3 and gives 1417, 2
        // cm is 1133.9 and gives 1134, so cutting off the fraction would fail for the top margin.
        EXPECT_EQ(setup.MarginLeft, 1417);  // 2.5 cm in twips
        EXPECT_EQ(setup.MarginRight, 850);
        EXPECT_EQ(setup.MarginTop, 1134);
        EXPECT_EQ(setup.MarginBottom, 567);
    }
    FreeOptions();
}

TEST(TextEditorFrameTest, RulersFollowTheLayoutModeAndMarkTheWidthTheTextWrapsAt)
{
    RegisterOptionsDataClasses();
    GetOptionsGroup(OG_PAGE)->SetDouble("Stranka LO", 2.5);
    GetOptionsGroup(OG_PAGE)->SetDouble("Stranka PO", 1.5);
    // A4 is 21 cm wide; less 2.5 and 1.5 cm that leaves 17 cm, or 642.5 pixels at 96 per inch,
    // marked as 643. Format 0 has no page width to wrap at, so its ruler is shown but marks 0.
    const struct {
        uint8_t Format;
        bool Vertical;  // the ruler at the left
        int Width;      // pixels the ruler marks as the text's
    } cases[] = {{0, false, 0}, {1, false, 643}, {2, true, 643}};  // A4 less 2.5 and 1.5 cm, rounded up
    for (const auto &c : cases) {
        GetOptionsGroup(OG_PROGRAM)->SetByte("Format stranky", c.Format);
        TFTextEditorFrame frame(nullptr);
        frame.ApplyPageSettings();
        // isHidden is asked because the frame itself is never shown here; isVisible would be false
        // for both rulers in every layout.
        EXPECT_FALSE(frame.WPRuler1->isHidden()) << int(c.Format);
        EXPECT_EQ(!frame.WPVertRuler1->isHidden(), c.Vertical) << int(c.Format);
        EXPECT_EQ(frame.WPRuler1->TextWidthPixels(), c.Width) << int(c.Format);
    }
    EXPECT_NEAR(TWPRuler::PixelsPerCm(), 37.8, 0.01);
    FreeOptions();
}

}  // namespace
