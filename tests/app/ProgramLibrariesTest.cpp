// The program's start loads no library that only some commands need: those are opened on first
// use (docs/files.md), so none of them may be among the program's needed libraries. Nor Qt
// Network, with the Kerberos and proxy libraries it brings: the single-instance socket is a
// plain one.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string NeededLibraries(const std::string &program)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(("objdump -p '" + program + "'").c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()))
        if (std::string(line).find("NEEDED") != std::string::npos)
            out += line;
    return out;
}

TEST(ProgramLibrariesTest, LibrariesOfLaterCommandsAreNotLinked)
{
    const std::string needed = NeededLibraries(VALMERO_PROGRAM);
    ASSERT_NE(needed.find("libQt6Widgets"), std::string::npos) << "objdump gave no needed libraries:\n" << needed;
    for (const char *library :
         {"libcurl", "libsecret", "libsane", "libhunspell", "libzip", "libcrypto", "libssl", "libsqlite3",
                                 "libQt6Network"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " is linked:\n" << needed;
}

}  // namespace
