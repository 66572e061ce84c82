// Logic of the editing, tool and help commands: zoom, colours, tool window, help topics,
// helpers of the text editing, the spelling context menu and the calendar's day numbers.
#include "ShellTools.h"

#include "Cp1250.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the plain functions behind the shell's commands by calling them directly, with no window
// opened. Many cases are tables of an input and its expected result, and mappings that undo each
// other, such as colour to picture and back, are checked as round trips. The context menu gets its
// spelling checker as a pair of lambdas, so the outcome does not depend on a dictionary. The tests
// share no state and may run in any order.
TEST(ShellToolsTest, ZoomStepsAndTypedZoom)
{
    const std::vector<int> steps(ZoomSteps().begin(), ZoomSteps().end());
    EXPECT_EQ(steps, (std::vector<int>{150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50}));
    EXPECT_EQ(steps[5], 100);  // the sixth line
    const struct {
        const char *Text;
        std::optional<int> Zoom;
    } cases[] = {
        {"500", 500}, {"20", 20}, {"  75", 75}, {"501", std::nullopt}, {"19", std::nullopt},
        {"abc", std::nullopt}, {"100%", std::nullopt}, {"", std::nullopt}, {"-100", std::nullopt},
    };
    // Both limits, 20 and 500, are themselves accepted, and leading blanks are skipped. Anything
    // after the digits, such as a percent sign, rejects the whole text instead of giving the
    // number before it.
    for (const auto &c : cases)
        EXPECT_EQ(TypedZoom(c.Text), c.Zoom) << c.Text;
}

TEST(ShellToolsTest, ColourButtonPicturesAndToolWindowResults)
{
    // Each mode has its own run of 15 pictures, so colour 4 becomes 0 + 4, 15 + 4 or 30 + 4.
    EXPECT_EQ(ColourPicture(TColourMode::Text, 4), 4);
    EXPECT_EQ(ColourPicture(TColourMode::Paragraph, 4), 19);
    EXPECT_EQ(ColourPicture(TColourMode::Highlight, 4), 34);
    for (TColourMode m : {TColourMode::Text, TColourMode::Paragraph, TColourMode::Highlight})
        for (int n = 0; n < 15; ++n)
            EXPECT_EQ(ColourOfPicture(m, ColourPicture(m, n)), n);

    // The result lies seven above the tag, which keeps tag 0 apart from the small results a dialog
    // returns on closing.
    EXPECT_EQ(ToolWinResult(45), 52);
    EXPECT_EQ(ToolWinChoice(ToolWinResult(0)), 0);
    EXPECT_EQ(ToolWinChoice(2), std::nullopt);  // the close box
    const std::vector<int> colours(ToolWinColourTags().begin(), ToolWinColourTags().end());
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 3, 2, 7, 14, 5, 9, 8, 4, 13, 6, 11, 10, 12}));
    const std::vector<int> borders(ToolWinBorderTags().begin(), ToolWinBorderTags().end());
    // Border tags run from 45 to 50 and colour tags from 0 to 14, so one number tells which kind
    // was chosen.
    EXPECT_EQ(borders, (std::vector<int>{47, 48, 50, 46, 45, 49}));
    EXPECT_STREQ(ToolWinCaption(2), "Barva zvýraznění"_cz);
    EXPECT_STREQ(ToolWinCaption(3), "Obrysy");
    EXPECT_EQ(ToolWinCaption(4), nullptr);
    EXPECT_EQ(WPColourRGB(0), 0U);      // automatic
    EXPECT_EQ(WPColourRGB(6), 0xFF0000U);
    // An index outside the table gives the same 0 as automatic, so the result alone cannot tell
    // the two apart.
    EXPECT_EQ(WPColourRGB(99), 0U);
}

TEST(ShellToolsTest, TextHelpers)
{
    const struct {
        const char *In, *Out;
    } prefixes[] = {{"&Konec", "Konec"}, {"Ko&&nec", "Ko&nec"}, {"Konec", "Konec"}, {"", ""}, {"a&", "a"}};
    for (const auto &c : prefixes)
        EXPECT_STREQ(RemoveHotkeyPrefix(TQXString(c.In)).ToCharPtr(), c.Out) << c.In;

    const struct {
        const char *Path;
        int Kind;
    } pictures[] = {{"/a/b.bmp", 1}, {"x.WMF", 1}, {"x.jpeg", 2}, {"x.JPG", 2}, {"x.gif", 3},
                    {"x.png", 0},    {"noext", 0}, {"/a.b/c", 0}};
    // Case does not matter, and a dot in a folder's name, as in /a.b/c, does not start an
    // extension.
    for (const auto &c : pictures)
        EXPECT_EQ(PictureKindOfFile(c.Path), c.Kind) << c.Path;

    EXPECT_EQ(FieldNameOfSelection("[Jmeno]"), "Jmeno");
    EXPECT_EQ(FieldNameOfSelection("[[Jmeno]]"), "[Jmeno]");
    EXPECT_EQ(FieldNameOfSelection("Jmeno"), "Jmeno");
    EXPECT_EQ(FieldNameOfSelection(""), "");
}

