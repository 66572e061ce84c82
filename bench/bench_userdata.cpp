// The user's own data: a text store of 5 000 texts (about 20 MB) read and saved with one
// changed text, the equipment drop-down over 10 000 entries, a diary of 10 000 entries read
// and filtered; the older program's text store of 8 MB of paragraph marks whose pieces claim
// the rest of the block (goal: about a second; taking each piece's text before its check, it
// took hours); of tries whose first pieces check and overlap, their next pieces running past
// the block (kept text grew with the square of the tries: 320 KB took 4.9 GB and 108 s) or
// failing their check (copies grew so: 64 MB took some ten minutes); and of text with
// diacritics that the conversion makes five times as large (11 MB of file wrote a 302 MB
// store). Counters: the file, the texts' RTF and the growth of the peak resident memory.
#include "Diary.h"
#include "EquipmentCatalogue.h"
#include "OldTextStore.h"
#include "TextStore.h"

#include "Cp1250.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of its own for the run, removed at exit.
const std::string &Folder()
{
    static const struct TFolder {
        TFolder() : Path((fs::temp_directory_path() / ("valmero-bench-" + std::to_string(getpid()))).string())
        {
            fs::create_directories(Path);
        }
        ~TFolder() { fs::remove_all(Path); }
        std::string Path;
    } folder;
    return folder.Path;
}

const std::string &StoreFolder()
{
    static const std::string dir = [] {
        const std::string d = Folder() + "/store";
        fs::create_directories(d);
        TZasobnikTextu store;
        store.Load(std::string(), d);
        const std::string body = "{\\rtf1\\ansi " + std::string(4000, 'x') + "\\par}";
        for (int i = 0; i < 5000; ++i) {
            TZasobnikTextuItem item;
            item.Name = "Text " + std::to_string(i);
            item.Shortcut = "t" + std::to_string(i);
            item.Category = static_cast<uint16_t>(i % 20);
            item.Body = body;
            store.AddText(item);
        }
        store.Save();
        return d;
    }();
    return dir;
}

void BM_TextStoreLoadIndex(benchmark::State &state)
{
    const std::string dir = StoreFolder();
    for (auto _ : state) {
        TZasobnikTextu store;
        store.Load(std::string(), dir);
        benchmark::DoNotOptimize(store.Count());
    }
}
BENCHMARK(BM_TextStoreLoadIndex)->Unit(benchmark::kMillisecond);

void BM_TextStoreSaveOneChangedText(benchmark::State &state)
{
    const std::string dir = StoreFolder();
    TZasobnikTextu store;
    store.Load(std::string(), dir);
    int i = 0;
    for (auto _ : state) {
        const int n = i++;
        store.SetBody(n % 5000, "{\\rtf1 zmena " + std::to_string(n) + "\\par}");
        if (!store.Save())
            state.SkipWithError("the store was not saved");
    }
}
BENCHMARK(BM_TextStoreSaveOneChangedText)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EquipmentChoices(benchmark::State &state)
{
    static TEditorVybaveni catalogue;
    if (catalogue.GetCount(0) == 0)
        for (int i = 0; i < 10000; ++i) {
            TQXDataObject *e = TQXDataClassObject::CreateDCO(EditorItemClass());
            e->SetString("Nazev", ("Prvek " + std::to_string(i)).c_str());
            e->SetByte("Typ", static_cast<uint8_t>(i % 3));
            e->SetByte("Konstrukce", 1);
            catalogue.InsertItem(e, 0);
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue.Choices(5, 0, 1, 2));
}
BENCHMARK(BM_EquipmentChoices)->Unit(benchmark::kMicrosecond);

void BM_DiaryLoadAndFilter(benchmark::State &state)
{
    const std::string dir = Folder() + "/diary";
    fs::create_directories(dir);
    {
        TZnaleckyDenik diary(dir);
        if (diary.Entries().GetSize() == 0)
            for (int i = 0; i < 10000; ++i) {
                TQXDataObject *e = TQXDataClassObject::CreateDCO(DiaryEntryClass());
                e->SetString("Číslo odhadu"_cz, (std::to_string(i) + "/2007").c_str());
                e->SetString("Datum provedení"_cz, ("1." + std::to_string(1 + i % 12) + ".2007").c_str());
                e->GetDataObject("Objednatel")->SetString("Prijmeni", "Novak");
                diary.AddEntry(e);
            }
    }
    TDiaryFilter filter;
    filter.DateMode = 2;
    filter.From = "1.3.2007";
    filter.To = "30.6.2007";
    for (auto _ : state) {
        TZnaleckyDenik diary(dir, filter);
        benchmark::DoNotOptimize(diary.Filtered().GetSize());
    }
}
BENCHMARK(BM_DiaryLoadAndFilter)->Unit(benchmark::kMillisecond);

