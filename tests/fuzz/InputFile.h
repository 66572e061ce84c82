// Files of fuzz targets whose readers take a path, not bytes: inside the temporary folder the
// environment names (TMPDIR, else /tmp), and gone when the target ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A private folder of this process, removed at its end; named after the target, so that a
// folder left by a crash tells whose it was.
inline const std::string &FuzzFolder()
{
    static const std::string folder = [] {
        const char *tmp = std::getenv("TMPDIR");
        const std::string base = tmp && *tmp ? tmp : "/tmp";
        std::string name = base + "/" + program_invocation_short_name + "-XXXXXX";
        if (!mkdtemp(name.data())) {
            std::fprintf(stderr, "no folder of the target can be made in %s\n", base.c_str());
            std::abort();
        }
        return name;
    }();
    // registered once the name is made, so that it runs before the name goes at exit
    static const bool removed = [] {
        std::atexit([] { std::filesystem::remove_all(folder); });
        return true;
    }();
    (void)removed;
    return folder;
}

// The bytes in this process's one input file, rewritten for every input; its path.
inline const std::string &WriteInputFile(const uint8_t *data, size_t size)
{
    static const std::string path = FuzzFolder() + "/input";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return path;
}
