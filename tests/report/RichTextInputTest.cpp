// Typing aids and Ctrl shortcuts of the rich-text control.
#include "QXRichTextInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Types the text; '^' in the result marks a character that made the one before it superscript.
std::u16string Type(const std::u16string &typed)
{
    std::u16string out;
    for (char16_t ch : typed) {
        // The filter keeps state from one call to the next, so the characters must go through it
        // one at a time in typing order.
        const TQXTypedChar t = TQXTypingRules::Filter(ch);
        // The flag speaks of the character already in the output, so the mark goes in before the
        // new one: for "m2 " the blank raises the 2, giving "m2^ ".
        if (t.SuperscriptPrevious)
            out += u'^';
        out += t.Char;
    }
    return out;
}

// A digit after m is raised only once the character after it is known, which is why "m22 " stays
// as typed.
TEST(RichTextTypingTest, QuotesAlternateAndUnitsGetTheirSuperscript)
{
    struct TCase {
        std::u16string Typed;
        std::u16string Result;
        const char *What;
    } cases[] = {
        {u"\"a\" \"b\"", u"„a” „b”", "quotes open and close in turn"},
        {u"m2 ", u"m2^ ", "square metres with a blank"},
        {u"m3.", u"m3^.", "cubic metres before a full stop"},
        {u"m2,", u"m2^,", "before a comma"},
        {u"m2\r", u"m2^\r", "before Enter"},
        {u"m2\t", u"m2^\t", "before Tab"},
        {u"m22 ", u"m22 ", "two digits are no unit"},
        {u"M2 ", u"M2 ", "a capital M is no metre"},
        {u"m4 ", u"m4 ", "only 2 and 3"},
        {u"m 2 ", u"m 2 ", "a blank between"},
        {u"m2  ", u"m2^  ", "the second blank raises nothing"},
        {u"mm2 ", u"mm2^ ", "the last m counts"},
        {u"m\"2 ", u"m„2^ ", "a quote leaves the unit state alone"},
    };
    for (const TCase &c : cases) {
        // Each case expects its first quote to be an opening one, whatever the case before it
        // typed.
        TQXTypingRules::Reset();
        EXPECT_EQ(Type(c.Typed), c.Result) << c.What;
    }
}

TEST(RichTextTypingTest, TheQuoteToggleIsSharedBetweenControls)
{
    TQXTypingRules::Reset();
    // The odd count matters: after three quotes the next one closes, while a fresh state would
    // open.
    EXPECT_EQ(Type(u"\"\"\""), u"„”„");
    // another control types next: the state is the program's, not the control's
    EXPECT_EQ(Type(u"\""), u"”");
}

// Capital and small letters are mixed in the table because the case of the letter must not matter.
TEST(RichTextTypingTest, CtrlShortcutsByLetter)
{
    struct TCase {
        char16_t Letter;
        TQXCtrlAction Action;
    } cases[] = {
        {u'a', TQXCtrlAction::SelectAll},   {u'B', TQXCtrlAction::Bold},       {u'd', TQXCtrlAction::Subscript},
        {u'H', TQXCtrlAction::Superscript}, {u's', TQXCtrlAction::Superscript}, {u'I', TQXCtrlAction::Italic},
        {u'm', TQXCtrlAction::ResetFont},   {u'Q', TQXCtrlAction::Hidden},     {u't', TQXCtrlAction::InsertTab},
        {u'U', TQXCtrlAction::Underline},   {u'w', TQXCtrlAction::FormattingMarks},
        {u'C', TQXCtrlAction::None},        {u'V', TQXCtrlAction::None},       {u'1', TQXCtrlAction::None},
    };
    // The letters are all ASCII, so the cast for the failure message loses nothing.
    for (const TCase &c : cases)
        EXPECT_EQ(CtrlShortcutAction(c.Letter), c.Action) << static_cast<char>(c.Letter);
}

}  // namespace
