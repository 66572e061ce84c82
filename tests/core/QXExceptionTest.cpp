/*
 * Tests how exceptions are chained, turned into text and shown, and what is left behind when a
 * program crashes. Message boxes go to a replaceable sink, which lets the tests catch their text
 * instead of opening a window. An ENextException made inside a handler takes the exception being
 * handled as its cause, while one made elsewhere takes the shared CurrentExceptionPointers. Tests
 * that write to that global reset it before they end. The crash tests run in a forked child,
 * because the handler is meant to end with the process dying.
 */
#include "QXException.h"

#include "QXMessageSink.h"
#include "TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::ReadFileBytes;

// What the last box contained. Count grows with each box while the other fields are overwritten.
struct TShownBox {
    TQXString Text;
    TQXString Caption;
    unsigned Flags = 0;
    int Count = 0;
};

// Catches the boxes shown while it lives.
class BoxCatcher {
public:
    // The sink captures this, so a catcher must stay where it was built: a copied or moved one
    // would still write to the original.
    BoxCatcher()
        : FGuard([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Box.Text = text;
              Box.Caption = caption;
              Box.Flags = flags;
              ++Box.Count;
              return IDOK;
          })
    {
    }
    // Declared before FGuard on purpose. Members are destroyed in reverse order, so the sink is
    // gone before the box it writes to.
    TShownBox Box;

private:
    TQXMessageSinkGuard FGuard;
};

// An ENextException made while handling inner.
template <class Inner>
ENextException ChainOn(const Inner &inner, const TQXString &message)
{
    // Throwing and catching puts inner in flight, which is what the ENextException constructor
    // looks for. The returned object leaves the handler, so it has to keep the cause alive by
    // itself.
    try {
        throw inner;
    } catch (...) {
        return ENextException(message);
    }
}

TEST(ENextExceptionTest, ChainShowsOwnMessageThenTheCause)
{
    const ENextException e = ChainOn(EReadError("Stream read error"), "soubor nelze načíst"_cz);
    ASSERT_NE(e.InnerException(), nullptr);
    EXPECT_EQ(e.InnerException()->Message(), "Stream read error");
    EXPECT_EQ(e.Record().Code, 0x0EEDFADEu);
    // The first letter of the whole text is raised, "soubor" to "Soubor", and the cause follows
    // after " - ".
    EXPECT_EQ(ExceptionChainText(e), "Soubor nelze načíst - Stream read error"_cz);

    BoxCatcher boxes;
    ShowExceptionChain(e);
    EXPECT_EQ(boxes.Box.Text, "Soubor nelze načíst - Stream read error"_cz);
    EXPECT_EQ(boxes.Box.Caption, "Nastala výjimka"_cz);
    // Masked, because the icon is just one part of the flags.
    EXPECT_EQ(boxes.Box.Flags & MB_ICONMASK, unsigned{MB_ICONERROR});
}

TEST(ENextExceptionTest, ChainsOfSeveralLinksAndOtherExceptions)
{
    // Thrown as a copy, middle must keep its own cause or the third part of the text would be
    // lost. The raised first letter applies to the start of the text alone: "čtení" and "špatná"
    // stay in lower case.
    ENextException middle = ChainOn(EQXException("špatná délka načítaných dat"_cz), "čtení ocenění"_cz);
    const ENextException outer = ChainOn(middle, "dokument nelze otevřít"_cz);
    EXPECT_EQ(ExceptionChainText(outer),
              "Dokument nelze otevřít - čtení ocenění - špatná délka načítaných dat"_cz);

    // A copy keeps the cause alive.
    const ENextException copy(outer);
    EXPECT_EQ(ExceptionChainText(copy), ExceptionChainText(outer));

    // Causes that are not the library's own still show their text, but are no inner exception.
    const ENextException fromStd = ChainOn(std::runtime_error("disk full"), "uložení selhalo"_cz);
    EXPECT_EQ(fromStd.InnerException(), nullptr);
    EXPECT_EQ(ExceptionChainText(fromStd), "Uložení selhalo - disk full"_cz);
    // An int carries no text, so the chain ends after the own message, without a separator.
    const ENextException fromInt = ChainOn(42, "x");
    EXPECT_EQ(ExceptionChainText(fromInt), "X");
}

