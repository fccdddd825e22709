// The insertion engine wrapping each line of a 10,000-line indented selection
// in an inserter item's per-line texts, with the view's auto indent, as one
// undo step.
#include "editortools/insertionengine.h"
#include "editortools/ticlass.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

namespace {

void PerLineWrapOf10000Lines(benchmark::State& state)
{
    std::u16string text;
    for (int i = 0; i < 10000; ++i) text += u"  list item number " + std::u16string(1, u'a' + i % 26) + u"\n";
    EditDocument document;
    QsciScintilla view;
    document.attachView(&view);
    view.setAutoIndent(true);
    ticlass item;
    item.extra = std::make_unique<ticlass::tiextraclass>();
    item.extra->prependEachLine = u"<li>";
    item.extra->appendEachLine = u"</li>";
    for (auto _ : state) {
        state.PauseTiming();
        document.setText(text);
        document.clearUndoHistory();
        view.selectAll(true);
        state.ResumeTiming();
        insertText(&view, u"", u"", 0, &item, false);
        state.PauseTiming();
        document.undo();
        if (document.canUndo() || document.text() != text) state.SkipWithError("not one undo step");
        state.ResumeTiming();
    }
}
BENCHMARK(PerLineWrapOf10000Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
