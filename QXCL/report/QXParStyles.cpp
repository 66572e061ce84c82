/*
 * Translates between styles kept as text keys and the paragraph and character records of a
 * document, and words a style in Czech. Applying starts in TranslateStyle, which parses the keys
 * into a TStyleAttrs and marks in two masks what the style sets; the Apply helpers then copy the
 * marked properties and turn colours and font names into numbers of the target document.
 * ReadStyleFromPar goes the opposite way, from a paragraph to keys. ApplyStyleAttrToSelection
 * reads its few keys directly and ignores the masks. GetStyleDescription compares or lists the
 * translated values.
 */
#include "QXParStyles.h"

#include "QXException.h"
#include "QXFormat.h"
#include "QXFormatUnits.h"
#include "QXRichTextDoc.h"
#include "QXStyleCollection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Has(const TWPParStyle &s, const char *key)
{
    return s.HasKey(key);
}

// Text that TryStrToInt refuses counts as 0, so a malformed number behaves like a written 0 and
// raises nothing. Where that is not acceptable, as for the size in ApplyStyleAttrToSelection, the
// text is parsed there directly.
int32_t Int(const TWPParStyle &s, const char *key)
{
    int32_t v = 0;
    const TQXString text = s.GetValue(key);
    return TryStrToInt(text.ToCharPtr() ? text.ToCharPtr() : "", v) ? v : 0;
}

struct TBitKey {
    const char *Key;
    uint32_t Bit;
};
// Shared by TranslateStyle, ReadStyleFromPar and ApplyChar. ApplyChar also builds its clearing
// mask from these rows, so a bit added here is read, written and cleared alike.
constexpr TBitKey kBits[] = {{"Bold", afsBold},         {"Italic", afsItalic}, {"Underline", afsUnderline},
                             {"StrikeOut", afsStrikeOut}, {"Super", afsSuper},   {"Sub", afsSub},
                             {"Hidden", afsHidden}};

struct TParKey {
    const char *Key;
    int32_t TWPParProps::*Field;
    uint32_t Mask;
};
// Plain integer properties that need no clamping or flag handling. The member pointer lets one
// loop serve translating, applying and reading back, so a new property of this sort takes one row
// and one mask bit.
constexpr TParKey kParKeys[] = {{"IndentLeft", &TWPParProps::IndentLeft, spmIndentLeft},
                                {"IndentRight", &TWPParProps::IndentRight, spmIndentRight},
                                {"IndentFirst", &TWPParProps::IndentFirst, spmIndentFirst},
                                {"SpaceBefore", &TWPParProps::SpaceBefore, spmSpaceBefore},
                                {"SpaceAfter", &TWPParProps::SpaceAfter, spmSpaceAfter}};

// Copies the properties whose mask bit is set and leaves the rest of the paragraph as it was,
// including its style number and tag. Border and shading are left to ApplyParColors.
void ApplyPar(const TStyleAttrs &a, TWPParProps &p)
{
    if (a.ParMask & spmAlign)
        p.Align = a.Par.Align;
    for (const TParKey &k : kParKeys)
        if (a.ParMask & k.Mask)
            p.*k.Field = a.Par.*k.Field;
    // The number and its unit travel together: 360 with paprMultSpacing is one and a half lines,
    // without it 360 twips. The flag is cleared before it is taken over, so a style with plain
    // twips also switches off an earlier multiple.
    if (a.ParMask & spmLineSpacing) {
        p.LineSpacing = a.Par.LineSpacing;
        p.Flags = (p.Flags & ~paprMultSpacing) | (a.Par.Flags & paprMultSpacing);
    }
    if (a.ParMask & spmKeep)
        p.Flags = (p.Flags & ~paprKeep) | (a.Par.Flags & paprKeep);
    if (a.ParMask & spmKeepN)
        p.Flags = (p.Flags & ~paprKeepN) | (a.Par.Flags & paprKeepN);
    if (a.ParMask & spmTabs)
        p.Tabs = a.Par.Tabs;
}

