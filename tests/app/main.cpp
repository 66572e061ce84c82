// The shell suite runs the program's windows (offscreen).
#include "ProgramSuiteMain.h"

int main(int argc, char **argv)
{
    return apptest::RunProgramSuite(argc, argv);
}
