// The commands a data-bound control posts to its grid or host sheet for each key
// operation. The widget layer maps keys to operations and executes the answer.
#pragma once

#include <cstdint>

enum eKeyOperation : uint8_t {
    koLeft,
    koRight,
    koUp,
    koDown,
    koCtrlUp,
    koCtrlDown,
    koPageUp,
    koPageDown,
    koHome,
    koEnd,
    koTab,
    koShiftTab,
    koInsert,
    koCtrlDelete,
    koDelete,
    koObjCut,
    koObjCopy,
    koObjPaste,
    koObjClear,
};

// WM_GRID_COMMAND codes (control to its master grid).
enum eGridCommand : int32_t {
    gcLeft = 0,
    gcRight = 1,
    gcUp = 2,
    gcDown = 3,
    gcTab = 4,
    gcDeleteLine = 5,
    gcInsertLine = 6,
    gcStoreCell = 7,
    gcCtrlUp = 8,
    gcCtrlDown = 9,
    gcPageUp = 10,
    gcPageDown = 11,
    gcHome = 12,
    gcEnd = 13,
    gcPaste = 14,
};

// WM_SHEET_COMMAND codes (cell editor to its host sheet).
enum eSheetCommand : int32_t {
    scUp = 1,
    scDown = 2,
    scLeft = 3,
    scRight = 4,
    scInsertCopy = 6,
    scDeleteLine = 7,
    scHome = 8,
    scEnd = 9,
    scPageUp = 10,
    scPageDown = 11,
    scFocusLeft = 12,
    scMoveLineUp = 13,
    scMoveLineDown = 14,
    scCopyLine = 15,
    scCutLine = 16,
    scPasteLine = 17,
};

constexpr int32_t kNoCommand = -1;

struct TQXKeyForward {
    int32_t GridCommand = kNoCommand;
    int32_t GridParam = 0; // for Tab: 1 with Shift
    // Insert and Ctrl+Delete reach only a live grid editor, with its own window as lParam.
    bool GridControlOnly = false;
    int32_t SheetCommand = kNoCommand;
};

TQXKeyForward KeyForward(eKeyOperation op);
