// The full-game simulator: paid spins through the machine session, on one job and on several.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/math/game/GameSim.h"

namespace {

// Paid spins of the game (the 92 set at 50 lines, free spins and pick bonuses played) in
// state.range(0) jobs; items are paid spins.
void BM_GameSession(benchmark::State& state) {
    gamesim::Options options;
    options.jobs = static_cast<int>(state.range(0));
    options.spins = 500000 * static_cast<uint64_t>(options.jobs);
    uint64_t seed = 1;
    for (auto _ : state) {
        options.seed = seed;
        seed += static_cast<uint64_t>(options.jobs);
        gamesim::Result result;
        std::string err;
        if (!gamesim::Run(options, &result, &err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.sums.sum[gamesim::kTotal]);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(options.spins));
}
BENCHMARK(BM_GameSession)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
