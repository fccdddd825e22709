// Loading a user functions file whose one expression joins 100,000 quoted
// literals with "+": the tokenizer folds them into one literal at load time.

#include "foundation/errorstorew.h"
#include "script/interpreterw.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Literals = 100000;

void BM_LoadJoinedLiterals(benchmark::State& state)
{
    std::u16string text = u"function t() { return 'a'";
    for (int i = 1; i < Literals; ++i) text += u" + 'a'";
    text += u"; }";
    StrStoreExW source;
    source.setString(text.c_str());
    for (auto _ : state) {
        InterpreterW interpreter;
        ErrorStoreW errors;
        interpreter.loadFunctionsSource(errors, source);
        if (errors.code) state.SkipWithError("the load failed");
    }
    state.counters["literals/s"] =
        benchmark::Counter(static_cast<double>(Literals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadJoinedLiterals)->Unit(benchmark::kMillisecond);

} // namespace
