// The monkey runs the program's windows (offscreen).
#include "ProgramSuiteMain.h"
#include "SaneTestBackend.h"

#include <cstdlib>
#include <string>

// the scanner's pages scan through SANE's test backend
extern "C" const char *__lsan_default_suppressions()
{
    return testsupport::kSaneTestLeak;
}

int main(int argc, char **argv)
{
    // the desktop's programs the windows start (the mail program of the comparables' sharing
    // offer) are the doubles of the suite, never the machine's
    const char *path = std::getenv("PATH");
    setenv("PATH", (std::string(VALMERO_MONKEY_DOUBLES) + ":" + (path ? path : "")).c_str(), 1);
    return apptest::RunProgramSuite(argc, argv);
}
