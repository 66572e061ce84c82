// The values of the choice controls without a display: the bit of a check box in an
// integer item, the steps of the spin buttons and the layout of a radio group.
#pragma once

#include "QXEditValues.h"

#include <cstdint>
#include <string>
#include <vector>

// The item a check box binds: a bool, or an integer of 8, 16 or 32 bits.
enum eCheckIntType : uint8_t { citBool, citByte, citWord, citDword };

// The bit of bitNr within width bits; 0 (no bit) for a bit at or beyond the width.
uint32_t CheckBitMask(int32_t widthBits, int32_t bitNr);
int32_t CheckTypeWidth(eCheckIntType type);
// bitNr -1: the whole value (checked when not 0); else that bit.
bool ReadCheck(uint32_t value, eCheckIntType type, int32_t bitNr);
// bitNr -1: 1 or 0; else the bit set or cleared, every other bit kept.
uint32_t WriteCheck(uint32_t value, eCheckIntType type, int32_t bitNr, bool checked);

// Spin buttons: the step of one click (up: +, down: -) and the stepped value, kept within
// the item type and, when min < max, within [min, max].
int64_t SpinIntStep(double step, bool up);
double SpinDoubleStep(double step, bool up);
int64_t SpinInt(int64_t current, int64_t step, eIntType type, int32_t minValue, int32_t maxValue);
// NaN (no value) stays NaN.
double SpinDouble(double current, double step, double minValue, double maxValue);

// The text a label shows for the item at path; false (text untouched) for a missing item
// or a type a label does not show. Unsigned widths in decimal, a Double rounded half up to
// places and shown with two decimals (decimal comma), a String as it is.
bool LabelItemText(TQXDataObject &object, const char *path, int32_t places, TQXString &text,
                   bool thousands = false);

// A track bar's item read and written at its own width; other types read 0 and are left
// alone (false).
int64_t ReadTrackItem(TQXDataObject &object, const char *path);
bool WriteTrackItem(TQXDataObject &object, const char *path, int32_t value);

// The address a hyperlink opens: the stored address (trimmed, lower case) with "http://" or
// "mailto:" in front; an address that carries its own scheme keeps it when that is http,
// https or mailto. Empty for an empty address or any other scheme: nothing else is opened.
enum eHyperLinkProtocol : uint8_t { lpHttp, lpMailto };
std::string NormalizeHyperLinkUrl(const std::string &url);
std::string HyperLinkAddress(const std::string &url, eHyperLinkProtocol protocol);

// A combo entry's data word: its number in the low and its image index in the high 16
// bits. The number a combo stores: the entry's number at the item's width (0xFFFF gives -1
// in an Int16 item, 65535 in an Int32), or the item's no-value sentinel without an entry.
uint32_t ComboEntryData(uint16_t number, uint16_t image);
int64_t ComboStoredNumber(bool hasEntry, uint32_t dataWord, eIntType type);
// How a combo box draws its entries: plain strings, icons, or images of an image list.
enum eComboType : uint8_t { tStrings, tIcons, tImageList };
struct TQXComboEntryLook {
    bool DrawImage;   // the entry's icon or image at the left edge
    int32_t Image;    // the image of an image list (the high word of the data word), else -1
    int32_t TextLeft; // where the text starts
};
// An entry drawn in the list or, with inEditPart, in the closed box; imageWidth is the
// icon's or the image list's width, hasImages whether an image list is set.
TQXComboEntryLook ComboEntryLook(eComboType type, uint32_t dataWord, bool hasImages, int32_t imageWidth,
                                 bool inEditPart);

// An adjustment record as a radio group reads it: records of kind 7 make buttons, the
// list ends at the first record of another kind.
struct TUpravyItem {
    uint8_t Kind;
    const char *Text; // Windows-1250
};
constexpr uint8_t kUpravyRadioKind = 7;

// Radio groups built from a table.
struct TQXLayoutRect {
    int32_t Left, Top, Width, Height;
};
struct TQXRadioLayout {
    std::vector<TQXLayoutRect> Buttons;
    int32_t GroupHeight;
};
// Fixed pitch (22 for selection tables, 20 for adjustment lists): top 10 + pitch * i,
// group height 12 + pitch * count. With heights (the captions' wrapped heights): stacked
// from 20 with 8 pixels between, the group as high as the stack.
TQXRadioLayout RadioGroupLayout(int32_t groupWidth, int32_t count, int32_t pitch);
TQXRadioLayout RadioGroupAutoLayout(int32_t groupWidth, const std::vector<int32_t> &heights);