// The border and shading need the document's colour table.
void ApplyParColors(const TStyleAttrs &a, TWPDocument &doc, TWPParProps &p)
{
    // TranslateStyle leaves the colour as RGB in BorderRgb. The record is copied whole first and
    // its colour index set afterwards; in the opposite order the copy would overwrite the index.
    if (a.ParMask & spmBorder) {
        p.Border = a.Par.Border;
        p.Border.Color = doc.ColorNr(a.BorderRgb);
    }
    if (a.ParMask & spmShading) {
        // ParRgb of -1 means no background and becomes index 0, the value ReadStyleFromPar also
        // takes as none.
        p.ColorNr = a.ParRgb < 0 ? 0 : doc.ColorNr(static_cast<uint32_t>(a.ParRgb));
        p.Shading = a.Par.Shading;
    }
}

// Parsing stops at the first character that is not a hex digit, so text with no digits gives 0,
// which is black. The mask drops everything above 24 bits: "FF112233" gives 112233.
uint32_t Hex(const TWPParStyle &s, const char *key)
{
    const std::string hex = s.GetValue(key).ToAnsiString();
    return static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)) & 0xFFFFFF;
}

// The mask limits the text to six digits, which with the terminating NUL take 7 of the 8 bytes.
// Hex reads the result back: 255 becomes "0000FF" and then 255 again.
TQXString HexText(uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
    return TQXString(text);
}

// "2;1134,0,0;2835,1,2"
TQXString TabsText(const std::vector<TWPTab> &tabs)
{
    std::string out = std::to_string(tabs.size());
    for (const TWPTab &t : tabs)
        out += ";" + std::to_string(t.Pos) + "," + std::to_string(static_cast<int>(t.Kind)) + "," +
               std::to_string(static_cast<int>(t.Fill));
    return TQXString(out.c_str());
}

// Starts at the first semicolon, so the count in front of it is never used. For
// "2;1134,0,0;2835,1,2" the items are "1134,0,0" and "2835,1,2", giving stops at 1134 and 2835. An
// item needs just its position, kind and fill then being 0; one that does not start with a number
// is skipped. Reading ends at 128 stops.
std::vector<TWPTab> ParseTabs(const std::string &text)
{
    std::vector<TWPTab> tabs;
    size_t at = text.find(';');
    while (at != std::string::npos && tabs.size() < 128) {
        const size_t next = text.find(';', at + 1);
        // The last item has no semicolon after it, so it runs to the end of the text. In the
        // example the first semicolon is at 1 and the next at 10, which leaves 10 - 1 - 1 = 8
        // characters.
        const std::string item = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        int pos = 0, kind = 0, fill = 0;
        if (std::sscanf(item.c_str(), "%d,%d,%d", &pos, &kind, &fill) >= 1) {
            TWPTab t;
            // Clamping comes before the casts, so kind and fill stay within 0 to 3 whatever the
            // text holds; a position of -5 becomes 0.
            t.Pos = std::clamp(pos, 0, 32767);
            t.Kind = static_cast<TWPTabKind>(std::clamp(kind, 0, 3));
            t.Fill = static_cast<TWPTabFill>(std::clamp(fill, 0, 3));
            tabs.push_back(t);
        }
        at = next;
    }
    return tabs;
}

// The character counterpart of ApplyPar. Font and colour are looked up in the document on each
// call, because a style knows a name and an RGB value while a character holds numbers of its own
// document. The background colour is not touched.
void ApplyChar(const TStyleAttrs &a, TWPDocument &doc, TWPCharAttr &c)
{
    if (a.CharMask & scmFont)
        c.FontNr = static_cast<uint8_t>(doc.FontNr(a.FontName));
    if (a.CharMask & scmSize)
        c.Size = a.Char.Size;
    if (a.CharMask & scmColor)
        c.Color = doc.ColorNr(a.Rgb);
    // The style bits are replaced as a group. A style with Bold=1 and no Italic key turns an
    // italic character into a bold upright one, while bits outside kBits survive.
    if (a.CharMask & scmStyle) {
        uint32_t all = 0;
        for (const TBitKey &b : kBits)
            all |= b.Bit;
        c.Style = (c.Style & ~all) | a.Char.Style;
    }
}

const char *AlignWord(TWPAlign a)
{
    switch (a) {
    case TWPAlign::Center:
        return "na střed";
    case TWPAlign::Right:
        return "vpravo";
    case TWPAlign::Block:
        return "do bloku";
    default:
        return "vlevo";
    }
}

