// The single-instance socket (see SingleInstance.h for the message). A plain Unix stream
// socket watched by the event loop: Qt's local sockets would load Qt Network, with the
// Kerberos and proxy libraries it links, into every start of the program.
#include "SingleInstance.h"

#include "FileLock.h"
#include "KnownFolders.h"
#include "System.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QSocketNotifier>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// Pending connections the first instance holds before it accepts them.
constexpr int kBacklog = 16;

QString FolderForSocket()
{
    // a runtime folder others may write would let them take the socket's name
    return QString::fromStdString(os::RuntimeDir());
}

QByteArray Frame(const QByteArray &path)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(path.size()), out.data());
    return out + path;
}

// The socket's address; false when the name is longer than an address holds.
bool Address(const QString &name, sockaddr_un &address)
{
    const QByteArray path = QFile::encodeName(name);
    std::memset(&address, 0, sizeof address);
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

QString Failure(const char *what, const QString &name, int error)
{
    return QString::fromLatin1(what) + QStringLiteral(" ") + name + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor closed when it goes.
class TSocket {
public:
    explicit TSocket(int fd) : Fd(fd) {}
    ~TSocket()
    {
        if (Fd >= 0)
            os::System().Close(Fd);
    }
    TSocket(const TSocket &) = delete;
    TSocket &operator=(const TSocket &) = delete;
    int Release() { return std::exchange(Fd, -1); }
    int Fd;
};

}  // namespace

struct TSingleInstance::TPeer {
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
    QByteArray Bytes;  // what has come: the length, then the path
};

TSingleInstance::TSingleInstance(QObject *parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance()
{
    for (const auto &peer : FPeers) {
        peer->Notifier.reset();
        os::System().Close(peer->Fd);
    }
    // before the lock goes, so a new first instance finds no socket of ours
    if (FListener >= 0) {
        delete FAccept;
        os::System().Close(FListener);
        os::System().Remove(QFile::encodeName(ServerName()).toStdString());
    }
}

QString TSingleInstance::ServerName()
{
    // one socket per installation: two program folders run side by side
    const QByteArray installation =
        QCryptographicHash::hash(QByteArray::fromStdString(os::ProgramDataDir()), QCryptographicHash::Sha1).toHex().left(8);
    return FolderForSocket() + QStringLiteral("/valmero-%1-%2.sock")
                                   .arg(static_cast<qulonglong>(::getuid()))
                                   .arg(QString::fromLatin1(installation));
}

bool TSingleInstance::HandOver(const QString &path, int timeoutMs)
{
    const QByteArray bytes = path.toUtf8();
    sockaddr_un address;
    if (bytes.size() > MaxPathBytes || !Address(ServerName(), address))
        return false;
    TSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Fd < 0)
        return false;
    // each step waits at most this long: connecting to a full backlog, sending, the answer
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(socket.Fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(socket.Fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (::connect(socket.Fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return false;
    const QByteArray frame = Frame(bytes);
    for (qsizetype sent = 0; sent < frame.size();) {
        // a first instance that went away must not end this one with SIGPIPE
        const ssize_t n = ::send(socket.Fd, frame.constData() + sent, static_cast<size_t>(frame.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    // the first instance closes the connection once it has the whole path
    for (char byte;;) {
        const ssize_t n = ::recv(socket.Fd, &byte, 1, 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            return true;
    }
}

bool TSingleInstance::Listen()
{
    const QString name = ServerName();
    // The lock decides who is first: binding replaces nothing, but the socket file of a
    // killed instance must be removed first, and two starts at the same moment would
    // otherwise both remove and bind. The system ends the lock with its process, so a killed
    // instance leaves none behind and nothing need be written or synced to take it.
    const std::string lockPath = (name + QStringLiteral(".lock")).toStdString();
    FLock = os::FileHandle(os::System().Open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    int lockError = errno;
    const os::TFileLockResult locked = FLock ? os::TryLockFile(FLock.Get(), &lockError) : os::TFileLockResult::Failed;
    if (locked != os::TFileLockResult::Locked) {
        FError = locked == os::TFileLockResult::Busy ? QStringLiteral("another instance holds ") + QString::fromStdString(lockPath)
                                                     : Failure("Cannot lock", name, lockError);
        FLock.Reset();
        return false;
    }
    sockaddr_un address;
    if (!Address(name, address)) {
        FError = QStringLiteral("the socket's name is too long: ") + name;
        FLock.Reset();
        return false;
    }
    // holding the lock, any socket file of this name is a leftover
    os::System().Remove(address.sun_path);
    TSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const char *step = "Cannot create socket";
    if (socket.Fd >= 0) {
        step = "Cannot bind";
        if (::bind(socket.Fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            step = "Cannot listen on";
            // only the user may connect, whatever the folder allows
            if (os::System().Chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0 && ::listen(socket.Fd, kBacklog) == 0) {
                FListener = socket.Release();
                FAccept = new QSocketNotifier(FListener, QSocketNotifier::Read, this);
                connect(FAccept, &QSocketNotifier::activated, this, &TSingleInstance::OnConnection);
                return true;
            }
            const int error = errno;
            os::System().Remove(address.sun_path);
            errno = error;
        }
    }
    FError = Failure(step, name, errno);
    FLock.Reset();
    return false;
}

void TSingleInstance::OnConnection()
{
    for (;;) {
        const int fd = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // EAGAIN: none waits; anything else comes again with the next one
        }
        auto peer = std::make_unique<TPeer>();
        peer->Fd = fd;
        peer->Notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        TPeer *p = peer.get();
        connect(peer->Notifier.get(), &QSocketNotifier::activated, this, [this, p] { OnReadable(p); });
        FPeers.push_back(std::move(peer));
    }
}

void TSingleInstance::OnReadable(TPeer *peer)
{
    for (;;) {
        // never more than the longest message
        const qsizetype want = 4 + MaxPathBytes - peer->Bytes.size();
        const qsizetype had = peer->Bytes.size();
        peer->Bytes.resize(had + want);
        const ssize_t n = ::recv(peer->Fd, peer->Bytes.data() + had, static_cast<size_t>(want), 0);
        peer->Bytes.resize(had + std::max<ssize_t>(n, 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0) {
            Drop(peer);  // gone before its whole path came
            return;
        }
        if (peer->Bytes.size() >= 4 + MaxPathBytes)
            break;
    }
    if (peer->Bytes.size() < 4)
        return;
    const quint32 length = qFromLittleEndian<quint32>(peer->Bytes.constData());
    if (length > static_cast<quint32>(MaxPathBytes)) {
        Drop(peer);  // no well-behaved Valmero sends this
        return;
    }
    if (peer->Bytes.size() < 4 + static_cast<qsizetype>(length))
        return;
    const QString path = QString::fromUtf8(peer->Bytes.constData() + 4, static_cast<qsizetype>(length));
    Drop(peer);  // the sender waits for the close
    Q_EMIT OpenRequested(path);
}

void TSingleInstance::Drop(TPeer *peer)
{
    const auto it = std::find_if(FPeers.begin(), FPeers.end(), [peer](const auto &p) { return p.get() == peer; });
    if (it == FPeers.end())
        return;
    // the notifier may be the one whose signal runs now: it goes once that has returned
    peer->Notifier->setEnabled(false);
    peer->Notifier.release()->deleteLater();
    os::System().Close(peer->Fd);
    FPeers.erase(it);
}
