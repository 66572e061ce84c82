// The cadastre search client against a local HTTPS service: the requests it sends, the records
// it reads and every way a search fails.
#include "Katastr.h"

#include "HttpClient.h"
#include "HttpsFake.h"
#include "QXString.h"
#include "RegistryStore.h"
#include "SecretStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::HttpsFake;
using testsupport::THttpsAnswer;
using testsupport::THttpsRequest;

namespace {

// The request envelope as the client must write it, compared byte for byte. The host in the vyh
// namespace is the NamespaceHost that SettingsFor sets, so both must change together.
const char *const kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\""
                          " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                          " xmlns:vyh=\"http://katastr.test/vyhledat/\"><soapenv:Body>";
const char *const kTail = "</soapenv:Body></soapenv:Envelope>";
// SettingsFor sets the password but no account, so the user name expected here is the one
// TKatastrSettings starts with.
const char *const kLogin = "<username>korvelsvc</username><password>pw1234</password>";

// The frame around the reason of a transport failure: the prefix stands before it and the suffix
// after it. Failures reported by the service and wrong addresses in the settings come without this
// frame.
const char *const kPrefix = "Volání funkce dálkového přístupu do katastru skončilo s chybou: ";
const char *const kSuffix = ". \r\n\r\nSlužba katastru nemovitostí může být dočasně nedostupná nebo může být "
                            "problém s Vaším internetovým připojením.";

// Turns a UTF-8 literal into the program's Windows-1250 text; Utf8 below goes the other way.
// Comparisons may use either side.
TQXString Cz(const std::string &utf8)
{
    return Utf8ToQX(utf8);
}
std::string Utf8(const TQXString &text)
{
    return QXToUtf8(text);
}

// An answer of the service: the operation's list with records of fields, or without a list
// and with an error description. Prefixes differ from ours on purpose.
std::string Answer(const std::string &operation, const std::string &list,
                   const std::vector<std::vector<std::pair<std::string, std::string>>> &records, bool withList = true,
                   const std::string &description = "")
{
    // This declaration is 38 characters long. The test of an answer without a declared encoding
    // cuts it off by that number, and the Windows-1250 test replaces the first UTF-8 in it, so a
    // change here affects both.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
                      "<ns2:" +
                      operation + "Response xmlns:ns2=\"http://katastr.test/vyhledat/\"><result><isknResponse>";
    // With no records this still writes an empty list element. The client tells that apart from a
    // missing list: an empty list gives false and leaves the error text alone, a missing one sets
    // a failure text.
    if (withList) {
        xml += "<" + list + ">";
        for (const auto &record : records) {
            xml += "<item>";
            // Values go in unescaped, so a caller that wants a plain ampersand has to pass it as
            // an entity.
            for (const auto &[name, value] : record)
                xml += "<" + name + ">" + value + "</" + name + ">";
            xml += "</item>";
        }
        xml += "</" + list + ">";
    }
    if (!description.empty())
        xml += "<error><code>1</code><description>" + description + "</description></error>";
    xml += "</isknResponse></result></ns2:" + operation + "Response></S:Body></S:Envelope>";
    return xml;
}

// Finds a port on which nothing listens: the socket is bound with port 0, the system picks a free
// one, getsockname reads it back, and the socket is closed without ever listening. A connection to
// it is then refused.
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    close(fd);
    // The port is kept in network byte order and has to be swapped for use in a URL.
    return ntohs(address.sin_port);
}

// Gives each test its own HTTPS server, HTTP client and search client. A test first chooses the
// server's answer with AnswerWith or SetHandler, then searches through Client; tests that need
// other settings pass them with SetSettings.
class KatastrSearchTest : public ::testing::Test {
protected:
    // The client is made in the constructor's body, when all members exist, because its settings
    // need the URL of the running server and it is handed the HTTP client.
    KatastrSearchTest() { Client = std::make_unique<TFKatastr>(*Http, SettingsFor(Server)); }

    TKatastrSettings SettingsFor(const HttpsFake &server) const
    {
        TKatastrSettings settings;
        settings.Endpoint = server.Url() + "/isknws/vyhledavani";
        // A fixed host keeps the namespace in the requests independent of the address the local
        // server got.
        settings.NamespaceHost = "katastr.test";
        settings.Password = "pw1234";
        // Names the test authority's certificate file, against which the client checks the local
        // server.
        settings.CaFile = testsupport::TestCaFile();
        return settings;
    }

