#include "System.h"

#include "TestSupport.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(SystemTest, ReadWholeFileTakesEveryByteUpToItsLimit)
{
    testsupport::TempDir dir;
    const std::string path = dir / "data.bin";
    std::string content(200000, 'a');
    content[0] = '\0';  // binary bytes come through unchanged
    content.back() = '\xFF';
    std::ofstream(path, std::ios::binary) << content;

    const struct {
        size_t Limit;
        bool Ok;
    } cases[] = {
        {content.size(), true},       // exactly the limit
        {content.size() + 1, true},
        {content.size() - 1, false},  // one byte over: refused, nothing handed back
        {0, false},
    };
    for (const auto &c : cases) {
        std::string bytes = "stale";
        std::string error;
        errno = 0;
        EXPECT_EQ(os::ReadWholeFile(path, bytes, c.Limit, &error), c.Ok) << c.Limit;
        if (c.Ok) {
            EXPECT_EQ(bytes, content);
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(errno, EFBIG);
            // the program's own limit in Czech, not the system's "File too large"
            EXPECT_EQ(error, c.Limit == 0 ? "soubor je větší než 0 B" : "soubor je větší než 195 kB");
        }
    }

    std::string bytes;
    std::string error;
    EXPECT_FALSE(os::ReadWholeFile(dir / "missing", bytes, 10, &error));
    EXPECT_NE(errno, EFBIG);
    EXPECT_FALSE(error.empty());
}

}  // namespace
