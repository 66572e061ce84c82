// The main window's menus, tool bars and tool groups as data, and the small helpers the
// window uses. The window (ui/MMainWindow) builds itself from these tables; nothing here
// needs a display. Captions and hints are Windows-1250 library text.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum : uint8_t {
    MI_DISABLED = 1,  // starts disabled
    MI_HIDDEN = 2,    // not shown; its shortcut still works
};

// One line of the menu table. Level 0 is a menu of the menu bar, 1 an item of it, 2 an item
// of the submenu opened by the last level-1 item. A separator has no caption (and mostly
// no name).
struct TMenuItemDef {
    uint8_t Level;
    const char *Name;
    const char *Caption;
    const char *Shortcut;  // Qt's portable text ("Shift+F2"), null for none
    const char *Handler;   // the command the item runs, null for none
    uint8_t Flags;
};

// One button of a tool bar; a separator has no name. Kind: 0 button, 1 the zoom box,
// 2 the paragraph-style box, 3 a format bar of the word processor, 4 a drop-down colour button.
struct TToolButtonDef {
    const char *Name;
    const char *Hint;
    const char *Handler;
    uint8_t Flags;
    uint8_t Kind;
};

std::span<const TMenuItemDef> MainMenuTable();
std::span<const TToolButtonDef> ToolBar1Table();
std::span<const TToolButtonDef> ToolBar2Table();

// Names of the items the tool switches act on.
std::span<const char *const> EditToolNames();        // EnableEditTools / DisableEditTools
std::span<const char *const> ClipboardToolNames();   // cut and copy
std::span<const char *const> PasteToolNames();
std::span<const char *const> TextStoreToolNames();   // cut and copy to the text store
std::span<const char *const> TextStorePasteNames();
std::span<const char *const> DocumentToolNames();    // need an appraisal window

// The text without its first '&'.
TQXString StripMenuAccelerator(const TQXString &text);

// Caption of the MRU item at index (from 0): "1. " and the file name without its folder.
TQXString MRUCaption(int index, const TQXString &path);

// "Typ nemovitosti" of an imported subject code ("Predmet oceneni").
uint16_t GetTypNemovitostiForPredmet(uint32_t predmet, bool internal);

// The window list of the "&Okno" menu, rebuilt on every opening.
struct TWindowEntry {
    TQXString Caption;
    bool Active = false;
};
struct TWindowMenuLine {
    bool Separator = false;
    TQXString Caption;
    bool Checked = false;
    int Group = 0;  // 0 document, 1 child, 2 popup window
    int Index = 0;  // position in its group
};
std::vector<TWindowMenuLine> BuildWindowMenu(const std::vector<TWindowEntry> &documents,
                                             const std::vector<TWindowEntry> &children,
                                             const std::vector<TWindowEntry> &popups);

// Start-up switches of help, spelling and price-catalogue items by file existence, each file
// relative to the program folder. Hidden items that a present file makes visible are listed
// with show = true.
struct TFileSwitch {
    const char *Item;
    const char *File;
    bool Show;
};
std::span<const TFileSwitch> FileSwitchTable();

// What the registry's running mode does to the options and the comparables menu item:
// Enable -1 leaves the item alone.
struct TRunningMode {
    uint8_t StoredMode;   // low byte, kept in "Running mode"
    int ActivateInternal; // -1 unchanged, 0 false, 1 true
    int EnableComparables;
};
TRunningMode RunningModeEffect(uint32_t mode);
