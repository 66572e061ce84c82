// Logic of the editing, tool and help commands.
#include "ShellTools.h"

#include "Cp1250.h"
#include "MainMenu.h"
#include "QXDate.h"
#include "QXFormat.h"

#include <algorithm>
#include <cctype>

namespace {

// Listed from the largest to the smallest; TypedZoom does not consult this list.
constexpr int kZoomSteps[] = {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50};

// Runs of the button pictures: text colours from 0, paragraph colours from 15, highlight
// colours from 30.
constexpr int kPictureRun[] = {0, 15, 30};

// The word processor's standard colour table: 0 automatic, then the sixteen colours of the
// RTF default palette.
constexpr uint32_t kColours[] = {0x000000, 0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000,
                                 0xFFFF00, 0xFFFFFF, 0x000080, 0x008080, 0x008000, 0x800080, 0x800000,
                                 0x808000, 0x808080, 0xC0C0C0};

constexpr int kColourTags[] = {0, 1, 3, 2, 7, 14, 5, 9, 8, 4, 13, 6, 11, 10, 12};
constexpr int kBorderTags[] = {47, 48, 50, 46, 45, 49};

const THelpTopic kHelp[] = {
    {"MHelpClick", "help/valmero.html"},
    {"MetodikaBQ1Click", "help/metodika-1.html"},
    {"MetodikaBQ2Click", "help/metodika-2.html"},
    {"Puda1Click", "help/puda.html"},
};

}  // namespace

std::span<const int> ZoomSteps() { return kZoomSteps; }

// Accepts any whole number from 20 to 500, both included, so 125 is valid although it is not among
// the steps; other input gives no value.
std::optional<int> TypedZoom(const std::string &text)
{
    int32_t value = 0;
    if (!TryStrToInt(text.c_str(), value) || value < 20 || value > 500)
        return std::nullopt;
    return value;
}

// The mode's numeric value selects the run: in mode 1, colour 3 becomes picture 18, and
// ColourOfPicture turns 18 back into 3. Colours must stay within 0 to 14 here, since 15 in mode 0
// would already be the first picture of mode 1. Neither function checks the range.
int ColourPicture(TColourMode mode, int colour) { return colour + kPictureRun[static_cast<int>(mode)]; }
int ColourOfPicture(TColourMode mode, int picture) { return picture - kPictureRun[static_cast<int>(mode)]; }

uint32_t WPColourRGB(int colour)
{
    // Entries are 0xRRGGBB, so colour 2 gives 0x0000FF, blue. Automatic, negative and too large
    // numbers all give 0, the same value as black.
    return colour > 0 && colour < static_cast<int>(std::size(kColours)) ? kColours[colour] : 0;
}

std::span<const int> ToolWinColourTags() { return kColourTags; }
std::span<const int> ToolWinBorderTags() { return kBorderTags; }

const char *ToolWinCaption(int mode)
{
    static const char *const captions[] = {"Barva písma"_cz, "Barva odstavce", "Barva zvýraznění"_cz, "Obrysy"};
    // Modes outside 0 to 3 give null, which the caller must check before using the caption as
    // text.
    return mode >= 0 && mode < 4 ? captions[mode] : nullptr;
}

std::span<const THelpTopic> HelpTopics() { return kHelp; }

// The handler name is compared exactly, including case. The result points into the static table,
// so it stays valid for the whole run and must not be freed; null means the handler has no topic.
const THelpTopic *HelpTopicFor(const char *handler)
{
    for (const THelpTopic &t : kHelp)
        if (std::string(t.Handler) == handler)
            return &t;
    return nullptr;
}

TQXString HelpMissingText(const TQXString &path)
{
    return TQXString("Nápovědu nelze zobrazit: soubor "_cz) + path + " nebyl nalezen.";
}

TQXString HelpViewerFailedText(const TQXString &path)
{
    return TQXString("Nápovědu nelze zobrazit: soubor "_cz) + path +
           " se nepodařilo otevřít. V systému pravděpodobně není nastaven prohlížeč stránek HTML."_cz;
}

TQXString RemoveHotkeyPrefix(const TQXString &text) { return StripMenuAccelerator(text); }

int PictureKindOfFile(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "a.b/picture" has no extension and
    // gives 0.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 0;
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter matters, because toupper is undefined for negative values, which
    // plain char can hold for accented letters.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext == "BMP" || ext == "WMF")
        return 1;
    if (ext == "JPG" || ext == "JPEG")
        return 2;
    if (ext == "GIF")
        return 3;
    return 0;
}

// Each bracket is optional and at most one is removed on either side: "[NAME]" and "NAME" both
// give "NAME", while "[[NAME]]" gives "[NAME]".
std::string FieldNameOfSelection(std::string selection)
{
    if (!selection.empty() && selection.front() == '[')
        selection.erase(0, 1);
    if (!selection.empty() && selection.back() == ']')
        selection.pop_back();
    return selection;
}

// Builds the editing commands first and adds the spelling part only for a word the checker
// rejects. The Tag tells the commands apart.
std::vector<TRTFMenuItem> BuildRTFEditMenu(bool hasSelection, const TQXString &word, const TSpellQuery *spell)
{
    auto item = [](const char *caption, int tag, bool enabled) {
        TRTFMenuItem i;
        i.Caption = TQXString(caption);
        i.Tag = tag;
        i.Enabled = enabled;
        return i;
    };
    TRTFMenuItem separator;
    separator.Type = TRTFMenuItem::Separator;
    std::vector<TRTFMenuItem> menu = {item("Vyjmout", 10, hasSelection), item("Kopírovat"_cz, 11, hasSelection),
                                      item("Vložit"_cz, 12, true), separator,
                                      item("Vložit jako pole"_cz, 20, true)};
    // The order of the tests matters: spell and its Check function are proved present before Check
    // is called.
    if (word.IsEmpty() || !spell || !spell->Check || spell->Check(word))
        return menu;
    const std::vector<TQXString> suggestions = spell->Suggest ? spell->Suggest(word) : std::vector<TQXString>();
    for (const TQXString &s : suggestions) {
        TRTFMenuItem i;
        i.Caption = s;
        // Every suggestion shares tag 2, so only the caption says which replacement was chosen.
        i.Tag = 2;
        menu.push_back(i);
    }
    // Reached with a missing Suggest function as well as with an empty answer; the disabled line
    // then stands in place of the suggestions.
    if (suggestions.empty())
        menu.push_back(item("(Žádné návrhy)"_cz, 1, false));
    menu.push_back(separator);
    menu.push_back(item("Přeskakovat"_cz, 3, true));
    menu.push_back(item("Přidat do slovníku"_cz, 4, true));
    menu.push_back(separator);
    menu.push_back(item("Kontrola pravopisu", 5, true));
    return menu;
}

int32_t CalendarDayNumber(int year, int month, int day)
{
    // The casts narrow without a check, so the caller must pass a real date: a month of 257 would
    // arrive as 1.
    const TQXDateTime date(static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
    return date.GetVCLDate();
}
