// A shared library that only some commands need (mail, update checks, scanning, the keyring,
// spelling, packages), opened through the system seam when first used instead of being linked
// into the program: start-up then loads neither it nor what it depends on.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace os {

class TLateLibrary {
public:
    // files: the library's names to try in turn (its soname first); functions: what must be
    // found in it, all of them, before any is used.
    TLateLibrary(std::vector<std::string> files, std::vector<const char *> functions);
    ~TLateLibrary();
    TLateLibrary(const TLateLibrary &) = delete;
    TLateLibrary &operator=(const TLateLibrary &) = delete;

    // Opens the library and resolves every function, once; safe from any thread. False when
    // the library or a function is missing: Error() names it with the system's reason, and
    // the next call tries again (the library may have been installed since).
    bool Open();
    const std::string &Error() const { return FError; }
    // The address of the function at index in the list given; valid once Open() succeeded.
    void *Function(size_t index) const { return FAddresses[index]; }

private:
    std::vector<std::string> FFiles;
    std::vector<const char *> FNames;
    std::vector<void *> FAddresses;
    void *FHandle = nullptr;
    bool FOpen = false;
    std::string FError;
    std::mutex FMutex;
};

// The table opened, or null with error naming the library and the loader's reason.
template <class Table> const Table *OpenLate(Table &table, const char *library, std::string &error)
{
    if (table.Open())
        return &table;
    error = std::string(library) + " cannot be loaded: " + table.Error();
    return nullptr;
}

}  // namespace os

// Declares, for a list X(function) of a C library's functions, a table with one pointer of
// the function's own type per entry and its loader: tbl.Open() loads them all, tbl.function(...)
// calls them. The C header must be included first.
#define VALMERO_LATE_MEMBER(f) decltype(&::f) f = nullptr;
#define VALMERO_LATE_NAME(f) #f,
#define VALMERO_LATE_ASSIGN(f) f = reinterpret_cast<decltype(&::f)>(FLibrary.Function(i++));
#define VALMERO_LATE_TABLE(Name, LIST, ...)                                                      \
    struct Name {                                                                                \
        LIST(VALMERO_LATE_MEMBER)                                                                \
        bool Open()                                                                              \
        {                                                                                        \
            if (!FLibrary.Open())                                                                \
                return false;                                                                    \
            std::call_once(FResolved, [this] {                                                   \
                size_t i = 0;                                                                    \
                LIST(VALMERO_LATE_ASSIGN)                                                        \
            });                                                                                  \
            return true;                                                                         \
        }                                                                                        \
        const std::string &Error() const { return FLibrary.Error(); }                            \
                                                                                                 \
    private:                                                                                     \
        os::TLateLibrary FLibrary{{__VA_ARGS__}, {LIST(VALMERO_LATE_NAME)}};                      \
        std::once_flag FResolved;                                                                \
    };