// Hundredths of a centimetre, rounded half up.
int64_t Hundredths(int32_t twips)
{
    // Differences in GetStyleDescription are judged on this value, so lengths that print alike
    // count as equal: 567 and 568 twips both give 100, shown as "1 cm".
    return static_cast<int64_t>(std::floor(TwipsToCm(twips) * 100 + 0.5));
}

// "1", "0,42", "1,5": at most two decimals, no trailing zeros.
std::string Short(double value)
{
    // Zeros are stripped only behind a decimal separator; without that test "100" would shrink to
    // "1". "1,50" becomes "1,5", and "1,00" loses its zeros and then the separator.
    std::string s = FormatFloat(value, 2, false).ToAnsiString();
    if (s.find(QXDecimalSeparator) != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == QXDecimalSeparator)
            s.pop_back();
    }
    return s;
}

std::string Length(int32_t twips)
{
    return Short(static_cast<double>(Hundredths(twips)) / 100) + " cm";
}

// Without the multiple flag the sign carries the meaning: negative is an exact height, 0 single
// spacing, positive a minimum. With it the value counts 240ths of a line, so 360 is "1,5 řádku"
// and 276 is "násobky 1,15 ř.". The comparisons with 1, 1.5 and 2 are exact because 240, 360 and
// 480 divide without a remainder.
std::string SpacingText(int32_t v, bool multiple)
{
    if (multiple) {
        const double x = v / 240.0;
        if (x == 1)
            return "jednoduché";
        if (x == 1.5)
            return "1,5 řádku";
        if (x == 2)
            return "dvojité";
        return "násobky " + Short(std::floor(x * 100 + 0.5) / 100) + " ř.";
    }
    if (v < 0)
        return "přesně " + Length(-v);
    if (v == 0)
        return "jednoduché";
    return "nejméně " + Length(v);
}

}  // namespace

// The presence of a key, not its value, sets the mask bit, so Align=0 does set left alignment
// while a missing Align leaves the paragraph alone. BaseOn is not consulted here;
// GetStyleDescription looks up the base style and translates it separately.
TStyleAttrs TranslateStyle(const TWPParStyle &s)
{
    TStyleAttrs a;
    if (Has(s, "Font")) {
        a.FontName = s.GetValue("Font").ToAnsiString();
        a.CharMask |= scmFont;
    }
    if (Has(s, "Size")) {
        // Characters hold half-points, so Size=10 is stored as 20. The clamp comes before
        // doubling: an unreadable size counts as 0, is raised to 1 point and stored as 2, and the
        // largest result is 3276.
        a.Char.Size = static_cast<uint16_t>(std::clamp(Int(s, "Size"), 1, 1638) * 2);
        a.CharMask |= scmSize;
    }
    if (Has(s, "Color")) {
        a.Rgb = Hex(s, "Color");
        a.CharMask |= scmColor;
    }
    // One present key marks the whole group as set, and any value other than 1 counts as off.
    for (const TBitKey &b : kBits)
        if (Has(s, b.Key)) {
            a.CharMask |= scmStyle;
            if (Int(s, b.Key) == 1)
                a.Char.Style |= b.Bit;
        }
    if (Has(s, "Align")) {
        a.Par.Align = static_cast<TWPAlign>(std::clamp(Int(s, "Align"), 0, 3));
        a.ParMask |= spmAlign;
    }
    for (const TParKey &k : kParKeys)
        if (Has(s, k.Key)) {
            a.Par.*k.Field = Int(s, k.Key);
            a.ParMask |= k.Mask;
        }
    // Either key marks both number and unit as set, because ApplyPar replaces the two together.
    if (Has(s, "LineSpacing") || Has(s, "MultSpacing")) {
        a.Par.LineSpacing = Int(s, "LineSpacing");
        if (Int(s, "MultSpacing") == 1)
            a.Par.Flags |= paprMultSpacing;
        a.ParMask |= spmLineSpacing;
    }
    if (Has(s, "KeepTogether")) {
        a.Par.Flags |= Int(s, "KeepTogether") == 1 ? uint32_t{paprKeep} : 0u;
        a.ParMask |= spmKeep;
    }
    if (Has(s, "KeepNext")) {
        a.Par.Flags |= Int(s, "KeepNext") == 1 ? uint32_t{paprKeepN} : 0u;
        a.ParMask |= spmKeepN;
    }
    if (Has(s, "Tabs")) {
        a.Par.Tabs = ParseTabs(s.GetValue("Tabs").ToAnsiString());
        a.ParMask |= spmTabs;
    }
    // BorderSides decides whether the style has a border at all; the other border keys are ignored
    // without it. Masks and clamps keep every value within its narrow field, such as 0 to 255 for
    // the one-byte spacing.
    if (Has(s, "BorderSides")) {
        a.Par.Border.Sides = static_cast<uint8_t>(Int(s, "BorderSides") & 0x1F);
        a.Par.Border.Style = static_cast<uint8_t>(Int(s, "BorderStyle") & (brsDouble | brsDotted | brsThin));
        a.Par.Border.Width = static_cast<int16_t>(std::clamp(Int(s, "BorderWidth"), 0, 240));
        a.Par.Border.Spacing = static_cast<uint8_t>(std::clamp(Int(s, "BorderSpacing"), 0, 255));
        a.BorderRgb = Hex(s, "BorderColor");
        a.ParMask |= spmBorder;
    }
    if (Has(s, "Shading")) {
        a.Par.Shading = std::clamp(Int(s, "Shading"), 0, 10000);
        // ParColor counts only beside a Shading key. The 64-bit field leaves room for -1 next to
        // the full range of RGB values.
        a.ParRgb = Has(s, "ParColor") ? int64_t{Hex(s, "ParColor")} : -1;
        a.ParMask |= spmShading;
    }
    return a;
}

