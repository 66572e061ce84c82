// The main window's placement in "dialogs.ini".
#include "WindowPlacement.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each row hands ini text straight to the parser. The fourth gives no Left or Height, so these
// stay 0 and 768; in the fifth, lower-case names, blanks and CRLF are accepted, and "width=x"
// falls back to 1024.
TEST(WindowPlacementTest, SectionValuesAndDefaults)
{
    const struct {
        const char *Ini;
        bool Stored;
        int Left, Top, Width, Height;
        bool Maximized;
    } cases[] = {
        {"", false, 0, 0, 1024, 768, true},                                   // no file: maximised at 0, 0
        {"[Other]\nTop=5\n", false, 0, 0, 1024, 768, true},                   // "Top" of another section
        {"[MainForm]\nLeft=10\n", false, 0, 0, 1024, 768, true},              // without "Top" nothing counts
        {"[MainForm]\nTop=7\nMaximized=0\nWidth=900\n", true, 0, 7, 900, 768, false},
        {"[mainform]\r\nleft = 3\r\ntop=4\r\nwidth=x\r\nheight=500\r\n", true, 3, 4, 1024, 500, true},
    };
    for (const auto &c : cases) {
        const TWindowPlacement p = ParseWindowPlacement(c.Ini);
        // The rows have no names, so the ini text in the message tells which one failed; EXPECT
        // lets the remaining rows run.
        EXPECT_EQ(p.Stored, c.Stored) << c.Ini;
        EXPECT_EQ(p.Left, c.Left) << c.Ini;
        EXPECT_EQ(p.Top, c.Top) << c.Ini;
        EXPECT_EQ(p.Width, c.Width) << c.Ini;
        EXPECT_EQ(p.Height, c.Height) << c.Ini;
        EXPECT_EQ(p.Maximized, c.Maximized) << c.Ini;
    }
}

TEST(WindowPlacementTest, WritingKeepsOtherSections)
{
    testsupport::TempDir dir;
    const std::string path = dir / "dialogs.ini";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // placement is written.
    std::ofstream(path) << "[Tisk]\nKopie=2\n[MainForm]\nLeft=1\nTop=1\n[Lexikon]\nW=5\n";
    TWindowPlacement p;
    p.Left = 20;
    p.Top = 30;
    p.Width = 800;
    p.Height = 600;
    p.Maximized = false;
    ASSERT_TRUE(WriteWindowPlacement(path, p));
    // The old middle section is replaced, not merged: the new one stands last, and the others keep
    // their order.
    EXPECT_EQ(testsupport::ReadFileBytes(path),
              "[Tisk]\nKopie=2\n[Lexikon]\nW=5\n[MainForm]\nLeft=20\nTop=30\nWidth=800\nHeight=600\nMaximized=0\n");
    const TWindowPlacement back = ReadWindowPlacement(path);
    EXPECT_TRUE(back.Stored);
    EXPECT_EQ(back.Width, 800);
    EXPECT_FALSE(back.Maximized);

    std::string error;
    // The folder "missing" does not exist, so the file cannot be created.
    EXPECT_FALSE(WriteWindowPlacement(dir / "missing/dialogs.ini", p, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