TEST(ShellToolsTest, HelpTopicsShipAsHtml)
{
    for (const char *handler : {"MHelpClick", "MetodikaBQ1Click", "MetodikaBQ2Click", "Puda1Click"}) {
        const THelpTopic *t = HelpTopicFor(handler);
        ASSERT_NE(t, nullptr) << handler;
        EXPECT_TRUE(std::string(t->File).ends_with(".html")) << handler;
    }
    EXPECT_EQ(HelpTopicFor("Options1Click"), nullptr);
}

std::vector<std::string> Captions(const std::vector<TRTFMenuItem> &menu)
{
    // The list keeps the menu's positions, so an index found here is also valid in the menu
    // itself.
    std::vector<std::string> out;
    for (const TRTFMenuItem &i : menu)
        out.push_back(i.Type == TRTFMenuItem::Separator ? "-" : i.Caption.ToCharPtr());
    return out;
}

TEST(ShellToolsTest, ContextMenuOffersSpellingOnlyForARejectedWord)
{
    TSpellQuery spell;
    spell.Check = [](const TQXString &w) { return std::string(w.ToCharPtr()) != "domecek"; };
    spell.Suggest = [](const TQXString &w) {
        return std::string(w.ToCharPtr()) == "domecek" ? std::vector<TQXString>{TQXString("domeček"_cz), TQXString("doměček"_cz)}
                                                        : std::vector<TQXString>{};
    };
    const std::vector<std::string> fixed = {"Vyjmout", "Kopírovat"_cz, "Vložit"_cz, "-", "Vložit jako pole"_cz};

    EXPECT_EQ(Captions(BuildRTFEditMenu(false, TQXString(""), &spell)), fixed);       // cursor in whitespace
    EXPECT_EQ(Captions(BuildRTFEditMenu(false, TQXString("dům"_cz), &spell)), fixed);  // known word
    EXPECT_EQ(Captions(BuildRTFEditMenu(false, TQXString("domecek"), nullptr)), fixed); // no checker

    const auto menu = BuildRTFEditMenu(true, TQXString("domecek"), &spell);
    std::vector<std::string> expected = fixed;
    for (const char *s : {"domeček"_cz, "doměček"_cz, "-", "Přeskakovat"_cz, "Přidat do slovníku"_cz, "-", "Kontrola pravopisu"})
        expected.push_back(s);
    EXPECT_EQ(Captions(menu), expected);
    EXPECT_EQ(menu[5].Tag, 2);
    EXPECT_EQ(menu[8].Tag, 3);
    EXPECT_EQ(menu[9].Tag, 4);
    EXPECT_TRUE(menu[0].Enabled);

    // The copy keeps Check, so the word is still rejected and only the suggestions are missing.
    TSpellQuery none = spell;
    none.Suggest = [](const TQXString &) { return std::vector<TQXString>{}; };
    const auto empty = BuildRTFEditMenu(false, TQXString("domecek"), &none);
    // The placeholder takes the first suggestion's position, disabled so that it cannot replace
    // the word.
    EXPECT_EQ(empty[5].Caption, TQXString("(Žádné návrhy)"_cz));
    EXPECT_FALSE(empty[5].Enabled);
    EXPECT_FALSE(empty[0].Enabled);  // no selection: no cut
    EXPECT_FALSE(empty[1].Enabled);
}

TEST(ShellToolsTest, CalendarDayNumbers)
{
    EXPECT_EQ(CalendarDayNumber(1899, 12, 30), 0);
    // January ends on day 32, February 1900 with its 28 days on day 60 and March on day 91, so 9
    // April is day 100.
    EXPECT_EQ(CalendarDayNumber(1900, 4, 9), 100);
    EXPECT_EQ(CalendarDayNumber(1900, 4, 8), 99);
    EXPECT_TRUE(CalendarChoseDate(100));
    EXPECT_FALSE(CalendarChoseDate(99));
    EXPECT_FALSE(CalendarChoseDate(2));
    EXPECT_EQ(CalendarDayNumber(2026, 12, 14), 46370);
}

}  // namespace
