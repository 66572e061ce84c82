// Message boxes of the class library, routed through one replaceable sink so that the
// core never needs a display. The Qt layer installs a sink that shows real boxes.
#pragma once

#include "QXString.h"

#include <functional>

// Buttons and icons (combine one of each with |).
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_TASKMODAL = 0x2000,
};
constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_ICONMASK = 0xF0;

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// text and caption are Windows-1250; returns the button chosen.
using TQXMessageSink = std::function<int(const TQXString &text, const TQXString &caption, unsigned flags)>;

// A text longer than kMessageTextLimit characters is cut there: a box with megabytes of text
// never comes up.
int QXMessageBox(const TQXString &text, const TQXString &caption, unsigned flags);
inline constexpr uint32_t kMessageTextLimit = 8000;

// A text from outside (a server's fault, a file's value) as it goes into a message: at most
// limit characters, the rest cut off with "…".
inline constexpr uint32_t kOutsideTextLimit = 300;
TQXString ShortOutsideText(const TQXString &text, uint32_t limit = kOutsideTextLimit);

// Installs a sink; an empty one restores the default, which writes the box to stderr
// (as UTF-8) and answers with the default button.
void SetQXMessageSink(TQXMessageSink sink);

// The answer of a box nobody sees: the default button of its button set.
int QXDefaultButton(unsigned flags);

// Installs a sink for the lifetime of the guard (tests).
class TQXMessageSinkGuard {
public:
    explicit TQXMessageSinkGuard(TQXMessageSink sink) { SetQXMessageSink(std::move(sink)); }
    ~TQXMessageSinkGuard() { SetQXMessageSink({}); }
    TQXMessageSinkGuard(const TQXMessageSinkGuard &) = delete;
    TQXMessageSinkGuard &operator=(const TQXMessageSinkGuard &) = delete;
};
