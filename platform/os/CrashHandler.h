// Crash reports: the exception report's layout, and handlers for fatal signals and
// std::terminate that write it to a file in the user-data folder.
//
// The layout keeps the form of the system's exception report (code, name, flags, address,
// parameters, sixteen register slots); on Linux a fatal signal fills it from siginfo and
// the machine context (x86-64 registers in the 32-bit slots), and the crash file adds the
// signal and a backtrace below it. Everything on the signal path is async-signal-safe.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace os {

// The code with which the program's own exceptions are reported.
constexpr uint32_t ToolkitExceptionCode = 0x0EEDFADE;

struct ExceptionRecord {
    uint32_t Code = 0;
    uint32_t Flags = 0;
    uint64_t NestedRecord = 0;
    uint64_t Address = 0;
    uint32_t NumberParameters = 0;  // at most 15
    uint64_t Parameters[15] = {};
};

struct ProcessorContext {
    uint64_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
    uint64_t Edi = 0, Esi = 0, Ebp = 0, Eip = 0;
    uint64_t SegDs = 0, SegEs = 0, SegFs = 0, SegGs = 0;
    uint64_t Esp = 0, EFlags = 0, SegCs = 0, SegSs = 0;
};

// Name and one-line description of a known exception code; false for other codes.
bool ExceptionCodeName(uint32_t code, const char **name, const char **description);

// Writes the report into out (always NUL-terminated, cut to size) and returns its length.
// message is shown for the toolkit code (may be null). Async-signal-safe.
size_t FormatExceptionReport(const ExceptionRecord &record, const ProcessorContext &context, const char *message,
                             char *out, size_t size);

// The record and registers of a fatal signal (ucontext: the handler's third argument).
void RecordFromSignal(const siginfo_t &info, const void *ucontext, ExceptionRecord &record,
                      ProcessorContext &context);

struct CrashHooks {
    // Text for an exception that reached std::terminate (UTF-8); null: what() or a fixed text.
    std::string (*Describe)(std::exception_ptr) = nullptr;
    // Called after a terminate report was written (not on the signal path), e.g. to show it.
    void (*Notify)(const std::string &report, const std::string &file) = nullptr;
};

// Installs the handlers; reports go to folder (created 0700), default
// $XDG_DATA_HOME/valmero/crash. Safe to call again (the folder and hooks are replaced).
void InstallCrashHandler(const std::string &folder = std::string(), CrashHooks hooks = CrashHooks());
// The folder reports go to ("" before installation).
std::string CrashReportFolder();

}  // namespace os
