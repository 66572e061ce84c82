#include "LateLibrary.h"

#include "System.h"

#include <dlfcn.h>

namespace os {

namespace {

// The loader's reason when the real system failed; a double that refuses says nothing.
std::string LoaderReason(const std::string &fallback)
{
    const char *text = ::dlerror();
    return text ? text : fallback;
}

}  // namespace

TLateLibrary::TLateLibrary(std::vector<std::string> files, std::vector<const char *> functions)
    : FFiles(std::move(files)), FNames(std::move(functions)), FAddresses(FNames.size(), nullptr)
{
}

TLateLibrary::~TLateLibrary()
{
    // not closed: the library's own threads and handlers may still run until the process ends
}

bool TLateLibrary::Open()
{
    std::lock_guard lock(FMutex);
    if (FOpen)
        return true;
    ISystem &system = System();
    FError.clear();
    ::dlerror();
    for (size_t i = 0; !FHandle && i < FFiles.size(); ++i) {
        FHandle = system.LoadLibrary(FFiles[i]);
        if (!FHandle)
            FError += (FError.empty() ? "" : "; ") + LoaderReason(FFiles[i] + ": cannot be opened");
    }
    if (!FHandle) {
        if (FError.empty())
            FError = "no library named";
        return false;
    }
    FError.clear();
    for (size_t i = 0; i < FNames.size(); ++i) {
        FAddresses[i] = system.LibrarySymbol(FHandle, FNames[i]);
        if (!FAddresses[i]) {
            FError = FFiles.front() + ": " + FNames[i] + " is missing";
            return false;
        }
    }
    FOpen = true;
    return true;
}

}  // namespace os
