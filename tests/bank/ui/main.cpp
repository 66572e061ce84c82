// The bank's window suites run the program's windows (offscreen).
#include "ProgramSuiteMain.h"
#include "SaneTestBackend.h"

// the attachment dialog's document page scans through SANE's test backend
extern "C" const char *__lsan_default_suppressions()
{
    return testsupport::kSaneTestLeak;
}

int main(int argc, char **argv)
{
    return apptest::RunProgramSuite(argc, argv);
}