TEST(ENextExceptionTest, OutsideAHandlerTakesTheSharedRecord)
{
    // With no exception in flight, the record is taken from this global. It is cleared first so
    // that leftovers of another test cannot pass for the expected code, and cleared again at the
    // end.
    CurrentExceptionPointers = TQXExceptionPointers();
    CurrentExceptionPointers.Record.Code = 0xC0000005;
    const ENextException e("");
    EXPECT_EQ(e.InnerException(), nullptr);
    EXPECT_EQ(e.Record().Code, 0xC0000005u);

    BoxCatcher boxes;
    ShowExceptionChain(e);
    EXPECT_EQ(boxes.Box.Count, 1);
    EXPECT_EQ(boxes.Box.Text, "");
    EXPECT_EQ(boxes.Box.Caption, "Nastala výjimka"_cz);
    CurrentExceptionPointers = TQXExceptionPointers();
}

TEST(QXFilterTest, KeepsTheExceptionBeingHandled)
{
    try {
        throw EQXException("chyba");
    } catch (...) {
        EXPECT_EQ(QXFilter(), 1);
    }
    // Read after the handler has ended: the stored Object must hold the exception itself and not
    // refer to one that is already destroyed. The code is the one that library exceptions carry.
    EXPECT_EQ(CurrentExceptionPointers.Record.Code, 0x0EEDFADEu);
    EXPECT_EQ(ExceptionMessage(CurrentExceptionPointers.Object), "chyba");
    EXPECT_NE(CurrentExceptionPointers.Record.Parameters[1], 0u);
    CurrentExceptionPointers = TQXExceptionPointers();
}

TEST(ExceptionReportTest, KnownCodeShowsNameAndDescription)
{
    TQXExceptionPointers p;
    p.Record.Code = 0xC0000005;
    p.Record.Address = 0x401000;
    BoxCatcher boxes;
    FormatExceptionReport(p);
    const std::string text = boxes.Box.Text.ToAnsiString();
    EXPECT_EQ(boxes.Box.Caption, "Nastala vyjímka"_cz);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // whole report is printed on failure through << text.
    EXPECT_EQ(text.rfind("  Exception Code:       \tC0000005\n"
                         "  Exception Name:       \tEXCEPTION_ACCESS_VIOLATION\n\n"
                         "  The thread tried to read from or write to a virtual address for which it does not have "
                         "the appropriate access.\n\n"
                         "  Exception Flags:      \t00000000\t\t",
                         0),
              0u)
        << text;
    // With no parameters, the registers follow directly after a blank line. The address is padded
    // to eight digits, 0x401000 becoming 00401000.
    EXPECT_NE(text.find("  Exception Address:    \t00401000\t\t  Number of Parameters: \t0\n\n  EAX: "),
              std::string::npos);
}

TEST(ExceptionReportTest, UnknownCodeGoesStraightToFlagsAndParametersAlternate)
{
    TQXExceptionPointers p;
    p.Record.Code = 0xE0000001;
    // This count decides how many parameters are printed, two to a row: 0 and 1 share the first,
    // and 2 stands alone on the second. A code without a known name gets no name line and no
    // description.
    p.Record.NumberParameters = 3;
    p.Record.Parameters[0] = 0xA;
    p.Record.Parameters[1] = 0xB;
    p.Record.Parameters[2] = 0xC;
    const std::string text = ExceptionReportText(p).ToAnsiString();
    EXPECT_EQ(text.rfind("  Exception Code:       \tE0000001\n  Exception Flags:", 0), 0u) << text;
    EXPECT_NE(text.find("  Parameter 0: \t0000000A\t\t  Parameter 1: \t0000000B\n  Parameter 2: \t0000000C\t\t\n"
                        "  EAX: \t00000000\t"),
              std::string::npos)
        << text;
}

