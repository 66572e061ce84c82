// The main window's commands on the active rich text, offscreen: find and replace, picture
// and symbol insertion, the format windows, the table commands and the paragraph-style box.
// Set VALMERO_SHOT to a folder to save pictures of the windows.
#include "HookGuard.h"
#include "MEditCommands.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"

#include "QXFormatDlg.h"
#include "QXFormatUnits.h"
#include "QXParStyles.h"
#include "QXRichText.h"
#include "QXStyleCollection.h"
#include "QXStylesDlg.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "volby.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include <gtest/gtest.h>

#include <cstdlib>
#include <typeinfo>

namespace {

// Messages are recorded instead of shown; Shown gives their texts since the last Clear.
struct TMessages {
    // Script keeps its record from the moment it was built, so the texts from before the last
    // Clear are cut off by index: with five messages recorded and FFrom at 3, the last two come
    // back.
    QStringList Shown() const
    {
        QStringList out;
        for (const testsupport::AskedDialog &a : Script.Asked(testsupport::DialogKind::Message))
            out << a.Text;
        return out.mid(static_cast<qsizetype>(FFrom));
    }
    // Moves the mark to the present count and leaves the record itself alone. Before the first
    // Clear the mark is 0 and Shown returns the whole record.
    void Clear() { FFrom = Script.Asked(testsupport::DialogKind::Message).size(); }
    // Declared before Script, so it is built first and destroyed last, and the script lives inside
    // the guard's lifetime.
    testsupport::HookGuard Hooks;
    testsupport::ScriptedDialogs Script;

private:
    size_t FFrom = 0;
};

// ReadRtf fills the document behind the widget, not the widget. Without the RefreshView that
// follows, cursor positions and searches in the view would not match the loaded text.
void Load(TQXRichText &rich, const char *rtf)
{
    ReadRtf(std::string(rtf), rich.Text().Doc());
    rich.RefreshView();
}

// Reads the paragraph from the document, not from the view; par counts from 0. The text is one
// byte per character, so byte indexes are also indexes into Attrs.
std::string ParText(TQXRichText &rich, int32_t par) { return rich.Text().Doc().Par(par)->Text; }

// Runs the search first through the window and the menu, then through the free functions; both
// work on the same text, so the later checks count on the replacements made earlier. In the loaded
// text "cena" stands at 0, 14 and 34 in three different spellings of case, and "stavby" at 5, at
// 26 and in paragraph 1.
TEST(EditCommandsTest, FindAndReplaceWorkOnTheShownTextAndKeepHiddenText)
{
    TMessages messages;
    TFMainWindow w;
    TQXRichText rich;
    Load(rich, R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Cena stavby a cena {\v skryta }stavby. CENA stavebni\par Druha stavby\par})");
    w.EnableEditTools(&rich);

    // the menu opens the find window for the active rich text; its search goes on with Ctrl+N
    w.Action(QStringLiteral("MFind"))->trigger();
    // The lines below dereference the global WFind, so the test has to stop here if the command
    // made no window.
    ASSERT_TRUE(WFind);
    // isVisibleTo asks whether the field would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(WFind->ReplaceEdit->isVisibleTo(WFind));
    WFind->FindEdit->setText(QStringLiteral("cena"));
    WFind->FindButton->click();
    // "Cena" at the start matches "cena": without the case option the search ignores case.
    EXPECT_EQ(rich.textCursor().selectionStart(), 0);
    w.Action(QStringLiteral("MFindNext"))->trigger();
    // The match at 14. Each search goes on from the one before, so the cursor must not be moved
    // between these steps.
    EXPECT_EQ(rich.textCursor().selectedText(), QStringLiteral("cena"));
    w.Action(QStringLiteral("MFindNext"))->trigger();
    EXPECT_EQ(rich.textCursor().selectedText(), QStringLiteral("CENA"));
    w.Action(QStringLiteral("MFindNext"))->trigger();
    // The three hits gave no message. The search after "CENA" reports the end of the text instead
    // of going round to the first hit, so exactly one message stands here.
    EXPECT_EQ(messages.Shown().size(), 1);  // no further one

