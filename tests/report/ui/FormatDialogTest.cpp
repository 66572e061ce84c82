// The page, table and paragraph windows: OK writes what the user changed, Cancel nothing.
#include "QXFormatDlg.h"
#include "QXRichText.h"

#include "RPFrame.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Each test loads a small RTF text into an off-screen rich text control, opens a format window on
// it, sets the window's fields in code and clicks OK or Cancel, then compares the document model.
// The windows are mostly built directly and never run modally, so a click takes effect at once and
// the window's fields can still be read afterwards.
class FormatDialogTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        Rich = std::make_unique<TQXRichText>();
        Rich->resize(400, 300);
    }

    // Replaces the model first and then rebuilds the view from it. Select works on the view's
    // blocks, so without the refresh it would place the cursor in the previous text.
    void Load(const char *rtf)
    {
        ReadRtf(std::string(rtf), Rich->Text().Doc());
        Rich->RefreshView();
    }

    // The cursor into paragraph block, selecting length characters.
    void Select(int block, int offset, int length = 0)
    {
        // The block number is used as the model's paragraph index throughout: Select(1, 0) and
        // Par(1) mean the same paragraph.
        QTextCursor c(Rich->document()->findBlockByNumber(block));
        c.setPosition(c.block().position() + offset);
        // A paragraph break counts as one position, so a length can run over several paragraphs.
        // In "první", "druhý", "třetí" the third paragraph starts at position 12, so Select(0, 1,
        // 14) ends at 15 and touches all three.
        if (length)
            c.setPosition(c.position() + length, QTextCursor::KeepAnchor);
        // The cursor built here is separate from the control's own one; the selection does not
        // exist for the windows until it is set back.
        Rich->setTextCursor(c);
    }

    // A reference to the control's live document, so tests can both prepare it and see what a
    // window wrote. A snapshot for a later comparison must be a copy, as the "before" variables
    // are.
    TWPDocument &Doc() { return Rich->Text().Doc(); }
    std::unique_ptr<TQXRichText> Rich;
};

// Three paragraphs that differ in alignment, indents and spacing: centred with a hanging indent,
// right-aligned with one and a half lines, justified with space before. The differences let a test
// over all three notice a value copied from one paragraph to the others.
const char *kThree = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}"
                     "\\pard\\qc\\li1134\\fi-567 prvn\\'ed\\par"
                     "\\pard\\qr\\sl360\\slmult1 druh\\'fd\\par"
                     "\\pard\\qj\\sb240 t\\'f8et\\'ed\\par}";

TEST_F(FormatDialogTest, PageWindowConvertsMarginsAndWritesOnOk)
{
    Load(kThree);
    Doc().Page.MarginLeft = 1440;
    // Copied after the margin is set, because it is also the starting state that each case below
    // goes back to.
    const TWPPageSetup before = Doc().Page;
    {
        TFPagePropDlg window(Rich.get());
        EXPECT_EQ(window.PaperList->currentText(), QStringLiteral("A4")) << "the page matches a paper";
        EXPECT_FALSE(window.WidthEdit->isEnabled());
        // 1440 twips are one inch, shown as 2.54 cm.
        EXPECT_DOUBLE_EQ(window.LeftEdit->value(), 2.54);
        window.LeftEdit->setValue(3);
        window.CancelButton->click();
    }
    EXPECT_EQ(Doc().Page, before) << "Zrušit changes nothing";

    // Centimetres become twips as cm / 2.54 × 1440, rounded: 2.5 cm gives 1417.3, so 1417, and
    // 1.25 cm gives 708.7, so 709. In the last case the left margin takes 10772 of the 11906 twips
    // of width; the right one drops to 851, which leaves 283 twips, or half a centimetre, for
    // text.
    struct TCase {
        double Left, Right;
        int32_t LeftTwips, RightTwips;
        const char *What;
    } cases[] = {
        {3, 2.54, 1701, 1440, "3 cm"},
        {2.5, 1.25, 1417, 709, "both edited"},
        {19, 2.54, 10772, 851, "the right margin shrinks so that half a centimetre remains"},
    };
    for (const TCase &c : cases) {
        Doc().Page = before;
        TFPagePropDlg window(Rich.get());
        window.LeftEdit->setValue(c.Left);
        // 2.54 in the table means that the right margin is left alone. Setting it would mark it as
        // edited and hide whether an untouched margin keeps its value.
        if (c.Right != 2.54)
            window.RightEdit->setValue(c.Right);
        window.OkButton->click();
        EXPECT_EQ(window.result(), mrOk);
        EXPECT_EQ(Doc().Page.MarginLeft, c.LeftTwips) << c.What;
        EXPECT_EQ(Doc().Page.MarginRight, c.RightTwips) << c.What;
        EXPECT_EQ(Doc().Page.MarginTop, before.MarginTop) << c.What << ": untouched margins keep their twips";
        EXPECT_EQ(Doc().Page.Width, before.Width);
    }

    Doc().Page = before;
    TFPagePropDlg paper(Rich.get());
    // Entry 0 is the custom size. It has to be chosen before the width is set, as the size fields
    // are locked while a named paper is selected.
    paper.PaperList->setCurrentIndex(0);
    EXPECT_TRUE(paper.WidthEdit->isEnabled()) << "Vlastní unlocks the size";
    paper.WidthEdit->setValue(15);
    paper.OrientationList->setCurrentIndex(1);
    paper.OkButton->click();
    // 15 cm are 8503.9 twips, rounded to 8504. Choosing landscape afterwards sets the flag and
    // leaves the entered width as it is.
    EXPECT_EQ(Doc().Page.Width, 8504);
    EXPECT_TRUE(Doc().Page.Landscape);
}

