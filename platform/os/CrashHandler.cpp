/*
 * Turns fatal signals and std::terminate into a text report in a crash folder, then lets the
 * process die. Installation fills the shared globals (folder, hooks, alternate stack) first and
 * arms the handlers last, because the signal path only reads what is already there. A signal is
 * translated into an exception record and register context, formatted into a fixed buffer and
 * written with plain system calls, followed by a backtrace. The terminate path shares the
 * formatter and file code, but runs as ordinary code, so it may use strings and call the hooks.
 */
#include "CrashHandler.h"

#include "AtomicFile.h"
#include "KnownFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

namespace os {

namespace {

struct TKnownCode {
    uint32_t Code;
    const char *Name;
    const char *Description;
};

// Searched in this order; the first match wins.
constexpr TKnownCode KnownCodes[] = {
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION",
     "The thread tried to read from or write to a virtual address for which it does not have the appropriate access."},
    {0x80000003, "EXCEPTION_BREAKPOINT", "A breakpoint was encountered."},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT",
     "The thread tried to read or write data that is misaligned on hardware that does not provide alignment."},
    {0x80000004, "EXCEPTION_SINGLE_STEP",
     "A trace trap or other single-instruction mechanism signaled that one instruction has been executed."},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED",
     "The thread tried to access an array element that is out of bounds and the underlying hardware supports "
     "bounds checking."},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND",
     "One of the operands in a floating-point operation is denormal. A denormal value is one that is too small to "
     "represent as a standard floating-point value."},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO",
     "The thread tried to divide a floating-point value by a floating-point divisor of zero."},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT",
     "The result of a floating-point operation cannot be represented exactly as a decimal fraction."},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION",
     "This exception represents any floating-point exception not included in this list."},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW",
     "The exponent of a floating-point operation is greater than the magnitude allowed by the corresponding type."},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK",
     "The stack overflowed or underflowed as the result of a floating-point operation."},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW",
     "The exponent of a floating-point operation is less than the magnitude allowed by the corresponding type."},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO",
     "The thread tried to divide an integer value by an integer divisor of zero."},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW",
     "The result of an integer operation caused a carry out of the most significant bit of the result."},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION",
     "The thread tried to execute an instruction whose operation is not allowed in the current machine mode."},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION",
     "The thread tried to continue execution after a noncontinuable exception occurred."},
};

// Codes for signals the table has no name for.
constexpr uint32_t IllegalInstructionCode = 0xC000001D;
// Used for a SIGBUS that is not an alignment fault. Like the code above it has no table entry, so
// the report gives the number without a name.
constexpr uint32_t InPageErrorCode = 0xC0000006;
// Stands for SIGABRT, for signals RecordFromSignal does not know and for std::terminate without an
// exception.
constexpr uint32_t FatalExitCode = 0x40000015;

// Appends to a fixed buffer without allocating (usable in a signal handler).
class TReportWriter {
public:
    // Terminated at once, so the buffer is a valid string even when nothing is added.
    TReportWriter(char *out, size_t size) : FOut(out), FSize(size) { Terminate(); }
    size_t Length() const { return FLength; }

