// The image a save writes: the same bytes whichever way the stream takes them, and the same
// again after the document was read back.
#include "BankHouses.h"

#include "QXDocument.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The memory image takes small writes inline into reserved room; a file stream takes every
// write by a system call. A room that lost or misplaced bytes (a count patched after the
// fact, a block larger than the room, the growth from the last size) shows as a difference.
TEST(SavedImageTest, ImageIsTheBytesOfAWriteByWriteSaveAndSurvivesReadingBack)
{
    testsupport::TempDir dir;
    auto review = bankhouses::HouseReview(12, 2);

    const std::string path = dir / "domy.pos";
    {
        TFileStream file(path, fmCreate);
        review->Write(file);
    }
    const std::string written = testsupport::ReadFileBytes(path);
    ASSERT_GT(written.size(), 100000u);

    // Twice: the second image is reserved from the size of the first.
    for (int round = 0; round < 2; ++round) {
        review->WriteToAutoSaveStream(TQXString());
        ASSERT_TRUE(review->AutoSaveStream);
        EXPECT_TRUE(testsupport::StreamBytes(*review->AutoSaveStream) == written) << "round " << round;
        review->AutoSaveStream.reset();
    }

    TMemoryStream in;
    testsupport::FillStream(in, written);
    TQXReview read;
    read.Read(in);
    TMemoryStream again;
    read.Write(again);
    EXPECT_TRUE(testsupport::StreamBytes(again) == written);
}

}  // namespace
