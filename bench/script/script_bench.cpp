// Statements per second of a user function: a loop of 1,000,000 passes with
// integer arithmetic and a string append; text built-ins; array slots.

#include "foundation/errorstorew.h"
#include "script/interpreterw.h"

#include <benchmark/benchmark.h>

namespace {

// Loads the source and runs `name` once per benchmark pass; `counter` counts
// `perPass` of something per pass, as a rate.
void runEachPass(benchmark::State& state, const char16_t* text, const char16_t* name, const char* counter,
                 double perPass)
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
    state.counters[counter] = benchmark::Counter(perPass * state.iterations(), benchmark::Counter::kIsRate);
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
                u"loop", "statements/s", static_cast<double>(Passes) * StatementsPerPass);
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
                u"texts", "calls/s", 2.0 * Calls);
}
BENCHMARK(BM_CandidateListAndReplace)->Unit(benchmark::kMillisecond);

// Array slots per second: 100,000 appends, a copy of the whole array and a
// read of every slot; then one value in the last slot there is, copied.
void BM_ArrayAppendsCopiesAndReads(benchmark::State& state)
{
    runEachPass(state,
                u"function arrays() {\n"
                u"  $a = 0; $a.unset();\n"
                u"  for ($i = 0; $i < 100000; $i++) { $a[] = $i; }\n"
                u"  $b = $a; $n = 0;\n"
                u"  for ($i = 0; $i < 100000; $i++) { $n += $b[$i]; }\n"
                u"  $far[16777215] = 1; $c = $far; $d = $c;\n"
                u"}\n",
                u"arrays", "slots/s", 3 * 100000.0);
}
BENCHMARK(BM_ArrayAppendsCopiesAndReads)->Unit(benchmark::kMillisecond);

} // namespace
