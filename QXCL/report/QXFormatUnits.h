// Measurements and value rules of the format dialogs, as plain functions.
//
// The dialogs show centimetres; the document works in twips: twips = cm × 566.929 rounded.
// Paragraph lengths are stored in 16 bits by the word-processor format the documents come
// from, so the dialogs keep them within ±32767 twips (57.79 cm); a border's width and
// spacing are bytes.
#pragma once

#include "WPDocument.h"

#include <cstdint>
#include <vector>

inline constexpr double TwipsPerCm = 566.929;
// The space left at least between opposite margins (0.5 cm).
inline constexpr int32_t MinMarginGap = 283;
// The largest paragraph length a 16-bit field holds.
inline constexpr int32_t MaxParTwips = 32767;
// A border's width and its spacing are bytes: at most 12 points of thickness (240 twips).
inline constexpr int32_t MaxBorderPoints = 12;
inline constexpr int32_t MaxBorderSpacing = 255;
// A new table: columns as many as the view lays out, rows as many as a report needs.
inline constexpr int32_t MaxTableColumns = 64;
inline constexpr int32_t MaxTableRows = 1000;

int32_t CmToTwips(double cm);
double TwipsToCm(double twips);
// How the dialogs show a length: the twips truncated, in cm rounded to hundredths.
double TwipsToShownCm(double twips);

// The page window's margin check: opposite margins that leave less than MinMarginGap are
// shortened in proportion. Returns the largest margin allowed horizontally and vertically.
void CheckMargins(TWPPageSetup &page);
// A margin edited: the opposite one is shortened so that MinMarginGap remains; returns it.
int32_t FitOppositeMargin(int32_t changed, int32_t opposite, int32_t size);

// Table width in per cent of the text width and its alignment (0 left, 1 centre, 2 right).
struct TTableIndents {
    int32_t Left = 0;
    int32_t Right = 0;
};
TTableIndents TableIndents(int32_t align, double percent, int32_t textWidth);
double TableWidthPercent(int32_t left, int32_t right, int32_t textWidth);
int32_t TableAlignOf(int32_t left, int32_t right);
// Inserts a table of columns × rows empty cells after the paragraph at index (its text
// width split evenly); the counts are held within the limits above. Returns the index of
// its first cell.
int32_t InsertTable(TWPDocument &doc, int32_t afterPar, int32_t columns, int32_t rows, int32_t textWidth);

// Line spacing as the paragraph window offers it.
enum TLineSpacingChoice : int32_t { lsSingle, lsOneHalf, lsDouble, lsMultiple, lsAtLeast, lsExact };
struct TLineSpacingShown {
    TLineSpacingChoice Choice = lsSingle;
    double Height = 0; // lines for lsMultiple, cm for lsAtLeast and lsExact
};
TLineSpacingShown LineSpacingOf(int32_t lineSpacing, bool multiple);
// The spacing to store for a choice and the height edit's value.
void LineSpacingFor(TLineSpacingChoice choice, double height, int32_t &lineSpacing, bool &multiple);
// The largest height the edit takes for a choice, so the stored value fits its field.
double MaxLineHeight(TLineSpacingChoice choice);

// Indents as the paragraph window shows them: special 0 none, 1 first line, 2 hanging.
struct TIndentShown {
    double Left = 0; // cm
    int32_t Special = 0;
    double Amount = 0; // cm
};
TIndentShown IndentOf(const TWPParProps &p);
void IndentFor(double left, int32_t special, double amount, int32_t &indentLeft, int32_t &indentFirst);

// The paragraphs of which at least one character lies in the selection (the paragraph at
// start alone without a selection), as indexes in document order.
std::vector<int32_t> TouchedParagraphs(TWPDocument &doc, int32_t selStart, int32_t selLength);

// The tab stops the tabs window knows: read from the paragraph, added, deleted. Entries
// are never removed while the window lives; deleting changes the state only.
struct TTabEntry {
    double Position = 0; // cm, as shown
    uint8_t Kind = 0;    // 0 left, 1 right, 2 centre, 3 decimal comma
    uint8_t State = 0;   // 0 kept, 1 added, 2 kept but deleted, 3 added and deleted
    int32_t TextPos = 0; // twips of a stop read from the paragraph
};

class TQXTabEntries {
public:
    std::vector<TTabEntry> Entries;

    void Read(const TWPParProps &p);
    // The entry of a stop at position (cm) with kind: a deleted one revived, a new one
    // appended; -1 for a position not above 0 or a stop that is there already.
    int32_t TakeStop(double position, uint8_t kind);
    void Delete(int32_t index);
    // Added stops go into the paragraph, deleted stops read from it come out.
    void Apply(TWPParProps &p) const;

    static TWPTabKind ModelKind(uint8_t kind);
    static uint8_t DialogKind(TWPTabKind kind);
};

// Borders and shading as the border window shows them.
struct TBorderShown {
    bool Top = false, Bottom = false, Left = false, Right = false, Between = false;
    bool Double = false, Dotted = false, Thin = false;
    int32_t Thickness = 1; // points
    int32_t Spacing = 0;   // points
    uint32_t BorderRgb = 0;
    uint32_t ShadingRgb = 0xFFFFFF;
    int32_t ShadingPercent = 0;
};
// What the user changed in the border window.
enum : uint32_t {
    bcShadingColor = 1,
    bcShadingPercent = 2,
    bcBorderColor = 4,
    bcThickness = 8,
    bcDouble = 16,
    bcDotted = 32,
    bcThin = 64,
    bcSpacing = 128,
    bcTop = 256,
    bcBottom = 512,
    bcLeft = 1024,
    bcRight = 2048,
    bcBetween = 4096,
};
// A side or style is shown on only when every bordered paragraph has it.
TBorderShown BorderOf(const TWPDocument &doc, const std::vector<int32_t> &pars);
// Writes the changed settings into a paragraph. Without any side its border is off and the
// rest of its border stays as it was.
void ApplyBorder(TWPDocument &doc, TWPParagraph &par, const TBorderShown &shown, uint32_t changed);
// The side a click in the border preview toggles (brd* bit), 0 for none.
uint8_t BorderSideAt(int32_t x, int32_t y);

// Bullets and numbering as the list window shows them: none, a bullet, or a numbering format.
struct TListFormat {
    TWPListKind Kind;
    const char *Before, *After;
};
// The bullets offered (Windows-1250) and the numbering formats "1.", "1)", "a)", "A.", "I.", "i.".
const std::string &ListBullets();
const std::vector<TListFormat> &ListNumberFormats();
struct TListShown {
    TWPListKind Kind = TWPListKind::None;
    int32_t Bullet = 0; // index in ListBullets()
    int32_t Format = 0; // index in ListNumberFormats()
    int32_t Start = 1;
    double Indent = 0.63; // cm from the bullet or number to the text
};
// What the user changed in the list window.
enum : uint32_t { lcKind = 1, lcStart = 2, lcIndent = 4 };
// A bullet or format not offered is shown as the first one; without a list the indent is the default.
TListShown ListOf(const TWPParProps &p);
// Writes the changed settings. A paragraph taking a list keeps its first line where it was and
// gets the hanging indent; one losing its list gets its text back at its first line.
void ApplyList(TWPParProps &p, const TListShown &shown, uint32_t changed);
