// The cadastre search client: requests, transport and the reading of answers.
#include "Katastr.h"

#include "CmsSigner.h"
#include "HttpClient.h"
#include "QXFormat.h"
#include "QXMessageSink.h"
#include "RegistryStore.h"
#include "SecretStore.h"
#include "Soap.h"
#include "XmlEncoding.h"

// Turns a search for a parcel, building, unit or person into a SOAP request, posts it over HTTPS
// and reads the answer into records. A Search method empties the caller's list, has a builder make
// the request, passes it to Call, and gives the parsed answer to Evaluate with the reader for that
// record type. The readers run on tables that pair XML names with record members. Settings come
// from the registry and the secret store and must be handed to the module before a search can
// succeed. FBusy admits one Call at a time, and FCancel carries an abort to it.
const char *const kKatastrRegistryKey = "Software\\Korvel\\ValmeroBQ\\Katastr";
const char *const kKatastrSecretKey = "valmero-cadastre-service";

std::string KatastrRegistryText(const char *name)
{
    return os::RegistryStore::TextValue(kKatastrRegistryKey, name);
}

std::string KatastrAddress()
{
    return KatastrRegistryText("Endpoint");
}

// An empty result means there is no fault. An empty address passes, so the setting may stay blank;
// Call then refuses the search with a text of its own.
std::string KatastrAddressFault(const std::string &address)
{
    return address.empty() || net::IsHttpsUrl(address) ? std::string() : "Adresa služby katastru musí začínat https://";
}

// The address is written as given; a caller that wants a bad one refused asks KatastrAddressFault
// first.
bool KeepKatastrAddress(const std::string &address)
{
    return os::RegistryStore::KeepUserText(kKatastrRegistryKey, "Endpoint", address);
}