    void AnswerWith(const std::string &body, int status = 200)
    {
        // The handler stays in force for all later requests until it is replaced. It holds its own
        // copies of body and status, since it runs after this call has returned.
        Server.SetHandler([body, status](const THttpsRequest &) {
            THttpsAnswer answer;
            answer.Status = status;
            answer.Body = body;
            return answer;
        });
    }

    // The order matters: members are destroyed from last to first, so Client goes before the
    // server and the HTTP client it was built with.
    std::unique_ptr<net::IHttpClient> Http = net::MakeCurlHttpClient();
    HttpsFake Server;
    std::unique_ptr<TFKatastr> Client;
};

TEST_F(KatastrSearchTest, RequestsCarryTrimmedParametersInOrder)
{
    // An answer without a list makes every search here fail, which does not matter: this test
    // looks only at what was sent, and the results of the searches are dropped.
    AnswerWith(Answer("x", "L", {}, false));
    struct Case {
        const char *what;
        std::function<void(TFKatastr &, TQXString &)> search;
        // The percent sign marks where the login goes. Only the first one is replaced, and a body
        // without one would make the replace throw.
        std::string body;  // between the login and the operation's end
    };
    const Case cases[] = {
        {"parcel",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNParcelaDef> r;
             k.SearchParcels(" 600016 ", " 12", "3 ", e, r);
         },
         "<vyh:najdiParcelu>%<katastrUzemiKod>600016</katastrUzemiKod><kmenoveCislo>12</kmenoveCislo>"
         "<poddeleni>3</poddeleni></vyh:najdiParcelu>"},
        {"building",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNStavbaDef> r;
             k.SearchBuildings("400131", "1", " 1520 ", e, r);
         },
         "<vyh:najdiStavbu>%<castObceKod>400131</castObceKod><typStavbyKod>1</typStavbyKod><cpCe>1520</cpCe>"
         "</vyh:najdiStavbu>"},
        {"unit, one digit",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNJednotkaDef> r;
             // The unit number is sent as the building's number followed by the unit padded to
             // three digits: 12 and 5 give 12005, and below 12 and 12 give 12012, 12 and 123 give
             // 12123. The building's id goes out as given, blanks included, and the fields for a
             // search by address are sent empty.
             k.SearchUnits(" 5101 ", "12", "5", e, r);
         },
         "<vyh:najdiJednotku>%<staId> 5101 </staId><castObceKod></castObceKod><typStavbyKod></typStavbyKod>"
         "<cpCe></cpCe><cisloJednotky>12005</cisloJednotky></vyh:najdiJednotku>"},
        {"unit, two digits",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNJednotkaDef> r;
             k.SearchUnits("5101", " 12 ", "12", e, r);
         },
         "<vyh:najdiJednotku>%<staId>5101</staId><castObceKod></castObceKod><typStavbyKod></typStavbyKod>"
         "<cpCe></cpCe><cisloJednotky>12012</cisloJednotky></vyh:najdiJednotku>"},
        {"unit, three digits",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNJednotkaDef> r;
             k.SearchUnits("5101", "12", "123", e, r);
         },
         "<vyh:najdiJednotku>%<staId>5101</staId><castObceKod></castObceKod><typStavbyKod></typStavbyKod>"
         "<cpCe></cpCe><cisloJednotky>12123</cisloJednotky></vyh:najdiJednotku>"},
        {"unit, blank and digit: padded by the length as entered",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNJednotkaDef> r;
             k.SearchUnits("5101", "12", " 5", e, r);
         },
         "<vyh:najdiJednotku>%<staId>5101</staId><castObceKod></castObceKod><typStavbyKod></typStavbyKod>"
         "<cpCe></cpCe><cisloJednotky>1205</cisloJednotky></vyh:najdiJednotku>"},
        {"company",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNSubjektDef> r;
             // The second argument picks the field: 1 puts the number into ico, 0 puts it into rc.
             // The unused fields are still sent, empty.
             k.SearchPersons(" 12345678", 1, e, r);
         },
         "<vyh:najdiOS>%<nazev></nazev><ico>12345678</ico><rc></rc></vyh:najdiOS>"},
        {"person: only the first slash goes",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNSubjektDef> r;
             k.SearchPersons("800101/12/34 ", 0, e, r);
         },
         "<vyh:najdiOS>%<nazev></nazev><ico></ico><rc>80010112/34</rc></vyh:najdiOS>"},
        {"markup in a value stays text",
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNStavbaDef> r;
             // The first value tries to close its element and the second already looks escaped.
             // Both must arrive as typed, so the ampersand of the second is escaped once more.
             k.SearchBuildings("1</castObceKod><x>", "&lt;", "a&b", e, r);
         },
         "<vyh:najdiStavbu>%<castObceKod>1&lt;/castObceKod&gt;&lt;x&gt;</castObceKod>"
         "<typStavbyKod>&amp;lt;</typStavbyKod><cpCe>a&amp;b</cpCe></vyh:najdiStavbu>"},
    };
    for (const Case &c : cases) {
        TQXString error;
        const size_t before = Server.Requests().size();
        c.search(*Client, error);
        const auto requests = Server.Requests();
        // The server keeps all requests, so the count must grow by exactly one: a search neither
        // repeats its request nor ends without sending it. The assert also protects the access to
        // the last request below.
        ASSERT_EQ(requests.size(), before + 1) << c.what;
        const THttpsRequest &request = requests.back();
        std::string body = c.body;
        body.replace(body.find('%'), 1, kLogin);
        EXPECT_EQ(request.Body, kHead + body + kTail) << c.what;
        EXPECT_EQ(request.Method, "POST");
        EXPECT_EQ(request.Path, "/isknws/vyhledavani");
        EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=utf-8");
        // The quotation marks are part of the header's value.
        EXPECT_EQ(request.Header("SOAPAction"), "\"#\"");
    }
}

