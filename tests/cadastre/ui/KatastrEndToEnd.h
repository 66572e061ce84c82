// What the end-to-end validations share: a bank document whose validations go through the
// program's client to a local HTTPS service into the real validation window, and the
// service's answers to a search.
#pragma once

#include "HttpClient.h"
#include "HttpsFake.h"
#include "KatastrEvalWindow.h"
#include "SheetFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace katastrtest {

using TRecord = std::vector<std::pair<std::string, std::string>>;

// operation "najdiParcelu", list "PARCList": one "item" per record, its fields in order.
inline std::string SoapAnswer(const std::string &operation, const std::string &list,
                              const std::vector<TRecord> &records)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><ns2:" +
                      operation + "Response xmlns:ns2=\"http://katastr.test/vyhledat/\"><result><isknResponse><" +
                      list + ">";
    for (const TRecord &record : records) {
        xml += "<item>";
        for (const auto &[name, value] : record)
            xml += "<" + name + ">" + value + "</" + name + ">";
        xml += "</item>";
    }
    return xml + "</" + list + "></isknResponse></result></ns2:" + operation + "Response></S:Body></S:Envelope>";
}

class TKatastrEndToEndTest : public sheettest::SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        TKatastrSettings settings;
        settings.Endpoint = server.Url() + "/isknws/vyhledavani";
        settings.NamespaceHost = "katastr.test";
        settings.Password = "pw1234";
        settings.CaFile = testsupport::TestCaFile();
        client = std::make_unique<TFKatastr>(*http, settings);
        KatastrSearchService.Set([this] { return static_cast<IKatastrSearch *>(client.get()); });
        KatastrEvalWindow.Set([this] { return static_cast<IKatastrEval *>(&window); });
    }

    std::unique_ptr<net::IHttpClient> http = net::MakeCurlHttpClient();
    testsupport::HttpsFake server;
    std::unique_ptr<TFKatastr> client;
    TFKatastrEval window;
};

}  // namespace katastrtest
