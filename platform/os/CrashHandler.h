// Crash reports: the exception report's layout, and handlers for fatal signals and
// std::terminate that write it to a file in the user-data folder.
//
// The layout keeps the form of the system's exception report (code, name, flags, address,
// parameters, sixteen register slots); on Linux a fatal signal fills it from siginfo and
// the machine context (x86-64 registers in the 32-bit slots), and the crash file adds the
// signal and a backtrace below it. Everything on the signal path is async-signal-safe.
#pragma once

#include "ExceptionRecord.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace os {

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

// Installs the handlers; reports go to folder (created 0700), by default the folder "crash"
// of the user-data folder (KnownFolders.h). Safe to call again (the folder and hooks are
// replaced).
void InstallCrashHandler(const std::string &folder = std::string(), CrashHooks hooks = CrashHooks());
// The folder reports go to ("" before installation).
std::string CrashReportFolder();

}  // namespace os