TEST_F(KatastrSearchTest, ParcelRecordsReadWithCzechTexts)
{
    // The first record starts with the area, and the second leaves out most fields, so fields must
    // be found by name and not by position. The area of the second has a leading blank, which the
    // number conversion has to accept.
    AnswerWith(Answer("najdiParcelu", "PARCList",
                      {{{"vymeraParcely", "1520"},
                        {"idPARC", "2094851101"},
                        {"parType", "PKN"},
                        {"katuzeKod", "600016"},
                        {"kmenoveCisloPar", "12"},
                        {"poddeleniCislaPar", "3"},
                        {"drupozKod", "13"},
                        {"zpuvypaKod", ""},
                        {"druhCislovaniPar", "1"},
                        {"idLV", "77"},
                        {"staId", "5101"},
                        {"typParcely", "Stavební &amp; jiná"}},
                       {{"idPARC", "2"}, {"vymeraParcely", " -7"}, {"dilParcely", "Žluťoučký kůň"}}}));
    std::vector<ISKNParcelaDef> records;
    // The text is set beforehand to show that a successful search leaves it as it was.
    TQXString error("beze změny"_cz);
    ASSERT_TRUE(Client->SearchParcels("600016", "12", "3", error, records));
    EXPECT_EQ(Utf8(error), "beze změny");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].vymeraParcely, 1520);
    EXPECT_EQ(Utf8(records[0].idPARC), "2094851101");
    // The entity in the answer has become a plain ampersand.
    EXPECT_EQ(Utf8(records[0].typParcely), "Stavební & jiná");
    EXPECT_EQ(records[0].typParcely, Cz("Stavební & jiná"));
    EXPECT_EQ(Utf8(records[0].staId), "5101");
    EXPECT_EQ(Utf8(records[0].zpurvyKod), "");  // absent field
    EXPECT_EQ(records[1].vymeraParcely, -7);
    EXPECT_EQ(records[1].dilParcely, Cz("Žluťoučký kůň"));
    // the answer's UTF-8 becomes Windows-1250: one byte per Czech letter
    EXPECT_EQ(records[1].dilParcely.Length(), 13u);
}

