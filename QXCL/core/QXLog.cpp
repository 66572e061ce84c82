/*
 * Hands each log line to one replaceable sink, kept in a function-local static so that it exists
 * at first use, even during static initialisation.
 */
#include "QXLog.h"

#include <cstdio>
#include <utility>

namespace {

TQXLogSink &InstalledSink()
{
    static TQXLogSink sink;
    return sink;
}

}  // namespace

void QXLog(const TQXString &line)
{
    if (const TQXLogSink &sink = InstalledSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", QXToUtf8(line).c_str());
}

TQXLogSink SetQXLogSink(TQXLogSink sink)
{
    return std::exchange(InstalledSink(), std::move(sink));
}
