// The upward hooks go back to their defaults with the one guard.
#include "HookGuard.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXRichTextStore.h"

#include <gtest/gtest.h>

namespace {

TEST(QXHooksTest, GuardPutsEveryInstalledHookBack)
{
    bool sinkCalled = false;
    {
        testsupport::HookGuard guard;
        SetRichTextFactory([]() -> std::unique_ptr<TQXRichTextStore> { return nullptr; });
        TQXList::SetReadUnknownProc([](TQXBasic *, TStream &) {});
        SetQXMessageSink([&](const TQXString &, const TQXString &, unsigned) {
            sinkCalled = true;
            return 0;
        });
        ASSERT_EQ(CreateRichTextStore(), nullptr);  // the test's factory makes none
        QXMessageBox("x", "y", MB_OK);
        ASSERT_TRUE(sinkCalled);
    }
    sinkCalled = false;
    EXPECT_EQ(TQXList::SetReadUnknownProc(nullptr), nullptr);
    QXMessageBox("x", "y", MB_OK);  // to stderr again, not to the test's sink
    EXPECT_FALSE(sinkCalled);
    EXPECT_NE(CreateRichTextStore(), nullptr);  // the byte holder again
}

}  // namespace
