// The calculator's logic: the key pad over the library's expression evaluator, the memory,
// the seventeen solids and roof shapes with their volume formulas and records, and what the
// transfer writes into an item. The window (ui/MCalc) only shows this state.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Volume of a solid: inputs in the order of the chosen variant's input list. Fills the
// formula text and the solid's record; a variant the solid does not have gives 0, an empty
// text and no record.
using TSolidFunction = double (*)(int32_t variant, const std::array<double, 10> &inputs, std::string &formula,
                                  std::vector<uint8_t> &record);

struct TSolidEntry {
    const char *Name;       // button caption (Windows-1250)
    const char *Code;       // group code
    const char *Picture;    // file in "GRAPHICS/CALCULATOR/"
    const char *Variants[6];  // comma-separated input names, null when unused
    TSolidFunction Function;  // null: a group heading
};

std::span<const TSolidEntry> SolidTable();
// Number of variants of an entry.
int SolidVariantCount(const TSolidEntry &entry);
// The input names of a variant text: split at commas, leading blanks removed, at most ten.
std::vector<std::string> SplitSolidInputs(const char *variantText);
// Which of the six variant buttons (1-based) show the variants of an entry with n variants.
std::vector<int> VariantButtons(int n);

// State that outlives a calculator window.
struct TCalcShared {
    double Memory = 0;
    TSolidFunction Function = nullptr;
    int32_t Variant = 1;
    std::array<double, 10> Inputs{};
};
TCalcShared &CalcShared();

// One line of the expression list.
struct TCalcLine {
    std::string Formula;
    double Volume = 0;
    std::vector<uint8_t> Record;
};

// The key pad and the expression list of one calculator window. Texts are Windows-1250
// (they hold only ASCII and the decimal comma).
class TCalculator {
public:
    explicit TCalculator(TCalcShared &shared = CalcShared()) : FShared(shared) {}

    // A key of the pad by its caption: "0".."9", "(", ")", ",", "+", "-", "*", "/", "^",
    // "v" (root), "%", "PI", "=", "Zpet", "Smaz", "MS", "M+", "MC", "MR".
    void Key(const std::string &key);
    // The display field was left after typing: its text becomes the expression.
    void DisplayEdited(const std::string &text);
    // "Přidat": computes the chosen solid from the shared inputs; false when no solid is
    // chosen or its volume is not a number (a height of 0 where it divides).
    bool AddSolid();
    // Removes a line of the list (the sum stays).
    void DeleteLine(std::size_t index);
    // "Přenes" in the solids view: the sum becomes the expression.
    void TakeSum();

    const std::string &Expression() const { return FExpression; }
    const std::string &Display() const { return FDisplay; }
    bool ResultShown() const { return FResultShown; }
    bool ErrorShown() const { return FError; }
    bool MemoryShown() const { return FMemoryShown; }
    const std::vector<TCalcLine> &Lines() const { return FLines; }
    double Sum() const { return FSum; }
    std::string SumText() const;

private:
    void Append(const std::string &text);
    void Show(const std::string &text);
    void ShowResult(double value);
    bool Equals();

    TCalcShared &FShared;
    std::string FExpression;
    std::string FDisplay = "0";
    bool FResultShown = false;
    bool FError = false;
    bool FMemoryShown = false;
    std::vector<TCalcLine> FLines;
    double FSum = 0;
};

// Value of an expression text; false when the evaluator refuses it.
bool CalcEvaluate(const std::string &text, double &value);
// A value as the calculator shows results: general format, 8 significant digits, decimal comma.
std::string CalcGeneral(double value);
// A value fixed with two decimals and a decimal comma ("8,38").
std::string CalcFixed(double value);

// What the transfer writes into an expression item: the lines' formulas joined with " + "
// and their records in line order (empty without lines: the display text and no records).
struct TCalcTransfer {
    std::string Expression;
    std::vector<uint8_t> Records;
};
TCalcTransfer BuildCalcTransfer(const TCalculator &calc);
