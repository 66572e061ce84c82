/*
 * Compares an output byte for byte with a stored file, or stores the output there when the
 * environment asks for it. A mismatch is reported with a line number found by walking the common
 * start of both texts, the line around that point in each, and a shell command that repeats the
 * running test with rewriting on. Nothing is kept between calls.
 */
#include "Golden.h"

#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace testsupport {

namespace {

// The line holding byte `at`, without its newline. In "ab\ncd", at = 3 finds the newline at 2 and
// gives "cd"; at = 2, the newline itself, still gives "ab". `at` may equal the size, as when one
// text is the start of the other.
std::string LineAround(const std::string &s, std::size_t at)
{
    // At 0, at - 1 would wrap round and rfind would search the whole text.
    const std::size_t before = at == 0 ? std::string::npos : s.rfind('\n', at - 1);
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    const std::size_t end = s.find('\n', start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The command that runs the current test again with rewriting on, from where it runs now.
std::string RewriteCommand()
{
    std::error_code ec;
    const std::string dir = std::filesystem::current_path(ec).string();
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::string command = "cd '" + dir + "' && VALMERO_UPDATE_GOLDEN=1 '" + exe + "'";
    // Outside a running test there is no name to filter by, and the command runs the whole
    // program.
    if (test)
        command += std::string(" --gtest_filter=") + test->test_suite_name() + "." + test->name();
    return command;
}

}  // namespace

testing::AssertionResult MatchesGolden(const std::string &path, const std::string &bytes)
{
    const char *update = std::getenv("VALMERO_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Closed before the check, so that a failure to flush the last bytes counts too.
        out.close();
        if (!out)
            return testing::AssertionFailure() << "cannot write " << path;
        return testing::AssertionSuccess();
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return testing::AssertionFailure() << "golden file " << path << " is missing; write it with:\n  "
                                           << RewriteCommand();
    const std::string expected = ReadFileBytes(path);
    if (bytes == expected)
        return testing::AssertionSuccess();
    // the first line that differs, rather than two whole outputs
    std::size_t line = 1, at = 0;
    // Stops at the first difference or at the end of the shorter text: "a\nb" against "a\nc"
    // leaves at = 2 and line = 2.
    while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at])
        if (bytes[at++] == '\n')
            ++line;
    return testing::AssertionFailure() << "the output differs from " << std::filesystem::absolute(path, ec).string()
                                       << " at line " << line << " (byte " << at << "; " << bytes.size()
                                       << " bytes now, " << expected.size()
                                       << " in the file):\n  now:    " << LineAround(bytes, at)
                                       << "\n  golden: " << LineAround(expected, at)
                                       << "\nafter checking the change, rewrite the file with:\n  " << RewriteCommand();
}

}  // namespace testsupport
