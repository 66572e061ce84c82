// The table of ways a window's target goes while the window is open: each case opens the window
// on a fresh stage, takes the target away by one path, and checks that the window closed (or,
// for a page of the document's window, that it shows what took the target's place) without
// reaching freed memory (the sanitizer build watches every case).
#pragma once

#include "QXComDef.h"
#include "QXMessageSink.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

template <class Stage> struct LifetimeCase {
    const char *Path;
    std::function<QPointer<QWidget>(Stage &)> Open;
    std::function<void(Stage &)> Remove;
    // what else must hold afterwards
    std::function<void(Stage &)> After;
    // set for a page of the document's window: it stays and shows what took its target's
    // place; the check uses it as the user would (the stage closes it)
    std::function<void(Stage &, QWidget *)> Follows = nullptr;
};

template <class Stage> void RunCases(const std::vector<LifetimeCase<Stage>> &cases)
{
    for (const LifetimeCase<Stage> &c : cases) {
        SCOPED_TRACE(c.Path);
        TQXMessageSinkGuard sink([](const TQXString &, const TQXString &, unsigned flags) {
            return QXDefaultButton(flags);
        });
        Stage stage;
        QPointer<QWidget> window = c.Open(stage);
        ASSERT_TRUE(window);
        window->show();
        c.Remove(stage);
        if (c.Follows) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(window);
            EXPECT_FALSE(window->isHidden());
            c.Follows(stage, window);
        } else {
            // gone from the screen at once, freed with the next deferred deletion
            EXPECT_TRUE(!window || window->isHidden());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.Follows) {
            EXPECT_FALSE(window);
        }
        if (c.After)
            c.After(stage);
    }
}

