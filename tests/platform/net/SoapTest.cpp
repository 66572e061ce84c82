// SOAP envelopes and the reading of answers by local names.
#include "Soap.h"

#include <gtest/gtest.h>

namespace {

TEST(SoapTest, EnvelopeEscapesValuesAndKeepsParameterOrder)
{
    net::TSoapCall call;
    call.Namespaces = {{"a", "http://a/?x=1&y=\"2\""}};
    call.Prefix = "a";
    call.Operation = "op";
    // XML 1.0 has no form, not even a reference, for U+0001 and U+001F, so they are dropped while
    // the tab stays. The names run z, y, x so that sorting them would show.
    call.Parameters = {{"z", "<b>&amp;"}, {"y", "tab\there\x01\x1f"}, {"x", ""}};
    const std::string envelope = net::BuildSoapEnvelope(call);
    // what the server parses is what was given
    net::TSoapAnswer back;
    std::string error;
    ASSERT_TRUE(back.Load(envelope, error)) << error;
    EXPECT_EQ(back.Text("/Envelope/Body/op/z"), "<b>&amp;");
    EXPECT_EQ(back.Text("/Envelope/Body/op/y"), "tab\there");
    // The value "<b>&amp;" already looks escaped, yet its ampersand is escaped again to
    // "&amp;amp;"; otherwise the server would read a bare "&". The empty parameter still gets its
    // element.
    EXPECT_EQ(envelope, "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\""
                        " xmlns:a=\"http://a/?x=1&amp;y=&quot;2&quot;\"><soapenv:Body><a:op>"
                        "<z>&lt;b&gt;&amp;amp;</z><y>tab\there</y><x></x></a:op></soapenv:Body></soapenv:Envelope>");
}

TEST(SoapTest, PathsFollowLocalNamesAndPositions)
{
    // The first L has two r elements plus a comment and loose text between them; the second L
    // shows that a path takes the first match.
    net::TSoapAnswer answer;
    std::string error;
    ASSERT_TRUE(answer.Load("<s:E xmlns:s='u'><s:B><L><!-- c --><r><f>1</f><g>x</g></r>text<r><f>2</f><f>3</f></r>"
                            "</L><L><r/></L></s:B></s:E>",
                            error))
        << error;
    struct Case {
        const char *path;
        bool exists;
        int children;
        const char *text;
    };
    // Children counts elements only, so the first L has 2 despite its comment and text, and -1
    // means the path leads nowhere. "[n]" picks the n-th child element counting from 1, which
    // leaves [0], [3] and [x] without a match.
    const Case cases[] = {
        {"/E/B/L", true, 2, "text"},                                      // the first L; its first run of text
        {"/E/B/L/[1]/f", true, 0, "1"},  {"/E/B/L/[2]/f", true, 0, "2"},  // the first f
        {"/E/B/L/[3]/f", false, -1, ""}, {"/E/B/L/[0]/f", false, -1, ""}, {"/E/B/L/[x]", false, -1, ""},
        {"/E/B/M", false, -1, ""},       {"/s:E/B", false, -1, ""},  // names are local
        {"E/B//L/[1]/g", true, 0, "x"},                              // empty segments are skipped
    };
    for (const Case &c : cases) {
        EXPECT_EQ(answer.Exists(c.path), c.exists) << c.path;
        EXPECT_EQ(answer.ChildCount(c.path), c.children) << c.path;
        EXPECT_EQ(answer.Text(c.path), c.text) << c.path;
    }
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(answer.ReadList("/E/B/L", {"g", "f", "h"}, rows));
    // One row per child element of the first L, with columns in the order asked for, not document
    // order. The second r has no g and two f, giving "" and the first value, "2".
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"x", "1", ""}, {"", "2", ""}}));
    EXPECT_FALSE(answer.ReadList("/E/B/M", {"f"}, rows));
    // The rows of the earlier successful call must be gone, so a failed read cannot pass off old
    // data as its result.
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(answer.FaultString(), "");
}

TEST(SoapTest, DamagedOrHostileAnswers)
{
    struct Case {
        const char *what;
        std::string bytes;
        bool loads;
        const char *text;  // of /E/B when it loads
    };
    // A document type does not make loading fail, but its entities stay as the literal text "&x;".
    // Character references are decoded: &#x159; is ř, the bytes C5 99 in UTF-8.
    const Case cases[] = {
        {"not closed", "<E><B>x</E>", false, ""},
        {"empty", "", false, ""},
        {"no element", "<?xml version=\"1.0\"?><!-- -->", false, ""},
        {"a declared entity is not expanded", "<!DOCTYPE E [<!ENTITY x \"BIG\">]><E><B>&x;</B></E>", true, "&x;"},
        {"an outside entity is never fetched",
         "<!DOCTYPE E [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><E><B>&x;</B></E>", true, "&x;"},
        {"character references", "<E><B>&#x159;&lt;&amp;</B></E>", true, "\xc5\x99<&"},
        {"CDATA", "<E><B><![CDATA[<a>]]></B></E>", true, "<a>"},
    };
    for (const Case &c : cases) {
        net::TSoapAnswer answer;
        std::string error;
        EXPECT_EQ(answer.Load(c.bytes, error), c.loads) << c.what;
        // The error text is filled exactly when loading fails, and reading a path after a failed
        // load gives an empty string.
        EXPECT_EQ(error.empty(), c.loads) << c.what;
        EXPECT_EQ(answer.Text("/E/B"), c.text) << c.what;
    }
}

TEST(SoapTest, FaultStringOfAFault)
{
    net::TSoapAnswer answer;
    std::string error;
    ASSERT_TRUE(answer.Load("<x:Envelope xmlns:x='s'><x:Body><x:Fault><faultcode>x:Server</faultcode>"
                            "<faultstring>Neznámá chyba</faultstring></x:Fault></x:Body></x:Envelope>",
                            error));
    // The fault is found although its elements mix prefixed and plain names, because only local
    // names count.
    EXPECT_EQ(answer.FaultString(), "Neznámá chyba");
}

}  // namespace
