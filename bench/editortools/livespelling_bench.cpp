// Live spelling after an edit in the middle of a 1 MB HTML document: the
// pass that marks the misspelled words of the lines on screen, in a plain
// view (argument 0) and in one the HTML lexer colours (1), where only the
// text a reader sees is checked.
#include "editortools/livespelling.h"
#include "platform/editdoc/editdocument.h"
#include "platform/spell/spellchecker.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

namespace {

void LiveSpellingPassAfterAnEditIn1MB(benchmark::State& state)
{
    std::u16string text;
    text.reserve(1'100'000);
    while (text.size() < 1'000'000)
        text += u"<p class=\"note\">Some ordinary wrods of a paragraph with a misspeled word or two &amp; "
                u"a link to <a href=\"https://example.com/page\">the page</a>.</p>\n";
    SpellChecker checker;
    if (checker.addMainDictionary(u"en_US") < 0) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    checker.setOptions(SpellChecker::DefaultOptions | SpellChecker::LiveSpelling);
    EditDocument document;
    QsciScintilla view;
    document.attachView(&view);
    if (state.range(0)) view.setLexer(new QsciLexerHTML(&view));
    view.resize(1000, 800);
    view.show();
    LiveSpelling live(&view, checker, [] { return true; });
    document.setText(text);
    const int middle = view.lines() / 2;
    view.setFirstVisibleLine(middle);
    for (auto _ : state) {
        state.PauseTiming();
        view.insertAt(QStringLiteral("x"), middle + 2, 10);
        state.ResumeTiming();
        live.checkNow();
    }
}
BENCHMARK(LiveSpellingPassAfterAnEditIn1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