// None of the three components has its RichText set, so Execute must return false without opening
// a modal window, which would block the test with nobody to close it.
TEST_F(FormatDialogTest, ExecuteWithoutAControlReturnsAtOnce)
{
    TQXPageDlg page;
    EXPECT_FALSE(page.Execute());
    TQXTableDlg table;
    EXPECT_FALSE(table.Execute());
    TQXParDlg par;
    EXPECT_FALSE(par.Execute());
}

TEST_F(FormatDialogTest, ExecuteReturnsWhetherTheWindowClosedWithOk)
{
    Load(kThree);
    TQXPageDlg page;
    page.RichText = Rich.get();
    for (const bool ok : {true, false}) {
        // Execute blocks in its own event loop, so the click has to be queued before the call. The
        // zero timer fires once that loop runs, when the window is already the active modal one.
        QTimer::singleShot(0, [ok] {
            auto *window = dynamic_cast<TFPagePropDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            (ok ? window->OkButton : window->CancelButton)->click();
        });
        EXPECT_EQ(page.Execute(), ok);
    }
}

TEST_F(FormatDialogTest, TableInsertedAndItsWidthChanged)
{
    Load(kThree);
    Select(0, 2);
    // Width is a percentage of the text width, and Left follows from the alignment: half of 9026
    // is 4513, so a centred table starts at (9026 - 4513) / 2, cut to 2256, and a right-aligned
    // one at 4513. CellX counts from the table's left edge, which is why the last cell of the
    // right-aligned table ends at 4513 and not at 9026.
    struct TCase {
        int Columns, Rows, Align;
        double Width;
        int Cells;
        int32_t Left, LastCellX;
    } cases[] = {
        // text width 11906 - 2 × 1440 = 9026 twips
        {5, 2, 0, 100, 10, 0, 9026},
        {3, 1, 1, 50, 3, 2256, 4514},
        {2, 2, 2, 50, 4, 4513, 4513},
    };
    for (const TCase &c : cases) {
        // A fresh text for each case: a table left from the previous one would change the
        // paragraph count and the window's mode.
        Load(kThree);
        Select(0, 2);
        TFTableDlg window(Rich.get());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Nová tabulka"));
        EXPECT_EQ(window.ColumnsEdit->value(), 5);
        EXPECT_EQ(window.RowsEdit->value(), 2);
        window.ColumnsEdit->setValue(c.Columns);
        window.RowsEdit->setValue(c.Rows);
        window.AlignmentList->setCurrentIndex(c.Align);
        window.WidthEdit->setValue(c.Width);
        window.OkButton->click();
        // Each cell is one paragraph, inserted after the one with the cursor. The cells are
        // therefore paragraphs 1 to Cells, and Par(Cells) is the last cell of the last row.
        ASSERT_EQ(Doc().CountParagraphs(), 3 + c.Cells);
        EXPECT_TRUE(Doc().Par(1)->HasCell);
        EXPECT_EQ(Doc().Tables.back().Left, c.Left);
        EXPECT_EQ(Doc().Par(c.Cells)->Cell.CellX, c.LastCellX) << c.Columns;
    }
    // the cursor in the table: its own width and alignment
    Select(1, 0);
    // Works on the table left by the last case above, with two columns, right-aligned and at 50
    // percent. Reordering the cases changes the values expected here.
    TFTableDlg window(Rich.get());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vlastnosti tabulky"));
    EXPECT_FALSE(window.ColumnsEdit->isEnabled());
    EXPECT_EQ(window.ColumnsEdit->value(), 2);
    EXPECT_EQ(window.AlignmentList->currentIndex(), 2);
    // The percentage is worked back from twips, so it is compared with a tolerance.
    EXPECT_NEAR(window.WidthEdit->value(), 50, 0.05);
    const TWPDocument before = Doc();
    window.CancelButton->click();
    EXPECT_TRUE(Doc() == before);
    EXPECT_EQ(window.ColumnsEdit->maximum(), MaxTableColumns);
    EXPECT_EQ(window.RowsEdit->maximum(), MaxTableRows);
}

