/*
 * Checks the shared settings and the table that turns key operations into grid and sheet commands,
 * without making a widget. The settings tests change the one Globals object, so they save what
 * they touch and put it back at the end. Their checks are EXPECTs, which go on after a failure, so
 * the restoring lines are still reached. The key test changes no settings.
 */
#include "QXComDef.h"
#include "QXKeyTable.h"

#include <gtest/gtest.h>

namespace
{

TEST(QXComDefTest, DefaultsFollowTheSystemColoursAndClearHooks)
{
    TQXConfig saved = *Globals;
    // The provider gives Highlight one colour and the rest another, so the checks show which
    // system colour a setting follows. The hook and the zoom are spoiled beforehand to make their
    // reset visible.
    SetSysColorProvider(
        [](eSysColor which) -> TColor { return which == eSysColor::Highlight ? 0x00112233 : 0x00445566; });
    Globals->DataChangedHook = [](TQXComponent *) {};
    Globals->ZoomPercent = 150;
    Globals->SetDefaults();
    EXPECT_EQ(Globals->ActiveColor, 0x00112233u);
    EXPECT_EQ(Globals->ListSelectedColor, 0x00112233u);
    EXPECT_EQ(Globals->InactiveColor, 0x00445566u);
    EXPECT_EQ(Globals->ButtonDownColor, 0x0000FFFFu);
    EXPECT_EQ(Globals->ZoomPercent, 100);
    EXPECT_EQ(Globals->DataChangedHook, nullptr);
    EXPECT_EQ(Globals->UndoStack, nullptr);
    EXPECT_STREQ(Globals->DefaultFontName, "Arial");
    CallHook(&TQXConfig::DataChangedHook, nullptr); // a missing hook is skipped
    SetSysColorProvider(nullptr);
    *Globals = saved;
}

TEST(QXComDefTest, AutomaticExtraLineStyleCountsAsTable)
{
    const uint8_t saved = Globals->DefaultExtraLineStyle;
    EXPECT_EQ(EffectiveExtraLineStyle(elsAutomatic), elsTable);
    EXPECT_EQ(EffectiveExtraLineStyle(elsGrid), elsGrid);
    Globals->DefaultExtraLineStyle = elsFirstGrid;
    EXPECT_EQ(EffectiveExtraLineStyle(elsAutomatic), elsFirstGrid);
    // When the default is itself automatic there is no style to follow, and the table is the last
    // resort.
    Globals->DefaultExtraLineStyle = elsAutomatic;
    EXPECT_EQ(EffectiveExtraLineStyle(elsAutomatic), elsTable);
    Globals->DefaultExtraLineStyle = saved;
}

TEST(QXKeyTableTest, GridAndSheetCommandsOfEveryKey)
{
    // -1 means that the grid or the sheet gets no command. In the grid Tab and Shift+Tab share
    // command 4 and differ by GridParam; the sheet gives them 4 and 3, the same as right and left.
    struct TCase {
        eKeyOperation Op;
        int32_t Grid, GridParam;
        bool GridControlOnly;
        int32_t Sheet;
    };
    const TCase cases[] = {
        {koLeft, 0, 0, false, 3},      {koRight, 1, 0, false, 4},      {koUp, 2, 0, false, 1},
        {koDown, 3, 0, false, 2},      {koCtrlUp, 8, 0, false, 13},    {koCtrlDown, 9, 0, false, 14},
        {koPageUp, 10, 0, false, 10},  {koPageDown, 11, 0, false, 11}, {koHome, 12, 0, false, 8},
        {koEnd, 13, 0, false, 9},      {koTab, 4, 0, false, 4},        {koShiftTab, 4, 1, false, 3},
        {koInsert, 6, 0, true, 6},     {koCtrlDelete, 5, 0, true, 7},  {koDelete, -1, 0, false, -1},
        {koObjCut, -1, 0, false, 16},  {koObjCopy, -1, 0, false, 15},  {koObjPaste, -1, 0, false, 17},
        {koObjClear, -1, 0, false, 7},
    };
    for (const TCase &c : cases) {
        const TQXKeyForward f = KeyForward(c.Op);
        EXPECT_EQ(f.GridCommand, c.Grid) << int(c.Op);
        EXPECT_EQ(f.GridParam, c.GridParam) << int(c.Op);
        EXPECT_EQ(f.GridControlOnly, c.GridControlOnly) << int(c.Op);
        EXPECT_EQ(f.SheetCommand, c.Sheet) << int(c.Op);
    }
}

} // namespace
