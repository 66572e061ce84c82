// Version texts and "version.ini".
#include "ValmeroVersion.h"

#include "QXException.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ValmeroVersionTest, TextsOfAVersion)
{
    // The text form adds a name and, after it, a subnumber that isn't 0. The form for the file
    // drops both and ends each of the three numbers with a dot.
    const struct {
        TValmeroVersion Version;
        const char *Text;
        const char *Ini;
    } cases[] = {
        {TValmeroVersion(1, 11, 40), "1.11.40", "1.11.40."},
        {TValmeroVersion(2, 0, 5, "Beta", 3), "2.0.5 Beta.3", "2.0.5."},
        {TValmeroVersion(2, 0, 5, "", 3), "2.0.5", "2.0.5."},   // a subnumber needs a name
        {TValmeroVersion(2, 0, 5, "BQ", 0), "2.0.5 BQ", "2.0.5."},
        {TValmeroVersion(0, 0, 0), "0.0.0", "0.0.0."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.Version.ToString(), c.Text);
        EXPECT_EQ(c.Version.ToVersionIni(), c.Ini);
    }
    EXPECT_EQ(ProgramVersion().ToString(), "1.11.40");
}

TEST(ValmeroVersionTest, VersionIniHoldsExactlyTheNumbers)
{
    testsupport::TempDir dir;
    // The old content is longer than the new one, so anything left from it would show.
    std::ofstream(dir / "version.ini") << "9.9.9.\r\nold";
    WriteVersionFile(dir.Path().string(), ProgramVersion());
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "version.ini"), "1.11.40.");

    // The folder doesn't exist; it isn't created, and the failure is reported as an exception.
    const std::string missing = dir / "no/such";
    EXPECT_THROW(WriteVersionFile(missing, ProgramVersion()), EFCreateError);
}

}  // namespace
