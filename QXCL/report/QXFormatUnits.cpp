#include "QXFormatUnits.h"

#include <algorithm>
#include <cmath>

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
    return std::floor(TwipsToCm(std::trunc(twips)) * 100 + 0.5) * 0.01;
}

namespace {

void CheckPair(int32_t &a, int32_t &b, int32_t size)
{
    const int32_t s = size - MinMarginGap;
    if (a + b <= s || a + b <= 0)
        return;
    b = static_cast<int32_t>(static_cast<double>(b) / (a + b) * s);
    a = static_cast<int32_t>(s - b);
}

}  // namespace

void CheckMargins(TWPPageSetup &page)
{
    CheckPair(page.MarginLeft, page.MarginRight, page.Width);
    CheckPair(page.MarginTop, page.MarginBottom, page.Height);
}

int32_t FitOppositeMargin(int32_t changed, int32_t opposite, int32_t size)
{
    if (changed + opposite > size - MinMarginGap)
        return std::max(0, size - MinMarginGap - changed);
    return opposite;
}

TTableIndents TableIndents(int32_t align, double percent, int32_t textWidth)
{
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
    if (textWidth <= 0)
        return 100;
    const double x = static_cast<double>(textWidth - left - right) / textWidth * 100;
    return std::floor(x * 10 + 0.5) * 0.1;
}

int32_t TableAlignOf(int32_t left, int32_t right)
{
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
    columns = std::clamp(columns, 1, MaxTableColumns);
    rows = std::clamp(rows, 1, MaxTableRows);
    afterPar = std::clamp(afterPar, 0, doc.CountParagraphs() - 1);
    const int32_t nr = doc.NewTable("", 108, 0, 0);
    const int32_t width = std::max(textWidth / columns, 1);
    const TWPParagraph *after = doc.Par(afterPar);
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
            cell->Cell.CellX = width * (col + 1);
            cell->Cell.Border = {brdLeft | brdTop | brdRight | brdBottom, 0, 10};
            after = cell;
        }
    return afterPar + 1;
}

TLineSpacingShown LineSpacingOf(int32_t lineSpacing, bool multiple)
{
    TLineSpacingShown out;
    if (multiple) {
        const double m = lineSpacing / 240.0;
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

double MaxLineHeight(TLineSpacingChoice choice)
{
    if (choice == lsMultiple)
        return std::floor(MaxParTwips / 240.0 * 100) / 100;
    return std::floor(TwipsToCm(MaxParTwips) * 100) / 100;
}

void LineSpacingFor(TLineSpacingChoice choice, double height, int32_t &lineSpacing, bool &multiple)
{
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
    int32_t rest = selLength + at.Position;
    while (rest > 0 && i < doc.CountParagraphs()) {
        out.push_back(i);
        rest -= doc.Par(i)->Length() + 1;
        ++i;
    }
    return out;
}
