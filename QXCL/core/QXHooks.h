// Upward hooks: the few places where a lower layer calls into a higher one that installs
// itself (the rich-text factory, the unknown-layout reader, system colours, the busy notice,
// the message sink, the decree window). Each hook's setter records how to read, restore and
// reset the hook; TQXHooksState puts every hook back as it was, so a test leaves the program
// as it found it with one guard (testsupport::HookGuard). The list is in docs/core-foundation.md.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

struct TQXUpwardHook {
    // Returns a function that puts the hook back as it is at the call.
    std::function<void()> (*Snapshot)();
    // Puts the hook back to its default (nothing installed).
    void (*Reset)();
};

// Records one hook (once per Snapshot function; safe from any setter, any number of times).
void RegisterQXHook(TQXUpwardHook hook);

// Records one hook by the address of what it guards (once per key).
void RegisterQXHook(const void *key, std::function<std::function<void()>()> snapshot, std::function<void()> reset);

// A process-wide seam above the class library: a window factory, a page creator, a dialog a
// test answers. Every change goes through Set, which records the seam among the upward hooks,
// so testsupport::HookGuard puts it back and a seam set in one test is gone in the next.
template <class T>
class TQXSeam {
public:
    TQXSeam() = default;
    // What the program uses unless something is set (a lambda converts: `TQXSeam<F> s = […]{…};`).
    template <class U>
        requires std::is_constructible_v<T, U &&>
    TQXSeam(U &&initial) : FValue(std::forward<U>(initial)), FInitial(FValue)
    {
    }
    TQXSeam(const TQXSeam &) = delete;
    TQXSeam &operator=(const TQXSeam &) = delete;

    const T &Get() const { return FValue; }
    const T &operator*() const { return FValue; }
    const T *operator->() const { return &FValue; }
    explicit operator bool() const { return static_cast<bool>(FValue); }
    template <class... A>
    decltype(auto) operator()(A &&...args) const
    {
        return FValue(std::forward<A>(args)...);
    }

    void Set(T value)
    {
        RegisterQXHook(
            this, [this] { return std::function<void()>([this, v = FValue] { FValue = v; }); },
            [this] { FValue = FInitial; });
        FValue = std::move(value);
    }
    // Changes a part of the value in place (an entry of a table); recorded like Set.
    template <class F>
    void Change(F &&change)
    {
        T value = FValue;
        change(value);
        Set(std::move(value));
    }

private:
    T FValue{};
    T FInitial{};
};

// Adds an entry to a seam's list once (a feature registered twice adds nothing).
template <class T>
void AddOnce(TQXSeam<std::vector<T>> &list, T entry)
{
    for (const T &e : *list)
        if (e == entry)
            return;
    list.Change([&](std::vector<T> &v) { v.push_back(entry); });
}

// Every recorded hook as it is now. Restore puts them back; a hook recorded only later is
// reset to its default.
class TQXHooksState {
public:
    TQXHooksState();
    void Restore() const;

private:
    std::vector<std::pair<const void *, std::function<void()>>> FSaved;
};
