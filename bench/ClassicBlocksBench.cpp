// Waves 25 (48 riders of one closed 24-knot path in the mixed style) and 80
// (nine anchors, 24 slot queues, the columns swooping in turn) on a server
// and a client in one process: the script's cost (the server's createWave
// and the client's frame that builds the same formation), a frame's cost
// with the formation out, and the bytes a second the server sends its
// client then.
// Compare with bench_waves (wave 0) within one run.
#include "WaveBenchMeasures.h"

#include <benchmark/benchmark.h>

BENCHMARK(BM_WaveScript)->Arg(25)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame)->Arg(25)->Arg(80)->Unit(benchmark::kMicrosecond);
