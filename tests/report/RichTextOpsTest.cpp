// Copy and insertion operations of the headless rich text.
#include "QXRichTextDoc.h"
#include "QXStyleCollection.h"
#include "RichTextFixture.h"

#include <gtest/gtest.h>

using reporttest::Text;

namespace {

struct TCopyState {
    bool InTable = false;
    int32_t Column = 0, Row = 0;
    bool Skip = false, Mark = false;
};

void Copy(TQXRichTextDoc &target, const TQXRichTextDoc &source, int32_t start, int32_t end, TCopyState &st)
{
    target.CopyFrom(source, start, end, st.InTable, st.Column, st.Row, st.Skip, st.Mark);
}

std::vector<std::string> Paragraphs(const TQXRichTextDoc &d)
{
    std::vector<std::string> out;
    for (const auto &p : d.Doc().Paragraphs())
        out.push_back(p->Text);
    return out;
}

// Two rows of two cells, "A".."D".
TQXRichTextDoc Table()
{
    TQXRichTextDoc d = Text({"Nad", "A", "B", "C", "D"});
    const int32_t t = d.NewTable(TQXString("T"), 108, 0, 0);
    for (int i = 1; i <= 4; ++i) {
        TWPParagraph &p = *d.Doc().Par(i);
        p.HasCell = true;
        p.Props.Flags |= paprIsTable;
        p.Cell = TWPCellDef{t, (i - 1) / 2, (i - 1) % 2, 2000 * (1 + (i - 1) % 2), 0, {}, 0, 0};
    }
    return d;
}

TEST(RichTextOpsTest, LocationsCountOneForEachParagraphEnd)
{
    TQXRichTextDoc d = Text({"abc", "", "de"});
    EXPECT_EQ(d.GetCharCount(true), 8);
    EXPECT_EQ(d.GetCharCount(false), 5);
    const struct {
        int32_t Pos;
        int Par;
        int32_t Offset;
    } cases[] = {{0, 0, 0}, {3, 0, 3}, {4, 1, 0}, {5, 2, 0}, {7, 2, 2}, {8, -1, 0}, {-1, -1, 0}};
    for (const auto &c : cases) {
        TLocationInRichText loc = d.GetLocation(c.Pos);
        EXPECT_EQ(loc.Paragraph, c.Par < 0 ? nullptr : d.Doc().Par(c.Par)) << c.Pos;
        EXPECT_EQ(loc.Position, c.Offset) << c.Pos;
    }
    EXPECT_EQ(d.GetParStart(d.Doc().Par(2)), 5);
    TLocationInRichText loc{d.Doc().Par(0), 99};
    EXPECT_TRUE(d.SetLocation(loc));
    EXPECT_EQ(d.GetCPPosition(), 3);
    TWPParagraph stranger;
    EXPECT_FALSE(d.SetLocation({&stranger, 0}));
}

TEST(RichTextOpsTest, CopyingARangeWithItsBreakTwice)
{
    const TQXRichTextDoc src = Text({"abc"});
    TQXRichTextDoc out;
    TCopyState st;
    Copy(out, src, 0, 4, st);
    Copy(out, src, 0, 4, st);
    EXPECT_EQ(Paragraphs(out), (std::vector<std::string>{"abc", "abc", ""}));
    // A range that ends inside a paragraph leaves it open for the next copy.
    TQXRichTextDoc open;
    Copy(open, src, 0, 2, st);
    Copy(open, src, 2, 3, st);
    EXPECT_EQ(Paragraphs(open), (std::vector<std::string>{"abc"}));
    Copy(open, src, 2, 2, st); // empty range
    EXPECT_EQ(Paragraphs(open), (std::vector<std::string>{"abc"}));
}

TEST(RichTextOpsTest, SkipLeadingBreakJoinsTheNextLine)
{
    const TQXRichTextDoc src = Text({"one", "two"});
    TQXRichTextDoc out;
    TCopyState st;
    Copy(out, src, 0, 3, st);
    st.Skip = true;
    Copy(out, src, 3, 7, st); // starts on the break
    EXPECT_FALSE(st.Skip);
    EXPECT_EQ(Paragraphs(out), (std::vector<std::string>{"onetwo"}));
    Copy(out, src, 3, 7, st);
    EXPECT_EQ(Paragraphs(out), (std::vector<std::string>{"onetwo", "two"}));
}

TEST(RichTextOpsTest, TablesCopiedInPiecesStayOneTable)
{
    const TQXRichTextDoc src = Table();
    TQXRichTextDoc out;
    TCopyState st;
    // "Nad" + break, row 1, row 2 in separate copies
    Copy(out, src, 0, 4, st);
    Copy(out, src, 4, 8, st);
    Copy(out, src, 8, 12, st);
    // the break after "D" opens an empty paragraph, as every range ending on a break does
    ASSERT_EQ(out.CountParagraphs(), 6);
    EXPECT_FALSE(out.Doc().Par(5)->HasCell);
    EXPECT_FALSE(out.Doc().Par(0)->HasCell);
    const int32_t table = out.Doc().Par(1)->Cell.TableNr;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(out.Doc().Par(i)->Cell.TableNr, table);
        EXPECT_EQ(out.Doc().Par(i)->Cell.Row, (i - 1) / 2);
        EXPECT_EQ(out.Doc().Par(i)->Cell.Column, (i - 1) % 2);
    }
    EXPECT_EQ(out.Doc().Tables.at(static_cast<size_t>(table) - 1).Name, "T");
    EXPECT_TRUE(st.InTable);

