/*
 * Converts between the twips and flags stored in a document and the centimetres, choices and
 * indexes shown in the format dialogs. Most settings have a reading function and a writing one
 * that must stay inverse to each other, such as IndentOf with IndentFor or ListOf with ApplyList.
 * The border and list writers take a mask of changed settings, so that values merely shown are not
 * written back over a paragraph. Tab stops are the exception with a state of their own: Read fills
 * the entries, TakeStop and Delete change them, and Apply merges the result into a paragraph.
 */
#include "QXFormatUnits.h"

#include <algorithm>
#include <cmath>

// Rounds to the nearest twip, halves away from zero: 1 cm gives 567, 0.5 cm gives 283.
int32_t CmToTwips(double cm)
{
    return static_cast<int32_t>(std::lround(cm * TwipsPerCm));
}

double TwipsToCm(double twips)
{
    return twips / TwipsPerCm;
}

double TwipsToShownCm(double twips)
{
    // Several twip values share one shown value: 283 and 284 both show as 0.5. Code that must find
    // a stored length again has to keep its twips.
    return std::floor(TwipsToCm(std::trunc(twips)) * 100 + 0.5) * 0.01;
}

namespace {

// Scales both margins so that their sum becomes size less MinMarginGap. With size 1000, a 600 and
// b 400 the room is 717: b becomes 286 and a takes the remaining 431.
void CheckPair(int32_t &a, int32_t &b, int32_t size)
{
    const int32_t s = size - MinMarginGap;
    if (a + b <= s || a + b <= 0)
        return;
    // Must come before a is changed, as it needs the old sum. The other margin is then a
    // difference, not a second rounding, so no twip is lost.
    b = static_cast<int32_t>(static_cast<double>(b) / (a + b) * s);
    a = static_cast<int32_t>(s - b);
}

}  // namespace

void CheckMargins(TWPPageSetup &page)
{
    CheckPair(page.MarginLeft, page.MarginRight, page.Width);
    CheckPair(page.MarginTop, page.MarginBottom, page.Height);
}

// Unlike CheckMargins this leaves the edited margin alone: changed 600 and opposite 400 on size
// 1000 give 117. The result stops at 0 instead of turning negative.
int32_t FitOppositeMargin(int32_t changed, int32_t opposite, int32_t size)
{
    if (changed + opposite > size - MinMarginGap)
        return std::max(0, size - MinMarginGap - changed);
    return opposite;
}

TTableIndents TableIndents(int32_t align, double percent, int32_t textWidth)
{
    // The width the table leaves free; alignment only decides which side gets it. A table of 50
    // per cent in 10000 twips leaves 5000: all on the right, 2500 on each side, or all on the
    // left.
    const double rest = textWidth - percent * 0.01 * textWidth;
    switch (align) {
    case 1:
        return {static_cast<int32_t>(rest * 0.5), static_cast<int32_t>(rest * 0.5)};
    case 2:
        return {static_cast<int32_t>(rest), 0};
    default:
        return {0, static_cast<int32_t>(rest)};
    }
}

double TableWidthPercent(int32_t left, int32_t right, int32_t textWidth)
{
    // Avoids a division by zero; without a text width the table counts as full width.
    if (textWidth <= 0)
        return 100;
    const double x = static_cast<double>(textWidth - left - right) / textWidth * 100;
    // Rounded to tenths: indents of 1000 and 1000 in 9000 twips give 77.8.
    return std::floor(x * 10 + 0.5) * 0.1;
}

int32_t TableAlignOf(int32_t left, int32_t right)
{
    // Tested before equality, so a full-width table with both indents 0 counts as left-aligned,
    // not centred. Unequal indents with neither at 0 also fall back to left.
    if (left == 0)
        return 0;
    if (left == right)
        return 1;
    if (right == 0)
        return 2;
    return 0;
}

