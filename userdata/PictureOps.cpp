/*
 * Stores pictures either as 24-bit colours or as palette indexes, and edits, turns, crops, scales
 * and recolours them. FloodFill, Highlight and Border paint in place; the other operations build a
 * result from a source and hand it to the destination, so the same picture may serve as both.
 * Colour changes run through MapColours and come out in true colour, which Grey then packs into
 * 256 greys. Geometry copies raw cells and keeps format and palette, except for interpolated
 * scaling, which always gives true colour. Operations that take a progress callback report through
 * TProgressSteps.
 */
#include "PictureOps.h"

#include "QXException.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

TDibGraphic::TDibGraphic(int32_t width, int32_t height, TPixelFormat format)
{
    Reshape(width, height, format);
}

// Negative sizes become 0. Just one of the two cell arrays is in use, chosen by the format.
// Resizing does not clear cells that were already there, so a reused picture holds old values
// until the caller overwrites them; a new one starts with zeros. The resolution is left as it was.
void TDibGraphic::Reshape(int32_t width, int32_t height, TPixelFormat format)
{
    FWidth = std::max(0, width);
    FHeight = std::max(0, height);
    FFormat = format;
    const std::size_t count = std::size_t(FWidth) * std::size_t(FHeight);
    FPalette.clear();
    if (format == ifTrueColor) {
        FColours.resize(count);
        FIndexes.clear();
        return;
    }
    FIndexes.resize(count);
    FColours.clear();
    // Only the grey formats get a ready palette, evenly spaced from black to white: 16 levels give
    // steps of 17 (0, 17, 34 to 255). Colour palette formats are left with an empty palette, which
    // the caller has to fill.
    const int levels = format == ifBlackWhite ? 2 : format == ifGray16 ? 16 : format == ifGray256 ? 256 : 0;
    for (int i = 0; i < levels; ++i) {
        const uint32_t v = uint32_t(i * 255 / (levels - 1));
        FPalette.push_back(Rgb(v, v, v));
    }
}

uint32_t TDibGraphic::Pixel(int32_t x, int32_t y) const
{
    // Outside the picture the answer is InvalidColour, which FloodFill uses as its bounds test and
    // ColourMatches refuses to match.
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return InvalidColour;
    const std::size_t at = std::size_t(y) * std::size_t(FWidth) + std::size_t(x);
    if (FFormat == ifTrueColor)
        return FColours[at];
    const uint8_t index = FIndexes[at];
    // An index beyond the palette reads as black; ToTrueColour and MapColours follow the same
    // rule.
    return index < FPalette.size() ? FPalette[index] : 0;
}

void TDibGraphic::SetPixel(int32_t x, int32_t y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return;
    const std::size_t at = std::size_t(y) * std::size_t(FWidth) + std::size_t(x);
    if (FFormat == ifTrueColor)
        FColours[at] = colour & 0xFFFFFF;
    else
        FIndexes[at] = NearestIndex(colour);
}

// Compares squared distances in RGB, so no root is needed. On a tie the lowest index wins, and an
// empty palette gives 0.
uint8_t TDibGraphic::NearestIndex(uint32_t colour) const
{
    uint8_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (std::size_t i = 0; i < FPalette.size() && i < 256; ++i) {
        const int64_t dr = int64_t(RedOf(FPalette[i])) - RedOf(colour);
        const int64_t dg = int64_t(GreenOf(FPalette[i])) - GreenOf(colour);
        const int64_t db = int64_t(BlueOf(FPalette[i])) - BlueOf(colour);
        const int64_t d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = uint8_t(i);
        }
    }
    return best;
}

TDibGraphic TDibGraphic::ToTrueColour() const
{
    if (FFormat == ifTrueColor)
        return *this;
    TDibGraphic result(FWidth, FHeight, ifTrueColor);
    result.DpiX = DpiX;
    result.DpiY = DpiY;
    for (std::size_t i = 0; i < FIndexes.size(); ++i)
        result.FColours[i] = FIndexes[i] < FPalette.size() ? FPalette[FIndexes[i]] : 0;
    return result;
}

