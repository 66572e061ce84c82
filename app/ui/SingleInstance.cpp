// The single-instance socket (see SingleInstance.h for the message).
#include "SingleInstance.h"

#include "KnownFolders.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QtEndian>

#include <unistd.h>

namespace {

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

}  // namespace

TSingleInstance::TSingleInstance(QObject *parent) : QObject(parent), FServer(new QLocalServer(this))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::OnConnection);
}

TSingleInstance::~TSingleInstance()
{
    FServer->close();  // before the lock goes, so a new first instance finds no socket of ours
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
    if (bytes.size() > MaxPathBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(Frame(bytes));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // the first instance closes the connection once it has the whole path
    socket.waitForDisconnected(timeoutMs);
    return true;
}

bool TSingleInstance::Listen()
{
    const QString name = ServerName();
    // The lock decides who is first: Qt's listen replaces a socket of the same name, so two
    // starts at the same moment would otherwise both listen. A lock left by a killed
    // instance is taken over (its process no longer exists).
    FLock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    FLock->setStaleLockTime(0);
    if (!FLock->tryLock(0)) {
        FError = QStringLiteral("another instance holds ") + FLock->fileName();
        FLock.reset();
        return false;
    }
    // holding the lock, any socket file of this name is a leftover
    QLocalServer::removeServer(name);
    if (FServer->listen(name))
        return true;
    FError = FServer->errorString();
    FLock.reset();
    return false;
}

void TSingleInstance::OnConnection()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard)
                return;
            QLocalSocket *s = guard.data();
            if (s->bytesAvailable() < 4)
                return;
            QByteArray head = s->peek(4);
            const quint32 length = qFromLittleEndian<quint32>(head.constData());
            if (length > static_cast<quint32>(MaxPathBytes)) {
                s->abort();  // no well-behaved Valmero sends this
                return;
            }
            if (s->bytesAvailable() < 4 + static_cast<qint64>(length))
                return;
            s->read(4);
            const QString path = QString::fromUtf8(s->read(length));
            s->disconnectFromServer();
            Q_EMIT OpenRequested(path);
        });
    }
}