    void Add(const char *text)
    {
        if (text == nullptr)
            return;
        while (*text)
            Put(*text++);
        Terminate();
    }
    // Eight upper-case digits; more when the value needs them.
    void Hex(uint64_t value)
    {
        // The width is 8 or 16 digits, nothing between: 0xC0000005 prints as C0000005, while
        // 0x7F0012345678 prints as 00007F0012345678. The highest digit comes first, so the shift
        // starts at 28 or 60.
        static const char digits[] = "0123456789ABCDEF";
        const int width = (value >> 32) != 0 ? 16 : 8;
        for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
            Put(digits[(value >> shift) & 15]);
        Terminate();
    }
    void Dec(uint64_t value)
    {
        // Digits come out lowest first and are then written backwards: 407 is stored as 7, 0, 4.
        // The do loop makes zero print as "0", and the largest 64-bit value has 20 digits, which
        // fits.
        char tmp[24];
        int n = 0;
        do {
            tmp[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0)
            Put(tmp[--n]);
        Terminate();
    }

private:
    void Put(char c)
    {
        // One byte stays reserved for the terminator: a buffer of 4 holds three characters. Text
        // beyond that is dropped silently, so FLength stays below FSize and Terminate writes
        // inside the buffer.
        if (FSize > 0 && FLength + 1 < FSize)
            FOut[FLength++] = c;
    }
    void Terminate()
    {
        if (FSize > 0)
            FOut[FLength] = '\0';
    }

    char *FOut;
    size_t FSize;
    size_t FLength = 0;
};

// Filled at installation: nothing on the signal path may allocate or read the environment.
char ReportFolder[4096];
CrashHooks Hooks;
// The signal handler's stack. Large locals there, such as the path buffer and the backtrace
// frames, have to fit in it.
char AltStack[64 * 1024];
// A signal added here also needs a case in SignalName and RecordFromSignal, or it is reported as
// "?" with FatalExitCode.
const int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Carries on after a short write and retries when a signal interrupts it. On another error it
// gives up without a word, since a crashing process has nobody to tell.
void WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Opens "<folder>/crash-<seconds>-<pid>.txt"; the path goes to path. -1 on failure.
int OpenReportFile(char *path, size_t size)
{
    // An empty folder name means reports are switched off; the callers take -1 as "no file" and
    // still end the process.
    if (ReportFolder[0] == '\0')
        return -1;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    TReportWriter name(path, size);
    name.Add(ReportFolder);
    name.Add("/crash-");
    name.Dec(static_cast<uint64_t>(now.tv_sec));
    name.Add("-");
    name.Dec(static_cast<uint64_t>(getpid()));
    name.Add(".txt");
    // Second 100 and process 42 give "crash-100-42.txt". A second report of the same process
    // within that second replaces the first. Mode 0600 keeps the report readable by its owner
    // only.
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

const char *SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

void WriteBacktrace(int fd)
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    const char title[] = "\n  Backtrace:\n";
    WriteAll(fd, title, sizeof title - 1);
    // Writes straight to the descriptor; backtrace_symbols would allocate its result, which a
    // signal handler must not do. Stacks deeper than 64 frames are cut.
    backtrace_symbols_fd(frames, count, fd);
}

// Runs on the signal path, so it uses fixed buffers and leaves the hooks alone, which might
// allocate. The record is written before the backtrace is taken: should walking a damaged stack
// fault again, the registers are already in the file.
void SignalHandler(int sig, siginfo_t *info, void *ucontext)
{
    ExceptionRecord record;
    ProcessorContext context;
    RecordFromSignal(*info, ucontext, record, context);
    // Static, so these 8 KB do not come out of the alternate stack.
    static char report[8192];
    const size_t length = FormatExceptionReport(record, context, nullptr, report, sizeof report);
    // Room for the longest name: 4095 for the folder, 7 for "/crash-", up to 20 digits, a dash, up
    // to 20 digits and 4 for ".txt" make 4147, plus the terminator.
    char path[4200];
    const int fd = OpenReportFile(path, sizeof path);
    if (fd >= 0) {
        WriteAll(fd, report, length);
        char line[128];
        TReportWriter extra(line, sizeof line);
        extra.Add("\n  Signal: ");
        extra.Dec(static_cast<uint64_t>(sig));
        extra.Add(" (");
        extra.Add(SignalName(sig));
        extra.Add(")  Fault address: ");
        extra.Hex(reinterpret_cast<uintptr_t>(info->si_addr));
        extra.Add("\n");
        WriteAll(fd, line, extra.Length());
        WriteBacktrace(fd);
        close(fd);
        const char note[] = "Valmero: crash report written to ";
        WriteAll(STDERR_FILENO, note, sizeof note - 1);
        WriteAll(STDERR_FILENO, path, std::strlen(path));
        WriteAll(STDERR_FILENO, "\n", 1);
    }
    // Let the default action end the process, so exit status and core dump stay as they were.
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one is delivered on return and
    // meets the default action.
    raise(sig);
}

std::string DescribeException(std::exception_ptr error)
{
    // The hook goes first, so the application can describe exception types that do not derive from
    // std::exception.
    if (Hooks.Describe)
        return Hooks.Describe(error);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void TerminateHandler()
{
    ExceptionRecord record;
    std::string message = "std::terminate without an exception";
    if (std::exception_ptr error = std::current_exception()) {
        record.Code = ToolkitExceptionCode;
        message = DescribeException(error);
    } else {
        record.Code = FatalExitCode;
    }
    std::string report(8192, '\0');
    // The formatter returns the length without the terminator, so the resize cuts off the unused
    // zeros. A message close to 8 KB would leave no room for the registers after it.
    report.resize(FormatExceptionReport(record, ProcessorContext(), message.c_str(), report.data(), report.size()));
    char path[4200];
    const int fd = OpenReportFile(path, sizeof path);
    if (fd >= 0) {
        WriteAll(fd, report.data(), report.size());
        WriteBacktrace(fd);
        close(fd);
    }
    // Called after the file is closed, so the hook can already open it. An empty path tells it
    // that no file was written.
    if (Hooks.Notify)
        Hooks.Notify(report, fd >= 0 ? path : "");
    // abort() must not write a second report.
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

// Beside the user's other data; without a home, in the private temporary folder (a shared
// /tmp would let another user plant the report's name).
std::string DefaultFolder()
{
    std::string base = UserDataDir();
    if (base.empty())
        base = PrivateTempDir();
    // With neither folder the result stays empty, and InstallCrashHandler then turns the files
    // off.
    return base.empty() ? std::string() : base + "/crash";
}

}  // namespace

// The outputs are set only on a match; after false they hold what the caller put there.
bool ExceptionCodeName(uint32_t code, const char **name, const char **description)
{
    for (const TKnownCode &known : KnownCodes) {
        if (known.Code == code) {
            *name = known.Name;
            *description = known.Description;
            return true;
        }
    }
    return false;
}

size_t FormatExceptionReport(const ExceptionRecord &record, const ProcessorContext &context, const char *message,
                             char *out, size_t size)
{
    TReportWriter w(out, size);
    w.Add("  Exception Code:       \t");
    w.Hex(record.Code);
    w.Add("\n");
    const char *name = nullptr;
    const char *description = nullptr;
    // Only this code prints the message; other codes look up a name in the table, and an unknown
    // one gets neither line. The signal path passes a null message, which Add would skip.
    if (record.Code == ToolkitExceptionCode) {
        w.Add("  Message: ");
        w.Add(message);
        w.Add("\n\n");
    } else if (ExceptionCodeName(record.Code, &name, &description)) {
        w.Add("  Exception Name:       \t");
        w.Add(name);
        w.Add("\n\n  ");
        w.Add(description);
        w.Add("\n\n");
    }
    w.Add("  Exception Flags:      \t");
    w.Hex(record.Flags);
    w.Add("\t\t");
    w.Add("  Exception Record:     \t");
    w.Hex(record.NestedRecord);
    w.Add("\n");
    w.Add("  Exception Address:    \t");
    w.Hex(record.Address);
    w.Add("\t\t");
    w.Add("  Number of Parameters: \t");
    w.Dec(record.NumberParameters);
    w.Add("\n");
    // Caps the parameters read from the record at 15, whatever NumberParameters says; the line
    // above still prints the number as given.
    const uint32_t count = record.NumberParameters < 15 ? record.NumberParameters : 15;
    for (uint32_t i = 0; i < count; ++i) {
        w.Add("  Parameter ");
        w.Dec(i);
        w.Add(": \t");
        w.Hex(record.Parameters[i]);
        // Two parameters to a line. After an odd count the newline below ends the open line; after
        // an even one it leaves a blank line.
        w.Add(i % 2 == 1 ? "\n" : "\t\t");
    }
    w.Add("\n");
    struct TRegister {
        const char *Label;
        uint64_t Value;
    };
    // The labels keep the 32-bit names, but the values are 64-bit, so Hex may print 16 digits. The
    // size 16 is repeated in the loop below, which breaks the line after every fourth register.
    const TRegister registers[16] = {
        {"  EAX: \t", context.Eax},       {"  EBX: \t", context.Ebx},       {"  ECX: \t", context.Ecx},
        {"  EDX: \t", context.Edx},       {"  EDI: \t", context.Edi},       {"  ESI: \t", context.Esi},
        {"  EBP: \t", context.Ebp},       {"  EIP: \t", context.Eip},       {"  SegDs: \t", context.SegDs},
        {"  SegEs: \t", context.SegEs},   {"  SegFs: \t", context.SegFs},   {"  SegGs: \t", context.SegGs},
        {"  ESP:    \t", context.Esp},    {"  EFlags: \t", context.EFlags}, {"  SegCs:  \t", context.SegCs},
        {"  SegSs:  \t", context.SegSs},
    };
    for (int i = 0; i < 16; ++i) {
        w.Add(registers[i].Label);
        w.Hex(registers[i].Value);
        w.Add(i % 4 == 3 ? "\n" : "\t");
    }
    return w.Length();
}

void RecordFromSignal(const siginfo_t &info, const void *ucontext, ExceptionRecord &record, ProcessorContext &context)
{
    // Both outputs are reset first, so a reused record carries nothing over. Registers not filled
    // in below (SegDs, SegEs and SegSs, or the whole set on other processors) keep their defaults.
    record = ExceptionRecord();
    context = ProcessorContext();
    const auto faultAddress = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(info.si_addr));
    switch (info.si_signo) {
    case SIGSEGV:
        record.Code = 0xC0000005;
        // Parameter 0 is the kind of access, filled in below from the saved registers, and
        // parameter 1 is the data address.
        record.NumberParameters = 2;
        record.Parameters[1] = faultAddress;
        break;
    case SIGBUS:
        record.Code = info.si_code == BUS_ADRALN ? 0x80000002 : InPageErrorCode;
        break;
    case SIGFPE:
        switch (info.si_code) {
        case FPE_INTDIV: record.Code = 0xC0000094; break;
        case FPE_INTOVF: record.Code = 0xC0000095; break;
        case FPE_FLTDIV: record.Code = 0xC000008E; break;
        case FPE_FLTOVF: record.Code = 0xC0000091; break;
        case FPE_FLTUND: record.Code = 0xC0000093; break;
        case FPE_FLTRES: record.Code = 0xC000008F; break;
        case FPE_FLTSUB: record.Code = 0xC000008C; break;
        default: record.Code = 0xC0000090; break;
        }
        break;
    case SIGILL:
        record.Code = info.si_code == ILL_PRVOPC ? 0xC0000096 : IllegalInstructionCode;
        break;
    default:
        record.Code = FatalExitCode;
        break;
    }
    record.Address = faultAddress;
#if defined(__x86_64__)
    if (ucontext != nullptr) {
        const auto &gregs = static_cast<const ucontext_t *>(ucontext)->uc_mcontext.gregs;
        auto reg = [&gregs](int index) { return static_cast<uint64_t>(gregs[index]); };
        context.Eax = reg(REG_RAX);
        context.Ebx = reg(REG_RBX);
        context.Ecx = reg(REG_RCX);
        context.Edx = reg(REG_RDX);
        context.Edi = reg(REG_RDI);
        context.Esi = reg(REG_RSI);
        context.Ebp = reg(REG_RBP);
        context.Eip = reg(REG_RIP);
        context.Esp = reg(REG_RSP);
        context.EFlags = reg(REG_EFL);
        const uint64_t segs = reg(REG_CSGSFS);  // cs, gs, fs: 16 bits each
        context.SegCs = segs & 0xFFFF;
        context.SegGs = (segs >> 16) & 0xFFFF;
        context.SegFs = (segs >> 32) & 0xFFFF;
        // The instruction that faulted, as the system's record gives it; the data address is a parameter.
        record.Address = context.Eip;
        // Bit 1 of the processor's page fault error code is set for a write: an error code of 6
        // gives 1, and 4 gives 0.
        if (info.si_signo == SIGSEGV)
            record.Parameters[0] = (reg(REG_ERR) & 2) != 0 ? 1 : 0;  // 1: write
    }
#else
    (void)ucontext;
#endif
}

void InstallCrashHandler(const std::string &folder, CrashHooks hooks)
{
    const std::string dir = folder.empty() ? DefaultFolder() : folder;
    // A folder that cannot be had, or whose name does not fit, gets no reports rather than
    // reports somewhere else.
    if (!dir.empty() && dir.size() < sizeof ReportFolder && MakePrivateFolder(dir))
        std::memcpy(ReportFolder, dir.c_str(), dir.size() + 1);
    else
        ReportFolder[0] = '\0';
    // Folder and hooks are plain globals without a lock, set before any handler below can read
    // them.
    Hooks = hooks;

    // The first backtrace() loads the unwinder, which allocates: do it now, not in a handler.
    void *warmUp[4];
    backtrace(warmUp, 4);

    // A stack overflow has no stack left for the handler.
    stack_t stack{};
    stack.ss_sp = AltStack;
    stack.ss_size = sizeof AltStack;
    // An alternate stack belongs to one thread, so this one serves the thread that calls the
    // installation.
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = SignalHandler;
    // SA_SIGINFO supplies the fault details and registers the handler reads, and SA_ONSTACK puts
    // it on the alternate stack. SA_RESETHAND restores the default action on entry, so the same
    // fault inside the handler ends the process instead of looping.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : FatalSignals)
        sigaction(sig, &action, nullptr);

    std::set_terminate(TerminateHandler);
}

std::string CrashReportFolder()
{
    // Empty before the installation, and after it when no folder could be had.
    return ReportFolder;
}

}  // namespace os