// The first character stands for the whole paragraph, and an empty paragraph supplies its default
// attribute. Keys of groups not asked for keep what the style already holds. The default srAll
// includes neither tab stops nor border, so a caller has to add srTabs and srBorder.
void ReadStyleFromPar(TWPParStyle &style, const TWPDocument &doc, const TWPParagraph &par, uint32_t what)
{
    const TWPCharAttr &c = par.Attrs.empty() ? par.DefaultAttr : par.Attrs.front();
    auto set = [&](const char *key, int64_t v) { style.SetValue(key, FormatInt(v, false)); };
    if (what & srFont) {
        style.SetValue("Font", TQXString(doc.FontName(c.FontNr).c_str()));
        set("Size", c.Size / 2);
        style.SetValue("Color", HexText(doc.ColorOf(c.Color)));
    }
    for (const TBitKey &b : kBits) {
        // Asking for the font alone writes Bold, Italic and Underline; the other four keys are
        // written when srStyleBits is given.
        const bool fontBit = b.Bit == afsBold || b.Bit == afsItalic || b.Bit == afsUnderline;
        if ((what & srStyleBits) || ((what & srFont) && fontBit))
            set(b.Key, (c.Style & b.Bit) ? 1 : 0);
    }
    if (what & srPar) {
        set("Align", static_cast<int>(par.Props.Align));
        for (const TParKey &k : kParKeys)
            set(k.Key, par.Props.*k.Field);
        set("LineSpacing", par.Props.LineSpacing);
        set("MultSpacing", (par.Props.Flags & paprMultSpacing) ? 1 : 0);
        set("KeepTogether", (par.Props.Flags & paprKeep) ? 1 : 0);
        set("KeepNext", (par.Props.Flags & paprKeepN) ? 1 : 0);
    }
    if (what & srTabs)
        style.SetValue("Tabs", TabsText(par.Props.Tabs));
    if (what & srBorder) {
        const TWPBorder &b = par.Props.Border;
        set("BorderSides", b.Sides);
        set("BorderStyle", b.Style);
        set("BorderWidth", b.Width);
        set("BorderSpacing", b.Spacing);
        style.SetValue("BorderColor", HexText(doc.ColorOf(b.Color)));
        // Index 0 means no background, so the key is written empty and not as the colour the table
        // has at 0.
        style.SetValue("ParColor", par.Props.ColorNr ? HexText(doc.ColorOf(par.Props.ColorNr)) : TQXString());
        set("Shading", par.Props.Shading);
    }
}

