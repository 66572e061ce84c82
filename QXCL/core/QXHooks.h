// Upward hooks: the few places where a lower layer calls into a higher one that installs
// itself (the rich-text factory, the unknown-layout reader, system colours, the busy notice,
// the message sink, the decree window). Each hook's setter records how to read, restore and
// reset the hook; TQXHooksState puts every hook back as it was, so a test leaves the program
// as it found it with one guard (testsupport::HookGuard). The list is in docs/core-foundation.md.
#pragma once

#include <functional>
#include <vector>

struct TQXUpwardHook {
    // Returns a function that puts the hook back as it is at the call.
    std::function<void()> (*Snapshot)();
    // Puts the hook back to its default (nothing installed).
    void (*Reset)();
};

// Records one hook (once per Snapshot function; safe from any setter, any number of times).
void RegisterQXHook(TQXUpwardHook hook);

// Every recorded hook as it is now. Restore puts them back; a hook recorded only later is
// reset to its default.
class TQXHooksState {
public:
    TQXHooksState();
    void Restore() const;

private:
    std::vector<std::pair<std::function<void()> (*)(), std::function<void()>>> FSaved;
};