    // A row copied again (a loop) is a new row; a table after text is a new table.
    Copy(out, src, 8, 12, st);
    EXPECT_EQ(out.Doc().Par(out.CountParagraphs() - 2)->Cell.Row, 2);
    Copy(out, src, 0, 4, st); // "Nad" ends the table; the paragraph after its break is the next table's
    Copy(out, src, 4, 8, st);
    EXPECT_NE(out.Doc().Par(out.CountParagraphs() - 2)->Cell.TableNr, table);
}

TEST(RichTextOpsTest, MarkParagraphsGivesKeepWithNext)
{
    const TQXRichTextDoc src = Text({"a", "b"});
    TQXRichTextDoc out;
    TCopyState st;
    st.Mark = true;
    Copy(out, src, 0, 4, st);
    ASSERT_EQ(out.CountParagraphs(), 3);
    EXPECT_TRUE(out.Doc().Par(0)->Props.Flags & paprKeepN);
    EXPECT_TRUE(out.Doc().Par(1)->Props.Flags & paprKeepN);
    st.Mark = false;
    Copy(out, src, 0, 1, st);
    EXPECT_FALSE(out.Doc().Par(2)->Props.Flags & paprKeepN);
}

// One-column table below "Nad": its only cell holds the given paragraphs.
TQXRichTextDoc OneColumnTable(std::initializer_list<const char *> cellParagraphs)
{
    std::vector<const char *> all{"Nad"};
    all.insert(all.end(), cellParagraphs);
    TQXRichTextDoc d;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i)
            d.FastInputParagraph();
        d.InsertText(TQXString(all[i]), TWPCharAttr());
    }
    const int32_t t = d.NewTable(TQXString("T"), 108, 0, 0);
    for (int i = 1; i < d.CountParagraphs(); ++i) {
        TWPParagraph &p = *d.Doc().Par(i);
        p.HasCell = true;
        p.Props.Flags |= paprIsTable;
        p.Cell = TWPCellDef{t, 0, 0, 3000, 0, {}, 0, 0};
    }
    return d;
}

std::vector<std::pair<int32_t, int32_t>> CellTablesAndRows(const TQXRichTextDoc &d)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const auto &p : d.Doc().Paragraphs())
        if (p->HasCell)
            cells.emplace_back(p->Cell.TableNr, p->Cell.Row);
    return cells;
}

