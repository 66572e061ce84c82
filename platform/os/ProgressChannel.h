// The start-up progress channel from Valmero to the launcher ValmeroStart.
//
// A per-user Unix datagram socket "progress" in the folder "valmero" of the runtime folder
// (os::RuntimeDir: $XDG_RUNTIME_DIR only when it is private to the user); the folder is
// created with mode 0700 and refused when it is not the user's own or is open to others, so
// only the user's own programs can talk on it. The launcher receives, Valmero sends.
//
// Message: one status text in Windows-1250 followed by its NUL byte, at most
// kProgressMessageMax bytes in one datagram. A receiver takes the text up to the first NUL or
// the end of the datagram (a full datagram without NUL gives its 256 characters). The last
// message of a start-up is the text kProgressEnd.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os
{

constexpr size_t kProgressMessageMax = 256;
constexpr std::string_view kProgressEnd = "END";

// Where the channel's socket lives; "" with error filled when no private folder can be had.
std::string ProgressChannelPath(std::string *error = nullptr);

// The launcher's end. Binds the socket (a socket left behind by a launcher that died is
// replaced; one that another launcher still listens on is refused) and removes it again
// when destroyed.
class TProgressReceiver
{
  public:
    explicit TProgressReceiver(std::string path = ProgressChannelPath());
    ~TProgressReceiver();
    TProgressReceiver(const TProgressReceiver &) = delete;
    TProgressReceiver &operator=(const TProgressReceiver &) = delete;

    bool Ok() const { return FFd >= 0; }
    // Why the channel could not be opened (system text with the path).
    const std::string &Error() const { return FError; }
    // The next waiting text; nullopt when none waits. Never blocks.
    std::optional<std::string> Read();

  private:
    std::string FPath;
    std::string FError;
    int FFd = -1;
};

// Valmero's end. Connects to the launcher's socket; without a launcher Ok() is false.
class TProgressSender
{
  public:
    explicit TProgressSender(std::string path = ProgressChannelPath());
    ~TProgressSender();
    TProgressSender(const TProgressSender &) = delete;
    TProgressSender &operator=(const TProgressSender &) = delete;

    bool Ok() const { return FFd >= 0; }
    const std::string &Error() const { return FError; }
    // Sends the text and its NUL, cut to kProgressMessageMax bytes. Waits at most a second
    // for room in the launcher's queue, so a launcher that stopped reading never holds
    // Valmero up; false when the text was not delivered.
    bool Send(std::string_view text);

  private:
    std::string FError;
    int FFd = -1;
};

} // namespace os
