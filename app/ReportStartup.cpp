/*
 * Loads the report profiles in two attempts, all of them first and the shipped ones alone if that
 * throws, and turns a failure into a notice for the user.
 */
#include "ReportStartup.h"

#include "Cp1250.h"
#include "QXException.h"
#include "QXReporter.h"
#include "ReportFunctions.h"

namespace {

TQXString Reason(const std::exception &e)
{
    // The engine's own exceptions carry their text in Message(); others offer only what().
    if (auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return TQXString(e.what());
}

}  // namespace

TQXString LoadReportCatalogue(TQXReporter &reporter)
{
    RegisterTemplateFunctions(&reporter);
    try {
        reporter.InitProfiles(false, false);
        return TQXString();
    } catch (const std::exception &e) {
        const TQXString userError = Reason(e);
        try {
            // The user's part failed (or the shipped one did): the shipped profiles alone.
            reporter.InitProfiles(true, false);
        } catch (const std::exception &shipped) {
            // The second attempt may have stopped halfway, so profiles it left behind are dropped.
            reporter.DeleteProfiles();
            return TQXString("Katalog výstupních šablon dodaný s programem nelze načíst, posudek proto nelze "
                             "sestavit ani vytisknout. "_cz) +
                   Reason(shipped);
        }
        // Reports the first failure, since the second attempt succeeded.
        return TQXString("Vlastní profily výstupních šablon nelze načíst, platí jen profily dodané s programem. "_cz) +
               userError;
    }
}
