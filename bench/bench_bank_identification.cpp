// The bank's identification file of 20 ownership sheets with 200 parcels each: reading it
// from memory and replacing a document's sheets by it, the lexicon and the K5 class asked
// once per sheet (goal: under 100 ms).
#include "BankReview.h"
#include "IdentificationImport.h"
#include "Posudek.h"
#include "Rules.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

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

void BM_ImportIdentification(benchmark::State &state)
{
#ifdef VALMERO_BENCH_DATA_DIR
    setenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR, 0);
#endif
    RegisterRules();
    const std::string file = IdentificationFile();
    auto review = std::make_unique<TQXReview>(GetBQReview());
    for (auto _ : state) {
        TBQIdentification identification;
        if (!ReadBQIdentification(file, identification).IsEmpty())
            state.SkipWithError("the file was refused");
        ImportBQIdentification(*review, identification);
    }
}
BENCHMARK(BM_ImportIdentification)->Unit(benchmark::kMillisecond);

}  // namespace
