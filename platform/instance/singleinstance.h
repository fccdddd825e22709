#pragma once
// One running instance per user: a local socket that later starts reach to
// hand their command line over.
//
// The socket lies in a folder of the user's own: $XDG_RUNTIME_DIR/zorp, or
// without that variable "zorp-<uid>" in the temporary folder; either is
// refused unless it belongs to the user, has mode 0700 and is no symbolic
// link. The socket's name is a hash of the message-window caption, which
// never shapes a path itself. Whoever first listens there is the running
// instance; connect-or-listen happens under a lock file beside the socket, so
// two starts at the same moment cannot both become first, and a socket that
// refuses connection is stale and removed under that lock.
//
// A message is one frame: the magic "ZRP1", the message id and the text's
// byte length (both 32-bit little-endian), then the text in UTF-16LE. The
// length is checked against MaxTextBytes before anything is read; a bad frame
// closes the connection. The receiver answers one byte.

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace InstanceMessage {
constexpr uint32_t CommandText = 0x8001;         // a command line for the queue
constexpr uint32_t EngineDialogQuery = 0x8002;   // is an engine dialog open? (the text is empty)
constexpr std::size_t MaxTextBytes = 64 * 1024;
constexpr uint8_t Dropped = 0;    // CommandText: not taken (the program is closing); query: no dialog open
constexpr uint8_t Taken = 1;      // CommandText: queued; query: a dialog is open
}  // namespace InstanceMessage

// The folder of the sockets, created when missing; empty when it cannot be
// used, with the reason in `refusal`.
QString InstanceFolder(QString* refusal);
// The socket's path in the folder for the message-window caption.
QString InstanceEndpoint(const QString& folder, std::u16string_view caption);

// One frame, ready to send.
std::string EncodeInstanceFrame(uint32_t id, std::u16string_view text);

// Reads one frame from bytes as they arrive.
class InstanceFrameReader {
public:
    enum class State { Incomplete, Complete, Bad };
    State feed(const char* data, std::size_t size);
    State state() const { return current; }
    uint32_t id() const { return messageId; }
    const std::u16string& text() const { return messageText; }

private:
    std::string buffer;
    State current = State::Incomplete;
    uint32_t messageId = 0;
    std::u16string messageText;
};

enum class HandOver {
    Answered,     // the running instance answered; `answer` holds its byte
    NoInstance,   // nothing listens there (no socket, or a stale one)
    NoAnswer,     // connected, but no answer came in time
    TooLong,      // the text is longer than a frame may carry; nothing was sent
};
struct HandOverResult {
    HandOver result = HandOver::NoInstance;
    uint8_t answer = 0;
};

// Sends one message and waits up to `timeoutMs` for the answer byte. Blocks
// the calling thread; the receiver must run elsewhere.
HandOverResult SendInstanceMessage(const QString& endpoint, uint32_t id, std::u16string_view text, int timeoutMs);

// The listening side. The receiver runs on the thread of the server for each
// complete frame and gives the answer byte.
class InstanceServer : public QObject {
public:
    using Receiver = std::function<uint8_t(uint32_t id, const std::u16string& text)>;
    enum class Claim { Listening, InstanceRunning, Failed };

    explicit InstanceServer(Receiver receiver, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Connect-or-listen under the lock: InstanceRunning when another instance
    // answers at the endpoint, Listening when this one now listens there.
    Claim claim(const QString& endpoint);
    bool isListening() const;

    // Connections from any other user are closed unread.
    uid_t acceptedUid;
    // A connection whose frame is not complete within this time is closed.
    int frameTimeoutMs = 5000;

private:
    void acceptConnections();
    void serve(QLocalSocket* socket);

    Receiver receiver;
    QLocalServer* server = nullptr;
};

// Whether an instance listens at the endpoint; a stale socket found there is
// removed. Done under the endpoint's lock.
bool InstanceRunning(const QString& endpoint);

// The user id of a connected local socket's peer, or -1 when it cannot be read.
long SocketPeerUid(intptr_t descriptor);