namespace
{

// Reports each percent once, from 0 up to 100.
class TProgressSteps
{
  public:
    // The total is raised to at least 1 so that a picture without rows does not divide by zero in
    // Step. The callback is kept by reference and must outlive this object.
    TProgressSteps(const TPictureProgress &progress, int64_t total) : FProgress(progress), FTotal(std::max<int64_t>(1, total))
    {
        Report(0);
    }
    void Step(int64_t done) { Report(uint8_t(std::min<int64_t>(100, done * 100 / FTotal))); }
    // Completes the count when the work had no rows or never reached its last step; a 100 already
    // reported is not repeated.
    ~TProgressSteps() { Report(100); }

  private:
    void Report(uint8_t percent)
    {
        // Only a growing percentage passes. With 400 rows the callback runs on every fourth row,
        // with 10 rows it jumps by tens.
        if (FProgress && (FLast < 0 || percent > FLast)) {
            FLast = percent;
            FProgress(percent);
        }
    }
    const TPictureProgress &FProgress;
    int64_t FTotal;
    int FLast = -1;
};

// A true-colour picture whose every pixel is fn(the source's colour); a palette source
// passes its palette through fn once.
template <typename Fn>
void MapColours(const TDibGraphic &source, TDibGraphic &destination, const TPictureProgress &progress, Fn fn)
{
    TDibGraphic result(source.Width(), source.Height(), ifTrueColor);
    result.DpiX = source.DpiX;
    result.DpiY = source.DpiY;
    const std::size_t w = std::size_t(std::max(0, source.Width()));
    TProgressSteps steps(progress, source.Height());
    if (source.HasPalette()) {
        // The zeros make an index beyond the palette come out black without a test in the inner
        // loop.
        uint32_t mapped[256] = {};
        for (std::size_t i = 0; i < source.Palette().size() && i < 256; ++i)
            mapped[i] = fn(source.Palette()[i]);
        for (int32_t y = 0; y < source.Height(); ++y) {
            const uint8_t *in = source.Indexes() + std::size_t(y) * w;
            uint32_t *out = result.Colours() + std::size_t(y) * w;
            for (std::size_t x = 0; x < w; ++x)
                out[x] = mapped[in[x]];
            steps.Step(y + 1);
        }
    } else {
        for (int32_t y = 0; y < source.Height(); ++y) {
            const uint32_t *in = source.Colours() + std::size_t(y) * w;
            uint32_t *out = result.Colours() + std::size_t(y) * w;
            for (std::size_t x = 0; x < w; ++x)
                out[x] = fn(in[x]);
            steps.Step(y + 1);
        }
    }
    destination = std::move(result);
}

// Length of the RGB vector, cut to a whole number: 0 for black, 441 for white. It is not the grey
// value that Grey computes.
uint32_t Brightness(uint32_t c)
{
    const uint32_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    return uint32_t(std::sqrt(double(r * r + g * g + b * b)));
}

// The colour test with a one-entry memory: a fill over a uniform area asks about one colour
// millions of times.
class TMatcher
{
  public:
    TMatcher(uint32_t target, int32_t tolerance) : FTarget(target), FTolerance(tolerance) {}
    bool operator()(uint32_t colour)
    {
        if (colour != FLast) {
            FLast = colour;
            FLastResult = ColourMatches(colour, FTarget, FTolerance);
        }
        return FLastResult;
    }

