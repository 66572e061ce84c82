#include "QXMessageSink.h"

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

int QXMessageBox(const TQXString &text, const TQXString &caption, unsigned flags)
{
    if (const TQXMessageSink &sink = InstalledSink())
        return sink(text, caption, flags);
    std::fprintf(stderr, "[%s]\n%s\n", QXToUtf8(caption).c_str(), QXToUtf8(text).c_str());
    return QXDefaultButton(flags);
}

void SetQXMessageSink(TQXMessageSink sink)
{
    RegisterQXHook({[] {
                        return std::function<void()>([s = InstalledSink()] { InstalledSink() = s; });
                    },
                    [] { InstalledSink() = {}; }});
    InstalledSink() = std::move(sink);
}