TEST_F(KatastrSearchTest, OtherOperationsReadTheirRecords)
{
    AnswerWith(Answer("najdiOS", "OSList",
                      {{{"idOS", "1"},
                        {"opsubTyp", "OFO"},
                        {"prijmeni", "Dvořák"},
                        {"jmeno", "Jiří"},
                        {"obec", "Ústí nad Labem"},
                        {"okres", "Ústí nad Labem"},
                        {"psc", "40001"}}}));
    std::vector<ISKNSubjektDef> persons;
    // One error text serves all three searches; the check at the end shows that none of them wrote
    // into it.
    TQXString error;
    ASSERT_TRUE(Client->SearchPersons("800101/1234", 0, error, persons));
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0].prijmeni, Cz("Dvořák"));
    EXPECT_EQ(persons[0].obec, Cz("Ústí nad Labem"));
    EXPECT_EQ(Utf8(persons[0].opsubTyp), "OFO");

    // The two records fill different fields: idLV is given for the second alone, and must not end
    // up in the first.
    AnswerWith(Answer("najdiStavbu", "STAList",
                      {{{"idSTA", "5101"}, {"typstaKod", "1"}, {"cpCe", "1520"}, {"zpuvystaKod", "7"}},
                       {{"idSTA", "5102"}, {"idLV", "9"}}}));
    std::vector<ISKNStavbaDef> buildings;
    ASSERT_TRUE(Client->SearchBuildings("400131", "1", "1520", error, buildings));
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(Utf8(buildings[0].zpuvystaKod), "7");
    EXPECT_EQ(Utf8(buildings[1].idLV), "9");

    AnswerWith(Answer("najdiJednotku", "JEDNList", {{{"idJEDN", "88"}, {"cisloJednotky", "12005"}}}));
    std::vector<ISKNJednotkaDef> units;
    ASSERT_TRUE(Client->SearchUnits("5101", "12", "5", error, units));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(Utf8(units[0].cisloJednotky), "12005");
    EXPECT_EQ(Utf8(error), "");
}

TEST_F(KatastrSearchTest, EmptyListGivesFalseWithoutText)
{
    std::vector<ISKNStavbaDef> records;
    // Type 3 has a failure text of its own, seen in the next test. It belongs to a missing list,
    // so with an empty list both types behave alike.
    for (const char *type : {"1", "3"}) {
        AnswerWith(Answer("najdiStavbu", "STAList", {}));
        // The earlier text must survive: a caller can tell "nothing found" from a failure only by
        // the text staying unchanged.
        TQXString error("dříve"_cz);
        EXPECT_FALSE(Client->SearchBuildings("400131", type, "15", error, records));
        EXPECT_EQ(Utf8(error), "dříve");
        EXPECT_TRUE(records.empty());
    }
}

