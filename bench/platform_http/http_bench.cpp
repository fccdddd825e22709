// The HTTP client against a local server: many small GETs one after another
// (requests per second), and one 100 MB body streamed into a file (time and
// peak memory).
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpbodysink.h"
#include "support/localhttpserver.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr int kSmallGets = 1000;
constexpr std::size_t kLargeBody = 100u * 1024 * 1024;

void ensureApplication()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so all of
    // these are static. The object is made on the first call, and later calls do nothing.
    static int argc = 1;
    static char name[] = "bench_platform_http";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

LocalHttpServer& localServer()
{
    // Made once, on first use, and never deleted. Both handlers are registered before the server
    // starts, so no request can arrive ahead of them.
    static LocalHttpServer* server = [] {
        auto* s = new LocalHttpServer;
        // The library closes a kept-alive connection after a limited number of requests. The
        // raised limit lets the 3 x 1000 GETs of the keep-alive case share one connection.
        s->server().set_keep_alive_max_count(1000000);
        s->server().Get("/small", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("a small body of text", "application/octet-stream");
        });
        s->server().Get("/large", [](const httplib::Request&, httplib::Response& res) {
            static const std::string chunk(64 * 1024, 'L');
            res.set_content_provider(kLargeBody, "application/octet-stream",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // Each call writes at most one 64 KiB chunk, and the
                                         // library calls again until the whole length is sent:
                                         // 104,857,600 / 65,536 = 1600 calls. The server therefore
                                         // never holds the 100 MB, which would otherwise count in
                                         // this process's peak memory.
                                         return sink.write(chunk.data(), std::min(length, chunk.size()));
                                     });
        });
        s->start();
        return s;
    }();
    return *server;
}

std::u16string url(std::string_view path)
{
    const std::string text = localServer().url(path);
    // Widens char by char, which is right for ASCII addresses only.
    return std::u16string(text.begin(), text.end());
}

// Runs the client's requests until `done` says so.
void runUntil(CurlHttpClient& client, const std::function<bool(int error)>& next)
{
    QEventLoop loop;
    // The handler captures locals of this call by reference, so it is valid only until the loop
    // returns; the next call replaces it.
    client.onRequestDone = [&](CurlHttpClient& self, int error) {
        if (next(error)) self.start();
        else loop.quit();
    };
    client.start();
    loop.exec();
}

// Argument: 0 keeps the connection alive, 1 sends "Connection: close" as the
// program's fetches do.
void BM_SmallGets(benchmark::State& state)
{
    ensureApplication();
    CurlHttpClient client;
    client.setUrl(url("/small"));
    if (state.range(0)) client.setConnection(u"close");
    client.setBodySink(std::make_shared<MemoryBodySink>());
    int failures = 0;
    for (auto _ : state) {
        int remaining = kSmallGets;
        runUntil(client, [&](int error) {
            failures += error != 0;
            // Empties the shared sink, so each reply starts from nothing and the bodies don't pile
            // up over the pass.
            client.bodySink()->clear();
            // Answers true 999 times and false on request 1000, which ends the loop.
            return --remaining > 0;
        });
    }
    if (failures) state.SkipWithError("requests failed");
    state.counters["requests_per_second"] =
        benchmark::Counter(double(kSmallGets) * state.iterations(), benchmark::Counter::kIsRate);
}
// Real time, because the thread mostly waits for the server and its CPU time would flatter the
// rate.
BENCHMARK(BM_SmallGets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

long peakResidentKb()
{
    // On Linux ru_maxrss is in kB. It is the peak of the whole process, local server included, and
    // it never falls again.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LargeDownloadIntoFile(benchmark::State& state)
{
    ensureApplication();
    const std::string path = (std::filesystem::temp_directory_path() / ("zorp-bench-http-" + std::to_string(getpid()))).string();
    const long peakBefore = peakResidentKb();
    CurlHttpClient client;
    client.setUrl(url("/large"));
    bool failed = false;
    for (auto _ : state) {
        std::u16string error;
        auto file = FileBodySink::create(path, error);
        client.setBodySink(file);
        runUntil(client, [&](int error) {
            // A request that ends without an error still fails the benchmark if the file is not
            // exactly the full length.
            failed |= error != 0 || file->size() != kLargeBody;
            return false;
        });
        client.detachBodySink();
    }
    std::filesystem::remove(path);
    if (failed) state.SkipWithError("download failed");
    state.counters["MB_per_second"] = benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(peakResidentKb()) / 1024;
    // Growth shows only what rose above the earlier peak; a benchmark that ran before with a
    // higher peak hides it.
    state.counters["peak_rss_growth_MB"] = double(peakResidentKb() - peakBefore) / 1024;
}
BENCHMARK(BM_LargeDownloadIntoFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
