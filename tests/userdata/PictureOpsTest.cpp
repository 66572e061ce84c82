// The photo editor's pixel work on small pictures drawn as text: the colour test, the fill,
// the highlighter, the border and the transforms.
#include "PictureOps.h"

#include "QXException.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace
{

// Runs each pixel operation on small pictures and compares the result as letters or as raw
// colours. Drawn and Letters translate through one Ink table in opposite directions, while
// Numbered and Pixels serve the tests that must follow single pixels or colours that have no
// letter. The fill, the highlighter and the border change the picture they are given, so those
// tests draw a new one for each case; the transforms write into a second picture. No test depends
// on another, and the random pictures come from a fixed seed, so a failure repeats.
constexpr uint32_t White = Rgb(255, 255, 255), Black = 0, Red = Rgb(255, 0, 0), Yellow = Rgb(255, 255, 0),
                   Mid = Rgb(128, 128, 128), Green = Rgb(0, 255, 0);

// The table is built on the first call and shared afterwards. Its colours must stay distinct, or
// Letters could not tell which letter a pixel came from.
const std::map<char, uint32_t> &Ink()
{
    // The letter n is white lowered by 5 on each channel, so a tolerance of 10 takes it for white
    // and a tolerance of 0 does not.
    static const std::map<char, uint32_t> ink = {{'.', White}, {'#', Black}, {'r', Red},  {'y', Yellow},
                                                 {'m', Mid},   {'g', Green}, {'n', Rgb(250, 250, 250)}};
    return ink;
}

// A true-colour picture from rows of letters (see Ink).
TDibGraphic Drawn(const std::vector<std::string> &rows)
{
    // The first row sets the width, so there must be at least one row and the others must be as
    // long as the first. A letter missing from Ink throws from the map's at.
    TDibGraphic p(int32_t(rows.at(0).size()), int32_t(rows.size()));
    for (int32_t y = 0; y < p.Height(); ++y)
        for (int32_t x = 0; x < p.Width(); ++x)
            p.SetPixel(x, y, Ink().at(rows[std::size_t(y)][std::size_t(x)]));
    return p;
}

// The picture back as letters; '?' for a colour without a letter.
std::vector<std::string> Letters(const TDibGraphic &p)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < p.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < p.Width(); ++x) {
            // Stays a question mark unless a colour matches exactly, so an unexpected shade shows
            // up in the comparison instead of passing as its nearest letter.
            char letter = '?';
            for (const auto &[c, colour] : Ink())
                if (colour == p.Pixel(x, y))
                    letter = c;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// A picture whose every pixel has its own colour, to follow where each one goes.
TDibGraphic Numbered(int32_t w, int32_t h)
{
    // The column goes into red and the row into green, so both sides must stay at 256 or less for
    // the colours to be unique. Pixel (100, 3) is Rgb(100, 3, 7) wherever it is moved to.
    TDibGraphic p(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.SetPixel(x, y, Rgb(uint32_t(x), uint32_t(y), 7));
    return p;
}

std::vector<std::vector<uint32_t>> Pixels(const TDibGraphic &p)
{
    // One list per picture row, filled from left to right, so two results are equal only if their
    // sizes and all their colours agree.
    std::vector<std::vector<uint32_t>> rows(std::size_t(p.Height()));
    for (int32_t y = 0; y < p.Height(); ++y)
        for (int32_t x = 0; x < p.Width(); ++x)
            rows[std::size_t(y)].push_back(p.Pixel(x, y));
    return rows;
}

// Covers two ways to match: a greyish pixel against the mean of the reference, and each channel
// against its counterpart. For the reference (30, 60, 90) the mean is 60, so (65, 55, 64) matches
// at tolerance 6 although its red is 35 away from the reference's red.
TEST(PictureOpsTest, ColourTestUsesTheGreyShortcutStrictlyAndTheChannelsInclusively)
{
    const struct {
        uint32_t Pixel, Reference;
        int32_t Tolerance;
        bool Matches;
        const char *Why;
    } cases[] = {
        {InvalidColour, White, 45, false, "an invalid colour never matches, not even white"},
        {Rgb(10, 20, 30), Rgb(10, 20, 30), 0, true, "the same colour at tolerance 0"},
        {Rgb(10, 20, 31), Rgb(10, 20, 30), 0, false, "one step off at tolerance 0"},
        {Rgb(60, 60, 60), Rgb(30, 60, 90), 0, false, "the grey shortcut needs a difference below 0"},
        {Rgb(60, 60, 60), Rgb(30, 60, 90), 1, true, "the reference's mean grey at tolerance 1"},
        {Rgb(65, 55, 64), Rgb(30, 60, 90), 6, true, "greyish: every channel within 6 of the mean 60"},
        {Rgb(66, 60, 60), Rgb(30, 60, 90), 6, false, "a channel exactly 6 from the mean is not below 6"},
        {Rgb(15, 25, 35), Rgb(10, 20, 30), 5, true, "per channel exactly the tolerance counts"},
        {Rgb(16, 25, 35), Rgb(10, 20, 30), 5, false, "one channel beyond the tolerance"},
        {Rgb(5, 15, 25), Rgb(10, 20, 30), 5, true, "darker on every channel within the tolerance"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColourMatches(c.Pixel, c.Reference, c.Tolerance), c.Matches) << c.Why;
}

// The rows aim at the places where a fill by horizontal runs can go wrong: the picture's edges,
// columns one pixel wide, diagonal contact, and a corridor that has to be followed upwards through
// turns on both sides.
TEST(PictureOpsTest, FillPaintsTheFourConnectedAreaOfTheTarget)
{
    const struct {
        const char *Name;
        std::vector<std::string> Before;
        int32_t X, Y;
        uint32_t Fill;
        int32_t Tolerance;
        std::vector<std::string> After;
    } cases[] = {
        {"a column one pixel wide", {"#.#", "#.#", "#.#", "#.#", "#.#"}, 1, 0, Red, 0,
         {"#r#", "#r#", "#r#", "#r#", "#r#"}},
        {"started on the last column runs left only", {"...#..", "...#.."}, 5, 1, Red, 0, {"...#rr", "...#rr"}},
        {"started on the top row", {"..#.", "..#.", "...."}, 0, 0, Red, 0, {"rr#r", "rr#r", "rrrr"}},
        {"diagonal neighbours are not connected", {".#", "#."}, 0, 0, Red, 0, {"r#", "#."}},
        {"a winding corridor up and down", {"......", "#####.", "......", ".#####", "......"}, 0, 4, Yellow, 0,
         {"yyyyyy", "#####y", "yyyyyy", "y#####", "yyyyyy"}},
        {"a near-white pixel within the tolerance", {".n.", "###"}, 0, 0, Red, 10, {"rrr", "###"}},
        {"a near-white pixel at tolerance 0 stays", {".n.", "###"}, 0, 0, Red, 0, {"rn.", "###"}},
        {"white on white paints nothing", {"...", "#.#"}, 0, 0, White, 0, {"...", "#.#"}},
        {"a fill colour within the tolerance of the target paints nothing", {"...", "#.#"}, 1, 1,
         Rgb(250, 250, 250), 10, {"...", "#.#"}},
        {"a start outside the picture paints nothing", {"..", ".."}, 2, 0, Red, 0, {"..", ".."}},
    };
    for (const auto &c : cases) {
        TDibGraphic p = Drawn(c.Before);
        // The target is the colour under the start point. A start outside the picture has none, so
        // white is passed there: the whole picture would match it, and only the position can stop
        // the fill.
        FloodFill(p, c.X, c.Y, p.Pixel(c.X, c.Y) == InvalidColour ? White : p.Pixel(c.X, c.Y), c.Fill, c.Tolerance);
        EXPECT_EQ(Letters(p), c.After) << c.Name;
    }
}

// The fill against a plain breadth-first search over random two-colour pictures: every
// shape of runs, gaps and pockets the span work list must not miss or overrun.
TEST(PictureOpsTest, FillMatchesABreadthFirstSearchOnRandomPictures)
{
    // The generator's sequence is fixed by the C++ standard and is reduced with a plain remainder,
    // so the 200 pictures are the same on every platform.
    std::mt19937 dice(54);
    for (int round = 0; round < 200; ++round) {
        // Sizes run from 1 to 23 by 1 to 17, which includes single rows, single columns and single
        // pixels.
        const int32_t w = 1 + int32_t(dice() % 23), h = 1 + int32_t(dice() % 17);
        TDibGraphic p(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                p.SetPixel(x, y, dice() % 100 < 40 ? Black : White);
        // The start may fall on black as well as white, so areas of both colours get filled.
        const int32_t sx = int32_t(dice() % uint32_t(w)), sy = int32_t(dice() % uint32_t(h));
        const uint32_t target = p.Pixel(sx, sy);
        std::vector<std::vector<bool>> reached(std::size_t(h), std::vector<bool>(std::size_t(w), false));
        std::queue<std::pair<int32_t, int32_t>> open;
        open.push({sx, sy});
        // A pixel is marked when it enters the queue, not when it leaves, so it is queued once
        // however many neighbours lead to it.
        reached[std::size_t(sy)][std::size_t(sx)] = true;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop();
            for (const auto &[dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int32_t nx = x + dx, ny = y + dy;
                // The bounds come first in the condition because the lookup in reached behind them
                // is unchecked.
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && !reached[std::size_t(ny)][std::size_t(nx)] &&
                    p.Pixel(nx, ny) == target) {
                    reached[std::size_t(ny)][std::size_t(nx)] = true;
                    open.push({nx, ny});
                }
            }
        }
        // Copied before the fill, which changes p itself. The reached pixels are then painted in
        // the copy to give the expected picture.
        TDibGraphic expected = p;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (reached[std::size_t(y)][std::size_t(x)])
                    expected.SetPixel(x, y, Red);
        // Red is neither of the two colours drawn, so a painted pixel can be told from an
        // untouched one.
        FloodFill(p, sx, sy, target, Red, 0);
        // Stops at the first difference. The round and the size identify the picture, since the
        // seed is fixed.
        ASSERT_EQ(Pixels(p), Pixels(expected)) << "round " << round << ", " << w << " x " << h;
    }
}

TEST(PictureOpsTest, FillOnAPaletteWhoseNearestColourIsTheTargetEnds)
{
    // Black and white only: near-white paint becomes white again, which would be found again
    // and again by the fill.
    TDibGraphic p(4, 3, ifBlackWhite);
    // One black pixel in the middle, eleven white ones around it.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            p.SetPixel(x, y, x == 1 && y == 1 ? Black : White);
    FloodFill(p, 0, 0, White, Rgb(250, 250, 250), 0);
    EXPECT_EQ(Letters(p), (std::vector<std::string>{"....", ".#..", "...."}));
    // The nearest colour to this paint is black, which differs from the target, so the same fill
    // now takes effect: the eleven white pixels turn black and join the one that already was.
    FloodFill(p, 0, 0, White, Rgb(10, 10, 10), 0);
    EXPECT_EQ(Letters(p), (std::vector<std::string>{"####", "####", "####"}));
}

// Each case marks a rectangle on the same two rows and states which pixels the pen may replace.
TEST(PictureOpsTest, HighlighterPaintsOnlyPixelsBrighterThanThePen)
{
    // Both corners belong to the rectangle: columns 1 to 2 of row 0 turn "..rm." into ".##m.".
    // Corners given in reverse order, (2, 1) to (1, 0), cover the same columns on both rows.
    const struct {
        const char *Name;
        uint32_t Pen;
        int32_t Left, Top, Right, Bottom;
        std::vector<std::string> After;
    } cases[] = {
        {"black turns everything not black", Black, 0, 0, 4, 1, {"#####", "#####"}},
        {"yellow keeps grey 128, yellow and the dark", Yellow, 0, 0, 4, 1, {"yyrmy", "#gymy"}},
        {"both edges of the rectangle included", Black, 1, 0, 2, 0, {".##m.", "#gym."}},
        {"a rectangle beyond the picture is clipped", Black, 3, -5, 40, 40, {"..r##", "#gy##"}},
        {"a rectangle dragged backwards", Black, 2, 1, 1, 0, {".##m.", "###m."}},
    };
    for (const auto &c : cases) {
        // Highlight paints into the picture it gets, so every case needs its own.
        TDibGraphic p = Drawn({"..rm.", "#gym."});
        Highlight(p, c.Left, c.Top, c.Right, c.Bottom, c.Pen);
        EXPECT_EQ(Letters(p), c.After) << c.Name;
    }
}

TEST(PictureOpsTest, BorderBlackensTheSixOuterRowsAndColumns)
{
    // With 20 by 15 pixels, six taken from each side leave 8 columns and the rows 6, 7 and 8
    // white.
    TDibGraphic p = Drawn(std::vector<std::string>(15, std::string(20, '.')));
    Border(p);
    std::vector<std::string> expected(15, std::string(20, '#'));
    for (int y = 6; y < 9; ++y)
        expected[std::size_t(y)] = "######........######";
    EXPECT_EQ(Letters(p), expected);
    // At 4 by 3 the opposite borders overlap. The whole picture turns black, and the border must
    // not write beyond it.
    TDibGraphic small = Drawn({"....", "....", "...."});
    Border(small);
    EXPECT_EQ(Letters(small), (std::vector<std::string>{"####", "####", "####"}));
}

// Positive angles turn clockwise: the left column a, d read from the bottom becomes the first row
// d, a. Angles count modulo 360, so 450 equals 90 and -90 equals 270. An angle a few thousandths
// off, such as 90.003, is still an exact quarter turn without added corners.
TEST(PictureOpsTest, QuarterTurnsArePixelPermutations)
{
    // a b c / d e f
    TDibGraphic p(3, 2);
    const uint32_t a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    const uint32_t src[2][3] = {{a, b, c}, {d, e, f}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            p.SetPixel(x, y, src[y][x]);
    // Two different resolutions show that they are carried over as they are, not exchanged
    // together with width and height.
    p.DpiX = 150;
    p.DpiY = 300;
    using Grid = std::vector<std::vector<uint32_t>>;
    const struct {
        double Angle;
        Grid Expected;
    } cases[] = {
        {90, {{d, a}, {e, b}, {f, c}}},
        {90.003, {{d, a}, {e, b}, {f, c}}},
        {450, {{d, a}, {e, b}, {f, c}}},
        {-90, {{c, f}, {b, e}, {a, d}}},
        {270, {{c, f}, {b, e}, {a, d}}},
        {180, {{f, e, d}, {c, b, a}}},
        {-180.004, {{f, e, d}, {c, b, a}}},
        {0, {{a, b, c}, {d, e, f}}},
        {360, {{a, b, c}, {d, e, f}}},
    };
    for (const auto &cs : cases) {
        TDibGraphic out;
        Rotate(p, out, cs.Angle);
        EXPECT_EQ(Pixels(out), cs.Expected) << cs.Angle;
        EXPECT_EQ(out.DpiX, 150) << cs.Angle;
        EXPECT_EQ(out.DpiY, 300) << cs.Angle;
    }
}

TEST(PictureOpsTest, QuarterTurnsOfAPictureLargerThanATile)
{
    // The sides differ and exceed those of the small cases, so an error in splitting the work into
    // blocks or in swapping the sides would show.
    const TDibGraphic p = Numbered(130, 70);
    TDibGraphic turned, back;
    Rotate(p, turned, 90);
    ASSERT_EQ(turned.Width(), 70);
    ASSERT_EQ(turned.Height(), 130);
    // Clockwise, the source pixel (x, y) lands at (height - 1 - y, x): (100, 3) goes to (66, 100).
    EXPECT_EQ(turned.Pixel(69 - 3, 100), p.Pixel(100, 3));
    // 90 and 270 degrees add up to a full turn, so the original must come back pixel for pixel.
    Rotate(turned, back, 270);
    EXPECT_EQ(Pixels(back), Pixels(p));
    // a destination of the right size that holds another picture, and the source itself
    TDibGraphic reused = Numbered(70, 130);
    Rotate(p, reused, 90);
    EXPECT_EQ(Pixels(reused), Pixels(turned));
    // Here source and destination are one object, so the turn must not overwrite pixels it has yet
    // to read.
    TDibGraphic self = p;
    Rotate(self, self, 90);
    EXPECT_EQ(Pixels(self), Pixels(turned));
}

TEST(PictureOpsTest, FreeAngleFillsTheBoundingBoxWithWhiteCorners)
{
    TDibGraphic p(10, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            p.SetPixel(x, y, Red);
    p.SetPixel(5, 5, Green);
    TDibGraphic out;
    Rotate(p, out, 45);
    // corners (0,0), (9,0), (0,9), (9,9) about (5,5) land on x -1..11 and y -2..11
    ASSERT_EQ(out.Width(), 13);
    ASSERT_EQ(out.Height(), 14);
    EXPECT_EQ(out.Pixel(0, 0), White);
    EXPECT_EQ(out.Pixel(12, 13), White);
    EXPECT_EQ(out.Pixel(6, 7), Green) << "the centre stays where it was";
    EXPECT_EQ(out.Pixel(6, 2), Red);
}

TEST(PictureOpsTest, RotationOfAPalettePictureKeepsItsIndexes)
{
    TDibGraphic p(2, 1, ifColor16);
    // White is the third entry, not the first, so corners filled with index 0 would come out black
    // and fail the last check.
    p.Palette() = {Black, Red, White, Green};
    p.Indexes()[0] = 1;
    p.Indexes()[1] = 3;
    TDibGraphic out;
    Rotate(p, out, 90);
    ASSERT_EQ(out.Format(), ifColor16);
    EXPECT_EQ(out.Palette(), p.Palette());
    // The turned picture is one pixel wide and two high. The left pixel comes first, and the
    // stored numbers are compared, not just their colours.
    EXPECT_EQ(out.Indexes()[0], 1);
    EXPECT_EQ(out.Indexes()[1], 3);
    Rotate(p, out, 30);
    EXPECT_EQ(out.Pixel(0, 0), White) << "white from the palette outside the picture";
}

// At least one column and one row must remain. Of 4 by 3 pixels, cutting 3 on the left and 2 at
// the bottom leaves a single pixel, while 2 on the left and 2 on the right leave nothing and
// throw.
TEST(PictureOpsTest, CropKeepsTheInnerPixelsOrFails)
{
    const TDibGraphic p = Numbered(4, 3);
    const struct {
        int32_t Left, Top, Right, Bottom;
        bool Fails;
    } cases[] = {
        {0, 0, 0, 0, false}, {1, 1, 1, 1, false}, {3, 0, 0, 2, false}, {4, 0, 0, 0, true},
        {0, 0, 4, 0, true},  {2, 0, 2, 0, true},  {0, 2, 0, 1, true},  {-1, 0, 0, 0, true},
        {0, 0, 0, -1, true},
    };
    for (const auto &c : cases) {
        // The destination starts with one red pixel, so a failed crop that had already touched it
        // would be noticed.
        TDibGraphic out = Drawn({"r"});
        if (c.Fails) {
            EXPECT_THAT([&] { Crop(p, out, c.Left, c.Top, c.Right, c.Bottom); },
                        testing::ThrowsMessage<EQXException>(testing::StrEq("Invalid crop parameters")))
                << c.Left << " " << c.Top << " " << c.Right << " " << c.Bottom;
            EXPECT_EQ(Letters(out), std::vector<std::string>{"r"}) << "the destination stays";
            continue;
        }
        Crop(p, out, c.Left, c.Top, c.Right, c.Bottom);
        ASSERT_EQ(out.Width(), 4 - c.Left - c.Right);
        ASSERT_EQ(out.Height(), 3 - c.Top - c.Bottom);
        for (int32_t y = 0; y < out.Height(); ++y)
            for (int32_t x = 0; x < out.Width(); ++x)
                EXPECT_EQ(out.Pixel(x, y), Rgb(uint32_t(x + c.Left), uint32_t(y + c.Top), 7));
    }
}

// Green settles the rounding: 255 × 0.587 is 149.685 and 149 is expected, so the fraction is
// dropped.
TEST(PictureOpsTest, GreyUsesTheLumaWeightsInThousandths)
{
    const struct {
        uint32_t Colour, Grey;
    } cases[] = {
        {White, 255}, {Red, 76}, {Green, 149}, {Rgb(0, 0, 255), 29}, {Black, 0}, {Rgb(10, 20, 30), 18},
    };
    for (const auto &c : cases) {
        TDibGraphic p(1, 1);
        p.SetPixel(0, 0, c.Colour);
        p.DpiX = p.DpiY = 96;
        TDibGraphic out;
        Grey(p, out);
        ASSERT_EQ(out.Format(), ifGray256);
        EXPECT_EQ(out.Indexes()[0], c.Grey) << std::hex << c.Colour;
        // The palette of the grey picture maps each index to the grey of the same value, so the
        // index and the colour must agree.
        EXPECT_EQ(out.Pixel(0, 0), Rgb(c.Grey, c.Grey, c.Grey));
        EXPECT_EQ(out.DpiX, 96);
    }
}

// One row holding every channel value 0 to 255 on red, green and blue alike.
TDibGraphic Ramp()
{
    // Column i holds the value i, so the result for an input value is read at that column.
    TDibGraphic p(256, 1);
    for (uint32_t i = 0; i < 256; ++i)
        p.SetPixel(int32_t(i), 0, Rgb(i, i, i));
    return p;
}

TEST(PictureOpsTest, GammaGoesThroughItsTable)
{
    const TDibGraphic ramp = Ramp();
    TDibGraphic out;
    Gamma(ramp, out, 1);
    EXPECT_EQ(Pixels(out), Pixels(ramp)) << "gamma 1 changes nothing";
    // The expected values follow 255 × (v/255)^(1/gamma), rounded: gamma 2 takes 64 to 127.7,
    // hence 128. The ends 0 and 255 stay where they are.
    const struct {
        double Gamma;
        uint32_t In, Out;
    } cases[] = {
        {7, 1, 116},   {7, 0, 0},     {7, 255, 255}, {100, 1, 116}, // bounded to 7
        {2, 64, 128},  {0.5, 128, 64}, {0.01, 200, 22},              // bounded to 0.1: 255 × (200/255)^10
    };
    for (const auto &c : cases) {
        Gamma(ramp, out, c.Gamma);
        EXPECT_EQ(out.Pixel(int32_t(c.In), 0), Rgb(c.Out, c.Out, c.Out)) << c.Gamma << " at " << c.In;
    }
}

TEST(PictureOpsTest, BrightnessAndContrastMoveTheLightness)
{
    const TDibGraphic ramp = Ramp();
    TDibGraphic out;
    Brightness(ramp, out, 0);
    EXPECT_EQ(Pixels(out), Pixels(ramp)) << "a shift of 0 changes nothing";
    Brightness(ramp, out, 100);
    EXPECT_EQ(out.Pixel(0, 0), White);
    Brightness(ramp, out, -250);
    EXPECT_EQ(out.Pixel(255, 0), Black) << "bounded to -100";
    TDibGraphic red(1, 1);
    // The lightness 200/510 = 0.392 rises to 0.592. At full saturation the largest channel then
    // reaches 1.0 and the others 0.184, which gives 255 and 47.
    red.SetPixel(0, 0, Rgb(200, 0, 0));
    Brightness(red, out, 20);
    EXPECT_EQ(out.Pixel(0, 0), Rgb(255, 47, 47)) << "hue kept, lightness 0.392 + 0.2";

    Contrast(ramp, out, true, 0);
    EXPECT_EQ(Pixels(out), Pixels(ramp)) << "factor 0 changes nothing";
    // The flag chooses the direction: true moves values away from the middle, false towards it.
    // The ramp is grey, so looking at green alone is enough.
    Contrast(ramp, out, true, 10);
    EXPECT_LT(GreenOf(out.Pixel(50, 0)), 50u) << "darks darker";
    EXPECT_GT(GreenOf(out.Pixel(200, 0)), 200u) << "lights lighter";
    EXPECT_EQ(GreenOf(out.Pixel(128, 0)), 128u) << "the middle nearly stays";
    Contrast(ramp, out, false, 10);
    EXPECT_GT(GreenOf(out.Pixel(50, 0)), 50u);
    EXPECT_LT(GreenOf(out.Pixel(200, 0)), 200u);
}

TEST(PictureOpsTest, HslRoundTripKeepsEveryColour)
{
    // The steps 5, 15 and 17 all divide 255, so each channel includes both of its ends. Equality
    // is exact, so the conversion must not lose even one step.
    for (uint32_t r = 0; r < 256; r += 5)
        for (uint32_t g = 0; g < 256; g += 15)
            for (uint32_t b = 0; b < 256; b += 17)
                ASSERT_EQ(HslToRgb(RgbToHsl(Rgb(r, g, b))), Rgb(r, g, b)) << r << " " << g << " " << b;
}

TEST(PictureOpsTest, ResizeGivesExactlyTheAskedSize)
{
    const TDibGraphic p = Drawn({"r.", "#g"});
    TDibGraphic out;
    // Doubling without the filter turns each source pixel into a block of 2 by 2.
    Resize(p, out, 4, 4, false);
    EXPECT_EQ(Letters(out), (std::vector<std::string>{"rr..", "rr..", "##gg", "##gg"})) << "nearest";
    Resize(Numbered(101, 51), out, 51, 26, true);
    EXPECT_EQ(out.Width(), 51);
    EXPECT_EQ(out.Height(), 26);
    // a uniform picture stays uniform at any scale: the weights of every pixel sum to one
    TDibGraphic flat(37, 23);
    for (int32_t y = 0; y < 23; ++y)
        for (int32_t x = 0; x < 37; ++x)
            flat.SetPixel(x, y, Rgb(200, 100, 3));
    // Covers strong reduction, one pixel less on each side, enlargement, and everything gathered
    // into a single pixel.
    for (const auto &[w, h] : {std::pair{5, 4}, std::pair{36, 22}, std::pair{100, 61}, std::pair{1, 1}}) {
        Resize(flat, out, w, h, true);
        ASSERT_EQ(out.Width(), w);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(out.Pixel(x, y), Rgb(200, 100, 3)) << w << " x " << h << " at " << x << "," << y;
    }
}

// The edge lies between source pixels 19 and 20, so after halving it lies between 9 and 10. The
// limits mirror each other around it: below 60 on the dark side, above 195 on the light one.
TEST(PictureOpsTest, LanczosKeepsEdgesSharperThanAnAverage)
{
    // A black-to-white step halved: the pixels beside the edge overshoot a little (the
    // filter's negative lobes) instead of blurring over several pixels.
    TDibGraphic step(40, 1);
    for (int32_t x = 0; x < 40; ++x)
        step.SetPixel(x, 0, x < 20 ? Black : White);
    TDibGraphic out;
    Resize(step, out, 20, 1, true);
    EXPECT_EQ(out.Pixel(0, 0), Black);
    EXPECT_EQ(out.Pixel(19, 0), White);
    // The computed value falls below 0 here and must be cut off, as a wrapped byte would turn up
    // as a bright pixel.
    EXPECT_EQ(RedOf(out.Pixel(8, 0)), 0u) << "clamped undershoot";
    EXPECT_EQ(RedOf(out.Pixel(11, 0)), 255u) << "clamped overshoot";
    EXPECT_LT(RedOf(out.Pixel(9, 0)), 60u);
    EXPECT_GT(RedOf(out.Pixel(10, 0)), 195u);
}

TEST(PictureOpsTest, TransformsReportProgressUpToAHundred)
{
    const TDibGraphic p = Numbered(50, 40);
    std::vector<int> seen;
    const TPictureProgress progress = [&](uint8_t percent) { seen.push_back(percent); };
    TDibGraphic out;
    // Rotation appears twice because a quarter turn and a free angle are computed differently. All
    // the calls share one callback and one destination.
    const std::vector<std::function<void()>> transforms = {
        [&] { Rotate(p, out, 90, progress); },          [&] { Rotate(p, out, 12, progress); },
        [&] { Resize(p, out, 20, 10, true, progress); }, [&] { Grey(p, out, progress); },
        [&] { Gamma(p, out, 2, progress); },             [&] { Brightness(p, out, 5, progress); },
        [&] { Contrast(p, out, true, 5, progress); },
    };
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        // The list of percentages is shared, so it is emptied before each transform.
        seen.clear();
        transforms[i]();
        // Asserted because front and back need a filled list. Repeated percentages are allowed,
        // falling ones are not.
        ASSERT_GE(seen.size(), 2u) << i;
        EXPECT_EQ(seen.front(), 0) << i;
        EXPECT_EQ(seen.back(), 100) << i;
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << i;
    }
}

} // namespace
