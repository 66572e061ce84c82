/*
 * Turns exceptions into message texts, chained messages and diagnostic reports, and shows them in
 * message boxes. A handler calls QXFilter to store the exception being handled in the global
 * CurrentExceptionPointers; an ENextException built later, outside a handler, copies its record
 * from there. Built inside a handler, it nests the current exception instead, and the chain text
 * follows those links from the outermost to the innermost. The crash hooks reuse the same message
 * function but exchange UTF-8 with the os layer.
 */
#include "QXException.h"

#include "CrashHandler.h"
#include "QXMessageSink.h"

#include <vector>

// One slot for the whole program, replaced by each QXFilter call; its Object keeps the captured
// exception alive until then.
TQXExceptionPointers CurrentExceptionPointers;

namespace {

// The record of a C++ exception: the program's own code with the object's address.
TQXExceptionPointers CaptureCurrent()
{
    TQXExceptionPointers p;
    p.Object = std::current_exception();
    if (!p.Object)
        return p;
    p.Record.Code = os::ToolkitExceptionCode;
    p.Record.NumberParameters = 2;
    // The object can only be reached through a catch clause, so it is rethrown and caught at once.
    // One not derived from std::exception leaves Parameters[1] unset here.
    try {
        std::rethrow_exception(p.Object);
    } catch (const std::exception &e) {
        p.Record.Parameters[1] = reinterpret_cast<uintptr_t>(&e);
    } catch (...) {
    }
    return p;
}

// The inner exception of a chain link: the nested one, if there is one.
std::exception_ptr NestedOf(const std::exception &e)
{
    if (const auto *nested = dynamic_cast<const std::nested_exception *>(&e))
        return nested->nested_ptr();
    return nullptr;
}

}  // namespace

int QXFilter()
{
    CurrentExceptionPointers = CaptureCurrent();
    return 1;
}

ENextException::ENextException(const TQXString &message) : Exception(message)
{
    // The nested_exception base has already captured the current exception, so a non-null
    // nested_ptr() means this runs inside a handler.
    const TQXExceptionPointers p = nested_ptr() ? CaptureCurrent() : CurrentExceptionPointers;
    FRecord = p.Record;
    FContext = p.Context;
}

const Exception *ENextException::InnerException() const
{
    if (!nested_ptr())
        return nullptr;
    try {
        std::rethrow_exception(nested_ptr());
    } catch (const Exception &e) {
        // The object lives as long as nested_ptr() holds it, which is as long as this exception.
        return &e;
    } catch (...) {
        return nullptr;
    }
}

TQXString ExceptionMessage(std::exception_ptr error)
{
    if (!error)
        return TQXString();
    // Exception must be caught before its base std::exception, or that clause would take it first.
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return TQXString(e.what());
    } catch (...) {
        return TQXString("unknown exception");
    }
}

TQXString ExceptionChainText(const std::exception &e)
{
    TQXString text;
    const std::exception *current = &e;
    std::exception_ptr holder;  // keeps the inner exception alive while we read it
    while (current != nullptr) {
        if (!text.IsEmpty())
            text += " - ";
        if (const auto *own = dynamic_cast<const Exception *>(current))
            text += own->Message();
        else
            text += current->what();
        // NestedOf reads current before the assignment releases the previous link; afterwards
        // current may dangle, so it is reset at once.
        holder = NestedOf(*current);
        current = nullptr;
        if (holder) {
            // A link that is not a std::exception leaves current null and ends the chain.
            try {
                std::rethrow_exception(holder);
            } catch (const std::exception &inner) {
                current = &inner;
            } catch (...) {
            }
        }
    }
    if (!text.IsEmpty())
        text.ToUpper(0);
    return text;
}

void ShowExceptionChain(const std::exception &e)
{
    QXMessageBox(ExceptionChainText(e), "Nastala výjimka"_cz, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

TQXString ExceptionReportText(const TQXExceptionPointers &pointers)
{
    const TQXString message = ExceptionMessage(pointers.Object);
    // The report contains the message, so the buffer grows with it: 100 characters give 4196
    // bytes.
    std::vector<char> buffer(4096 + message.Length());
    const size_t length = os::FormatExceptionReport(pointers.Record, pointers.Context, message.ToCharPtr(),
                                                    buffer.data(), buffer.size());
    return TQXString(AnsiString(buffer.data(), length));
}

void FormatExceptionReport(const TQXExceptionPointers &pointers)
{
    QXMessageBox(ExceptionReportText(pointers), "Nastala vyjímka"_cz, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

namespace {

std::string DescribeForCrashFile(std::exception_ptr error)
{
    return QXToUtf8(ExceptionMessage(error));
}

void ShowCrashReport(const std::string &report, const std::string &)
{
    QXMessageBox(Utf8ToQX(report), "Nastala vyjímka"_cz, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

void InstallQXCrashHandler()
{
    os::CrashHooks hooks;
    hooks.Describe = DescribeForCrashFile;
    hooks.Notify = ShowCrashReport;
    os::InstallCrashHandler(std::string(), hooks);
}
