// RTF reading and writing speed on a report-sized document (about 5 MB of RTF:
// formatted paragraphs and tables, no pictures).
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <new>

namespace {

// Heap in use while counting, in the allocator's own sizes (what the process pays for).
bool gCounting = false;
// Net bytes since the count was last zeroed: a block freed while counting is subtracted even if it
// was allocated before, so this is a balance, not the size of the whole heap.
int64_t gLive = 0;
int64_t gPeak = 0;

// Takes +1 for a block just allocated and -1 for one about to be freed. It must run before the
// free, as malloc_usable_size needs a live block. A fall in gLive leaves gPeak as it was.
void Counted(void *p, int64_t sign)
{
    if (gCounting && p) {
        gLive += sign * static_cast<int64_t>(malloc_usable_size(p));
        gPeak = std::max(gPeak, gLive);
    }
}

}  // namespace

void *operator new(size_t n)
{
    // malloc(0) may return null, which would be taken for a lack of memory below, so an empty
    // request asks for one byte.
    void *p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    Counted(p, 1);
    return p;
}

void operator delete(void *p) noexcept
{
    Counted(p, -1);
    std::free(p);
}

// The size passed in is ignored: subtracting the usable size again cancels exactly what operator
// new added.
void operator delete(void *p, size_t) noexcept
{
    Counted(p, -1);
    std::free(p);
}

namespace {

// The size is an estimate, not a measurement: each round counts as 400 bytes, so a target of 4 MB
// (4 194 304) gives 10 486 rounds. The document ends with the empty paragraph added by the last
// round.
TWPDocument MakeDocument(size_t targetBytes)
{
    TWPDocument doc;
    doc.Fonts.push_back(TWPFont{"Times New Roman", 238, 1});
    const uint8_t red = doc.ColorNr(0xC00000);
    TWPCharAttr plain;
    plain.Size = 20;
    TWPCharAttr bold = plain;
    bold.Style = afsBold;
    TWPCharAttr italic = plain;
    italic.Style = afsItalic;
    italic.FontNr = 1;
    italic.Color = red;
    TWPParagraph *p = doc.Par(0);
    size_t n = 0;
    int i = 0;
    while (n < targetBytes) {
        p->Props.Align = i % 3 ? TWPAlign::Block : TWPAlign::Left;
        p->Props.SpaceAfter = 120;
        p->Append("Stavba \xe8. p. 1234 na pozemku parc. \xe8. 56/7 v k. \xfa. Dlouh\xe1 Ves, ", plain);
        p->Append("ocen\xecn\xe1 n\xe1kladov\xfdm zp\xf9sobem", bold);
        p->Append(" podle vyhl\xe1\x9aky \xe8. 441/2013 Sb. s koeficientem ", plain);
        p->Append("Kp = 0,95", italic);
        p->Append(", cena zji\x9at\xecn\xe1 1 234 567,- K\xe8.", plain);
        p->DefaultAttr = plain;
        // i is raised here, so a table of 12 cells follows the 10th, 20th and each further tenth
        // text paragraph.
        if (++i % 10 == 0) {
            const int32_t t = doc.NewTable("", 108, 0, 0);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 3; ++col) {
                    // Cells are paragraphs of the same list; p moves along with them, so the next
                    // text paragraph goes in after the last cell.
                    p = doc.AddParagraph(p);
                    p->HasCell = true;
                    p->Props.Flags = paprIsTable;
                    p->Cell = TWPCellDef{t, row, col, 3000 * (col + 1), 0, TWPBorder{15, 0, 10}, 0, 0};
                    p->Append(col == 0 ? "Podlahov\xe1 plocha" : "123,45 m", plain);
                    p->DefaultAttr = plain;
                }
        }
        p = doc.AddParagraph(p);
        p->Props.Flags = 0;
        n += 400;
    }
    return doc;
}

// Built on the first call and shared by both benchmarks, which call it ahead of their timed loops.
const std::string &Rtf()
{
    static const std::string rtf = [] {
        std::string r = WriteRtf(MakeDocument(4u << 20));
        // VALMERO_BENCH_RTF_OUT: keep the file for the comparison with LibreOffice.
        if (const char *out = std::getenv("VALMERO_BENCH_RTF_OUT"))
            std::ofstream(out, std::ios::binary) << r;
        return r;
    }();
    return rtf;
}

void BM_ReadRtf(benchmark::State &state)
{
    const std::string &rtf = Rtf();
    for (auto _ : state) {
        TWPDocument doc;
        ReadRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.CountParagraphs());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    // One more read, counted: the heap's peak during the read and what the document keeps.
    gLive = gPeak = 0;
    gCounting = true;
    {
        TWPDocument doc;
        ReadRtf(rtf, doc);
        // Read while doc is still alive; after the closing brace its memory would already be
        // subtracted.
        state.counters["doc_heap_mb"] = static_cast<double>(gLive) / (1 << 20);
    }
    gCounting = false;
    state.counters["peak_heap_mb"] = static_cast<double>(gPeak) / (1 << 20);
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State &state)
{
    TWPDocument doc;
    // The writer gets a document that came through the reader, not the one MakeDocument built.
    ReadRtf(Rtf(), doc);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = WriteRtf(doc);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

}  // namespace
