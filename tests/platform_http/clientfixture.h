#pragma once
// The fixture of the client tests: records every event of a client as a line
// of text, with the thread it arrived on, and runs the event loop until the
// request is done.

#include "platform/http/curlhttpclient.h"
#include "platform/http/httpbodysink.h"
#include "support/localhttpserver.h"
#include "support/pumpuntil.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

struct EventLog {
    std::vector<std::string> events;
    std::vector<QThread*> threads;
    int doneCount = 0;
    int error = -1;

    void add(std::string event)
    {
        events.push_back(std::move(event));
        threads.push_back(QThread::currentThread());
    }
    // The events that begin with `prefix`, in order.
    std::vector<std::string> only(std::string_view prefix) const
    {
        std::vector<std::string> kept;
        for (const std::string& e : events)
            if (e.compare(0, prefix.size(), prefix) == 0) kept.push_back(e);
        return kept;
    }
    bool has(std::string_view event) const
    {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
};

inline std::string utf8(std::u16string_view text)
{
    return std::string(text.begin(), text.end());   // the tests' texts are ASCII
}

inline std::u16string utf16(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

inline void record(CurlHttpClient& client, EventLog& log)
{
    client.onCommand = [&log](CurlHttpClient&, std::u16string_view line) { log.add("command " + utf8(line)); };
    client.onRequestHeaderBegin = [&log](CurlHttpClient&) { log.add("begin"); };
    client.onHeaderData = [&log](CurlHttpClient&, std::u16string_view line) { log.add("header " + utf8(line)); };
    client.onHeaderEnd = [&log](CurlHttpClient&) { log.add("end"); };
    client.onCookie = [&log](CurlHttpClient&, std::u16string_view cookie, std::u16string_view url) {
        log.add("cookie " + utf8(cookie) + " from " + utf8(url));
    };
    client.onLocationChange = [&log](CurlHttpClient& c) { log.add("location " + utf8(c.location())); };
    client.onRequestDone = [&log](CurlHttpClient&, int error) {
        log.add("done " + std::to_string(error));
        ++log.doneCount;
        log.error = error;
    };
}

// Runs the event loop until `log` sees its done event.
inline bool waitForDone(EventLog& log)
{
    return pumpUntil([&log] { return log.doneCount > 0; });
}

// Starts the client's request and waits for its end.
inline bool fetch(CurlHttpClient& client, EventLog& log, std::string_view url)
{
    client.setUrl(utf16(url));
    client.start();
    return waitForDone(log);
}

// Records the client's events into `log`, gives it a memory sink and fetches
// `url`; the sink holds the body, the log its done event (when one came).
inline std::shared_ptr<MemoryBodySink> fetchIntoMemory(CurlHttpClient& client, EventLog& log, std::string_view url)
{
    record(client, log);
    auto body = std::make_shared<MemoryBodySink>();
    client.setBodySink(body);
    fetch(client, log, url);
    return body;
}

// Lets every event already posted to this thread run.
inline void drainEvents()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// What a test server saw of the requests, kept across its threads.
struct SeenRequests {
    std::mutex mutex;
    std::vector<httplib::Request> requests;

    void add(const httplib::Request& request)
    {
        std::lock_guard lock(mutex);
        requests.push_back(request);
    }
    std::vector<httplib::Request> all()
    {
        std::lock_guard lock(mutex);
        return requests;
    }
};