TEST(RichTextOpsTest, OneColumnRowRepeatedByALoopGivesOneRowPerPass)
{
    using Cells = std::vector<std::pair<int32_t, int32_t>>;
    // A loop that starts at the end of "Nad" and ends in the cell copies "break + cell" per pass.
    const TQXRichTextDoc one = OneColumnTable({"A"});
    TQXRichTextDoc out;
    TCopyState st;
    for (int pass = 0; pass < 3; ++pass)
        Copy(out, one, 3, 5, st);
    EXPECT_EQ(CellTablesAndRows(out), (Cells{{1, 0}, {1, 1}, {1, 2}}));

    // Paragraphs of one cell stay together; the next pass opens the next row.
    const TQXRichTextDoc two = OneColumnTable({"A1", "A2"});
    TQXRichTextDoc out2;
    TCopyState st2;
    Copy(out2, two, 3, 10, st2);
    Copy(out2, two, 3, 10, st2);
    EXPECT_EQ(CellTablesAndRows(out2), (Cells{{1, 0}, {1, 0}, {1, 1}, {1, 1}}));
}

TEST(RichTextOpsTest, InsertTextAtCPWithASourceKeepsTheCopyState)
{
    // The copy state stays in the target between calls: a value inserted at the start of a
    // copied cell, taking the template paragraph's properties, stays in the same table and
    // keeps the keep-with-next the copy gave it.
    TQXRichTextDoc src = Table();
    TQXRichTextDoc out;
    TCopyState st;
    st.Mark = true;
    Copy(out, src, 0, 4, st); // "Nad" and the break into cell "A"
    ASSERT_EQ(out.CountParagraphs(), 2);
    out.SetCPPosition(out.GetCharCount(true) - 1);
    src.SetCPPosition(4);
    out.InsertTextAtCP(TQXString("hodnota"), TWPCharAttr(), &src);
    const TWPParagraph &cell = *out.Doc().Par(1);
    EXPECT_EQ(cell.Text, "hodnota");
    EXPECT_TRUE(cell.HasCell);
    EXPECT_EQ(out.Doc().Tables.size(), 1u);
    EXPECT_EQ(cell.Cell.TableNr, 1);
    EXPECT_TRUE(cell.Props.Flags & paprKeepN);
    EXPECT_TRUE(st.InTable);
    // The next copy goes on in the same table.
    Copy(out, src, 5, 8, st);
    EXPECT_EQ(out.Doc().Par(2)->Cell.TableNr, 1);
    EXPECT_EQ(out.Doc().Par(2)->Cell.Column, 1);
}

TEST(RichTextOpsTest, FontsMapByNameAndFillTheLastSlot)
{
    TQXRichTextDoc src;
    TQXRichTextDoc out;
    const int32_t arial = src.QXGetFontNr(std::string("Arial"));
    EXPECT_EQ(out.QXGetFontNr(src, arial), out.QXGetFontNr(std::string("Arial")));
    for (int i = 0; i < 300; ++i)
        src.QXGetFontNr("Font " + std::to_string(i));
    int32_t last = 0;
    for (int i = 0; i < 300; ++i)
        last = out.QXGetFontNr(src, src.QXGetFontNr("Font " + std::to_string(i)));
    EXPECT_EQ(last, 255);
    EXPECT_EQ(out.Doc().FontName(255), "Font 299");
}