TEST_F(KatastrSearchTest, AnswerFailuresReplaceTheText)
{
    // Without a list, the service's description is appended to the client's own sentence.
    const std::string parcelNoList = Answer("najdiParcelu", "PARCList", {}, false, "Neplatný kód území");
    struct Case {
        const char *what;
        std::string answer;
        std::function<bool(TFKatastr &, TQXString &)> search;
        std::string error;
    };
    const Case cases[] = {
        {"no list: the failure text and the service's description", parcelNoList,
         [](TFKatastr &k, TQXString &e) {
             // The message quotes the numbers as entered, blanks included, although the request
             // carries them trimmed. Hence the doubled spaces in the expected text.
             std::vector<ISKNParcelaDef> r;
             return k.SearchParcels("600016", " 12", "3 ", e, r);
         },
         "Parcelu číslo  12/3  se nepodařilo v katastru nemovitostí ověřit. Neplatný kód území"},
        {"an area that is no integer",
         Answer("najdiParcelu", "PARCList", {{{"vymeraParcely", "15"}}, {{"vymeraParcely", "12a"}}}),
         [](TFKatastr &k, TQXString &e) {
             // The first record is good with area 15, the second has 12a. One bad area fails the
             // whole answer, and the good record is not handed over either.
             std::vector<ISKNParcelaDef> r;
             const bool found = k.SearchParcels("600016", "12", "", e, r);
             EXPECT_TRUE(r.empty());
             return found;
         },
         "Parcelu číslo 12/ se nepodařilo v katastru nemovitostí ověřit. "},
        {"an empty area", Answer("najdiParcelu", "PARCList", {{{"vymeraParcely", ""}}}),
         [](TFKatastr &k, TQXString &e) {
             // An area that is present but empty is not read as zero; it fails like any other text
             // that is no integer.
             std::vector<ISKNParcelaDef> r;
             return k.SearchParcels("600016", "12", "1", e, r);
         },
         "Parcelu číslo 12/1 se nepodařilo v katastru nemovitostí ověřit. "},
        {"an area beyond 32 bits", Answer("najdiParcelu", "PARCList", {{{"vymeraParcely", "2147483648"}}}),
         [](TFKatastr &k, TQXString &e) {
             // The value is 2 to the power of 31, one more than the largest signed 32-bit number,
             // 2147483647. It must be refused, not wrapped to a negative area.
             std::vector<ISKNParcelaDef> r;
             return k.SearchParcels("600016", "12", "1", e, r);
         },
         "Parcelu číslo 12/1 se nepodařilo v katastru nemovitostí ověřit. "},
        {"building of type 3: no description", Answer("najdiStavbu", "STAList", {}, false, "Nenalezeno"),
         [](TFKatastr &k, TQXString &e) {
             // This text tells the user to enter the building by hand, and the service's
             // description is left out of it.
             std::vector<ISKNStavbaDef> r;
             return k.SearchBuildings("400131", "3", "", e, r);
         },
         "Stavbu bez čísla popisného nebo evidenčního nelze ověřit v katastru nemovitostí."
         "Tuto stavbu musíte zadat v manuálním režimu."},
        {"building", Answer("najdiStavbu", "STAList", {}, false, "Nenalezeno"),
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNStavbaDef> r;
             return k.SearchBuildings("400131", "1", " 15", e, r);
         },
         "Stavbu číslo  15 se nepodařilo v katastru nemovitostí ověřit. Nenalezeno"},
        {"unit", Answer("najdiJednotku", "JEDNList", {}, false),
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNJednotkaDef> r;
             // The message shows the unit as entered, " 5", not the padded number of the request.
             return k.SearchUnits("5101", "12", " 5", e, r);
         },
         "Jednotku 12/ 5 se nepodařilo v katastru nemovitostí ověřit. "},
        {"company", Answer("najdiOS", "OSList", {}, false, "Chyba"),
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNSubjektDef> r;
             return k.SearchPersons("12345678", 1, e, r);
         },
         "Společnost s IČO 12345678 se nepodařilo v katastru nemovitostí ověřit. Chyba"},
        {"person", Answer("najdiOS", "OSList", {}, false, "Chyba"),
         [](TFKatastr &k, TQXString &e) {
             std::vector<ISKNSubjektDef> r;
             // Kind 2 gets the same wording as a person, with the birth number; the company
             // wording above comes from kind 1.
             return k.SearchPersons("800101/1234", 2, e, r);
         },
         "Oprávněnou osobu s rodným číslem 800101/1234 se nepodařilo v katastru nemovitostí ověřit. Chyba"},
    };
    for (const Case &c : cases) {
        AnswerWith(c.answer);
        // None of the expected texts contains this earlier one: these failures overwrite it, while
        // transport failures append to it.
        TQXString error("předchozí text"_cz);
        EXPECT_FALSE(c.search(*Client, error)) << c.what;
        EXPECT_EQ(Utf8(error), c.error) << c.what;
    }
}

