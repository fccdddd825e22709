// Statements per second of a user function: a loop of 1,000,000 passes with
// integer arithmetic and a string append.

#include "foundation/errorstorew.h"
#include "script/interpreterw.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Passes = 1000000;
// Per pass: the condition, the step and the two statements of the body.
constexpr int StatementsPerPass = 4;

void BM_LoopWithArithmeticAndAppends(benchmark::State& state)
{
    InterpreterW interpreter;
    ErrorStoreW errors;
    StrStoreExW source;
    source.setString(u"function loop() {\n"
                     u"  $n = 0; $s = '';\n"
                     u"  for ($i = 0; $i < 1000000; $i++) {\n"
                     u"    $n = $n + $i * 3 - 1;\n"
                     u"    $s += 'x';\n"
                     u"  }\n"
                     u"}\n");
    interpreter.loadFunctionsSource(errors, source);
    VariableStore result;
    for (auto _ : state) {
        interpreter.processUserFunction(result, errors, u"loop", -1, 0);
        if (errors.code) state.SkipWithError("the loop failed");
    }
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(Passes) * StatementsPerPass * state.iterations(),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoopWithArithmeticAndAppends)->Unit(benchmark::kMillisecond);

} // namespace