// Sets the style number and the paragraph properties but leaves the characters alone;
// AssignAttrFromStyle is the one that changes them. An unknown style name leaves the paragraph as
// it was, its number included.
void ApplyStyleToPar(TQXRichTextDoc &text, const TQXString &name, TWPParagraph *par)
{
    if (!par || !text.StyleCollection)
        return;
    const TWPParStyle *style = text.StyleCollection->Find(name);
    if (!style)
        return;
    par->Props.StyleNr = text.GetStyleNrForName(name);
    const TStyleAttrs a = TranslateStyle(*style);
    ApplyPar(a, par->Props);
    ApplyParColors(a, text.Doc(), par->Props);
}

// A paragraph counts as unstyled when its number leads to no style name. The active paragraph must
// have a named style itself, and for that reason the loop passes over it.
void ApplyCurParStyle2UnstyledPars(TQXRichTextDoc &text, TWPParagraph *active)
{
    if (!active || !text.StyleCollection)
        return;
    const TQXString name = text.GetStyleNameForNr(active->Props.StyleNr);
    if (name.IsEmpty())
        return;
    for (auto &p : text.Doc().Paragraphs())
        if (text.GetStyleNameForNr(p->Props.StyleNr).IsEmpty())
            ApplyStyleToPar(text, name, p.get());
}

// Unlike the functions that go through TranslateStyle, this sets font, size, colour and style bits
// of each character whether or not the style has the keys. Paragraph properties and style numbers
// stay as they are.
void ApplyStyleAttrToSelection(TQXRichTextDoc &text, const TQXString &name, int32_t start, int32_t length)
{
    if (length <= 0 || !text.StyleCollection)
        return;
    const TWPParStyle *style = text.StyleCollection->Find(name);
    if (!style)
        return;
    const TQXString sizeText = style->GetValue("Size");
    int32_t size = 0;
    if (!TryStrToInt(sizeText.ToCharPtr() ? sizeText.ToCharPtr() : "", size))
        throw EQXException(TQXString("'") + sizeText + "' is not a valid integer value");
    uint32_t bits = 0;
    const std::pair<const char *, uint32_t> keys[] = {{"Bold", afsBold}, {"Italic", afsItalic},
                                                      {"Underline", afsUnderline}};
    for (const auto &[key, bit] : keys)
        if (Int(*style, key) == 1)
            bits |= bit;
    TWPDocument &doc = text.Doc();
    const auto font = static_cast<uint8_t>(text.QXGetFontNr(style->GetValue("Font").ToAnsiString()));
    // The colour number the program gives styled characters.
    constexpr uint8_t kStyledColor = 18;
    // A position can fall on the end of a paragraph, where there is no character and no entry in
    // Attrs. In a paragraph "ab" positions 0 and 1 are changed and 2 is skipped, which keeps the
    // index below within range.
    for (int32_t pos = start; pos < start + length; ++pos) {
        const TLocationInRichText at = doc.GetLocation(pos);
        if (at.IsEmpty() || at.Position >= at.Paragraph->Length())
            continue;
        TWPCharAttr &c = at.Paragraph->Attrs[static_cast<size_t>(at.Position)];
        // Assigned, not merged: strikeout, superscript, subscript and hidden are dropped from the
        // character.
        c.Style = bits;
        c.Color = kStyledColor;
        c.BKColor = 0;
        c.FontNr = font;
        c.Size = static_cast<uint16_t>(std::clamp(size, 1, 1638) * 2);
    }
}

// Changes every character and also the default attribute, which ReadStyleFromPar and CopyTextOfPar
// take for text without attributes of its own. The style number is not set here.
void AssignAttrFromStyle(TWPDocument &doc, const TWPParStyle *style, TWPParagraph *par)
{
    if (!style || !par)
        return;
    const TStyleAttrs a = TranslateStyle(*style);
    ApplyPar(a, par->Props);
    ApplyParColors(a, doc, par->Props);
    for (TWPCharAttr &c : par->Attrs)
        ApplyChar(a, doc, c);
    ApplyChar(a, doc, par->DefaultAttr);
}

TQXString StyleLengthText(int32_t twips)
{
    return Utf8ToQX(Length(twips));
}

