// The program's start loads no library that only some commands need: those are opened on first
// use (docs/files.md), so none of them may be among the program's needed libraries. Nor Qt
// Network, with the Kerberos and proxy libraries it brings: the single-instance socket is a
// plain one. Nor Qt PrintSupport: the print commands have it through the print module beside
// the program. boost's regex and pugixml are built into the program. Qt's libraries and the C
// and C++ libraries come first, where the loader looks most symbols up.
#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// objdump's NEEDED lines, in the program's order.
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
                                 "libQt6Network", "libQt6PrintSupport", "libboost_regex", "libpugixml"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " is linked:\n" << needed;
}

TEST(ProgramLibrariesTest, QtAndTheSystemLibrariesComeFirst)
{
    std::istringstream lines(NeededLibraries(VALMERO_PROGRAM));
    std::vector<std::string> names;
    for (std::string tag, name; lines >> tag >> name;)
        names.push_back(name.substr(0, name.find(".so")));
    const std::vector<std::string> first = {"libQt6Widgets", "libQt6Gui", "libQt6Core", "libstdc++",
                                            "libm",          "libgcc_s",  "libc"};
    ASSERT_GE(names.size(), first.size());
    names.resize(first.size());
    EXPECT_EQ(names, first);
}

TEST(ProgramLibrariesTest, ThePrintModuleLiesBesideTheProgram)
{
    const std::string program = VALMERO_PROGRAM;
    const std::string module = program.substr(0, program.find_last_of('/')) + "/libvalmero_print.so";
    EXPECT_NE(NeededLibraries(module).find("libQt6PrintSupport"), std::string::npos);
    void *handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, "ValmeroPrintSupport"), nullptr);
}

}  // namespace
