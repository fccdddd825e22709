#pragma once
// Fixture of the tests of a run's URL targets: the batch run fixture with
// verbose lines, an empty engine cookie store, a cpp-httplib server on
// 127.0.0.1 (routes added by each test before serve()) and a record of the
// run's waits.

#include "batchjobfixture.h"
#include "tests/support/localhttpserver.h"

#include "app/enginebinding.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// A gate that server handlers wait at (30 s at most) until the test opens it.
// Handlers outlive a test's body (the server stops in the fixture's
// destructor), so both hold it: make it with std::make_shared.
class HandlerGate {
public:
    void wait()
    {
        std::unique_lock hold(lock_);
        wake_.wait_for(hold, std::chrono::seconds(30), [&] { return open_; });
    }
    void open()
    {
        {
            std::lock_guard hold(lock_);
            open_ = true;
        }
        wake_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool open_ = false;
};

class BatchDownloadFixture : public BatchJobFixture {
protected:
    BatchDownloadFixture()
    {
        setVerbose(true);
        options().maxHttpRequests = 10;
        options().urlTimeout = 60;
        options().preRequestWait = 0;
        clearCookies();
        runWaitObserver = [this](int milliseconds) {
            std::lock_guard lock(waitsLock);
            waits.push_back(milliseconds);
        };
    }
    ~BatchDownloadFixture() override { runWaitObserver = nullptr; }

    static void clearCookies() { zorpDll.ZorpSetCookie(nullptr, u"*"); }

    void serve() { server.start(); }
    std::u16string url(std::string_view path) const { return fromUtf8(server.url(path)); }
    BatchWizTargetClass* urlTarget(const std::u16string& address) { return target(address, BatchWizTargetClass::Url); }

    // The lines that begin with `start` and contain the text (the repeat of
    // the important messages at the end of a run begins with their numbers).
    int countContaining(const std::u16string& text, const std::u16string& start = {}) const
    {
        return static_cast<int>(std::count_if(window.lines.begin(), window.lines.end(), [&](const RunWindow::Line& l) {
            return l.text.starts_with(start) && l.text.find(text) != std::u16string::npos;
        }));
    }
    const RunWindow::Line* lineContaining(const std::u16string& text) const
    {
        for (const RunWindow::Line& line : window.lines)
            if (line.text.find(text) != std::u16string::npos) return &line;
        return nullptr;
    }
    std::vector<int> recordedWaits()
    {
        std::lock_guard lock(waitsLock);
        return waits;
    }

    LocalHttpServer server;
    std::mutex waitsLock;
    std::vector<int> waits;
};