namespace {

// The text is taken by value, so trimming changes the copy and not the caller's string. Pass trim
// as false for a value that must go out with its blanks.
std::string Utf8(TQXString text, bool trim = true)
{
    if (trim)
        text.Trim();
    return QXToUtf8(text);
}

TQXString TransportFailure(const TQXString &message)
{
    return TQXString("Volání funkce dálkového přístupu do katastru skončilo s chybou: "_cz) + message + ". \r\n\r\n" +
           "Služba katastru nemovitostí může být dočasně nedostupná nebo může být problém s Vaším internetovým připojením."_cz;
}

// The detail comes from outside the program in UTF-8, so it is converted and shortened before it
// joins the message. With no detail the brackets are left out too.
TQXString WithDetail(const char *text, const std::string &detail)
{
    TQXString out(text);
    if (!detail.empty())
        out += TQXString(" (") + ShortOutsideText(Utf8ToQX(detail)) + ")";
    return out;
}

// The switch has no default: None breaks out to the empty text at the end. The 4 MiB in the
// TooLarge message is plain wording, while the limit itself is kKatastrMaxAnswerBytes, set in
// Call; change them together.
TQXString HttpFailureText(const net::THttpResponse &response)
{
    switch (response.Error) {
    case net::THttpError::None: break;
    case net::THttpError::BadUrl: return WithDetail("Neplatná adresa služby katastru"_cz, response.Message);
    case net::THttpError::Resolve: return WithDetail("Server služby katastru nebyl nalezen"_cz, response.Message);
    case net::THttpError::Connect:
        return WithDetail("Spojení se serverem služby katastru se nepodařilo navázat"_cz, response.Message);
    case net::THttpError::Tls:
        return WithDetail("Certifikát serveru služby katastru není důvěryhodný nebo nepatří jeho adrese"_cz,
                          response.Message);
    case net::THttpError::TimedOut: return WithDetail("Služba katastru neodpověděla včas"_cz, response.Message);
    case net::THttpError::TooLarge: return "Odpověď služby katastru je delší než 4 MiB a nebyla přijata"_cz;
    case net::THttpError::Cancelled: return "Hledání v katastru bylo přerušeno"_cz;
    case net::THttpError::Send:
    case net::THttpError::Receive:
    case net::THttpError::Sink: return WithDetail("Přenos dat se službou katastru se nezdařil"_cz, response.Message);
    }
    return TQXString();
}

// Pairs an XML element name with the record member it fills, so that one ReadTexts serves all four
// record types. A new text field needs a line in its table and no other reading code.
template <class R> struct TTextField {
    const char *Name;
    TQXString R::*Member;
};

// The fields in the order of the service's records.
constexpr TTextField<ISKNParcelaDef> kParcelFields[] = {
    {"idPARC", &ISKNParcelaDef::idPARC},
    {"parType", &ISKNParcelaDef::parType},
    {"katuzeKod", &ISKNParcelaDef::katuzeKod},
    {"kmenoveCisloPar", &ISKNParcelaDef::kmenoveCisloPar},
    {"poddeleniCislaPar", &ISKNParcelaDef::poddeleniCislaPar},
    {"dilParcely", &ISKNParcelaDef::dilParcely},
    {"zpurvyKod", &ISKNParcelaDef::zpurvyKod},
    {"drupozKod", &ISKNParcelaDef::drupozKod},
    {"zpuvypaKod", &ISKNParcelaDef::zpuvypaKod},
    {"typParcely", &ISKNParcelaDef::typParcely},
    {"druhCislovaniPar", &ISKNParcelaDef::druhCislovaniPar},
    {"typZE", &ISKNParcelaDef::typZE},
    {"idLV", &ISKNParcelaDef::idLV},
    {"staId", &ISKNParcelaDef::staId},
};
constexpr TTextField<ISKNStavbaDef> kBuildingFields[] = {
    {"idSTA", &ISKNStavbaDef::idSTA},
    {"typstaKod", &ISKNStavbaDef::typstaKod},
    {"caobceKod", &ISKNStavbaDef::caobceKod},
    {"cpCe", &ISKNStavbaDef::cpCe},
    {"zpuvystaKod", &ISKNStavbaDef::zpuvystaKod},
    {"parId", &ISKNStavbaDef::parId},
    {"idLV", &ISKNStavbaDef::idLV},
};
constexpr TTextField<ISKNJednotkaDef> kUnitFields[] = {
    {"idJEDN", &ISKNJednotkaDef::idJEDN},
    {"typjedKod", &ISKNJednotkaDef::typjedKod},
    {"cisloJednotky", &ISKNJednotkaDef::cisloJednotky},
    {"zpvyjeKod", &ISKNJednotkaDef::zpvyjeKod},
    {"staId", &ISKNJednotkaDef::staId},
    {"idLV", &ISKNJednotkaDef::idLV},
};
constexpr TTextField<ISKNSubjektDef> kPersonFields[] = {
    {"idOS", &ISKNSubjektDef::idOS},
    {"nazev", &ISKNSubjektDef::nazev},
    {"ico", &ISKNSubjektDef::ico},
    {"doplnekIco", &ISKNSubjektDef::doplnekIco},
    {"prijmeni", &ISKNSubjektDef::prijmeni},
    {"jmeno", &ISKNSubjektDef::jmeno},
    {"titulPred", &ISKNSubjektDef::titulPred},
    {"titulZa", &ISKNSubjektDef::titulZa},
    {"ulice", &ISKNSubjektDef::ulice},
    {"cisloDomovni", &ISKNSubjektDef::cisloDomovni},
    {"cisloOrientacni", &ISKNSubjektDef::cisloOrientacni},
    {"castObce", &ISKNSubjektDef::castObce},
    {"obec", &ISKNSubjektDef::obec},
    {"psc", &ISKNSubjektDef::psc},
    {"opsubTyp", &ISKNSubjektDef::opsubTyp},
    {"typCpCe", &ISKNSubjektDef::typCpCe},
    {"stat", &ISKNSubjektDef::stat},
    {"okres", &ISKNSubjektDef::okres},
};

// The answer's nodes of an operation.
struct TAnswerNodes {
    std::string List;
    // Ends with a slash, because ReadSoapAnswerText puts the field name straight after it.
    std::string Error;
};

// For "najdiParcelu" and "PARCList" the list is
// /Envelope/Body/najdiParceluResponse/result/isknResponse/PARCList, and the error prefix is the
// same path with error/ in place of PARCList.
TAnswerNodes NodesOf(const char *operation, const char *list)
{
    const std::string base = std::string("/Envelope/Body/") + operation + "Response/result/isknResponse/";
    return {base + list, base + "error/"};
}

// Reads the texts of every record; extra names fields read after the record's own, into
// extraTexts (one row per record).
template <class R, size_t N>
bool ReadTexts(const net::TSoapAnswer &answer, const TAnswerNodes &nodes, const TTextField<R> (&fields)[N],
               std::vector<R> &records, const std::vector<const char *> &extra = {},
               std::vector<std::vector<std::string>> *extraTexts = nullptr)
{
    // Emptied before anything can fail, so a false result leaves no records of an earlier read.
    records.clear();
    std::vector<const char *> names;
    for (const TTextField<R> &field : fields)
        names.push_back(field.Name);
    // The extra names must follow the table's own: columns 0 to N-1 are matched to the fields by
    // position, and everything from N on is cut off as extra.
    names.insert(names.end(), extra.begin(), extra.end());
    std::vector<std::vector<std::string>> rows;
    if (!answer.ReadList(nodes.List, names, rows))
        return false;
    records.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t f = 0; f < N; ++f)
            records[i].*fields[f].Member = Utf8ToQX(rows[i][f]);
        // The parcel table has 14 fields, so vymeraParcely is column 14 of the row and lands at
        // index 0 of the extra row. Rows are appended, so the caller passes an empty vector if the
        // indexes are to match those of records.
        if (extraTexts)
            extraTexts->emplace_back(rows[i].begin() + N, rows[i].end());
    }
    return true;
}