TEST_F(FormatDialogTest, ParagraphWindowShowsTheFirstAndWritesOnlyChanges)
{
    Load(kThree);
    Select(0, 0);
    {
        TFParPropDlg window(Rich.get());
        EXPECT_EQ(window.AlignmentList->currentIndex(), 1);
        EXPECT_EQ(window.SpecialList->currentIndex(), 2) << "a hanging indent";
        // The window shows where the hanging line starts, not the stored left indent: 1134 - 567 =
        // 567 twips, which is 1 cm. The amount is the other 567 twips.
        EXPECT_DOUBLE_EQ(window.LeftEdit->value(), 1.0);
        EXPECT_DOUBLE_EQ(window.AmountEdit->value(), 1.0);
        window.OkButton->click();
    }
    EXPECT_EQ(Doc().Par(0)->Props.IndentLeft, 1134) << "OK without changes writes nothing of the indents";
    EXPECT_EQ(Doc().Par(0)->Props.IndentFirst, -567);

    Select(1, 0);
    {
        TFParPropDlg window(Rich.get());
        // 360 twips with the multiple flag are 1.5 times the 240 of a single line. A multiple
        // needs no height, so that field is locked.
        EXPECT_EQ(window.SpacingList->currentIndex(), 1) << "1,5 řádku";
        EXPECT_FALSE(window.HeightEdit->isEnabled());
    }

    // all three, only "Svázat řádky" and the spacing changed
    const TWPDocument before = Doc();
    // The selection starts inside the first paragraph and ends inside the third; partly selected
    // paragraphs count as touched in full.
    Select(0, 1, 14);
    TFParPropDlg window(Rich.get());
    ASSERT_EQ(window.Touched, (std::vector<int32_t>{0, 1, 2}));
    window.KeepBox->setChecked(true);
    window.SpacingList->setCurrentIndex(5); // Přesně
    EXPECT_TRUE(window.HeightEdit->isEnabled());
    // 566.929 is the number of twips in a centimetre, so the largest height allowed is just under
    // 57.8 cm.
    EXPECT_LE(window.HeightEdit->maximum() * 566.929, 32767.0) << "the height fits its 16-bit field";
    window.HeightEdit->setValue(0.5);
    window.OkButton->click();
    for (int32_t i = 0; i < 3; ++i) {
        const TWPParProps &p = Doc().Par(i)->Props;
        const TWPParProps &was = before.Par(i)->Props;
        EXPECT_TRUE(p.Flags & paprKeep) << i;
        // An exact height is stored as a negative number: 0.5 cm is 283.5 twips, cut to 283 by
        // rounding the unrounded 283.46. The multiple flag must go as well, or the number would be
        // read as a factor of a line.
        EXPECT_EQ(p.LineSpacing, -283) << i;
        EXPECT_FALSE(p.Flags & paprMultSpacing) << i;
        // The three paragraphs started with different values here, so each is compared with its
        // own old state. A window that wrote all its fields would give them those of the first
        // paragraph.
        EXPECT_EQ(p.Align, was.Align) << i;
        EXPECT_EQ(p.IndentLeft, was.IndentLeft) << i;
        EXPECT_EQ(p.SpaceBefore, was.SpaceBefore) << i;
    }

    const TWPDocument kept = Doc();
    Select(2, 0);
    TFParPropDlg cancelled(Rich.get());
    cancelled.AlignmentList->setCurrentIndex(0);
    cancelled.BeforeEdit->setValue(2);
    cancelled.CancelButton->click();
    EXPECT_TRUE(Doc() == kept) << "Zrušit writes nothing";
}

