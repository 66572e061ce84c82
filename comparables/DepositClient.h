// TDepositClient: the client of the maker's deposit of comparable properties, a SOAP 1.1
// service over HTTPS. Every request carries the user's deposit name and password in its
// header; the payload of every answer is the text of the operation's result element, itself
// an XML document read by backslash paths (SoapPath.h).
//
// A call blocks its caller: the request goes out from a worker thread while the calling
// thread reports the transfer to the host about every 50 ms. After a call the error text
// tells why it failed (the service's error, "Neidentifikovatelná chyba", a transport text)
// and the exception text the detail of a transport failure; a call that succeeds empties
// both. Texts in and out are Windows-1250; requests and answers travel as UTF-8.
//
// Nothing is logged: requests hold the password.
#pragma once

#include "QXFile.h"
#include "QXString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace net {
class IHttpClient;
}
class ILexikon;
class TQXDataClassObject;
class TQXDataObject;
class TQXList;
class TXmlPathReader;

// Answers of the service are read whole up to this size; a longer one is refused, never cut
// (a photograph cut short would pass for a whole one).
constexpr uint64_t kDepositMaxAnswerBytes = 64ull << 20;
// Answers that carry no photograph (users, sharing, a search's rows, the result of storing a
// card) are far smaller: a search of 16 000 rows is some 6 MB. Their reading takes a few
// times their size, so they are bounded lower.
constexpr uint64_t kDepositMaxTextAnswerBytes = 16ull << 20;
// A search shows at most this many rows (each costs the calls for its thumbnail and box);
// more found are told in a note.
constexpr int kDepositMaxRows = 200;
// The shared boxes listed at most: a user shares with some colleagues, and each box costs a
// call for its owner's name (the service names one user per call). More are told in a note.
constexpr int kDepositMaxShares = 200;

// Where the service is and who logs in.
struct TDepositSettings {
    // The service's https address, ending in "/dpn/asmx/dpn.asmx".
    std::string ServiceUrl;
    // The service namespace, ending in "/"; empty: "http://" + the service's host + "/".
    std::string Namespace;
    // PEM file of certificates trusted beside the system's; empty: none.
    std::string CaFile;
    TQXString Username;
    TQXString Password;
    long ConnectTimeoutSec = 15;
    // A transfer that moves no byte for this long fails: a server that stopped answering.
    long StallTimeoutSec = 60;
    // The whole call, connection included, ends after this long: a server that sends a byte
    // now and then never stalls.
    long TotalTimeoutSec = 120;
    uint64_t MaxAnswerBytes = kDepositMaxAnswerBytes;
    uint64_t MaxTextAnswerBytes = kDepositMaxTextAnswerBytes;
    int MaxRows = kDepositMaxRows;
    int MaxShares = kDepositMaxShares;
};

// The registry key of the service's settings ("ServiceUrl", "Namespace", "CaFile"; the
// user's hive first, then the machine's).
extern const char *const kDepositRegistryKey;
// The settings of the registry key with the credentials of the deposit options (group 12:
// "Username", "Password"); dpnOptions may be null (no credentials).
TDepositSettings LoadDepositSettings(TQXDataObject *dpnOptions);
// The service's address as the user sets it in the options: the one in use, the fault of a
// new one (empty: none) and keeping it in the user's settings (empty: the machine's applies).
std::string DepositAddress();
std::string DepositAddressFault(const std::string &address);
bool KeepDepositAddress(const std::string &address);
// The namespace requests use.
std::string DepositNamespace(const TDepositSettings &settings);

// What the client needs of the program around it (the deposit data module).
class IDepositHost {
public:
    virtual ~IDepositHost() = default;
    virtual void ShowWaitWindow(const TQXString &message, bool showPercent) = 0;
    // What the shown wait window's "Přerušit" does (ends the running operation).
    virtual void OfferStop(std::function<void()> stop) { (void)stop; }
    virtual void HideWaitWindow() = 0;
    // direction 0 while the request is sent, 1 while the answer arrives; percent of that part.
    virtual void Transfer(int direction, int percentDone) = 0;
    // About every 50 ms while a call waits, whether or not the transfer moved: the moment a
    // wait window takes the user's input ("Přerušit").
    virtual void Waiting() {}
    // A message box with the warning icon.
    virtual void ShowWarning(const TQXString &caption, const TQXString &text) = 0;
    // The municipality lexicon; null when there is none.
    virtual ILexikon *Lexicon() = 0;
    // The thumbnail of a photograph into target; false when the bytes are no picture.
    virtual bool MakeThumbnail(TQXFile &photo, TQXFile &target) = 0;
    // The client's error and exception texts changed (a module that shows them keeps a copy).
    virtual void ErrorsChanged(const TQXString &error, const TQXString &exception)
    {
        (void)error;
        (void)exception;
    }
};

// A user's data as the service sends it: the name and four numbers the program keeps but
// does not use.
struct TUserInfo {
    TQXString Name;
    int32_t Numbers[4] = {0, 0, 0, 0};
};

// A box shared with the user's box.
struct TDepositShare {
    TQXString Guid;
    TQXString FullName;
    bool Approved = false;
};

// What a search asks for.
struct TDepositQuery {
    uint32_t PropertyType = 0;
    uint32_t KU = 0;
    // 1 to 3: the last 92, 183 or 364 days; 4: DateFrom to DateTo (d.m.yyyy); 5: the last
    // 36 500 days; other: no period sent.
    uint8_t PeriodType = 0;
    TQXString DateFrom, DateTo;
};

