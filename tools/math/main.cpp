// torvane-math: the machine's PAR sheet, exact over every stop combination of
// each reel set, or simulated through the game's evaluation.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"
#include "tools/math/game/GameSim.h"
#include "tools/math/par/Report.h"
#include "tools/math/par/Sheet.h"
#include "tools/math/par/Simulate.h"

// Runs one of three jobs on the parsed options: the full game, the exact sheets, or the exact
// sheets followed by a simulation. The game branch returns early. The other two share the
// evaluator, the machines and the exact sheets, and any step that fails puts the exit status at 1.
int main(int argc, char** argv) {
    CLI::App app{"Torvane Tokens PAR sheet: exact returns of each reel set, or a simulation"};
    std::vector<int> rtps;
    std::vector<int> lineCounts;
    bool json = false;
    std::string csvFile, htmlFile;
    uint64_t simulate = 0;
    uint64_t seed = 1;
    int threads = 2;
    app.add_option("--rtp", rtps, "reel sets by RTP label (92 94 95 96 97 98); all by default");
    app.add_option("--lines", lineCounts, "played lines, one or more counts (50 by default)")
        ->check(CLI::Range(1, LS_NUM_PAYLINES));
    app.add_flag("--json", json, "print the sheets as a JSON array (timing goes to stderr)");
    app.add_option("--csv", csvFile, "write the sheets as CSV tables for a spreadsheet to this file");
    app.add_option("--html", htmlFile,
                   "write the sheets as one self-contained HTML page with plots to this file");
    app.add_option("--simulate", simulate, "play this many paid spins instead of enumerating");
    app.add_option("--seed", seed, "seed of the simulation");
    app.add_option("--threads", threads, "worker threads")->check(CLI::Range(1, 64));
    bool game = false;
    uint64_t gameSpins = 1000000;
    int jobs = 1;
    app.add_flag(
        "--game", game,
        "play the whole game through the machine session (with --spins, --seed, --lines, --jobs, --rtp, "
        "--boosters) and set its return by source beside the exact sheet; the automatic player spins every "
        "level-up's wheel and takes its prize, doubles up every tenth paid win once on red and keeps its "
        "bet");
    // The bounds are uint64_t because 1 << 40 does not fit in an int.
    app.add_option("--spins", gameSpins, "paid spins of --game")
        ->check(CLI::Range(uint64_t{1}, uint64_t{1} << 40));
    app.add_option("--jobs", jobs, "processes of --game, each with its own game")->check(CLI::Range(1, 256));
    std::string boosters = "on";
    app.add_option("--boosters", boosters,
                   "--game: on, the automatic player uses each booster a level-up awards at once, on double "
                   "winnings; off, it keeps them (the machine the exact sheet prices)")
        ->check(CLI::IsMember({"on", "off"}));
    // Returns from main on --help or a bad option, so the code below sees only values that passed
    // their checks.
    CLI11_PARSE(app, argc, argv);
    CLSMathModel model;
    const sMobPaytableData& pt = *model.GetPaytableData();
    // Symbols count from 1 and the table from 0, so symbol 1 reads entry 0. A number outside the
    // table, or an entry without a name, prints as the number itself.
    auto name = [](int s) -> std::string {
        if (s >= 1 && s <= LS_NUM_SYMBOL_SLOTS && g_sTT_SymbolInfo[s - 1].pName)
            return g_sTT_SymbolInfo[s - 1].pName;
        return std::to_string(s);
    };
    if (game) {
        gamesim::Options options;
        options.spins = gameSpins;
        options.seed = seed;
        options.jobs = jobs;
        options.boosters = boosters == "on";
        // The game plays one reel set at one line count, so only the first value of each list is
        // used: --rtp 94 96 plays 94.
        options.rtp = rtps.empty() ? 92 : rtps.front();
        options.lines = lineCounts.empty() ? LS_NUM_PAYLINES : lineCounts.front();
        return gamesim::Main(options, threads, json, csvFile, htmlFile, &pt, name);
    }

    CMobWinEvaluator evaluator;
    if (!evaluator.Init(model.GetPaytableData(), LS_NUM_REELS, LS_NUM_ROWS, g_nLineSymbolIntersection,
                        LS_NUM_PAYLINES)) {
        std::fprintf(stderr, "torvane-math: the evaluator cannot serve this paytable\n");
        return 1;
    }
    // The defaults must be in place before the machines are sized, since the sheet count is the
    // product of both lists.
    if (rtps.empty())
        for (int i = 0; i < model.GetNumReelSets(); ++i) rtps.push_back(model.GetReelDataByIndex(i)->nRTP);
    if (lineCounts.empty()) lineCounts.push_back(LS_NUM_PAYLINES);

    // Sized once and filled in place; ptrs later holds addresses of these elements, so the vector
    // must not grow afterwards.
    std::vector<par::Machine> machines(rtps.size() * lineCounts.size());
    std::string err;
    for (size_t l = 0; l < lineCounts.size(); ++l) {
        for (size_t i = 0; i < rtps.size(); ++i) {
            // Machines lie grouped by line count, then reel set: with 6 reel sets, the first one
            // at the second line count is element 6.
            if (!par::MakeMachine(model, rtps[i], lineCounts[l], g_nLineSymbolIntersection, LS_NUM_PAYLINES,
                                  evaluator, &machines[l * rtps.size() + i], &err)) {
                std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
                return 1;
            }
        }
    }
    std::vector<const par::Machine*> ptrs;
    for (const auto& m : machines) ptrs.push_back(&m);
    const bool toFiles = !csvFile.empty() || !htmlFile.empty();
    // Under --json stdout is kept for the JSON, so the messages about written files get stderr.
    auto write = [&](const std::string& file, const std::string& text) {
        return par::WriteReportFile(file, text, json ? stderr : stdout);
    };
    // The CSV gets exact and simulated sheets in one list, exact first, while the HTML gets them
    // apart. A file name left empty counts as success, and a CSV that fails stops the HTML from
    // being written.
    auto writeFiles = [&](const std::vector<par::Sheet>& exactSheets,
                          const std::vector<par::Sheet>& simSheets) {
        std::vector<par::Sheet> all = exactSheets;
        all.insert(all.end(), simSheets.begin(), simSheets.end());
        const std::string note =
            simSheets.empty() ? ""
                              : "Simulated: " + std::to_string(simulate) + " paid spins per reel set, seed " +
                                    std::to_string(seed) + ", through the same evaluation.";
        return (csvFile.empty() || write(csvFile, par::FormatCsv(all, pt, name))) &&
               (htmlFile.empty() ||
                write(htmlFile, par::FormatHtml(exactSheets, &simSheets, pt, name, note)));
    };

    std::vector<par::Sheet> exact;
    // Computed even with --simulate, because the simulated sheets are shown against the exact
    // ones.
    if (!par::ComputeExact(ptrs, threads, &exact, &err)) {
        std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
        return 1;
    }
    FILE* timing = json ? stderr : stdout;
    std::string linesText;
    for (int n : lineCounts) linesText += (linesText.empty() ? "" : ", ") + std::to_string(n);
    // Zero is also the default, so --simulate 0 gives the plain exact sheets.
    if (simulate == 0) {
        // Output files take the place of the printed sheets; with them --json only moves messages
        // and timing to stderr.
        if (toFiles) {
            if (!writeFiles(exact, {})) return 1;
        } else if (json) {
            std::fputs(par::FormatJson(exact, pt, name).c_str(), stdout);
        } else {
            for (const auto& s : exact) std::printf("%s\n", par::FormatText(s, pt, name).c_str());
        }
        std::fprintf(timing,
                     "timing: exact sheet of %zu reel set(s) at %s lines in %.3f s wall, %d thread(s)\n",
                     exact.size(), linesText.c_str(), exact.empty() ? 0.0 : exact.front().seconds, threads);
        return 0;
    }

    par::Rules rules;
    // Built once from all the machines and then shared by every Simulate call below.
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
    // Each machine plays the full number of spins from the same seed. Sheet i is set beside
    // exact[i], so both lists must keep the order of machines.
    for (size_t i = 0; i < machines.size(); ++i) {
        par::Sheet s;
        if (!par::Simulate(machines[i], rules, opt, &s, &err)) {
            std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
            return 1;
        }
        seconds += s.seconds;
        // Text can be printed as each machine finishes; files and the JSON array need all the
        // sheets and wait until after the loop.
        if (!json && !toFiles) std::printf("%s\n", par::FormatText(s, pt, name, &exact[i]).c_str());
        sims.push_back(s);
    }
    if (toFiles) {
        if (!writeFiles(exact, sims)) return 1;
    } else if (json) {
        // The JSON of a simulation holds the simulated sheets only.
        std::fputs(par::FormatJson(sims, pt, name).c_str(), stdout);
    }
    // A million spins on 6 machines makes 6,000,000 here.
    const double total = static_cast<double>(simulate) * static_cast<double>(sims.size());
    const int used = sims.empty() ? threads : sims.front().threads;
    // The rate is per thread: 6,000,000 spins in 3 s on 2 threads print as 1.00. A run with no
    // measured time prints 0 instead of dividing by it.
    std::fprintf(
        timing,
        "timing: %.0f paid spins (seed %llu) in %.3f s wall, %d thread(s), %.2f million paid spins/s per "
        "thread\n",
        total, static_cast<unsigned long long>(seed), seconds, used,
        seconds > 0 ? total / seconds / used / 1e6 : 0.0);
    return 0;
}
