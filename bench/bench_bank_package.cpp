// The bank's signed package of an apartment building of 100 units: the main SPZ file and one
// per unit, each with the identification XML appended and its detached signature, packed into
// the ZIP (goal: under 1 s; the report PDF is measured apart in bench_report_pdf). The signer
// is a certificate made for the run.
#include "BankPackage.h"
#include "BankBench.h"
#include "BankReview.h"
#include "CmsSigner.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"
#include "Streams.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using bankbench::AddRow;
using bankbench::Folder;

// Fills one ownership sheet with 100 owners and 100 units, then the unit overview with the same
// number of rows. The text keys must match the data classes' field names exactly, accents
// included, which is why some carry the _cz suffix.
std::unique_ptr<TQXReview> Building(const std::string &folder)
{
    auto review = bankbench::ApartmentBuilding(folder, "100/2026");
    TQXDataObject &d = review->Data;
    TQXDataObject *sheet = AddRow(d, "Listy vlastnictvi");
    sheet->SetString("Název"_cz, "1000");
    sheet->SetDword("Kód KU"_cz, 677655);
    sheet->SetDword("Kód obce"_cz, 583341);
    sheet->SetString("Kód region"_cz, "CZ064");
    sheet->SetString("Kód okres"_cz, "CZ0643");
    for (int o = 0; o < 100; ++o) {
        TQXDataObject *owner = AddRow(*sheet, "Vlastnici");
        owner->SetString("Nazev", ("Vlastník "_cz + std::to_string(o)).c_str());
        owner->SetDword("Podil 2", 100);
        TQXDataObject *unit = AddRow(*sheet, "Jednotky");
        unit->SetString("CisloStavby", "1234");
        unit->SetString("CisloJednotky", std::to_string(o + 1).c_str());
    }
    TQXDataObject &overview = *d.GetDataObject("Přehled jednotek"_cz);
    // The three counts add up to 100, one overview row per unit of the sheet; change them together
    // with the loop above. Numbering restarts in each list, so "Cislo" 1 to 5 occurs in all three.
    const std::pair<const char *, int> lists[] = {{"Byty", 80}, {"Nebyty", 15}, {"Garaze", 5}};
    for (const auto &[list, count] : lists)
        for (int i = 0; i < count; ++i) {
            TQXDataObject *u = AddRow(overview, list);
            u->SetString("Objekt", "1234");
            u->SetString("Cislo", std::to_string(i + 1).c_str());
            // Areas run from 40 to 69 and repeat after 30 rows: row 0 and row 30 both get 40.
            for (const char *area : {"Plocha", "Plocha balkon", "Plocha sklep", "Upravena plocha"})
                u->SetDouble(area, 40.0 + i % 30);
            for (const char *price : {"VHS", "VHB", "OCS", "OCB", "UC", "CV"})
                u->SetDouble(price, 1500000.0 + 1000.0 * i);
        }
    return review;
}

// A self-signed signer's certificate with its key, made once.
std::unique_ptr<crypto::TSigningIdentity> Signer()
{
    const std::string dir = Folder() + "/pki";
    std::filesystem::create_directories(dir);
    // The steps are chained with &&, so the exit status is zero only if the key, the certificate
    // and the PKCS 12 file were all made. The tool's output is discarded, which leaves that status
    // as the one sign of failure.
    const std::string make = "cd '" + dir +
                             "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout k.pem -out c.pem -days 2 "
                             "-subj /CN=znalec -addext keyUsage=digitalSignature >/dev/null 2>&1 && "
                             "openssl pkcs12 -export -in c.pem -inkey k.pem -passout pass:x -out s.p12 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        return nullptr;
    return crypto::LoadPkcs12(dir + "/s.p12", "x").Identity;
}

// Building the review and making the signer stay outside the timed loop. The library may call this
// function several times to settle the iteration count, and each call makes the folder and
// certificate anew.
void BM_BankPackage(benchmark::State &state)
{
    std::filesystem::create_directories(Folder());
    const auto review = Building(Folder());
    const std::unique_ptr<crypto::TSigningIdentity> identity = Signer();
    if (!identity) {
        state.SkipWithError("no signer certificate (openssl)");
        return;
    }
    TBankPackageHooks hooks;
    // The lambda holds the identity by reference, so the identity has to outlive the hooks; it is
    // declared before them for that.
    hooks.Sign = [&identity](TMemoryStream &content, TQXString &) {
        std::string der, detail;
        crypto::SignDetached(*identity, content.Memory(), static_cast<size_t>(content.Size()), der, detail);
        auto signature = std::make_unique<TMemoryStream>();
        signature->WriteBuffer(der.data(), static_cast<int64_t>(der.size()));
        return signature;
    };
    hooks.GoOnWithout = [](const TQXString &) { return true; };
    for (auto _ : state) {
        // Entries start empty in each pass, so a pass packs its own files only, over the same
        // archive path. If the export refuses, the || skips writing the archive.
        std::vector<TPackageEntry> entries;
        TQXString main, error;
        if (!ExportSPZPackage(review.get(), main, &entries, hooks) ||
            !WriteBankArchive(Folder() + "/balik.zip", entries, error))
            state.SkipWithError("package refused");
    }
    std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_BankPackage)->Unit(benchmark::kMillisecond);

}  // namespace
