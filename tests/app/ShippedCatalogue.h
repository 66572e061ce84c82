// The report catalogue the build packed and the shipped equipment catalogue and built-in
// suggestions, put into a test's program-data folder as an installed program has them, so
// that start-up finds them (a missing equipment catalogue is reported); the shipped graphics
// (the photo editor will not open without its cursors and glyphs) are linked.
#pragma once

#include <filesystem>
#include <string>

namespace apptest {

inline void InstallShippedCatalogue(const std::filesystem::path &programDir)
{
    for (const char *file : {"sysprof.dat", "sysvar.rtf", "emptyvar.rtf"})
        std::filesystem::copy_file(std::string(VALMERO_TEST_CATALOGUE_DIR) + "/" + file, programDir / file,
                                   std::filesystem::copy_options::overwrite_existing);
    for (const char *file : {"EVYB_OWN.DAT", "kontexty-edice.ini"})
        std::filesystem::copy_file(std::string(VALMERO_TEST_DATA_DIR) + "/" + file, programDir / file,
                                   std::filesystem::copy_options::overwrite_existing);
    if (!std::filesystem::exists(programDir / "Graphics"))
        std::filesystem::create_directory_symlink(std::string(VALMERO_TEST_DATA_DIR) + "/Graphics",
                                                  programDir / "Graphics");
}

}  // namespace apptest
