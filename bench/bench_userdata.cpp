// The user's own data: a text store of 5 000 texts (about 20 MB) read and saved with one
// changed text, the equipment drop-down over 10 000 entries, a diary of 10 000 entries read
// and filtered; the older program's text store of 8 MB of paragraph marks whose pieces claim
// the rest of the block (goal: about a second; taking each piece's text before its check, it
// took hours).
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

}  // namespace
