// The deposit client against a local HTTPS service: the envelopes it sends byte for byte, the
// answers it reads, the search with its per-row calls, and every way a call fails.
#include "DepositClient.h"

#include "Base64.h"
#include "DepositTestSupport.h"
#include "PhotoFixture.h"
#include "HeapPeak.h"
#include "QXClock.h"
#include "QXDate.h"

#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

using deposittest::DepositFixture;
using testsupport::HttpsFake;
using testsupport::THttpsAnswer;
using testsupport::THttpsRequest;

namespace {

using deposittest::kFullHead;
using deposittest::kShortHead;

// Closes what the shared heads open; a request is head, body and this tail with nothing in
// between.
const char kTail[] = "</soapenv:Body></soapenv:Envelope>";

// The smallest successful answer, used where a test cares about the request or the transport and
// not about the content.
const char kIdAnswer[] = "<output><id><logItem>GUID-1</logItem></id></output>";

// GoogleTest builds a new fixture for each test, so settings, handlers and recorded events set by
// one test do not reach the next.
class DepositClientTest : public ::testing::Test, public DepositFixture {};

// Compares whole request bodies, so a change of order, prefix or white space in an envelope fails
// here even if the XML would still mean the same.
TEST_F(DepositClientTest, EveryOperationSendsItsEnvelopeByteForByte)
{
    AnswerAllWith(kIdAnswer);
    struct Case {
        const char *operation;
        std::function<void(TDepositClient &)> call;
        bool fullHead;
        // In the table the two flags go together: an operation with the full head also names its
        // charset in Content-Type, one with the short head does not.
        bool utf8ContentType;
        // The prefix of outputType differs between operations: VratGUIDPodleExternihoIDUzivatele
        // sends it with korv:, the other operations here without. Text is escaped (& as &amp;, <
        // as &lt;) and sent in UTF-8, where á is C3 A1.
        std::string body;
    } cases[] = {
        {"VratGUIDPodleJmenaAHesla", [](TDepositClient &c) { c.GetUserGuid(Utf8ToQX("Jan Novák & syn"), "p<w>"); },
         true, true,
         "<korv:VratGUIDPodleJmenaAHesla><korv:jmeno>Jan Nov\xC3\xA1k &amp; syn</korv:jmeno>"
         "<korv:heslo>p&lt;w&gt;</korv:heslo></korv:VratGUIDPodleJmenaAHesla>"},
        {"VratDataPrihlasenehoUzivatele", [](TDepositClient &c) { c.GetUserFullName("G-1"); }, true, true,
         "<korv:VratDataPrihlasenehoUzivatele><korv:userGUID>G-1</korv:userGUID><outputType>3</outputType>"
         "</korv:VratDataPrihlasenehoUzivatele>"},
        {"VratDataPrihlasenehoUzivatele",
         [](TDepositClient &c) {
             TUserInfo info;
             c.GetUserInfo("G-2", info);
         },
         false, false,
         "<korv:VratDataPrihlasenehoUzivatele><korv:userGUID>G-2</korv:userGUID><outputType>3</outputType>"
         "</korv:VratDataPrihlasenehoUzivatele>"},
        {"VratGUIDPodleExternihoIDUzivatele",
         [](TDepositClient &c) {
             TQXString guid;
             // A negative id goes out as a signed number and is not refused.
             c.GetGuidByExternalId(-12, guid);
         },
         false, false,
         "<korv:VratGUIDPodleExternihoIDUzivatele><korv:idOdhadce>-12</korv:idOdhadce>"
         "<korv:outputType>3</korv:outputType></korv:VratGUIDPodleExternihoIDUzivatele>"},
        {"VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitosti",
         [](TDepositClient &c) { c.GetSharingUserGuids("G-3", true); }, true, true,
         "<korv:VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitosti><korv:userGUID>G-3</korv:userGUID>"
         "<outputType>3</outputType></korv:VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitosti>"},
        {"VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitostiNeodsouhlaseni",
         [](TDepositClient &c) { c.GetSharingUserGuids("G-4", false); }, true, true,
         "<korv:VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitostiNeodsouhlaseni><korv:userGUID>G-4</korv:userGUID>"
         "<outputType>3</outputType></korv:VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitostiNeodsouhlaseni>"},
        {"PrizviUzivateleProSdileniMojichNemovitosti", [](TDepositClient &c) { c.InviteUserToShare("G-5", true); },
         true, true,
         "<korv:PrizviUzivateleProSdileniMojichNemovitosti><korv:pozvanyUserGUID>G-5</korv:pozvanyUserGUID>"
         "<korv:aktivuj>true</korv:aktivuj><outputType>3</outputType></korv:PrizviUzivateleProSdileniMojichNemovitosti>"},
        {"PrizviUzivateleProSdileniMojichNemovitosti", [](TDepositClient &c) { c.InviteUserToShare("G-6", false); },
         true, true,
         "<korv:PrizviUzivateleProSdileniMojichNemovitosti><korv:pozvanyUserGUID>G-6</korv:pozvanyUserGUID>"
         "<korv:aktivuj>false</korv:aktivuj><outputType>3</outputType></korv:PrizviUzivateleProSdileniMojichNemovitosti>"},
        {"NactiNemovitost",
         [](TDepositClient &c) {
             TQXFile file;
             c.LoadCardThumbnail(4711, file);
         },
         false, false,
         "<korv:NactiNemovitost><korv:idNEMOVITOST>4711</korv:idNEMOVITOST><outputType>3</outputType>"
         "</korv:NactiNemovitost>"},
    };
    for (const Case &c : cases) {
        // The server keeps the requests of earlier cases, so the count before the call shows that
        // the operation made exactly one.
        const size_t before = Server.Requests().size();
        c.call(*Client);
        const auto requests = Server.Requests();
        ASSERT_EQ(requests.size(), before + 1) << c.operation;
        // Refers into the local copy made above, which has to live as long as the reference.
        const THttpsRequest &request = requests.back();
        EXPECT_EQ(request.Body, (c.fullHead ? kFullHead : kShortHead) + "<soapenv:Body>" + c.body + kTail)
            << c.operation;
        EXPECT_EQ(request.Method, "POST");
        EXPECT_EQ(request.Path, "/dpn/asmx/dpn.asmx");
        // The action is the service namespace followed by the operation name, and the quotation
        // marks are part of the header value.
        EXPECT_EQ(request.Header("SOAPAction"), std::string("\"http://dpn.test/") + c.operation + "\"");
        EXPECT_EQ(request.Header("Content-Type"), c.utf8ContentType ? "text/xml; charset=utf-8" : "text/xml")
            << c.operation;
    }
}

// The rule the user operations share: an id wins and clears the error text; without one the first
// error is shown; with neither, a general text. GetUserGuid returns the whole id, GetUserFullName
// the part before the first bar, or all of it if there is no bar.
TEST_F(DepositClientTest, UserOperationsFollowTheAnswerRule)
{
    struct Case {
        const char *what;
        std::string document;
        std::string guid, fullName, error;
    } cases[] = {
        {"an id", "<output><id><logItem>Jan Novák|1|2|3|4</logItem></id></output>", "Jan Novák|1|2|3|4", "Jan Novák",
         ""},
        {"an id without a bar", "<output><id><logItem>GUID-7</logItem></id></output>", "GUID-7", "GUID-7", ""},
        {"only errors: the first", "<output><errors><logItem>Špatné heslo</logItem><logItem>Druhá</logItem></errors></output>",
         "", "", "Špatné heslo"},
        {"an empty id element is no id", "<output><id/><errors><logItem>Chyba</logItem></errors></output>", "", "",
         "Chyba"},
        {"neither", "<output><alerts><logItem>x</logItem></alerts></output>", "", "", "Neidentifikovatelná chyba"},
        {"no result element at all", "", "", "", "Neidentifikovatelná chyba"},
    };
    for (const Case &c : cases) {
        AnswerAllWith(c.document);
        // A leftover text shows that the call sets the error itself: after a success it has to be
        // empty, not merely unchanged.
        Client->SetErrorText("stale");
        EXPECT_EQ(QXToUtf8(Client->GetUserGuid("u", "p")), c.guid) << c.what;
        EXPECT_EQ(QXToUtf8(Client->ErrorText()), c.error) << c.what;
        EXPECT_TRUE(Client->ExceptionText().IsEmpty()) << c.what;
        EXPECT_EQ(QXToUtf8(Client->GetUserFullName("g")), c.fullName) << c.what;
        EXPECT_EQ(QXToUtf8(Client->ErrorText()), c.error) << c.what;

        // The invitation returns nothing the test could look at, so its error text is the whole
        // result. It is set again because the calls above have already replaced it.
        Client->SetErrorText("stale");
        Client->InviteUserToShare("g", true);
        EXPECT_EQ(QXToUtf8(Client->ErrorText()), c.error) << c.what;
        // The host is told the same text the client keeps, so the two do not drift apart.
        EXPECT_EQ(Host.Error, Client->ErrorText()) << c.what;
    }
}

// An answer that names Windows-1250 is read in it.
TEST_F(DepositClientTest, DeclaredWindows1250AnswerIsConverted)
{
    // The answer is built in UTF-8, the encoding name of 5 characters is swapped, and the handler
    // below sends the text as single-byte characters. Declaration and bytes then agree, and
    // reading them as UTF-8 would spoil the á and ž.
    std::string answer =
        deposittest::SoapAnswer("VratGUIDPodleJmenaAHesla", "<output><id><logItem>Stážová</logItem></id></output>");
    answer.replace(answer.find("utf-8"), 5, "windows-1250");
    Server.SetHandler([body = Utf8ToQX(answer).ToAnsiString()](const THttpsRequest &) {
        THttpsAnswer a;
        a.Body = body;
        return a;
    });
    EXPECT_EQ(QXToUtf8(Client->GetUserGuid("u", "p")), "Stážová") << QXToUtf8(Client->ErrorText());
}

// The id holds a name and four numbers between bars, and the result is true only if all of them
// can be read. The name is given even when a number is bad, but not when there is no bar at all.
TEST_F(DepositClientTest, UserInfoNameAndNumbers)
{
    struct Case {
        const char *id;
        bool ok;
        const char *name;
        int32_t numbers[4];
    } cases[] = {
        {"Jan Novák|1|-2|30|4", true, "Jan Novák", {1, -2, 30, 4}},
        {"Firma|1|2|3|4|5", false, "Firma", {1, 2, 3, 0}},  // the rest after the fourth bar is "4|5"
        {"Firma|1|x|3|4", false, "Firma", {1, 0, 0, 0}},    // fields read before the bad one stay
        {"NoBar", false, "", {0, 0, 0, 0}},
        {"", false, "", {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        AnswerAllWith(std::string("<output><id><logItem>") + c.id + "</logItem></id></output>");
        // New in each case, so the zeros in the table show that numbers after the failing one keep
        // their initial value.
        TUserInfo info;
        EXPECT_EQ(Client->GetUserInfo("g", info), c.ok) << c.id;
        EXPECT_EQ(QXToUtf8(info.Name), c.name) << c.id;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(info.Numbers[i], c.numbers[i]) << c.id << " " << i;
    }
}

TEST_F(DepositClientTest, GuidByExternalIdNeedsAnId)
{
    AnswerAllWith("<output><id><logItem>GUID-9</logItem></id></output>");
    TQXString guid;
    EXPECT_TRUE(Client->GetGuidByExternalId(9, guid));
    EXPECT_EQ(guid, "GUID-9");

    AnswerAllWith("<output><errors><logItem>Neznámý odhadce</logItem></errors></output>");
    Client->SetErrorText("kept");
    // The variable still holds GUID-9 from the call above; a failed call has to empty it, or the
    // caller would go on with the previous person's GUID.
    EXPECT_FALSE(Client->GetGuidByExternalId(10, guid));
    EXPECT_TRUE(guid.IsEmpty());
    EXPECT_EQ(Client->ErrorText(), "kept");  // this call leaves the texts alone
}

// The flag picks the operation: true asks for the approved shares, false for those not yet
// approved. An answer with errors gives an empty list, and the first error becomes the error text.
TEST_F(DepositClientTest, SharingUsersAreListedInOrder)
{
    AnswerAllWith("<output><id><logItem>A</logItem><logItem>B</logItem><logItem>C</logItem></id></output>");
    const std::vector<TQXString> guids = Client->GetSharingUserGuids("me", true);
    ASSERT_EQ(guids.size(), 3u);
    EXPECT_EQ(guids[0], "A");
    EXPECT_EQ(guids[1], "B");
    EXPECT_EQ(guids[2], "C");

    AnswerAllWith("<output><errors><logItem>Nic</logItem></errors></output>");
    EXPECT_TRUE(Client->GetSharingUserGuids("me", false).empty());
    EXPECT_EQ(Client->ErrorText(), "Nic");
}

// The shared boxes: the two lists, then a name call per distinct box, bounded, behind the wait
// window with "Přerušit", which stops them within a second (the name calls after the stop
// drip). Each case counts the service's name calls.
TEST_F(DepositClientTest, SharedBoxesAreBoundedAskedOnceEachAndStoppable)
{
    // How the numbers arise: a box in both lists counts twice as a share but is asked for once, so
    // 2 + 2 shares need 2 name calls. With 60000 + 40000 boxes and a cap of 5, five shares come
    // back, all from the approved list, while found still says 100000. Stopped after 3 names, the
    // fourth call is under way and all 20 shares stay.
    const struct {
        const char *Name;
        int Approved, Waiting;  // GUIDs in each list: "A<n>", "W<n>"
        bool Repeat;            // the waiting list repeats the approved GUIDs
        int MaxShares;
        int StopAfterNames;     // "Přerušit" during the name call after this many; -1: none
        size_t Shares, Found;
        int NameCalls;
        bool LastApproved;
    } cases[] = {
        {"a few boxes", 2, 1, false, 200, -1, 3, 3, 3, false},
        {"a box in both lists", 2, 0, true, 200, -1, 4, 4, 2, false},
        {"100 000 boxes", 60000, 40000, false, 5, -1, 5, 100000, 5, true},
        {"stopped during the names", 20, 0, false, 200, 3, 20, 20, 4, true},
    };
    for (const auto &c : cases) {
        // The handler counts while the test thread reads, hence atomic. Shared ownership lets the
        // handler keep the counter after this pass of the loop has ended.
        auto names = std::make_shared<std::atomic<int>>(0);
        Server.SetHandler([&c, names](const THttpsRequest &request) {
            auto list = [](const char *prefix, int count) {
                std::string doc = "<output><id>";
                for (int i = 0; i < count; ++i)
                    doc += std::string("<logItem>") + prefix + std::to_string(i) + "</logItem>";
                return doc + "</id></output>";
            };
            const std::string operation = deposittest::ActionOf(request);
            THttpsAnswer answer;
            std::string doc = "<output><id><logItem>Jméno|1|2|3|4</logItem></id></output>";
            if (operation == "VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitosti") {
                doc = list("A", c.Approved);
            } else if (operation == "VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitostiNeodsouhlaseni") {
                doc = c.Repeat ? list("A", c.Approved) : list("W", c.Waiting);
            } else if (++*names > c.StopAfterNames && c.StopAfterNames >= 0) {
                // The count in the condition is raised before the test for -1, so name calls are
                // counted in every case. With 3, the fourth name call is the first one to drip.
                answer.Drip = std::chrono::seconds(1);
            }
            answer.Body = deposittest::SoapAnswer(operation, doc);
            return answer;
        });
        TDepositSettings settings = Client->Settings();
        settings.MaxShares = c.MaxShares;
        Client->SetSettings(settings);
        // Drops the stop function of the previous case, so that the hook below cannot call one
        // whose operation is over.
        Host.Stop = nullptr;
        bool stopped = false;
        // Runs while the client waits for the service. It presses stop once, and only when the
        // dripping name call has reached the server, so the stop hits a call in progress and not
        // the gap between two.
        Host.OnWaiting = [&] {
            if (c.StopAfterNames >= 0 && names->load() > c.StopAfterNames && Host.Stop && !stopped) {
                stopped = true;
                Host.Stop();
            }
        };
        Host.Events.clear();
        size_t found = 0;
        const std::vector<TDepositShare> shares = Client->GetShares("me", "Probíhá aktualizace sdílení ..."_cz, found);
        // The hook refers to variables of this pass of the loop and has to go before they do.
        Host.OnWaiting = nullptr;
        EXPECT_EQ(shares.size(), c.Shares) << c.Name;
        EXPECT_EQ(found, c.Found) << c.Name;
        EXPECT_EQ(names->load(), c.NameCalls) << c.Name;
        ASSERT_FALSE(shares.empty()) << c.Name;
        EXPECT_EQ(QXToUtf8(shares[0].Guid), "A0") << c.Name;
        EXPECT_EQ(QXToUtf8(shares[0].FullName), "Jméno") << c.Name;
        EXPECT_TRUE(shares[0].Approved) << c.Name;
        EXPECT_EQ(shares.back().Approved, c.LastApproved) << c.Name;
        // the window with the percentage, gone at the end
        ASSERT_FALSE(Host.Events.empty()) << c.Name;
        // The trailing % in the recorded event marks a window that shows the percentage.
        EXPECT_EQ(Host.Events.front(), "show Probíhá aktualizace sdílení ... %") << c.Name;
        EXPECT_EQ(Host.Events.back(), "hide") << c.Name;
        if (c.StopAfterNames >= 0) {
            ASSERT_TRUE(stopped) << c.Name;
            // the dripping answer would take minutes and end at the call's time-out: the call
            // that returns stopped was ended by the stop
            EXPECT_EQ(QXToUtf8(Client->ErrorText()), "Spojení se službou DPN bylo přerušeno") << c.Name;
            // The list was complete before the names were asked for, so the stop costs names and
            // not shares: the last box is there without one.
            EXPECT_TRUE(shares.back().FullName.IsEmpty()) << c.Name;
        }
    }
    // a stop ends nothing after its operation
    AnswerAllWith(kIdAnswer);
    EXPECT_EQ(QXToUtf8(Client->GetUserGuid("jan", "x")), "GUID-1");
}

// ---- search -----------------------------------------------------------------------------

// A search answer with rows (id, user) and the per-row answers: a GUID per user, user data per
// GUID, a card with a JPEG photo per property; "fail" ids get an error instead.
class DepositSearchTest : public DepositClientTest {
protected:
    // Installs a handler that answers the search and its per-row calls from one table. The rows
    // are copied into it because it outlives this call. With the default arguments nothing fails;
    // otherwise the one call with the given operation and id gets an error.
    void ServeRows(const std::vector<std::pair<int, int>> &rows, const std::string &failingOperation = "",
                   int failingRow = 0)
    {
        AnswerWith([rows, failingOperation, failingRow](const std::string &operation,
                                                         const THttpsRequest &request) -> std::string {
            // Cuts the text between two marks out of the request body, or gives an empty string if
            // the opening mark is missing.
            auto between = [&](const std::string &open, const std::string &close) {
                const size_t start = request.Body.find(open);
                if (start == std::string::npos)
                    return std::string();
                const size_t from = start + open.size();
                return request.Body.substr(from, request.Body.find(close, from) - from);
            };
            // The id ties the chained calls together: user 8 is answered with GUID-8, the next
            // request brings GUID-8 back, and cutting the prefix off gives 8 again for the box
            // name.
            std::string id;
            if (operation == "VratGUIDPodleExternihoIDUzivatele")
                id = between("<korv:idOdhadce>", "<");
            else if (operation == "VratDataPrihlasenehoUzivatele")
                id = between("<korv:userGUID>GUID-", "<");
            else if (operation == "NactiNemovitost")
                id = between("<korv:idNEMOVITOST>", "<");
            if (operation == failingOperation && id == std::to_string(failingRow))
                return std::string("<output><errors><logItem>Chyba</logItem></errors></output>");
            if (operation == "VratNemovitosti") {
                std::string doc = "<NewDataSet>";
                for (const auto &[property, user] : rows)
                    doc += "<resultTBL><NAZEV_KAT_UZEMI>Žižkov</NAZEV_KAT_UZEMI><IDNEMOVITOST>" +
                           std::to_string(property) + "</IDNEMOVITOST><PODLAHOVA_PLOCHA_RD_OC>75.5</PODLAHOVA_PLOCHA_RD_OC>"
                           "<KUPNI_CENA_CELKEM>2500000</KUPNI_CENA_CELKEM><IDUZIVATEL>" + std::to_string(user) +
                           "</IDUZIVATEL></resultTBL>";
                return doc + "</NewDataSet>";
            }
            if (operation == "VratGUIDPodleExternihoIDUzivatele")
                return "<output><id><logItem>GUID-" + id + "</logItem></id></output>";
            // The damaged numbers must not cost the row its box name: the search still shows
            // Schránka 8.
            if (operation == "VratDataPrihlasenehoUzivatele")  // user 8's numbers are damaged
                return "<output><id><logItem>Schránka " + id + (id == "8" ? "|1|x|3|4" : "|1|2|3|4") +
                       "</logItem></id></output>";
            if (operation == "NactiNemovitost")  // "/9j/" is FF D8 FF: a JPEG start
                return "<Nemovitost><Fotodokumentace><Foto><Id>1</Id><Typ>0</Typ><Foto>/9j/4A==</Foto></Foto>"
                       "</Fotodokumentace></Nemovitost>";
            return std::string();
        });
    }

    // Walks back from the newest request, because per-row calls may follow the search and earlier
    // cases may have left searches of their own.
    std::string SearchBody() const
    {
        const auto requests = Server.Requests();
        for (auto request = requests.rbegin(); request != requests.rend(); ++request)
            if (deposittest::ActionOf(*request) == "VratNemovitosti")
                return request->Body;
        return {};
    }
};

TEST_F(DepositSearchTest, SendsTheLexiconNamesAndThePeriod)
{
    // Today is fixed at 1 March 2024, just after a leap day, so the counted periods give the same
    // dates on any day the test runs.
    const TQXFixedClock clock(2024, 3, 1, 12);
    TQXClockGuard guard(clock);
    struct Case {
        // Periods 1, 2, 3 and 5 count back from today by 92, 183, 364 and 36500 days. The last is
        // 100 × 365 and therefore lands on 26 March 1924, 25 leap days short of a full century.
        // Period 4 takes the dates of the query, and 0 sends both elements empty.
        uint8_t period;
        const char *from, *to;
        const char *sentFrom, *sentTo;
    } cases[] = {
        {1, "", "", "2023-11-30", "2024-03-01"},
        {2, "", "", "2023-08-31", "2024-03-01"},
        {3, "", "", "2023-03-03", "2024-03-01"},  // 364 days
        {4, "1.1.2012", "31.12.2012", "2012-01-01", "2012-12-31"},
        {5, "", "", "1924-03-26", "2024-03-01"},
        {0, "", "", "", ""},
    };
    for (const Case &c : cases) {
        ServeRows({});
        TDepositQuery query;
        query.PropertyType = 2;
        // The number itself is not sent: the lexicon turns it into the names of region, district,
        // municipality and cadastral area in the body below.
        query.KU = 727181;
        query.PeriodType = c.period;
        query.DateFrom = c.from;
        query.DateTo = c.to;
        std::vector<TDepositRow> rows;
        ASSERT_TRUE(Client->SearchDeposit(query, rows)) << int(c.period);
        EXPECT_TRUE(rows.empty());
        const std::string body = SearchBody();
        // Apart from the property type, the area names and the dates, the values are those of a
        // query left at its defaults. Empty ones, such as the street and house number, still get
        // their element.
        EXPECT_EQ(body,
                  kFullHead + "<soapenv:Body><korv:VratNemovitosti><korv:typNemovitosti>2</korv:typNemovitosti>"
                              "<korv:nazevKraj>Hlavn\xC3\xAD m\xC4\x9Bsto Praha</korv:nazevKraj>"
                              "<korv:nazevOkresu>Praha</korv:nazevOkresu><korv:nazevObce>Praha</korv:nazevObce>"
                              "<korv:nazevKU>\xC5\xBDi\xC5\xBEkov</korv:nazevKU><korv:nazevUlice></korv:nazevUlice>"
                              "<korv:CP></korv:CP><korv:idStav>1</korv:idStav><korv:idKonstrukce>1</korv:idKonstrukce>"
                              "<korv:uzitaPlocha>0</korv:uzitaPlocha><korv:zastavenaPlocha>0</korv:zastavenaPlocha>"
                              "<korv:plochaPozemku>0</korv:plochaPozemku><korv:omezeniLokalita>6</korv:omezeniLokalita>"
                              "<korv:sdileneNemovitosti>1</korv:sdileneNemovitosti><korv:datumPorizeniOd>" +
                      c.sentFrom + "</korv:datumPorizeniOd><korv:datumPorizeniDo>" + c.sentTo +
                      "</korv:datumPorizeniDo><korv:outputType>3</korv:outputType></korv:VratNemovitosti>" + kTail)
            << int(c.period);
        EXPECT_EQ(Host.Lexicon_.KU, 727181u);
        // The day counts from 30 December 1899. The area is looked up as of this fixed day, not as
        // of the clock's 2024.
        EXPECT_EQ(Host.Lexicon_.Day, 41306);  // 1.2.2013
        EXPECT_EQ(Host.Events.front(), "show Vyhledávají se vhodné nemovitosti %");
        EXPECT_EQ(Host.Events.back(), "hide");
        // Without this, front() in the next case would still see the first event of this one.
        Host.Events.clear();
    }
}

TEST_F(DepositSearchTest, UnknownAreaOrBadPeriodSendsNothing)
{
    // The server would have a row to give, so the empty result at the end shows that the search
    // did not ask.
    ServeRows({{1, 1}});
    TDepositQuery query;
    query.KU = 999;
    std::vector<TDepositRow> rows;
    // First cause: the lexicon does not know the area. The wait window has been opened by then and
    // has to be closed again.
    Host.Lexicon_.Valid = 0;
    EXPECT_FALSE(Client->SearchDeposit(query, rows));
    EXPECT_EQ(Host.Events, (std::vector<std::string>{"show Vyhledávají se vhodné nemovitosti %", "hide"}));

    // The area is known again, so the period alone is to blame: 31 February is no date, though the
    // end date is a good one.
    Host.Lexicon_.Valid = 1;
    query.PeriodType = 4;
    query.DateFrom = "31.2.2012";
    query.DateTo = "1.3.2012";
    EXPECT_FALSE(Client->SearchDeposit(query, rows));
    EXPECT_FALSE(Client->ErrorText().IsEmpty());

    // Third cause: no lexicon at all, with a valid period. The check for requests below covers the
    // three searches together.
    Host.HasLexicon = false;
    query.PeriodType = 1;
    EXPECT_FALSE(Client->SearchDeposit(query, rows));
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_TRUE(rows.empty());
}

TEST_F(DepositSearchTest, RowsTakeTheirBoxNameAndThumbnailAndSurviveAFailingRowCall)
{
    struct Case {
        const char *failing;
        // The meaning changes with the operation: 8 and 9 are users of the rows 102 and 103, while
        // 101 is the property of the first row.
        int row;  // property id (thumbnail) or user id (GUID, user data) of the failing call
        const char *names[3];
        bool thumbnails[3];
    } cases[] = {
        {"", 0, {"Schránka 7", "Schránka 8", "Schránka 9"}, {true, true, true}},
        {"VratGUIDPodleExternihoIDUzivatele", 8, {"Schránka 7", "", "Schránka 9"}, {true, true, true}},
        {"VratDataPrihlasenehoUzivatele", 9, {"Schránka 7", "Schránka 8", ""}, {true, true, true}},
        {"NactiNemovitost", 101, {"Schránka 7", "Schránka 8", "Schránka 9"}, {false, true, true}},
    };
    for (const Case &c : cases) {
        // Property and user ids do not overlap, so a mix-up of the two would show in the checks
        // below.
        ServeRows({{101, 7}, {102, 8}, {103, 9}}, c.failing, c.row);
        TDepositQuery query;
        query.PeriodType = 1;
        std::vector<TDepositRow> rows;
        // The search starts with a clean error text, and an error in a row call must not leave its
        // own text behind.
        Client->SetErrorText("stale");
        ASSERT_TRUE(Client->SearchDeposit(query, rows)) << c.failing;
        EXPECT_TRUE(Client->ErrorText().IsEmpty());
        ASSERT_EQ(rows.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const TDepositRow &row = rows[i];
            EXPECT_EQ(QXToUtf8(row.NazevKU), "Žižkov");
            EXPECT_EQ(row.NemovitostId, 101 + i);
            // The name shown for a row is its property number as text, as the answer carries no
            // name of its own.
            EXPECT_EQ(row.Nazev.ToAnsiString(), std::to_string(101 + i));
            EXPECT_DOUBLE_EQ(row.PPBytova, 75.5);
            EXPECT_DOUBLE_EQ(row.KupniCena, 2500000.0);
            EXPECT_EQ(row.BoxId, 7 + i);
            EXPECT_EQ(QXToUtf8(row.BoxName), c.names[i]) << c.failing << " row " << i;
            EXPECT_EQ(!row.MainMiniFoto.IsEmpty(), c.thumbnails[i]) << c.failing << " row " << i;
            if (c.thumbnails[i]) {
                EXPECT_EQ(row.MainMiniFoto.GetName(), "Mainfoto.jpg");
            }
        }
        // A row call that fails is silent: the row merely lacks its name or picture, and no
        // warning comes between show and hide.
        EXPECT_EQ(Host.Events, (std::vector<std::string>{"show Vyhledávají se vhodné nemovitosti %", "hide"}));
        Host.Events.clear();
    }
}

// Errors without rows are shown in one warning, each on a line of its own and with a line end
// after the last one too. The caller still gets true with an empty list, so it has no second
// failure to report.
TEST_F(DepositSearchTest, ServiceErrorsWithoutRowsAreShownAndTheSearchStillSucceeds)
{
    AnswerAllWith("<output><errors><logItem>Chybí oprávnění</logItem><logItem>Zkuste později</logItem></errors></output>");
    TDepositQuery query;
    std::vector<TDepositRow> rows;
    EXPECT_TRUE(Client->SearchDeposit(query, rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(Host.Events,
              (std::vector<std::string>{"show Vyhledávají se vhodné nemovitosti %",
                                        "warn Chyba při připojení k DPN|Chybí oprávnění\r\nZkuste později\r\n", "hide"}));
}

// More rows than a search shows (200; 5 here, so the test makes few calls): the first ones
// with a note; a user's box is asked for once.
TEST_F(DepositSearchTest, AtMostTheRowCapWithANoteAndOneLookupPerBox)
{
    // Pins the default, since the lowered cap below would hide a change of it.
    EXPECT_EQ(TDepositSettings().MaxRows, 200);
    TDepositSettings settings = SettingsFor(Server);
    settings.MaxRows = 5;
    Client->SetSettings(settings);
    std::vector<std::pair<int, int>> found;
    // Eight rows that alternate between the users 7 and 9; the first five, which are kept, belong
    // to 7, 9, 7, 9, 7.
    for (int i = 0; i < 8; ++i)
        found.emplace_back(1000 + i, i % 2 == 0 ? 7 : 9);
    ServeRows(found);
    TDepositQuery query;
    std::vector<TDepositRow> rows;
    ASSERT_TRUE(Client->SearchDeposit(query, rows));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].NemovitostId, 1004);
    EXPECT_EQ(QXToUtf8(rows[2].BoxName), "Schránka 7");
    EXPECT_EQ(QXToUtf8(rows[3].BoxName), "Schránka 9");
    // The last row under the cap is complete as well, with its thumbnail.
    EXPECT_FALSE(rows[4].MainMiniFoto.IsEmpty());
    EXPECT_EQ(Host.Events, (std::vector<std::string>{"show Vyhledávají se vhodné nemovitosti %",
                                                     "warn Upozornění|Služba DPN našla 8 nemovitostí, zobrazuje se "
                                                     "prvních 5. Upřesněte prosím podmínky hledání.",
                                                     "hide"}));
    std::map<std::string, int> calls;
    for (const THttpsRequest &request : Server.Requests())
        ++calls[deposittest::ActionOf(request)];
    // Ten requests in all: one search, a GUID and a name for each of the two boxes, and one
    // thumbnail for each of the five shown rows. The three rows beyond the cap cost nothing.
    EXPECT_EQ(calls, (std::map<std::string, int>{{"NactiNemovitost", 5},
                                                 {"VratDataPrihlasenehoUzivatele", 2},
                                                 {"VratGUIDPodleExternihoIDUzivatele", 2},
                                                 {"VratNemovitosti", 1}}));
}

// A server that sends a byte a second never stalls: each call ends at its overall bound with
// the Czech text, the wait window closed.
TEST_F(DepositSearchTest, AServerThatDripsEndsEachCallAtItsBound)
{
    TDepositSettings settings = SettingsFor(Server);
    // Each dripped byte starts the stall watch anew, so only a limit on the whole call can end
    // this one.
    settings.TotalTimeoutSec = 2;
    Client->SetSettings(settings);
    Server.SetHandler([](const THttpsRequest &request) {
        THttpsAnswer answer;
        answer.Body = deposittest::SoapAnswer(deposittest::ActionOf(request), kIdAnswer);
        answer.Drip = std::chrono::seconds(1);
        return answer;
    });
    // Three kinds of call that report failure in their own way (empty text, false, null), each
    // reduced to whether it succeeded.
    const struct {
        const char *Name;
        std::function<bool(TDepositClient &)> Call;
    } cases[] = {
        {"user", [](TDepositClient &c) { return !c.GetUserGuid("jan", "x").IsEmpty(); }},
        {"search",
         [](TDepositClient &c) {
             std::vector<TDepositRow> rows;
             return c.SearchDeposit(TDepositQuery(), rows);
         }},
        {"card", [](TDepositClient &c) { return c.LoadCard(5) != nullptr; }},
    };
    for (const auto &c : cases) {
        // the drip of the answer would end it after minutes, and with success
        EXPECT_FALSE(c.Call(*Client)) << c.Name;
        EXPECT_EQ(QXToUtf8(Client->ErrorText()), "Služba DPN neodpověděla včas") << c.Name;
        // the bound in Czech, not libcurl's "Operation timed out after 2001 milliseconds"
        EXPECT_EQ(QXToUtf8(Client->ExceptionText()), "Odpověď nepřišla celá do 2 s") << c.Name;
    }
}

// "Přerušit" on the wait window ends a search at once: one waiting for its answer
// fails with a Czech text; one loading its rows' boxes and thumbnails keeps the rows the
// answer gave and makes no further call.
TEST_F(DepositSearchTest, StopEndsASearchWithinASecond)
{
    // Thirty rows of a single user, so the box is looked up once and what remains are thumbnail
    // calls, the first of which drips.
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < 30; ++i)
        found.emplace_back(500 + i, 7);
    const struct {
        const char *Name;
        // Decides when the stop comes. Before the rows are there it makes the search fail; after
        // that the search succeeds with all 30 rows, even though their thumbnails are missing.
        const char *Dripping;  // the operation whose answer drips
        bool Found;
        size_t Rows;
    } cases[] = {
        {"waiting for the rows", "VratNemovitosti", false, 0},
        {"loading the thumbnails", "NactiNemovitost", true, 30},
    };
    for (const auto &c : cases) {
        // The rows are copied into the handler; the case is held by reference, which is fine
        // because the table lives to the end of the test.
        Server.SetHandler([&c, found](const THttpsRequest &request) {
            THttpsAnswer answer;
            const std::string operation = deposittest::ActionOf(request);
            std::string doc;
            if (operation == "VratNemovitosti") {
                doc = "<NewDataSet>";
                for (const auto &[property, user] : found)
                    doc += "<resultTBL><IDNEMOVITOST>" + std::to_string(property) + "</IDNEMOVITOST><IDUZIVATEL>" +
                           std::to_string(user) + "</IDUZIVATEL></resultTBL>";
                doc += "</NewDataSet>";
            } else if (operation == "VratGUIDPodleExternihoIDUzivatele") {
                doc = "<output><id><logItem>GUID-7</logItem></id></output>";
            } else if (operation == "VratDataPrihlasenehoUzivatele") {
                doc = "<output><id><logItem>Schránka 7|1|2|3|4</logItem></id></output>";
            } else if (operation == "VratGUIDPodleJmenaAHesla") {
                doc = kIdAnswer;
            }
            answer.Body = deposittest::SoapAnswer(operation, doc);
            if (operation == c.Dripping)
                answer.Drip = std::chrono::seconds(1);
            return answer;
        });
        // stopped once the dripping call has reached the server
        bool stopped = false;
        // Requests pile up over the cases. The hook and the count below look only at those after
        // this mark, or the second case would react to calls of the first.
        const size_t before = Server.Requests().size();
        Host.OnWaiting = [&] {
            if (stopped)
                return;
            const std::vector<THttpsRequest> requests = Server.Requests();
            if (std::any_of(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                            [&](const THttpsRequest &r) { return deposittest::ActionOf(r) == c.Dripping; })) {
                // ASSERT is allowed here because the lambda returns nothing; it ends the hook
                // before an empty function would be called.
                ASSERT_TRUE(Host.Stop);
                stopped = true;
                Host.Stop();
            }
        };
        std::vector<TDepositRow> rows;
        EXPECT_EQ(Client->SearchDeposit(TDepositQuery(), rows), c.Found) << c.Name;
        ASSERT_TRUE(stopped) << c.Name;
        EXPECT_EQ(rows.size(), c.Rows) << c.Name;
        if (!c.Found) {
            EXPECT_EQ(QXToUtf8(Client->ErrorText()), "Vyhledávání bylo přerušeno.") << c.Name;
        } else {
            // The last of the ids 500 to 529: rows whose thumbnails were not loaded are kept too.
            EXPECT_EQ(rows.back().NemovitostId, 529) << c.Name;
        }
        // the search's own call, the box (once), the first thumbnail: nothing after the stop
        EXPECT_LE(Server.Requests().size() - before, 4u) << c.Name;
        // The hook refers to locals of this pass, and the call below waits for the service as
        // well.
        Host.OnWaiting = nullptr;
        // a stop ends nothing after its operation
        EXPECT_EQ(QXToUtf8(Client->GetUserGuid("jan", "x")), "GUID-1") << c.Name;
    }
}

// An answer beyond what its operation may bring is refused whole; one within it, however
// many elements it has, is read in bounded memory.
TEST_F(DepositClientTest, LargeAnswersAreRefusedOrReadInBoundedMemory)
{
    // n elements "<x>1</x>" behind a head; CDATA keeps the document as large as the answer
    auto answerOf = [](const std::string &operation, const std::string &head, size_t bytes) {
        std::string doc = head;
        doc.reserve(bytes + 64);
        // An element has 8 bytes, so 60 MiB means about 7.8 million of them and 15 MiB about 2
        // million; a tree of nodes for so many would far exceed the memory limit checked below.
        while (doc.size() < bytes)
            doc += "<x>1</x>";
        // Shared, so that passing the answer to the server copies a pointer and not the 60 MiB.
        return std::make_shared<const std::string>(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
            operation + "Response xmlns=\"http://dpn.test/\"><" + operation + "Result><![CDATA[" + doc + "]]></" +
            operation + "Result></" + operation + "Response></soap:Body></soap:Envelope>");
    };
    const std::string rows = "<NewDataSet><resultTBL><IDNEMOVITOST>1</IDNEMOVITOST></resultTBL>"
                             "<resultTBL><IDNEMOVITOST>2</IDNEMOVITOST></resultTBL></NewDataSet>";
    const struct {
        const char *Name;
        std::shared_ptr<const std::string> Answer;
        std::function<bool(TDepositClient &)> Call;
        bool Ok;
        const char *Error;
    } cases[] = {
        {"a search answer of 60 MiB", answerOf("VratNemovitosti", rows, 60u << 20),
         [](TDepositClient &c) {
             std::vector<TDepositRow> found;
             return c.SearchDeposit(TDepositQuery(), found);
         },
         false, "Odpověď služby DPN je příliš dlouhá a nebyla přijata"},
        {"a search answer of 15 MiB of tiny elements", answerOf("VratNemovitosti", rows, 15u << 20),
         [](TDepositClient &c) {
             std::vector<TDepositRow> found;
             // The two real rows are found, and the millions of small elements behind them add
             // none.
             return c.SearchDeposit(TDepositQuery(), found) && found.size() == 2 && found[1].NemovitostId == 2;
         },
         true, ""},
        {"a card of 60 MiB of tiny elements", answerOf("NactiNemovitost", "<Nemovitost>", 60u << 20),
         [](TDepositClient &c) {
             TQXFile thumbnail;
             return c.LoadCardThumbnail(3, thumbnail);
         },
         false, ""},
    };
    for (const auto &c : cases) {
        Server.SetHandler([&c](const THttpsRequest &request) {
            THttpsAnswer answer;
            // The card operation gets the big body as well, so thumbnail calls made for the rows
            // of a search meet it too. Other operations get an empty answer.
            if (deposittest::ActionOf(request) == "VratNemovitosti" || deposittest::ActionOf(request) == "NactiNemovitost")
                answer.SharedBody = c.Answer;
            return answer;
        });
        Client->SetErrorText("");
        // Measuring starts after the big answers were built, so they do not count towards the
        // peak.
        testsupport::THeapPeak heap;
        EXPECT_EQ(c.Call(*Client), c.Ok) << c.Name;
        if (*c.Error) {
            EXPECT_EQ(QXToUtf8(Client->ErrorText()), c.Error) << c.Name;
        }
        if (testsupport::THeapPeak::Supported()) {
            // The 200 MiB leave room for a few copies of a 15 MiB answer, but not for several
            // copies of one of 60 MiB.
            EXPECT_LT(heap.Bytes(), 200u << 20) << c.Name;
            // what was read was counted: the answer itself at least
            if (c.Ok) {
                EXPECT_GT(heap.Bytes(), 15u << 20) << c.Name;
            }
        }
    }
}

// Lists of 100 000 items (search errors, sharing users, a card's networks, photos and alerts) are read
// in one pass each, as the search rows are: asked item by item they took minutes after the
// call had ended, out of reach of "Přerušit".
TEST_F(DepositClientTest, LongListsOfAnAnswerAreReadInOnePass)
{
    // Large enough that starting from the front for each item would take billions of steps: half
    // of 100 000 squared is 5 thousand million.
    constexpr int kItems = 100000;
    auto items = [](int count, const std::function<std::string(int)> &item) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += item(i);
        return out;
    };
    const std::string guids =
        "<output><id>" + items(kItems, [](int i) { return "<logItem>G" + std::to_string(i) + "</logItem>"; }) +
        "</id></output>";
    const std::string errors =
        "<output><errors>" + items(kItems, [](int i) { return "<logItem>E" + std::to_string(i) + "</logItem>"; }) +
        "</errors></output>";
    // networks of codes nobody knows but the last two (1 and 5: bits 3 and 4); photos without a
    // type but the last (11: the first private photo)
    constexpr int kPhotos = 60000;
    // The items that matter stand at the end, so the reading has to get through the whole list to
    // find them. The id 777 also belongs to an untyped photo near the front, but that one is not
    // fetched, as the public items are full after seven.
    const std::string card =
        "<Nemovitost><NapojeniNaSite>" + items(kItems - 2, [](int) { return std::string("<sit>7</sit>"); }) +
        "<sit>1</sit><sit>5</sit></NapojeniNaSite><Fotodokumentace>" +
        items(kPhotos - 1, [](int i) { return "<Foto><Id>" + std::to_string(i + 1) + "</Id></Foto>"; }) +
        "<Foto><Id>777</Id><Typ>11</Typ></Foto></Fotodokumentace></Nemovitost>";
    const std::string alerts =
        "<alerts>" + items(kItems, [](int i) { return "<logItem>A" + std::to_string(i) + "</logItem>"; }) + "</alerts>";
    // The handler refers to the long texts above instead of copying them; they live to the end of
    // the test.
    AnswerWith([&](const std::string &operation, const THttpsRequest &request) -> std::string {
        if (operation == "VratNemovitosti")
            return errors;
        if (operation == "NactiNemovitost")
            return card;
        // the typed photo's answer carries as many alerts
        if (operation == "VratObrazekNemovitosti")
            return request.Body.find("<idFoto>777<") == std::string::npos
                       ? "<output><id><logItem>1|/9j/4A==</logItem></id></output>"
                       : "<output>" + alerts + "<id><logItem>1|/9j/4A==</logItem></id></output>";
        return guids;
    });

    const std::vector<TQXString> sharing = Client->GetSharingUserGuids("me", true);
    // what the client told its host says why a call came back empty
    ASSERT_EQ(sharing.size(), size_t(kItems)) << ::testing::PrintToString(Host.Events);
    EXPECT_EQ(sharing[0], "G0");
    EXPECT_EQ(sharing.back(), "G99999");

    std::vector<TDepositRow> rows;
    EXPECT_TRUE(Client->SearchDeposit(TDepositQuery(), rows));
    EXPECT_TRUE(rows.empty());
    // Show, one warning, hide: the 100 000 errors share a single message box.
    ASSERT_EQ(Host.Events.size(), 3u);
    const std::string warning = Host.Events[1];
    // rfind with position 0 tests just the beginning, which spares a search through the whole long
    // text.
    EXPECT_EQ(warning.rfind("warn Chyba při připojení k DPN|E0\r\nE1\r\n", 0), 0u);
    EXPECT_EQ(warning.substr(warning.size() - 8), "E99999\r\n");
    size_t lines = 0;
    // Moves on by the two characters of each line end it has found, so none is counted twice.
    for (size_t at = 0; (at = warning.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, size_t(kItems));

    Host.Events.clear();
    const std::unique_ptr<TQXDataClassObject> loaded = Client->LoadCard(5);
    ASSERT_NE(loaded, nullptr);
    // Code 1 sets bit 3 (0x8) and code 5 sets bit 4 (0x10), together 0x18. The unknown code 7 adds
    // nothing, however often it comes.
    EXPECT_EQ(loaded->GetDword("Pripojky"), 0x18u);
    std::vector<std::string> photoIds;
    for (const THttpsRequest &request : Server.Requests())
        if (deposittest::ActionOf(request) == "VratObrazekNemovitosti") {
            // Skips the 8 characters of the opening tag; the id runs from there to the next angle
            // bracket.
            const size_t at = request.Body.find("<idFoto>") + 8;
            photoIds.push_back(request.Body.substr(at, request.Body.find('<', at) - at));
        }
    // the public items take the first photos without a type, the typed one its own item
    std::vector<std::string> expected;
    // Seven public items take the ids 1 to 7 in document order; the remaining untyped photos are
    // not requested.
    for (int i = 1; i <= 7; ++i)
        expected.push_back(std::to_string(i));
    expected.push_back("777");
    EXPECT_EQ(photoIds, expected);
    EXPECT_FALSE(loaded->GetFile("Private 1")->IsEmpty());
    // Looked up by its caption, because other events may surround it. Unlike the errors of a
    // search, alerts are parted by an empty line.
    const auto alertBox = std::find_if(Host.Events.begin(), Host.Events.end(),
                                       [](const std::string &e) { return e.rfind("warn Výstraha|", 0) == 0; });
    ASSERT_NE(alertBox, Host.Events.end());
    EXPECT_EQ(alertBox->rfind("warn Výstraha|A0\r\n\r\nA1\r\n\r\n", 0), 0u);
    EXPECT_EQ(alertBox->substr(alertBox->size() - 10), "A99999\r\n\r\n");
}

TEST_F(DepositClientTest, ThumbnailNeedsAJpegPhoto)
{
    struct Case {
        const char *what;
        std::string document;
        bool ok;
    } cases[] = {
        {"the first photo's bytes", "<Nemovitost><Fotodokumentace><Foto><Id>3</Id><Foto>/9j/4A==</Foto></Foto>"
                                    "</Fotodokumentace></Nemovitost>", true},
        {"no photo", "<Nemovitost><Fotodokumentace/></Nemovitost>", false},
        {"no JPEG", "<Nemovitost><Fotodokumentace><Foto><Foto>iVBORw==</Foto></Foto></Fotodokumentace></Nemovitost>",
         false},
    };
    for (const Case &c : cases) {
        AnswerAllWith(c.document);
        TQXFile target;
        EXPECT_EQ(Client->LoadCardThumbnail(5, target), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(target.GetName(), "Mainfoto.jpg");
            TMemoryStream &bytes = target.GetFile();
            // What is stored is the thumbnail made from the photo, not the four photo bytes
            // themselves.
            EXPECT_EQ(std::string(bytes.Memory(), bytes.Size()), "mini4");  // FF D8 FF E0
        }
    }
}

// A deposit row's photograph beyond the photo editor's limits gets no thumbnail; a real one
// does.
TEST_F(DepositClientTest, RowThumbnailsOfPictureBombsAreRefused)
{
    // Thumbnails are made by the program's own code here, so the case that succeeds needs a real
    // picture and not just the first bytes of one.
    Host.ProgramThumbnails = true;
    const struct {
        const char *Name;
        std::string Jpeg;
        bool Ok;
    } cases[] = {
        {"a photograph", deposittest::JpegBytes(320, 240), true},
        {"a header claiming 14 000 × 14 000", deposittest::JpegClaiming(14000, 14000), false},
    };
    for (const auto &c : cases) {
        TQXFile photo;
        photo.GetFile().WriteBuffer(c.Jpeg.data(), static_cast<int64_t>(c.Jpeg.size()));
        AnswerAllWith("<Nemovitost><Fotodokumentace><Foto><Foto>" + EncodeBase64(photo, 76) +
                      "</Foto></Foto></Fotodokumentace></Nemovitost>");
        TQXFile target;
        testsupport::THeapPeak heap;
        EXPECT_EQ(Client->LoadCardThumbnail(5, target), c.Ok) << c.Name;
        // A refused picture leaves the target empty, so the row shows no photo instead of a broken
        // one.
        EXPECT_EQ(target.IsEmpty(), !c.Ok) << c.Name;
        if (testsupport::THeapPeak::Supported()) {
            EXPECT_LT(heap.Bytes(), 200u << 20) << c.Name;
        }
    }
}

// ---- transport ----------------------------------------------------------------------------

TEST_F(DepositClientTest, TransportFailuresAreRefusedWithCzechTextsAndNoPassword)
{
    // Its answer is a good one, so a client that accepted the certificate would return an id and
    // fail the test.
    HttpsFake untrusted(testsupport::UntrustedCertificate());
    untrusted.SetHandler([](const THttpsRequest &) {
        THttpsAnswer answer;
        answer.Body = deposittest::SoapAnswer("VratGUIDPodleJmenaAHesla", kIdAnswer);
        return answer;
    });
    struct Case {
        const char *what;
        // Null keeps the normal settings. A null answer below means a correct one, so such a case
        // can fail only through its settings.
        std::function<void(TDepositSettings &)> settings;
        std::function<THttpsAnswer()> answer;
        const char *error;  // the start of the error text
        // Whether the request arrives at Server. For a bad or missing address the client has to
        // give up before anything is sent.
        bool reachesServer;
    } cases[] = {
        {"an http address", [](TDepositSettings &s) { s.ServiceUrl.replace(0, 5, "http"); }, nullptr,
         "Adresa služby DPN musí začínat https://", false},
        {"no address", [](TDepositSettings &s) { s.ServiceUrl.clear(); }, nullptr,
         "Adresa služby DPN není nastavena – zadejte ji ve Volbách, záložka Komunikace", false},
        {"a certificate no one vouches for",
         [&](TDepositSettings &s) { s.ServiceUrl = untrusted.Url() + "/dpn/asmx/dpn.asmx"; }, nullptr,
         "Certifikát serveru služby DPN není důvěryhodný", false},
        {"a stalled server", [](TDepositSettings &s) { s.StallTimeoutSec = 1; },
         [] {
             THttpsAnswer a;
             a.Body = deposittest::SoapAnswer("VratGUIDPodleJmenaAHesla", kIdAnswer);
             // Far longer than the stall limit of one second, so the limit and not the answer ends
             // the call.
             a.Delay = std::chrono::seconds(30);
             return a;
         },
         "Služba DPN neodpověděla včas", true},
        {"an oversized answer", [](TDepositSettings &s) { s.MaxAnswerBytes = 1000; },
         [] {
             THttpsAnswer a;
             a.Body = deposittest::SoapAnswer("VratGUIDPodleJmenaAHesla",
                                              "<output><id><logItem>" + std::string(5000, 'x') + "</logItem></id></output>");
             return a;
         },
         "Odpověď služby DPN je příliš dlouhá", true},
        {"a SOAP fault without its text", nullptr,
         [] {
             THttpsAnswer a;
             a.Status = 500;
             // With no faultstring to show, the client uses a general text of its own; in the next
             // case the service's text is shown instead.
             a.Body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                      "<faultcode>soap:Server</faultcode></soap:Fault></soap:Body></soap:Envelope>";
             return a;
         },
         "Služba DPN odmítla dotaz", true},
        {"a SOAP fault", nullptr,
         [] {
             THttpsAnswer a;
             a.Status = 500;
             a.Body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                      "<faultcode>soap:Server</faultcode><faultstring>Neplatné přihlášení</faultstring></soap:Fault>"
                      "</soap:Body></soap:Envelope>";
             return a;
         },
         "Neplatné přihlášení", true},
        {"a SOAP fault of 4 MiB", nullptr,
         [] {
             THttpsAnswer a;
             a.Status = 500;
             a.Body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                      "<faultcode>soap:Server</faultcode><faultstring>" +
                      std::string(4u << 20, 'x') + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
             return a;
         },
         "xxxxxxxxxx", true},
        {"Windows-1250 that does not say so", nullptr,
         [] {
             THttpsAnswer a;
             // The XML declaration is 38 characters long. Cutting it off and sending single-byte
             // text leaves bytes that are not valid UTF-8 and nothing that names their encoding,
             // so the client has to refuse instead of guessing.
             a.Body = Utf8ToQX(deposittest::SoapAnswer("VratGUIDPodleJmenaAHesla",
                                                       "<output><id><logItem>Stážová</logItem></id></output>")
                                   .substr(38))
                          .ToAnsiString();
             return a;
         },
         "Odpověď služby DPN nelze přečíst: Dokument neuvádí své kódování a není v kódování UTF-8.", true},
        {"an HTTP error", nullptr,
         [] {
             THttpsAnswer a;
             a.Status = 503;
             a.Body = "busy";
             return a;
         },
         "Služba DPN odpověděla chybou HTTP 503", true},
        {"a redirect", nullptr,
         [] {
             THttpsAnswer a;
             a.Status = 302;
             // The redirect has to end as an error: following it would send the request, with its
             // password, to another server.
             a.Headers = {{"Location", "http://elsewhere.test/"}};
             return a;
         },
         "Služba DPN přesměrovala dotaz jinam (HTTP 302)", true},
        {"no XML", nullptr,
         [] {
             THttpsAnswer a;
             a.Body = "<html";
             return a;
         },
         "Odpověď služby DPN není dokument XML", true},
    };
    for (const Case &c : cases) {
        // Starts from fresh settings each time, so the change one case makes, such as the limit of
        // 1000 bytes, does not spoil the next.
        TDepositSettings settings = SettingsFor(Server);
        if (c.settings)
            c.settings(settings);
        Client->SetSettings(settings);
        // The two lambdas have different types; naming the handler type for the second gives the
        // conditional expression a type both convert to.
        Server.SetHandler(c.answer ? [answer = c.answer](const THttpsRequest &) { return answer(); }
                                   : HttpsFake::THandler([](const THttpsRequest &) {
                                         THttpsAnswer a;
                                         a.Body = deposittest::SoapAnswer("VratGUIDPodleJmenaAHesla", kIdAnswer);
                                         return a;
                                     }));
        const size_t before = Server.Requests().size();
        EXPECT_TRUE(Client->GetUserGuid("u", "p").IsEmpty()) << c.what;
        const std::string error = QXToUtf8(Client->ErrorText());
        // Only the beginning is compared, as some texts go on with details.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        // a server's text is cut short before it reaches the window
        EXPECT_LT(error.size() + Client->ExceptionText().Length(), 800u) << c.what;
        EXPECT_EQ(Server.Requests().size() > before, c.reachesServer) << c.what;
        EXPECT_EQ(Host.Exception, Client->ExceptionText()) << c.what;
        for (const std::string &text : {error, QXToUtf8(Client->ExceptionText())}) {
            EXPECT_EQ(text.find("tajn"), std::string::npos) << c.what;
            // The password element of the request has this name, so finding it would mean that the
            // request was quoted in the message.
            EXPECT_EQ(text.find("heslo"), std::string::npos) << c.what;
        }
        // the search closes its wait window on the same failures (a stall takes seconds: once)
        if (std::string(c.what) == "a stalled server") {
            EXPECT_EQ(QXToUtf8(Client->ExceptionText()), "Po dobu 1 s nepřišel ani neodešel žádný bajt");
            // Leaves out the search for this case, which would wait for the stall limit once more.
            continue;
        }
        Host.Events.clear();
        TDepositQuery query;
        std::vector<TDepositRow> rows;
        EXPECT_FALSE(Client->SearchDeposit(query, rows)) << c.what;
        // Whatever made the call fail, the window is closed last; otherwise it would stay on the
        // screen.
        EXPECT_EQ(Host.Events.back(), "hide") << c.what;
    }
}

TEST_F(DepositClientTest, TransferIsReportedFromSendingToTheWholeAnswer)
{
    Server.SetHandler([](const THttpsRequest &) {
        THttpsAnswer a;
        a.Body = deposittest::SoapAnswer("VratGUIDPodleJmenaAHesla", kIdAnswer);
        // The pause between request and answer gives progress a moment to be reported while
        // nothing arrives.
        a.Delay = std::chrono::milliseconds(200);
        return a;
    });
    EXPECT_EQ(Client->GetUserGuid("u", "p"), "GUID-1");
    ASSERT_GE(Host.Transfers.size(), 2u);
    EXPECT_EQ(Host.Transfers.front(), std::make_pair(0, 0));
    EXPECT_EQ(Host.Transfers.back(), std::make_pair(1, 100));
    // Progress must not run backwards. Direction × 1000 + percent puts the pairs in one order: the
    // finished request (0, 100) is 100 and the start of the answer (1, 0) is 1000. Equal
    // neighbours are allowed.
    for (size_t i = 1; i < Host.Transfers.size(); ++i)
        EXPECT_LE(Host.Transfers[i - 1].first * 1000 + Host.Transfers[i - 1].second,
                  Host.Transfers[i].first * 1000 + Host.Transfers[i].second);
}

// Without a setting the namespace is built from the host of the service address: https becomes
// http, and the port and path are dropped. A namespace that is set is used unchanged.
TEST(DepositSettingsTest, NamespaceDefaultsToTheServiceHost)
{
    TDepositSettings settings;
    settings.ServiceUrl = "https://dpn.example.cz:8443/dpn/asmx/dpn.asmx";
    EXPECT_EQ(DepositNamespace(settings), "http://dpn.example.cz/");
    settings.Namespace = "http://ns.example/";
    EXPECT_EQ(DepositNamespace(settings), "http://ns.example/");
}

}  // namespace
