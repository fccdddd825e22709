// Splitting and checking the words of a 1 MB English text through the
// engine's spell-check service, as a batch spell check does: words per second.
#include "app/spellservices.h"
#include "platform/spell/spellchecker.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

namespace {

// About 1 MB of English prose with markup, addresses, numbers and a few
// misspellings, as web pages hold them.
std::u16string englishText()
{
    const std::u16string paragraph =
        u"<p>The quick brown fox jumps over the lazy dog while the committee discusses its annual "
        u"report. Visitors can read the well-known guide at https://www.example.com/guide or write to "
        u"info@example.org; the 2nd edition adds forty pages &amp; several recieve new maps.</p>\n"
        u"<li>Every house has a green door, and each neighbour's garden is kept beautifully tidy.</li>\n";
    std::u16string text;
    while (text.size() * sizeof(char16_t) < 1024 * 1024) text += paragraph;
    return text;
}

void SplitAndCheckEnglish(benchmark::State& state)
{
    SpellChecker checker;
    if (checker.addMainDictionary(u"en_US") < 0) {
        state.SkipWithError("the en_US dictionary is not installed");
        return;
    }
    RegisterSpellChecker(&checker);
    const std::u16string text = englishText();
    int64_t words = 0;
    int64_t misspelt = 0;
    for (auto _ : state) {
        SpellCheckService(text.c_str(), 72);
        while (const char16_t* word = reinterpret_cast<const char16_t*>(SpellCheckService(nullptr, 32))) {
            if (!*word) break;
            ++words;
            if (!SpellCheckService(word, 1) && !SpellCheckService(word, 4)) ++misspelt;
        }
        SpellCheckService(nullptr, 16);
    }
    RegisterSpellChecker(nullptr);
    benchmark::DoNotOptimize(misspelt);
    state.counters["words/s"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(SplitAndCheckEnglish)->Unit(benchmark::kMillisecond);

// Hostile texts of 200 KB for the splitter with every ignore rule: one run of
// words without white space (an address or not), and many "<" without ">".
struct HostileText {
    const char* name;
    std::u16string unit;
};
const HostileText hostileTexts[] = {
    {"words joined by dots", u"a."},
    {"words touching digits", u"a1"},
    {"words joined by at signs", u"a@"},
    {"tags never closed", u"<a "},
};

void SplitHostileText(benchmark::State& state)
{
    const HostileText& h = hostileTexts[state.range(0)];
    state.SetLabel(h.name);
    SpellChecker checker;
    checker.setOptions(SpellChecker::IgnoreMarkup | SpellChecker::IgnoreInternet | SpellChecker::IgnoreNumbers);
    RegisterSpellChecker(&checker);
    std::u16string text;
    while (text.size() * sizeof(char16_t) < 200 * 1024) text += h.unit;
    int64_t words = 0;
    for (auto _ : state) {
        SpellCheckService(text.c_str(), 72);
        while (const char16_t* word = reinterpret_cast<const char16_t*>(SpellCheckService(nullptr, 32))) {
            if (!*word) break;
            ++words;
        }
        SpellCheckService(nullptr, 16);
    }
    RegisterSpellChecker(nullptr);
    benchmark::DoNotOptimize(words);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(SplitHostileText)->DenseRange(0, std::size(hostileTexts) - 1)->Unit(benchmark::kMillisecond);

} // namespace