// The relative form lists differences from the base style; when no base style is found the full
// description is given instead. No style, or a relative request without a collection, gives an
// empty text.
TQXString GetStyleDescription(const TQXStyleCollection *collection, const TWPParStyle *style, bool relative)
{
    if (!style || (relative && !collection))
        return TQXString();
    const TStyleAttrs s = TranslateStyle(*style);
    const TWPParStyle *baseStyle = collection ? collection->Find(style->BaseOn()) : nullptr;
    // The literals here are UTF-8 while the font name is in Windows-1250, so the name is converted
    // before joining and the finished text is converted back once at the end.
    const std::string font = s.FontName.empty() ? std::string() : QXToUtf8(TQXString(s.FontName.c_str()));
    std::string out;
    // No comma follows a trailing space, so the first difference joins the opening directly:
    // "Normální + " and "kurzíva" give "Normální + kurzíva", and the next part gets ", ".
    auto part = [&](const std::string &text) {
        if (!out.empty() && out.back() != ' ')
            out += ", ";
        out += text;
    };
    const std::pair<uint32_t, const char *> bitWords[] = {
        {afsBold, "tučné"},     {afsItalic, "kurzíva"},      {afsSuper, "horní index"}, {afsSub, "dolní index"},
        {afsUnderline, "podtržené"}, {afsStrikeOut, "přeškrtnuté"}, {afsHidden, "skryté"}};
    const std::pair<int32_t TWPParProps::*, const char *> lengths[] = {
        {&TWPParProps::IndentLeft, "odsazení zleva "},   {&TWPParProps::IndentRight, "odsazení zprava "},
        {&TWPParProps::IndentFirst, "odsazení prvního řádku "}, {&TWPParProps::SpaceBefore, "mezera před "},
        {&TWPParProps::SpaceAfter, "mezera za "}};
    const bool multiple = s.Par.Flags & paprMultSpacing;
    if (relative && baseStyle) {
        const TStyleAttrs b = TranslateStyle(*baseStyle);
        out = QXToUtf8(baseStyle->Name) + " + ";
        // Values are compared, not masks: a key missing from either style takes part with the
        // default of its record.
        if (s.FontName != b.FontName)
            part("typ písma " + font);
        if (s.Char.Size != b.Char.Size)
            part("velikost písma " + std::to_string(s.Char.Size / 2));
        // Both directions are reported: bold added to the base reads "tučné", bold taken away
        // reads "není tučné".
        for (const auto &[bit, word] : bitWords) {
            if ((s.Char.Style & bit) && !(b.Char.Style & bit))
                part(word);
            else if (!(s.Char.Style & bit) && (b.Char.Style & bit))
                part(std::string("není ") + word);
        }
        if (s.Par.Align != b.Par.Align)
            part(std::string("zarovnání ") + AlignWord(s.Par.Align));
        for (const auto &[field, word] : lengths)
            if (Hundredths(s.Par.*field) != Hundredths(b.Par.*field))
                part(word + Length(s.Par.*field));
        const bool baseMultiple = b.Par.Flags & paprMultSpacing;
        // A change between multiples and twips is a difference by itself, since the same number
        // then means something else.
        const bool spacingDiffers = multiple != baseMultiple
                                        ? true
                                        : multiple ? s.Par.LineSpacing / 240 != b.Par.LineSpacing / 240
                                                   : Hundredths(s.Par.LineSpacing) != Hundredths(b.Par.LineSpacing);
        if (spacingDiffers)
            part("řádkování " + SpacingText(s.Par.LineSpacing, multiple));
        return Utf8ToQX(out);
    }
    // Font, size, alignment and line spacing are always named here; style bits appear when set,
    // and lengths when not 0.
    out = "typ písma " + font + ", velikost písma " + std::to_string(s.Char.Size / 2);
    for (const auto &[bit, word] : bitWords)
        if (s.Char.Style & bit)
            part(word);
    part(std::string("zarovnání ") + AlignWord(s.Par.Align));
    for (const auto &[field, word] : lengths)
        if (s.Par.*field != 0)
            part(word + Length(s.Par.*field));
    part("řádkování " + SpacingText(s.Par.LineSpacing, multiple));
    return Utf8ToQX(out);
}
