// The program's technical log: what a user has no use for in a message (stream positions,
// byte counts, a library's own English text) is written here, beside the Czech message
// that is shown.
#pragma once

#include "QXString.h"

#include <functional>

using TQXLogSink = std::function<void(const TQXString &line)>;

// Writes one line (Windows-1250) to the installed sink; by default to stderr as UTF-8.
void QXLog(const TQXString &line);

// Installs a sink; an empty one restores the default. Returns the one installed before.
TQXLogSink SetQXLogSink(TQXLogSink sink);
