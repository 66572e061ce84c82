// Files of the older program go through the converter library, which is looked up beside
// the program (<program folder>/../lib/valmero). This executable has a test converter there
// (tests/model/converter/ValOldReader.c); the model tests run where there is none.
#include "../ModelDoubles.h"
#include "QXException.h"
#include "QXMessageSink.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The test converter hands the bytes after the "P" back as the converted document, but only
// when it is given both registries: the methodologies and the data classes.
TEST(ConverterTest, OlderFileIsConvertedWithBothRegistries)
{
    TQXReview review(doubles::Trevanka());
    review.Data.SetString("Číslo odhadu"_cz, "7/2024");
    TMemoryStream saved;
    review.Write(saved);
    const std::string older = "P" + testsupport::StreamBytes(saved);

    TMemoryStream stream;
    testsupport::FillStream(stream, older);
    TQXMessageSinkGuard quiet([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
    TQXReview read;
    ASSERT_NO_THROW(read.Read(stream));
    ASSERT_NE(read.Methodology, nullptr);
    EXPECT_EQ(read.Methodology->Id, "KRT_TREVANKA");
    EXPECT_EQ(read.Data.GetString("Číslo odhadu"_cz), "7/2024");
}

}  // namespace
