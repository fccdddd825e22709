// The regular-expression built-ins on large texts: replaceRegEx over 1 MB with
// few and with about 100,000 matches, and matchRegEx over 10,000 subjects.

#include "foundation/errorstorew.h"
#include "script/interpreterw.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Loads the source, sets $s to the subject and runs `name` once per pass.
void runWithSubject(benchmark::State& state, const char16_t* text, const std::u16string& subject)
{
    InterpreterW interpreter;
    ErrorStoreW errors;
    StrStoreExW source;
    source.setString(text);
    interpreter.loadFunctionsSource(errors, source);
    interpreter.symbols.findOrAddSymbol(u"s")->setString(subject.c_str(), static_cast<int>(subject.size()));
    VariableStore result;
    for (auto _ : state) {
        interpreter.processUserFunction(result, errors, u"t", -1, 0);
        if (errors.code) state.SkipWithError("the function failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * static_cast<std::int64_t>(subject.size()));
}

// 1 MB of UTF-16 text made of the line.
std::u16string megabyte(const char16_t* line)
{
    std::u16string text;
    text.reserve(1 << 19);
    while (text.size() < (1u << 19)) text += line;
    return text;
}

void BM_ReplaceRegExFewMatches(benchmark::State& state)
{
    std::u16string subject = megabyte(u"abcd efgh\n");
    subject.replace(1000, 3, u"XYZ");
    subject.replace(300000, 3, u"XYZ");
    runWithSubject(state, u"function t() { return replaceRegEx($s, '([X-Z]+)', '<$1>'); }", subject);
}
BENCHMARK(BM_ReplaceRegExFewMatches)->Unit(benchmark::kMillisecond);

void BM_ReplaceRegExManyMatches(benchmark::State& state)
{
    // One match per five characters: about 105,000.
    runWithSubject(state, u"function t() { return replaceRegEx($s, '(?<=\\\\s)(c)d', '\\\\U1x'); }",
                   megabyte(u"ab cd"));
}
BENCHMARK(BM_ReplaceRegExManyMatches)->Unit(benchmark::kMillisecond);

void BM_MatchRegExTenThousandSubjects(benchmark::State& state)
{
    std::u16string text = u"function t() { $n = 0; for ($i = 0; $i < 10000; $i++) {"
                          u" $n += matchRegEx('^https?://[a-z.]+/(\\\\w+)\\\\.html$', 1, $s + $i + '.html', 'x'); } }";
    runWithSubject(state, text.c_str(), u"http://example.org/page");
}
BENCHMARK(BM_MatchRegExTenThousandSubjects)->Unit(benchmark::kMillisecond);

} // namespace
