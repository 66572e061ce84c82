// One Valmero per user and installation: the first instance listens on a private local
// socket; a later start hands its document path over and ends.
//
// The socket lives in the runtime folder (os::RuntimeDir: $XDG_RUNTIME_DIR only when it is
// the user's own with mode 0700, else a private folder every process of the user finds
// alike), named after the installation's program-data folder, and only the user may connect.
// Message: u32 little-endian length, then the path as UTF-8; length 0 only asks the first
// instance to come to the front. Paths longer than MaxPathBytes are refused.
#pragma once

#include "System.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // PATH_MAX: nothing longer names a file on Linux.
    static constexpr int MaxPathBytes = 4096;

    explicit TSingleInstance(QObject *parent = nullptr);
    ~TSingleInstance() override;

    // Full path of this user's and installation's socket.
    static QString ServerName();
    // Tries to hand path (may be empty) to a running instance; true when one took it.
    static bool HandOver(const QString &path, int timeoutMs = 3000);
    // Becomes the first instance: false (with Error()) when another one runs or no socket
    // can be had. A socket and lock left by a killed instance are replaced.
    bool Listen();
    QString Error() const { return FError; }

Q_SIGNALS:
    // A second start named a document; an empty path only asks for the window.
    void OpenRequested(const QString &path);

private:
    struct TPeer;
    void OnConnection();
    void OnReadable(TPeer *peer);
    void Drop(TPeer *peer);

    int FListener = -1;
    QSocketNotifier *FAccept = nullptr;
    std::vector<std::unique_ptr<TPeer>> FPeers;  // connections whose path has not all come
    os::FileHandle FLock;  // its lock held while this is the first instance
    QString FError;
};