TEST_F(FormatDialogTest, ParagraphWindowPreviewsItsChangesOnTheSourceText)
{
    Load(kThree);
    Select(0, 2);
    TFParPropDlg window(Rich.get());
    TWPDocument &shown = window.Preview->Text().Doc();
    ASSERT_EQ(shown.CountParagraphs(), 3);
    const TWPParagraph &example = *shown.Par(StylePreviewPar);
    // The model keeps text as single bytes in code page 1250, where 0xED is "í".
    EXPECT_EQ(example.Text, "prvn\xED") << "the source paragraph's text";
    EXPECT_EQ(example.Props.Align, TWPAlign::Center);
    EXPECT_EQ(example.Props.IndentLeft, 1134);
    EXPECT_FALSE(window.Preview->isEnabled());

    window.AlignmentList->setCurrentIndex(2);
    window.LeftEdit->setValue(2); // a hanging indent of 1 cm: the text starts at 3 cm
    // The paragraph is looked up again after the edits, so the checks do not depend on the earlier
    // reference outliving a refresh of the preview.
    EXPECT_EQ(shown.Par(StylePreviewPar)->Props.Align, TWPAlign::Right);
    // The stored indent is the field plus the hanging amount: 2 cm + 1 cm = 1134 + 567 = 1701
    // twips.
    EXPECT_EQ(shown.Par(StylePreviewPar)->Props.IndentLeft, 1701);
    EXPECT_EQ(shown.Par(0)->Props.Align, TWPAlign::Left) << "the samples around it stay";
    EXPECT_EQ(Doc().Par(0)->Props.Align, TWPAlign::Center) << "nothing reaches the text before OK";
    window.CancelButton->click();
    EXPECT_EQ(Doc().Par(0)->Props.Align, TWPAlign::Center);

    // a source of less than two characters: the sample text in colour 0x12
    Load("{\\rtf1\\ansi\\pard\\qr x\\par\\pard druh\\'fd\\par}");
    Select(0, 0);
    TFParPropDlg shortSource(Rich.get());
    const TWPDocument &samples = shortSource.Preview->Text().Doc();
    const TWPParagraph &middle = *samples.Par(StylePreviewPar);
    EXPECT_EQ(middle.Text.rfind("Odstavec odstavec", 0), 0u);
    EXPECT_EQ(middle.Attrs.front().Color, 0x12);
    EXPECT_NE(samples.Par(0)->Attrs.front().Color, 0x12);
}

TEST_F(FormatDialogTest, PrinterPapersAreGivenInTwips)
{
    // Unusable sizes are dropped and the others keep their order, so the results line up with the
    // cases by index. A0 is 841 mm wide, about 47679 twips.
    const std::vector<TQXPaperDef> papers = PaperDefinitionsOf(
        {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter),
         QPageSize(QSizeF(100, 50), QPageSize::Millimeter, QStringLiteral("Štítek"), QPageSize::ExactMatch),
         QPageSize(QPageSize::A0), QPageSize()});
    ASSERT_EQ(papers.size(), 3u) << "A0 is larger than a page can be; an invalid size is no paper";
    // Sizes come from millimetres and not from whole points: 210 mm give 11905.5, so 11906 twips,
    // whereas 595 points would give 11900. An empty name marks a paper whose name is not compared.
    struct TCase {
        QString Name;
        int32_t Width, Height;
    } cases[] = {{QStringLiteral("A4"), 11906, 16838}, {QString(), 12240, 15840}, {QStringLiteral("Štítek"), 5669, 2835}};
    for (size_t i = 0; i < 3; ++i) {
        if (!cases[i].Name.isEmpty()) {
            EXPECT_EQ(papers[i].Name, cases[i].Name);
        }
        EXPECT_EQ(papers[i].Width, cases[i].Width) << i;
        EXPECT_EQ(papers[i].Height, cases[i].Height) << i;
    }
    EXPECT_FALSE(PrinterPaperDefinitions().empty()) << "our own list without a printer";
}

