// Open from the Web with a 20 MB page from a local server: from the start of
// the fetch (progress window, body file) to the filled untitled document in
// its tab (real engine, start-up finished). The document is closed between
// iterations outside the timing.
#include "benchhome.h"

#include "app/tipform.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "mainwindow/zorpqeform.h"
#include "support/localhttpserver.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <memory>
#include <string>

namespace {

constexpr std::size_t PageBytes = 20u * 1024 * 1024;

// A page of ordinary markup, about `bytes` long.
std::string makePage(std::size_t bytes)
{
    std::string page = "<!DOCTYPE html>\n<html><head><title>Big</title></head>\n<body>\n";
    for (int line = 0; page.size() < bytes; ++line)
        page += "<p class=\"row\">Line " + std::to_string(line) + " of a long page, with <b>some</b> markup.</p>\n";
    page += "</body></html>\n";
    return page;
}

void OpenFromTheWeb20MB(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    const std::string page = makePage(PageBytes);
    LocalHttpServer server;
    server.server().Get("/big.html", [&page](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html; charset=utf-8");
    });
    server.start();
    const std::string address = server.url("/big.html");
    std::unique_ptr<prgclass> program = home.makeProgram();
    auto window = std::make_unique<TZorpQEForm>();
    window->ApplicationEvents1Idle();
    for (auto _ : state) {
        auto request = std::make_unique<fileinfoextraclass>();
        request->url = StrStoreW(std::u16string_view(fromUtf8(address)));
        if (window->OpenWebDocument(request.release(), u"ZorpOpenFromWeb.txt", 0) != 0) {
            state.SkipWithError("the fetch did not start");
            break;
        }
        auto opened = [&] {
            const fileinfoclass* current = window->getCurrentFileInfo();
            return current && current->request;
        };
        while (!opened()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        window->CloseALLFiles(TZorpQEForm::CloseAllDiscard);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    window.reset();
    delete tipForm;
}

} // namespace

BENCHMARK(OpenFromTheWeb20MB)->Unit(benchmark::kMillisecond)->Iterations(3);
