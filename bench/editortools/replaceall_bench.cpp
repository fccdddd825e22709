// A regular-expression replace-all with substitution over a 20 MB document
// (one match in each line of about 100 characters, some 200,000 in all; past
// a few hundred matches the replacements go in as one edit), as one undo step:
// the search over the UTF-16 text and the edits on the view.
#include "editortools/editorsearch.h"
#include "editortools/textsearch.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

namespace {

std::u16string twentyMegabytes()
{
    std::u16string text;
    const std::u16string filler(80, u'.');
    text.reserve(20'000'000);
    for (int i = 0; text.size() < 20'000'000; ++i)
        text += u"<td class=\"c" + std::u16string(1, u'0' + i % 10) + u"\">" + filler + u"</td>\n";
    return text;
}

void RegexReplaceAllIn20MB(benchmark::State& state)
{
    const std::u16string text = twentyMegabytes();
    EditDocument document;
    QsciScintilla view;
    document.attachView(&view);
    EditorSearch search;
    SearchArguments arguments;
    arguments.searchText = u"<td class=\"c(\\d)\">";
    arguments.replaceText = u"<td data-n=\"$1\">";
    arguments.options = SearchOption::RegularExpression | SearchOption::RegexSubstitution;
    arguments.start = SearchFromTextStart;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        document.setText(text);
        document.clearUndoHistory();
        state.ResumeTiming();
        replaced = search.replaceAll(&view, arguments, ReplaceWholeText).replaced;
        state.PauseTiming();
        document.undo();
        if (document.canUndo() || document.text() != text) state.SkipWithError("not one undo step");
        state.ResumeTiming();
    }
    state.counters["replacements"] = replaced;
}
BENCHMARK(RegexReplaceAllIn20MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