// Built once, on first use, and shared by the reader and the search method, so the list and the
// error text are looked up under the same operation.
const TAnswerNodes &ParcelNodes()
{
    static const TAnswerNodes nodes = NodesOf("najdiParcelu", "PARCList");
    return nodes;
}
const TAnswerNodes &BuildingNodes()
{
    static const TAnswerNodes nodes = NodesOf("najdiStavbu", "STAList");
    return nodes;
}
const TAnswerNodes &UnitNodes()
{
    static const TAnswerNodes nodes = NodesOf("najdiJednotku", "JEDNList");
    return nodes;
}
const TAnswerNodes &PersonNodes()
{
    static const TAnswerNodes nodes = NodesOf("najdiOS", "OSList");
    return nodes;
}

// Steps after a good answer: a missing list node or an unreadable record replaces error by
// the failure text (and the service's own description when asked); an empty list is false
// without a text.
template <class R>
bool Evaluate(const net::TSoapAnswer &answer, const TAnswerNodes &nodes,
              bool (*read)(const net::TSoapAnswer &, std::vector<R> &), const TQXString &failure, bool withDescription,
              TQXString &error, std::vector<R> &records)
{
    // The failure text overwrites error here, whereas Call appends to it. The service's
    // description is added behind the failure text, not in place of it.
    if (!read(answer, records)) {
        records.clear();
        error = failure;
        if (withDescription)
            error += ReadSoapAnswerText(answer, nodes.Error, "description");
        return false;
    }
    // With an empty list error keeps what it held on entry. A caller can tell "nothing found" from
    // a failure by the text, provided it passed in an empty one.
    return !records.empty();
}

}  // namespace

// Without a secret store the password stays as TKatastrSettings sets it; the other settings are
// still read.
TKatastrSettings LoadKatastrSettings(TSecretStore *secrets)
{
    TKatastrSettings settings;
    settings.Endpoint = KatastrAddress();
    settings.NamespaceHost = KatastrRegistryText("NamespaceHost");
    // The account is replaced only by a non-empty registry text, so the default in
    // TKatastrSettings survives a missing or blank entry. Endpoint and NamespaceHost are taken
    // even when blank.
    if (std::string account = KatastrRegistryText("Account"); !account.empty())
        settings.Account = account;
    // a path from the registry is Windows-1250; the file system wants UTF-8
    settings.CaFile = QXToUtf8(TQXString(KatastrRegistryText("CaFile").c_str()));
    if (secrets)
        secrets->Lookup(kKatastrSecretKey, settings.Password);
    return settings;
}