    // replace: whole words only, so "stavebni" stays
    w.Action(QStringLiteral("MReplace"))->trigger();
    EXPECT_TRUE(WFind->ReplaceEdit->isVisibleTo(WFind));
    Shot(WFind, "nahradit");
    WFind->FindEdit->setText(QStringLiteral("stavby"));
    WFind->ReplaceEdit->setText(QStringLiteral("domu"));
    WFind->WholeWords->setChecked(true);
    WFind->ReplaceAllButton->click();
    // Two words in paragraph 0 and one in paragraph 1. The last hit selected above lies behind
    // both words of paragraph 0, yet they are counted too. The list was not cleared and still
    // holds the message of the failed search, hence last().
    EXPECT_EQ(messages.Shown().last(), QString::fromUtf8("Počet nahrazených výskytů: 3"));
    EXPECT_EQ(ParText(rich, 0), "Cena domu a cena skryta domu. CENA stavebni");
    EXPECT_EQ(ParText(rich, 1), "Druha domu");
    // Each replaced word shrinks from six characters to four, so the hidden run that began at 19
    // now covers 17 to 23, and the "domu" after it covers 24 to 27. Index 18 is thus inside the
    // hidden word and 25 inside the replaced one.
    const TWPParagraph *p = rich.Text().Doc().Par(0);
    EXPECT_TRUE(p->Attrs[18].Style & afsHidden);   // "skryta " kept hidden
    EXPECT_FALSE(p->Attrs[25].Style & afsHidden);  // the replaced word is not

    // one by one, the case respected: the selection is replaced, then the next is found
    TSearchText &s = LastSearch();
    s = {QStringLiteral("cena"), QStringLiteral("cenu"), true, false};
    QTextCursor c = rich.textCursor();
    // The search starts from the cursor, so it goes back to the beginning. "Cena" at 0 is then
    // passed over because its case differs, and the hit is at 12.
    c.setPosition(0);
    rich.setTextCursor(c);
    EXPECT_TRUE(FindNext(&rich));
    EXPECT_EQ(rich.textCursor().selectionStart(), 12);
    // The selected "cena" is replaced all the same; false only says that no further match was
    // found, as "CENA" differs in case.
    EXPECT_FALSE(ReplaceNext(&rich));
    EXPECT_EQ(ParText(rich, 0), "Cena domu a cenu skryta domu. CENA stavebni");
    // s is still the shared setting, so this alone makes ReplaceAll look for a text that does not
    // occur and return 0.
    s.Text = QStringLiteral("neni tu");
    EXPECT_EQ(ReplaceAll(&rich), 0);
    // WFind is a global and the text it works on is a local of this test, so the window is closed
    // before that text goes.
    WFind->close();
}

