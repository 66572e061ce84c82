// The start-up progress channel on a Unix datagram socket.
#include "ProgressChannel.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace os
{
namespace
{

// A sender waits this long for room in a full queue (the kernel keeps few datagrams queued).
constexpr int kSendTimeoutMs = 1000;

// Callers pass errno as an argument, so its value is taken before the string building here can
// change it.
std::string Failure(const char *what, const std::string &path, int error)
{
    return std::string(what) + " \"" + path + "\": " + ErrorText(error);
}

// The folder must be ours and closed to everybody else: the socket inherits no other guard.
bool PrivateFolder(const std::string &dir, std::string *error)
{
    if (!MakePrivateFolder(dir)) {
        if (error)
            *error = Failure("Cannot create folder", dir, errno);
        return false;
    }
    if (!IsPrivateFolder(dir)) {
        if (error)
            *error = "Folder \"" + dir + "\" is not private to the user";
        return false;
    }
    return true;
}

bool MakeAddress(const std::string &path, sockaddr_un &address, std::string &error)
{
    address = {};
    address.sun_family = AF_UNIX;
    // An empty path, which ProgressChannelPath returns on failure, has to stop here: on Linux a
    // sun_path that starts with NUL names an abstract socket, which no folder mode guards. The
    // size test leaves room for the closing NUL, so a sun_path of 108 bytes takes a path of at
    // most 107.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        error = "Progress channel path \"" + path + "\" is empty or too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int DatagramSocket()
{
    return socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

} // namespace

std::string ProgressChannelPath(std::string *error)
{
    const std::string base = RuntimeDir();
    if (base.empty()) {
        if (error)
            *error = "No private folder for the progress channel";
        return {};
    }
    const std::string dir = base + "/valmero";
    if (!PrivateFolder(dir, error))
        return {};
    return dir + "/progress";
}

// Each early return leaves FFd at -1, so Ok() is false and the destructor does not unlink a path
// that may belong to another launcher.
TProgressReceiver::TProgressReceiver(std::string path) : FPath(std::move(path))
{
    sockaddr_un address;
    if (!MakeAddress(FPath, address, FError))
        return;
    const int fd = DatagramSocket();
    if (fd < 0) {
        FError = Failure("Cannot create socket", FPath, errno);
        return;
    }
    struct stat st {
    };
    // lstat looks at the name itself, so a symbolic link counts as no socket and is refused below.
    if (lstat(FPath.c_str(), &st) == 0) {
        // A socket nobody listens on is left over from a launcher that died; one that answers
        // belongs to a launcher still running, whose channel must not be taken over.
        const int probe = DatagramSocket();
        const bool listening = S_ISSOCK(st.st_mode) && probe >= 0 &&
                               connect(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (probe >= 0)
            close(probe);
        if (listening || !S_ISSOCK(st.st_mode)) {
            FError = Failure("Cannot create progress channel", FPath, EADDRINUSE);
            close(fd);
            return;
        }
        // bind refuses a name that exists, even one whose socket is dead, so the leftover has to
        // go first.
        unlink(FPath.c_str());
    }
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        FError = Failure("Cannot create progress channel", FPath, errno);
        close(fd);
        return;
    }
    // Set only after bind has succeeded, because the destructor removes the path whenever FFd is
    // set.
    FFd = fd;
}

TProgressReceiver::~TProgressReceiver()
{
    if (FFd >= 0) {
        close(FFd);
        unlink(FPath.c_str());
    }
}

// Each call takes one datagram, so a caller empties the queue by repeating until nullopt. An empty
// datagram gives an empty text, not nullopt.
std::optional<std::string> TProgressReceiver::Read()
{
    if (FFd < 0)
        return std::nullopt;
    char buffer[kProgressMessageMax];
    for (;;) {
        const ssize_t n = recv(FFd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        const size_t size = static_cast<size_t>(n);
        const void *nul = std::memchr(buffer, '\0', size);
        return std::string(buffer, nul ? static_cast<const char *>(nul) - buffer : size);
    }
}

TProgressSender::TProgressSender(std::string path)
{
    sockaddr_un address;
    if (!MakeAddress(path, address, FError))
        return;
    const int fd = DatagramSocket();
    if (fd < 0) {
        FError = Failure("Cannot create socket", path, errno);
        return;
    }
    // tv_usec has to stay below one million, hence the split: 1000 ms gives 1 s and 0 us, 1500 ms
    // would give 1 s and 500000 us.
    const timeval timeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // This needs a socket already bound at the path, so the receiver must exist before the sender
    // is constructed; nothing here connects again later.
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        FError = Failure("Cannot open progress channel", path, errno);
        close(fd);
        return;
    }
    FFd = fd;
}

TProgressSender::~TProgressSender()
{
    if (FFd >= 0)
        close(FFd);
}

bool TProgressSender::Send(std::string_view text)
{
    if (FFd < 0)
        return false;
    // One byte is kept for the NUL: a text of 300 bytes is cut to 255 and goes out as 256.
    std::string message(text.substr(0, kProgressMessageMax - 1));
    message.push_back('\0');
    for (;;) {
        // MSG_NOSIGNAL makes a lost peer show up as an error code, not as a SIGPIPE that could end
        // the program.
        const ssize_t n = send(FFd, message.data(), message.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FError = "Cannot send progress: " + ErrorText(errno);
        return n == static_cast<ssize_t>(message.size());
    }
}

} // namespace os
