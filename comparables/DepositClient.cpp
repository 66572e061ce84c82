// The deposit client: settings, envelopes, the exchange and the user, sharing and search
// operations.
#include "DepositClient.h"

#include "Base64.h"
#include "HttpClient.h"
#include "ILexikon.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXFormat.h"
#include "QXMessageSink.h"
#include "RegistryStore.h"
#include "SoapPath.h"
#include "Soap.h"
#include "XmlEncoding.h"

#include <algorithm>
#include <map>

const char *const kDepositRegistryKey = "Software\\Korvel\\ValmeroBQ\\DPN";

// The connection values come from the registry, the credentials from the options object. A null
// dpnOptions leaves the user name and password as TDepositSettings initialises them.
TDepositSettings LoadDepositSettings(TQXDataObject *dpnOptions)
{
    TDepositSettings settings;
    settings.ServiceUrl = DepositAddress();
    settings.Namespace = os::RegistryStore::TextValue(kDepositRegistryKey, "Namespace");
    settings.CaFile = os::RegistryStore::TextValue(kDepositRegistryKey, "CaFile");
    if (dpnOptions) {
        settings.Username = dpnOptions->GetString("Username");
        settings.Password = dpnOptions->GetString("Password");
    }
    return settings;
}

std::string DepositAddress()
{
    return os::RegistryStore::TextValue(kDepositRegistryKey, "ServiceUrl");
}

// An empty result means no fault. An empty address passes too, because it means "not set", which
// Exchange reports with a text of its own when a call is tried.
std::string DepositAddressFault(const std::string &address)
{
    return address.empty() || net::IsHttpsUrl(address) ? std::string() : "Adresa služby DPN musí začínat https://";
}

bool KeepDepositAddress(const std::string &address)
{
    return os::RegistryStore::KeepUserText(kDepositRegistryKey, "ServiceUrl", address);
}

// The fallback ends in a slash because Exchange appends the operation name directly to this value
// for SOAPAction; a configured namespace must bring its own separator.
std::string DepositNamespace(const TDepositSettings &settings)
{
    if (!settings.Namespace.empty())
        return settings.Namespace;
    return "http://" + net::UrlHost(settings.ServiceUrl) + "/";
}

