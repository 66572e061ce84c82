// TFKatastr: the client of the cadastre office's search service (SOAP 1.1 over HTTPS) and
// the signer of export streams.
//
// A search builds its request, sends it from a worker thread while the calling thread waits
// (calling the wait handler every 50 ms, so a window can keep painting and offer to stop),
// and reads the answer into records. One search runs at a time; Abort stops it within about
// a second. Texts in and out are Windows-1250; the request and answer are UTF-8.
//
// Nothing is logged: the requests carry the service password and birth numbers.
#pragma once

#include "QXString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace net {
class IHttpClient;
class TSoapAnswer;
}  // namespace net
namespace crypto {
class TSigningIdentity;
}
class TSecretStore;
class TMemoryStream;

// Where the service is and how the program logs in.
struct TKatastrSettings {
    // The search service's https address, ending in "/isknws/vyhledavani".
    std::string Endpoint;
    // Host of the service namespace "http://<host>/vyhledat/"; empty: the endpoint's host.
    std::string NamespaceHost;
    std::string Account = "korvelsvc";
    std::string Password;
    // PEM file of certificates trusted beside the system's; empty: none.
    std::string CaFile;
    // A service that does not take the connection in 15 s is taken for unreachable; a whole
    // search may take a minute (the service answers long lists slowly).
    long ConnectTimeoutSec = 15;
    long TotalTimeoutSec = 60;
};

// The registry key of the settings ("Endpoint", "NamespaceHost", "Account", "CaFile",
// strings; the user's hive first, then the machine's) and the secret-store key of the
// password (never written to a file).
extern const char *const kKatastrRegistryKey;
extern const char *const kKatastrSecretKey;
// A text value of the settings key (the user's hive first); empty when neither holds it.
std::string KatastrRegistryText(const char *name);
// Reads the settings; the password from secrets (none when secrets is null or holds none).
TKatastrSettings LoadKatastrSettings(TSecretStore *secrets);
// Keeps the password in secrets (an empty one removes it); false when the service refused.
bool StoreKatastrPassword(TSecretStore &secrets, const std::string &password);
// The service's address as the user sets it in the options: the one in use, the fault of a
// new one (empty: none) and keeping it in the user's settings (empty: the machine's applies).
std::string KatastrAddress();
std::string KatastrAddressFault(const std::string &address);
bool KeepKatastrAddress(const std::string &address);
// The service namespace of the settings: "http://" + host + "/vyhledat/".
std::string KatastrNamespace(const TKatastrSettings &settings);

struct ISKNParcelaDef {
    int32_t vymeraParcely = 0;
    TQXString idPARC, parType, katuzeKod, kmenoveCisloPar, poddeleniCislaPar, dilParcely, zpurvyKod, drupozKod,
        zpuvypaKod, typParcely, druhCislovaniPar, typZE, idLV, staId;
};

struct ISKNStavbaDef {
    TQXString idSTA, typstaKod, caobceKod, cpCe, zpuvystaKod, parId, idLV;
};

struct ISKNJednotkaDef {
    TQXString idJEDN, typjedKod, cisloJednotky, zpvyjeKod, staId, idLV;
};

struct ISKNSubjektDef {
    TQXString idOS, nazev, ico, doplnekIco, prijmeni, jmeno, titulPred, titulZa, ulice, cisloDomovni, cisloOrientacni,
        castObce, obec, psc, opsubTyp, typCpCe, stat, okres;
};

// Asks the user for the PKCS#12 file to sign with and its password.
class ICertificateChooser {
public:
    virtual ~ICertificateChooser() = default;
    // path comes in as the file chosen last (UTF-8, maybe empty); false: the user cancelled.
    virtual bool Choose(std::string &path, std::string &password) = 0;
};

// The file chosen last is remembered as "Certificate" under kKatastrRegistryKey.
std::string RememberedCertificate();
void RememberCertificate(const std::string &path);

// What a search sends: the operation and its parameters in order (UTF-8 values).
struct TKatastrRequest {
    std::string Operation;
    std::vector<std::pair<std::string, std::string>> Parameters;
};

// The longest answer read: a list of some thousand parcels. A longer one is refused whole,
// never cut: a cut list would pass for a shorter one.
constexpr uint64_t kKatastrMaxAnswerBytes = 4u << 20;

// The four searches of the service. TFKatastr is the program's; the validation of the
// ownership sheets sees only this, so its tests answer without a network.
class IKatastrSearch {
public:
    virtual ~IKatastrSearch() = default;
    // Each returns true when the answer held at least one record and then fills records
    // (cleared first). error is appended to on a transport failure, replaced on an answer
    // that cannot be read, and left alone on success or an empty list.
    virtual bool SearchParcels(const TQXString &kuCode, const TQXString &stemNumber, const TQXString &subdivision,
                               TQXString &error, std::vector<ISKNParcelaDef> &records) = 0;
    virtual bool SearchBuildings(const TQXString &partOfMunicipalityCode, const TQXString &buildingTypeCode,
                                 const TQXString &number, TQXString &error, std::vector<ISKNStavbaDef> &records) = 0;
    virtual bool SearchUnits(const TQXString &buildingId, const TQXString &houseNumber, const TQXString &unitNumber,
                             TQXString &error, std::vector<ISKNJednotkaDef> &records) = 0;
    virtual bool SearchPersons(const TQXString &number, int kind, TQXString &error,
                               std::vector<ISKNSubjektDef> &records) = 0;
};

