#pragma once
// The link checker as the contract tests drive it: links registered as the
// program registers them, a run started with a kind-7 job, its progress
// recorded through the service of 30004, results read back by URL, and a
// test server on 127.0.0.1 whose slow handlers wait for the test's release.

#include "tests/engine/enginefixture.h"
#include "support/localhttpserver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The progress texts the engine posted, from any of its threads.
class ProgressRecorder {
public:
    static ProgressRecorder& instance();
    static void service(const char16_t* commandText);
    void clear();
    std::vector<std::string> messages();
    // Waits until the run posts "-LinkCheckMessage 101" (`ends` of them in all).
    bool waitForEnd(int ends = 1, std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> messages_;
};

// A gate that slow handlers wait at until the test opens it; counts arrivals.
class Gate {
public:
    void wait();                       // in a handler
    bool waitForArrivals(int n);       // in the test
    void open();
    ~Gate() { open(); }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
    int arrivals_ = 0;
};

struct LinkResult {
    int32_t status = 0, bytes = 0;
    std::string text, comment, contentType;
};

class LinkCheckContract : public EngineContract {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's five steps of registering; answers the entry.
    int32_t registerLink(const std::string& url, const std::string& agent = "", const std::string& language = "",
                         const std::string& user = "", const std::string& password = "");
    // A kind-7 job as the batch run starts it; answers ZorpRunJob's result.
    int32_t startRun();
    // Starts a run and waits for its end.
    void checkAll();
    LinkResult resultOf(const std::string& url);

    Gate gate;               // opened by TearDown, before the server goes
    LocalHttpServer server;
};

// A TCP server on 127.0.0.1 that answers every connection with fixed bytes
// (after reading the request head) and closes it, with a reset when asked.
class RawTcpServer {
public:
    RawTcpServer(std::string reply, bool reset);
    ~RawTcpServer();
    std::string url(const std::string& path) const;

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};
