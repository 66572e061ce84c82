// The HTTPS client of platform/net, beyond what the update worker's tests cover.
#include "HttpClient.h"
#include "LauncherTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace launchertest;

namespace
{

TEST(HttpClientTest, AnswerStatusLengthAndBodyLimit)
{
    TUpdateServer server;
    server.SetFile("/a", std::string(5000, 'a'));
    auto http = net::MakeCurlHttpClient();
    net::THttpRequest request;
    request.Url = server.Url() + "/a";
    request.CaFile = TrustedCertificate().Cert;
    std::string body;
    net::THttpResponse response = net::HttpGetText(*http, request, body, nullptr);
    EXPECT_EQ(response.Error, net::THttpError::None);
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.ContentLength, 5000);
    EXPECT_EQ(body, std::string(5000, 'a'));

    request.MaxBodyBytes = 4999; // one byte too many is refused, not cut
    response = net::HttpGetText(*http, request, body, nullptr);
    EXPECT_EQ(response.Error, net::THttpError::TooLarge);

    request.Url = server.Url() + "/missing";
    request.MaxBodyBytes = 0;
    response = net::HttpGetText(*http, request, body, nullptr);
    EXPECT_EQ(response.Error, net::THttpError::None);
    EXPECT_EQ(response.Status, 404);

    request.Head = true; // a probe has no body
    request.Url = server.Url() + "/a";
    response = net::HttpGetText(*http, request, body, nullptr);
    EXPECT_EQ(response.ContentLength, 5000);
    EXPECT_EQ(body, "");
}

// A request whose answer the server holds ends only by its cancel: woken through
// CancelTransfers, or the flag set alone (seen at the client's next look), from another thread
// while the transfer waits: the call returns while the answer is still held.
TEST(HttpClientTest, CancelEndsATransferWaitingForItsAnswer)
{
    const struct {
        const char *what;
        bool wake;
    } cases[] = {{"woken", true}, {"flag alone", false}};
    for (const auto &c : cases) {
        TUpdateServer server;
        server.SetFile("/a", "answer");
        server.HoldAnswers();
        auto http = net::MakeCurlHttpClient();
        net::THttpRequest request;
        request.Url = server.Url() + "/a";
        request.CaFile = TrustedCertificate().Cert;
        std::atomic<bool> cancel{false};
        std::thread stopper([&] {
            EXPECT_TRUE(WaitUntil([&] { return server.Requests() >= 1; })) << c.what;
            if (c.wake)
                net::CancelTransfers(cancel);
            else
                cancel = true;
        });
        std::string body;
        const net::THttpResponse response = net::HttpGetText(*http, request, body, &cancel);
        stopper.join();
        EXPECT_EQ(response.Error, net::THttpError::Cancelled) << c.what;
        EXPECT_EQ(body, "") << c.what;
        // the next transfer with the flag cleared goes through
        server.ReleaseAnswers();
        cancel = false;
        EXPECT_EQ(net::HttpGetText(*http, request, body, &cancel).Error, net::THttpError::None) << c.what;
        EXPECT_EQ(body, "answer") << c.what;
    }
}

TEST(HttpClientTest, OnlyHttpsIsAccepted)
{
    struct Case {
        const char *url;
        bool https;
    };
    const Case cases[] = {{"https://a", true}, {"HTTPS://a", true}, {"http://a", false},
                          {"https://", false}, {"ftp://a", false},  {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(net::IsHttpsUrl(c.url), c.https) << c.url;
    auto http = net::MakeCurlHttpClient();
    net::THttpRequest request;
    request.Url = "http://127.0.0.1:1/x";
    EXPECT_EQ(http->Perform(request, {}, nullptr).Error, net::THttpError::BadUrl);
}

TEST(HttpClientTest, PathSegmentIsEncoded)
{
    EXPECT_EQ(net::EncodePathSegment("1.11.40"), "1.11.40");
    EXPECT_EQ(net::EncodePathSegment("1.11.40 test.3"), "1.11.40%20test.3");
    EXPECT_EQ(net::EncodePathSegment("a/b?c#\xe8"), "a%2Fb%3Fc%23%E8");
}

} // namespace
