// Statements per second of a user function: a loop of 1,000,000 passes with
// integer arithmetic and a string append.

#include "foundation/errorstorew.h"
#include "script/interpreterw.h"

#include <benchmark/benchmark.h>

namespace {

// Loads the source and runs `name` once per benchmark pass.
void runEachPass(benchmark::State& state, const char16_t* text, const char16_t* name)
{
    InterpreterW interpreter;
    ErrorStoreW errors;
    StrStoreExW source;
    source.setString(text);
    interpreter.loadFunctionsSource(errors, source);
    VariableStore result;
    for (auto _ : state) {
        interpreter.processUserFunction(result, errors, name, -1, 0);
        if (errors.code) state.SkipWithError("the function failed");
    }
}

constexpr int Passes = 1000000;
// Per pass: the condition, the step and the two statements of the body.
constexpr int StatementsPerPass = 4;

void BM_LoopWithArithmeticAndAppends(benchmark::State& state)
{
    runEachPass(state,
                u"function loop() {\n"
                u"  $n = 0; $s = '';\n"
                u"  for ($i = 0; $i < 1000000; $i++) {\n"
                u"    $n = $n + $i * 3 - 1;\n"
                u"    $s += 'x';\n"
                u"  }\n"
                u"}\n",
                u"loop");
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(Passes) * StatementsPerPass * state.iterations(),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoopWithArithmeticAndAppends)->Unit(benchmark::kMillisecond);

// Text built-in calls per second: a candidate list of quoted candidates and a
// replacement ignoring case, 100,000 times each.
void BM_CandidateListAndReplace(benchmark::State& state)
{
    constexpr int Calls = 100000;
    runEachPass(state,
                u"function texts() {\n"
                u"  $n = 0;\n"
                u"  for ($i = 0; $i < 100000; $i++) {\n"
                u"    $n += endsWithNoCase('Index.HTML', '.php', '.asp', '.htm', '.html');\n"
                u"    $s = replaceStringNoCase('Some TEXT with text in it', 'text', 'words');\n"
                u"  }\n"
                u"}\n",
                u"texts");
    state.counters["calls/s"] =
        benchmark::Counter(2.0 * Calls * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CandidateListAndReplace)->Unit(benchmark::kMillisecond);

} // namespace
