// Waves 105 and 113, the heaviest of their families, on a server and a
// client in one process: the script's cost (the server's createWave and the
// client's frame that builds the same formation), a frame's cost with the
// formation out, and the bytes a second the server sends its client then.
// Compare with bench_waves (wave 0) within one run.
#include "WaveBenchMeasures.h"

#include <benchmark/benchmark.h>

BENCHMARK(BM_WaveScript)->Arg(105)->Arg(113)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame)->Arg(105)->Arg(113)->Unit(benchmark::kMicrosecond);