// An empty password removes the stored entry instead of saving an empty secret.
bool StoreKatastrPassword(TSecretStore &secrets, const std::string &password)
{
    // the store's labels are UTF-8
    return password.empty() ? secrets.Clear(kKatastrSecretKey)
                            : secrets.Store(kKatastrSecretKey, "Valmero: heslo služby katastru", password);
}

std::string KatastrNamespace(const TKatastrSettings &settings)
{
    const std::string host = settings.NamespaceHost.empty() ? net::UrlHost(settings.Endpoint) : settings.NamespaceHost;
    return "http://" + host + "/vyhledat/";
}

TQXString ReadSoapAnswerText(const net::TSoapAnswer &answer, const std::string &prefix, const char *field)
{
    return Utf8ToQX(answer.Text(prefix + field));
}

bool ReadParcelRecords(const net::TSoapAnswer &answer, std::vector<ISKNParcelaDef> &records)
{
    // The area is a number in the record, so it cannot stand in the table of text members; it is
    // fetched as an extra column and converted below.
    std::vector<std::vector<std::string>> areas;
    if (!ReadTexts(answer, ParcelNodes(), kParcelFields, records, {"vymeraParcely"}, &areas))
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        // One area that is not a whole number rejects the entire answer, and the records already
        // filled are dropped so that no partial list gets out.
        if (!TryStrToInt(Utf8ToQX(areas[i][0]).ToCharPtr(), records[i].vymeraParcely)) {
            records.clear();
            return false;
        }
    }
    return true;
}

bool ReadBuildingRecords(const net::TSoapAnswer &answer, std::vector<ISKNStavbaDef> &records)
{
    return ReadTexts(answer, BuildingNodes(), kBuildingFields, records);
}

bool ReadUnitRecords(const net::TSoapAnswer &answer, std::vector<ISKNJednotkaDef> &records)
{
    return ReadTexts(answer, UnitNodes(), kUnitFields, records);
}

bool ReadPersonRecords(const net::TSoapAnswer &answer, std::vector<ISKNSubjektDef> &records)
{
    return ReadTexts(answer, PersonNodes(), kPersonFields, records);
}

// The HTTP client is borrowed, so it must outlive this object.
TFKatastr::TFKatastr(net::IHttpClient &http, TKatastrSettings settings) : FHttp(http), FSettings(std::move(settings)) {}

// Works through the flag that Call hands to the transfer. Call resets the flag when it starts, so
// an abort made while no search is running does not stop the next one.
void TFKatastr::Abort()
{
    net::CancelTransfers(FCancel);
}

TFKatastr::~TFKatastr() = default;

// The builders and Call read FSettings each time, so a new address or password counts from the
// next search without a new module.
void TFKatastr::SetSettings(TKatastrSettings settings)
{
    FSettings = std::move(settings);
}

// Every builder calls this before adding its own parameters, so the login leads the list.
void TFKatastr::AddLogin(TKatastrRequest &request) const
{
    request.Parameters.emplace_back("username", FSettings.Account);
    request.Parameters.emplace_back("password", FSettings.Password);
}

TKatastrRequest TFKatastr::ParcelRequest(const TQXString &kuCode, const TQXString &stemNumber,
                                         const TQXString &subdivision) const
{
    TKatastrRequest request{"najdiParcelu", {}};
    AddLogin(request);
    request.Parameters.emplace_back("katastrUzemiKod", Utf8(kuCode));
    request.Parameters.emplace_back("kmenoveCislo", Utf8(stemNumber));
    // An empty subdivision is still sent, as an empty parameter.
    request.Parameters.emplace_back("poddeleni", Utf8(subdivision));
    return request;
}