int32_t InsertTable(TWPDocument &doc, int32_t afterPar, int32_t columns, int32_t rows, int32_t textWidth)
{
    // The lower limit also keeps the division by columns below from dividing by zero.
    columns = std::clamp(columns, 1, MaxTableColumns);
    rows = std::clamp(rows, 1, MaxTableRows);
    afterPar = std::clamp(afterPar, 0, doc.CountParagraphs() - 1);
    const int32_t nr = doc.NewTable("", 108, 0, 0);
    const int32_t width = std::max(textWidth / columns, 1);
    const TWPParagraph *after = doc.Par(afterPar);
    // Every cell takes the character attributes of the paragraph the table follows.
    const TWPCharAttr attr = after->DefaultAttr;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t col = 0; col < columns; ++col) {
            TWPParagraph *cell = doc.AddParagraph(after);
            cell->Props.Flags = paprIsTable;
            cell->DefaultAttr = attr;
            cell->HasCell = true;
            cell->Cell.TableNr = nr;
            cell->Cell.Row = row;
            cell->Cell.Column = col;
            // CellX is the cell's right edge from the start of the row, not its width: three
            // columns in 9000 twips get 3000, 6000 and 9000.
            cell->Cell.CellX = width * (col + 1);
            cell->Cell.Border = {brdLeft | brdTop | brdRight | brdBottom, 0, 10};
            // The next cell is added behind this one, which keeps the cells in row order.
            after = cell;
        }
    return afterPar + 1;
}

// A multiple is stored in 240ths of a line. Otherwise the sign carries the meaning: negative is an
// exact height, positive a minimum, 0 single spacing.
TLineSpacingShown LineSpacingOf(int32_t lineSpacing, bool multiple)
{
    TLineSpacingShown out;
    if (multiple) {
        const double m = lineSpacing / 240.0;
        // Presets are recognised by whole thousandths: 360 gives 1500 and is one and a half lines,
        // while 241 gives 1004 and is shown as a multiple.
        const auto thousand = static_cast<int64_t>(m * 1000);
        out.Choice = thousand == 1000 ? lsSingle : thousand == 1500 ? lsOneHalf : thousand == 2000 ? lsDouble : lsMultiple;
        if (out.Choice == lsMultiple)
            out.Height = m;
        return out;
    }
    if (lineSpacing < 0) {
        out.Choice = lsExact;
        out.Height = TwipsToShownCm(-lineSpacing);
    } else if (lineSpacing == 0) {
        out.Choice = lsSingle;
    } else {
        out.Choice = lsAtLeast;
        out.Height = TwipsToShownCm(lineSpacing);
    }
    return out;
}

// Rounded down to hundredths, so the limit converts back to at most MaxParTwips: 136.52 lines
// become 32764, and 57.79 cm become 32763 twips.
double MaxLineHeight(TLineSpacingChoice choice)
{
    if (choice == lsMultiple)
        return std::floor(MaxParTwips / 240.0 * 100) / 100;
    return std::floor(TwipsToCm(MaxParTwips) * 100) / 100;
}

void LineSpacingFor(TLineSpacingChoice choice, double height, int32_t &lineSpacing, bool &multiple)
{
    // The limit depends on the choice, as height means lines for lsMultiple and centimetres for
    // the other two that use it. The presets ignore it.
    height = std::clamp(height, 0.0, MaxLineHeight(choice));
    multiple = true;
    switch (choice) {
    case lsSingle:
        lineSpacing = 240;
        return;
    case lsOneHalf:
        lineSpacing = 360;
        return;
    case lsDouble:
        lineSpacing = 480;
        return;
    case lsMultiple:
        lineSpacing = static_cast<int32_t>(height * 240);
        return;
    case lsAtLeast:
        multiple = false;
        lineSpacing = CmToTwips(height);
        return;
    case lsExact:
        multiple = false;
        lineSpacing = -CmToTwips(height);
        return;
    }
}

// For a hanging indent the stored left indent is where the following lines start, but the dialog
// shows where the first line starts. Left 567 with first -283 is shown as left 0.5, hanging by
// 0.5.
TIndentShown IndentOf(const TWPParProps &p)
{
    TIndentShown out;
    if (p.IndentFirst == 0) {
        out.Left = TwipsToShownCm(p.IndentLeft);
    } else if (p.IndentFirst > 0) {
        out.Left = TwipsToShownCm(p.IndentLeft);
        out.Special = 1;
        out.Amount = TwipsToShownCm(p.IndentFirst);
    } else {
        out.Left = TwipsToShownCm(p.IndentLeft + p.IndentFirst);
        out.Special = 2;
        out.Amount = TwipsToShownCm(-p.IndentFirst);
    }
    return out;
}

