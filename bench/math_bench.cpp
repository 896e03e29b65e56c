// Speed of the PAR sheet: the exact sheet of every reel set, and simulated
// paid spins per second per thread.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"
#include "tools/math/par/Sheet.h"
#include "tools/math/par/Simulate.h"

namespace {

// The evaluator has to be initialised from the model's paytable before the loop, because each
// machine is made from the model and the evaluator together.
struct Setup {
    CLSMathModel model;
    CMobWinEvaluator evaluator;
    std::vector<par::Machine> machines;
    explicit Setup(int lines) {
        evaluator.Init(model.GetPaytableData(), LS_NUM_REELS, LS_NUM_ROWS, g_nLineSymbolIntersection,
                       LS_NUM_PAYLINES);
        for (int i = 0; i < model.GetNumReelSets(); ++i) {
            par::Machine m;
            std::string err;
            // A reel set that MakeMachine rejects is left out and its message dropped, so machines
            // can hold fewer entries than GetNumReelSets().
            if (par::MakeMachine(model, model.GetReelDataByIndex(i)->nRTP, lines, g_nLineSymbolIntersection,
                                 LS_NUM_PAYLINES, evaluator, &m, &err))
                machines.push_back(std::move(m));
        }
    }
    // The pointers lead into the machines vector, so they hold only while this Setup lives and the
    // vector is not changed.
    std::vector<const par::Machine*> Pointers() const {
        std::vector<const par::Machine*> p;
        for (const auto& m : machines) p.push_back(&m);
        return p;
    }
};

// All six reel sets, exact, with state.range(0) threads (lines in range(1)).
void BM_ExactSheetAllReelSets(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(1)));
    const auto ptrs = s.Pointers();
    for (auto _ : state) {
        std::vector<par::Sheet> out;
        std::string err;
        if (!par::ComputeExact(ptrs, static_cast<int>(state.range(0)), &out, &err))
            state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the machines that were built, not the sets the model lists.
    state.SetLabel(std::to_string(ptrs.size()) + " reel sets");
}
// Each pair is threads, then lines: {2, 15} is two threads at 15 lines. Wall time is used because
// the main thread's CPU time would miss work done on other threads.
BENCHMARK(BM_ExactSheetAllReelSets)
    ->Args({2, 50})
    ->Args({1, 50})
    ->Args({2, 15})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Paid spins of the 92 set at 50 lines on one thread, features included.
void BM_SimulatedPaidSpins(benchmark::State& state) {
    Setup s(50);
    par::Rules rules;
    std::string err;
    const par::Machine& m = s.machines.front();
    if (!rules.Build({&m}, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    par::SimOptions opt;
    opt.spins = 2000000;
    opt.threads = 1;
    // Every iteration gets the next seed (1, 2, 3, ...), so iterations differ from each other
    // while a repeated run starts from the same sequence.
    uint64_t seed = 1;
    for (auto _ : state) {
        opt.seed = seed++;
        par::Sheet sh;
        par::Simulate(m, rules, opt, &sh, &err);
        benchmark::DoNotOptimize(sh.fig[0].value);
    }
    // Makes items per second read as spins per second: 3 iterations count as 6,000,000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(opt.spins));
}
BENCHMARK(BM_SimulatedPaidSpins)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