TKatastrRequest TFKatastr::BuildingRequest(const TQXString &partOfMunicipalityCode, const TQXString &buildingTypeCode,
                                           const TQXString &number) const
{
    TKatastrRequest request{"najdiStavbu", {}};
    AddLogin(request);
    request.Parameters.emplace_back("castObceKod", Utf8(partOfMunicipalityCode));
    request.Parameters.emplace_back("typStavbyKod", Utf8(buildingTypeCode));
    request.Parameters.emplace_back("cpCe", Utf8(number));
    return request;
}

TKatastrRequest TFKatastr::UnitRequest(const TQXString &buildingId, const TQXString &houseNumber,
                                       const TQXString &unitNumber) const
{
    TKatastrRequest request{"najdiJednotku", {}};
    AddLogin(request);
    // the building id is the service's own and goes back exactly as it came
    request.Parameters.emplace_back("staId", Utf8(buildingId, false));
    // The building is identified by its id, so the three parameters that would otherwise describe
    // it go out empty.
    request.Parameters.emplace_back("castObceKod", "");
    request.Parameters.emplace_back("typStavbyKod", "");
    request.Parameters.emplace_back("cpCe", "");
    // the unit number is padded to three digits by its length as entered, blanks included
    const char *zeros = unitNumber.Length() == 1 ? "00" : unitNumber.Length() == 2 ? "0" : "";
    // House number "178" with unit "5" gives "178005", with unit "12" gives "178012" and with unit
    // "123" gives "178123". An empty unit number gets no zeros.
    request.Parameters.emplace_back("cisloJednotky", Utf8(houseNumber) + zeros + Utf8(unitNumber));
    return request;
}

// Kind 1 searches by company number; any other value searches by personal number. Both parameters
// are sent either way, the unused one empty.
TKatastrRequest TFKatastr::PersonRequest(const TQXString &number, int kind) const
{
    TKatastrRequest request{"najdiOS", {}};
    AddLogin(request);
    request.Parameters.emplace_back("nazev", "");
    if (kind == 1) {
        request.Parameters.emplace_back("ico", Utf8(number));
        request.Parameters.emplace_back("rc", "");
    } else {
        std::string rc = Utf8(number);
        // Takes out the first slash, so "123456/7890" is sent as "1234567890".
        if (const size_t slash = rc.find('/'); slash != std::string::npos)
            rc.erase(slash, 1);
        request.Parameters.emplace_back("ico", "");
        request.Parameters.emplace_back("rc", rc);
    }
    return request;
}