std::string Png(uint32_t w, uint32_t h)
{
    std::string d("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            d += static_cast<char>((v >> s) & 0xFF);
    d += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
    return d;
}

TEST(RichTextOpsTest, ImagePlaceholdersTakeThePictureFromTheDataStack)
{
    TQXRichTextDoc src;
    auto placeholder = [&](const char *name) {
        TWPObject o;
        o.Tag = WPImagePlaceholderTag;
        o.Name = name;
        o.Width = 2000;
        o.Height = 1000;
        TWPCharAttr a;
        a.Style = afsIsObject;
        a.Ref = src.Doc().AddObject(o);
        src.Doc().LastPar()->Append(WPObjectChar, a);
    };
    placeholder("Fotografie_domu");
    placeholder("Nezname");
    placeholder("Fotografie_2");
    std::vector<std::string> asked;
    TQXRichTextDoc out;
    out.FindImageFile = [&](const TQXString &name, TQXString &file, std::string &data) {
        asked.push_back(name.ToAnsiString());
        if (name != "Fotografie")
            return false;
        file = "dum.png";
        data = Png(600, 150); // 9000 x 2250 twips at 96 dpi
        return true;
    };
    TCopyState st;
    Copy(out, src, 0, 3, st);
    EXPECT_EQ(asked, (std::vector<std::string>{"Fotografie", "Nezname", "Fotografie"}));
    ASSERT_EQ(out.PendingObjects.size(), 3u);
    ASSERT_NE(out.PendingObjects[0], nullptr);
    EXPECT_EQ(out.PendingObjects[0]->Width, 2000);
    EXPECT_EQ(out.PendingObjects[0]->Height, 500);
    EXPECT_EQ(out.PendingObjects[1], nullptr);

    // An insert point goes; the unresolved placeholder goes without taking the next picture.
    TWPCharAttr ip;
    ip.Style = afsIsInsertpoint;
    out.Doc().LastPar()->Append('#', ip);
    out.PostProcess();
    const TWPParagraph &p = *out.Doc().Par(0);
    ASSERT_EQ(p.Text.size(), 2u);
    EXPECT_TRUE(out.PendingObjects.empty());
    for (const auto &a : p.Attrs) {
        ASSERT_TRUE(out.Doc().Objects.count(a.Ref));
        EXPECT_EQ(out.Doc().Objects.at(a.Ref).Type, "PNG");
    }
}

// Records a paragraph holds: one per run of equal ones, or one per character once spread out.
size_t HeldRecords(const TWPCharAttrs &attrs)
{
    if (attrs.IsSpread())
        return attrs.size();
    size_t runs = 0;
    attrs.ForEachRun([&](size_t, size_t, const TWPCharAttr &) { ++runs; });
    return runs;
}

// Finishing a composed text keeps each paragraph's records as runs: a paragraph it leaves as
// it is holds as many as before, one whose insert point goes one fewer (its neighbours join).
TEST(RichTextOpsTest, PostProcessKeepsTheRunsOfTheRecords)
{
    TQXRichTextDoc d = Text({"", "", "Beze zmeny"});
    TWPCharAttr bold;
    bold.Style = afsBold;
    TWPCharAttr ip;
    ip.Style = afsIsInsertpoint;
    TWPParagraph &formatted = *d.Doc().Par(0);
    formatted.Append("Tucne ", bold);
    formatted.Append("a obycejne", TWPCharAttr());
    TWPParagraph &marked = *d.Doc().Par(1);
    marked.Append("Pred ", TWPCharAttr());
    marked.Append('#', ip);
    marked.Append("a za", TWPCharAttr());
    const std::vector<size_t> before = {HeldRecords(formatted.Attrs), HeldRecords(marked.Attrs),
                                        HeldRecords(d.Doc().Par(2)->Attrs)};
    ASSERT_EQ(before, (std::vector<size_t>{2, 3, 1}));
    d.PostProcess();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(d.Doc().Par(i)->Attrs.IsSpread()) << i;
    EXPECT_EQ(HeldRecords(formatted.Attrs), 2u);
    EXPECT_EQ(HeldRecords(marked.Attrs), 1u);
    EXPECT_EQ(marked.Text, "Pred a za");
    EXPECT_EQ(HeldRecords(d.Doc().Par(2)->Attrs), 1u);
}

TEST(RichTextOpsTest, InsertTextAtCPRaisesTheSuperscriptGroup)
{
    const struct {
        const char *Text;
        const char *Normal; // characters inserted without superscript
        const char *Raised;
    } cases[] = {
        {"m{\\super 2}", "m", "2"},
        {"m{/super 3} celkem", "m celkem", "3"},
        {"{\\super", "{\\super", ""},
        {"bez skupiny", "bez skupiny", ""},
        {"a{b}c", "a{b}c", ""}, // no blank in the group: literal
        {"x{\\super  2}y{\\super 3}", "xy{\\super 3}", "2"},
    };
    for (const auto &c : cases) {
        TQXRichTextDoc d;
        d.InsertTextAtCP(TQXString(c.Text), TWPCharAttr(), nullptr);
        std::string normal, raised;
        const TWPParagraph &p = *d.Doc().Par(0);
        for (size_t i = 0; i < p.Text.size(); ++i)
            (p.Attrs[i].Style & afsSuper ? raised : normal) += p.Text[i];
        EXPECT_EQ(normal, c.Normal) << c.Text;
        EXPECT_EQ(raised, c.Raised) << c.Text;
    }
}

TEST(RichTextOpsTest, FootnotesAreFoundInOrder)
{
    TQXRichTextDoc d = Text({"ab", "cd"});
    d.SetCPPosition(1);
    uint32_t number = 7;
    int32_t pos = 0;
    EXPECT_FALSE(d.FootnoteFindNext(number, pos));
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(d.GetCPPosition(), 1);

    const uint32_t first = d.FootNoteInsert('@', 5, TQXString("!!!!!"));
    d.SetCPPosition(5);
    const uint32_t second = d.FootNoteInsert('@', 5, TQXString("\"!!!!"));
    EXPECT_NE(first, 0u);
    pos = 0;
    ASSERT_TRUE(d.FootnoteFindNext(number, pos));
    EXPECT_EQ(number, first);
    EXPECT_EQ(pos, 1);
    pos += 1;
    ASSERT_TRUE(d.FootnoteFindNext(number, pos));
    EXPECT_EQ(number, second);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(d.FootNoteGet(second), "\"!!!!");
    pos += 1;
    EXPECT_FALSE(d.FootnoteFindNext(number, pos));
}

TEST(RichTextOpsTest, AppendTextIgnoreTablesMakesLinesOfOneParagraph)
{
    const TQXRichTextDoc src = Table();
    TQXRichTextDoc out = Text({"x"});
    out.AppendTextIgnoreTables(src);
    ASSERT_EQ(out.CountParagraphs(), 1);
    EXPECT_EQ(out.Doc().Par(0)->Text, "xNad\nA\nB\nC\nD");
    EXPECT_FALSE(out.Doc().Par(0)->HasCell);
}

TEST(RichTextOpsTest, StylesTravelByName)
{
    TQXStyleCollection a, b;
    a.Add(TQXString("Normal"));
    a.Add(TQXString("Nadpis"))->SetValue("FontSize", TQXString("14"));
    b.Add(TQXString("Jiny"));
    TQXRichTextDoc src = Text({"t"});
    src.StyleCollection = &a;
    src.Doc().Par(0)->Props.StyleNr = 2;
    TQXRichTextDoc out;
    out.StyleCollection = &b;
    TCopyState st;
    Copy(out, src, 0, 1, st);
    EXPECT_EQ(out.GetStyleNameForNr(out.Doc().Par(0)->Props.StyleNr), "Nadpis");
    EXPECT_EQ(b.Find(TQXString("Nadpis"))->GetValue("FontSize"), "14");
}

TEST(RichTextOpsTest, FieldsAndSelection)
{
    TQXRichTextDoc d = Text({"Pan "});
    d.InsertFieldAtCP(TQXString("Jmeno"));
    const TWPParagraph &p = *d.Doc().Par(0);
    ASSERT_EQ(p.Text.size(), 4u + 1 + 6 + 1);
    EXPECT_TRUE(p.Attrs[4].Style & afsHidden);
    EXPECT_TRUE(p.Attrs[4].Style & afsFieldStart);
    EXPECT_EQ(d.Doc().Fields.at(p.Attrs[4].Ref).Name, "Jmeno");
    d.SetCPPosition(1);
    EXPECT_EQ(d.GetCPWord(), "Pan");
    d.SetCPWord(TQXString("Paní"_cz));
    d.SetSelection(0, 4);
    EXPECT_EQ(d.GetSelAsStr(), "Paní"_cz);
}

TEST(RichTextOpsTest, MergeFieldsTakeNewTextsOnly)
{
    TQXRichTextDoc d = Text({"Pan "});
    d.InsertFieldAtCP(TQXString("Jmeno"));
    TWPDocument &doc = d.Doc();
    // a page-number field is no merge field
    TWPParagraph &p = *doc.Par(0);
    TWPCharAttr page;
    page.Style = afsFieldStart;
    page.Ref = doc.AddField(TWPField{TWPFieldKind::PageNumber, ""});
    p.Append('{', page);
    p.Append('1', TWPCharAttr());
    page.Style = afsFieldEnd;
    p.Append(WPFieldEndChar, page);
    const std::string before = p.Text;

    std::vector<std::string> asked;
    auto value = [&](const std::string &name, std::string &text) {
        asked.push_back(name + "=" + text);
        text = "Dvorak";
        return true;
    };
    EXPECT_TRUE(MergeFieldTexts(doc, value));
    EXPECT_EQ(asked, std::vector<std::string>{"Jmeno=Jmeno]"}) << "only the merge field, with its shown text";
    EXPECT_EQ(p.Text.substr(0, 5), "Pan [");
    EXPECT_EQ(p.Text.substr(5, 6), "Dvorak");
    EXPECT_FALSE(p.Attrs[5].Style & (afsHidden | afsFieldStart));
    EXPECT_TRUE(p.Attrs[4].Style & afsFieldStart) << "the field stays a field";
    EXPECT_TRUE(p.Attrs[11].Style & afsFieldEnd);
    EXPECT_EQ(p.Text.substr(12), before.substr(12)) << "the page number stays";
    EXPECT_FALSE(MergeFieldTexts(doc, value)) << "the same text again changes nothing";
    EXPECT_FALSE(MergeFieldTexts(doc, [](const std::string &, std::string &) { return false; }));

    // an empty value, then a value again
    MergeFieldTexts(doc, [](const std::string &, std::string &text) {
        text.clear();
        return true;
    });
    EXPECT_EQ(p.Attrs[5].Style & afsFieldEnd, afsFieldEnd);
    MergeFieldTexts(doc, [](const std::string &name, std::string &text) {
        text = name + "]";
        return true;
    });
    EXPECT_EQ(p.Text.substr(4, 7), "[Jmeno]");
    EXPECT_EQ(p.Attrs[5].Ref, 0u);
}

// A paragraph shown with its fields' names and the same paragraph holding their values:
// places before, within and after a field are the same places in both.
TEST(RichTextOpsTest, PlacesOfAFieldShownByItsNameAreItsValuesPlaces)
{
    TQXRichTextDoc d = Text({"Pan  a dal"});
    d.SetCPPosition(4);
    d.InsertFieldAtCP(TQXString("Jmeno"));
    TWPDocument &doc = d.Doc();
    MergeFieldTexts(doc, [](const std::string &, std::string &text) {
        text = "Dvo";
        return true;
    });
    const TWPParagraph &p = *doc.Par(0);
    ASSERT_EQ(p.Text.substr(5, 3), "Dvo");
    const TWPParagraph shown = WithFieldNames(p, doc);
    ASSERT_EQ(shown.Text.substr(5, 6), "Jmeno]");
    struct TCase {
        int32_t Shown, Value;
    };
    // "Pan [Jmeno]^ a dal" against "Pan [Dvo^ a dal", ^ the field's end: a shorter value
    const TCase cases[] = {{0, 0}, {4, 4}, {5, 5}, {7, 7}, {9, 8}, {10, 8}, {11, 8}, {12, 9}, {17, 14}};
    for (const TCase &c : cases)
        EXPECT_EQ(IndexBeyondFieldTexts(shown, p, doc, c.Shown), c.Value) << c.Shown;

    // a longer value: within the name stays within the value, past it moves by the difference
    MergeFieldTexts(doc, [](const std::string &, std::string &text) {
        text = "Dvorakova-Novotna";
        return true;
    });
    const TWPParagraph shownAgain = WithFieldNames(p, doc);
    const TCase longer[] = {{4, 4}, {7, 7}, {10, 10}, {11, 22}, {13, 24}};
    for (const TCase &c : longer)
        EXPECT_EQ(IndexBeyondFieldTexts(shownAgain, p, doc, c.Shown), c.Value) << c.Shown;

    // the values put back into the names
    TWPParagraph read = shownAgain;
    PutMergeFieldContents(read, doc, MergeFieldContents(doc));
    EXPECT_EQ(read.Text, p.Text);
    EXPECT_EQ(read.Attrs, p.Attrs);
}

}  // namespace
