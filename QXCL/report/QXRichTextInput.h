// Typing aids and Ctrl shortcuts of the rich-text control, as plain logic.
//
// The quotation-mark toggle and the unit-superscript state are shared by every rich text
// of the program: typing in one control affects the next quotation mark or unit typed
// in another.
#pragma once

#include <cstdint>

enum class TQXCtrlAction : uint8_t {
    None,
    SelectAll,
    Bold,
    Subscript,
    Superscript,
    Italic,
    ResetFont,      // default font name and size, automatic colour, for the whole text
    Hidden,
    InsertTab,
    Underline,
    FormattingMarks // show or hide paragraph marks, tabs, blanks and grid lines
};

// The action of Ctrl with a letter (capital or small); None for every other key.
TQXCtrlAction CtrlShortcutAction(char16_t letter);

// What the control does with a character typed without Ctrl.
struct TQXTypedChar {
    char16_t Char = 0;         // the character to insert (may replace the typed one)
    bool SuperscriptPrevious = false; // make the character before the cursor superscript first
};

class TQXTypingRules {
public:
    // Double quotes alternate between the Czech low and right quotation marks; "m" followed
    // by "2" or "3" and then a blank, ",", ".", Enter or Tab makes the digit superscript.
    static TQXTypedChar Filter(char16_t ch);
    // Back to the start-up state (both at 0).
    static void Reset();

    static bool QuoteToggle;  // the next double quote becomes a closing mark
    static int32_t UnitState; // 1 after "m", 2 after "m2" or "m3"
};
