// SOAP 1.1 envelopes and answers.
#include "Soap.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>

namespace net {
namespace {

// The text after the last colon: "soapenv:Body" gives "Body", and a name without a colon comes
// back whole. The view points into name and is good only while that string lives.
std::string_view LocalName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// "[n]" with n a positive decimal number; 0 otherwise.
size_t Position(std::string_view segment)
{
    // The shortest index is "[1]". The limit of 12 characters leaves at most ten digits, which
    // cannot overflow a 64-bit size_t.
    if (segment.size() < 3 || segment.front() != '[' || segment.back() != ']' || segment.size() > 12)
        return 0;
    size_t n = 0;
    for (char c : segment.substr(1, segment.size() - 2)) {
        if (c < '0' || c > '9')
            return 0;
        // "[12]" takes n to 1, then 12. "[0]" ends at 0, so Find treats it as a name, which no
        // element can have, and the lookup fails.
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n;
}

// Walks down one segment per level and takes the first match at each, without going back to a
// later sibling when a deeper segment fails. A missing step leaves a null node and ends the loop;
// an empty path or "/" gives the document node itself.
pugi::xml_node Find(const pugi::xml_document &document, const std::string &path)
{
    pugi::xml_node node = document;
    size_t start = 0;
    while (node && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view segment(path.data() + start, end - start);
        // After the last segment this is size + 1, which ends the loop. The empty segment before a
        // leading "/" is skipped below.
        start = end + 1;
        if (segment.empty())
            continue;
        pugi::xml_node found;
        if (const size_t n = Position(segment)) {
            size_t i = 0;
            for (pugi::xml_node child = node.first_child(); child && !found; child = child.next_sibling())
                if (child.type() == pugi::node_element && ++i == n)
                    found = child;
        } else {
            for (pugi::xml_node child = node.first_child(); child && !found; child = child.next_sibling())
                if (child.type() == pugi::node_element && LocalName(child.name()) == segment)
                    found = child;
        }
        node = found;
    }
    return node;
}

// An attribute value in double quotes: the text's escapes and the quote itself.
std::string AttributeEscape(const std::string &text)
{
    std::string out;
    // XmlEscape has to run first: afterwards it would turn the "&" of a finished "&quot;" into
    // "&amp;".
    for (char c : XmlEscape(text))
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out;
}

}  // namespace

std::string XmlEscape(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed,
            // and would be dropped as control characters.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out.push_back(c);
        }
    }
    return out;
}

// Only values and namespace URIs are escaped. Prefixes, the operation and parameter names go in as
// given, so they must already be valid XML names, and call.Prefix must be declared.
std::string BuildSoapEnvelope(const TSoapCall &call)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"";
    for (const TSoapNamespace &ns : call.Namespaces)
        out += " xmlns:" + ns.Prefix + "=\"" + AttributeEscape(ns.Uri) + "\"";
    const std::string element = call.Prefix + ":" + call.Operation;
    out += "><soapenv:Body><" + element + ">";
    for (const auto &[name, value] : call.Parameters)
        out += "<" + name + ">" + XmlEscape(value) + "</" + name + ">";
    out += "</" + element + "></soapenv:Body></soapenv:Envelope>";
    return out;
}

TSoapAnswer::TSoapAnswer() : FDocument(std::make_unique<pugi::xml_document>()) {}

// Defaulted here because unique_ptr needs the complete xml_document to delete it, and the header
// only declares that type.
TSoapAnswer::~TSoapAnswer() = default;

bool TSoapAnswer::Load(const std::string &bytes, std::string &error)
{
    // parse_default leaves the document type declaration out and expands only the five
    // predefined entities and character references
    const pugi::xml_parse_result result =
        FDocument->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        // Drops what was parsed before the error, so later lookups do not read half an answer.
        FDocument->reset();
        error = std::string(result.description()) + " (bajt " + std::to_string(result.offset) + ")";
        return false;
    }
    if (!FDocument->document_element()) {
        error = "No document element";
        return false;
    }
    return true;
}

bool TSoapAnswer::Exists(const std::string &path) const
{
    return static_cast<bool>(Find(*FDocument, path));
}

int TSoapAnswer::ChildCount(const std::string &path) const
{
    const pugi::xml_node node = Find(*FDocument, path);
    if (!node)
        return -1;
    int count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            ++count;
    return count;
}

std::string TSoapAnswer::Text(const std::string &path) const
{
    const pugi::xml_node node = Find(*FDocument, path);
    return node ? std::string(node.text().get()) : std::string();
}

bool TSoapAnswer::ReadList(const std::string &list, const std::vector<const char *> &fields,
                           std::vector<std::vector<std::string>> &rows) const
{
    rows.clear();
    const pugi::xml_node node = Find(*FDocument, list);
    if (!node)
        return false;
    for (pugi::xml_node record = node.first_child(); record; record = record.next_sibling()) {
        if (record.type() != pugi::node_element)
            continue;
        // The row starts with one empty string per field, so a field the record lacks stays "" and
        // the columns keep the order of fields.
        std::vector<std::string> &row = rows.emplace_back(fields.size());
        for (size_t f = 0; f < fields.size(); ++f)
            for (pugi::xml_node child = record.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element && LocalName(child.name()) == fields[f]) {
                    row[f] = child.text().get();
                    break;
                }
    }
    return true;
}

std::string TSoapAnswer::FaultString() const
{
    return Text("/Envelope/Body/Fault/faultstring");
}

}  // namespace net
