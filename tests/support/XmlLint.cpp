/*
 * Writes the bytes to a temporary folder, runs the xmllint command on them through a shell pipe
 * and turns its exit status and output into a report.
 */
#include "XmlLint.h"

#include "TestSupport.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace testsupport {

std::string XmlLint(const std::string &bytes, const std::string &schema)
{
    TempDir dir;
    std::string file = dir / "doc.xml";
    std::ofstream(file, std::ios::binary) << bytes;
    std::string command = "xmllint --noout ";
    if (!schema.empty())
        command += "--schema '" + schema + "' ";
    // The pipe carries standard output only, so error output is merged into it.
    command += "'" + file + "' 2>&1";
    std::string report;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "xmllint could not be started";
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        report += buffer.data();
    int status = pclose(pipe);
    // The number is the raw wait status: on Linux an exit code of 3 shows as 768.
    return status == 0 ? std::string() : "xmllint failed (" + std::to_string(status) + "): " + report;
}

}  // namespace testsupport
