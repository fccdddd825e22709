// The link checker against local servers: 5,000 links with a small delay per
// request, with 1, 4 and 16 checker threads; and a slow host beside a fast
// one, where the fast host's links must not wait for the slow host's.

#include "bench/engine/checkerbench.h"
#include "foundation/char16.h"
#include "support/localhttpserver.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// The engine takes a plain function pointer with no user data, so what the callback tells the
// waiting benchmark has to be global. endLock guards ends, which grows over all runs and is not
// reset.
std::mutex endLock;
std::condition_variable ended;
int ends = 0;

// Commands other than the one for the end of a run are ignored. The lock allows a call from a
// thread other than the waiting one.
void onProgress(const char16_t* command)
{
    if (std::u16string_view(command) != u"-LinkCheckMessage 101") return;
    std::lock_guard guard(endLock);
    ++ends;
    ended.notify_all();
}

// The peak belongs to the whole process and never falls, so the row for 16 workers also includes
// whatever the rows for 1 and 4 reached before it.
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The delay holds a server thread for each request. Where served is given, it counts requests
// answered, across all server threads.
void addDelayedRoute(LocalHttpServer& server, std::chrono::milliseconds delay, std::atomic<int>* served = nullptr)
{
    server.server().Get(R"(/link/\d+)", [delay, served](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(delay);
        res.set_content("ok", "text/plain");
        if (served) ++*served;
    });
}

// Registers the links, runs the checker once and waits for its end.
bool checkLinks(EngineEntryPoints& e, int32_t cfg, const std::vector<std::u16string>& urls)
{
    e.ZorpSetInteger3(16001, 0);
    for (const auto& url : urls) {
        int32_t entry = e.ZorpSetString3W(17009, url.c_str());
        e.ZorpSetString7W(28003, entry, u"");
        e.ZorpSetString7W(28000, entry, u"");
        e.ZorpSetFlag6(39000, entry, 0x800, 0);
    }
    // Read before the job starts, so an end that comes before the wait is not missed: with before
    // at 0, a quick run makes ends 1 and the wait returns at once.
    int before;
    {
        std::lock_guard guard(endLock);
        before = ends;
    }
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, 7);
    bool started = e.ZorpRunJob(0, cfg, job, 0) >= 0;
    // The run may still be going on here; its end is known only from the callback, not from this
    // handle.
    e.ZorpFreeHandle(job, 0);
    std::unique_lock guard(endLock);
    // False if the job was refused, without waiting, or if no end came within five minutes.
    return started && ended.wait_for(guard, std::chrono::minutes(5), [&] { return ends > before; });
}

// Registers the callback with the engine and returns a new configuration, which the caller must
// free.
int32_t configuration(EngineEntryPoints& e, int workers, int perHost)
{
    e.ZorpSetPointer(30004, reinterpret_cast<void*>(&onProgress));
    int32_t cfg = e.ZorpGetNewHandle(1);
    e.ZorpSetInteger(cfg, 4020, workers);
    e.ZorpSetInteger(cfg, 4021, perHost);
    e.ZorpSetInteger(cfg, 4022, 10000);
    return cfg;
}

void BM_CheckLinks(benchmark::State& state)
{
    constexpr int links = 5000;
    EngineEntryPoints& e = benchEngine();
    LocalHttpServer server;
    addDelayedRoute(server, std::chrono::milliseconds(1));
    server.start();
    int workers = static_cast<int>(state.range(0));
    // All links go to one server, so the limit per host has to equal the number of workers or it
    // would hold them back. The delay alone then takes 5 s with 1 worker and at least 5,000 / 16
    // ms, about 0.31 s, with 16.
    int32_t cfg = configuration(e, workers, workers);
    std::vector<std::u16string> urls;
    for (int i = 0; i < links; ++i) urls.push_back(fromUtf8(server.url("/link/" + std::to_string(i))));
    for (auto _ : state)
        if (!checkLinks(e, cfg, urls)) state.SkipWithError("the run did not end");
    if (e.ZorpGetInteger3EZ(16012) != links) state.SkipWithError("not every link was checked");
    state.counters["links_per_second"] = benchmark::Counter(double(links) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_kb"] = double(peakResidentKb());
    e.ZorpSetInteger3(16001, 0);
    e.ZorpFreeHandle(cfg, 0);
}
BENCHMARK(BM_CheckLinks)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 20 links to a host that answers in 250 ms beside 500 links to a quick one:
// the quick host's links are done long before the slow host's.
void BM_SlowHostBesideAFastOne(benchmark::State& state)
{
    EngineEntryPoints& e = benchEngine();
    LocalHttpServer slow, fast;
    std::atomic<int> fastServed{0};
    addDelayedRoute(slow, std::chrono::milliseconds(250));
    addDelayedRoute(fast, std::chrono::milliseconds(1), &fastServed);
    slow.start();
    fast.start();
    // Four workers, at most two per host, so the slow host can never occupy them all. Its 20 links
    // need 20 x 250 / 2 ms = 2.5 s, while the delays of the 500 fast ones come to 0.25 s with two
    // workers.
    int32_t cfg = configuration(e, 4, 2);
    std::vector<std::u16string> urls;
    // Every 26th link, from 0 to 494, goes to the slow host: 20 of 520. Spread out like this, slow
    // links stand ahead of fast ones all through the list.
    for (int i = 0; i < 520; ++i)
        urls.push_back(fromUtf8(i % 26 == 0 ? slow.url("/link/" + std::to_string(i)) : fast.url("/link/" + std::to_string(i))));
    double fastSeconds = 0, allSeconds = 0;
    for (auto _ : state) {
        fastServed = 0;
        auto begin = std::chrono::steady_clock::now();
        std::atomic<bool> done{false};
        // Polls each millisecond for the 500th fast answer, since the engine's callback tells only
        // of the end of the whole run. The done flag also ends the loop, so a run that fell short
        // of 500 cannot leave the join below waiting for ever.
        std::thread watch([&] {
            while (!done && fastServed < 500) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            fastSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        });
        if (!checkLinks(e, cfg, urls)) state.SkipWithError("the run did not end");
        allSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        done = true;
        watch.join();
    }
    state.counters["fast_host_done_s"] = fastSeconds / state.iterations();
    state.counters["all_done_s"] = allSeconds / state.iterations();
    e.ZorpSetInteger3(16001, 0);
    e.ZorpFreeHandle(cfg, 0);
}
BENCHMARK(BM_SlowHostBesideAFastOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
