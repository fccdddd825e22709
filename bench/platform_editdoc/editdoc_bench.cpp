// The edit document under load: a 20 MB HTML document loaded and coloured by
// the HTML lexer; a 5 MB page with one 1 MB line opened in a shown view and
// scrolled through, coloured up to the longest line to parse; and 100,000
// named markers kept in step with edits in front of them. Peak memory is
// reported as the process's high-water mark.
#include "foundation/numberformat.h"
#include "platform/editdoc/editdocument.h"
#include "bench/support/peakmemory.h"

#include <Qsci/qsciscintilla.h>


#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

std::u16string htmlText(std::size_t bytes)
{
    const std::u16string block =
        u"<div class=\"row\"><p id=\"p\">Some <b>bold</b> text &amp; an <a href=\"x.html\">anchor</a></p>"
        u"<!-- comment --><script>var x = 1;</script></div>\n";
    std::u16string text = u"<!DOCTYPE html>\n<html><body>\n";
    text.reserve(bytes + block.size());
    while (text.size() < bytes) text += block;
    return text + u"</body></html>\n";
}

void addSchemes(EditDocument& doc)
{
    EditScheme* syntax = doc.syntaxSchemes().add(u"HTML");
    syntax->lexer = u"HTML";
    doc.colourSchemes().add(u"default");
    doc.activateSchemes(u"default", u"HTML");
}

void BM_LoadAndStyleHtml(benchmark::State& state)
{
    const std::u16string text = htmlText(20u << 20);
    for (auto _ : state) {
        EditDocument doc;
        addSchemes(doc);
        QsciScintilla view;
        doc.attachView(&view);
        doc.setText(text);
        view.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        benchmark::DoNotOptimize(view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    }
    state.counters["peak_kB"] = peakMemoryKb();
}
BENCHMARK(BM_LoadAndStyleHtml)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening paints the page's top, where the long line is; scrolling then
// paints ten places down to the end, and back to the long line's tail.
void BM_OpenAndScrollOneMegabyteLine(benchmark::State& state)
{
    std::u16string longLine;
    while (longLine.size() < (1u << 20)) longLine += u"<span class=\"c\">minified</span>";
    const std::u16string rest = htmlText(4u << 20);
    const std::u16string text = u"<html><body>\n" + longLine + u"\n" + rest;
    for (auto _ : state) {
        EditDocument doc;
        addSchemes(doc);
        doc.setMaxLineLengthToParse(2000);
        QsciScintilla view;
        view.resize(1000, 800);
        view.show();
        doc.attachView(&view);
        doc.setText(text);
        view.viewport()->repaint();
        const long lines = view.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
        for (long place = 1; place <= 10; ++place) {
            view.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(lines * place / 10));
            view.viewport()->repaint();
        }
        view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(
            view.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1UL)));
        view.viewport()->repaint();
        benchmark::DoNotOptimize(view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    }
    state.counters["peak_kB"] = peakMemoryKb();
}
BENCHMARK(BM_OpenAndScrollOneMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EditInFrontOfMarkers(benchmark::State& state)
{
    const std::u16string text = htmlText(4u << 20);
    for (auto _ : state) {
        state.PauseTiming();
        EditDocument doc;
        doc.setText(text);
        EditMarkerSet* set = doc.createMarkerSet();
        const int length = doc.length();
        state.ResumeTiming();
        // In text order, as the messages of a result come.
        const int step = (length - 1000) / 100000;
        for (int i = 0; i < 100000; ++i) set->add(u"mark" + formatInt(i), 1000 + i * step, nullptr);
        for (int i = 0; i < 1000; ++i) {
            doc.insertText(i, u"<i>x</i>");
            doc.deleteText(i + 2, 4);
        }
        benchmark::DoNotOptimize(set->find(u"mark99999")->offset());
    }
    state.counters["peak_kB"] = peakMemoryKb();
}
BENCHMARK(BM_EditInFrontOfMarkers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
