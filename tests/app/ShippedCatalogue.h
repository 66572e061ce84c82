// The report catalogue the build packed and the shipped equipment catalogue and built-in
// suggestions, put into a test's program-data folder as an installed program has them, so
// that start-up finds them (a missing equipment catalogue is reported); the shipped graphics
// (the photo editor will not open without its cursors and glyphs) and the spelling dictionary
// (every text page tells when it is missing) are copied.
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
    // copied, not linked: a test that puts a picture of its own there must not write into the
    // sources
    for (const char *folder : {"Graphics", "spell"}) {
        std::filesystem::create_directories(programDir / folder);
        std::filesystem::copy(std::string(VALMERO_TEST_DATA_DIR) + "/" + folder, programDir / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
    }
}

}  // namespace apptest
