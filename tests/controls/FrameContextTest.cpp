// The frame context: what a frame learns without a shell, and that each question goes to what
// the shell filled in.
#include "FrameContext.h"
#include "HookGuard.h"
#include "QXClock.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

QWidget *gHostWindow = nullptr;
int gReviewTag = 0;
TQXReview *Tagged() { return reinterpret_cast<TQXReview *>(&gReviewTag); }

}  // namespace

TEST(FrameContextTest, WithoutShellFrameStandsAlone)
{
    testsupport::HookGuard hooks;
    FrameContext().Set(TFrameContext{});
    const TQXFixedClock clock(2031, 6, 15, 12);
    const TQXClockGuard now(clock);
    QWidget frame;
    EXPECT_EQ(FrameHostMethod(&frame), nullptr);
    EXPECT_EQ(FrameOwnerReview(&frame), nullptr);
    EXPECT_EQ(FrameDecree(&frame), 0);
    EXPECT_EQ(FrameValuationYear(&frame), 2031);
    CommitActiveEdit(nullptr);
    CommitActiveEdit(&frame);  // not the active window: nothing happens
}

TEST(FrameContextTest, ValuationYearIsTheOwnerDocumentsYear)
{
    testsupport::HookGuard hooks;
    QWidget window;
    auto *frame = new QWidget(new QWidget(&window));
    gHostWindow = &window;
    TFrameContext context;
    context.OwnerReview = [](const QObject *control) -> TQXReview * {
        for (const QObject *c = control; c; c = c->parent())
            if (c == gHostWindow)
                return Tagged();
        return nullptr;
    };
    context.ValuationYear = [](const TQXReview *review) { return review == Tagged() ? 2019 : 1999; };
    FrameContext().Set(context);
    EXPECT_EQ(FrameOwnerReview(frame), Tagged());
    EXPECT_EQ(FrameValuationYear(frame), 2019);
    QWidget stray;
    EXPECT_EQ(FrameValuationYear(&stray), 1999);
    // the questions not filled in still give their defaults
    EXPECT_EQ(FrameHostMethod(frame), nullptr);
    EXPECT_EQ(FrameDecree(frame), 0);
}
