// Pattern matching on Boost.Regex, kept out of the header so few units compile Boost.
#include "XSDPattern.h"

#include "QXException.h"
#include "QXLog.h"

#include <boost/regex.hpp>

#include <string>

namespace {

// The pattern compiled last: the e-mail check asks for the same pattern for every address,
// and compiling costs far more than matching. A pattern that does not compile is not kept.
const boost::regex &Compiled(const TQXString &pattern)
{
    thread_local std::string text;
    thread_local boost::regex re;
    const std::string asked(pattern.ToCharPtr(), pattern.Length());
    if (re.empty() || asked != text) {
        boost::regex fresh(asked.data(), asked.data() + asked.size(), boost::regex::perl);
        re.swap(fresh);
        text = asked;
    }
    return re;
}

bool Match(const TQXString &pattern, const TQXString &value, bool whole)
{
    try {
        const boost::regex &re = Compiled(pattern);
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
