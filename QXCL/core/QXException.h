// Exceptions of the toolkit layer and of the class library.
#pragma once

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
