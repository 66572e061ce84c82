// What the market frame suites share.
#pragma once

#include <QCoreApplication>

namespace marketuitest {

// Lets posted events (focus, layout, deferred loads) run.
inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace marketuitest
