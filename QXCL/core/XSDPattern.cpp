// Pattern matching on Boost.Regex, kept out of the header so few units compile Boost.
#include "XSDPattern.h"

#include "QXException.h"
#include "QXLog.h"

#include <boost/regex.hpp>

namespace {

bool Match(const TQXString &pattern, const TQXString &value, bool whole)
{
    try {
        const boost::regex re(pattern.ToCharPtr(), pattern.ToCharPtr() + pattern.Length(),
                              boost::regex::perl);
        const char *first = value.ToCharPtr();
        const char *last = first + value.Length();
        if (whole)
            return boost::regex_match(first, last, re);
        return boost::regex_search(first, last, re, boost::match_continuous);
    } catch (const std::runtime_error &e) {
        // The library's own (English) reason is for the log; the user gets a Czech one.
        TQXString detail("Regular expression failed: ");
        detail += e.what();
        QXLog(detail);
        throw EQXException(TQXString("Chybný regulární výraz"_cz));
    }
}

}  // namespace

namespace XSD {

bool MatchPattern(const TQXString &pattern, const TQXString &value)
{
    return Match(pattern, value, false);
}

bool MatchWholePattern(const TQXString &pattern, const TQXString &value)
{
    return Match(pattern, value, true);
}

}  // namespace XSD