  private:
    uint32_t FTarget;
    int32_t FTolerance;
    uint32_t FLast = InvalidColour;
    bool FLastResult = false; // the invalid colour never matches
};

// The span fill over rows of cells (colours or palette indexes): matches(cell) decides,
// paint value is written. A popped seed grows to its whole run in the row, which is
// painted; the rows above and below get one seed per run of matching cells under it.
template <typename Cell, typename Match>
void SpanFill(Cell *cells, int32_t width, int32_t height, int32_t x, int32_t y, Cell paint, Match &&matches)
{
    struct TSeed {
        int32_t X, Y;
    };
    std::vector<TSeed> work;
    work.push_back({x, y});
    while (!work.empty()) {
        const TSeed seed = work.back();
        work.pop_back();
        Cell *row = cells + std::size_t(seed.Y) * std::size_t(width);
        // The cell is tested again because another run may have painted it after this seed was
        // pushed.
        if (!matches(row[seed.X]))
            continue;
        int32_t left = seed.X, right = seed.X;
        while (left > 0 && matches(row[left - 1]))
            --left;
        while (right + 1 < width && matches(row[right + 1]))
            ++right;
        std::fill(row + left, row + right + 1, paint);
        for (const int32_t ny : {seed.Y + 1, seed.Y - 1}) {
            if (ny < 0 || ny >= height)
                continue;
            const Cell *next = cells + std::size_t(ny) * std::size_t(width);
            bool inRun = false;
            for (int32_t i = left; i <= right; ++i) {
                const bool m = matches(next[i]);
                // One seed at the start of each run is enough, as it grows both ways when popped,
                // even past left and right. Below a run over columns 0 to 6, matching cells at 2,
                // 3 and 5 give seeds at 2 and 5.
                if (m && !inRun)
                    work.push_back({i, ny});
                inRun = m;
            }
        }
    }
}

// Quarter turns as permutations, in tiles so that both pictures are walked cache-friendly.
template <typename Cell>
void TurnCells(const Cell *in, Cell *out, int32_t w, int32_t h, int quarter, TProgressSteps &steps)
{
    constexpr int32_t tile = 64;
    const int32_t outW = quarter == 2 ? w : h;
    for (int32_t ty = 0; ty < h; ty += tile) {
        const int32_t yEnd = std::min(h, ty + tile);
        for (int32_t tx = 0; tx < w; tx += tile) {
            const int32_t xEnd = std::min(w, tx + tile);
            for (int32_t y = ty; y < yEnd; ++y) {
                const Cell *src = in + std::size_t(y) * std::size_t(w);
                for (int32_t x = tx; x < xEnd; ++x) {
                    int32_t u, v;
                    if (quarter == 1) { // (x, y) to (H - 1 - y, x)
                        u = h - 1 - y;
                        v = x;
                    } else if (quarter == 2) {
                        u = w - 1 - x;
                        v = h - 1 - y;
                    } else { // 270: (x, y) to (y, W - 1 - x)
                        u = y;
                        v = w - 1 - x;
                    }
                    out[std::size_t(v) * std::size_t(outW) + std::size_t(u)] = src[x];
                }
            }
        }
        steps.Step(yEnd);
    }
}

TDibGraphic EmptyLike(const TDibGraphic &source, int32_t width, int32_t height)
{
    TDibGraphic result(width, height, source.Format());
    // The constructor made a default palette or none; the source's replaces it, so that copied
    // indexes keep their colours.
    result.Palette() = source.Palette();
    result.DpiX = source.DpiX;
    result.DpiY = source.DpiY;
    return result;
}

// Copies cell (sx, sy) of source to (dx, dy) of destination, same format.
inline void CopyCell(const TDibGraphic &source, int32_t sx, int32_t sy, TDibGraphic &destination, int32_t dx,
                     int32_t dy)
{
    const std::size_t from = std::size_t(sy) * std::size_t(source.Width()) + std::size_t(sx);
    const std::size_t to = std::size_t(dy) * std::size_t(destination.Width()) + std::size_t(dx);
    if (source.HasPalette())
        destination.Indexes()[to] = source.Indexes()[from];
    else
        destination.Colours()[to] = source.Colours()[from];
}

// ---- Lanczos-3 ----

double Sinc(double x)
{
    // The limit at zero, where the quotient below would be 0/0.
    if (x == 0)
        return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double Lanczos3(double x)
{
    x = std::fabs(x);
    // The window ends at 3. Between 1 and 2 the weight is negative, about -0.135 at 1.5, which
    // keeps edges sharp but lets sums leave the range 0 to 255; ToByte cuts them back.
    return x < 3 ? Sinc(x) * Sinc(x / 3) : 0;
}

// The taps of one output coordinate: first source index and normalised weights.
struct TTaps {
    int32_t First = 0;
    std::vector<float> Weights;
};

// Centres at (i + 0.5) × scale; the filter is widened by the reduction factor so that a
// reduction averages rather than skips.
std::vector<TTaps> LanczosTaps(int32_t sourceLength, int32_t length)
{
    std::vector<TTaps> taps(std::size_t(std::max(0, length)));
    const double scale = double(sourceLength) / length;
    const double widen = std::max(1.0, scale);
    const double support = 3 * widen;
    for (int32_t i = 0; i < length; ++i) {
        const double centre = (i + 0.5) * scale;
        // The range is first up to but not including last, clipped to the source. Halving 100
        // pixels gives scale 2 and support 6: output 10 has its centre at 21 and takes sources 15
        // to 26, while output 0 has its centre at 1 and keeps just 0 to 6.
        const int32_t first = std::max<int32_t>(0, int32_t(std::floor(centre - support + 0.5)));
        const int32_t last = std::min<int32_t>(sourceLength, int32_t(std::floor(centre + support + 0.5)));
        TTaps &t = taps[std::size_t(i)];
        t.First = first;
        double sum = 0;
        std::vector<double> w;
        for (int32_t j = first; j < last; ++j) {
            const double v = Lanczos3((j + 0.5 - centre) / widen);
            w.push_back(v);
            sum += v;
        }
        if (w.empty() || sum == 0) { // a degenerate window: the nearest pixel
            t.First = std::clamp<int32_t>(int32_t(centre), 0, sourceLength - 1);
            t.Weights = {1.0f};
            continue;
        }
        // Dividing by the sum makes the weights add up to 1, so a uniform area keeps its colour,
        // also at the borders where part of the filter is cut off.
        for (double v : w)
            t.Weights.push_back(float(v / sum));
    }
    return taps;
}

inline uint32_t ToByte(float v)
{
    const float r = std::nearbyint(v);
    return r <= 0 ? 0u : r >= 255 ? 255u : uint32_t(r);
}

// Filters in two passes, rows and then columns, so the cost per pixel grows with the sum of the
// two windows and not with their product. The source must be true colour, since its Colours are
// read directly, and the result must already have its final size in true colour.
void LanczosResize(const TDibGraphic &source, TDibGraphic &result, const TPictureProgress &progress)
{
    const int32_t sw = source.Width(), sh = source.Height();
    const int32_t dw = result.Width(), dh = result.Height();
    const std::vector<TTaps> columns = LanczosTaps(sw, dw);
    const std::vector<TTaps> rows = LanczosTaps(sh, dh);
    std::size_t window = 1;
    for (const TTaps &t : rows)
        window = std::max(window, t.Weights.size());
    // Source rows as floats (R, G, B per pixel) in a ring: an output row needs a window of
    // them and the windows move down monotonically, so each source row is converted once.
    const std::size_t rowFloats = std::size_t(sw) * 3;
    std::vector<float> ring(window * rowFloats);
    std::vector<int32_t> ringRow(window, -1);
    const auto sourceRow = [&](int32_t y) -> const float * {
        // The rows of one output window are consecutive and no more than window in number, so they
        // never share a slot. With a window of 12, rows 15 to 26 fill slots 3 to 11 and then 0 to
        // 2.
        const std::size_t slot = std::size_t(y) % window;
        float *row = ring.data() + slot * rowFloats;
        if (ringRow[slot] != y) {
            ringRow[slot] = y;
            const uint32_t *in = source.Colours() + std::size_t(y) * std::size_t(sw);
            for (int32_t x = 0; x < sw; ++x) {
                row[3 * x] = float(RedOf(in[x]));
                row[3 * x + 1] = float(GreenOf(in[x]));
                row[3 * x + 2] = float(BlueOf(in[x]));
            }
        }
        return row;
    };
    std::vector<float> line(rowFloats);
    TProgressSteps steps(progress, dh);
    for (int32_t y = 0; y < dh; ++y) {
        // vertical first: the inner loop runs along a whole row and vectorises
        const TTaps &rt = rows[std::size_t(y)];
        // The line is as wide as the source and gathers the weighted source rows, so it has to
        // start from zero for each output row.
        std::fill(line.begin(), line.end(), 0.0f);
        for (std::size_t k = 0; k < rt.Weights.size(); ++k) {
            const float *in = sourceRow(rt.First + int32_t(k));
            const float wk = rt.Weights[k];
            float *acc = line.data();
            for (std::size_t i = 0; i < rowFloats; ++i)
                acc[i] += wk * in[i];
        }
        uint32_t *out = result.Colours() + std::size_t(y) * std::size_t(dw);
        for (int32_t x = 0; x < dw; ++x) {
            const TTaps &ct = columns[std::size_t(x)];
            const float *in = line.data() + std::size_t(ct.First) * 3;
            float r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < ct.Weights.size(); ++k) {
                const float wk = ct.Weights[k];
                r += wk * in[3 * k];
                g += wk * in[3 * k + 1];
                b += wk * in[3 * k + 2];
            }
            out[x] = Rgb(ToByte(r), ToByte(g), ToByte(b));
        }
        steps.Step(y + 1);
    }
}

// Gives one channel from a hue measured in turns. The value climbs from p to q in the first sixth,
// stays at q until one half, falls back by two thirds and then rests at p. The first two tests
// wrap the third of a turn that HslToRgb adds or subtracts.
double HueToRgb(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

uint32_t Channel(double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

} // namespace

// Not symmetric: the first argument is the colour under test. It matches when every channel is
// less than tolerance away from the reference's mean, or at most tolerance away from the
// reference's own channel. For reference (200, 100, 0) and tolerance 10 the mean is 100, so (105,
// 95, 100) matches by the first test and (195, 105, 8) by the second. Tolerance 0 leaves exact
// equality.
bool ColourMatches(uint32_t pixel, uint32_t reference, int32_t tolerance)
{
    if (pixel == InvalidColour)
        return false;
    const int32_t rp = int32_t(RedOf(pixel)), gp = int32_t(GreenOf(pixel)), bp = int32_t(BlueOf(pixel));
    const int32_t rr = int32_t(RedOf(reference)), gr = int32_t(GreenOf(reference)), br = int32_t(BlueOf(reference));
    const int32_t d = (rr + gr + br) / 3;
    if (std::abs(rp - d) < tolerance && std::abs(gp - d) < tolerance && std::abs(bp - d) < tolerance)
        return true;
    return std::abs(rp - rr) <= tolerance && std::abs(gp - gr) <= tolerance && std::abs(bp - br) <= tolerance;
}

void FloodFill(TDibGraphic &picture, int32_t x, int32_t y, uint32_t target, uint32_t fill, int32_t tolerance)
{
    // A fill colour that itself matches would never end the span fill, so such a call changes
    // nothing; neither does a start outside the picture. The target is given by the caller, so a
    // start pixel that does not match it also leaves the picture alone.
    if (ColourMatches(fill, target, tolerance) || picture.Pixel(x, y) == InvalidColour)
        return;
    if (picture.HasPalette()) {
        // A palette picture is painted with its nearest colour, which must not match either,
        // or the fill would find its own paint again.
        const uint8_t paint = picture.NearestIndex(fill);
        if (paint < picture.Palette().size() && ColourMatches(picture.Palette()[paint], target, tolerance))
            return;
        // Deciding once per palette entry turns the test of each cell into a table lookup. Indexes
        // beyond the palette stay false and stop the fill.
        bool matching[256] = {};
        for (std::size_t i = 0; i < picture.Palette().size() && i < 256; ++i)
            matching[i] = ColourMatches(picture.Palette()[i], target, tolerance);
        SpanFill(picture.Indexes(), picture.Width(), picture.Height(), x, y, paint,
                 [&](uint8_t index) { return matching[index]; });
        return;
    }
    TMatcher matches(target, tolerance);
    SpanFill(picture.Colours(), picture.Width(), picture.Height(), x, y, fill & 0xFFFFFF, matches);
}

// Takes the corners in any order, both included, and clips them to the picture; a rectangle wholly
// outside leaves the loops empty. Only pixels brighter than the pen are replaced, so dark writing
// stays readable: a yellow pen (255, 255, 0) has brightness 360, white paper at 441 turns yellow
// and black ink at 0 remains.
void Highlight(TDibGraphic &picture, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pen)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.Width() - 1);
    bottom = std::min(bottom, picture.Height() - 1);
    const uint32_t penBrightness = Brightness(pen);
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            if (Brightness(picture.Pixel(x, y)) > penBrightness)
                picture.SetPixel(x, y, pen);
}

