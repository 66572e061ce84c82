// SOAP 1.1 over the HTTPS client: the request envelope built from an operation and its
// parameters (every value escaped, so a value can never add markup), and the answer read by
// paths of local element names, prefixes ignored.
//
// The answer is parsed with pugixml: a document type declaration is skipped, never read, so
// no entity of the sender's is expanded and nothing outside the answer is fetched. Texts are
// UTF-8 as received.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace net {

struct TSoapNamespace {
    std::string Prefix;
    std::string Uri;
};

// A request: the body element Prefix:Operation in the namespace of Prefix, holding one child
// per parameter, named by it, in the order given.
struct TSoapCall {
    std::vector<TSoapNamespace> Namespaces;  // declared on the envelope after "soapenv"
    std::string Prefix;
    std::string Operation;
    std::vector<std::pair<std::string, std::string>> Parameters;  // UTF-8 values
};

// The envelope as sent: XML declaration, "soapenv" envelope and body, no line breaks.
std::string BuildSoapEnvelope(const TSoapCall &call);
// Text content escaped for XML: "&", "<", ">" as entities; control characters XML 1.0 cannot
// carry (all below 0x20 but tab, line feed and carriage return) are left out.
std::string XmlEscape(const std::string &text);

// A received answer. A path is "/"-separated local names from the document element down,
// e.g. "/Envelope/Body/x/List"; a segment "[n]" is the n-th child element (from 1).
class TSoapAnswer {
public:
    TSoapAnswer();
    ~TSoapAnswer();
    TSoapAnswer(const TSoapAnswer &) = delete;
    TSoapAnswer &operator=(const TSoapAnswer &) = delete;

    // False with the parser's reason (and its byte offset) when the bytes are no XML document.
    bool Load(const std::string &bytes, std::string &error);
    bool Exists(const std::string &path) const;
    // Child elements of the node; -1 when it is missing.
    int ChildCount(const std::string &path) const;
    // The node's first run of text; "" when it is missing.
    std::string Text(const std::string &path) const;
    // The children of the list node as rows: per child element, the text of its first child
    // named by each field ("" when it has none), the same as Text(list + "/[i]/" + field)
    // but in one pass. False when the list node is missing.
    bool ReadList(const std::string &list, const std::vector<const char *> &fields,
                  std::vector<std::vector<std::string>> &rows) const;
    // The "faultstring" of a SOAP fault in the body; "" when the answer is none.
    std::string FaultString() const;

private:
    std::unique_ptr<pugi::xml_document> FDocument;
};

}  // namespace net