std::string Le(uint32_t v, size_t width)
{
    std::string out;
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// A "val.gcl" of one text whose one block of the old editor's paragraphs holds data.
std::string OldStoreOf(const std::string &data)
{
    const std::string head = std::string("Generalized Clipboard File\x1A") + Le(1, 2) + Le(0, 4) + Le(1, 4);
    const std::string entry = Le(0, 1) + Le(3, 2);
    const auto body = static_cast<uint32_t>(head.size() + entry.size() + 4);
    const std::string kind = "Rich_text_data";
    return head + entry + Le(body, 4) + Le(0, 4) + Le(1, 4) + Le(1, 1) + "U" + Le(1, 2) +
           Le(static_cast<uint32_t>(kind.size()), 1) + kind + Le(static_cast<uint32_t>(data.size()), 4) + data;
}

const std::string kMark = "\xFF\xFF\xFF\xFF";

// Marks every 12 bytes, each with a length to the block's end and a first piece that claims
// all of it up to a check that fails there.
std::string ClaimingMarks(size_t bytes)
{
    std::string data;
    const size_t count = bytes / 12;
    for (size_t i = 0; i < count; ++i) {
        const size_t end = count * 12;
        const auto length = static_cast<uint32_t>(std::min<size_t>(end - (12 * i + 4), 0xFE00));
        data += std::string("\x00\x00", 2) + Le(length, 2) + kMark + Le(static_cast<uint32_t>(end - 12 * i - 8), 4);
    }
    return data;
}

void BM_OldTextStoreOfMisleadingParagraphs(benchmark::State &state)
{
    const std::string file = OldStoreOf(ClaimingMarks(8u << 20));
    for (auto _ : state) {
        std::vector<TOldText> texts;
        if (ParseOldTextStore(file, texts) != TOldTextStoreRead::Texts)
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(texts.size());
    }
    state.counters["MB"] = static_cast<double>(file.size()) / (1 << 20);
}
BENCHMARK(BM_OldTextStoreOfMisleadingParagraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Tries of 12 bytes whose first pieces end in a row of regions after them, the first try's
// last, each covering the marks of the tries after it: the check of the piece ending at a
// region stands in the four bytes before it. secondFails: each region is a piece of 20 bytes
// whose check is another; otherwise a region is that check alone, and the next piece runs past
// the block.
std::string OverlappingTries(size_t bytes, bool secondFails)
{
    const size_t step = secondFails ? 20 : 4;
    const size_t count = bytes / (12 + step);
    const size_t row = count * 12;
    // the size of the first piece of the try that ends at region r (none past the last)
    const auto size = [&](size_t r) {
        return r < count ? static_cast<uint32_t>(row + 4 + step * r - (12 * (count - 1 - r) + 8)) : 0u;
    };
    std::string data;
    data.reserve(row + 4 + step * count);
    for (size_t i = 0; i < count; ++i)
        data += std::string("\x00\x00", 2) + Le(0x7FF0, 2) + kMark + Le(size(count - 1 - i), 4);
    data += Le(size(0), 4);
    for (size_t r = 0; r < count; ++r)
        data += (secondFails ? Le(20, 4) + std::string(12, 'n') : std::string()) + Le(size(r + 1), 4);
    return data;
}

void OldStoreBench(benchmark::State &state, const std::string &file)
{
    const long before = MaxRssKb();
    double rtf = 0;
    bool refused = false;
    for (auto _ : state) {
        std::vector<TOldText> texts;
        refused = ParseOldTextStore(file, texts) != TOldTextStoreRead::Texts;
        rtf = 0;
        for (const TOldText &t : texts)
            rtf += double(t.Rtf.size());
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
    state.counters["rtf_MB"] = rtf / (1 << 20);
    state.counters["refused"] = refused;
    state.counters["peak_growth_MB"] = double(MaxRssKb() - before) / 1024;
}

void BM_OldTextStoreOfOverlappingTries(benchmark::State &state)
{
    OldStoreBench(state, OldStoreOf(OverlappingTries(size_t(state.range(0)) << 10, false)));
}
BENCHMARK(BM_OldTextStoreOfOverlappingTries)->Arg(80)->Arg(160)->Arg(320)->Arg(60 << 10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OldTextStoreOfOverlappingTriesWhoseSecondPiecesFail(benchmark::State &state)
{
    OldStoreBench(state, OldStoreOf(OverlappingTries(size_t(state.range(0)) << 10, true)));
}
BENCHMARK(BM_OldTextStoreOfOverlappingTriesWhoseSecondPiecesFail)
    ->Arg(2560)
    ->Arg(60 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 11 MB of "č" in "String_data" blocks of a section whose texts go to six categories: 64 MB of
// text, some 600 MB of RTF; refused.
void BM_OldTextStoreOfTextTheConversionMultiplies(benchmark::State &state)
{
    const std::string head = std::string("Generalized Clipboard File\x1A") + Le(1, 2) + Le(0, 4) + Le(1, 4);
    const std::string name = "HLAVNI_STAVBY178";
    const std::string entry = Le(static_cast<uint32_t>(name.size() + 1), 1) + Le(static_cast<uint32_t>(name.size()), 1) + name;
    const auto bodyAt = static_cast<uint32_t>(head.size() + entry.size() + 4);
    constexpr uint32_t kBlocks = 170;
    std::string file = head + entry + Le(bodyAt, 4) + Le(0, 4) + Le(1, 4) + Le(1, 1) + "t" + Le(kBlocks, 2);
    const std::string kind = "String_data";
    for (uint32_t b = 0; b < kBlocks; ++b)
        file += Le(static_cast<uint32_t>(kind.size()), 1) + kind + Le(0, 4) + Le(65535, 2) + std::string(65535, '\xE8');
    OldStoreBench(state, file);
}
BENCHMARK(BM_OldTextStoreOfTextTheConversionMultiplies)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
