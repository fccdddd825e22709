/*
 * Drives the engine's link checker for the contract tests and gives it servers to check. Progress
 * texts arrive through a plain function pointer on the engine's threads and land in one
 * process-wide recorder, whose condition variable wakes a test waiting for the run's end message.
 * A test registers links, starts a run, waits for that message and reads results back by URL. The
 * recorder has to be emptied before a run, or an earlier end message would satisfy the wait.
 * Teardown opens the gate first, then stops the run and waits until the checker threads have left
 * the process.
 */
#include "tests/engine/linkcheckfixture.h"

#include "engine/linkcheck/linkchecker.h"
#include "foundation/char16.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ProgressRecorder& ProgressRecorder::instance()
{
    // Never destroyed: the engine's last thread may still be leaving the
    // service while the test program ends.
    static ProgressRecorder* recorder = new ProgressRecorder;
    return *recorder;
}

void ProgressRecorder::service(const char16_t* commandText)
{
    // Static, because the engine is given a bare function pointer with no context argument; the
    // singleton is how the call finds its data.
    ProgressRecorder& r = instance();
    {
        std::lock_guard guard(r.lock_);
        r.messages_.push_back(text(commandText));
    }
    // Notified after the lock is released, so a woken waiter does not block on it at once.
    r.changed_.notify_all();
}

void ProgressRecorder::clear()
{
    std::lock_guard guard(lock_);
    messages_.clear();
}

std::vector<std::string> ProgressRecorder::messages()
{
    std::lock_guard guard(lock_);
    // A copy, so the caller can read it while engine threads go on appending.
    return messages_;
}

bool ProgressRecorder::waitForEnd(int ends, std::chrono::milliseconds limit)
{
    std::unique_lock guard(lock_);
    // The predicate recounts everything since the last clear(), so an end posted before this call
    // counts too; false means the time ran out.
    return changed_.wait_for(guard, limit, [&] {
        int n = 0;
        for (const auto& m : messages_) n += m == "-LinkCheckMessage 101";
        return n >= ends;
    });
}

void Gate::wait()
{
    std::unique_lock guard(lock_);
    // Counted before blocking, so waitForArrivals can tell that a handler is held here; once open_
    // is set, later arrivals pass straight through.
    ++arrivals_;
    changed_.notify_all();
    changed_.wait(guard, [&] { return open_; });
}

bool Gate::waitForArrivals(int n)
{
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(20), [&] { return arrivals_ >= n; });
}

void Gate::open()
{
    {
        std::lock_guard guard(lock_);
        open_ = true;
    }
    changed_.notify_all();
}

void LinkCheckContract::SetUp()
{
    EngineContract::SetUp();
    ProgressRecorder::instance().clear();
    ASSERT_EQ(e.ZorpSetPointer(30004, reinterpret_cast<void*>(&ProgressRecorder::service)), 0);
    ASSERT_EQ(e.ZorpSetInteger3(16001, 0), 0);
    e.ZorpSetFlag2(26000, 0x200, 0);
    e.ZorpSetInteger(cfg, 4022, 3000);   // short time-outs: every server is local
}

namespace {

int threadsOfProcess()
{
    std::ifstream status("/proc/self/status");
    // "Threads:" is 8 characters long, and stoi skips the blanks before the number.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
    return -1;
}

// The checker threads alive. A listing of /proc/self/task may skip a thread
// while others exit, so only a listing that holds every thread of the
// process, with none gone or come meanwhile, is counted.
int checkerThreads()
{
    for (;;) {
        const int threads = threadsOfProcess();
        int listed = 0, named = 0;
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            ++listed;
            named += name == LinkChecker::checkerThreadName;
        }
        if (!error && listed == threads && threadsOfProcess() == threads) return named;
    }
}

} // namespace

void LinkCheckContract::TearDown()
{
    // Handlers held at the gate must be let go first, or the links they serve could not finish.
    gate.open();
    // No checker thread may outlive the test's servers, nor join the next
    // test's run (a start while threads are still there takes them on): idle
    // ones waiting for links are sent away too, and every one has left before
    // the next test starts. No event tells when an idle thread has gone.
    const bool working = e.ZorpGetInteger3EZ(16002) > 0;
    ProgressRecorder::instance().clear();
    e.ZorpSetFlag2(26000, 0x40, 1);
    // Skipped when nothing was running: waiting for an end that never comes would cost the full 20
    // seconds.
    if (working) ProgressRecorder::instance().waitForEnd();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (checkerThreads() > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(checkerThreads(), 0) << "checker threads outlive the test";
    e.ZorpSetInteger3(16001, 0);
    EngineContract::TearDown();
}

int32_t LinkCheckContract::registerLink(const std::string& url, const std::string& agent, const std::string& language,
                                        const std::string& user, const std::string& password)
{
    int32_t entry = e.ZorpSetString3W(17009, u16(url).c_str());
    if (entry < 0) return entry;
    // An empty agent is passed as null, while an empty language or user goes in as an empty
    // string. The u16 temporary lives until the call returns.
    e.ZorpSetString7W(28002, entry, agent.empty() ? nullptr : u16(agent).c_str());
    e.ZorpSetString7W(28003, entry, u16(language).c_str());
    e.ZorpSetString7W(28000, entry, u16(user).c_str());
    if (!user.empty()) e.ZorpSetString7W(28001, entry, u16(password).c_str());
    e.ZorpSetFlag6(39000, entry, 0x800, 0);
    return entry;
}

int32_t LinkCheckContract::startRun()
{
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, 7);
    e.ZorpSetFlag(job, 2000, 0x10000, 1);
    int32_t result = e.ZorpRunJob(0, cfg, job, 0);
    // The job handle goes back as soon as ZorpRunJob returns; checkAll still has to wait for the
    // run's end.
    e.ZorpFreeHandle(job, 0);
    return result;
}

void LinkCheckContract::checkAll()
{
    // Cleared before the start, so that only this run's end message ends the wait.
    ProgressRecorder::instance().clear();
    ASSERT_GE(startRun(), 0);
    ASSERT_TRUE(ProgressRecorder::instance().waitForEnd());
}

LinkResult LinkCheckContract::resultOf(const std::string& url)
{
    LinkResult r;
    std::u16string key = u16(url);
    e.ZorpGetInteger5W(25003, key.c_str(), &r.status);
    e.ZorpGetInteger5W(25007, key.c_str(), &r.bytes);
    r.text = text(e.ZorpGetString5W(24000, key.c_str()));
    r.comment = text(e.ZorpGetString5W(24001, key.c_str()));
    r.contentType = text(e.ZorpGetString5W(24004, key.c_str()));
    return r;
}

RawTcpServer::RawTcpServer(std::string reply, bool reset)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0 here, so the system picks a free port and getsockname reads it back.
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no port on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, reply = std::move(reply), reset] {
        for (;;) {
            int connection = ::accept(listener_, nullptr, nullptr);
            // Shutting the listener down in the destructor makes accept fail, which ends the
            // thread.
            if (connection < 0) return;
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
                ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            // An empty reply closes the connection unanswered. MSG_NOSIGNAL keeps a client that
            // has already gone from killing the process with SIGPIPE.
            if (!reply.empty()) (void)::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            if (reset) {
                // Lingering switched on with a time of 0 makes close send a reset instead of an
                // orderly end.
                linger hard{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            }
            ::close(connection);
        }
    });
}

RawTcpServer::~RawTcpServer()
{
    ::shutdown(listener_, SHUT_RDWR);
    // Joined before the close, so the thread cannot call accept on a descriptor number that has
    // been reused.
    thread_.join();
    ::close(listener_);
}

std::string RawTcpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}
