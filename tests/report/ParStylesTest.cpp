// Paragraph styles applied to documents and described in Czech.
#include "QXParStyles.h"

#include "QXException.h"
#include "QXRichTextDoc.h"
#include "QXStyleCollection.h"
#include "RichTextFixture.h"

#include <gtest/gtest.h>

using reporttest::Text;

namespace {

// Builds named styles from key=value lines and checks what they do: how they are described in
// Czech, how they reach paragraphs and selected characters, and how a style read from a paragraph
// carries its formatting into another document. A style is found by name in the collection, and a
// paragraph refers to it by a number counted from 1, with 0 for none. Descriptions and applied
// values come from the same keys, so a key left out matters as much as one that is set.
TWPParStyle *Style(TQXStyleCollection &c, const char *name, std::initializer_list<const char *> lines)
{
    TWPParStyle *s = c.Add(Utf8ToQX(name));
    for (const char *line : lines)
        s->Lines.push_back(Utf8ToQX(line));
    return s;
}

TEST(ParStylesTest, AbsoluteDescriptionListsWhatTheStyleHas)
{
    TQXStyleCollection c;
    // Lengths are stored in twips and described in centimetres with a decimal comma: 567 gives 1
    // cm, and the -240 further down gives 240 / 566.93 = 0.42 cm, negative meaning an exact
    // height. The second style has no Align key and is described as aligned left.
    const TWPParStyle *s = Style(c, "Text", {"Font=Arial", "Size=10", "Bold=1", "Align=3", "IndentFirst=567",
                                             "LineSpacing=0"});
    EXPECT_EQ(QXToUtf8(GetStyleDescription(&c, s, false)),
              "typ písma Arial, velikost písma 10, tučné, zarovnání do bloku, odsazení prvního řádku 1 cm, "
              "řádkování jednoduché");
    const TWPParStyle *exact = Style(c, "Přesný", {"Font=Arial", "Size=9", "LineSpacing=-240"});
    EXPECT_EQ(QXToUtf8(GetStyleDescription(&c, exact, false)),
              "typ písma Arial, velikost písma 9, zarovnání vlevo, řádkování přesně 0,42 cm");
    EXPECT_EQ(QXToUtf8(GetStyleDescription(&c, nullptr, false)), "");
    EXPECT_EQ(QXToUtf8(GetStyleDescription(nullptr, s, true)), "") << "relative without a collection";
}

TEST(ParStylesTest, RelativeDescriptionNamesTheDifferencesFromTheBase)
{
    TQXStyleCollection c;
    Style(c, "Normální", {"Font=Arial", "Size=10", "Italic=1", "IndentFirst=567", "IndentRight=0",
                          "MultSpacing=1", "LineSpacing=240"});
    // Only what differs from the base is named after its name. Italic=0 against the base's 1 has
    // to be said as a negation, while an IndentRight the style leaves out equals the base's 0 and
    // is not mentioned. The last case names a base that is not in the collection, so the
    // description falls back to the absolute form, defaults included.
    struct TCase {
        std::initializer_list<const char *> Lines;
        const char *Description;
    } cases[] = {
        {{"StyleBaseOn=Normální", "Font=Arial", "Size=10", "Italic=0", "IndentFirst=567", "MultSpacing=1",
          "LineSpacing=240"},
         "Normální + není kurzíva"},
        {{"StyleBaseOn=Normální", "Font=Arial", "Size=10", "Italic=1", "IndentFirst=567", "IndentRight=283",
          "MultSpacing=1", "LineSpacing=240"},
         "Normální + odsazení zprava 0,5 cm"},
        {{"StyleBaseOn=Normální", "Font=Arial", "Size=10", "Italic=1", "Bold=1", "IndentFirst=567",
          "MultSpacing=1", "LineSpacing=360"},
         "Normální + tučné"},
        {{"StyleBaseOn=Normální", "Font=Times New Roman", "Size=12", "Italic=1", "IndentFirst=567",
          "LineSpacing=-240"},
         "Normální + typ písma Times New Roman, velikost písma 12, řádkování přesně 0,42 cm"},
        {{"StyleBaseOn=Chybí", "Font=Arial", "Size=10"}, "typ písma Arial, velikost písma 10, zarovnání vlevo, "
                                                         "řádkování jednoduché"},
    };
    int n = 0;
    for (const TCase &k : cases) {
        // Names S0, S1 and so on keep the styles apart, as they all join the collection that holds
        // their base.
        const std::string name = "S" + std::to_string(n++);
        const TWPParStyle *s = Style(c, name.c_str(), k.Lines);
        EXPECT_EQ(QXToUtf8(GetStyleDescription(&c, s, true)), k.Description);
    }
}

TEST(ParStylesTest, StyleGoesToTheParagraphAndUnstyledParagraphsFollow)
{
    TQXStyleCollection c;
    Style(c, "Jiný", {"Align=2"});
    Style(c, "Nadpis", {"Align=1", "SpaceBefore=240", "KeepNext=1", "Bold=1"});
    TQXRichTextDoc d = Text({"jedna", "dva", "tři"});
    d.Doc().Par(0)->Attrs[0].Style = afsItalic;
    // The document has no collection yet, so the name cannot be looked up and the paragraph must
    // stay unstyled. An unknown name below has the same effect once there is one.
    ApplyStyleToPar(d, TQXString("Nadpis"), d.Doc().Par(0));
    ASSERT_TRUE(d.Doc().Par(0)->Props.StyleNr == 0) << "no collection: nothing";
    d.StyleCollection = &c;
    ApplyStyleToPar(d, TQXString("Neznámý"), d.Doc().Par(0));
    EXPECT_EQ(d.Doc().Par(0)->Props.StyleNr, 0);
    // The name is matched without regard to case, and Nadpis was added second, hence number 2.
    ApplyStyleToPar(d, TQXString("nadpis"), d.Doc().Par(0));
    const TWPParProps &p = d.Doc().Par(0)->Props;
    EXPECT_EQ(p.StyleNr, 2);
    EXPECT_EQ(p.Align, TWPAlign::Center);
    EXPECT_EQ(p.SpaceBefore, 240);
    EXPECT_TRUE(p.Flags & paprKeepN);
    EXPECT_EQ(d.Doc().Par(0)->Attrs[0].Style, afsItalic) << "the characters keep their own attributes";

    // Only the number is set, without applying the style; a nonzero number is enough for the
    // paragraph to count as styled and be passed over.
    d.Doc().Par(2)->Props.StyleNr = 1;
    ApplyCurParStyle2UnstyledPars(d, d.Doc().Par(0));
    EXPECT_EQ(d.Doc().Par(1)->Props.StyleNr, 2);
    EXPECT_EQ(d.Doc().Par(1)->Props.Align, TWPAlign::Center);
    EXPECT_EQ(d.Doc().Par(2)->Props.StyleNr, 1) << "a styled paragraph keeps its style";
}

TEST(ParStylesTest, StyleFormattingOfSelectedCharacters)
{
    TQXStyleCollection c;
    Style(c, "Zvýraznění", {"Font=Times New Roman", "Size=12", "Bold=1", "Italic=0"});
    Style(c, "Vadný", {"Font=Arial", "Size=velká"});
    TQXRichTextDoc d = Text({"abcdef"});
    d.StyleCollection = &c;
    d.Doc().Par(0)->Attrs[2].Style = afsSuper;
    // Start 1 and length 3 cover the characters 1 to 3, so 0 and 4 must stay plain. Sizes are
    // stored in half points, which turns 12 into 24.
    ApplyStyleAttrToSelection(d, Utf8ToQX("Zvýraznění"), 1, 3);
    const auto &a = d.Doc().Par(0)->Attrs;
    EXPECT_EQ(a[0].Style, 0u);
    EXPECT_EQ(a[2].Style, afsBold) << "the superscript is gone";
    EXPECT_EQ(a[3].Size, 24);
    EXPECT_EQ(a[3].Color, 18);
    EXPECT_EQ(d.Doc().FontName(a[1].FontNr), "Times New Roman");
    EXPECT_EQ(a[4].Style, 0u) << "after the selection";
    const TWPDocument before = d.Doc();
    // The Font line of this style is valid and stands before the unreadable Size, so the font must
    // not have been applied by the time the error is thrown.
    EXPECT_THROW(ApplyStyleAttrToSelection(d, Utf8ToQX("Vadný"), 0, 2), EQXException);
    EXPECT_TRUE(d.Doc() == before) << "nothing changed before the error";
}

TEST(ParStylesTest, StyleReadFromAParagraphAppliesBackTheSame)
{
    TWPDocument doc;
    doc.InsertText(0, "Text", TWPCharAttr());
    TWPParagraph &p = *doc.Par(0);
    p.Props.Align = TWPAlign::Right;
    p.Props.IndentLeft = 850;
    p.Props.LineSpacing = 360;
    p.Props.Flags |= paprMultSpacing | paprKeep;
    p.Attrs[0].Style = afsBold | afsUnderline;
    p.Attrs[0].Size = 28;
    p.Attrs[0].Color = doc.ColorNr(0x0000FF);
    TWPParStyle style(TQXString("Kopie"));
    ReadStyleFromPar(style, doc, p);
    // The second document has a colour table of its own, and the same colour may have another
    // number there. The check below therefore compares colours through ColorOf and not by number.
    TWPDocument other;
    other.InsertText(0, "Jiný", TWPCharAttr());
    AssignAttrFromStyle(other, &style, other.Par(0));
    const TWPParagraph &q = *other.Par(0);
    EXPECT_EQ(q.Props.Align, TWPAlign::Right);
    EXPECT_EQ(q.Props.IndentLeft, 850);
    EXPECT_EQ(q.Props.LineSpacing, 360);
    EXPECT_EQ(q.Props.Flags & (paprMultSpacing | paprKeep), paprMultSpacing | paprKeep);
    for (const TWPCharAttr &a : q.Attrs) {
        EXPECT_EQ(a.Style, afsBold | afsUnderline);
        EXPECT_EQ(a.Size, 28);
        EXPECT_EQ(other.ColorOf(a.Color), 0x0000FFu);
    }
}

TEST(ParStylesTest, PartsReadFromAParagraphAndTheirKeysApplyBack)
{
    TWPDocument doc;
    doc.InsertText(0, "Text", TWPCharAttr());
    TWPParagraph &p = *doc.Par(0);
    p.Props.Align = TWPAlign::Center;
    p.Props.Tabs = {{1134, TWPTabKind::Right, TWPTabFill::Dots}, {2835, TWPTabKind::Decimal, TWPTabFill::None}};
    p.Props.Border = {brdTop | brdBottom | brdBetween, doc.ColorNr(0xFF0000), 40, brsDouble | brsDotted, 4};
    p.Props.ColorNr = doc.ColorNr(0x00FF00);
    p.Props.Shading = 2500;
    p.Attrs[0].Style = afsBold | afsSuper;

    // Each part writes its own keys and leaves the others absent, since an absent key is what
    // keeps a setting untouched when the style is applied. KeepNext is written although the
    // paragraph does not have it set, and superscript is not part of the font keys.
    struct TCase {
        uint32_t What;
        std::vector<std::string> Keys, Absent;
    } cases[] = {
        {srFont, {"Font", "Size", "Color", "Bold", "Italic", "Underline"}, {"Super", "Align", "Tabs", "BorderSides"}},
        {srPar, {"Align", "IndentLeft", "LineSpacing", "KeepNext"}, {"Font", "Bold", "Tabs", "Shading"}},
        {srTabs, {"Tabs"}, {"Align", "Font", "BorderSides"}},
        {srBorder, {"BorderSides", "BorderStyle", "BorderWidth", "BorderSpacing", "BorderColor", "ParColor", "Shading"},
         {"Align", "Tabs", "Font"}},
    };
    for (const TCase &c : cases) {
        TWPParStyle style(TQXString("Část"));
        ReadStyleFromPar(style, doc, p, c.What);
        for (const std::string &key : c.Keys)
            EXPECT_TRUE(style.HasKey(key.c_str())) << key << " of " << c.What;
        for (const std::string &key : c.Absent)
            EXPECT_FALSE(style.HasKey(key.c_str())) << key << " of " << c.What;
    }

    TWPParStyle style(TQXString("Vše"));
    // Align is Center in the source but is left out of the parts read, so the Right set on the
    // target has to survive.
    ReadStyleFromPar(style, doc, p, srTabs | srBorder);
    TWPDocument other;
    other.InsertText(0, "Jiný", TWPCharAttr());
    other.Par(0)->Props.Align = TWPAlign::Right;
    AssignAttrFromStyle(other, &style, other.Par(0));
    const TWPParProps &q = other.Par(0)->Props;
    EXPECT_EQ(q.Tabs, p.Props.Tabs);
    EXPECT_EQ(q.Border.Sides, p.Props.Border.Sides);
    EXPECT_EQ(q.Border.Style, p.Props.Border.Style);
    EXPECT_EQ(q.Border.Width, 40);
    EXPECT_EQ(q.Border.Spacing, 4);
    EXPECT_EQ(other.ColorOf(q.Border.Color), 0xFF0000u);
    EXPECT_EQ(other.ColorOf(q.ColorNr), 0x00FF00u);
    EXPECT_EQ(q.Shading, 2500);
    EXPECT_EQ(q.Align, TWPAlign::Right) << "a part the style does not hold stays";

    // no stops is a setting of its own: it clears the paragraph's
    TWPParStyle none(TQXString("Bez"));
    // The value of Tabs begins with the number of stops, so 0 is a complete, empty list, unlike a
    // missing key.
    none.SetValue("Tabs", TQXString("0"));
    AssignAttrFromStyle(other, &none, other.Par(0));
    EXPECT_TRUE(other.Par(0)->Props.Tabs.empty());
    // damaged values are held to the fields
    TWPParStyle bad(TQXString("Vadný"));
    // Two stops are announced: x cannot be read and is dropped, while -5,9,9 is kept with its
    // position raised to 0 and its kind held to Decimal. Of the sides 255 only the five known bits
    // remain, 0x1F, and the width stops at 240.
    bad.SetValue("Tabs", TQXString("2;x;-5,9,9"));
    bad.SetValue("BorderSides", TQXString("255"));
    bad.SetValue("BorderWidth", TQXString("99999"));
    AssignAttrFromStyle(other, &bad, other.Par(0));
    ASSERT_EQ(other.Par(0)->Props.Tabs.size(), 1u);
    EXPECT_EQ(other.Par(0)->Props.Tabs[0].Pos, 0);
    EXPECT_EQ(other.Par(0)->Props.Tabs[0].Kind, TWPTabKind::Decimal);
    EXPECT_EQ(other.Par(0)->Props.Border.Sides, 0x1F);
    EXPECT_EQ(other.Par(0)->Props.Border.Width, 240);
}

}  // namespace
