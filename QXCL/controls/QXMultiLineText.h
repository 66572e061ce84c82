// The text of a multi-line edit without a display: its visual lines, the wrapping of a long
// formula after arithmetic operators with the operator repeated at the start of the next
// line (an automatic character: shown, never evaluated or stored), the mapping between
// positions and line/column, the automatic height and the result label's text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The pixel width of a piece of text in the edit's font.
using TQXTextMeasure = std::function<int32_t(std::u16string_view)>;

// True for the operators a formula breaks after: + - * /.
bool IsDivideOperator(char16_t c);
// Where the word left of position p starts when a formula is divided: just behind the last
// operator before p that does not follow another operator (blanks between them ignored);
// an operator at 0 is a sign, not a break. p itself when there is none.
int32_t DivideWordStart(std::u16string_view text, int32_t p);
// The visual lines of a formula in width pixels: a line ends at the last break that fits
// (DivideWordStart), blanks at a break stay at the end of their line, and a part without a
// break is cut where it stops fitting. Every line holds at least one character; an empty
// text has no lines.
std::vector<std::u16string> WrapFormulaLines(std::u16string_view text, int32_t width, const TQXTextMeasure &measure);

// A formula as a divided edit of width pixels shows it: its visual lines with the repeated
// operators, joined with CR LF.
std::u16string DividedFormula(std::u16string_view text, int32_t width, const TQXTextMeasure &measure);

// A position in the joined lines as line index and 1-based column; false (-1, -1) for a
// negative position or one past the last line.
bool PosToIndexes(const std::vector<std::u16string> &lines, int32_t pos, int32_t &line, int32_t &column);
// The inverse; -1 when the line does not exist or is shorter than the column.
int32_t IndexesToPos(const std::vector<std::u16string> &lines, int32_t line, int32_t column);

// The height of an edit of lineCount visual lines: the standard height without lines, else
// lines x character height + 5, one more for more than one line.
int32_t MultiLineHeight(int32_t lineCount, int32_t charHeight, int32_t standardHeight);

// The text of a formula edit that divides itself: the window text with automatic
// characters, one flag per character (1 automatic), and its visual lines.
class TQXDividedText
{
  public:
    const std::u16string &Text() const { return FText; }
    const std::vector<uint8_t> &Flags() const { return FFlags; }
    const std::vector<std::u16string> &Lines() const { return FLines; }
    // The text evaluated and stored: the window text without its automatic characters.
    std::u16string Content() const;

    // A text from outside (loading, a switch of the mode): every character typed, one line
    // until the next Layout.
    void SetText(std::u16string text);
    // An edit: [pos, pos + removed) is replaced by inserted. An automatic character at the
    // place of the insertion goes with it (typing over a repeated operator removes it).
    // Returns the caret behind the inserted text. Ranges are clipped to the text.
    int32_t Replace(int32_t pos, int32_t removed, std::u16string_view inserted);
    // Wraps to width, repeats the operator that ends a line at the start of the next one and
    // drops automatic characters that no longer start a line, until the lines stay as they
    // are. The selection [selStart, selEnd) follows the characters it lay between.
    void Layout(int32_t width, const TQXTextMeasure &measure, int32_t &selStart, int32_t &selEnd);
    // Switching the division off: the automatic characters go, the text is one line.
    void DropAutomatic();

  private:
    bool RepeatOperators(int32_t &selStart, int32_t &selEnd);
    bool DropStale(int32_t &selStart, int32_t &selEnd);
    void JoinLines();

    std::u16string FText;
    std::vector<uint8_t> FFlags;
    std::vector<std::u16string> FLines;
};

