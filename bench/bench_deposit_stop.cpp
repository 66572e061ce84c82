// "Přerušit" on the deposit's wait window: the time from the stop to the return of the call it
// ends. The service (a local HTTPS server) has taken the request and keeps silent: its answer
// would begin after a pause far longer than the call waits, so only the stop ends the call.
// The stop comes from the waiting thread as the window's button sends it, once the request
// has reached the server. Goal: well under a second at the 99th percentile (stop_p99_ms;
// stop_max_ms the worst).
#include "DepositClient.h"
#include "HttpClient.h"
#include "HttpsFake.h"
#include "Samples.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace {

// The wait window's part: "Přerušit" pressed at the first moment the window takes input once
// the connection is there.
struct TStoppingHost : IDepositHost {
    const testsupport::HttpsFake *Server = nullptr;
    size_t SeenBefore = 0;
    std::function<void()> Stop;
    std::chrono::steady_clock::time_point Stopped{};
    void ShowWaitWindow(const TQXString &, bool) override {}
    void OfferStop(std::function<void()> stop) override { Stop = std::move(stop); }
    void HideWaitWindow() override {}
    void Transfer(int, int) override {}
    void Waiting() override
    {
        if (Stopped == std::chrono::steady_clock::time_point{} && Stop && Server->Requests().size() > SeenBefore) {
            Stopped = std::chrono::steady_clock::now();
            Stop();
        }
    }
    void ShowWarning(const TQXString &, const TQXString &) override {}
    ILexikon *Lexicon() override { return nullptr; }
    bool MakeThumbnail(TQXFile &, TQXFile &) override { return false; }
};

void BM_StopToReturn(benchmark::State &state)
{
    testsupport::HttpsFake server;
    // the answer's first byte would come after the pause; a client gone ends the handler then
    server.SetHandler([](const testsupport::THttpsRequest &) {
        testsupport::THttpsAnswer answer;
        answer.Body = "<x/>";
        answer.Drip = std::chrono::milliseconds(500);
        return answer;
    });
    const std::unique_ptr<net::IHttpClient> http = net::MakeCurlHttpClient();
    TStoppingHost host;
    host.Server = &server;
    TDepositSettings settings;
    settings.ServiceUrl = server.Url() + "/dpn/asmx/dpn.asmx";
    settings.CaFile = testsupport::TestCaFile();
    settings.Namespace = "http://dpn.test/";
    settings.Username = TQXString("valmero");
    settings.Password = TQXString("heslo");
    TDepositClient client(*http, host, settings);
    std::vector<double> ms;
    for (auto _ : state) {
        host.SeenBefore = server.Requests().size();
        host.Stopped = {};
        size_t found = 0;
        client.GetShares(TQXString("GUID-1"), TQXString("Probíhá aktualizace sdílení ..."), found);
        const bool answered = client.ErrorText().IsEmpty();
        const auto returned = std::chrono::steady_clock::now();
        if (answered || host.Stopped == std::chrono::steady_clock::time_point{}) {
            state.SkipWithError("the call was not ended by the stop");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(returned - host.Stopped).count());
    }
    state.counters["stop_p50_ms"] = programbench::Percentile(ms, 0.5);
    state.counters["stop_p99_ms"] = programbench::Percentile(ms, 0.99);
    state.counters["stop_max_ms"] = ms.empty() ? 0 : ms.back();
}
BENCHMARK(BM_StopToReturn)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
