#pragma once
// Fixture of the web tests: the document fixture with the engine bound, a
// small main window, and a local HTTP server whose routes the test adds
// before start(). A route may hold its answer until the test releases it
// (holdRequests), so that a test can act while a request runs.

#include "documentfixture.h"

#include "tests/app/enginefolders.h"
#include "tests/platform_http/clientfixture.h"

#include "app/volatileclass.h"
#include "documents/fileinfoextraclass.h"
#include "documents/updatecheckform.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include <condition_variable>
#include <memory>
#include <mutex>

class WebFixture : public DocumentFixture {
protected:
    WebFixture()
    {
        setProgramFolder(builtEngineFolder());
        EXPECT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
        server.server().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(holdMutex);
            holdReleased.wait_for(lock, std::chrono::seconds(5), [this] { return released; });
            res.set_content("late", "text/plain");
        });
    }
    ~WebFixture() override
    {
        releaseHeldRequests();
        prg->runState->freeOwnedObjects();
    }

    void releaseHeldRequests()
    {
        {
            std::lock_guard lock(holdMutex);
            released = true;
        }
        holdReleased.notify_all();
    }

    // A record for the server's path, its body going to "body.txt".
    std::unique_ptr<fileinfoextraclass> request(std::string_view path, unsigned state)
    {
        auto r = std::make_unique<fileinfoextraclass>();
        r->url.setString(utf16(server.url(path)).c_str());
        r->bodyFile.setString(file16("body.txt").c_str());
        r->state = state;
        return r;
    }
    // Fetches and, for a caller that does not wait, runs the events until the end.
    static int fetchToEnd(fileinfoextraclass& r)
    {
        const int result = r.fetch();
        if (result >= 0 && !(r.state & fileinfoextraclass::Waiting)) {
            EXPECT_TRUE(pumpUntil([&r] { return (r.state & fileinfoextraclass::Done) != 0; }));
        }
        return result;
    }
    // The lines of the request's progress log.
    static std::vector<std::u16string> logLines(const fileinfoextraclass& r)
    {
        std::vector<std::u16string> lines;
        if (!r.progressWindow) return lines;
        for (const QString& line : r.progressWindow->log()->text().split(QLatin1Char('\n')))
            lines.emplace_back(reinterpret_cast<const char16_t*>(line.utf16()), line.size());
        return lines;
    }
    static bool hasLine(const std::vector<std::u16string>& lines, std::u16string_view line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    DocumentWindow window;
    std::mutex holdMutex;
    std::condition_variable holdReleased;
    bool released = false;
    LocalHttpServer server;
};
