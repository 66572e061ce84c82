/*
 * Opens the print module from the first place that works and gives out its function table, with
 * printers wrapped so that they free themselves.
 */
#include "PrintSupport.h"

#include "KnownFolders.h"
#include "LateLibrary.h"

namespace print {

namespace {

constexpr const char *kModule = "libvalmero_print.so";

std::vector<std::string> ModuleFiles()
{
    std::vector<std::string> files;
    // An empty path has no slash, which leaves the build's own location as the one candidate.
    const std::string exe = os::ExecutablePath();
    if (const auto slash = exe.find_last_of('/'); slash != std::string::npos) {
        const std::string folder = exe.substr(0, slash);
        files.push_back(folder + "/" + kModule);
        files.push_back(folder + "/../lib/valmero/" + kModule);
    }
    files.push_back(VALMERO_BUILD_PRINT_MODULE);
    return files;
}

}  // namespace

const TPrintSupport *Support(std::string *error)
{
    static os::TLateLibrary module(ModuleFiles(), {"ValmeroPrintSupport"});
    if (!module.Open()) {
        if (error)
            *error = std::string(kModule) + " cannot be loaded: " + module.Error();
        return nullptr;
    }
    // Index 0 is the single name listed above. The compiler cannot check this cast, so it must
    // match the declaration in PrintModule.cpp.
    return reinterpret_cast<const TPrintSupport *(*)()>(module.Function(0))();
}

TPrinterPtr NewPrinter(const TPrintSupport &support, bool highResolution)
{
    // The deleter comes from the same table as the printer.
    return TPrinterPtr(support.NewPrinter(highResolution), support.DeletePrinter);
}

}  // namespace print