void IndentFor(double left, int32_t special, double amount, int32_t &indentLeft, int32_t &indentFirst)
{
    switch (special) {
    case 1:
        indentLeft = CmToTwips(left);
        indentFirst = CmToTwips(amount);
        break;
    case 2:
        // The reverse of IndentOf: 0.5 hanging by 0.5 stores left 567 and first -283.
        indentLeft = CmToTwips(left + amount);
        indentFirst = -CmToTwips(amount);
        break;
    default:
        indentLeft = CmToTwips(left);
        indentFirst = 0;
        break;
    }
    indentLeft = std::clamp(indentLeft, -MaxParTwips, MaxParTwips);
    indentFirst = std::clamp(indentFirst, -MaxParTwips, MaxParTwips);
}

std::vector<int32_t> TouchedParagraphs(TWPDocument &doc, int32_t selStart, int32_t selLength)
{
    std::vector<int32_t> out;
    const TLocationInRichText at = doc.GetLocation(selStart);
    if (at.IsEmpty())
        return out;
    int32_t i = doc.IndexOf(at.Paragraph);
    if (selLength <= 0)
        return {i};
    // Counts from the start of the first paragraph, so whole paragraph lengths can be subtracted.
    int32_t rest = selLength + at.Position;
    while (rest > 0 && i < doc.CountParagraphs()) {
        out.push_back(i);
        // The extra 1 is the paragraph's end. From position 3 of a five-character paragraph, three
        // selected characters stay within it (6 - 6 = 0); a fourth reaches the next paragraph.
        rest -= doc.Par(i)->Length() + 1;
        ++i;
    }
    return out;
}

TWPTabKind TQXTabEntries::ModelKind(uint8_t kind)
{
    static const TWPTabKind kinds[] = {TWPTabKind::Left, TWPTabKind::Right, TWPTabKind::Center, TWPTabKind::Decimal};
    // The table follows the numbering of TTabEntry::Kind and must match DialogKind; the mask keeps
    // any byte within its four entries.
    return kinds[kind & 3];
}

uint8_t TQXTabEntries::DialogKind(TWPTabKind kind)
{
    switch (kind) {
    case TWPTabKind::Right:
        return 1;
    case TWPTabKind::Center:
        return 2;
    case TWPTabKind::Decimal:
        return 3;
    default:
        return 0;
    }
}

void TQXTabEntries::Read(const TWPParProps &p)
{
    Entries.clear();
    // TextPos keeps the exact twips, as the rounded position may not convert back to them and
    // Apply could then not find the stop.
    for (const TWPTab &t : p.Tabs)
        Entries.push_back({TwipsToShownCm(t.Pos), DialogKind(t.Kind), 0, t.Pos});
}

int32_t TQXTabEntries::TakeStop(double position, uint8_t kind)
{
    // Written as a negation so that NaN is refused too.
    if (!(position > 0))
        return -1;
    for (size_t i = 0; i < Entries.size(); ++i) {
        TTabEntry &e = Entries[i];
        if (e.Position != position || e.Kind != kind)
            continue;
        if (e.State == 2 || e.State == 3) {
            // Reviving restores the entry's origin: a stop read from the paragraph is kept again
            // (2 to 0), an added one counts as added (3 to 1).
            e.State = e.State == 2 ? 0 : 1;
            return static_cast<int32_t>(i);
        }
        return -1;
    }
    Entries.push_back({position, kind, 1, 0});
    return static_cast<int32_t>(Entries.size()) - 1;
}

void TQXTabEntries::Delete(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= Entries.size())
        return;
    uint8_t &state = Entries[static_cast<size_t>(index)].State;
    // Adding 2 marks the entry deleted yet keeps whether it was read or added. Deleting twice
    // changes nothing, and the indexes of other entries stay valid.
    if (state == 0 || state == 1)
        state = static_cast<uint8_t>(state + 2);
}

// Only states 1 and 2 act: a kept stop is already in the paragraph, and one both added and deleted
// never got there.
void TQXTabEntries::Apply(TWPParProps &p) const
{
    for (const TTabEntry &e : Entries) {
        if (e.State == 1) {
            const int32_t pos = std::clamp(CmToTwips(e.Position), 1, MaxParTwips);
            // An added stop replaces whatever stood at the same twips, so no position is held
            // twice by it.
            std::erase_if(p.Tabs, [&](const TWPTab &t) { return t.Pos == pos; });
            p.Tabs.push_back({pos, ModelKind(e.Kind), TWPTabFill::None});
        } else if (e.State == 2) {
            // Both position and kind must match, so a paragraph with another kind of stop there
            // keeps it.
            std::erase_if(p.Tabs, [&](const TWPTab &t) { return t.Pos == e.TextPos && t.Kind == ModelKind(e.Kind); });
        }
    }
    std::stable_sort(p.Tabs.begin(), p.Tabs.end(), [](const TWPTab &a, const TWPTab &b) { return a.Pos < b.Pos; });
}

