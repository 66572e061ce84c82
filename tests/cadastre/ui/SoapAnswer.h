// The cadastre service's answer to a search, as the local HTTPS service sends it.
#pragma once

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

}  // namespace katastrtest
