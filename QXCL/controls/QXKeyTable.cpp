/*
 * Answers each key operation from one constant table that pairs a grid command with a sheet
 * command, either of which may be kNoCommand.
 */
#include "QXKeyTable.h"

namespace
{

struct TRow {
    eKeyOperation Op;
    TQXKeyForward Forward;
};

// The values follow the field order of TQXKeyForward: grid command, parameter, live-editor flag,
// sheet command. Tab and Shift+Tab share gcTab and differ by the parameter, while a sheet gets
// plain right and left moves.
constexpr TRow kTable[] = {
    {koLeft, {gcLeft, 0, false, scLeft}},
    {koRight, {gcRight, 0, false, scRight}},
    {koUp, {gcUp, 0, false, scUp}},
    {koDown, {gcDown, 0, false, scDown}},
    {koCtrlUp, {gcCtrlUp, 0, false, scMoveLineUp}},
    {koCtrlDown, {gcCtrlDown, 0, false, scMoveLineDown}},
    {koPageUp, {gcPageUp, 0, false, scPageUp}},
    {koPageDown, {gcPageDown, 0, false, scPageDown}},
    {koHome, {gcHome, 0, false, scHome}},
    {koEnd, {gcEnd, 0, false, scEnd}},
    {koTab, {gcTab, 0, false, scRight}},
    {koShiftTab, {gcTab, 1, false, scLeft}},
    {koInsert, {gcInsertLine, 0, true, scInsertCopy}},
    {koCtrlDelete, {gcDeleteLine, 0, true, scDeleteLine}},
    {koDelete, {kNoCommand, 0, false, kNoCommand}},
    {koObjCut, {kNoCommand, 0, false, scCutLine}},
    {koObjCopy, {kNoCommand, 0, false, scCopyLine}},
    {koObjPaste, {kNoCommand, 0, false, scPasteLine}},
    {koObjClear, {kNoCommand, 0, false, scDeleteLine}},
};

} // namespace

TQXKeyForward KeyForward(eKeyOperation op)
{
    for (const TRow &row : kTable)
        if (row.Op == op)
            return row.Forward;
    // An operation without a row gets the defaults, kNoCommand for both targets.
    return {};
}