void Border(TDibGraphic &picture)
{
    const int32_t w = picture.Width(), h = picture.Height();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (x < PictureBorderWidth || y < PictureBorderWidth || x >= w - PictureBorderWidth || y >= h - PictureBorderWidth)
                picture.SetPixel(x, y, 0);
}

namespace
{

// The angle as a turn takes it: within 0.005 of a whole degree, that degree in 0 to 359.
double TurnDegrees(double angle)
{
    // Snapping removes small errors of the input so that the exact quarter turns are found: 89.996
    // becomes 90 and -90 becomes 270. An angle such as 12.34 is returned in thousandths and not
    // brought into 0 to 359, which sine and cosine do not need.
    const double degrees = std::round(angle * 1000) / 1000;
    const double whole = std::round(degrees);
    if (std::fabs(degrees - whole) > 0.005)
        return degrees;
    const int32_t d = int32_t(std::fmod(whole, 360.0));
    return d < 0 ? d + 360 : d;
}

bool QuarterTurn(double degrees)
{
    return degrees == std::floor(degrees) && int32_t(degrees) % 90 == 0;
}

// Where the corners of a w × h picture turned about its centre land.
struct TTurnBox {
    // The inverted start values let the first corner set all four bounds. Rotate unpacks the
    // fields by position, so their order must not change.
    int32_t MinX = INT32_MAX, MaxX = INT32_MIN, MinY = INT32_MAX, MaxY = INT32_MIN;
};

TTurnBox TurnBox(int32_t w, int32_t h, double c, double s)
{
    const int32_t cx = w / 2, cy = h / 2;
    TTurnBox box;
    for (const auto &[px, py] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
        const double dx = px - cx, dy = py - cy;
        // With y pointing down this turns clockwise, as TurnCells does. For 101 × 101 at 45
        // degrees the corners reach from -21 to 121 on both axes, so the result is 143 × 143.
        const int32_t x = int32_t(std::floor(cx + dx * c - dy * s + 0.5));
        const int32_t y = int32_t(std::floor(cy + dx * s + dy * c + 0.5));
        box.MinX = std::min(box.MinX, x);
        box.MaxX = std::max(box.MaxX, x);
        box.MinY = std::min(box.MinY, y);
        box.MaxY = std::max(box.MaxY, y);
    }
    return box;
}

} // namespace

