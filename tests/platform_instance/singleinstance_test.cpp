// The single-instance socket: its folder, the frames, stale sockets, two
// starts at once, the peer check, and a second zorp handing over.
#include "platform/instance/singleinstance.h"
#include "tests/support/zorpprocess.h"

#include <QFileInfo>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <latch>
#include <thread>

namespace {

// The caller keeps the QTemporaryDir, because the folder goes away with that object. EXPECT_TRUE
// marks the test as failed but still lets the path be returned.
QString testFolder(QTemporaryDir& dir)
{
    EXPECT_TRUE(dir.isValid());
    return dir.path();
}

QString tempPattern()
{
    return testTempPattern("instance");
}

// Sends from a thread of its own while this thread serves.
HandOverResult sendServed(const QString& endpoint, uint32_t id, const std::u16string& text)
{
    std::atomic<bool> finished = false;
    HandOverResult result;
    std::thread sender([&] {
        result = SendInstanceMessage(endpoint, id, text, 3000);
        finished = true;
    });
    // The server lives on this thread and handles a connection while events are pumped here, so a
    // plain blocking send from this thread would wait for an answer nobody gives.
    pumpUntil([&] { return finished.load(); });
    // The join comes before result is read. It ends the sender's writes, so the plain
    // HandOverResult needs no lock.
    sender.join();
    return result;
}

struct Received {
    uint32_t id;
    std::u16string text;
};

// A server that takes every message and keeps it.
InstanceServer::Receiver recorder(std::vector<Received>& received)
{
    // The lambda holds a reference, so the vector must outlive the server; the tests declare
    // received before server for that reason. The returned Taken is the answer the sender gets
    // back.
    return [&received](uint32_t id, const std::u16string& text) {
        received.push_back({id, text});
        return InstanceMessage::Taken;
    };
}

sockaddr_un unixAddress(const QString& path)
{
    // Zeroed first, and the copy stops one byte short of sun_path, so the path ends in a zero
    // byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    return address;
}

mode_t modeOf(const QString& path)
{
    // lstat looks at the path itself and does not follow a link. The mask drops the file type: a
    // private folder with st_mode 040700 gives 0700.
    struct stat info {};
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

}  // namespace

// The same folder is spoiled in several ways in turn, and each change is undone before the next,
// so that a refusal has one cause and the text in refusal can be matched to it.
TEST(SingleInstance, FolderIsPrivateAndRefusedWhenNotOurs)
{
    QTemporaryDir dir(tempPattern());
    const QString runtime = testFolder(dir);
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    QString refusal;
    const QString folder = InstanceFolder(&refusal);
    ASSERT_EQ(folder, runtime + "/zorp") << refusal.toStdString();
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(InstanceFolder(nullptr), folder);   // found again as it is

    chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_TRUE(InstanceFolder(&refusal).isEmpty());
    EXPECT_TRUE(refusal.contains("others have access")) << refusal.toStdString();
    chmod(QFile::encodeName(folder).constData(), 0700);

    // A symbolic link to a private folder is refused too.
    QDir(runtime).mkdir("elsewhere", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The accepted folder, still ours and still 0700, moves to "old" and a link takes its name.
    // Owner and mode of the target are fine, so the link alone must cause the refusal.
    QDir(runtime).rename("zorp", "old");
    ASSERT_TRUE(QFile::link(runtime + "/old", runtime + "/zorp"));
    EXPECT_TRUE(InstanceFolder(&refusal).isEmpty());
    EXPECT_TRUE(refusal.contains("symbolic link")) << refusal.toStdString();
    // Removing the link leaves its target alone; the rename then puts the real folder back for the
    // owner check.
    QFile::remove(runtime + "/zorp");
    QDir(runtime).rename("old", "zorp");

    if (geteuid() != 0) {
        GTEST_SKIP() << "a folder of another user can only be made as root";
    }
    // The effective user is 0 here, so 65534 is somebody else, while the mode is still 0700 and
    // cannot be the reason for the refusal.
    ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    EXPECT_TRUE(InstanceFolder(&refusal).isEmpty());
    EXPECT_TRUE(refusal.contains("another user")) << refusal.toStdString();
}

TEST(SingleInstance, FramesAreCheckedBeforeTheyAreRead)
{
    const std::u16string text = u"\"/tmp/a b.html\" caf\u00e9";
    const std::string frame = EncodeInstanceFrame(InstanceMessage::CommandText, text);
    // A header of 12 bytes, then two bytes for each UTF-16 unit: the text has 20 units, which
    // makes 52 bytes.
    ASSERT_EQ(frame.size(), 12 + 2 * text.size());

    InstanceFrameReader whole;
    EXPECT_EQ(whole.feed(frame.data(), frame.size()), InstanceFrameReader::State::Complete);
    EXPECT_EQ(whole.id(), InstanceMessage::CommandText);
    EXPECT_EQ(whole.text(), text);

    InstanceFrameReader piecewise;   // bytes arrive in any pieces
    // The first 51 of the 52 bytes go in one at a time. The reader must stay Incomplete throughout
    // and neither reject a partial header nor finish early.
    for (char c : frame.substr(0, frame.size() - 1))
        EXPECT_EQ(piecewise.feed(&c, 1), InstanceFrameReader::State::Incomplete);
    EXPECT_EQ(piecewise.feed(&frame.back(), 1), InstanceFrameReader::State::Complete);
    EXPECT_EQ(piecewise.text(), text);

    // Keeps the first 8 bytes of the good frame and appends another length, low byte first: 3
    // becomes 03 00 00 00. The length counts bytes, not characters, which is why an odd one is
    // bad.
    auto withLength = [&](uint32_t length) {
        std::string bad = frame.substr(0, 8);
        for (int i = 0; i < 4; ++i) bad.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
        return bad;
    };
    struct Case {
        const char* what;
        std::string bytes;
        InstanceFrameReader::State expected;
    };
    // The cap plus 2 keeps the length even, so the size is the one thing wrong with it. The
    // truncated frame has 49 of 52 bytes and is no error yet, since the rest may still come.
    const Case cases[] = {
        {"over the cap, known from the header alone", withLength(InstanceMessage::MaxTextBytes + 2),
         InstanceFrameReader::State::Bad},
        {"at the cap, waiting for the text", withLength(InstanceMessage::MaxTextBytes),
         InstanceFrameReader::State::Incomplete},
        {"odd length", withLength(3) + "abc", InstanceFrameReader::State::Bad},
        {"wrong magic", "ZRQ1" + frame.substr(4), InstanceFrameReader::State::Bad},
        {"wrong magic, known early", "X", InstanceFrameReader::State::Bad},
        {"truncated", frame.substr(0, frame.size() - 3), InstanceFrameReader::State::Incomplete},
        {"bytes past the frame", frame + "x", InstanceFrameReader::State::Bad},
    };
    for (const Case& c : cases) {
        // A new reader for each case, because a reader carries the bytes of earlier feeds with it.
        InstanceFrameReader reader;
        EXPECT_EQ(reader.feed(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
    }

    // The sender refuses a text over the cap without connecting.
    const std::u16string tooLong(InstanceMessage::MaxTextBytes / 2 + 1, u'a');
    // Nothing listens at this path, so TooLong has to come from the length check. The text is one
    // unit, that is two bytes, over the cap.
    EXPECT_EQ(SendInstanceMessage("/nonexistent/socket", InstanceMessage::CommandText, tooLong, 100).result,
              HandOver::TooLong);
}

TEST(SingleInstance, ServerAnswersWholeTextsAndClosesBadFrames)
{
    QTemporaryDir dir(tempPattern());
    const QString endpoint = InstanceEndpoint(testFolder(dir), u"Zorp Editor Message Window");
    std::vector<Received> received;
    InstanceServer server(recorder(received));
    ASSERT_EQ(server.claim(endpoint), InstanceServer::Claim::Listening);
    // No bit for group or others may be set; the owner's bits are left open.
    EXPECT_EQ(modeOf(endpoint) & 077, 0u);

    // A long list of names, well past what a short buffer would hold,
    // arrives whole; so does the longest text a frame carries.
    std::u16string names;
    while (names.size() < 20000) names += u"\"/tmp/some folder/page.html\" ";
    // The cap is in bytes and a unit takes two, hence the half.
    const std::u16string longest(InstanceMessage::MaxTextBytes / 2, u'x');
    for (const std::u16string& text : {names, longest}) {
        const HandOverResult sent = sendServed(endpoint, InstanceMessage::CommandText, text);
        EXPECT_EQ(sent.result, HandOver::Answered);
        EXPECT_EQ(sent.answer, InstanceMessage::Taken);
    }
    // An ASSERT, since the lines below index the vector and must not run on a shorter one.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].text, names);
    EXPECT_EQ(received[1].text, longest);

    // A bad frame is closed without an answer and reaches no receiver.
    std::atomic<bool> finished = false;
    // Stays -1 when the connection fails, so the 0 expected below also proves that the socket did
    // connect.
    qint64 answered = -1;
    std::thread raw([&] {
        QLocalSocket socket;
        socket.connectToServer(endpoint);
        if (socket.waitForConnected(3000)) {
            // The size is given because the literal contains zero bytes. The last four bytes, low
            // byte first, are the length 0x7fffffff.
            socket.write("ZRP1\x01\x80\0\0\xff\xff\xff\x7f", 12);   // a length far over the cap
            socket.waitForBytesWritten(3000);
            socket.waitForReadyRead(3000);
            answered = socket.bytesAvailable();
        }
        finished = true;
    });
    pumpUntil([&] { return finished.load(); });
    raw.join();
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(received.size(), 2u);
}

TEST(SingleInstance, StaleSocketIsRemovedAndTheEndpointTaken)
{
    QTemporaryDir dir(tempPattern());
    const QString endpoint = InstanceEndpoint(testFolder(dir), u"Zorp Editor Message Window");
    // A socket file whose process is gone: bound, never listened on, closed.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = unixAddress(endpoint);
    // bind creates the file and close does not remove it, so the path remains with nobody behind
    // it.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(endpoint));

    // The leftover file must count as no instance, not as one that fails to answer.
    EXPECT_EQ(SendInstanceMessage(endpoint, InstanceMessage::CommandText, u"a.html", 1000).result,
              HandOver::NoInstance);
    EXPECT_FALSE(InstanceRunning(endpoint));
    EXPECT_FALSE(QFile::exists(endpoint));

    // No receiver is needed, as no message is sent to this server.
    InstanceServer server(nullptr);
    EXPECT_EQ(server.claim(endpoint), InstanceServer::Claim::Listening);
    EXPECT_TRUE(InstanceRunning(endpoint));
}

TEST(SingleInstance, OfTwoStartsAtOnceOneListens)
{
    QTemporaryDir dir(tempPattern());
    const QString endpoint = InstanceEndpoint(testFolder(dir), u"Zorp Editor Message Window");
    // Each server goes away when its thread's function ends. Without the latch one thread could
    // claim and finish before the other claims, and both would report Listening.
    std::latch claimed(2);
    // Each thread writes its own slot and the slots are read after both joins, so no lock is
    // needed.
    InstanceServer::Claim claims[2];
    bool listening[2] = {false, false};
    auto start = [&](int i) {
        InstanceServer server(nullptr);
        claims[i] = server.claim(endpoint);
        listening[i] = server.isListening();
        claimed.arrive_and_wait();   // both have claimed before either lets go
    };
    std::thread first(start, 0), second(start, 1);
    first.join();
    second.join();
    // Together with the loop below this means exactly one of each: the two results differ, and
    // both are either Listening or InstanceRunning.
    EXPECT_NE(claims[0], claims[1]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(claims[i] == InstanceServer::Claim::Listening || claims[i] == InstanceServer::Claim::InstanceRunning);
        EXPECT_EQ(listening[i], claims[i] == InstanceServer::Claim::Listening);
    }
}

TEST(SingleInstance, OnlyOurOwnUserIsHeard)
{
    QTemporaryDir dir(tempPattern());
    const QString folder = testFolder(dir);
    const QString endpoint = InstanceEndpoint(folder, u"Zorp Editor Message Window");
    std::vector<Received> received;
    InstanceServer server(recorder(received));
    ASSERT_EQ(server.claim(endpoint), InstanceServer::Claim::Listening);

    // The control: the same server does accept our own user, so the later silence cannot come from
    // a server that hears nobody.
    const HandOverResult ours = sendServed(endpoint, InstanceMessage::CommandText, u"-BringToFront");
    EXPECT_EQ(ours.result, HandOver::Answered);
    ASSERT_EQ(received.size(), 1u);

    if (geteuid() != 0) {
        GTEST_SKIP() << "a peer of another user needs root to switch users; skipped";
    }
    // The folder and socket are opened to everyone here, so that only the
    // peer check stands between the other user and the receiver. The child
    // enters the folder before it drops to the other user, so the folders
    // above need not be open to that user.
    chmod(QFile::encodeName(folder).constData(), 0755);
    chmod(QFile::encodeName(endpoint).constData(), 0777);
    // The frame, the folder name and the address are built before the fork, because the child must
    // not allocate: a lock held by another thread at the fork would stay held there.
    const std::string frame = EncodeInstanceFrame(InstanceMessage::CommandText, u"-Quit");
    const QByteArray nativeFolder = QFile::encodeName(folder);
    // The bare file name is enough, as the child connects from inside the folder.
    sockaddr_un address = unixAddress(QFileInfo(endpoint).fileName());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls from here on: 0 = answered, 1 = closed unanswered.
        if (chdir(nativeFolder.constData()) != 0) _exit(4);
        // The group goes first; once the user is dropped, the right to change the group is gone.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(2);
        // The server may close before the frame is written: refused as well.
        if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) _exit(1);
        char answer;
        // An end of file and a read error both count as closed. Codes 2, 3 and 4 stand for a
        // failed set-up, so the 1 expected below cannot hide one.
        _exit(read(fd, &answer, 1) == 1 ? 0 : 1);
    }
    int status = -1;
    bool ended = false;
    // A blocking waitpid would stop this thread from serving while the child waits for the server.
    // Once the child is reaped a further waitpid would fail, so ended remembers the success.
    ASSERT_TRUE(pumpUntil([&] { return ended = ended || waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(received.size(), 1u);
}

TEST(SingleInstance, SecondZorpHandsOverAbsoluteNamesAndEnds7)
{
    ZorpProcess zorp;
    // Both processes must derive the same endpoint, so this one takes the runtime folder of the
    // started zorp before InstanceFolder is called.
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(zorp.runtime.path()));
    const QString endpoint = InstanceEndpoint(InstanceFolder(nullptr), u"Zorp Editor Message Window");
    std::vector<Received> received;
    InstanceServer server(recorder(received));
    ASSERT_EQ(server.claim(endpoint), InstanceServer::Claim::Listening);

    ASSERT_TRUE(zorp.run({"sub/page one.html", "two.html"}));
    EXPECT_EQ(zorp.exitCode(), 7) << zorp.standardError.toStdString();
    ASSERT_EQ(received.size(), 1u);
    // Links in the temporary path are resolved, because the names are expected below the real
    // folder.
    const QString folder = QDir(zorp.work.path()).canonicalPath();
    // The relative names arrive absolute, in the order given, and the one with a space is in
    // quotes.
    EXPECT_EQ(QString::fromStdU16String(received[0].text),
              "\"" + folder + "/sub/page one.html\" " + folder + "/two.html");
}