// Each transport failure: the server's side of it and the Czech reason in the text.
TEST_F(KatastrSearchTest, TransportFailuresAppendTheirText)
{
    // Two more servers for the certificate cases: one presents an untrusted certificate, the other
    // a certificate for a different name. Both lead to the same message. They live to the end of
    // the test because the cases refer to their URLs.
    HttpsFake untrusted(testsupport::UntrustedCertificate());
    HttpsFake wrongName(testsupport::IssuedCertificate("DNS:wrong.example"));
    struct Case {
        const char *what;
        // Each setup either changes the settings, such as the endpoint or the time limit, or gives
        // the shared server another handler, or does both.
        std::function<void(TKatastrSettings &)> setup;
        // Where the reason ends with an opening bracket, details follow that can differ between
        // systems, so only the start is compared.
        std::string reason;  // the text starts so
    };
    const Case cases[] = {
        {"connection refused",
         [](TKatastrSettings &s) {
             s.Endpoint = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/isknws/vyhledavani";
         },
         "Spojení se serverem služby katastru se nepodařilo navázat ("},
        {"untrusted certificate", [&](TKatastrSettings &s) { s.Endpoint = untrusted.Url() + "/isknws/vyhledavani"; },
         "Certifikát serveru služby katastru není důvěryhodný nebo nepatří jeho adrese ("},
        {"certificate of another host",
         [&](TKatastrSettings &s) { s.Endpoint = wrongName.Url() + "/isknws/vyhledavani"; },
         "Certifikát serveru služby katastru není důvěryhodný nebo nepatří jeho adrese ("},
        {"redirect",
         [this](TKatastrSettings &) {
             // The target is a port on the local machine other than the server's. The expected
             // text names status 302, which shows that the client reports the redirect and does
             // not go there.
             Server.SetHandler([](const THttpsRequest &) {
                 THttpsAnswer a;
                 a.Status = 302;
                 a.Headers = {{"Location", "https://127.0.0.1:1/jinam"}};
                 return a;
             });
         },
         "Služba katastru přesměrovala dotaz jinam (HTTP 302)"},
        {"time-out",
         [this](TKatastrSettings &s) {
             // The limit of 1 second is well below the 4 seconds the server waits, so the limit
             // ends the search.
             s.TotalTimeoutSec = 1;
             Server.SetHandler([](const THttpsRequest &) {
                 THttpsAnswer a;
                 a.Delay = std::chrono::seconds(4);
                 return a;
             });
         },
         "Služba katastru neodpověděla včas ("},
        {"answer over 4 MiB", [this](TKatastrSettings &) { AnswerWith(std::string(kKatastrMaxAnswerBytes + 1, ' ')); },
         "Odpověď služby katastru je delší než 4 MiB a nebyla přijata"},
        {"SOAP fault",
         [this](TKatastrSettings &) {
             // The fault comes with HTTP status 500, yet its own text is expected and not the
             // status. The bare status is reported when the body holds no fault, as in the 503
             // case below.
             AnswerWith("<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><e:Fault>"
                        "<faultcode>e:Client</faultcode><faultstring>Přístup odepřen</faultstring></e:Fault>"
                        "</e:Body></e:Envelope>",
                        500);
         },
         "Přístup odepřen"},
        {"SOAP fault of almost 4 MiB",
         [this](TKatastrSettings &) {
             // The 1000 bytes left free hold the envelope, so the answer stays under the size
             // limit and is parsed. That leaves the huge fault text to be shortened for the
             // message, which the length check at the end covers.
             AnswerWith("<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><e:Fault>"
                        "<faultcode>e:Server</faultcode><faultstring>" +
                            std::string(kKatastrMaxAnswerBytes - 1000, 'x') +
                            "</faultstring></e:Fault></e:Body></e:Envelope>",
                        500);
         },
         "xxxxxxxxxx"},
        {"Windows-1250 that does not say so",
         [this](TKatastrSettings &) {
             // Cutting the first 38 characters removes the XML declaration. XML without one is
             // taken as UTF-8, and the Windows-1250 bytes of the accented letters are not valid
             // there, so the client must refuse instead of guessing.
             AnswerWith(Cz(Answer("najdiParcelu", "PARCList", {{{"dilParcely", "Stážová"}}}).substr(38)).ToAnsiString());
         },
         "Odpověď služby katastru nelze přečíst: Dokument neuvádí své kódování a není v kódování UTF-8."},
        {"HTTP error", [this](TKatastrSettings &) { AnswerWith("<html/>", 503); },
         "Služba katastru odpověděla chybou HTTP 503"},
        {"no XML", [this](TKatastrSettings &) { AnswerWith("<a><b></a>"); },
         "Odpověď služby katastru není dokument XML ("},
    };
    for (const Case &c : cases) {
        // Fresh settings in each pass keep one case's endpoint or time limit from reaching the
        // next.
        TKatastrSettings settings = SettingsFor(Server);
        // The default is an answer that would succeed, and it also replaces the handler of the
        // previous case. It has to come before setup, which may set a handler of its own.
        AnswerWith(Answer("najdiParcelu", "PARCList", {{{"vymeraParcely", "1"}}}));
        c.setup(settings);
        // Settings are handed over after setup has changed them; the client from the fixture is
        // used for all cases.
        Client->SetSettings(settings);
        TQXString error("Předchozí. "_cz);
        std::vector<ISKNParcelaDef> records;
        EXPECT_FALSE(Client->SearchParcels("600016", "12", "3", error, records)) << c.what;
        EXPECT_TRUE(records.empty());
        const std::string text = Utf8(error);
        const std::string head = std::string("Předchozí. ") + kPrefix + c.reason;
        // The earlier text is still in front: a transport failure is appended to what the caller
        // already had.
        EXPECT_EQ(text.substr(0, head.size()), head) << c.what << "\n" << text;
        // Checked from the end, because the details between the reason and this closing sentence
        // are not fixed.
        EXPECT_EQ(text.substr(text.size() - std::string(kSuffix).size()), kSuffix) << c.what;
        // a server's text is cut short before it reaches a box
        EXPECT_LT(text.size(), 800u) << c.what;
    }
}

