// torvane-math: the machine's PAR sheet, exact over every stop combination of
// each reel set, or simulated through the game's evaluation.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"
#include "tools/math/par/Report.h"
#include "tools/math/par/Sheet.h"
#include "tools/math/par/Simulate.h"

// The exact sheets are computed on every run, even when --simulate is given, because the simulated
// text report is printed against them. Setup goes from model to evaluator to one machine per RTP
// label, and each stage that fails prints one message to stderr and returns 1.
int main(int argc, char** argv) {
    CLI::App app{"Torvane Tokens PAR sheet: exact returns of each reel set, or a simulation"};
    std::vector<int> rtps;
    int lines = LS_NUM_PAYLINES;
    bool json = false;
    uint64_t simulate = 0;
    uint64_t seed = 1;
    int threads = 2;
    app.add_option("--rtp", rtps, "reel sets by RTP label (92 94 95 96 97 98); all by default");
    app.add_option("--lines", lines, "played lines")->check(CLI::Range(1, LS_NUM_PAYLINES));
    app.add_flag("--json", json, "print the sheets as a JSON array (timing goes to stderr)");
    app.add_option("--simulate", simulate, "play this many paid spins instead of enumerating");
    app.add_option("--seed", seed, "seed of the simulation");
    app.add_option("--threads", threads, "worker threads")->check(CLI::Range(1, 64));
    CLI11_PARSE(app, argc, argv);

    CLSMathModel model;
    CMobWinEvaluator evaluator;
    // The evaluator must be set up from this model's own paytable, since MakeMachine compares the
    // two pointers and refuses a machine when they differ.
    if (!evaluator.Init(model.GetPaytableData(), LS_NUM_REELS, LS_NUM_ROWS, g_nLineSymbolIntersection,
                        LS_NUM_PAYLINES)) {
        std::fprintf(stderr, "torvane-math: the evaluator cannot serve this paytable\n");
        return 1;
    }
    // Without --rtp the labels come from the model itself, in index order, so the sheets appear in
    // that order.
    if (rtps.empty())
        for (int i = 0; i < model.GetNumReelSets(); ++i) rtps.push_back(model.GetReelDataByIndex(i)->nRTP);

    // The vector gets its full size here and is not resized later, which keeps the pointers
    // collected in ptrs valid.
    std::vector<par::Machine> machines(rtps.size());
    std::string err;
    for (size_t i = 0; i < rtps.size(); ++i) {
        if (!par::MakeMachine(model, rtps[i], lines, g_nLineSymbolIntersection, LS_NUM_PAYLINES, evaluator,
                              &machines[i], &err)) {
            std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
            return 1;
        }
    }
    std::vector<const par::Machine*> ptrs;
    for (const auto& m : machines) ptrs.push_back(&m);
    const sMobPaytableData& pt = *model.GetPaytableData();
    // Symbol ids start at 1 while the info table starts at 0, so symbol 3 reads entry 2. An id
    // outside the table, or one without a name, is shown as its number.
    auto name = [](int s) -> std::string {
        if (s >= 1 && s <= LS_NUM_SYMBOL_SLOTS && g_sTT_SymbolInfo[s - 1].pName)
            return g_sTT_SymbolInfo[s - 1].pName;
        return std::to_string(s);
    };

    std::vector<par::Sheet> exact;
    if (!par::ComputeExact(ptrs, threads, &exact, &err)) {
        std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
        return 1;
    }
    // With --json the timing line moves to stderr, so stdout carries nothing but the array and can
    // be piped to a parser.
    FILE* timing = json ? stderr : stdout;
    if (simulate == 0) {
        if (json) {
            std::fputs(par::FormatJson(exact, pt, name).c_str(), stdout);
        } else {
            for (const auto& s : exact) std::printf("%s\n", par::FormatText(s, pt, name).c_str());
        }
        std::fprintf(timing,
                     "timing: exact sheet of %zu reel set(s) at %d lines in %.3f s wall, %d thread(s)\n",
                     exact.size(), lines, exact.empty() ? 0.0 : exact.front().seconds, threads);
        return 0;
    }

    // The rules are built once from all the machines and then shared by each simulation below.
    par::Rules rules;
    if (!rules.Build(ptrs, &err)) {
        std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
        return 1;
    }
    par::SimOptions opt;
    opt.spins = simulate;
    opt.seed = seed;
    opt.threads = threads;
    std::vector<par::Sheet> sims;
    double seconds = 0;
    for (size_t i = 0; i < machines.size(); ++i) {
        par::Sheet s;
        if (!par::Simulate(machines[i], rules, opt, &s, &err)) {
            std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
            return 1;
        }
        // Simulations run one after another, so their times add up to match the combined spin
        // count used for the rate.
        seconds += s.seconds;
        // Text sheets are printed as each simulation ends, next to the exact sheet of the same
        // index. JSON has to wait for the loop to finish, because it is written as one array.
        if (!json) std::printf("%s\n", par::FormatText(s, pt, name, &exact[i]).c_str());
        sims.push_back(s);
    }
    if (json) std::fputs(par::FormatJson(sims, pt, name).c_str(), stdout);
    // The rate divides all spins by time and by threads: 10,000,000 spins on each of 6 sets in 3 s
    // with 2 threads gives 60,000,000 / 3 / 2, or 10 million per thread.
    const double total = static_cast<double>(simulate) * static_cast<double>(sims.size());
    const int used = sims.empty() ? threads : sims.front().threads;
    std::fprintf(
        timing,
        "timing: %.0f paid spins (seed %llu) in %.3f s wall, %d thread(s), %.2f million paid spins/s per "
        "thread\n",
        total, static_cast<unsigned long long>(seed), seconds, used,
        seconds > 0 ? total / seconds / used / 1e6 : 0.0);
    return 0;
}