std::string TFKatastr::Envelope(const TKatastrRequest &request) const
{
    net::TSoapCall call;
    call.Namespaces = {{"xsd", "http://www.w3.org/2001/XMLSchema"},
                       {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                       {"vyh", KatastrNamespace(FSettings)}};
    // Must be the same prefix as the one declared for the service's namespace above, or the
    // operation's element would belong to no declared namespace.
    call.Prefix = "vyh";
    call.Operation = request.Operation;
    call.Parameters = request.Parameters;
    return net::BuildSoapEnvelope(call);
}

// True means the answer came with status 200, was parsed and holds no fault text. Each false has
// added its reason to the end of error.
bool TFKatastr::Call(const TKatastrRequest &request, net::TSoapAnswer &answer, TQXString &error)
{
    // The exchange tests and sets the flag in one atomic step, so two callers cannot both get
    // through. The one turned away returns before the release guard exists and so leaves the
    // running search's flag alone.
    if (FBusy.exchange(true)) {
        error += TQXString("Jiné hledání v katastru ještě probíhá."_cz);
        return false;
    }
    // Clears the flag on every way out below, including the early returns and an exception.
    struct TRelease {
        std::atomic<bool> &Busy;
        ~TRelease() { Busy = false; }
    } release{FBusy};
    // Reset after the flag is won; done earlier, a refused second call would wipe out the abort of
    // the search still running.
    FCancel = false;

    // an address that is missing or wrong is the user's to set, not the connection's fault
    if (FSettings.Endpoint.empty()) {
        error += TQXString("Adresa služby katastru není nastavena – zadejte ji ve Volbách, záložka Komunikace"_cz);
        return false;
    }
    // The body carries the password, so nothing is sent to an address without https. The check is
    // repeated here because an address read from the registry need not have passed
    // KatastrAddressFault.
    if (!net::IsHttpsUrl(FSettings.Endpoint)) {
        error += TQXString("Adresa služby katastru musí začínat https:// – opravte ji ve Volbách, záložka Komunikace"_cz);
        return false;
    }
    net::THttpRequest http;
    http.Url = FSettings.Endpoint;
    http.Post = true;
    http.Body = Envelope(request);
    // The SOAPAction is the same for all operations; the body names the one that is wanted.
    http.Headers = {"Content-Type: text/xml; charset=utf-8", "Accept: text/xml", "SOAPAction: \"#\""};
    http.ExtraCaFile = FSettings.CaFile;
    http.ConnectTimeoutSec = FSettings.ConnectTimeoutSec;
    // Given the same value as the total limit, so a service that is silent while it searches is
    // not cut off before the whole time is up.
    http.StallTimeoutSec = FSettings.TotalTimeoutSec;
    http.TotalTimeoutSec = FSettings.TotalTimeoutSec;
    http.MaxBodyBytes = kKatastrMaxAnswerBytes;

    std::string body;
    const net::THttpResponse response = net::HttpGetTextWaiting(FHttp, http, body, &FCancel, FWaitHandler);
    // the request held the password: it goes as soon as it is sent
    std::fill(http.Body.begin(), http.Body.end(), '\0');

    // Comes first, since neither the status nor the body can be relied on when the transfer itself
    // failed.
    if (response.Error != net::THttpError::None) {
        error += TransportFailure(HttpFailureText(response));
        return false;
    }
    // A redirect is reported as a failure and not followed here, as following it would mean
    // sending the login to another address.
    if (response.Status >= 300 && response.Status < 400) {
        error += TransportFailure(TQXString("Služba katastru přesměrovala dotaz jinam (HTTP "_cz) +
                                  TQXString(std::to_string(response.Status)) + ")");
        return false;
    }
    std::string reason;
    const TQXString refused = XmlTextToUtf8(body);
    // Loading is tried only when the conversion to UTF-8 raised no objection. Neither failure is
    // reported yet: an error page that is not XML should be announced by its HTTP status, which
    // tells the user more.
    const bool parsed = refused.IsEmpty() && answer.Load(body, reason);
    if (parsed) {
        // Looked at before the status, because SOAP faults usually arrive with HTTP 500. A 500
        // with a readable fault thus shows the service's own words, a 500 with an HTML page shows
        // the number, and a 200 with unreadable content falls to the last two checks.
        if (const std::string fault = answer.FaultString(); !fault.empty()) {
            error += TransportFailure(ShortOutsideText(Utf8ToQX(fault)));
            return false;
        }
    }
    if (response.Status != 200) {
        error += TransportFailure(TQXString("Služba katastru odpověděla chybou HTTP "_cz) +
                                  TQXString(std::to_string(response.Status)));
        return false;
    }
    if (!refused.IsEmpty()) {
        error += TransportFailure(TQXString("Odpověď služby katastru nelze přečíst: "_cz) + refused);
        return false;
    }
    if (!parsed) {
        error += TransportFailure(WithDetail("Odpověď služby katastru není dokument XML"_cz, reason));
        return false;
    }
    return true;
}

bool TFKatastr::SearchParcels(const TQXString &kuCode, const TQXString &stemNumber, const TQXString &subdivision,
                              TQXString &error, std::vector<ISKNParcelaDef> &records)
{
    // Cleared before the call, so a search that fails in transport does not leave the previous
    // results with the caller.
    records.clear();
    net::TSoapAnswer answer;
    if (!Call(ParcelRequest(kuCode, stemNumber, subdivision), answer, error))
        return false;
    // Ends with a blank because Evaluate may put the service's description right after it.
    const TQXString failure = TQXString("Parcelu číslo "_cz) + stemNumber + "/" + subdivision +
                              " se nepodařilo v katastru nemovitostí ověřit. "_cz;
    return Evaluate(answer, ParcelNodes(), &ReadParcelRecords, failure, true, error, records);
}

bool TFKatastr::SearchBuildings(const TQXString &partOfMunicipalityCode, const TQXString &buildingTypeCode,
                                const TQXString &number, TQXString &error, std::vector<ISKNStavbaDef> &records)
{
    records.clear();
    net::TSoapAnswer answer;
    if (!Call(BuildingRequest(partOfMunicipalityCode, buildingTypeCode, number), answer, error))
        return false;
    // Type "3" stands for buildings without a number. The request has been sent all the same; only
    // the failure text differs, advising manual entry and leaving out the service's description.
    if (buildingTypeCode == "3")
        return Evaluate(
            answer, BuildingNodes(), &ReadBuildingRecords,
            TQXString("Stavbu bez čísla popisného nebo evidenčního nelze ověřit v katastru nemovitostí."_cz) +
                "Tuto stavbu musíte zadat v manuálním režimu."_cz,
            false, error, records);
    const TQXString failure =
        TQXString("Stavbu číslo "_cz) + number + " se nepodařilo v katastru nemovitostí ověřit. "_cz;
    return Evaluate(answer, BuildingNodes(), &ReadBuildingRecords, failure, true, error, records);
}

bool TFKatastr::SearchUnits(const TQXString &buildingId, const TQXString &houseNumber, const TQXString &unitNumber,
                            TQXString &error, std::vector<ISKNJednotkaDef> &records)
{
    records.clear();
    net::TSoapAnswer answer;
    if (!Call(UnitRequest(buildingId, houseNumber, unitNumber), answer, error))
        return false;
    // Shows the unit number as the user entered it, without the zeros that UnitRequest adds.
    const TQXString failure =
        TQXString("Jednotku ") + houseNumber + "/" + unitNumber + " se nepodařilo v katastru nemovitostí ověřit. "_cz;
    return Evaluate(answer, UnitNodes(), &ReadUnitRecords, failure, true, error, records);
}

bool TFKatastr::SearchPersons(const TQXString &number, int kind, TQXString &error, std::vector<ISKNSubjektDef> &records)
{
    records.clear();
    net::TSoapAnswer answer;
    if (!Call(PersonRequest(number, kind), answer, error))
        return false;
    // The test of kind must match the one in PersonRequest, or the message would name the wrong
    // sort of number.
    const TQXString failure =
        kind == 1 ? TQXString("Společnost s IČO "_cz) + number + " se nepodařilo v katastru nemovitostí ověřit. "_cz
                  : TQXString("Oprávněnou osobu s rodným číslem "_cz) + number +
                        " se nepodařilo v katastru nemovitostí ověřit. "_cz;
    return Evaluate(answer, PersonNodes(), &ReadPersonRecords, failure, true, error, records);
}

namespace {

// The order of the members matters: Module is built from *Http, so the client must be declared
// first. Members are destroyed in reverse, so the client also outlasts the module that uses it.
// The module starts with default settings, and its user has to call SetSettings.
struct TProgramKatastr {
    std::unique_ptr<net::IHttpClient> Http = net::MakeCurlHttpClient();
    TFKatastr Module{*Http, TKatastrSettings{}};
};

// The single slot behind the three functions below; it is empty until CreateProgramKatastr fills
// it.
std::unique_ptr<TProgramKatastr> &ProgramModule()
{
    static std::unique_ptr<TProgramKatastr> module;
    return module;
}

}  // namespace

// A repeated call returns the existing module with the settings it already has. The reference is
// valid until FreeProgramKatastr.
TFKatastr &CreateProgramKatastr()
{
    std::unique_ptr<TProgramKatastr> &module = ProgramModule();
    if (!module)
        module = std::make_unique<TProgramKatastr>();
    return module->Module;
}

// Null before creation and after FreeProgramKatastr; asking does not create the module.
TFKatastr *ProgramKatastr()
{
    return ProgramModule() ? &ProgramModule()->Module : nullptr;
}

// Does nothing when there is no module. A later CreateProgramKatastr builds a new one, which needs
// its settings again.
void FreeProgramKatastr()
{
    ProgramModule().reset();
}
