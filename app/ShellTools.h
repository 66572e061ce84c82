// Logic of the main window's editing, tool and help commands that needs no display: zoom
// steps, the colour buttons' pictures, the tool window's buttons, the help topics, picture
// kinds, field names from a selection, the spelling context menu and the calendar's day
// numbers. Texts are Windows-1250 library text.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// ---- zoom box
// The eleven steps of the drop-down list, in list order (per cent).
std::span<const int> ZoomSteps();
// The zoom of a typed text: a whole number from 20 to 500; nothing otherwise.
std::optional<int> TypedZoom(const std::string &text);

// ---- colour buttons and the tool window
enum class TColourMode : uint8_t { Text = 0, Paragraph = 1, Highlight = 2 };
// Picture index of the button that shows colour number n.
int ColourPicture(TColourMode mode, int colour);
// Colour number that a button picture stands for.
int ColourOfPicture(TColourMode mode, int picture);
// The word processor's colour table (0xRRGGBB by colour number; 0 is "automatic").
uint32_t WPColourRGB(int colour);
// Tags of the tool window's buttons, row by row: 15 colour buttons (rows of five) and 6
// border buttons (rows of three).
std::span<const int> ToolWinColourTags();
std::span<const int> ToolWinBorderTags();
// Caption of a tool-window mode (0..3); null for any other mode.
const char *ToolWinCaption(int mode);
// The modal result of a clicked button and what a result means: a colour chosen (result > 6).
inline int ToolWinResult(int tag) { return tag + 7; }
inline std::optional<int> ToolWinChoice(int result)
{
    return result > 6 ? std::optional<int>(result - 7) : std::nullopt;
}

// ---- help
struct THelpTopic {
    const char *Handler;  // the command
    const char *File;     // relative to the program-data folder's "help/"
};
std::span<const THelpTopic> HelpTopics();
const THelpTopic *HelpTopicFor(const char *handler);
// What the help commands say when the page is not there, and when no viewer opens it.
TQXString HelpMissingText(const TQXString &path);
TQXString HelpViewerFailedText(const TQXString &path);

// ---- text editing helpers
// The text without its first '&' (a second one in a row stays).
TQXString RemoveHotkeyPrefix(const TQXString &text);
// Kind of picture a file's extension stands for: 0 none, 1 BMP or WMF, 2 JPEG, 3 GIF.
int PictureKindOfFile(const std::string &path);
// Name of the field "Vložit jako pole" makes of a selection: one leading "[" and one trailing
// "]" removed; empty when the selection is empty.
std::string FieldNameOfSelection(std::string selection);

// ---- the rich text's context menu
struct TRTFMenuItem {
    enum Kind : uint8_t { Item, Separator };
    Kind Type = Item;
    TQXString Caption;
    int Tag = 0;
    bool Enabled = true;
};
// The spell checker the menu asks: is the word right, and what could it be.
struct TSpellQuery {
    std::function<bool(const TQXString &)> Check;
    std::function<std::vector<TQXString>(const TQXString &)> Suggest;
};
// The menu for a rich text with a selection (or none) and the word at the cursor; the
// spelling items only when a checker is given and rejects the word.
std::vector<TRTFMenuItem> BuildRTFEditMenu(bool hasSelection, const TQXString &word, const TSpellQuery *spell);

// ---- calendar
// Day number of the toolkit's date serial (day 0 is 30 December 1899).
int32_t CalendarDayNumber(int year, int month, int day);
// A modal result of the calendar that chose a date (results below 100 are a cancel).
inline bool CalendarChoseDate(int result) { return result >= 100; }
