/*
 * Breaks a formula into lines that fit a width and repeats the operator at which a line ends at
 * the start of the next one. TQXDividedText keeps the text, one flag per character (1 for an
 * automatic repeat) and the lines, which joined together give the text again. An edit goes through
 * Replace and needs a Layout afterwards to renew the lines. Layout alternates wrapping with adding
 * and dropping repeats until nothing changes, and Content leaves the repeats out.
 */
#include "QXMultiLineText.h"

#include <algorithm>

bool IsDivideOperator(char16_t c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// Looks backwards from p for the nearest operator that may end a line and returns the index after
// it, or p when there is none. Index 0 is not examined, so a leading sign is no break. In
// "12+34*-5" with p = 8 the minus is skipped as a sign and the star gives 6.
int32_t DivideWordStart(std::u16string_view text, int32_t p)
{
    const int32_t n = static_cast<int32_t>(text.size());
    for (int32_t k = std::min(p, n) - 1; k >= 1; --k) {
        if (!IsDivideOperator(text[k]))
            continue;
        int32_t before = k;
        while (before > 0 && text[before - 1] == u' ')
            --before;
        // the second of two operators is a sign ("*-3"), not a break
        if (before > 0 && IsDivideOperator(text[before - 1]))
            continue;
        return k + 1;
    }
    return p;
}

std::vector<std::u16string> WrapFormulaLines(std::u16string_view text, int32_t width, const TQXTextMeasure &measure)
{
    std::vector<std::u16string> lines;
    const int32_t n = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < n) {
        const std::u16string_view rest = text.substr(start);
        if (measure(rest) <= width) {
            lines.emplace_back(rest);
            break;
        }
        // the longest prefix that fits, at least one character
        int32_t fits = 1, over = n - start;
        // The search halves the range between a length taken as fitting and one known to be too
        // wide, so it relies on the measure not shrinking as the text grows.
        while (over - fits > 1) {
            const int32_t mid = (fits + over) / 2;
            if (measure(rest.substr(0, mid)) <= width)
                fits = mid;
            else
                over = mid;
        }
        int32_t p = start + fits;
        int32_t end = p;
        // A break at a blank keeps the whole run of blanks on this line, even past the width, so
        // the next line starts with a character that is not blank.
        if (text[p] == u' ') {
            while (end < n && text[end] == u' ')
                ++end;
        } else {
            const int32_t word = DivideWordStart(text, p);
            // An operator before this line's start gives no usable break; the line is then cut at
            // p, inside the word. With width 5 and characters 1 wide, "12+345+6" has p = 5 and
            // breaks after the plus, at 3.
            if (word > start && word <= p)
                end = word;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool PosToIndexes(const std::vector<std::u16string> &lines, int32_t pos, int32_t &line, int32_t &column)
{
    line = column = -1;
    if (pos < 0)
        return false;
    int32_t passed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int32_t length = static_cast<int32_t>(lines[i].size());
        if (pos < passed + length) {
            line = static_cast<int32_t>(i);
            column = pos - passed + 1;
            return true;
        }
        passed += length;
    }
    return false;
}

int32_t IndexesToPos(const std::vector<std::u16string> &lines, int32_t line, int32_t column)
{
    if (line < 0 || line >= static_cast<int32_t>(lines.size()) || column < 1 ||
        column > static_cast<int32_t>(lines[line].size()))
        return -1;
    int32_t pos = 0;
    for (int32_t i = 0; i < line; ++i)
        pos += static_cast<int32_t>(lines[i].size());
    return pos + column - 1;
}

int32_t MultiLineHeight(int32_t lineCount, int32_t charHeight, int32_t standardHeight)
{
    if (lineCount <= 0)
        return standardHeight;
    // One line of height 13 gives 18, three lines give 39 + 5 + 1 = 45.
    return lineCount * charHeight + 5 + (lineCount > 1 ? 1 : 0);
}

std::u16string TQXDividedText::Content() const
{
    std::u16string content;
    content.reserve(FText.size());
    for (std::size_t i = 0; i < FText.size(); ++i)
        if (!FFlags[i])
            content += FText[i];
    return content;
}

void TQXDividedText::SetText(std::u16string text)
{
    FText = std::move(text);
    // The whole text counts as typed and stands as a single line until Layout wraps it.
    FFlags.assign(FText.size(), 0);
    FLines.clear();
    if (!FText.empty())
        FLines.push_back(FText);
}

int32_t TQXDividedText::Replace(int32_t pos, int32_t removed, std::u16string_view inserted)
{
    const int32_t n = static_cast<int32_t>(FText.size());
    pos = std::clamp(pos, 0, n);
    removed = std::clamp(removed, 0, n - pos);
    FText.erase(pos, removed);
    FFlags.erase(FFlags.begin() + pos, FFlags.begin() + pos + removed);
    // Text inserted right before an automatic repeat takes its place; the next Layout decides
    // whether a repeat is needed again. The test comes after the removal, so pos already names the
    // character that follows it.
    if (!inserted.empty() && pos < static_cast<int32_t>(FFlags.size()) && FFlags[pos]) {
        FText.erase(pos, 1);
        FFlags.erase(FFlags.begin() + pos);
    }
    FText.insert(pos, inserted);
    FFlags.insert(FFlags.begin() + pos, inserted.size(), 0);
    return pos + static_cast<int32_t>(inserted.size());
}

// Works on FLines and FFlags together and leaves FText behind until JoinLines. A line gets no
// repeat when the next one already starts with an automatic character, or when its own last
// operator is itself automatic.
bool TQXDividedText::RepeatOperators(int32_t &selStart, int32_t &selEnd)
{
    bool changed = false;
    int32_t passed = 0;
    for (std::size_t i = 0; i + 1 < FLines.size(); ++i) {
        std::u16string &line = FLines[i];
        std::size_t end = line.size();
        while (end > 0 && line[end - 1] == u' ')
            --end;
        const int32_t next = passed + static_cast<int32_t>(line.size());
        const int32_t op = passed + static_cast<int32_t>(end) - 1;
        // a line of blanks alone ends with no operator
        if (end > 0 && !FFlags[next] && IsDivideOperator(line[end - 1]) && !FFlags[op]) {
            const int32_t at = op + 1;
            FFlags.insert(FFlags.begin() + at, 1);
            // Blanks after the operator move along behind the repeat: "12+ " and "345" become
            // "12+" and "+ 345". Without the flagged character the text is still "12+ 345".
            FLines[i + 1] = line[end - 1] + line.substr(end) + FLines[i + 1];
            line.erase(end);
            // A selection end exactly at the insertion point stays before the repeat; one further
            // on moves with its character.
            if (at < selStart)
                ++selStart;
            if (at < selEnd)
                ++selEnd;
            changed = true;
        }
        passed += static_cast<int32_t>(line.size());
    }
    return changed;
}

bool TQXDividedText::DropStale(int32_t &selStart, int32_t &selEnd)
{
    bool changed = false;
    int32_t passed = 0;
    for (std::u16string &line : FLines) {
        // An automatic character at the start of a line is in its place, so the check begins at 1;
        // one further in is left over from an earlier wrap. After an erase j stays, as the next
        // character has moved into its position.
        for (std::size_t j = 1; j < line.size();) {
            const int32_t at = passed + static_cast<int32_t>(j);
            if (!FFlags[at]) {
                ++j;
                continue;
            }
            line.erase(j, 1);
            FFlags.erase(FFlags.begin() + at);
            if (at < selStart)
                --selStart;
            if (at < selEnd)
                --selEnd;
            changed = true;
        }
        passed += static_cast<int32_t>(line.size());
    }
    return changed;
}

void TQXDividedText::JoinLines()
{
    FText.clear();
    for (const std::u16string &line : FLines)
        FText += line;
}

// With width 5 and characters 1 wide, "12+345+6" first wraps to "12+" and "345+6". The repeat
// makes the second line too long, so the next round splits it, and the result settles at "12+",
// "+345+", "+6".
void TQXDividedText::Layout(int32_t width, const TQXTextMeasure &measure, int32_t &selStart, int32_t &selEnd)
{
    // Each repeat makes a line longer and may wrap it again; a few rounds settle it.
    const int32_t rounds = 4 + 2 * static_cast<int32_t>(FText.size());
    for (int32_t round = 0; round < rounds; ++round) {
        FLines = WrapFormulaLines(FText, width, measure);
        bool changed = RepeatOperators(selStart, selEnd);
        // DropStale stands first in the expression so that it runs even when repeats were added.
        changed = DropStale(selStart, selEnd) || changed;
        JoinLines();
        if (!changed)
            return;
    }
    // When the rounds run out, the last pass may have changed the text, so the lines are wrapped
    // once more to fit the width.
    FLines = WrapFormulaLines(FText, width, measure);
}

void TQXDividedText::DropAutomatic()
{
    SetText(Content());
}

std::u16string DividedFormula(std::u16string_view text, int32_t width, const TQXTextMeasure &measure)
{
    TQXDividedText divided;
    divided.SetText(std::u16string(text));
    // There is no selection to keep here; the two positions just satisfy Layout.
    int32_t start = 0, end = 0;
    divided.Layout(width, measure, start, end);
    std::u16string joined;
    for (const std::u16string &line : divided.Lines()) {
        if (!joined.empty())
            joined += u"\r\n";
        joined += line;
    }
    return joined;
}