// Uses the same angle rounding and the same box as Rotate, so the size told here is the size of
// the turned picture. A change in one has to be made in the other.
void RotatedSize(int32_t w, int32_t h, double angle, int32_t &width, int32_t &height)
{
    const double degrees = TurnDegrees(angle);
    if (QuarterTurn(degrees)) {
        const bool across = int32_t(degrees) / 90 % 2 == 1;
        width = across ? h : w;
        height = across ? w : h;
        return;
    }
    const double radians = degrees * std::numbers::pi / 180;
    const TTurnBox box = TurnBox(w, h, std::cos(radians), std::sin(radians));
    width = box.MaxX - box.MinX + 1;
    height = box.MaxY - box.MinY + 1;
}

void Rotate(const TDibGraphic &source, TDibGraphic &destination, double angle, const TPictureProgress &progress)
{
    const int32_t w = source.Width(), h = source.Height();
    const double degrees = TurnDegrees(angle);
    if (QuarterTurn(degrees)) {
        const int quarter = int32_t(degrees) / 90;
        if (quarter == 0) {
            destination = source;
            // Reports 0 and 100 at once: the object is created and destroyed with nothing between.
            TProgressSteps done(progress, 1);
            return;
        }
        // Every cell is written, so the destination's storage is reused as it is: a fresh
        // picture of 24 megapixels costs more in page faults than the turn itself.
        TDibGraphic own;
        // Turning in place would overwrite cells still to be read, so a picture that is its own
        // destination gets separate storage.
        TDibGraphic &result = &destination == &source ? own : destination;
        result.Reshape(quarter == 2 ? w : h, quarter == 2 ? h : w, source.Format());
        // Must follow Reshape, which has just reset the palette.
        result.Palette() = source.Palette();
        result.DpiX = source.DpiX;
        result.DpiY = source.DpiY;
        TProgressSteps steps(progress, h);
        if (source.HasPalette())
            TurnCells(source.Indexes(), result.Indexes(), w, h, quarter, steps);
        else
            TurnCells(source.Colours(), result.Colours(), w, h, quarter, steps);
        if (&result == &own)
            destination = std::move(own);
        return;
    }
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    const int32_t cx = w / 2, cy = h / 2;
    const auto [minX, maxX, minY, maxY] = TurnBox(w, h, c, s);
    TDibGraphic result = EmptyLike(source, maxX - minX + 1, maxY - minY + 1);
    // The corners uncovered by the turn are filled with white, or with the palette's nearest
    // entry.
    const uint8_t whiteIndex = source.HasPalette() ? source.NearestIndex(Rgb(255, 255, 255)) : 0;
    TProgressSteps steps(progress, result.Height());
    for (int32_t v = 0; v < result.Height(); ++v) {
        const double dy = v + minY - cy;
        for (int32_t u = 0; u < result.Width(); ++u) {
            const double dx = u + minX - cx;
            // Works backwards: each output pixel is turned by the opposite angle (the signs of s
            // are swapped against TurnBox) to find its nearest source pixel. Going forwards,
            // rounding would leave holes in the result.
            const int32_t sx = int32_t(std::floor(cx + dx * c + dy * s + 0.5));
            const int32_t sy = int32_t(std::floor(cy - dx * s + dy * c + 0.5));
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                CopyCell(source, sx, sy, result, u, v);
            else if (result.HasPalette())
                result.Indexes()[std::size_t(v) * std::size_t(result.Width()) + std::size_t(u)] = whiteIndex;
            else
                result.Colours()[std::size_t(v) * std::size_t(result.Width()) + std::size_t(u)] = Rgb(255, 255, 255);
        }
        steps.Step(v + 1);
    }
    destination = std::move(result);
}

