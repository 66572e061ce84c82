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

}  // namespace
