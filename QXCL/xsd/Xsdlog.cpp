/*
 * Keeps one message and one terminate flag for the whole process, and splits message texts at a
 * bar. Text gathers until it is set anew or cleared, so ReInit has to run between checks that must
 * not share it.
 */
#include "Xsdlog.h"

#include <cstring>

namespace XSD {

namespace {

TQXString &Message()
{
    // Built on first use, so other static objects can log during their own construction.
    static TQXString message;
    return message;
}

bool gTerminate = false;

}  // namespace

void Log::_SetMessage(const char *text, Maintainance how)
{
    // Null counts as empty text: Set then empties the message, Append and Insert leave it alone.
    if (text == nullptr)
        text = "";
    TQXString &message = Message();
    switch (how) {
    case Insert:
        message.Insert(0, text);
        break;
    case Set:
        message = text;
        break;
    case Append:
        message += text;
        break;
    }
}

void Log::_ClearMessage()
{
    Message().Clear();
}

bool Log::_IsEmpty()
{
    return Message().IsEmpty();
}

const char *Log::_GetMessage()
{
    return Message().ToCharPtr();
}

void Log::SetTerminate(bool terminate)
{
    gTerminate = terminate;
}

bool Log::IsTerminate()
{
    return gTerminate;
}

void Log::ReInit()
{
    if (!_IsEmpty())
        _ClearMessage();
    gTerminate = false;
}

bool ExtractHlaska(const char *text, AnsiString &label, AnsiString &section)
{
    if (text == nullptr)
        return false;
    // "a|b|c" gives label "a|b" and section "c".
    const char *bar = std::strrchr(text, '|');
    if (bar == nullptr) {
        label = text;
        return false;
    }
    label.assign(text, static_cast<std::size_t>(bar - text));
    section = bar + 1;
    return true;
}

}  // namespace XSD
