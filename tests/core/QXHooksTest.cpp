// The upward hooks go back to where they were with the one guard.
#include "HookGuard.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXRichTextStore.h"

#include <gtest/gtest.h>

namespace {

void OtherReader(TQXBasic *, TStream &) {}

TEST(QXHooksTest, GuardPutsEveryInstalledHookBack)
{
    RegisterQXDataObject();  // installs the data objects' unknown-layout reader
    const TQXReadUnknownProc registered = TQXList::SetReadUnknownProc(nullptr);
    ASSERT_NE(registered, nullptr);
    TQXList::SetReadUnknownProc(registered);

    bool sinkCalled = false;
    {
        testsupport::HookGuard guard;
        SetRichTextFactory([]() -> std::unique_ptr<TQXRichTextStore> { return nullptr; });
        TQXList::SetReadUnknownProc(&OtherReader);
        SetQXMessageSink([&](const TQXString &, const TQXString &, unsigned) {
            sinkCalled = true;
            return 0;
        });
        ASSERT_EQ(CreateRichTextStore(), nullptr);  // the test's factory makes none
        QXMessageBox("x", "y", MB_OK);
        ASSERT_TRUE(sinkCalled);
    }
    sinkCalled = false;
    const TQXReadUnknownProc after = TQXList::SetReadUnknownProc(registered);
    EXPECT_EQ(after, registered);  // the registered reader, not the test's and not none
    QXMessageBox("x", "y", MB_OK);  // to stderr again, not to the test's sink
    EXPECT_FALSE(sinkCalled);
    EXPECT_NE(CreateRichTextStore(), nullptr);  // the byte holder again
}

TQXSeam<std::function<int()>> gAnswer([] { return 1; });
TQXSeam<int> gUntouchedUntilTheGuard(7);

// A seam set inside a guard is back afterwards, whether it was recorded before the guard
// (restored to what it held) or first set under it (reset to the value it started with).
TEST(QXHooksTest, SeamsGoBackWithTheGuard)
{
    gAnswer.Set([] { return 2; });  // recorded before the guard: the guard keeps 2
    {
        testsupport::HookGuard guard;
        gAnswer.Set([] { return 3; });
        gUntouchedUntilTheGuard.Set(8);
        gUntouchedUntilTheGuard.Change([](int &v) { v += 1; });
        EXPECT_EQ(gAnswer(), 3);
        EXPECT_EQ(*gUntouchedUntilTheGuard, 9);
    }
    EXPECT_EQ(gAnswer(), 2);
    EXPECT_EQ(*gUntouchedUntilTheGuard, 7);
    gAnswer.Set([] { return 1; });
}

// The suite's cases run in one process: what one case sets under its guard, the next one
// does not see.
TEST(QXHooksTest, SeamSetInOneCaseUnderItsGuard)
{
    testsupport::HookGuard guard;
    gUntouchedUntilTheGuard.Set(100);
    EXPECT_EQ(*gUntouchedUntilTheGuard, 100);
}

TEST(QXHooksTest, IsGoneInTheNextCase)
{
    EXPECT_EQ(*gUntouchedUntilTheGuard, 7);
}

}  // namespace
