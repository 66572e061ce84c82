// Exceptions of the toolkit layer and of the class library.
#pragma once

#include "ExceptionRecord.h"
#include "QXString.h"

#include <exception>

// Base of every exception the program raises itself; carries a Windows-1250 message.
class Exception : public std::exception {
public:
    explicit Exception(const TQXString &message) : FMessage(message) {}
    Exception(const Exception &) = default;
    Exception &operator=(const Exception &) = default;
    ~Exception() override = default;

    const TQXString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FMessage.ToCharPtr(); }

private:
    TQXString FMessage;
};

// The class library's own failures.
class EQXException : public Exception {
public:
    explicit EQXException(const TQXString &message) : Exception(message) {}
};

// Stream failures of the toolkit layer (short reads and writes, files that cannot be opened).
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// The record and registers of the most recent exception seen by a library handler, and the
// exception object itself for the program's own exceptions (code 0x0EEDFADE).
struct TQXExceptionPointers {
    os::ExceptionRecord Record;
    os::ProcessorContext Context;
    std::exception_ptr Object;
};

extern TQXExceptionPointers CurrentExceptionPointers;

// Call inside a catch handler: keeps the exception being handled in CurrentExceptionPointers.
// Returns 1 (run the handler).
int QXFilter();

// A failure together with the exception that caused it. Built inside a catch handler it
// chains on the exception being handled (std::nested_exception); built elsewhere it takes
// the record of CurrentExceptionPointers.
class ENextException : public Exception, public std::nested_exception {
public:
    explicit ENextException(const TQXString &message);
    ENextException(const ENextException &) = default;

    // The program's own exception that caused this one; null for none or another kind.
    const Exception *InnerException() const;
    const os::ExceptionRecord &Record() const { return FRecord; }
    const os::ProcessorContext &Context() const { return FContext; }
    TQXExceptionPointers Pointers() const { return {FRecord, FContext, nested_ptr()}; }

private:
    os::ExceptionRecord FRecord;
    os::ProcessorContext FContext;
};

// "Message - inner message - ...", first letter upper-case.
TQXString ExceptionChainText(const std::exception &e);
// The chain in an error box captioned "Nastala výjimka".
void ShowExceptionChain(const std::exception &e);

// The diagnostic report: code, name, flags, address, parameters and registers.
TQXString ExceptionReportText(const TQXExceptionPointers &pointers);
// The report in an error box captioned "Nastala vyjímka".
void FormatExceptionReport(const TQXExceptionPointers &pointers);

// Message of any exception: Message() of the program's own, what() of the others.
TQXString ExceptionMessage(std::exception_ptr error);

// Writes a crash report file for fatal signals and uncaught exceptions; an uncaught
// exception's report is also shown through the message sink.
void InstallQXCrashHandler();
