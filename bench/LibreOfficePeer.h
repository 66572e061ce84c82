// LibreOffice as the peer of a conversion to PDF, started as a user's LibreOffice starts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace programbench {

// The output of a shell command; empty when it failed.
inline std::string CommandOutput(const std::string &cmd)
{
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        if (pclose(p) != 0)
            out.clear();
    }
    return out;
}

// The command that converts dir/report.rtf with soffice, HOME being dir. LibreOffice 7.4 runs
// its graphics render tests (writing GraphicsRenderTests.log into the profile) at every start
// until the profile records the version, which only an interactive start does: a profile that
// only headless conversions ever saw makes every timed start pay for them, a user's does not.
// So the profile is made by one conversion and given the version before anything is timed, and
// a second conversion shows the tests no longer run. Empty when that fails; `error` says why.
// soffice runs with the heap a user's has, without the setting the benchmarks start with.
inline std::string LibreOfficeCommand(const std::filesystem::path &dir, std::string &error)
{
    const std::string home = dir.string();
    const std::string cmd = "cd '" + home + "' && HOME='" + home +
                            "' env -u GLIBC_TUNABLES soffice --headless --convert-to pdf report.rtf >/dev/null 2>&1";
    static std::map<std::string, std::string> prepared;  // HOME -> why not, empty once ready
    if (auto it = prepared.find(home); it != prepared.end()) {
        error = it->second;
        return error.empty() ? cmd : std::string();
    }
    std::string &why = prepared[home];
    const auto fail = [&](const char *text) {
        why = error = text;
        return std::string();
    };
    // "LibreOffice 7.4.7.2 40(Build:2)": an interactive start records "7.4"
    const std::string version = CommandOutput("soffice --version 2>/dev/null");
    std::smatch m;
    if (!std::regex_search(version, m, std::regex(R"(LibreOffice (\d+\.\d+))")))
        return fail("soffice --version failed (is LibreOffice installed?)");
    if (std::system(cmd.c_str()) != 0)
        return fail("soffice --convert-to pdf failed");
    const std::filesystem::path user = dir / ".config/libreoffice/4/user";
    std::stringstream xcu;
    xcu << std::ifstream(user / "registrymodifications.xcu", std::ios::binary).rdbuf();
    std::string text = xcu.str();
    const size_t end = text.rfind("</oor:items>");
    if (end == std::string::npos)
        return fail("the LibreOffice profile has no registrymodifications.xcu");
    text.insert(end, "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
                     "oor:op=\"fuse\"><value>" + m[1].str() + "</value></prop></item>\n");
    std::ofstream(user / "registrymodifications.xcu", std::ios::binary) << text;
    const std::filesystem::path renderLog = user / "GraphicsRenderTests.log";
    std::filesystem::remove(renderLog);
    if (std::system(cmd.c_str()) != 0)
        return fail("soffice --convert-to pdf failed");
    if (std::filesystem::exists(renderLog))
        return fail("LibreOffice still runs its render tests with the version recorded");
    return cmd;
}

}  // namespace programbench
