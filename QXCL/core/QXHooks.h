// Upward hooks: the few places where a lower layer calls into a higher one that registers
// itself at start-up (the rich-text factory, the unknown-layout reader, system colours, the
// busy notice, the message sink, the decree window). Each hook's setter records how to put
// the hook back to its default; ResetQXHooks does it for all of them, so tests start from and
// leave behind a clean program with one guard (testsupport::HookGuard). The list with owners
// is in docs/core-foundation.md.
#pragma once

// Records the reset of one hook (once per function; safe from any setter, any number of times).
void RegisterQXHookReset(void (*reset)());
// Puts every hook whose reset was recorded back to its default.
void ResetQXHooks();
