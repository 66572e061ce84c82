/*
 * Shortens a message, then lets the one installed sink show it and choose the answer; without a
 * sink the box is printed to stderr and answered by its default button.
 */
#include "QXMessageSink.h"

#include "Cp1250.h"
#include "QXHooks.h"

#include <cstdio>

namespace {

TQXMessageSink &InstalledSink()
{
    static TQXMessageSink sink;
    return sink;
}

}  // namespace

int QXDefaultButton(unsigned flags)
{
    const bool second = (flags & MB_DEFBUTTON2) != 0;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return second ? IDCANCEL : IDOK;
    case MB_YESNO:
        return second ? IDNO : IDYES;
    case MB_YESNOCANCEL:
        return second ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

TQXString ShortOutsideText(const TQXString &text, uint32_t limit)
{
    if (text.Length() <= limit)
        return text;
    // The ellipsis comes on top of the limit: with limit 300, a text of 301 characters keeps 300
    // and gains the ellipsis.
    return TQXString(AnsiString(text.ToCharPtr(), limit)) + TQXString("…"_cz);
}

int QXMessageBox(const TQXString &given, const TQXString &caption, unsigned flags)
{
    const TQXString text = ShortOutsideText(given, kMessageTextLimit);
    if (const TQXMessageSink &sink = InstalledSink())
        return sink(text, caption, flags);
    std::fprintf(stderr, "[%s]\n%s\n", QXToUtf8(caption).c_str(), QXToUtf8(text).c_str());
    return QXDefaultButton(flags);
}

void SetQXMessageSink(TQXMessageSink sink)
{
    // Registered ahead of the assignment; the first callable captures the sink of the moment it
    // runs and returns a function that puts it back.
    RegisterQXHook({[] {
                        return std::function<void()>([s = InstalledSink()] { InstalledSink() = s; });
                    },
                    [] { InstalledSink() = {}; }});
    InstalledSink() = std::move(sink);
}
