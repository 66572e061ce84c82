// The report catalogue the build packed, put into a test's program-data folder as an
// installed program has it, so that start-up finds it.
#pragma once

#include <filesystem>
#include <string>

namespace apptest {

inline void InstallShippedCatalogue(const std::filesystem::path &programDir)
{
    for (const char *file : {"sysprof.dat", "sysvar.rtf", "emptyvar.rtf"})
        std::filesystem::copy_file(std::string(VALMERO_TEST_CATALOGUE_DIR) + "/" + file, programDir / file,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace apptest