TEST_F(FormatDialogTest, TabStopsOfTheActiveParagraph)
{
    Load("{\\rtf1\\ansi\\pard\\tx1134\\tqdec\\tx2835 a\\tab b\\par\\pard druh\\'fd\\par}");
    Select(0, 0);
    {
        TFTabsDlg window(Rich.get());
        ASSERT_EQ(window.StopList->count(), 2);
        EXPECT_EQ(window.StopList->currentRow(), 0);
        EXPECT_DOUBLE_EQ(window.PositionEdit->value(), 2.0);
        EXPECT_DOUBLE_EQ(window.DefaultEdit->value(), 1.27);
        // Changing the position and kind only prepares a stop; the Add button puts it into the
        // list. The second click with the same values must not add a row.
        window.PositionEdit->setValue(4);
        window.KindButtons[2]->setChecked(true);
        window.AddButton->click();
        window.AddButton->click();
        EXPECT_EQ(window.StopList->count(), 3) << "the same stop twice is one row";
        // Row 1 is still the decimal stop at 2835, not the new one at 2268, as the stops checked
        // after OK show.
        window.StopList->setCurrentRow(1);
        window.DeleteButton->click();
        EXPECT_EQ(window.StopList->count(), 2);
        EXPECT_EQ(window.StopList->currentRow(), 0);
        window.DefaultEdit->setValue(2);
        window.OkButton->click();
    }
    const TWPParProps &p = Doc().Par(0)->Props;
    ASSERT_EQ(p.Tabs.size(), 2u);
    EXPECT_EQ(p.Tabs[0].Pos, 1134);
    EXPECT_EQ(p.Tabs[1].Pos, 2268);
    EXPECT_EQ(p.Tabs[1].Kind, TWPTabKind::Center);
    // The default distance belongs to the page setup and so applies to the whole document, unlike
    // the stops, which go to one paragraph. 2 cm are 1134 twips.
    EXPECT_EQ(Doc().Page.DefaultTab, 1134);
    EXPECT_TRUE(Doc().Par(1)->Props.Tabs.empty()) << "only the active paragraph";

    const TWPDocument before = Doc();
    TFTabsDlg all(Rich.get());
    all.DeleteAllButton->click();
    EXPECT_EQ(all.StopList->count(), 0);
    EXPECT_FALSE(all.DeleteButton->isEnabled());
    all.CancelButton->click();
    EXPECT_TRUE(Doc() == before) << "Zrušit writes nothing";
}