class TFKatastr : public IKatastrSearch {
public:
    // http is not owned and must outlive the module.
    TFKatastr(net::IHttpClient &http, TKatastrSettings settings);
    ~TFKatastr() override;
    TFKatastr(const TFKatastr &) = delete;
    TFKatastr &operator=(const TFKatastr &) = delete;

    void SetSettings(TKatastrSettings settings);
    // Called on the waiting thread about every 50 ms while a search runs.
    void SetWaitHandler(std::function<void()> handler) { FWaitHandler = std::move(handler); }
    // Stops the running search (from any thread); it fails with the transport text.
    void Abort();
    bool Busy() const { return FBusy; }

    bool SearchParcels(const TQXString &kuCode, const TQXString &stemNumber, const TQXString &subdivision,
                       TQXString &error, std::vector<ISKNParcelaDef> &records) override;
    bool SearchBuildings(const TQXString &partOfMunicipalityCode, const TQXString &buildingTypeCode,
                         const TQXString &number, TQXString &error, std::vector<ISKNStavbaDef> &records) override;
    bool SearchUnits(const TQXString &buildingId, const TQXString &houseNumber, const TQXString &unitNumber,
                     TQXString &error, std::vector<ISKNJednotkaDef> &records) override;
    bool SearchPersons(const TQXString &number, int kind, TQXString &error,
                       std::vector<ISKNSubjektDef> &records) override;

    // The request a search sends, login parameters first.
    TKatastrRequest ParcelRequest(const TQXString &kuCode, const TQXString &stemNumber,
                                  const TQXString &subdivision) const;
    TKatastrRequest BuildingRequest(const TQXString &partOfMunicipalityCode, const TQXString &buildingTypeCode,
                                    const TQXString &number) const;
    TKatastrRequest UnitRequest(const TQXString &buildingId, const TQXString &houseNumber,
                                const TQXString &unitNumber) const;
    TKatastrRequest PersonRequest(const TQXString &number, int kind) const;
    // The envelope of a request as it goes out.
    std::string Envelope(const TKatastrRequest &request) const;

    // Signing. A command that signs several files (the bank package) holds a
    // TSigningCommand while it runs: the certificate is chosen once for it and its key
    // dropped at its end. Without one, each SignStream asks and drops the key after it.
    void SetCertificateChooser(ICertificateChooser *chooser) { FChooser = chooser; }
    // A detached signature (DER) over the whole of content, whatever its position (which
    // stays); the new stream is positioned at 0. Null when none was made: reason then says
    // why in Czech, and stays empty when the user cancelled the choice.
    std::unique_ptr<TMemoryStream> SignStream(TMemoryStream &content, TQXString &reason);

private:
    friend class TSigningCommand;
    // The identity to sign with: the command's, else one chosen now.
    const crypto::TSigningIdentity *Identity(TQXString &reason);

    // Sends the request; on success answer holds the evaluated answer. On failure the
    // transport text is appended to error.
    bool Call(const TKatastrRequest &request, net::TSoapAnswer &answer, TQXString &error);
    void AddLogin(TKatastrRequest &request) const;

    net::IHttpClient &FHttp;
    TKatastrSettings FSettings;
    std::function<void()> FWaitHandler;
    std::atomic<bool> FCancel{false};
    std::atomic<bool> FBusy{false};
    ICertificateChooser *FChooser = nullptr;
    std::unique_ptr<crypto::TSigningIdentity> FIdentity;
    int FCommands = 0;
    bool FChoiceCancelled = false;
};

// The program's one module (FKatastr), made by the shell at start-up and kept for the whole
// run: the validators' searches and the signatures of the bank's packages share it.
// CreateProgramKatastr makes it on the first call and returns the same one after; a program
// without the shell gets it on its first use. FreeProgramKatastr drops it at the end.
TFKatastr &CreateProgramKatastr();
TFKatastr *ProgramKatastr();  // null while none is made
void FreeProgramKatastr();

// Keeps the certificate chosen for the signatures of one command.
class TSigningCommand {
public:
    explicit TSigningCommand(TFKatastr &katastr);
    ~TSigningCommand();
    TSigningCommand(const TSigningCommand &) = delete;
    TSigningCommand &operator=(const TSigningCommand &) = delete;

private:
    TFKatastr &FKatastr;
};

// The text of the answer node prefix + field in Windows-1250; "" when it is missing.
TQXString ReadSoapAnswerText(const net::TSoapAnswer &answer, const std::string &prefix, const char *field);

// Reads the records of an answer whose list node exists; false (records cleared) when a
// parcel area is no 32-bit decimal. Shared by the searches and the fuzz target.
bool ReadParcelRecords(const net::TSoapAnswer &answer, std::vector<ISKNParcelaDef> &records);
bool ReadBuildingRecords(const net::TSoapAnswer &answer, std::vector<ISKNStavbaDef> &records);
bool ReadUnitRecords(const net::TSoapAnswer &answer, std::vector<ISKNJednotkaDef> &records);
bool ReadPersonRecords(const net::TSoapAnswer &answer, std::vector<ISKNSubjektDef> &records);
