// The report tests run a second time under the numeric locale named by
// VALMERO_TEST_LC_NUMERIC (a Czech one, with a decimal comma): Qt switches the process to
// the user's locale, and no report text may change with it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

class TNumericLocale : public testing::Environment {
public:
    void SetUp() override
    {
        const char *name = std::getenv("VALMERO_TEST_LC_NUMERIC");
        if (name == nullptr || *name == 0)
            return;
        ASSERT_NE(std::setlocale(LC_NUMERIC, name), nullptr)
            << "numeric locale " << name << " is not installed (scripts/setup.sh: valmero_czech_locale)";
        // Proof that the locale really writes a decimal comma.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        ASSERT_STREQ(text, "1,5");
    }
};

testing::Environment *const gNumericLocale = testing::AddGlobalTestEnvironment(new TNumericLocale);

}  // namespace