// The cases run one after another on the same document, so the object counts add up: nothing for
// the PNG file, 1 after the bitmap, 2 after the JPEG, and still 2 after the unreadable file and
// the cancelled dialog.
TEST(EditCommandsTest, PicturesAreInsertedAtTheCursorByTheirKind)
{
    TMessages messages;
    QTemporaryDir dir;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    const QString bmp = dir.filePath(QStringLiteral("plan.bmp"));
    // The upper-case extension is deliberate test input: the command must take the file in spite
    // of it. The format is passed to save by name, so the spelling does not affect the writing.
    const QString jpeg = dir.filePath(QStringLiteral("foto.JPEG"));
    const QString png = dir.filePath(QStringLiteral("foto.png"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    ASSERT_TRUE(image.save(jpeg, "JPEG"));
    ASSERT_TRUE(image.save(png, "PNG"));
    const QString broken = dir.filePath(QStringLiteral("anim.gif"));
    {
        QFile f(broken);
        // The block closes the file at its end, so the bytes are written out before the command
        // reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture");
    }

    TFMainWindow w;
    TQXRichText rich;
    Load(rich, R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Obr\'e1zek:\par})");
    QTextCursor c = rich.textCursor();
    // Position 8 is right behind the eight characters of "Obrázek:", which is why the object is
    // looked for at index 8 below.
    c.setPosition(8);
    rich.setTextCursor(c);
    w.EnableEditTools(&rich);
    testsupport::ScriptedDialogs &script = messages.Script;
    // Objects is the total after the case, not the number added by it. A null Type means that no
    // new object is expected and the checks of its contents are skipped.
    const struct {
        QString File;
        size_t Objects;
        const char *Type;
        bool Message;
    } cases[] = {
        {png, 0, nullptr, false},  // not a kind the command takes: nothing
        {bmp, 1, "PNG", false},
        {jpeg, 2, "JPEG", false},
        {broken, 2, nullptr, true},
        {QString(), 2, nullptr, false},  // cancelled
    };
    for (const auto &t : cases) {
        // Messages of earlier cases would otherwise be counted here, since the script's record
        // runs through the whole test.
        messages.Clear();
        // The answer has to be scripted before the trigger, because the file dialog is asked for
        // while the command runs.
        if (t.File.isEmpty())
            script.Cancel();
        else
            script.ChooseFile(t.File);
        w.Action(QStringLiteral("InsertPic"))->trigger();
        const TWPDocument &doc = rich.Text().Doc();
        // An assertion that stops the test, because rbegin below needs at least one object.
        ASSERT_EQ(doc.Objects.size(), t.Objects) << t.File.toStdString();
        EXPECT_EQ(messages.Shown().size(), t.Message ? 1 : 0) << t.File.toStdString();
        if (!t.Type)
            continue;
        // The objects are ordered by key, so the last one is taken as the one just inserted. The
        // bitmap is expected to be stored as PNG, while the JPEG keeps its kind.
        const TWPObject &o = doc.Objects.rbegin()->second;
        EXPECT_EQ(o.Type, t.Type);
        // An inch has 1440 twips, so a pixel at 96 dpi is 15 twips: 30 by 20 pixels give 450 by
        // 300.
        EXPECT_EQ(o.ContentsWidth, 30 * 15);  // twips at 96 dpi
        EXPECT_EQ(o.Height, 20 * 15);
        // the object character stands at the cursor
        const TWPParagraph *p = doc.Par(0);
        // The á is the single byte 0xE1 here, so the words before the picture take eight bytes.
        // This check also makes sure the inserted object pushed nothing in front of them.
        ASSERT_EQ(p->Text.substr(0, 8), "Obr\xe1zek:");
        EXPECT_EQ(p->Text[8], WPObjectChar);
        EXPECT_TRUE(p->Attrs[8].Style & afsIsObject);
        // For the second picture this is again index 8: the character there must refer to the
        // newest object and not to the one inserted before it.
        EXPECT_EQ(p->Attrs[8].Ref, doc.Objects.rbegin()->first);
    }
    Shot(&rich, "obrazek");
}

// The grid has 16 columns and begins at code 0x20, so a code is found at row (code - 0x20) / 16
// and column (code - 0x20) % 16. For 0xA7 the difference is 135, which gives row 8, column 7.
TEST(EditCommandsTest, SymbolWindowOffersTheCharactersOfTheText)
{
    TQXRichText rich;
    rich.setPlainText(QStringLiteral("Plocha m"));
    // The symbol goes in at the text cursor, so the cursor is put behind the "m" first.
    rich.moveCursor(QTextCursor::End);
    TFSymbolDlg dialog(&rich);
    // Windows-1250: 0xA7 the section sign, 0xB2 is not a character of it (empty cell)
    QTableWidgetItem *section = dialog.Grid->item((0xA7 - 0x20) / 16, (0xA7 - 0x20) % 16);
    EXPECT_EQ(section->text(), QString::fromUtf8("§"));
    EXPECT_EQ(dialog.Grid->item((0x8A - 0x20) / 16, (0x8A - 0x20) % 16)->text(), QString::fromUtf8("Š"));
    // 0x98 has no character in Windows-1250, so its cell at row 7, column 8 exists but is empty.
    EXPECT_TRUE(dialog.Grid->item((0x98 - 0x20) / 16, (0x98 - 0x20) % 16)->text().isEmpty());
    // The current cell moves to another place and back, so the preview must follow the last
    // change.
    dialog.Grid->setCurrentItem(dialog.Grid->item((0xB2 - 0x20) / 16, (0xB2 - 0x20) % 16));
    dialog.Grid->setCurrentItem(section);
    EXPECT_EQ(dialog.Preview->text(), QString::fromUtf8("§"));
    dialog.OkButton->click();
    EXPECT_EQ(rich.toPlainText(), QString::fromUtf8("Plocha m§"));
    Shot(&dialog, "symbol");
}

// One handler for the common base class stands in for all the format windows and notes which
// window came and which text it was given. It answers with cancel, so no case changes the text for
// the next one.
TEST(EditCommandsTest, FormatCommandsHandTheActiveRichTextToTheirWindows)
{
    testsupport::HookGuard hooks;
    TFMainWindow w;
    TQXRichText rich;
    rich.setPlainText(QStringLiteral("Text"));
    std::vector<std::pair<std::string, TQXRichText *>> run;
    testsupport::ScriptedDialogs script;
    const auto record = [&run](TQXFormatWindow &d) {
        // typeid on a reference to a polymorphic object gives its real class, so the windows can
        // be told apart although the handler knows only TQXFormatWindow.
        run.emplace_back(typeid(d).name(), d.EditedText());
        return int(mrCancel);
    };
    // type_info cannot be copied, so the table holds references; the objects behind typeid live
    // until the program ends.
    const struct {
        const char *Action;
        const std::type_info &Window;
    } cases[] = {
        {"Paragraph", typeid(TFParPropDlg)}, {"Page", typeid(TFPagePropDlg)},    {"Borders", typeid(TFBorderDlg)},
        {"Tabelators", typeid(TFTabsDlg)},   {"CreateTable", typeid(TFTableDlg)}, {"EditStyle", typeid(TFStylesDlg)},
        {"Numbering", typeid(TFBulletDlg)},
    };
    for (const auto &c : cases) {
        run.clear();
        w.DisableEditTools(&rich);
        // Triggering a disabled action does nothing in Qt. It is enabled by hand so that the
        // command itself runs and has to cope with having no active text.
        w.Action(QString::fromLatin1(c.Action))->setEnabled(true);
        // without a rich text only the styles window opens (offering all styles)
        const bool styles = std::string(c.Action) == "EditStyle";
        // An answer is scripted only where a window is expected. For the other commands the run
        // list must stay empty.
        if (styles)
            script.Form<TQXFormatWindow>(record);
        w.Action(QString::fromLatin1(c.Action))->trigger();
        ASSERT_EQ(run.size(), styles ? 1u : 0u) << c.Action;
        if (styles) {
            EXPECT_EQ(run[0].second, nullptr);
        }
        run.clear();
        w.EnableEditTools(&rich);
        script.Form<TQXFormatWindow>(record);
        w.Action(QString::fromLatin1(c.Action))->trigger();
        ASSERT_EQ(run.size(), 1u) << c.Action;
        EXPECT_EQ(run[0].first, c.Window.name()) << c.Action;
        EXPECT_EQ(run[0].second, &rich) << c.Action;
    }

    rich.selectAll();
    QFont chosen(QStringLiteral("Times New Roman"), 14);
    chosen.setBold(true);
    script.ChooseFont(chosen);
    w.Action(QStringLiteral("Font"))->trigger();
    const QTextCharFormat f = rich.textCursor().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.fontPointSize(), 14);
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    // and the document takes it
    const TWPDocument &doc = rich.Text().Doc();
    const TWPCharAttr &a = doc.Par(0)->Attrs[0];
    EXPECT_TRUE(a.Style & afsBold);
    // Size is in half-points: 14 points are stored as 28.
    EXPECT_EQ(a.Size, 28);
    // The attribute holds just a number; the name comes from the document's own font table.
    EXPECT_EQ(doc.FontName(a.FontNr), "Times New Roman");
}

// "Vytvořit tabulku" from the menu: the caret is in the new table, so what is typed next fills
// its first cell.
TEST(EditCommandsTest, CreatedTableTakesTheTypingThatFollows)
{
    TFMainWindow w;
    TQXRichText rich;
    rich.resize(500, 300);
    rich.show();
    // The text goes straight into the document, so the view has to be refreshed before the command
    // and the typing use it.
    rich.Text().Doc().Par(0)->Append("Text", TWPCharAttr{});
    rich.RefreshView();
    rich.setFocus();
    w.EnableEditTools(&rich);
    testsupport::ScriptedDialogs script;
    // The handler is set before the trigger and clicks the window's own OK button, so the table is
    // made by the same path as for a user.
    script.Form<TFTableDlg>([](TFTableDlg &d) {
        d.ColumnsEdit->setValue(2);
        d.RowsEdit->setValue(2);
        d.OkButton->click();
    });
    w.Action(QStringLiteral("CreateTable"))->trigger();
    QTest::keyClicks(&rich, QStringLiteral("A1"));
    const TWPDocument &doc = rich.Text().Doc();
    // The first paragraph and one for each of the four cells, read row by row: index 1 is the
    // first cell.
    ASSERT_EQ(doc.CountParagraphs(), 5);
    EXPECT_EQ(doc.Par(0)->Text, "Text");
    EXPECT_EQ(doc.Par(1)->Text, "A1");
    EXPECT_TRUE(doc.Par(1)->HasCell);
    EXPECT_EQ(doc.Par(1)->Cell.Row, 0);
    EXPECT_EQ(doc.Par(1)->Cell.Column, 0);
}

// The steps build on each other: a row and a column are added, the row is deleted again, the
// second row is combined and the last column deleted. CellX is the right edge of a cell; two
// columns over 4000 make each one 2000 wide.
TEST(EditCommandsTest, TableCommandsChangeTheTableAtTheCursor)
{
    TFMainWindow w;
    TQXRichText rich;
    TWPDocument &doc = rich.Text().Doc();
    doc.Par(0)->Append("Tabulka", TWPCharAttr{});
    InsertTable(doc, 0, 2, 2, 4000);
    const char *const texts[] = {"A1", "B1", "A2", "B2"};
    // The cells follow the table's paragraph row by row, so "A1" is paragraph 1 and "B2" paragraph
    // 4.
    for (int i = 0; i < 4; ++i)
        doc.Par(1 + i)->Append(texts[i], TWPCharAttr{});
    rich.RefreshView();
    w.EnableEditTools(&rich);
    // Looks the table up again through "A1" at each call, because a command may rebuild the view
    // and a kept QTextTable pointer could then be stale.
    auto table = [&rich] {
        QTextCursor c = rich.textCursor();
        c.setPosition(rich.document()->find(QStringLiteral("A1")).position());
        return c.currentTable();
    };
    // the cursor into "B1"
    QTextCursor c = rich.document()->find(QStringLiteral("B1"));
    rich.setTextCursor(c);
    w.Action(QStringLiteral("InsertRow"))->trigger();
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->rows(), 3);
    // The row went in below that of "B1", and the cursor moved into it. The next two commands
    // depend on this place.
    EXPECT_EQ(rich.textCursor().currentTable()->cellAt(rich.textCursor()).row(), 1);  // in the new row
    w.Action(QStringLiteral("InsertColumn"))->trigger();
    EXPECT_EQ(table()->columns(), 3);
    // The cursor is still in the inserted row, so that one goes and "A2" and "B2" are in row 1
    // again.
    w.Action(QStringLiteral("DeleteRow"))->trigger();
    EXPECT_EQ(table()->rows(), 2);

    // select a row, then combine it
    rich.setTextCursor(rich.document()->find(QStringLiteral("A2")));
    w.Action(QStringLiteral("SelectRow"))->trigger();
    int firstRow = -1, rows = 0, firstColumn = -1, columns = 0;
    rich.textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    // Row 1, one row, from column 0, three columns: the cursor was in one cell, but the selection
    // takes in the inserted column too.
    EXPECT_EQ(std::vector<int>({firstRow, rows, firstColumn, columns}), std::vector<int>({1, 1, 0, 3}));
    w.Action(QStringLiteral("CombineCells"))->trigger();
    const TWPDocument &after = rich.Text().Doc();
    int32_t secondRow = 0;
    // Counts the document's paragraphs in row 1. The inserted cell between "A2" and "B2" was empty
    // and leaves no paragraph behind in the combined one.
    for (const auto &p : after.Paragraphs())
        secondRow += p->HasCell && p->Cell.Row == 1 ? 1 : 0;
    EXPECT_EQ(secondRow, 2);  // "A2" and "B2" in one cell
    // The last paragraph belongs to the combined cell, which reaches to the right edge of the
    // third column: 3 × 2000.
    EXPECT_EQ(after.Par(after.CountParagraphs() - 1)->Cell.CellX, 6000);

    rich.setTextCursor(rich.document()->find(QStringLiteral("B1")));
    w.Action(QStringLiteral("SelectColumn"))->trigger();
    rich.textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    // the new column went right of the first one
    EXPECT_EQ(std::vector<int>({firstRow, rows, firstColumn, columns}), std::vector<int>({0, 2, 2, 1}));
    w.Action(QStringLiteral("DeleteColumn"))->trigger();
    EXPECT_TRUE(rich.document()->find(QStringLiteral("B1")).isNull());
    // Paragraph 2 is now the inserted, empty cell of the first row. As the second and last column
    // it ends at 2 × 2000.
    EXPECT_EQ(rich.Text().Doc().Par(2)->Cell.CellX, 4000);
    Shot(&rich, "tabulka");

    // outside a table nothing happens
    rich.setTextCursor(rich.document()->find(QStringLiteral("Tabulka")));
    // Copies taken beforehand, because the commands work on the same document that is compared
    // afterwards.
    const std::string before = ParText(rich, 0);
    const int32_t count = rich.Text().CountParagraphs();
    for (const char *a : {"InsertRow", "DeleteRow", "InsertColumn", "DeleteColumn", "SplitCells", "CombineCells"})
        w.Action(QString::fromLatin1(a))->trigger();
    EXPECT_EQ(rich.Text().CountParagraphs(), count);
    EXPECT_EQ(ParText(rich, 0), before);
}

// The collection of styles is a global pointer, here set to a local object. The inner block ends
// the window and the text before the pointer is put back and the local collection goes.
TEST(EditCommandsTest, StyleBoxAppliesAndShowsParagraphStyles)
{
    TQXStyleCollection styles;
    styles.Add(TQXString("Nadpis"))->SetValue("Bold", TQXString("1"));
    styles.Add(TQXString("Poznámka"_cz))->SetValue("Italic", TQXString("1"));
    TQXStyleCollection *const saved = TQXRichText::GlobalStyleCollection;
    TQXRichText::GlobalStyleCollection = &styles;
    {
        TFMainWindow w;
        auto *box = w.findChild<QComboBox *>(QStringLiteral("QXSimpleComboBox1"));
        // The box is filled from the global collection, so that has to be set first. The entries
        // keep the order in which the styles were added.
        FillStyleBox(w);
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(1), QString::fromUtf8("Poznámka"));
        TQXRichText rich;
        // Makes the text resolve its style numbers in the shared collection, the one the box
        // offers.
        rich.SetUseGlobalStyCol(true);
        Load(rich, R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Prvni\par\par Treti\par})");
        w.EnableEditTools(&rich);
        rich.setFocus();

        // an empty paragraph takes no style from the box
        rich.setTextCursor(QTextCursor(rich.document()->findBlockByNumber(1)));
        box->setCurrentIndex(0);
        // Qt emits activated for a choice by the user but not for setCurrentIndex, so the signal
        // is sent by hand.
        Q_EMIT box->activated(0);
        EXPECT_TRUE(rich.GetStyleNameForNr(rich.Text().Doc().Par(1)->Props.StyleNr).IsEmpty());

        rich.setTextCursor(QTextCursor(rich.document()->findBlockByNumber(0)));
        Q_EMIT box->activated(0);
        EXPECT_EQ(rich.GetStyleNameForNr(rich.Text().Doc().Par(0)->Props.StyleNr), TQXString("Nadpis"));
        // Applying a style must leave the cursor in its paragraph.
        EXPECT_EQ(rich.textCursor().blockNumber(), 0);
        // the box follows the cursor
        rich.setTextCursor(QTextCursor(rich.document()->findBlockByNumber(2)));
        ShowParagraphStyle(w);
        // The third paragraph has no style, which the box shows as no entry at all, not as the
        // first one.
        EXPECT_EQ(box->currentIndex(), -1);
        rich.setTextCursor(QTextCursor(rich.document()->findBlockByNumber(0)));
        ShowParagraphStyle(w);
        EXPECT_EQ(box->currentText(), QStringLiteral("Nadpis"));
        Shot(&w, "stylovy_box");
    }
    // The collection is a local of this test, so the pointer must not keep its address afterwards.
    TQXRichText::GlobalStyleCollection = saved;
}

}  // namespace
