// The bank's identification file of 20 ownership sheets with 200 parcels each: reading it
// from memory and replacing a document's sheets by it, the lexicon and the K5 class asked
// once per sheet (goal: under 100 ms). And a sheet at the limits, 65 535 buildings and as many
// units, each unit on a building far from it in the list (goal: seconds; pairwise linking
// took minutes); the same with building ids made to share one value of the library's string
// hash (goal: as the plain ids; a hash table took 15 to 22 s).
#include "BankReview.h"
#include "Cp1250.h"
#include "HashCollisions.h"
#include "IdentificationImport.h"
#include "Posudek.h"
#include "Rules.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string IdentificationFile()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><IdentifikaceNemovitosti><ListyVlastnictvi>";
    for (int s = 0; s < 20; ++s) {
        xml += "<ListVlastnictvi><CisloLV>" + std::to_string(1000 + s) + "</CisloLV><KodKU>727121</KodKU><Pozemky>";
        for (int p = 0; p < 200; ++p)
            xml += "<Pozemek><IdKN>" + std::to_string(s * 1000 + p) + "</IdKN><PCKmen>" + std::to_string(p + 1) +
                   "</PCKmen><PCPoddeleni>" + std::to_string(p % 7) +
                   "</PCPoddeleni><Vymera>512</Vymera><CislovaniCode>2</CislovaniCode>"
                   "<PuvodParcelyCode>3</PuvodParcelyCode></Pozemek>";
        xml += "</Pozemky></ListVlastnictvi>";
    }
    return xml + "</ListyVlastnictvi></IdentifikaceNemovitosti>";
}

// Reads the file and replaces a document's sheets by it, once per iteration.
void ImportEachTime(benchmark::State &state, const std::string &file)
{
#ifdef VALMERO_BENCH_DATA_DIR
    setenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR, 0);
#endif
    RegisterRules();
    auto review = std::make_unique<TQXReview>(GetBQReview());
    for (auto _ : state) {
        TBQIdentification identification;
        if (!ReadBQIdentification(file, identification).IsEmpty())
            state.SkipWithError("the file was refused");
        ImportBQIdentification(*review, identification);
    }
}

void BM_ImportIdentification(benchmark::State &state)
{
    ImportEachTime(state, IdentificationFile());
}
BENCHMARK(BM_ImportIdentification)->Unit(benchmark::kMillisecond);

// A sheet of 65 535 buildings and as many units; ids gives the building ids (plain ones when
// empty), each unit stands on the building at the other end of the list.
std::string SheetAtTheLimits(const std::vector<std::string> &ids = {})
{
    constexpr int kCount = 65535;
    auto id = [&ids](int b) { return ids.empty() ? "B" + std::to_string(b) : QXToUtf8(TQXString(ids[b].c_str())); };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><IdentifikaceNemovitosti><ListyVlastnictvi>"
                      "<ListVlastnictvi><CisloLV>1000</CisloLV><KodKU>727121</KodKU><Stavby>";
    for (int b = 0; b < kCount; ++b)
        xml += "<Stavba><IdKN>" + id(b) + "</IdKN><CP>" + std::to_string(b + 1) +
               "</CP><TypStavbyCode>1</TypStavbyCode></Stavba>";
    xml += "</Stavby><Jednotky>";
    for (int u = 0; u < kCount; ++u)
        xml += "<Jednotka><IdStavba>" + id(kCount - 1 - u) + "</IdStavba><CisloJednotky>" + std::to_string(u + 1) +
               "</CisloJednotky><Podil1>1</Podil1><Podil2>2</Podil2></Jednotka>";
    return xml + "</Jednotky></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>";
}

void BM_ImportIdentificationAtTheLimits(benchmark::State &state)
{
    const std::string file = SheetAtTheLimits();
    ImportEachTime(state, file);
    state.counters["MB"] = static_cast<double>(file.size()) / (1 << 20);
}
BENCHMARK(BM_ImportIdentificationAtTheLimits)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportIdentificationOfCollidingIds(benchmark::State &state)
{
    const std::vector<std::string> ids = testsupport::CollidingTexts(65535, testsupport::XmlWindows1250Bytes());
    if (ids.size() != 65535) {
        state.SkipWithError("no colliding ids for this library's hash");
        return;
    }
    ImportEachTime(state, SheetAtTheLimits(ids));
}
BENCHMARK(BM_ImportIdentificationOfCollidingIds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
