/*
 * Times format building one log line from two wide strings and an integer.
 */
#include "engine/core/SystemUtils.h"

#include <benchmark/benchmark.h>

static void BM_FormatLogLine(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(format(L"%s(): %s %d", L"Ovx::frame", L"Started.", 42));
}
BENCHMARK(BM_FormatLogLine);