namespace {

const char kErrorsPath[] = "output\\errors\\";
const char kIdPath[] = "output\\id\\";

// Gives the user's text for a transfer that produced no usable response, and an empty text for
// THttpError::None. The last three errors share one message; what tells them apart is the
// response's own message, which Exchange puts into the failure's Detail.
TQXString HttpFailureText(const net::THttpResponse &response)
{
    switch (response.Error) {
    case net::THttpError::None: break;
    case net::THttpError::BadUrl: return "Neplatná adresa služby DPN"_cz;
    case net::THttpError::Resolve: return "Server služby DPN nebyl nalezen"_cz;
    case net::THttpError::Connect: return "Spojení se serverem služby DPN se nepodařilo navázat"_cz;
    case net::THttpError::Tls: return "Certifikát serveru služby DPN není důvěryhodný nebo nepatří jeho adrese"_cz;
    case net::THttpError::TimedOut: return "Služba DPN neodpověděla včas"_cz;
    case net::THttpError::TooLarge: return "Odpověď služby DPN je příliš dlouhá a nebyla přijata"_cz;
    case net::THttpError::Cancelled: return "Spojení se službou DPN bylo přerušeno"_cz;
    case net::THttpError::Send:
    case net::THttpError::Receive:
    case net::THttpError::Sink: return "Přenos dat se službou DPN se nezdařil"_cz;
    }
    return TQXString();
}

// An attribute value in double quotes.
std::string AttributeText(const std::string &text)
{
    // The value will stand between double quotes, where a quote left in it would end the attribute
    // early, so quotes are replaced on top of the ordinary escaping.
    std::string out;
    for (char c : EscapeXmlText(text))
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out;
}

// The value is inserted as it is, so text from outside must be passed through RequestText first.
// The name is used for both tags and may carry a prefix.
std::string Element(const std::string &name, const std::string &value)
{
    return "<" + name + ">" + value + "</" + name + ">";
}

const char *BoolText(bool value)
{
    return value ? "true" : "false";
}

// The body of a prefixed operation element with its children, closing the envelope.
std::string Body(const std::string &operation, const std::vector<std::pair<std::string, std::string>> &children)
{
    // Child names keep the prefix the caller gives them, because the operations differ: some send
    // "outputType" bare and others as "korv:outputType". The korv prefix is declared, and the
    // Envelope closed here is opened, by Head, so the result is only valid behind one of the
    // heads.
    std::string body = "<soapenv:Body><korv:" + operation + ">";
    for (const auto &[name, value] : children)
        body += Element(name, value);
    return body + "</korv:" + operation + "></soapenv:Body></soapenv:Envelope>";
}

// The parts of "a|b|c": at most `parts` of them, the last holding the rest.
std::vector<std::string> SplitBar(const std::string &text, size_t parts)
{
    // "a|b|c" in 2 parts gives "a" and "b|c"; in 5 parts it gives "a", "b" and "c". At least one
    // part comes back, an empty one for empty text, so callers must check the size only for the
    // parts after the first.
    std::vector<std::string> out;
    size_t start = 0;
    while (out.size() + 1 < parts) {
        const size_t bar = text.find('|', start);
        if (bar == std::string::npos)
            break;
        out.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

}  // namespace

TDepositClient::TDepositClient(net::IHttpClient &http, IDepositHost &host, TDepositSettings settings)
    : FHttp(http), FHost(host), FSettings(std::move(settings))
{
}

// Acts through FStop, which the running transfer holds by pointer and which GetShares and
// SearchDeposit test between their calls, so one press reaches both the current request and those
// still to come.
void TDepositClient::Abort()
{
    net::CancelTransfers(FStop);
}

TDepositClient::~TDepositClient() = default;

// A scope guard for one user operation, which may make many calls behind the same window. FStop is
// cleared first so that an old stop cannot cancel the new work, and the window is shown before the
// stop is offered because TDataModuleDPN::OfferStop ignores an offer without a window.
TDepositClient::TWait::TWait(TDepositClient &client, const TQXString &message) : FClient(client)
{
    FClient.FStop = false;
    FClient.FHost.ShowWaitWindow(message, true);
    FClient.FHost.OfferStop([&client] { client.Abort(); });
}

// Runs on every way out of the operation, so the early returns in SearchDeposit need no hiding of
// their own.
TDepositClient::TWait::~TWait()
{
    FClient.FHost.HideWaitWindow();
    // a stop that came after the last call must not end the next operation
    FClient.FStop = false;
}

// The host is told about each change of the two texts, here and in SetErrorText and Fail, so that
// its copy follows the client's.
void TDepositClient::ClearErrors()
{
    FErrorText.Clear();
    FExceptionText.Clear();
    FHost.ErrorsChanged(FErrorText, FExceptionText);
}

void TDepositClient::SetErrorText(const TQXString &text)
{
    // texts of the deposit's answers go into the window as they came
    FErrorText = ShortOutsideText(text);
    // A refusal read from an answer has no exception behind it; a detail left from an earlier
    // failure would otherwise be shown under the new text.
    FExceptionText.Clear();
    FHost.ErrorsChanged(FErrorText, FExceptionText);
}

// Fault becomes the main text and Detail the exception text that DepositErrorText adds below it.
void TDepositClient::Fail(const TFailure &failure)
{
    FErrorText = ShortOutsideText(failure.Fault);
    FExceptionText = ShortOutsideText(failure.Detail);
    FHost.ErrorsChanged(FErrorText, FExceptionText);
}

std::string TDepositClient::BuildEnvelopeHead() const
{
    return Head(true);
}

std::string TDepositClient::BuildShortEnvelopeHead() const
{
    return Head(false);
}

std::string TDepositClient::QuotedNamespace() const
{
    return AttributeText(DepositNamespace(FSettings));
}

// The full head has the XML declaration and a default namespace on AuthHeader; the short one has
// neither and starts with a line break. In this file the full head goes with Call and its utf-8
// content type, the short one with direct Exchange calls that pass false for utf8ContentType. Keep
// these pairs together when adding an operation.
std::string TDepositClient::Head(bool full) const
{
    // Already escaped for an attribute, since it is placed between quotes once or twice below.
    const std::string ns = QuotedNamespace();
    return std::string(full ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" : "\r\n") +
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:korv=\"" + ns +
           "\">\r\n"
           " <soapenv:Header>\r\n"
           "  <korv:AuthHeader" +
           (full ? " xmlns=\"" + ns + "\"" : std::string()) + ">\r\n  " +
           Element("korv:Username", RequestText(FSettings.Username)) + "\r\n  " +
           Element("korv:Password", RequestText(FSettings.Password)) +
           "\r\n"
           "  </korv:AuthHeader>\r\n"
           " </soapenv:Header>\r\n";
}

// The difference from Exchange is the reporting: a failure here replaces the error texts the user
// sees, while callers of Exchange get it in a TFailure and can drop it. Side lookups such as names
// and thumbnails use Exchange for that reason.
bool TDepositClient::Call(const std::string &operation, const std::string &envelope, std::string &answer)
{
    TFailure failure;
    if (Exchange(operation, envelope, true, answer, failure))
        return true;
    Fail(failure);
    return false;
}

// Sends one envelope and returns the text of the operation's result element, itself an XML
// document for TXmlPathReader. True means only that the service answered; a refusal such as a
// wrong password can still stand inside the answer, which is what UserAnswer looks for. On false,
// answer is empty and failure says why.
bool TDepositClient::Exchange(const std::string &operation, const std::string &envelope, bool utf8ContentType,
                              std::string &answer, TFailure &failure)
{
    answer.clear();
    failure = {};
    // Set to true only at the very end, so each early return below leaves the call marked as
    // unanswered.
    FAnswered = false;
    if (FSettings.ServiceUrl.empty()) {
        failure.Fault = "Adresa služby DPN není nastavena – zadejte ji ve Volbách, záložka Komunikace"_cz;
        return false;
    }
    if (!net::IsHttpsUrl(FSettings.ServiceUrl)) {
        failure.Fault = "Adresa služby DPN musí začínat https:// – opravte ji ve Volbách, záložka Komunikace"_cz;
        return false;
    }
    // A stop pressed between two calls of one operation is caught here, before the envelope is
    // sent, and gets the same text as a transfer cancelled midway.
    if (FStop) {
        net::THttpResponse cancelled;
        cancelled.Error = net::THttpError::Cancelled;
        failure.Fault = HttpFailureText(cancelled);
        return false;
    }
    // only a card and a photograph carry photographs
    const bool photos = operation == "NactiNemovitost" || operation == "VratObrazekNemovitosti";
    net::THttpProgress progress;
    net::THttpRequest http;
    http.Url = FSettings.ServiceUrl;
    http.Post = true;
    http.Body = envelope;
    // SOAP 1.1 wants the action as a quoted URI, here the namespace followed directly by the
    // operation name.
    http.Headers = {utf8ContentType ? "Content-Type: text/xml; charset=utf-8" : "Content-Type: text/xml",
                    "SOAPAction: \"" + DepositNamespace(FSettings) + operation + "\""};
    http.ExtraCaFile = FSettings.CaFile;
    http.ConnectTimeoutSec = FSettings.ConnectTimeoutSec;
    http.StallTimeoutSec = FSettings.StallTimeoutSec;
    http.TotalTimeoutSec = FSettings.TotalTimeoutSec;
    // Text answers get the smaller of the two limits, so lowering MaxAnswerBytes below
    // MaxTextAnswerBytes lowers theirs as well.
    http.MaxBodyBytes = photos ? FSettings.MaxAnswerBytes : std::min(FSettings.MaxAnswerBytes, FSettings.MaxTextAnswerBytes);
    http.Progress = &progress;

    // Holds the last reported step as direction * 1000 + percent. Percentages end at 100, so a
    // finished request (100) and a starting answer (1000) stay different, and -1 matches no step,
    // which lets the first report through. The host is called only when the number changes.
    int shown = -1;
    auto report = [&](int direction, int percent) {
        if (direction * 1000 + percent == shown)
            return;
        shown = direction * 1000 + percent;
        FHost.Transfer(direction, percent);
    };
    auto percentOf = [](int64_t now, int64_t total) {
        // 300 of 1200 bytes give 25. An unknown total is 0 and gives 0 instead of a division by
        // zero, and the cap holds the label at 100 if more arrives than was announced.
        return total > 0 ? static_cast<int>(std::min<int64_t>(100, now * 100 / total)) : 0;
    };
    report(0, 0);
    std::string body;
    // Until the whole request is out the progress counts as direction 0, then as direction 1. When
    // the answer's length is unknown the second half stays at 0 percent, which DpnTransferLabel
    // writes as "50 %". Waiting is called each time, also when the percentage has not moved.
    const net::THttpResponse response = net::HttpGetTextWaiting(FHttp, http, body, &FStop, [&] {
        const int64_t sendTotal = progress.SendTotal, sent = progress.SentNow;
        if (sendTotal == 0 || sent < sendTotal)
            report(0, percentOf(sent, sendTotal));
        else
            report(1, percentOf(progress.ReceivedNow, progress.ReceiveTotal));
        FHost.Waiting();
    });
    // the request held the password: it goes as soon as it is sent
    std::fill(http.Body.begin(), http.Body.end(), '\0');

    if (response.Error != net::THttpError::None) {
        failure.Fault = HttpFailureText(response);
        failure.Detail = Utf8ToQX(response.Message);
        return false;
    }
    // Completes the label even when the answer's length was never known. It says that the transfer
    // ended, not that the service agreed; the status and the content are judged below.
    report(1, 100);
    if (response.Status >= 300 && response.Status < 400) {
        failure.Fault = TQXString("Služba DPN přesměrovala dotaz jinam (HTTP "_cz) +
                        TQXString(std::to_string(response.Status)) + ")";
        return false;
    }
    // Each copy of an answer goes as soon as the next is made: the body once parsed, the
    // parsed envelope once the result text is out of it.
    std::string result;
    {
        net::TSoapAnswer soap;
        std::string reason;
        const TQXString refused = XmlTextToUtf8(body);
        // Text that XmlTextToUtf8 refuses is never given to the parser. The refusal is kept and
        // reported only after the HTTP status has been checked.
        const bool parsed = refused.IsEmpty() && soap.Load(body, reason);
        // Swapping with an empty temporary gives the memory back at once, whereas clear() may keep
        // the capacity; this matters for answers that carry photographs.
        std::string().swap(body);
        if (parsed) {
            // The fault is looked for before the status because SOAP 1.1 sends faults with HTTP
            // 500, and the service's own words tell the user more than the number.
            if (const std::string fault = soap.FaultString(); !fault.empty() || soap.Exists("/Envelope/Body/Fault")) {
                // a fault without its text still tells the user something
                failure.Fault = fault.empty() ? TQXString("Služba DPN odmítla dotaz"_cz) : Utf8ToQX(fault);
                failure.Detail = "SOAP Fault";
                return false;
            }
        }
        // Comes before the two format checks: an error page in HTML with status 500 should be
        // reported as HTTP 500, not as a document that is not XML.
        if (response.Status != 200) {
            failure.Fault = TQXString("Služba DPN odpověděla chybou HTTP "_cz) + TQXString(std::to_string(response.Status));
            return false;
        }
        if (!refused.IsEmpty()) {
            failure.Fault = TQXString("Odpověď služby DPN nelze přečíst: "_cz) + refused;
            return false;
        }
        if (!parsed) {
            failure.Fault = "Odpověď služby DPN není dokument XML"_cz;
            failure.Detail = Utf8ToQX(reason);
            return false;
        }
        // For NactiNemovitost the path is
        // /Envelope/Body/NactiNemovitostResponse/NactiNemovitostResult, so the operation name must
        // be spelt exactly as the service spells it.
        result = soap.Text("/Envelope/Body/" + operation + "Response/" + operation + "Result");
    }
    TQXString text = Utf8ToQX(result);
    std::string().swap(result);
    answer = text.ToAnsiString();
    FAnswered = true;
    return true;
}

// Sorts an answer into success or refusal and sets the error texts to match. An id element decides
// for success even if errors are present too; an answer with neither gets the general text, so a
// false result always leaves something to show.
bool TDepositClient::UserAnswer(const TXmlPathReader &answer)
{
    if (answer.Count(kIdPath) != 0) {
        ClearErrors();
        return true;
    }
    if (answer.Count(kErrorsPath) != 0)
        SetErrorText(answer.Value(kErrorsPath, "logItem"));
    else
        SetErrorText("Neidentifikovatelná chyba"_cz);
    return false;
}

// Empty for a failed call as well as for a refused login; the error texts tell which. The pair
// being checked travels in the body, while the header carries the credentials from the settings.
TQXString TDepositClient::GetUserGuid(const TQXString &userName, const TQXString &password)
{
    const std::string operation = "VratGUIDPodleJmenaAHesla";
    const std::string envelope =
        BuildEnvelopeHead() + Body(operation, {{"korv:jmeno", RequestText(userName)}, {"korv:heslo", RequestText(password)}});
    std::string answer;
    if (!Call(operation, envelope, answer))
        return TQXString();
    const TXmlPathReader reader(std::move(answer));
    return UserAnswer(reader) ? reader.Value(kIdPath, "logItem") : TQXString();
}

TQXString TDepositClient::GetUserFullName(const TQXString &userGuid)
{
    const std::string operation = "VratDataPrihlasenehoUzivatele";
    const std::string envelope =
        BuildEnvelopeHead() + Body(operation, {{"korv:userGUID", RequestText(userGuid)}, {"outputType", "3"}});
    std::string answer;
    if (!Call(operation, envelope, answer))
        return TQXString();
    const TXmlPathReader reader(std::move(answer));
    if (!UserAnswer(reader))
        return TQXString();
    const std::string value = reader.Value(kIdPath, "logItem").ToAnsiString();
    // The item is a list separated by bars with the name first: "name|1|2|3|4" gives "name".
    // Without a bar find returns npos and the whole text is taken as the name.
    return TQXString(value.substr(0, value.find('|')));
}

// Asks the same operation as GetUserFullName but reads the numbers too, and leaves the error texts
// alone. False does not mean that info is untouched: "name|1|x|3|4" sets Name and the first number
// before it fails at "x", and SearchDeposit relies on the name being there.
bool TDepositClient::GetUserInfo(const TQXString &userGuid, TUserInfo &info)
{
    const std::string operation = "VratDataPrihlasenehoUzivatele";
    const std::string envelope =
        BuildShortEnvelopeHead() + Body(operation, {{"korv:userGUID", RequestText(userGuid)}, {"outputType", "3"}});
    std::string answer;
    TFailure failure;
    if (!Exchange(operation, envelope, false, answer, failure))
        return false;
    const TXmlPathReader reader(std::move(answer));
    // Five parts are the name and four numbers. A sixth field would stay joined to the fifth, as
    // in "4|5", and make the last conversion fail.
    const std::vector<std::string> parts = SplitBar(reader.Value(kIdPath, "logItem").ToAnsiString(), 5);
    // Unlike GetUserFullName, this takes text without any bar as carrying no name.
    info.Name = parts.size() > 1 ? TQXString(parts[0]) : TQXString();
    for (size_t i = 0; i < 4; ++i) {
        int32_t n = 0;
        if (i + 1 >= parts.size() || !TryStrToInt(parts[i + 1].c_str(), n))
            return false;
        info.Numbers[i] = n;
    }
    return true;
}

// Leaves the error texts alone when it fails. guid is assigned before the answer is judged, so use
// it only after true.
bool TDepositClient::GetGuidByExternalId(int32_t externalId, TQXString &guid)
{
    const std::string operation = "VratGUIDPodleExternihoIDUzivatele";
    const std::string envelope =
        BuildShortEnvelopeHead() +
        Body(operation, {{"korv:idOdhadce", std::to_string(externalId)}, {"korv:outputType", "3"}});
    std::string answer;
    TFailure failure;
    if (!Exchange(operation, envelope, false, answer, failure))
        return false;
    const TXmlPathReader reader(std::move(answer));
    guid = reader.Value(kIdPath, "logItem");
    // an answer without an id is no user, not a user without a GUID
    return reader.Count(kIdPath) != 0 && !guid.IsEmpty();
}

// An empty list can mean that nobody shares or that the call failed. The two are told apart by the
// error texts, which UserAnswer clears on success.
std::vector<TQXString> TDepositClient::GetSharingUserGuids(const TQXString &userGuid, bool approved)
{
    const std::string operation = approved ? "VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitosti"
                                           : "VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitostiNeodsouhlaseni";
    const std::string envelope =
        BuildEnvelopeHead() + Body(operation, {{"korv:userGUID", RequestText(userGuid)}, {"outputType", "3"}});
    std::vector<TQXString> guids;
    std::string answer;
    if (!Call(operation, envelope, answer))
        return guids;
    const TXmlPathReader reader(std::move(answer));
    if (!UserAnswer(reader))
        return guids;
    // one pass: asking per item reads the answer once each
    for (const std::vector<TQXString> &item : reader.Rows(std::string(kIdPath) + "logItem\\", {""}))
        guids.push_back(item[0]);
    return guids;
}

// Works in two passes: first the GUIDs from both lists, then a name for each. found counts every
// listed user, also those over the limit, so the caller can tell that the list was cut.
std::vector<TDepositShare> TDepositClient::GetShares(const TQXString &userGuid, const TQXString &message, size_t &found)
{
    TWait wait(*this, message);
    // A negative MaxShares is raised to 0 first; converted directly to size_t it would become a
    // huge limit.
    const size_t limit = size_t(std::max(FSettings.MaxShares, 0));
    std::vector<TDepositShare> shares;
    found = 0;
    // Approved users come first, so the limit cuts the others before them. With MaxShares 100, 80
    // approved and 40 unapproved users give found = 120 and 100 shares, 20 of them unapproved.
    for (const bool approved : {true, false}) {
        if (FStop)
            break;
        for (TQXString &guid : GetSharingUserGuids(userGuid, approved)) {
            ++found;
            if (shares.size() < limit)
                shares.push_back({std::move(guid), TQXString(), approved});
        }
    }
    // the service names one user per call: a box listed twice is asked for once
    std::map<std::string, TQXString> names;
    // After a stop the remaining shares are still returned, with an empty FullName.
    for (TDepositShare &share : shares) {
        if (FStop)
            break;
        const std::string key(share.Guid.ToCharPtr(), share.Guid.Length());
        auto known = names.find(key);
        // A failed lookup is stored as an empty name, so the same user is not asked for again in
        // this run.
        if (known == names.end())
            known = names.emplace(key, GetUserFullName(share.Guid)).first;
        share.FullName = known->second;
    }
    return shares;
}

// Has no result of its own: success shows as empty error texts, and a refusal or failed call as
// filled ones.
void TDepositClient::InviteUserToShare(const TQXString &invitedGuid, bool activate)
{
    const std::string operation = "PrizviUzivateleProSdileniMojichNemovitosti";
    const std::string envelope =
        BuildEnvelopeHead() + Body(operation, {{"korv:pozvanyUserGUID", RequestText(invitedGuid)},
                                               {"korv:aktivuj", BoolText(activate)},
                                               {"outputType", "3"}});
    std::string answer;
    if (Call(operation, envelope, answer))
        UserAnswer(TXmlPathReader(std::move(answer)));
}

// Turns the query into a period and place names, sends one search, then completes each shown row
// with its box name and thumbnail by further calls. Rows are appended, so the caller decides
// whether to empty the vector first. True with no rows is a finished search that found nothing.
bool TDepositClient::SearchDeposit(const TDepositQuery &query, std::vector<TDepositRow> &rows)
{
    TWait wait(*this, "Vyhledávají se vhodné nemovitosti"_cz);

    std::string from, to;
    const TQXDateTime today = Today();
    // Both ends are written as ISO dates counted back from one reading of today: 92 days before
    // 2024-06-01 is 2024-03-01.
    auto last = [&](int32_t days) {
        from = FormatIsoDate(today - days);
        to = FormatIsoDate(today);
    };
    // Type 4 takes the user's own dates and refuses the search if either cannot be read. Type 5
    // reaches back about a hundred years. An unknown type leaves both dates empty, and they are
    // sent that way.
    switch (query.PeriodType) {
    case 1: last(92); break;
    case 2: last(183); break;
    case 3: last(364); break;
    case 5: last(36500); break;
    case 4: {
        TQXDateTime start, end;
        if (!start.DateFromString(query.DateFrom, dfGeneral) || !end.DateFromString(query.DateTo, dfGeneral)) {
            SetErrorText("Období hledání nemá platné datum od a do"_cz);
            return false;
        }
        from = FormatIsoDate(start);
        to = FormatIsoDate(end);
        break;
    }
    default: break;
    }

    ILexikon *lexicon = FHost.Lexicon();
    if (lexicon == nullptr) {
        SetErrorText("Lexikon obcí není k dispozici"_cz);
        return false;
    }
    // The service is asked by names, not by the cadastral code. The lexicon supplies them for its
    // current entry, so the date and the code must be set and ValidData checked before any name is
    // read below.
    lexicon->SetDatum(TQXDateTime(2013, 2, 1).GetVCLDate());
    lexicon->SetKodKU(query.KU);
    if (!lexicon->ValidData()) {
        SetErrorText(TQXString("Katastrální území "_cz) + TQXString(std::to_string(query.KU)) +
                     " lexikon obcí nezná"_cz);
        return false;
    }

    const std::string operation = "VratNemovitosti";
    const std::string envelope =
        BuildEnvelopeHead() + Body(operation, {
                                                  {"korv:typNemovitosti", std::to_string(query.PropertyType)},
                                                  {"korv:nazevKraj", RequestText(lexicon->NazevKraje())},
                                                  {"korv:nazevOkresu", RequestText(lexicon->NazevOkresu())},
                                                  {"korv:nazevObce", RequestText(lexicon->NazevObce())},
                                                  {"korv:nazevKU", RequestText(lexicon->NazevKU())},
                                                  {"korv:nazevUlice", ""},
                                                  {"korv:CP", ""},
                                                  {"korv:idStav", "1"},
                                                  {"korv:idKonstrukce", "1"},
                                                  {"korv:uzitaPlocha", "0"},
                                                  {"korv:zastavenaPlocha", "0"},
                                                  {"korv:plochaPozemku", "0"},
                                                  {"korv:omezeniLokalita", "6"},
                                                  {"korv:sdileneNemovitosti", "1"},
                                                  {"korv:datumPorizeniOd", from},
                                                  {"korv:datumPorizeniDo", to},
                                                  {"korv:outputType", "3"},
                                              });
    std::string answer;
    if (!Call(operation, envelope, answer)) {
        // Call has already stored the transfer's message; after the user's own stop it is replaced
        // by one that speaks of the search.
        if (FStop)
            SetErrorText("Vyhledávání bylo přerušeno."_cz);
        return false;
    }
    const TXmlPathReader reader(std::move(answer));
    // the rows' values in one pass: asking per row and value reads the answer once each
    const std::vector<std::vector<TQXString>> found = reader.Rows(
        "NewDataSet\\resultTBL\\",
        {"NAZEV_KAT_UZEMI", "IDNEMOVITOST", "PODLAHOVA_PLOCHA_RD_OC", "KUPNI_CENA_CELKEM", "IDUZIVATEL"});
    // An answer without rows may carry error items instead. They are shown as a warning, but the
    // search still counts as finished and goes on to return true.
    if (found.empty()) {
        // one pass: asking per item read the answer once each
        if (const TQXString errors = XmlItemLines(reader, std::string(kErrorsPath) + "logItem\\", "\r\n");
            !errors.IsEmpty())
            FHost.ShowWarning("Chyba při připojení k DPN"_cz, errors);
    }
    // Limits the follow-up calls as well as the list, since each row may need its own photo
    // request. A negative MaxRows counts as 0.
    const size_t shown = std::min(found.size(), size_t(std::max(FSettings.MaxRows, 0)));
    // one user's box holds many rows: its name is asked for once
    std::map<int32_t, TQXString> boxNames;
    for (size_t i = 0; i < shown; ++i) {
        // The values stand in the order of the column names given to Rows above; a column added
        // there in the middle shifts these indexes.
        const std::vector<TQXString> &values = found[i];
        TDepositRow row;
        row.NazevKU = values[0];
        row.NemovitostId = XmlIntText(values[1]);
        row.Nazev = TQXString(std::to_string(row.NemovitostId));
        row.PPBytova = XmlDoubleText(values[2]);
        row.KupniCena = XmlDoubleText(values[3]);
        row.BoxId = XmlIntText(values[4]);
        // after "Přerušit" the rows keep what the answer says, without their box or photo
        if (!FStop) {
            // A new box costs two calls and a known one none: ten rows from two boxes need at most
            // four calls for names, plus ten for photos.
            const auto known = boxNames.find(row.BoxId);
            if (known != boxNames.end()) {
                row.BoxName = known->second;
            } else {
                TQXString guid;
                TUserInfo user;
                // a name read before a damaged number still names the box
                if (GetGuidByExternalId(row.BoxId, guid)) {
                    GetUserInfo(guid, user);
                    row.BoxName = user.Name;
                }
                // A failed lookup is remembered as an empty name, so the box's other rows do not
                // repeat it.
                if (!FStop)
                    boxNames.emplace(row.BoxId, row.BoxName);
            }
        }
        // The result is ignored on purpose: a card without a usable photo still belongs in the
        // list, only without its picture.
        if (!FStop)
            LoadCardThumbnail(row.NemovitostId, row.MainMiniFoto);
        rows.push_back(std::move(row));
    }
    if (found.size() > shown)
        FHost.ShowWarning("Upozornění"_cz, TQXString("Služba DPN našla "_cz) + TQXString(std::to_string(found.size())) +
                                               " nemovitostí, zobrazuje se prvních "_cz +
                                               TQXString(std::to_string(shown)) + ". Upřesněte prosím podmínky hledání."_cz);
    // The name and photo lookups use Exchange and never touch the error texts, so this removes
    // only what an earlier operation left behind.
    ClearErrors();
    return true;
}

// Fetches the whole card for a single photo, which is why Exchange allows this operation the
// larger answer limit. Every failure is silent and returns false: no answer, no photo in the card,
// or content that cannot be made into a thumbnail.
bool TDepositClient::LoadCardThumbnail(int32_t propertyId, TQXFile &target)
{
    const std::string operation = "NactiNemovitost";
    const std::string envelope = BuildShortEnvelopeHead() +
                                 Body(operation, {{"korv:idNEMOVITOST", std::to_string(propertyId)}, {"outputType", "3"}});
    std::string answer;
    TFailure failure;
    if (!Exchange(operation, envelope, false, answer, failure))
        return false;
    const TQXString text = TXmlPathReader(std::move(answer)).Value("Nemovitost\\Fotodokumentace\\", "Foto#1");
    if (text.IsEmpty())
        return false;
    TQXFile photo;
    DecodeBase64(text.ToAnsiString(), photo);
    // Content that decodes to nothing is stopped here, before the host is asked to scale it.
    if (photo.IsEmpty() || !FHost.MakeThumbnail(photo, target))
        return false;
    target.ChangeName("Mainfoto.jpg");
    target.GetFile();  // positions it at 0
    return true;
}
