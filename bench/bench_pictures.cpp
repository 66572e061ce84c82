// The photo editor's heavy picture work on camera-sized pictures, one thread: Lanczos-3 from
// 4000 × 3000 to the 1003 × 752 of a photo page, the fill of a uniform 24-megapixel picture
// (with the memory it takes beside the picture) and a quarter turn of 24 megapixels.
// The pictures of rich texts made to hold memory: the editor's copy of each shape, what its
// pictures hold decoded (held_MB, at most 256 MB) and the time.
// bench_pictures --shape N file.rtf writes shape N, for bench_richtext --open under /usr/bin/time.
#include "BenchMain.h"
#include "JpegClaim.h"
#include "PictureOps.h"
#include "WPQtDocument.h"
#include "WPRtfReader.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>

namespace
{

// Smooth gradients with noise: neither uniform (which a filter could skip) nor random
// (which no photograph is).
TDibGraphic PhotoLike(int32_t w, int32_t h)
{
    TDibGraphic p(w, h);
    std::mt19937 dice(7);
    uint32_t *c = p.Colours();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t n = dice() % 16;
            *c++ = Rgb((uint32_t(x) * 255 / uint32_t(w) + n) & 0xFF, (uint32_t(y) * 255 / uint32_t(h) + n) & 0xFF,
                       ((uint32_t(x + y) / 16) % 2 ? 200u : 40u) + n);
        }
    return p;
}

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Lanczos4000x3000To1003x752(benchmark::State &state)
{
    const TDibGraphic source = PhotoLike(4000, 3000);
    TDibGraphic out;
    for (auto _ : state) {
        Resize(source, out, 1003, 752, true);
        benchmark::DoNotOptimize(out.Colours());
    }
}
BENCHMARK(BM_Lanczos4000x3000To1003x752)->Unit(benchmark::kMillisecond);

void BM_FillUniform24Megapixels(benchmark::State &state)
{
    TDibGraphic picture(6000, 4000);
    uint32_t colour = Rgb(200, 200, 200);
    std::fill(picture.Colours(), picture.Colours() + 6000 * 4000, colour);
    const long before = MaxRssKb();
    for (auto _ : state) {
        const uint32_t fill = colour == Rgb(200, 200, 200) ? Rgb(20, 40, 60) : Rgb(200, 200, 200);
        FloodFill(picture, 3000, 2000, colour, fill, 10);
        colour = fill;
        benchmark::DoNotOptimize(picture.Colours());
    }
    state.counters["extra_MB"] = double(MaxRssKb() - before) / 1024;
}
BENCHMARK(BM_FillUniform24Megapixels)->Unit(benchmark::kMillisecond);

void BM_Turn24MegapixelsBy90(benchmark::State &state)
{
    const TDibGraphic source = PhotoLike(6000, 4000);
    TDibGraphic out;
    Rotate(source, out, 90); // the destination's pages are touched before timing
    for (auto _ : state) {
        Rotate(source, out, 90);
        benchmark::DoNotOptimize(out.Colours());
    }
}
BENCHMARK(BM_Turn24MegapixelsBy90)->Unit(benchmark::kMillisecond);

// Shapes of pictures in a rich text that got past the bounds, each a few kilobytes of RTF:
// 0 ten progressive JPEGs claiming 5 600 × 5 600 shown 10 cm wide; 1 ten JPEGs claiming
// 5 600 × 5 600 labelled PNG, without a shown size; 2 ten claims of 20 000 × 1 650 shown on an
// A4 page; 3 a hundred pictures of some 600 bytes claiming 4 000 × 3 000, each shown a page wide.
std::string PictureShape(int shape)
{
    const auto picture = [](const char *type, const std::string &bytes, int w, int h) {
        static const char *kHex = "0123456789abcdef";
        std::string hex;
        for (const char ch : bytes)
            hex += std::string{kHex[uint8_t(ch) >> 4], kHex[uint8_t(ch) & 15]};
        const std::string goal = w ? "\\picwgoal" + std::to_string(w) + "\\pichgoal" + std::to_string(h) : "";
        return std::string("{\\pict\\") + type + goal + " " + hex + "}\\par ";
    };
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < (shape == 3 ? 100 : 10); ++i)
        rtf += shape == 0   ? picture("jpegblip", testsupport::JpegClaiming(5600, 5600), 5669, 5669)
               : shape == 1 ? picture("pngblip", testsupport::JpegClaiming(5600, 5600, false), 0, 0)
               : shape == 2 ? picture("jpegblip", testsupport::JpegClaiming(20000, 1650, false), 11906, 16838)
                            : picture("jpegblip", testsupport::JpegClaiming(4000, 3000, false), 11906, 8930);
    return rtf + "}";
}

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "bench_pictures";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

void BM_RichTextPictureShape(benchmark::State &state)
{
    EnsureApp();
    const std::string rtf = PictureShape(static_cast<int>(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        TWPDocument doc;
        ReadRtf(rtf, doc);
        QTextDocument q;
        WPToQTextDocument(doc, q);
        held = 0;
        std::set<qint64> counted; // placeholders are one image shared
        for (const auto &[ref, object] : doc.Objects) {
            const QImage image =
                q.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("wpobj:%1").arg(ref))).value<QImage>();
            if (counted.insert(image.cacheKey()).second)
                held += double(image.sizeInBytes());
        }
    }
    state.counters["rtf_KB"] = double(rtf.size()) / 1024;
    state.counters["held_MB"] = held / (1 << 20);
}
BENCHMARK(BM_RichTextPictureShape)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--shape") == 0) {
        EnsureApp();
        std::ofstream(argv[3], std::ios::binary) << PictureShape(std::atoi(argv[2]));
        return 0;
    }
    return RunBenchmarks(argc, argv);
}