// An address that is missing or not https is the user's to set: the message says where, and
// blames no connection (none was tried).
TEST_F(KatastrSearchTest, AMissingOrWrongAddressSendsTheUserToTheOptions)
{
    const struct {
        const char *What, *Endpoint, *Text;
    } cases[] = {
        {"no address", "", "Adresa služby katastru není nastavena – zadejte ji ve Volbách, záložka Komunikace"},
        {"an http address", "http://127.0.0.1/isknws/vyhledavani",
         "Adresa služby katastru musí začínat https:// – opravte ji ve Volbách, záložka Komunikace"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TKatastrSettings settings = SettingsFor(Server);
        settings.Endpoint = c.Endpoint;
        Client->SetSettings(settings);
        TQXString error("Předchozí. "_cz);
        std::vector<ISKNParcelaDef> records;
        EXPECT_FALSE(Client->SearchParcels("600016", "12", "3", error, records));
        // The whole text is compared, so neither the prefix nor the closing sentence about the
        // internet connection may appear.
        EXPECT_EQ(Utf8(error), std::string("Předchozí. ") + c.Text);
    }
}

// An answer that names Windows-1250 is read in it.
TEST_F(KatastrSearchTest, DeclaredWindows1250AnswerIsConverted)
{
    std::string answer = Answer("najdiParcelu", "PARCList", {{{"idPARC", "2"}, {"vymeraParcely", "5"}, {"dilParcely", "Stážová"}}});
    // The first match lies in the XML declaration, so the name of the encoding changes there. The
    // next line then turns the characters into Windows-1250 bytes, and declaration and content
    // agree.
    answer.replace(answer.find("UTF-8"), 5, "windows-1250");
    AnswerWith(Cz(answer).ToAnsiString());
    std::vector<ISKNParcelaDef> records;
    TQXString error;
    ASSERT_TRUE(Client->SearchParcels("600016", "12", "3", error, records)) << Utf8(error);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Utf8(records[0].dilParcely), "Stážová");
}

TEST_F(KatastrSearchTest, AbortStopsAWaitingSearch)
{
    Server.SetHandler([](const THttpsRequest &) {
        // held far beyond the search's bounds: only the abort can end it early
        THttpsAnswer a;
        a.Delay = std::chrono::seconds(120);
        return a;
    });
    int waits = 0;
    // The client calls this handler again and again while it waits for the answer, which gives the
    // program a chance to act during a search. Here it is the only way to reach Abort, since
    // SearchParcels does not return before.
    Client->SetWaitHandler([&] {
        EXPECT_TRUE(Client->Busy());
        // a second search while one runs is refused, not queued
        TQXString nested;
        std::vector<ISKNStavbaDef> r;
        // Acts on the second call alone, so the refused search and the abort happen once. The
        // refusal is immediate and does not enter this handler again.
        if (++waits == 2) {
            EXPECT_FALSE(Client->SearchBuildings("1", "1", "1", nested, r));
            EXPECT_NE(Utf8(nested).find("Jiné hledání v katastru ještě probíhá"), std::string::npos);
            Client->Abort();
        }
    });
    TQXString error;
    std::vector<ISKNParcelaDef> records;
    EXPECT_FALSE(Client->SearchParcels("600016", "12", "3", error, records));
    EXPECT_NE(Utf8(error).find("Hledání v katastru bylo přerušeno"), std::string::npos);
    // The abort must also release the client, or later searches would be refused as if one were
    // still running.
    EXPECT_FALSE(Client->Busy());
}

