// The table operations of the "Tabulka" menu on the word-processor document, and the
// picture files the "Vložit" menu takes.
#include "QXFormatUnits.h"
#include "TextEditing.h"
#include "WPDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// "<before>" A1@1000 B1@2000 / A2@1000 … "<after>": paragraphs outside tables in angle
// brackets, a table's rows split by "/", its cells by blanks, paragraphs of a cell by "+".
std::string Describe(const TWPDocument &doc)
{
    // Walks the flat list of paragraphs and works out cells, rows and tables by comparing each
    // paragraph with the one before it.
    std::string out;
    const TWPParagraph *prev = nullptr;
    for (const auto &p : doc.Paragraphs()) {
        if (!p->HasCell) {
            out += (out.empty() ? "<" : " <") + p->Text + ">";
        } else if (prev && prev->HasCell && prev->Cell.Row == p->Cell.Row && prev->Cell.Column == p->Cell.Column) {
            // A further paragraph of the same cell goes in before the last "@", ahead of the edge
            // already written: "A1@2000" followed by "B1" becomes "A1+B1@2000".
            out.insert(out.rfind('@'), "+" + p->Text);
        } else {
            // Inside a table a changed row number writes " / " and an unchanged one a blank. A
            // table's first cell gets a blank too, unless it opens the document.
            if (prev && prev->HasCell)
                out += prev->Cell.Row == p->Cell.Row ? " " : " / ";
            else if (!out.empty())
                out += " ";
            out += p->Text + "@" + std::to_string(p->Cell.CellX);
        }
        prev = p.get();
    }
    return out;
}

// "Před", a table of three columns 1000 twips wide and two rows A1 B1 C1 / A2 B2 C2, "Za".
TWPDocument Fixture()
{
    // A new document already has one paragraph, which takes "Před". The table of 3 columns and 2
    // rows follows it, 3000 / 3 = 1000 twips to a column.
    TWPDocument doc;
    doc.Par(0)->Append("Před", TWPCharAttr{});
    InsertTable(doc, 0, 3, 2, 3000);
    doc.AddParagraph(doc.LastPar())->Append("Za", TWPCharAttr{});
    const char *const texts[] = {"A1", "B1", "C1", "A2", "B2", "C2"};
    // Cells lie in the paragraph list row by row, so the six texts go to paragraphs 1 to 6, with
    // "Za" after them at 7.
    for (int i = 0; i < 6; ++i)
        doc.Par(1 + i)->Append(texts[i], TWPCharAttr{});
    return doc;
}

// Paragraph indexes in a fresh Fixture, counted from "Před" at 0. They go stale as soon as an
// operation adds or removes cells before them.
constexpr int32_t kB1 = 2, kC1 = 3, kA2 = 4;

TEST(TextEditingTest, TableOperationsChangeRowsColumnsAndCells)
{
    ASSERT_EQ(Describe(Fixture()), "<Před> A1@1000 B1@2000 C1@3000 / A2@1000 B2@2000 C2@3000 <Za>");
    // Op returns the index of the paragraph where the cursor ends up. TableCombineCells takes
    // first row, number of rows, first column and number of columns after the paragraph: 1, 1, 1,
    // 5 means row 1 from column 1, and the 5 is cut to the two cells left, B2 and C2. Splitting
    // B1, which runs from 1000 to 2000, puts the new edge at 1500 and leaves the other row as it
    // was. An inserted column is as wide as the current one and moves C from 3000 to 4000.
    const struct {
        const char *Name;
        std::function<int32_t(TWPDocument &)> Op;
        const char *After;
        const char *CursorText;  // text of the cursor's paragraph
        int32_t CursorRow, CursorColumn;
    } cases[] = {
        {"insert row", [](TWPDocument &d) { return TableInsertRow(d, kB1); },
         "<Před> A1@1000 B1@2000 C1@3000 / @1000 @2000 @3000 / A2@1000 B2@2000 C2@3000 <Za>", "", 1, 0},
        {"delete row", [](TWPDocument &d) { return TableDeleteRow(d, kB1); },
         "<Před> A2@1000 B2@2000 C2@3000 <Za>", "A2", 0, 0},
        {"insert column", [](TWPDocument &d) { return TableInsertColumn(d, kB1); },
         "<Před> A1@1000 B1@2000 @3000 C1@4000 / A2@1000 B2@2000 @3000 C2@4000 <Za>", "", 0, 2},
        {"delete column", [](TWPDocument &d) { return TableDeleteColumn(d, kB1); },
         "<Před> A1@1000 C1@2000 / A2@1000 C2@2000 <Za>", "C1", 0, 1},
        {"split cell", [](TWPDocument &d) { return TableSplitCell(d, kB1); },
         "<Před> A1@1000 B1@1500 @2000 C1@3000 / A2@1000 B2@2000 C2@3000 <Za>", "B1", 0, 1},
        {"combine a block", [](TWPDocument &d) { return TableCombineCells(d, kA2, 0, 2, 0, 2); },
         "<Před> A1+B1@2000 C1@3000 / A2+B2@2000 C2@3000 <Za>", "A1", 0, 0},
        {"combine to the row's end", [](TWPDocument &d) { return TableCombineCells(d, kB1, 1, 1, 1, 5); },
         "<Před> A1@1000 B1@2000 C1@3000 / A2@1000 B2+C2@3000 <Za>", "B2", 1, 1},
    };
    for (const auto &c : cases) {
        // A fresh document for each case, because the operations change it in place and the
        // indexes fit the untouched layout.
        TWPDocument doc = Fixture();
        const int32_t at = c.Op(doc);
        EXPECT_EQ(Describe(doc), c.After) << c.Name;
        // Fatal, since a result of -1 must not be used as an index in the next step.
        ASSERT_GE(at, 0) << c.Name;
        const TWPParagraph *cursor = doc.Par(at);
        EXPECT_EQ(cursor->Text, c.CursorText) << c.Name;
        EXPECT_TRUE(cursor->HasCell) << c.Name;
        EXPECT_EQ(cursor->Cell.Row, c.CursorRow) << c.Name;
        EXPECT_EQ(cursor->Cell.Column, c.CursorColumn) << c.Name;
        // every paragraph keeps one attribute per character, every cell its table
        for (const auto &p : doc.Paragraphs()) {
            // Attrs runs parallel to Text, so an operation that moves or joins text has to keep
            // both the same length.
            EXPECT_EQ(p->Attrs.size(), p->Text.size()) << c.Name;
            if (p->HasCell)
                EXPECT_EQ(p->Cell.TableNr, 1) << c.Name;
        }
    }
}

