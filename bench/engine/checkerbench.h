#pragma once
// What the checker benchmarks share: the engine loaded once, files read as
// lines, and a job of one kind run over the same lines in every iteration.

#include "tests/engine/engineloader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

struct BenchText {
    std::vector<std::u16string> lines;
    std::size_t bytes = 0;   // UTF-8 bytes read
};

EngineEntryPoints& benchEngine();
// Appends the lines of a UTF-8 file.
void appendFileLines(const std::string& path, BenchText& text);
// Runs a job of `kind` over the lines in each iteration; bytes per second.
void runCheckerJobs(benchmark::State& state, int32_t kind, const BenchText& text);