// One row a search found.
struct TDepositRow {
    TQXString NazevKU;
    int32_t NemovitostId = 0;
    TQXString Nazev;
    double PPBytova = 0;
    double KupniCena = 0;
    int32_t BoxId = 0;
    TQXString BoxName;
    TQXFile MainMiniFoto;
};

class TDepositClient {
public:
    // http and host are not owned and must outlive the client.
    TDepositClient(net::IHttpClient &http, IDepositHost &host, TDepositSettings settings);
    ~TDepositClient();
    TDepositClient(const TDepositClient &) = delete;
    TDepositClient &operator=(const TDepositClient &) = delete;

    void SetSettings(TDepositSettings settings) { FSettings = std::move(settings); }
    const TDepositSettings &Settings() const { return FSettings; }
    IDepositHost &Host() { return FHost; }

    const TQXString &ErrorText() const { return FErrorText; }
    const TQXString &ExceptionText() const { return FExceptionText; }
    // Whether the last call got the service's answer: a refused login is told apart from a
    // service that was never reached (no address, no connection, a failed transfer).
    bool Answered() const { return FAnswered; }
    // Ends the running operation (from any thread; the wait window's "Přerušit"): its call
    // ends at once and no further call of it is made.
    void Abort();
    void ClearErrors();
    void SetErrorText(const TQXString &text);

    // Users and sharing.
    TQXString GetUserGuid(const TQXString &userName, const TQXString &password);
    TQXString GetUserFullName(const TQXString &userGuid);
    bool GetUserInfo(const TQXString &userGuid, TUserInfo &info);
    bool GetGuidByExternalId(int32_t externalId, TQXString &guid);
    // The GUIDs read before a failure stay in the list.
    std::vector<TQXString> GetSharingUserGuids(const TQXString &userGuid, bool approved);
    void InviteUserToShare(const TQXString &invitedGuid, bool activate);
    // The boxes shared with the user's box, approved ones first, behind the wait window with
    // message and "Přerušit": the two lists, then each distinct box's name once. At most
    // MaxShares are given; found tells how many the lists held. After "Přerušit" no further
    // call is made: the boxes listed so far come without the names not yet asked.
    std::vector<TDepositShare> GetShares(const TQXString &userGuid, const TQXString &message, size_t &found);

    // The shared stock; true also when nothing was found. Rows are appended.
    bool SearchDeposit(const TDepositQuery &query, std::vector<TDepositRow> &rows);
    bool LoadCardThumbnail(int32_t propertyId, TQXFile &target);
    // The same over the search window's objects: the parameters of a DC_DPN_SEARCH, new
    // DC_DPN_ITEM rows appended (owned) to results.
    bool SearchDeposit(TQXDataObject &search, TQXList &results);

    // Cards (CardOps.cpp). The card is exported from a copy: the caller's record stays as
    // it was. The id the service gives a stored card is not kept.
    bool StoreCard(const TQXDataClassObject &card, bool validateByUIRADR, bool setGPS);
    bool UpdateCard(int32_t propertyId, const TQXDataClassObject &card, bool validateByUIRADR, bool setGPS);
    bool LoadPhoto(int32_t photoId, TQXFile &target);
    // A new DC_DPN_ITEM with the card's photos; null on failure (an answer without a card
    // too).
    std::unique_ptr<TQXDataClassObject> LoadCard(int32_t propertyId);

    // The request heads: the full one with the XML declaration, the short one without it.
    std::string BuildEnvelopeHead() const;
    std::string BuildShortEnvelopeHead() const;

    // One exchange: sends head + body (the body closes the envelope) as the operation and
    // gives the answer document (Windows-1250) in answer. False on a transport failure, a
    // SOAP fault or an answer that is no XML; fault and detail then tell why. A missing
    // result element gives an empty document, not a failure.
    struct TFailure {
        TQXString Fault;
        TQXString Detail;
    };
    bool Exchange(const std::string &operation, const std::string &envelope, bool utf8ContentType,
                  std::string &answer, TFailure &failure);
    // The failure becomes the error texts.
    void Fail(const TFailure &failure);

private:
    // The wait window of an operation, with "Přerušit", for its lifetime; a stop asked for
    // before it ends nothing after it.
    class TWait;
    std::string Head(bool full) const;
    // The namespace as an attribute value in double quotes.
    std::string QuotedNamespace() const;
    // Exchange, its failure becoming the error texts.
    bool Call(const std::string &operation, const std::string &envelope, std::string &answer);
    // The answer rule of the user and sharing operations.
    bool UserAnswer(const TXmlPathReader &answer);
    // The answer rule of the card operations: warnings shown, an id is success.
    bool CardAnswer(const TXmlPathReader &answer);
    // StoreCard and UpdateCard: the body's operation element around the card XML.
    bool SendCard(const std::string &operation, const TQXDataClassObject &card,
                  const std::string &openElement, const std::string &prefix, const std::string &idElement,
                  bool validateByUIRADR, bool setGPS);

    net::IHttpClient &FHttp;
    IDepositHost &FHost;
    TDepositSettings FSettings;
    TQXString FErrorText;
    TQXString FExceptionText;
    bool FAnswered = false;
    std::atomic<bool> FStop{false};
};

class TDepositClient::TWait {
public:
    TWait(TDepositClient &client, const TQXString &message);
    ~TWait();
    TWait(const TWait &) = delete;
    TWait &operator=(const TWait &) = delete;

private:
    TDepositClient &FClient;
};

// The program's deposit client: the deposit data module as its host, the settings of the
// registry key and of the options' group "DPN" read anew at every use. Made on first use.
TDepositClient &DpnDepositClient();
