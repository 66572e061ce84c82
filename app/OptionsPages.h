// The pages of the options dialog "Nastavení" as data: which group of the options each page
// edits and which group its reset button restores, and the checks the pages make.
#pragma once

#include "QXString.h"

#include <cstdint>

struct TOptionsPage {
    const char *Caption;  // Windows-1250
    const char *Group;    // item of DC_OPTIONS the page binds to
    int ResetGroup;       // GetOptionsGroup index restored by "current page", -1 none
    bool Shown;           // false: the page exists but its tab is never shown
};

constexpr int kOptionsPageCount = 12;
// The page the dialog opens with.
constexpr int kOptionsFirstPage = 11;

// Page index 0 to 11; null outside.
const TOptionsPage *OptionsPage(int index);

// The group "Nastavit původní hodnoty aktuální karty" restores on that page, -1 for none.
int OptionsResetGroup(int pageIndex);

// True when the postal code holds only digits and blanks.
bool IsValidPostalCode(const TQXString &text);
extern const char *const kPostalCodeMessage;

// What the "Program" page shows and sets for the group's "Running mode" when it is built.
struct TRunningModeLook {
    bool Changes = false;          // false: the mode is unknown, nothing changes
    bool SetActivate = false;      // "Activate internal" is overwritten ...
    bool Activate = false;         // ... with this value
    bool CheckVisible = true;
    bool CheckEnabled = true;
};
TRunningModeLook RunningModeLook(uint8_t mode);

// The label of "Interval AS" for the value of "Auto save".
const char *AutoSaveIntervalLabel(bool autoSave);
