// What a rich-text view shows besides the text, and how it shows hidden text (the template
// commands).
#pragma once

#include <cstdint>

// The word processor's view options.
enum TWPViewOption : uint32_t {
    wpShowGridlines = 1u << 0,  // tables without borders drawn with thin grey lines
    wpShowCR = 1u << 1,
    wpShowFF = 1u << 2,
    wpShowNL = 1u << 3,
    wpShowSPC = 1u << 4,
    wpShowHardSPC = 1u << 5,
    wpShowTAB = 1u << 6,
    wpShowInvisibleText = 1u << 7,  // hidden text shown
};

// The look of hidden text where it is shown.
struct TWPHiddenTextAttr {
    bool Hidden = true;           // false: shown whatever the view options say
    int64_t Background = -1;      // 0xRRGGBB, -1 none
    int64_t UnderlineColor = -1;  // 0xRRGGBB of a line under it, -1 none
    bool Protected = false;       // typing and deleting never change it
    bool operator==(const TWPHiddenTextAttr &) const = default;
};
