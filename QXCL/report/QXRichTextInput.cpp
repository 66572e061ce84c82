/*
 * Turns single keystrokes into decisions and leaves the editing to the caller. Ctrl letters go
 * through a stateless table lookup, while Filter carries two static values from call to call, so
 * it must see typed characters once each and in typing order.
 */
#include "QXRichTextInput.h"

bool TQXTypingRules::QuoteToggle = false;
int32_t TQXTypingRules::UnitState = 0;

namespace {

struct TShortcut {
    char16_t Letter;
    TQXCtrlAction Action;
};

// Letters are stored as capitals because the lookup folds its argument first; a small-letter entry
// would never match.
constexpr TShortcut kShortcuts[] = {
    {u'A', TQXCtrlAction::SelectAll}, {u'B', TQXCtrlAction::Bold},        {u'D', TQXCtrlAction::Subscript},
    {u'H', TQXCtrlAction::Superscript}, {u'S', TQXCtrlAction::Superscript}, {u'I', TQXCtrlAction::Italic},
    {u'M', TQXCtrlAction::ResetFont}, {u'Q', TQXCtrlAction::Hidden},      {u'T', TQXCtrlAction::InsertTab},
    {u'U', TQXCtrlAction::Underline}, {u'W', TQXCtrlAction::FormattingMarks},
};

constexpr char16_t kLowQuote = u'\u201E';   // „ (0x84 in Windows-1250)
constexpr char16_t kRightQuote = u'\u201D'; // ” (0x94)

}  // namespace

TQXCtrlAction CtrlShortcutAction(char16_t letter)
{
    if (letter >= u'a' && letter <= u'z')
        letter = static_cast<char16_t>(letter - u'a' + u'A');
    for (const TShortcut &s : kShortcuts)
        if (s.Letter == letter)
            return s.Action;
    return TQXCtrlAction::None;
}

void TQXTypingRules::Reset()
{
    QuoteToggle = false;
    UnitState = 0;
}

TQXTypedChar TQXTypingRules::Filter(char16_t ch)
{
    TQXTypedChar out;
    out.Char = ch;
    if (ch == u'"') {
        out.Char = QuoteToggle ? kRightQuote : kLowQuote;
        QuoteToggle = !QuoteToggle;
        return out;
    }
    // An "m" restarts the sequence from whatever state, so "mm2 " and "cm2 " both raise the 2.
    if (ch == u'm') {
        UnitState = 1;
        return out;
    }
    if (UnitState == 1 && (ch == u'2' || ch == u'3')) {
        UnitState = 2;
        return out;
    }
    if (UnitState == 2 && (ch == u' ' || ch == u',' || ch == u'.' || ch == u'\r' || ch == u'\t')) {
        // The digit is the character right before the cursor (also before a Tab). The state
        // ends here, so a second blank after "m2 " does not raise the first one.
        out.SuperscriptPrevious = true;
        UnitState = 0;
        return out;
    }
    // Anything else breaks the sequence: in "m23 " the 3 arrives in state 2, lands here, and the
    // blank raises nothing.
    UnitState = 0;
    return out;
}
