/*
 * Lets a later start reach the running instance over a local socket and hand it one framed message
 * for a one-byte answer. The folder and the hashed caption give the endpoint path, which the
 * listening side claims and the sending side connects to. An accepted connection first passes a
 * check of the peer's user, then its bytes go to a frame reader until the frame is whole and the
 * receiver's answer is written back. Claiming and the stale-socket check probe the endpoint under
 * the same lock file. Serving depends on the Qt event loop, while sending blocks its thread.
 */
#include "platform/instance/singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char FrameMagic[4] = {'Z', 'R', 'P', '1'};
constexpr std::size_t FrameHeaderSize = 12;
// How long a start waits for the lock of the endpoint.
constexpr int LockWaitMs = 5000;

void putUint32(std::string& out, uint32_t value)
{
    // Lowest byte first, whatever the machine's own order: 0x8001 becomes the bytes 01 80 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint32_t getUint32(const char* data)
{
    uint32_t value = 0;
    // The cast to unsigned char matters where char is signed: a byte such as 0x80 would otherwise
    // be sign-extended and overwrite the higher bits.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[i]);
    return value;
}

// The folder, created 0700 when missing, and then checked.
QString privateFolder(const QString& path, QString* refusal)
{
    const QByteArray native = QFile::encodeName(path);
    // A folder that exists already is no error here; whether it may be used is decided by the
    // checks below.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (refusal) *refusal = QStringLiteral("%1 cannot be created: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return {};
    }
    struct stat info {};
    QString reason;
    // lstat looks at the path itself; stat would follow a symbolic link and describe its target,
    // so the link check could not work.
    if (lstat(native.constData(), &info) != 0)
        reason = QString::fromLocal8Bit(strerror(errno));
    else if (S_ISLNK(info.st_mode))
        reason = QStringLiteral("it is a symbolic link");
    else if (!S_ISDIR(info.st_mode))
        reason = QStringLiteral("it is not a folder");
    else if (info.st_uid != geteuid())
        reason = QStringLiteral("it belongs to another user");
    else if ((info.st_mode & 07777) != 0700)
        reason = QStringLiteral("others have access to it (mode %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if (!reason.isEmpty()) {
        if (refusal) *refusal = QStringLiteral("%1 cannot be used: %2.").arg(path, reason);
        return {};
    }
    return path;
}

// True when something listens at the endpoint. Call under the lock.
bool endpointAnswers(const QString& endpoint)
{
    QLocalSocket socket;
    socket.connectToServer(endpoint);
    if (socket.waitForConnected(LockWaitMs)) {
        socket.abort();
        return true;
    }
    return false;
}

QString lockPath(const QString& endpoint)
{
    return endpoint + QStringLiteral(".lock");
}

}  // namespace

QString InstanceFolder(QString* refusal)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return privateFolder(QFile::decodeName(runtime) + QStringLiteral("/zorp"), refusal);
    return privateFolder(QDir::tempPath() + QStringLiteral("/zorp-%1").arg(geteuid()), refusal);
}

QString InstanceEndpoint(const QString& folder, std::u16string_view caption)
{
    const QByteArray utf8 = QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())).toUtf8();
    // A caption of any length gives 32 hex digits, which keeps the name short: Linux limits the
    // path of a local socket to about 108 bytes.
    const QByteArray hash = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(32);
    return folder + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".sock");
}

std::string EncodeInstanceFrame(uint32_t id, std::u16string_view text)
{
    std::string frame(FrameMagic, sizeof FrameMagic);
    putUint32(frame, id);
    // The length counts bytes, two for each UTF-16 unit, and no limit is applied here. A text of
    // two units gives a length of 4 and a frame of 12 + 4 = 16 bytes.
    putUint32(frame, static_cast<uint32_t>(text.size() * 2));
    for (char16_t c : text) {
        frame.push_back(static_cast<char>(c & 0xff));
        frame.push_back(static_cast<char>(c >> 8));
    }
    return frame;
}

InstanceFrameReader::State InstanceFrameReader::feed(const char* data, std::size_t size)
{
    // Complete and Bad are final: further bytes are ignored, so one reader serves one frame.
    if (current != State::Incomplete) return current;
    buffer.append(data, size);
    if (buffer.size() < FrameHeaderSize) {
        // Only as much of the magic as has arrived is compared, so a wrong start is refused early:
        // "ZR" stays Incomplete, "ZX" is Bad at once.
        if (buffer.compare(0, std::min(buffer.size(), sizeof FrameMagic), FrameMagic,
                           std::min(buffer.size(), sizeof FrameMagic)) != 0)
            current = State::Bad;
        return current;
    }
    if (buffer.compare(0, sizeof FrameMagic, FrameMagic, sizeof FrameMagic) != 0) return current = State::Bad;
    const uint32_t length = getUint32(buffer.data() + 8);
    // The bound is checked before the length is used, so the sums below stay small. An odd length
    // cannot be whole UTF-16 units.
    if (length > InstanceMessage::MaxTextBytes || length % 2 != 0) return current = State::Bad;
    if (buffer.size() < FrameHeaderSize + length) return current;
    // Nothing may follow the frame. With a length of 4, 15 bytes still wait, 16 complete the frame
    // and 17 make it Bad.
    if (buffer.size() > FrameHeaderSize + length) return current = State::Bad;
    messageId = getUint32(buffer.data() + 4);
    messageText.resize(length / 2);
    for (std::size_t i = 0; i < messageText.size(); ++i)
        messageText[i] = static_cast<char16_t>(static_cast<unsigned char>(buffer[FrameHeaderSize + 2 * i])
                                               | (static_cast<unsigned char>(buffer[FrameHeaderSize + 2 * i + 1]) << 8));
    buffer.clear();
    return current = State::Complete;
}

