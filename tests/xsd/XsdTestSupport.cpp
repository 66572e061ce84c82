/*
 * Two checks for tests that produce XML: one runs the xmllint program over the bytes, the other
 * compares them with a stored golden file. Both return an empty string for success and a readable
 * report otherwise.
 */
#include "XsdTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace xsdtest {

std::string XmlLint(const std::string &bytes, const std::string &schema)
{
    testsupport::TempDir dir;
    std::string file = dir / "doc.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before xmllint opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    std::string command = "xmllint --noout ";
    if (!schema.empty())
        command += "--schema '" + schema + "' ";
    command += "'" + file + "' 2>&1";
    std::string report;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "xmllint could not be started";
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        report += buffer.data();
    // This is the raw wait status, not the exit code: on Linux an exit code of 3 is reported as
    // 768.
    int status = pclose(pipe);
    return status == 0 ? std::string() : "xmllint failed (" + std::to_string(status) + "): " + report;
}

std::string CompareGolden(const std::string &name, const std::string &bytes)
{
    std::string path = "data/" + name;
    const char *regenerate = std::getenv("VALMERO_REGENERATE_GOLDEN");
    // Only the exact value "1" regenerates; the golden file is then overwritten and the check
    // passes without comparing.
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        std::ofstream(path, std::ios::binary) << bytes;
        return std::string();
    }
    std::string expected = testsupport::ReadFileBytes(path);
    if (expected == bytes)
        return std::string();
    // Needs a running test, since the pointer is null outside one.
    const auto *test = testing::UnitTest::GetInstance()->current_test_info();
    return "output differs from tests/xsd/" + path + " (" + std::to_string(bytes.size()) + " bytes written, " +
           std::to_string(expected.size()) + " expected).\nIf the new output is right, regenerate with:\n"
           "  cd tests/xsd && VALMERO_REGENERATE_GOLDEN=1 ../../build/test/tests/xsd/xsd_tests --gtest_filter=" +
           test->test_suite_name() + "." + test->name() + "\nWritten (start):\n" + bytes.substr(0, 2000);
}

}  // namespace xsdtest
