// The cadastre: reading an answer of 1 000 parcels, and a detached signature over 10 MiB.
#include "CmsSigner.h"
#include "Katastr.h"
#include "Soap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// Times two cadastre jobs with made-up input. ParcelAnswer builds a SOAP answer in memory, which
// is parsed and turned into parcel records on each pass. The signing benchmark takes its identity
// from a PKCS#12 file that openssl writes through the shell, so openssl must be on the path. Both
// prepare their input before the timed loop, so the figures cover only reading or signing.
std::string ParcelAnswer(int count)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope "
                      "xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><ns2:najdiParceluResponse "
                      "xmlns:ns2=\"http://katastr.example/vyhledat/\"><result><isknResponse><PARCList>";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The counter serves as area, id suffix and parcel number, so each record differs: parcel
        // 12 gets area 12, id 2094812 and number 12.
        xml += "<parcela><vymeraParcely>" + n + "</vymeraParcely><idPARC>20948" + n +
               "</idPARC><parType>PKN</parType>"
               "<katuzeKod>600016</katuzeKod><kmenoveCisloPar>" +
               n +
               "</kmenoveCisloPar><poddeleniCislaPar>1"
               "</poddeleniCislaPar><dilParcely></dilParcely><zpurvyKod>0</zpurvyKod><drupozKod>13</drupozKod>"
               "<zpuvypaKod>42</zpuvypaKod><typParcely>Společný dvůr</typParcely><druhCislovaniPar>1"
               "</druhCislovaniPar><typZE></typZE><idLV>77</idLV><staId>5101</staId></parcela>";
    }
    return xml + "</PARCList></isknResponse></result></ns2:najdiParceluResponse></S:Body></S:Envelope>";
}

void BM_ReadThousandParcels(benchmark::State &state)
{
    const std::string bytes = ParcelAnswer(1000);
    for (auto _ : state) {
        net::TSoapAnswer answer;
        std::string error;
        std::vector<ISKNParcelaDef> records;
        // Short-circuiting keeps ReadParcelRecords away from an answer that failed to load. The
        // expected 1000 must match the count given to ParcelAnswer above.
        if (!answer.Load(bytes, error) || !ReadParcelRecords(answer, records) || records.size() != 1000)
            state.SkipWithError("the answer was not read");
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_ReadThousandParcels)->Unit(benchmark::kMillisecond);

// A key and certificate made with openssl in a private folder.
std::string MakePkcs12()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "valmero-bench-cadastre";
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    // The -nodes and -subj options keep openssl from prompting, and && makes the status non-zero
    // if any step fails. The export password must equal the one BM_SignTenMiB passes to
    // LoadPkcs12.
    const std::string command = "cd '" + d +
                                "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 "
                                "-subj /CN=bench -keyout k.pem -out c.pem >/dev/null 2>&1 && openssl pkcs12 "
                                "-export -in c.pem -inkey k.pem -passout pass:b -out s.p12 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("openssl cannot make the certificate");
    return d + "/s.p12";
}

void BM_SignTenMiB(benchmark::State &state)
{
    // A failure of openssl leaves MakePkcs12 as an exception; the check below covers only a file
    // that did not yield an identity.
    crypto::TLoadedIdentity loaded = crypto::LoadPkcs12(MakePkcs12(), "b");
    if (!loaded.Identity) {
        state.SkipWithError("no identity");
        return;
    }
    const std::string content(10u << 20, 'x');
    for (auto _ : state) {
        // Declared inside the loop so that each signature starts from empty output strings.
        std::string der, detail;
        if (!crypto::SignDetached(*loaded.Identity, content.data(), content.size(), der, detail))
            state.SkipWithError("no signature");
        benchmark::DoNotOptimize(der.data());
    }
}
BENCHMARK(BM_SignTenMiB)->Unit(benchmark::kMillisecond);

}  // namespace
