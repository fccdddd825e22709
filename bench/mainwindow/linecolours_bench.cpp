// The colours of message lines in an editor pane: 50,000 message lines of a
// 200,000-line document marked (marker and text-colour indicator per line),
// and the pane's highlighting turned off and on again with the page painted
// each time.
#include "benchhome.h"

#include "app/tipform.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editbookmarks.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <memory>
#include <string>

namespace {

constexpr int Lines = 200000;
constexpr int MessageLines = 50000;

struct PaneWithDocument {
    std::unique_ptr<TZorpQEForm> window;
    EditDocument document;

    // The text is set before the view is attached, so the view joins a document that is already
    // full.
    PaneWithDocument()
    {
        window = std::make_unique<TZorpQEForm>();
        std::u16string text;
        for (int i = 0; i < Lines; ++i) text += u"<p>A line of the page, " + fromUtf8(std::to_string(i)) + u".</p>\n";
        document.setText(text);
        document.attachView(window->LMDEdit1);
        window->resize(1000, 800);
        window->show();
    }
    ~PaneWithDocument()
    {
        // The document lets go of LMDEdit1 while the window that holds the editor still exists;
        // resetting the window first would leave a dead view to detach.
        document.detachView(window->LMDEdit1);
        window.reset();
        delete tipForm;
    }
    void mark()
    {
        EditBookmarks& marks = document.bookmarks();
        // Each pass reuses the same names, so the marks of the pass before are cleared first.
        marks.clear();
        for (int i = 0; i < MessageLines; ++i)
            marks.add(u"line" + fromUtf8(std::to_string(i * 4)), i * 4, 1 + i % 3);
    }
};

void MarkMessageLines(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    PaneWithDocument pane;
    for (auto _ : state) pane.mark();
    state.SetItemsProcessed(state.iterations() * MessageLines);
}

void SwitchLineColours(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    PaneWithDocument pane;
    pane.mark();
    QsciScintilla* view = pane.window->LMDEdit1;
    for (auto _ : state) {
        // Ending with true leaves the markers on, so each iteration starts from the same state as
        // the first, which follows pane.mark().
        for (bool shown : {false, true}) {
            EditBookmarks::defineMarkers(view, shown);
            // repaint() paints at once, where update() would only queue it, so the painting falls
            // inside the measured time.
            view->viewport()->repaint();
        }
    }
}

} // namespace

BENCHMARK(MarkMessageLines)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchLineColours)->Unit(benchmark::kMillisecond);
