// The monkey runs the program's windows (offscreen).
#include "ProgramSuiteMain.h"
#include "SaneTestBackend.h"

// the scanner's pages scan through SANE's test backend
extern "C" const char *__lsan_default_suppressions()
{
    return testsupport::kSaneTestLeak;
}

int main(int argc, char **argv)
{
    return apptest::RunProgramSuite(argc, argv);
}
