// The deposit client's tests: a host that records what the client asks of the program, a
// lexicon with names, and the answers of the local HTTPS service.
#pragma once

#include "DepositClient.h"
#include "HttpClient.h"
#include "HttpsFake.h"
#include "LocalStore.h"
#include "Streams.h"
#include "RulesTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace deposittest {

// "valmero" / "tajné&heslo" in the header: escaped and in UTF-8.
inline const std::string kFullHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                              "xmlns:korv=\"http://dpn.test/\">\r\n"
                              " <soapenv:Header>\r\n"
                              "  <korv:AuthHeader xmlns=\"http://dpn.test/\">\r\n"
                              "  <korv:Username>valmero</korv:Username>\r\n"
                              "  <korv:Password>tajn\xC3\xA9&amp;heslo</korv:Password>\r\n"
                              "  </korv:AuthHeader>\r\n"
                              " </soapenv:Header>\r\n";
inline const std::string kShortHead = "\r\n"
                               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                               "xmlns:korv=\"http://dpn.test/\">\r\n"
                               " <soapenv:Header>\r\n"
                               "  <korv:AuthHeader>\r\n"
                               "  <korv:Username>valmero</korv:Username>\r\n"
                               "  <korv:Password>tajn\xC3\xA9&amp;heslo</korv:Password>\r\n"
                               "  </korv:AuthHeader>\r\n"
                               " </soapenv:Header>\r\n";

struct TNamedLexikon : rulestest::FakeLexikon {
    int32_t Day = 0;
    TQXString KrajName = Utf8ToQX("Hlavní město Praha"), OkresName = Utf8ToQX("Praha"),
              ObecName = Utf8ToQX("Praha"), KuName = Utf8ToQX("Žižkov");
    int32_t Datum() const override { return Day; }
    void SetDatum(int32_t day) override { Day = day; }
    TQXString NazevKraje() const override { return KrajName; }
    TQXString NazevOkresu() const override { return OkresName; }
    TQXString NazevObce() const override { return ObecName; }
    TQXString NazevKU() const override { return KuName; }
};

struct TRecordingHost : IDepositHost {
    std::vector<std::string> Events;  // "show <message>", "hide", "warn <caption>|<text>"
    std::vector<std::pair<int, int>> Transfers;
    TNamedLexikon Lexicon_;
    bool HasLexicon = true;
    void ShowWaitWindow(const TQXString &message, bool showPercent) override
    {
        Events.push_back("show " + QXToUtf8(message) + (showPercent ? " %" : ""));
    }
    void HideWaitWindow() override { Events.push_back("hide"); }
    // The wait window's "Přerušit" as the client offered it; OnWaiting runs while a call
    // waits (the moments the window takes the user's input).
    std::function<void()> Stop;
    std::function<void()> OnWaiting;
    void OfferStop(std::function<void()> stop) override { Stop = std::move(stop); }
    void Waiting() override
    {
        if (OnWaiting)
            OnWaiting();
    }
    void Transfer(int direction, int percentDone) override { Transfers.emplace_back(direction, percentDone); }
    void ShowWarning(const TQXString &caption, const TQXString &text) override
    {
        Events.push_back("warn " + QXToUtf8(caption) + "|" + QXToUtf8(text));
    }
    ILexikon *Lexicon() override { return HasLexicon ? &Lexicon_ : nullptr; }
    TQXString Error, Exception;  // as the client last told them
    void ErrorsChanged(const TQXString &error, const TQXString &exception) override
    {
        Error = error;
        Exception = exception;
    }
    // The program's thumbnail maker when set; otherwise a stand-in: JPEG bytes (FF D8)
    // become "mini" + their size.
    bool ProgramThumbnails = false;
    bool MakeThumbnail(TQXFile &photo, TQXFile &target) override
    {
        if (ProgramThumbnails)
            return MakeMiniPhoto(photo, target);
        TMemoryStream &bytes = photo.GetFile();
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.Memory());
        if (bytes.Size() < 2 || data[0] != 0xFF || data[1] != 0xD8)
            return false;
        const std::string mini = "mini" + std::to_string(bytes.Size());
        target.GetFile().Clear();
        target.GetFile().Write(mini.data(), static_cast<int64_t>(mini.size()));
        return true;
    }
};

inline std::string XmlEscaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The SOAP answer of an operation carrying the answer document (UTF-8) as its result text.
inline std::string SoapAnswer(const std::string &operation, const std::string &document)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<" + operation + "Response xmlns=\"http://dpn.test/\"><" + operation + "Result>" +
           XmlEscaped(document) + "</" + operation + "Result></" + operation +
           "Response></soap:Body></soap:Envelope>";
}

// The operation a request names in its SOAPAction header (without the namespace).
inline std::string ActionOf(const testsupport::THttpsRequest &request)
{
    std::string action = request.Header("SOAPAction");
    if (action.size() >= 2 && action.front() == '"')
        action = action.substr(1, action.size() - 2);
    const std::string ns = "http://dpn.test/";
    return action.rfind(ns, 0) == 0 ? action.substr(ns.size()) : action;
}

class DepositFixture {
public:
    using TAnswers = std::function<std::string(const std::string &operation, const testsupport::THttpsRequest &)>;

    DepositFixture() { Client = std::make_unique<TDepositClient>(*Http, Host, SettingsFor(Server)); }

    static TDepositSettings SettingsFor(const testsupport::HttpsFake &server)
    {
        TDepositSettings settings;
        settings.ServiceUrl = server.Url() + "/dpn/asmx/dpn.asmx";
        settings.Namespace = "http://dpn.test/";
        settings.CaFile = testsupport::TestCaFile();
        settings.Username = Utf8ToQX("valmero");
        settings.Password = Utf8ToQX("tajné&heslo");
        // a hang guard only: a loaded machine may build or send a long answer slowly, and a
        // stall that a test means to see sets its own limit
        settings.StallTimeoutSec = 60;
        return settings;
    }

    // Every request is answered by the operation's document.
    void AnswerWith(TAnswers answers)
    {
        Server.SetHandler([answers](const testsupport::THttpsRequest &request) {
            testsupport::THttpsAnswer answer;
            const std::string operation = ActionOf(request);
            answer.Body = SoapAnswer(operation, answers(operation, request));
            return answer;
        });
    }
    void AnswerAllWith(const std::string &document)
    {
        AnswerWith([document](const std::string &, const testsupport::THttpsRequest &) { return document; });
    }

    std::unique_ptr<net::IHttpClient> Http = net::MakeCurlHttpClient();
    testsupport::HttpsFake Server;
    TRecordingHost Host;
    std::unique_ptr<TDepositClient> Client;
};

}  // namespace deposittest
