// The results window on a large page (real engine, start-up finished): F6
// up to the filled Message list of thousands of messages, and the jump from
// a message near the end after an edit at the top of the page.
#include "benchhome.h"

#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/msginfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <QTimer>

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int Paragraphs = 2000;   // each with an image without alt and an unclosed element

// The constructor can stop early or fail to open the page; both leave document null, so a
// benchmark must ask ready() before it touches window or program.
struct LargePage {
    explicit LargePage(benchmark::State& state) : home(state)
    {
        if (!home.ready()) return;
        const std::string name = home.folder + "/large.html";
        std::ofstream page(name);
        page << "<!DOCTYPE html>\n<html lang=\"en\"><head><title>large</title></head>\n<body>\n";
        for (int i = 0; i < Paragraphs; ++i) page << "<p>Paragraph " << i << " <b>bold <img src=\"i.png\"></p>\n";
        page << "</body></html>\n";
        // Closing writes out what is still buffered, so AddNewFileTab finds the complete file on
        // disk.
        page.close();
        program = home.makeProgram();
        program->interfaceSettings->flags2V45 |= 0x10 | 0x40 | 0x1000;   // every message in the Message list
        window = std::make_unique<TZorpQEForm>();
        window->ApplicationEvents1Idle();
        // parm.name only points into this string, which therefore has to live until AddNewFileTab
        // has returned.
        const std::u16string path = fromUtf8(name);
        AddNewFileTabParmClass parm;
        parm.name = path.c_str();
        // The opened document comes back through this pointer; if it is still null after the call,
        // the run is skipped with an error.
        parm.documentOut = &document;
        // NoValidation leaves the validating to the benchmarks, which call ToolsValidateClick()
        // themselves.
        parm.flags = AddNewFileTabParmClass::NoValidation | AddNewFileTabParmClass::Quiet;
        window->AddNewFileTab(&parm);
        if (!document) state.SkipWithError("the page did not open");
    }
    ~LargePage()
    {
        // Resetting here, ahead of the automatic destruction of the members, makes the window go
        // before tipForm does.
        window.reset();
        delete tipForm;
    }
    bool ready() const { return document != nullptr; }

    // The order of the members matters: home is built first because program is made from it, and
    // it is destroyed last.
    BenchHome home;
    std::unique_ptr<prgclass> program;
    std::unique_ptr<TZorpQEForm> window;
    fileinfoclass* document = nullptr;
};

void ValidateLargePageToTheMessageList(benchmark::State& state)
{
    LargePage page(state);
    if (!page.ready()) return;
    for (auto _ : state) {
        page.window->ToolsValidateClick();
        benchmark::DoNotOptimize(page.window->ResultsListView->rows()->count());
    }
    // This is the row count after the last validation, not a sum over the iterations.
    state.counters["messages"] = page.window->ResultsListView->rows()->count();
}

void JumpToAMessageAfterAnEditAtTheTop(benchmark::State& state)
{
    LargePage page(state);
    if (!page.ready()) return;
    page.window->ToolsValidateClick();
    const ResultListModel* rows = page.window->ResultsListView->rows();
    // The row used below is count() - 2, which needs at least two rows to be a valid index.
    if (rows->count() < 2) {
        state.SkipWithError("no messages");
        return;
    }
    // With 4,000 rows this takes row 3,998. The pointer is fetched once and used in every
    // iteration, which relies on the loop never validating again and so not refilling the list.
    auto* message = static_cast<msginfoclass*>(const_cast<void*>(rows->row(rows->count() - 2).record));
    for (auto _ : state) {
        // The edits add up: each puts 14 characters and one line at the start, so after 100
        // iterations the text of the message lies 1,400 characters further down.
        page.document->editDocument->insertText(0, u"<!-- edit -->\n");
        // The timer's handler is called directly, so no time is spent waiting for the timer to
        // fire in an event loop.
        page.window->MessageJumpTimer(page.window->messageJumpTimer);
        page.window->SelectMessage(message, TZorpQEForm::MessageOfList);
    }
}

} // namespace

BENCHMARK(ValidateLargePageToTheMessageList)->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToAMessageAfterAnEditAtTheTop)->Unit(benchmark::kMillisecond);