void Crop(const TDibGraphic &source, TDibGraphic &destination, int32_t left, int32_t top, int32_t right,
          int32_t bottom)
{
    // The four numbers are margins to cut off, not corners: width 100 with left 10 and right 20
    // keeps columns 10 to 79. 64 bits keep the subtraction from overflowing with large margins. At
    // least one pixel must remain, so left 50 with right 50 throws, as does an empty source, and
    // the destination is then untouched.
    const int64_t w = source.Width(), h = source.Height();
    // A negative margin would read outside the picture: refused like an empty result.
    if (left < 0 || top < 0 || right < 0 || bottom < 0 || top >= h - bottom || left >= w - right)
        throw EQXException("Invalid crop parameters");
    TDibGraphic result = EmptyLike(source, int32_t(w - left - right), int32_t(h - top - bottom));
    for (int32_t y = 0; y < result.Height(); ++y)
        for (int32_t x = 0; x < result.Width(); ++x)
            CopyCell(source, x + left, y + top, result, x, y);
    destination = std::move(result);
}

void Resize(const TDibGraphic &source, TDibGraphic &destination, int32_t width, int32_t height, bool interpolate,
            const TPictureProgress &progress)
{
    width = std::max(0, width);
    height = std::max(0, height);
    // Handled first, since a source without pixels has nothing to sample. The result has the asked
    // size, the source's format and zero cells, even with interpolation on, and no progress is
    // reported.
    if (source.IsEmpty() || width == 0 || height == 0) {
        destination = EmptyLike(source, width, height);
        return;
    }
    if (interpolate) {
        // Blended colours are rarely in a palette, so the interpolated result is true colour
        // whatever the source was.
        TDibGraphic result(width, height, ifTrueColor);
        result.DpiX = source.DpiX;
        result.DpiY = source.DpiY;
        if (source.HasPalette())
            LanczosResize(source.ToTrueColour(), result, progress);
        else
            LanczosResize(source, result, progress);
        destination = std::move(result);
        return;
    }
    TDibGraphic result = EmptyLike(source, width, height);
    const double sx = double(source.Width()) / width, sy = double(source.Height()) / height;
    TProgressSteps steps(progress, height);
    for (int32_t y = 0; y < height; ++y) {
        // Samples at the middle of each output pixel: from 4 rows to 2, outputs 0 and 1 take rows
        // 1 and 3. The minimum guards the last row against rounding.
        const int32_t from = std::min(source.Height() - 1, int32_t((y + 0.5) * sy));
        for (int32_t x = 0; x < width; ++x)
            CopyCell(source, std::min(source.Width() - 1, int32_t((x + 0.5) * sx)), from, result, x, y);
        steps.Step(y + 1);
    }
    destination = std::move(result);
}

