// Stands in for Valmero in the launcher's tests: sends the start-up texts of
// $VALMERO_DOUBLE_TEXTS (separated by '|', UTF-8) and "END" over the progress channel,
// unless $VALMERO_DOUBLE_SILENT is set; $VALMERO_DOUBLE_PAUSE_MS paces the texts (default 20).
// $VALMERO_DOUBLE_MARK names a file it writes: "started", its glibc settings ("tunables=..."),
// then, after "END", "closed" once the launcher's channel is gone (within four seconds) or
// "open" when it is not.
#include "ProgressChannel.h"
#include "QXString.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

int main()
{
    const char *mark = std::getenv("VALMERO_DOUBLE_MARK");
    auto note = [mark](const char *text) {
        if (mark)
            std::ofstream(mark, std::ios::app) << text << "\n";
    };
    note("started");
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    note(("tunables=" + std::string(tunables ? tunables : "")).c_str());
    if (std::getenv("VALMERO_DOUBLE_SILENT"))
        return 0;
    const std::string path = os::ProgressChannelPath();
    os::TProgressSender sender(path);
    if (!sender.Ok())
        return 2;
    std::string texts = std::getenv("VALMERO_DOUBLE_TEXTS") ? std::getenv("VALMERO_DOUBLE_TEXTS") : "";
    const char *pause = std::getenv("VALMERO_DOUBLE_PAUSE_MS");
    const int pauseMs = pause ? std::atoi(pause) : 20;
    size_t start = 0;
    while (!texts.empty() && start <= texts.size()) {
        const size_t end = texts.find('|', start);
        TQXString text(texts.substr(start, end == std::string::npos ? std::string::npos : end - start));
        text.FromUTF8();
        sender.Send(text.ToAnsiString());
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    sender.Send(os::kProgressEnd);
    struct stat st {
    };
    for (int i = 0; i < 80; ++i) {
        if (lstat(path.c_str(), &st) != 0) {
            note("closed");
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    note("open");
    return 0;
}
