// For fuzz targets whose reader takes a path, not bytes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// The bytes in this process's one file, rewritten for every input; its path. Named after the
// target, so that a file left by a crash tells whose it was.
inline const std::string &WriteInputFile(const uint8_t *data, size_t size)
{
    static const std::string path = [] {
        std::string name = std::string("/tmp/") + program_invocation_short_name + "-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return name;
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return path;
}