void Grey(const TDibGraphic &source, TDibGraphic &destination, const TPictureProgress &progress)
{
    TDibGraphic colours;
    MapColours(source, colours, progress, [](uint32_t c) {
        // Returns the grey as a plain number in the low byte, not as an RGB colour, so that the
        // loop below can store it directly as an index; in the 256-grey palette index and level
        // are equal. Pure red gives 299 × 255 / 1000 = 76.
        return std::min<uint32_t>(255, (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c)) / 1000);
    });
    TDibGraphic result(source.Width(), source.Height(), ifGray256);
    result.DpiX = source.DpiX;
    result.DpiY = source.DpiY;
    const std::size_t count = std::size_t(source.Width()) * std::size_t(source.Height());
    for (std::size_t i = 0; i < count; ++i)
        result.Indexes()[i] = uint8_t(colours.Colours()[i]);
    destination = std::move(result);
}

void Gamma(const TDibGraphic &source, TDibGraphic &destination, double gamma, const TPictureProgress &progress)
{
    // The clamp keeps 1 / gamma finite and positive. Above 1 the middle tones get lighter: with
    // gamma 2, 128 becomes 181. Black and white stay fixed, and gamma 1 changes nothing.
    gamma = std::clamp(gamma, 0.1, 7.0);
    uint32_t table[256] = {};
    for (int i = 1; i < 256; ++i)
        table[i] = uint32_t(std::lround(255 * std::pow(i / 255.0, 1 / gamma)));
    MapColours(source, destination, progress,
               [&](uint32_t c) { return Rgb(table[RedOf(c)], table[GreenOf(c)], table[BlueOf(c)]); });
}