TEST(ExceptionReportTest, OwnExceptionShowsItsMessage)
{
    // Pointers() describes the cause, so the Message line shows the text of the EQXException and
    // not the "x" of the outer one.
    const ENextException e = ChainOn(EQXException("Špatná délka načítaných dat"_cz), "x");
    const std::string text = ExceptionReportText(e.Pointers()).ToAnsiString();
    EXPECT_EQ(text.rfind(std::string("  Exception Code:       \t0EEDFADE\n  Message: ") +
                             "Špatná délka načítaných dat"_cz + "\n\n  Exception Flags:",
                         0),
              0u)
        << text;
}

// --- the crash handler the programs install at start-up -----------------------------------

void CrashBody(bool throwing)
{
    if (throwing)
        throw EQXException("Soubor nelze načíst"_cz);
    // Address 8 lies in the first page, which is not mapped, and comes back in the report as
    // Parameter 1, 00000008.
    volatile uintptr_t address = 8;  // opaque to the optimiser, so it faults for real
    *reinterpret_cast<volatile int *>(address) = 1;
}

// An exception leaving this ends in std::terminate, not in the test framework.
void RunNoexcept(bool throwing) noexcept
{
    CrashBody(throwing);
}

// Runs a program's start-up and a crash in a child process whose user data lie in home; a
// box shown there lands in the file "box.txt". Returns the one report the child left.
std::string CrashAfterStartUp(const testsupport::TempDir &home, bool throwing, int expectedSignal)
{
    // The child has its own copy of the environment and the sink, so neither change reaches the
    // other tests. Both are set before the handler is installed, so the handler cannot pick up the
    // real user folder or the real box.
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        const std::string boxFile = home / "box.txt";
        SetQXMessageSink([boxFile](const TQXString &text, const TQXString &caption, unsigned) {
            std::ofstream(boxFile, std::ios::binary) << caption.ToAnsiString() << "|" << text.ToAnsiString();
            return IDOK;
        });
        InstallQXCrashHandler();
        RunNoexcept(throwing);
        // Reached only if the crash did not kill the child. Returning would let the child run the
        // remaining tests a second time, and _exit also skips the clean-up inherited from the
        // parent. The parent then sees a normal exit and fails on WIFSIGNALED.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == expectedSignal) << "status " << status;
    const std::filesystem::path folder = home.Path() / "Valmero" / "crash";
    std::string report;
    int files = 0;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty loop instead of an exception.
    // The count stays 0 and the check after the loop reports the folder.
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        ++files;
        EXPECT_EQ(entry.path().filename().string().rfind("crash-", 0), 0u) << entry.path();
        report = ReadFileBytes(entry.path().string());
    }
    EXPECT_EQ(files, 1) << folder;
    return report;
}

TEST(InstallQXCrashHandlerTest, FatalSignalLeavesAReportInTheUserDataFolder)
{
    testsupport::TempDir home;
    const std::string report = CrashAfterStartUp(home, false, SIGSEGV);
    EXPECT_EQ(report.rfind("  Exception Code:       \tC0000005\n  Exception Name:       \tEXCEPTION_ACCESS_VIOLATION\n",
                           0),
              0u)
        << report;
    // The address that CrashBody wrote to must have travelled from the signal into the report.
    EXPECT_NE(report.find("  Parameter 1: \t00000008\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  Signal: 11 (SIGSEGV)"), std::string::npos) << report;
    // nothing can be shown from a signal handler
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "box.txt"));
}

TEST(InstallQXCrashHandlerTest, UncaughtExceptionIsReportedInTheFileAndShown)
{
    testsupport::TempDir home;
    // An exception leaving a noexcept function calls std::terminate, which ends in abort, hence
    // SIGABRT and not SIGSEGV.
    const std::string report = CrashAfterStartUp(home, true, SIGABRT);
    // The file is UTF-8; the box gets the same report in Windows-1250.
    const std::string head = "  Exception Code:       \t0EEDFADE\n  Message: Soubor nelze načíst\n\n";
    EXPECT_EQ(report.rfind(head, 0), 0u) << report;
    const std::string box = ReadFileBytes(home / "box.txt");
    // box.txt holds the caption, a bar and the text. Only the head is compared, since the
    // registers that come later differ from run to run.
    EXPECT_EQ(box.rfind(std::string("Nastala vyjímka"_cz) + "|" + Utf8ToQX(head).ToAnsiString(), 0), 0u) << box;
}

}  // namespace
