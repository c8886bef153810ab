#include "BenchSupport.h"
#include "RunningProcessor.h"

#include <benchmark/benchmark.h>

// Block 256 at 1x and 8x. realtime_x is seconds of audio per second of processor time.
static void BM_ProcessBlockStereo48k (benchmark::State& state)
{
    constexpr int blockSize = 256;
    RunningProcessor running ((int) state.range (0), blockSize);
    for (auto _ : state)
        running.processOneBlock();
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / RunningProcessor::rate,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ProcessBlockStereo48k)->Arg (0)->Arg (3)->ArgName ("factorIndex");

// 32-sample blocks at 1x: the block time at each position of the cabinet's late engine cycle
// (512 samples at 48 kHz) against the mean, as a host at a small buffer sees it.
static void BM_ProcessBlockPositions48k (benchmark::State& state)
{
    constexpr int blockSize = 32;
    RunningProcessor running (0, blockSize);
    timeCyclePositions (state, 512 / blockSize, [&] { running.processOneBlock(); });
}
BENCHMARK (BM_ProcessBlockPositions48k);