TBorderShown BorderOf(const TWPDocument &doc, const std::vector<int32_t> &pars)
{
    TBorderShown out;
    if (pars.empty())
        return out;
    const TWPParagraph &first = *doc.Par(pars.front());
    bool any = false;
    // The masks start full and lose each bit that some bordered paragraph lacks: top and left
    // combined with top and right leave only top. Paragraphs without sides are skipped and so turn
    // nothing off.
    uint8_t sides = 0xFF, styles = 0xFF;
    for (int32_t i : pars) {
        const TWPBorder &b = doc.Par(i)->Props.Border;
        if (!b.Sides)
            continue;
        any = true;
        sides &= b.Sides;
        styles &= b.Style;
    }
    if (any) {
        out.Top = sides & brdTop;
        out.Bottom = sides & brdBottom;
        out.Left = sides & brdLeft;
        out.Right = sides & brdRight;
        // A line between paragraphs means nothing for a single one, so it is shown only for
        // several.
        out.Between = (sides & brdBetween) && pars.size() > 1;
        out.Double = styles & brsDouble;
        out.Dotted = styles & brsDotted;
        out.Thin = styles & brsThin;
        out.BorderRgb = doc.ColorOf(first.Props.Border.Color);
        // The width is in twips, 20 to the point; a thin line of 10 would come out as 0 and is
        // shown as 1.
        out.Thickness = std::max(1, first.Props.Border.Width / 20);
        out.Spacing = first.Props.Border.Spacing;
    }
    out.ShadingRgb = first.Props.ColorNr ? doc.ColorOf(first.Props.ColorNr) : 0xFFFFFF;
    out.ShadingPercent = std::clamp(first.Props.Shading / 100, 0, 100);
    return out;
}

void ApplyBorder(TWPDocument &doc, TWPParagraph &par, const TBorderShown &shown, uint32_t changed)
{
    // Shading doesn't depend on the border, so it is written before the early return for a
    // paragraph without sides.
    TWPParProps &p = par.Props;
    if (changed & bcShadingColor)
        p.ColorNr = doc.ColorNr(shown.ShadingRgb);
    if (changed & bcShadingPercent)
        p.Shading = std::clamp(shown.ShadingPercent, 0, 100) * 100;
    TWPBorder &b = p.Border;
    const std::pair<uint32_t, std::pair<bool, uint8_t>> sides[] = {{bcTop, {shown.Top, brdTop}},
                                                                    {bcBottom, {shown.Bottom, brdBottom}},
                                                                    {bcLeft, {shown.Left, brdLeft}},
                                                                    {bcRight, {shown.Right, brdRight}},
                                                                    {bcBetween, {shown.Between, brdBetween}}};
    for (const auto &[flag, side] : sides)
        if (changed & flag)
            b.Sides = side.first ? b.Sides | side.second : b.Sides & ~side.second;
    if (!b.Sides)
        return;
    const std::pair<uint32_t, std::pair<bool, uint8_t>> styles[] = {
        {bcDouble, {shown.Double, brsDouble}}, {bcDotted, {shown.Dotted, brsDotted}}, {bcThin, {shown.Thin, brsThin}}};
    for (const auto &[flag, style] : styles)
        if (changed & flag)
            b.Style = style.first ? b.Style | style.second : b.Style & ~style.second;
    // At most 12 points, stored as 240 twips, which still fits the byte the width goes into.
    if (changed & bcThickness)
        b.Width = static_cast<int16_t>(std::clamp(shown.Thickness, 0, MaxBorderPoints) * 20);
    if (changed & bcSpacing)
        b.Spacing = static_cast<uint8_t>(std::clamp(shown.Spacing, 0, MaxBorderSpacing));
    if (changed & bcBorderColor)
        b.Color = doc.ColorNr(shown.BorderRgb);
}

// Each side has an outer bar and a strip inside it, with inclusive bounds. A click at (60, 10)
// gives the top; the middle (60, 60) and the corner (5, 5) give 0.
uint8_t BorderSideAt(int32_t x, int32_t y)
{
    auto in = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    if (in(17, 108, 0, 16) || in(25, 100, 17, 24))
        return brdTop;
    if (in(25, 100, 101, 108) || in(17, 108, 109, 124))
        return brdBottom;
    if (in(0, 16, 17, 108) || in(17, 24, 25, 100))
        return brdLeft;
    if (in(101, 108, 25, 100) || in(109, 124, 17, 108))
        return brdRight;
    return 0;
}