TEST_F(FormatDialogTest, BordersOfTheTouchedParagraphs)
{
    Load("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}"
         "\\pard\\box\\brdrdot\\brdrw40\\brdrcf1 jedna\\par\\pard dva\\par\\pard t\\'f8i\\par}");
    ASSERT_EQ(Doc().Par(0)->Props.Border.Style, brsDotted);
    // "jedna" and its break take positions 0 to 5, so the selection from 1 to 7 ends inside "dva".
    // One touched paragraph has a box and the other has none, which is the mixed case this test
    // needs.
    Select(0, 1, 6); // the first two
    const TWPDocument before = Doc();
    {
        TFBorderDlg window(Rich.get());
        EXPECT_TRUE(window.BoxButton->isChecked()) << "the box of the bordered one";
        EXPECT_TRUE(window.DottedBox->isChecked());
        // The field is in points and the model in twips, 20 to a point: 40 is shown as 2, and 3 is
        // written as 60.
        EXPECT_EQ(window.ThicknessEdit->value(), 2);
        EXPECT_TRUE(window.BetweenButton->isEnabled());
        window.OkButton->click();
    }
    EXPECT_TRUE(Doc() == before) << "OK without changes alters neither";

    {
        TFBorderDlg window(Rich.get());
        // A click near an edge of the preview toggles that side. With the top gone the box is no
        // longer complete, so its button is released too.
        window.PreviewClicked(60, 8); // the top side
        EXPECT_FALSE(window.TopButton->isChecked());
        EXPECT_FALSE(window.BoxButton->isChecked());
        window.PreviewClicked(60, 60); // inside: nothing
        window.ThicknessEdit->setValue(3);
        window.SetShadingColor(0xFFFF00);
        window.CancelButton->click();
    }
    EXPECT_TRUE(Doc() == before) << "Zrušit writes nothing";

    TFBorderDlg window(Rich.get());
    window.PreviewClicked(60, 8);
    window.ThicknessEdit->setValue(3);
    window.OkButton->click();
    const TWPBorder &b = Doc().Par(0)->Props.Border;
    EXPECT_EQ(b.Sides, brdLeft | brdRight | brdBottom);
    EXPECT_EQ(b.Width, 60);
    EXPECT_EQ(b.Style, brsDotted) << "a style the user did not touch is not written";
    // Sides are written one by one. Writing the whole set shown in the window would have given
    // this paragraph the left, right and bottom sides of the first one.
    EXPECT_EQ(Doc().Par(1)->Props.Border.Sides, 0) << "only the top side was changed: the other one stays without";
    EXPECT_EQ(Doc().Par(2)->Props.Border.Sides, 0) << "outside the selection";

    Select(2, 0);
    TFBorderDlg single(Rich.get());
    EXPECT_FALSE(single.BetweenButton->isEnabled()) << "a single paragraph";
    EXPECT_EQ(single.ThicknessEdit->maximum(), 12);
    EXPECT_EQ(single.SpacingEdit->maximum(), 255);
}

} // namespace

namespace {

// Two numbered items starting at 3 with a hanging indent of 360 twips, then a plain paragraph with
// its own indent of 283. The plain one shows that applying and removing a list keeps an indent
// that was there before.
const char *kList = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}"
                    "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlbody\\pndec\\pnstart3\\pnindent360{\\pntxta .}}prvn\\'ed\\par"
                    "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlbody\\pndec\\pnstart3\\pnindent360{\\pntxta .}}druh\\'fd\\par"
                    "\\pard\\li283 t\\'f8et\\'ed\\par}";

