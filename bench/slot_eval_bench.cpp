// Spin evaluation speed: spins evaluated per second on the 92 set at 50 lines.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"

namespace {

// Holds what the spin benchmarks share: the paytable copy, the evaluator set up from it, and stop
// positions drawn in advance so that random number generation stays out of the timed loops.
struct EvalFixture {
    sMobPaytableData table = g_sLS_Paytable;
    CMobWinEvaluator ev;
    std::vector<std::array<int32_t, 5>> stops;

    EvalFixture() {
        ev.Init(&table, LS_NUM_REELS, LS_NUM_ROWS, g_nLineSymbolIntersection, LS_NUM_PAYLINES);
        // The fixed seed gives the same stops on every run, so timings compare like with like.
        std::mt19937 rng(42);
        // 16384 entries. The size must stay a power of two, because the benchmarks wrap their
        // index with a mask of size - 1.
        stops.resize(1 << 14);
        for (auto& s : stops)
            for (int r = 0; r < 5; ++r)
                s[static_cast<size_t>(r)] =
                    static_cast<int32_t>(rng() % static_cast<uint32_t>(g_sLS_ReelSet92.nReelLength[r]));
    }
};

// Built on the first call and then shared. Each benchmark calls it before its loop, so the set-up
// is not timed.
EvalFixture& Fixture() {
    static EvalFixture f;
    return f;
}

// Grid fill and evaluation, totals only.
void BM_EvaluateSpinTotals(benchmark::State& state) {
    EvalFixture& f = Fixture();
    sMobEvalParams p;
    p.nNumLines = static_cast<int>(state.range(0));
    p.nCreditsPerLine = 1;
    size_t i = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        MobSymbolGrid g;
        MobFillSymbolGrid(g_sLS_ReelSet92.nStrip, g_sLS_ReelSet92.nReelLength, 5, 3, f.stops[i].data(), g);
        // Wraps without a division: after 16383, 16384 & 16383 gives 0.
        i = (i + 1) & (f.stops.size() - 1);
        const sMobSpinResult r = f.ev.Evaluate(g, p, nullptr, nullptr);
        // Adding up the credits and exposing the sum keeps the compiler from dropping an
        // evaluation whose result is otherwise unused.
        sum += r.TotalCredits();
        benchmark::DoNotOptimize(sum);
    }
    // One iteration is one spin, so items per second are spins per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EvaluateSpinTotals)->Arg(50)->Arg(15);

// The scene's call: line-win and scatter records written, hit counters counted.
void BM_EvaluateSpinRecords(benchmark::State& state) {
    EvalFixture& f = Fixture();
    sMobEvalParams p;
    p.nNumLines = 50;
    p.nCreditsPerLine = 1;
    p.bCounting = true;
    // The record buffers are static and reused by every spin, so the loop allocates nothing for
    // them.
    static sMobLineWinInfo lines[MOB_MAX_LINE_WINS];
    static sMobScatterWinInfo scatter;
    size_t i = 0;
    for (auto _ : state) {
        MobSymbolGrid g;
        MobFillSymbolGrid(g_sLS_ReelSet92.nStrip, g_sLS_ReelSet92.nReelLength, 5, 3, f.stops[i].data(), g);
        i = (i + 1) & (f.stops.size() - 1);
        benchmark::DoNotOptimize(f.ev.Evaluate(g, p, lines, &scatter));
        // Forces the compiler to treat the records written through the pointers as read, so those
        // writes stay in the measured work.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EvaluateSpinRecords);

// Rule-by-rule reference: every line through the plain rules (wild reel mask forces it).
void BM_EvaluateSpinPlainRules(benchmark::State& state) {
    EvalFixture& f = Fixture();
    sMobEvalParams p;
    p.nNumLines = 50;
    p.nCreditsPerLine = 1;
    // The value is 64, while the grid's reels 0 to 4 have bits 1 to 16, so the mask is non-zero
    // yet matches none of them.
    p.nWildReelMask = 1u << 6;  // a reel this machine does not have: same wins, plain path
    size_t i = 0;
    for (auto _ : state) {
        MobSymbolGrid g;
        MobFillSymbolGrid(g_sLS_ReelSet92.nStrip, g_sLS_ReelSet92.nReelLength, 5, 3, f.stops[i].data(), g);
        i = (i + 1) & (f.stops.size() - 1);
        benchmark::DoNotOptimize(f.ev.Evaluate(g, p, nullptr, nullptr));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EvaluateSpinPlainRules);

// Building the lookup tables once for the paytable.
void BM_EvaluatorInit(benchmark::State& state) {
    sMobPaytableData table = g_sLS_Paytable;
    for (auto _ : state) {
        // A new evaluator each time, so no iteration finds tables left by the one before; its
        // construction and destruction are timed too.
        CMobWinEvaluator ev;
        benchmark::DoNotOptimize(ev.Init(&table, 5, 3, g_nLineSymbolIntersection, 50));
    }
}
BENCHMARK(BM_EvaluatorInit)->Unit(benchmark::kMillisecond);

}  // namespace