const std::string &ListBullets()
{
    // One byte for each bullet, so a position in the string is the index TListShown::Bullet holds;
    // a new order changes what an index means.
    static const std::string bullets = "\x95\x96o\xBB*";
    return bullets;
}

const std::vector<TListFormat> &ListNumberFormats()
{
    // The order defines TListShown::Format. Decimal occurs twice, so ListOf has to compare the
    // surrounding text as well as the kind.
    static const std::vector<TListFormat> formats = {
        {TWPListKind::Decimal, "", "."},     {TWPListKind::Decimal, "", ")"},    {TWPListKind::LowerLetter, "", ")"},
        {TWPListKind::UpperLetter, "", "."}, {TWPListKind::UpperRoman, "", "."}, {TWPListKind::LowerRoman, "", "."},
    };
    return formats;
}

TListShown ListOf(const TWPParProps &p)
{
    TListShown s;
    const TWPList &l = p.List;
    s.Kind = l.Kind;
    if (l.Kind == TWPListKind::None)
        return s;
    s.Start = l.Start;
    // A real hanging indent wins over the list's own value, so the dialog shows what the text
    // does: a first-line indent of -357 is shown as 0.63.
    s.Indent = TwipsToShownCm(p.IndentFirst < 0 ? -p.IndentFirst : l.Indent);
    if (l.Kind == TWPListKind::Bullet) {
        const size_t at = ListBullets().find(l.Bullet);
        s.Bullet = at == std::string::npos ? 0 : static_cast<int32_t>(at);
        return s;
    }
    const auto &formats = ListNumberFormats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].Kind == l.Kind && l.Before == formats[i].Before && l.After == formats[i].After)
            s.Format = static_cast<int32_t>(i);
    return s;
}

void ApplyList(TWPParProps &p, const TListShown &shown, uint32_t changed)
{
    TWPList &l = p.List;
    const bool had = l.Kind != TWPListKind::None;
    // Taken before any indent changes, since both gaining and losing a list must keep the first
    // line at this position.
    const int32_t firstLine = p.IndentLeft + p.IndentFirst;
    if (changed & lcKind) {
        if (shown.Kind == TWPListKind::None) {
            if (had) {
                p.IndentLeft = firstLine;
                p.IndentFirst = 0;
            }
            l = TWPList();
            return;
        }
        if (shown.Kind == TWPListKind::Bullet) {
            l.Kind = TWPListKind::Bullet;
            l.Bullet = ListBullets()[static_cast<size_t>(std::clamp<int32_t>(shown.Bullet, 0, static_cast<int32_t>(ListBullets().size()) - 1))];
            l.Before.clear();
            l.After.clear();
        } else {
            const auto &formats = ListNumberFormats();
            const TListFormat &f = formats[static_cast<size_t>(std::clamp<int32_t>(shown.Format, 0, static_cast<int32_t>(formats.size()) - 1))];
            l.Kind = f.Kind;
            l.Before = f.Before;
            l.After = f.After;
        }
        // Only a new list takes the shown start and indent unasked; changing the kind of an
        // existing one keeps both unless their bits are set.
        if (!had) {
            l.Start = std::clamp(shown.Start, 0, MaxParTwips);
            changed |= lcIndent; // a new list item hangs
        }
    }
    // Start and indent changes don't apply to a paragraph without a list.
    if (l.Kind == TWPListKind::None)
        return;
    if (changed & lcStart)
        l.Start = std::clamp(shown.Start, 0, MaxParTwips);
    if (changed & lcIndent) {
        const int32_t hang = std::clamp(CmToTwips(shown.Indent), 0, MaxParTwips);
        l.Indent = hang;
        // With the first line at 567 and an indent of 0.63 cm (357 twips), left becomes 924 and
        // the first-line indent -357, so the first line stays at 567.
        p.IndentLeft = std::clamp(firstLine + hang, -MaxParTwips, MaxParTwips);
        // Derived from the limited left indent, so the two still add up to the first line's
        // position when the left one was cut.
        p.IndentFirst = std::clamp(firstLine, -MaxParTwips, MaxParTwips) - p.IndentLeft;
    }
}