TEST_F(FormatDialogTest, BulletsAndNumberingOfTheTouchedParagraphs)
{
    Load(kList);
    Select(0, 2, 6); // the first two
    const TWPDocument before = Doc();
    {
        TFBulletDlg window(Rich.get());
        // Optional screenshots, saved only when the environment variable names a directory. No
        // check depends on them, though they do switch the window to its first page before OK is
        // clicked.
        if (const char *dir = std::getenv("VALMERO_SHOTS")) {
            window.grab().save(QString::fromUtf8(dir) + QStringLiteral("/bullets_numbers.png"));
            window.Pages->setCurrentIndex(0);
            window.grab().save(QString::fromUtf8(dir) + QStringLiteral("/bullets_bullets.png"));
            Rich->grab().save(QString::fromUtf8(dir) + QStringLiteral("/bullets_text.png"));
        }
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Odrážky a číslování"));
        EXPECT_TRUE(window.NumberButtons[0]->isChecked()) << "1.";
        EXPECT_EQ(window.StartEdit->value(), 3);
        EXPECT_TRUE(window.StartEdit->isEnabled());
        window.OkButton->click();
    }
    EXPECT_TRUE(Doc() == before) << "OK without changes alters nothing";
    {
        TFBulletDlg window(Rich.get());
        window.BulletButtons[0]->click();
        window.StartEdit->setValue(7);
        window.CancelButton->click();
    }
    EXPECT_TRUE(Doc() == before) << "Zrušit writes nothing";
    {
        TFBulletDlg window(Rich.get());
        window.NumberButtons[2]->click(); // a)
        window.OkButton->click();
    }
    for (int i : {0, 1}) {
        const TWPParagraph &p = *Doc().Par(i);
        EXPECT_EQ(p.Props.List.Kind, TWPListKind::LowerLetter) << i;
        EXPECT_EQ(p.Props.List.After, ")") << i;
        // The number button changes the kind and the text after the number. Start and indent have
        // fields of their own and are written only if those were edited.
        EXPECT_EQ(p.Props.List.Start, 3) << "the start was not touched";
        EXPECT_EQ(p.Props.IndentLeft, 720) << "nor the indent";
    }
    EXPECT_EQ(Doc().Par(2)->Props.List.Kind, TWPListKind::None) << "outside the selection";
    EXPECT_EQ(Rich->document()->begin().textList()->itemText(Rich->document()->begin()), QStringLiteral("a)"))
        << "the view shows the new list";

    Select(2, 1);
    {
        TFBulletDlg window(Rich.get());
        EXPECT_TRUE(window.NoBulletButton->isChecked());
        EXPECT_FALSE(window.StartEdit->isEnabled());
        EXPECT_FALSE(window.IndentEdit->isEnabled());
        window.BulletButtons[0]->click();
        EXPECT_FALSE(window.StartEdit->isEnabled()) << "bullets have no start";
        EXPECT_TRUE(window.IndentEdit->isEnabled());
        window.IndentEdit->setValue(1);
        window.OkButton->click();
    }
    if (const char *dir = std::getenv("VALMERO_SHOTS"))
        Rich->grab().save(QString::fromUtf8(dir) + QStringLiteral("/bullets_text2.png"));
    const TWPParProps &p = Doc().Par(2)->Props;
    EXPECT_EQ(p.List.Kind, TWPListKind::Bullet);
    EXPECT_EQ(p.List.Bullet, '\x95');
    // The list indent is added to the existing one: 1 cm is 567 twips, so the text moves to 850
    // and the first line hangs back by 567, leaving the bullet at the old 283.
    EXPECT_EQ(p.IndentLeft, 283 + 567);
    EXPECT_EQ(p.IndentFirst, -567);

    Select(0, 0, 15); // all three: "Žádné" takes them out of their lists
    {
        TFBulletDlg window(Rich.get());
        window.NoNumberButton->click();
        window.OkButton->click();
    }
    for (int i : {0, 1, 2})
        EXPECT_EQ(Doc().Par(i)->Props.List.Kind, TWPListKind::None) << i;
    // Removing a list takes back its hanging part, so the text starts where the label stood: 720 -
    // 360 = 360 here, and 850 - 567 = 283 for the third paragraph.
    EXPECT_EQ(Doc().Par(0)->Props.IndentLeft, 360);
    EXPECT_EQ(Doc().Par(0)->Props.IndentFirst, 0);
    EXPECT_EQ(Doc().Par(2)->Props.IndentLeft, 283);
}

// Typing in a list item and splitting it with Enter: both items keep the list, the new
// one counts on, and the stored RTF gives the same document back.
TEST_F(FormatDialogTest, ListsSurviveTypingAndStoring)
{
    Load(kList);
    Select(0, 5); // the end of "první"
    // The keys go through the control's own event handling, so this also covers the way from the
    // view back to the model, which the other tests do not use.
    QTest::keyClicks(Rich.get(), QStringLiteral(" bod"));
    QTest::keyClick(Rich.get(), Qt::Key_Return);
    QTest::keyClicks(Rich.get(), QStringLiteral("nova"));
    const TWPDocument &doc = Rich->Text().Doc();
    ASSERT_EQ(doc.CountParagraphs(), 4);
    // The space after \xed ends the hex escape; a "b" directly behind it would be read as another
    // hex digit.
    EXPECT_EQ(doc.Par(0)->Text, "prvn\xed bod");
    EXPECT_EQ(doc.Par(1)->Text, "nova");
    for (int i : {0, 1, 2})
        EXPECT_EQ(doc.Par(i)->Props.List.Kind, TWPListKind::Decimal) << i;
    const std::vector<std::string> labels = WPListLabels(doc.Paragraphs());
    // The new item takes 4 and the old second one moves on to 5. The plain paragraph has an empty
    // label, so the labels stay aligned with the paragraphs.
    EXPECT_EQ(labels, (std::vector<std::string>{"3.", "4.", "5.", ""}));
    TWPDocument back;
    ReadRtf(WriteRtf(doc), back);
    EXPECT_TRUE(back == doc);
}

} // namespace