TEST(TextEditingTest, TableOperationsOutsideATableOrWithoutABlockChangeNothing)
{
    const std::string before = Describe(Fixture());
    // Paragraphs 0 and 7 are "Před" and "Za", and 99 is past the end. Combining needs at least two
    // columns: starting at column 2 with a count of 2 leaves just C1 after cutting to the row, so
    // nothing happens.
    const struct {
        const char *Name;
        std::function<int32_t(TWPDocument &)> Op;
    } cases[] = {
        {"row outside", [](TWPDocument &d) { return TableInsertRow(d, 0); }},
        {"column outside", [](TWPDocument &d) { return TableDeleteColumn(d, 7); }},
        {"split past the end", [](TWPDocument &d) { return TableSplitCell(d, 99); }},
        {"combine one column", [](TWPDocument &d) { return TableCombineCells(d, kB1, 0, 2, 1, 1); }},
        {"combine the last column alone", [](TWPDocument &d) { return TableCombineCells(d, kC1, 0, 1, 2, 2); }},
        {"combine below the table", [](TWPDocument &d) { return TableCombineCells(d, kB1, 5, 1, 0, 2); }},
    };
    for (const auto &c : cases) {
        TWPDocument doc = Fixture();
        // The result -1 reports that nothing was done; the description is compared as well, so a
        // half-made change would show.
        EXPECT_EQ(c.Op(doc), -1) << c.Name;
        EXPECT_EQ(Describe(doc), before) << c.Name;
    }
}

TEST(TextEditingTest, DeletingTheLastRowOrColumnRemovesTheTable)
{
    TWPDocument doc;
    InsertTable(doc, 0, 1, 1, 2000);
    // Drops the empty paragraph a new document starts with, which makes the single cell paragraph
    // 0.
    doc.Paragraphs().erase(doc.Paragraphs().begin());  // the table alone
    ASSERT_EQ(Describe(doc), "@2000");
    // Copied before the first deletion, so that deleting by row and by column both start from the
    // same one-cell table.
    TWPDocument byColumn = doc;
    EXPECT_EQ(TableDeleteRow(doc, 0), 0);
    // The document does not end up without paragraphs: one plain paragraph stays, and the returned
    // index 0 points to it.
    ASSERT_EQ(doc.CountParagraphs(), 1);
    EXPECT_FALSE(doc.Par(0)->HasCell);
    EXPECT_EQ(TableDeleteColumn(byColumn, 0), 0);
    EXPECT_EQ(Describe(byColumn), "<>");

    TWPDocument two = Fixture();
    // The lower row goes first, which leaves A1, B1 and C1 at 1 to 3. Deleting their row removes
    // the table, and the returned 1 is then the index of "Za".
    TableDeleteRow(two, kA2);
    EXPECT_EQ(TableDeleteRow(two, 1), 1);
    EXPECT_EQ(Describe(two), "<Před> <Za>");
}

TEST(TextEditingTest, PictureFilesByExtension)
{
    // The case of the extension does not matter. A dot in a directory name does not count, so
    // "slozka.jpg/soubor" has no extension, and PNG is not among the kinds taken here.
    const struct {
        const char *File;
        TPictureKind Kind;
    } cases[] = {
        {"plan.bmp", TPictureKind::Picture}, {"plan.WMF", TPictureKind::Picture}, {"foto.jpg", TPictureKind::Jpeg},
        {"foto.JPEG", TPictureKind::Jpeg},   {"anim.gif", TPictureKind::Gif},     {"foto.png", TPictureKind::None},
        {"bez_pripony", TPictureKind::None}, {"slozka.jpg/soubor", TPictureKind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureKindForFile(c.File), c.Kind) << c.File;
}

}  // namespace