TEST(KatastrSettingsTest, NamespaceFollowsTheEndpointUnlessSet)
{
    struct Case {
        const char *endpoint, *host, *ns;
    };
    // The namespace takes the bare host of the endpoint: user name and port are dropped and the
    // scheme is http even for an https address. A host set explicitly wins over the endpoint's.
    const Case cases[] = {
        {"https://sluzba.example/isknws/vyhledavani", "", "http://sluzba.example/vyhledat/"},
        {"https://user@sluzba.example:8443/isknws/vyhledavani", "", "http://sluzba.example/vyhledat/"},
        {"https://sluzba.example/isknws/vyhledavani", "jiny.example", "http://jiny.example/vyhledat/"},
    };
    for (const Case &c : cases) {
        TKatastrSettings settings;
        settings.Endpoint = c.endpoint;
        settings.NamespaceHost = c.host;
        EXPECT_EQ(KatastrNamespace(settings), c.ns) << c.endpoint;
    }
}

// A secret service that keeps passwords in memory.
struct TMemorySecrets : TSecretStore {
    // Storing under an existing key replaces the password. The second argument is ignored.
    bool Store(const std::string &key, const std::string &, const std::string &password) override
    {
        Kept[key] = password;
        return true;
    }
    // On a miss the caller's password is left untouched and the result is false.
    bool Lookup(const std::string &key, std::string &password) override
    {
        const auto it = Kept.find(key);
        if (it == Kept.end())
            return false;
        password = it->second;
        return true;
    }
    // Clearing a key that is not there succeeds as well.
    bool Clear(const std::string &key) override
    {
        Kept.erase(key);
        return true;
    }
    // Open to the test, which checks that nothing is left after the password has been cleared.
    std::map<std::string, std::string> Kept;
};

// Writes a string value the way the registry keeps it, with a terminating zero byte. The key must
// exist already. A failed assert leaves only this helper, not the calling test.
void SetText(os::RegHive hive, const char *name, const std::string &text)
{
    os::RegValue value;
    value.Type = os::REG_SZ;
    value.Data.assign(text.begin(), text.end());
    value.Data.push_back(0);
    ASSERT_EQ(os::RegistryStore::SetValue(hive, kKatastrRegistryKey, name, value), 0);
}

TEST(KatastrSettingsTest, SettingsComeFromTheRegistryAndThePasswordFromTheSecretStore)
{
    testsupport::TempDir dir;
    // Points the registry at the temporary directory, so the test touches no real settings.
    // Declared after dir, the guard is destroyed before the directory is.
    testsupport::EnvGuard registry("VALMERO_REGISTRY_DIR", dir.Path().c_str());
    TMemorySecrets secrets;

    // Neither the key nor a password exists yet, so this shows the defaults: an account is preset,
    // while endpoint and password are empty.
    TKatastrSettings settings = LoadKatastrSettings(&secrets);
    EXPECT_EQ(settings.Account, "korvelsvc");
    EXPECT_EQ(settings.Password, "");
    EXPECT_EQ(settings.Endpoint, "");

    ASSERT_EQ(os::RegistryStore::CreateKey(os::RegHive::CurrentUser, kKatastrRegistryKey), 0);
    SetText(os::RegHive::CurrentUser, "Endpoint", "https://sluzba.example/isknws/vyhledavani");
    SetText(os::RegHive::CurrentUser, "Account", "jiny");
    SetText(os::RegHive::CurrentUser, "CaFile", "/etc/ca-\xe8.pem");  // Windows-1250 in the registry
    ASSERT_TRUE(StoreKatastrPassword(secrets, "abc123"));
    settings = LoadKatastrSettings(&secrets);
    EXPECT_EQ(settings.Endpoint, "https://sluzba.example/isknws/vyhledavani");
    EXPECT_EQ(settings.Account, "jiny");
    // The single byte E8 from the registry is the letter č and comes back as its two UTF-8 bytes,
    // C4 8D: settings are held in UTF-8.
    EXPECT_EQ(settings.CaFile, "/etc/ca-\xc4\x8d.pem");
    EXPECT_EQ(settings.Password, "abc123");
    // Without a secret store the settings still load, with an empty password.
    EXPECT_EQ(LoadKatastrSettings(nullptr).Password, "");

    // the password never reaches the registry's file
    EXPECT_EQ(testsupport::ReadFileBytes(os::RegistryStore::HiveFile(os::RegHive::CurrentUser)).find("abc123"),
              std::string::npos);
    // Storing an empty password removes the entry instead of keeping an empty one.
    ASSERT_TRUE(StoreKatastrPassword(secrets, ""));
    EXPECT_TRUE(secrets.Kept.empty());
}

}  // namespace