HandOverResult SendInstanceMessage(const QString& endpoint, uint32_t id, std::u16string_view text, int timeoutMs)
{
    if (text.size() * 2 > InstanceMessage::MaxTextBytes) return {HandOver::TooLong, 0};
    // The deadline starts before connecting, so writing and waiting for the answer get only the
    // time that the connection left over.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(endpoint);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        // These two errors mean that nobody listens; any other failure, a timeout included, leaves
        // open whether an instance is there.
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            return {HandOver::NoInstance, 0};
        return {HandOver::NoAnswer, 0};
    }
    const std::string frame = EncodeInstanceFrame(id, text);
    socket.write(frame.data(), static_cast<qint64>(frame.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return {HandOver::NoAnswer, 0};
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return {HandOver::NoAnswer, 0};
    char answer = 0;
    socket.read(&answer, 1);
    return {HandOver::Answered, static_cast<uint8_t>(answer)};
}

long SocketPeerUid(intptr_t descriptor)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    // The kernel recorded these credentials when the connection was made, so they do not depend on
    // anything the peer sends.
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return -1;
    return static_cast<long>(credentials.uid);
}

bool InstanceRunning(const QString& endpoint)
{
    QLockFile lock(lockPath(endpoint));
    const bool locked = lock.tryLock(LockWaitMs);
    if (endpointAnswers(endpoint)) return true;
    // Nothing answers: a socket file left there is stale. Without the lock
    // another start may be about to listen, so the file stays.
    if (locked) QLocalServer::removeServer(endpoint);
    return false;
}

InstanceServer::InstanceServer(Receiver receiver, QObject* parent)
    : QObject(parent), acceptedUid(geteuid()), receiver(std::move(receiver))
{
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::isListening() const
{
    return server && server->isListening();
}

InstanceServer::Claim InstanceServer::claim(const QString& endpoint)
{
    // Held until the method returns, so that probing, removing the old socket and listening are
    // one step for other starts that take this lock.
    QLockFile lock(lockPath(endpoint));
    if (!lock.tryLock(LockWaitMs)) return Claim::Failed;
    if (endpointAnswers(endpoint)) return Claim::InstanceRunning;
    // Must follow the failed probe under the same lock: removing the socket file of a live
    // listener would leave it unreachable for later starts.
    QLocalServer::removeServer(endpoint);
    delete server;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(endpoint)) {
        delete server;
        server = nullptr;
        return Claim::Failed;
    }
    connect(server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
    return Claim::Listening;
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Checked before a reader or timer is set up. An unreadable peer gives -1, which does not
        // match an ordinary user id.
        if (SocketPeerUid(socket->socketDescriptor()) != static_cast<long>(acceptedUid)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void InstanceServer::serve(QLocalSocket* socket)
{
    // The read handler shares ownership of the reader, which keeps the bytes gathered so far
    // between calls after this method has returned.
    auto reader = std::make_shared<InstanceFrameReader>();
    // As a child of the socket the timer goes away with it and cannot fire for a deleted
    // connection.
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    timeout->start(frameTimeoutMs);
    auto read = [this, socket, reader, timeout] {
        // readyRead may come again after the frame was answered or refused; this keeps the
        // receiver from running twice for one connection.
        if (reader->state() != InstanceFrameReader::State::Incomplete) return;
        const QByteArray bytes = socket->readAll();
        switch (reader->feed(bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
        case InstanceFrameReader::State::Incomplete:
            return;
        case InstanceFrameReader::State::Bad:
            socket->abort();
            socket->deleteLater();
            return;
        case InstanceFrameReader::State::Complete: {
            timeout->stop();
            // Without a receiver the answer is 0, the same byte as InstanceMessage::Dropped.
            const char answer = static_cast<char>(receiver ? receiver(reader->id(), reader->text()) : 0);
            socket->write(&answer, 1);
            socket->flush();
            socket->disconnectFromServer();
            return;
        }
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    // Bytes may have arrived before readyRead was connected; a frame already here in full might
    // raise no further signal and would then wait until the timeout.
    if (socket->bytesAvailable() > 0) read();
}
