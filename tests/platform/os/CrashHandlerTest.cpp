/*
 * Checks what is left behind when a process dies: the exit signal and the text of the crash
 * report. Two tests fork a child that installs the handler on a temporary folder and then faults
 * or throws. The parent waits for the child's death and reads the report from that folder, since
 * the file is the only thing that crosses from child to parent. The last test needs no process: it
 * fills a record and registers by hand and compares the formatted text character by character.
 */
#include "CrashHandler.h"

#include "TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An exception leaving this function ends in std::terminate, not in the test framework.
void RunNoexcept(void (*body)()) noexcept
{
    body();
}

// Runs body in a child process with the handler installed; returns the one report written.
std::string CrashInChild(const testsupport::TempDir &dir, void (*body)(), int expectedSignal)
{
    // The crash needs a process of its own: the handler is installed in the child alone, so the
    // test runner keeps its signal handling and lives on to check the result.
    const pid_t pid = fork();
    if (pid == 0) {
        os::InstallCrashHandler(dir.Path().string());
        RunNoexcept(body);
        // Reached only when body returns without crashing. _exit skips exit handlers and static
        // destructors of the copied test runner, and the normal exit then fails the WIFSIGNALED
        // check in the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    // WTERMSIG has a meaning only for a child ended by a signal, so it is not read after a normal
    // exit.
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), expectedSignal);
    }
    std::string text;
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
        // rfind with start position 0 can match only at the beginning, so this is a "starts with"
        // test; the same idiom checks the head of the reports below.
        EXPECT_EQ(entry.path().filename().string().rfind("crash-", 0), 0u);
        text = testsupport::ReadFileBytes(entry.path().string());
    }
    EXPECT_EQ(files, 1);
    return text;
}

TEST(CrashHandlerTest, FatalSignalWritesTheReportAndStillEndsTheProcess)
{
    testsupport::TempDir dir;
    const std::string report = CrashInChild(
        dir,
        [] {
            volatile uintptr_t address = 16;  // opaque to the optimiser, so it faults for real
            *reinterpret_cast<volatile int *>(address) = 1;
        },
        SIGSEGV);
    EXPECT_EQ(report.rfind("  Exception Code:       \tC0000005\n  Exception Name:       \tEXCEPTION_ACCESS_VIOLATION\n", 0),
              0u)
        << report;
    // Parameter 0 is 1 for a write access, and parameter 1 is the address: 16 prints as 00000010
    // in hexadecimal.
    EXPECT_NE(report.find("  Parameter 0: \t00000001\t\t  Parameter 1: \t00000010\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  Signal: 11 (SIGSEGV)  Fault address: 00000010"), std::string::npos) << report;
    EXPECT_NE(report.find("  Backtrace:\n"), std::string::npos);
}

TEST(CrashHandlerTest, UncaughtExceptionReportsItsMessage)
{
    testsupport::TempDir dir;
    // The exception cannot pass the noexcept RunNoexcept, so std::terminate runs and the process
    // ends by SIGABRT.
    const std::string report = CrashInChild(dir, [] { throw std::runtime_error("soubor chybí"); }, SIGABRT);
    EXPECT_EQ(report.rfind("  Exception Code:       \t0EEDFADE\n  Message: soubor chybí\n\n  Exception Flags:", 0), 0u)
        << report;
}

TEST(CrashHandlerTest, LayoutOfRecordAndRegisters)
{
    os::ExceptionRecord record;
    record.Code = 0x12345678;
    record.Flags = 1;
    record.Address = 0xABCDEF;
    record.NumberParameters = 3;
    record.Parameters[0] = 1;
    // Needs more than 32 bits, so it prints with 16 digits, while the values 1 and 3 print with 8.
    // Three parameters also leave the second line of pairs half full, which still has to end in a
    // line break.
    record.Parameters[1] = 0x1234567890ull;
    record.Parameters[2] = 3;
    os::ProcessorContext context;
    context.Eax = 0xA;
    context.SegSs = 0x2B;
    char out[2048];
    // With no message passed, the Message line is left out and the flags follow the code directly.
    const size_t length = os::FormatExceptionReport(record, context, nullptr, out, sizeof out);
    const std::string expected = "  Exception Code:       \t12345678\n"
                                 "  Exception Flags:      \t00000001\t\t"
                                 "  Exception Record:     \t00000000\n"
                                 "  Exception Address:    \t00ABCDEF\t\t"
                                 "  Number of Parameters: \t3\n"
                                 "  Parameter 0: \t00000001\t\t"
                                 "  Parameter 1: \t0000001234567890\n"
                                 "  Parameter 2: \t00000003\t\t"
                                 "\n"
                                 "  EAX: \t0000000A\t  EBX: \t00000000\t  ECX: \t00000000\t  EDX: \t00000000\n"
                                 "  EDI: \t00000000\t  ESI: \t00000000\t  EBP: \t00000000\t  EIP: \t00000000\n"
                                 "  SegDs: \t00000000\t  SegEs: \t00000000\t  SegFs: \t00000000\t  SegGs: \t00000000\n"
                                 "  ESP:    \t00000000\t  EFlags: \t00000000\t  SegCs:  \t00000000\t  SegSs:  \t0000002B\n";
    EXPECT_EQ(std::string(out, length), expected);

    // A small buffer is cut, never overrun, and stays terminated.
    char small[10];
    // Ten bytes hold nine characters and the terminator. The result is the length written, not the
    // length the whole report would need as with snprintf.
    EXPECT_EQ(os::FormatExceptionReport(record, context, nullptr, small, sizeof small), 9u);
    EXPECT_EQ(std::string(small), "  Excepti");
}

}  // namespace