THsl RgbToHsl(uint32_t colour)
{
    const double r = RedOf(colour) / 255.0, g = GreenOf(colour) / 255.0, b = BlueOf(colour) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    THsl hsl;
    hsl.L = (max + min) / 2;
    // For greys the hue is undefined and the divisions by d below would fail, so H and S keep the
    // defaults of THsl.
    if (max == min)
        return hsl;
    const double d = max - min;
    hsl.S = hsl.L > 0.5 ? d / (2 - max - min) : d / (max + min);
    // Each strongest channel owns a range of sixths around 0, 2 or 4. The added 6 keeps hues
    // between magenta and red from going negative: (255, 0, 255) gives -1 + 6 = 5, which is 5/6 of
    // a turn.
    if (max == r)
        hsl.H = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        hsl.H = (b - r) / d + 2;
    else
        hsl.H = (r - g) / d + 4;
    hsl.H /= 6;
    return hsl;
}

uint32_t HslToRgb(const THsl &hsl)
{
    if (hsl.S == 0) {
        const uint32_t v = Channel(hsl.L);
        return Rgb(v, v, v);
    }
    // q is the highest channel value and p the lowest, with L as their mean. Pure red (H 0, S 1, L
    // 0.5) gives q = 1 and p = 0; its red channel, a third of a turn ahead, lands on q, and the
    // other two on p.
    const double q = hsl.L < 0.5 ? hsl.L * (1 + hsl.S) : hsl.L + hsl.S - hsl.L * hsl.S;
    const double p = 2 * hsl.L - q;
    return Rgb(Channel(HueToRgb(p, q, hsl.H + 1.0 / 3)), Channel(HueToRgb(p, q, hsl.H)),
               Channel(HueToRgb(p, q, hsl.H - 1.0 / 3)));
}

void Brightness(const TDibGraphic &source, TDibGraphic &destination, double percent, const TPictureProgress &progress)
{
    // The shift is added to the lightness, not multiplied: L 0.4 with 20 percent becomes 0.6. So
    // 100 makes every pixel white and -100 makes every pixel black.
    const double shift = std::clamp(percent, -100.0, 100.0) / 100;
    MapColours(source, destination, progress, [&](uint32_t c) {
        THsl hsl = RgbToHsl(c);
        hsl.L = std::clamp(hsl.L + shift, 0.0, 1.0);
        return HslToRgb(hsl);
    });
}

void Contrast(const TDibGraphic &source, TDibGraphic &destination, bool increase, int32_t factor,
              const TPictureProgress &progress)
{
    double k = std::clamp(factor, 0, 100) / 5.0;
    if (!increase)
        k = -k;
    MapColours(source, destination, progress, [&](uint32_t c) {
        THsl hsl = RgbToHsl(c);
        // An S-shaped curve through 0, 0.5 and 1, which therefore stay fixed. The lightness moves
        // towards it, or away from it when k is negative: L 0.75 has curve value 0.854, so factor
        // 10 (k = 2) gives 0.854 when increasing and 0.646 when decreasing. Larger factors
        // overshoot the curve, hence the clamp.
        const double curve = (1 + std::sin(std::numbers::pi * (hsl.L - 0.5))) / 2;
        hsl.L = std::clamp(hsl.L + (curve - hsl.L) * k * 0.5, 0.0, 1.0);
        return HslToRgb(hsl);
    });
}
