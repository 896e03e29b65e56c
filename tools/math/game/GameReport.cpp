// torvane-math --game: the simulated game's return by source beside the exact sheet.
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "slot/LSMachineData.h"
#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"
#include "tools/math/game/GameSim.h"
#include "tools/math/par/Sheet.h"

namespace gamesim {

namespace {

// The sheet's figure for each simulated source (kNumFigures: the sheet does not price it). The
// double-up's guesses on colour are a fair game, which returns 0 in the long run.
constexpr par::FigureId kSheetFigure[kNumSources] = {
    par::kLineReturn, par::kScatterReturn, par::kBonusReturn, par::kFreeSpinsReturn, par::kJackpotReturn,
    par::kNumFigures, par::kNumFigures,    par::kNumFigures,  par::kTotalReturn,     par::kNumFigures};
// Tells whether a source has an exact value to compare with, in the same order as kSheetFigure and
// kSourceNames; a new source needs an entry in each. The double-up is marked true although it has
// no figure, because its exact value is known to be 0; the level wheel, the full total and the
// booster share are not compared.
constexpr bool kPriced[kNumSources] = {true, true, true, true, true, true, false, false, true, false};

// The automatic player's choices, as the report states them.
std::string Policy(const Options& options) {
    // The text goes into the report files, the JSON and the printed table alike. It describes
    // rules that are coded in GameSim.cpp, such as the bet per line and every tenth win, so a
    // change there needs one here.
    return std::string("every feature on; the bet stays at 1.00 a line on the lines chosen (the level's "
                       "limits and the level-up's max bet are not played); every tenth paid win that "
                       "starts no free spins is doubled up once on red; pick-bonus pots in order; each "
                       "level-up's wheel is spun and its prize taken whole; ") +
           (options.boosters ? "a booster a level-up awards is used at once, on double winnings (line, "
                               "scatter, pick bonus and free spins include its doubling, booster_share "
                               "tells how much)"
                             : "boosters are kept, never used (--boosters off: the sheet's machine)") +
           "; each job starts a new player at level 1";
}

}  // namespace

// Works out the exact sheet, runs the simulation for the same reel set and lines, and puts the two
// side by side. The optional files are written first, then JSON or a table goes to stdout. Returns
// 1 when a calculation or a file fails; a large gap between simulated and exact is only shown and
// does not change the result.
int Main(const Options& options, int threads, bool json, const std::string& csvFile,
         const std::string& htmlFile, const sMobPaytableData* pt, const par::SymbolNamer& symbolName) {
    std::string err;
    par::Sheet sheet;
    // Done before the long simulation, so a reel set or line count the sheet cannot price ends the
    // run early. threads is for this step only; the simulation takes its number of jobs from
    // options.
    if (!par::ComputeExactSheet(options.rtp, options.lines, threads, &sheet, &err)) {
        std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
        return 1;
    }
    Result result;
    if (!Run(options, &result, &err)) {
        std::fprintf(stderr, "torvane-math: %s\n", err.c_str());
        return 1;
    }
    const double spins = static_cast<double>(result.sums.spins);
    // A run too short to measure gives a rate of 0 instead of a division by zero.
    const double rate = result.seconds > 0 ? spins / result.seconds : 0.0;
    // The sheet's value as a share of the bet, or 0 for a source with no figure. That 0 is a true
    // expectation for the double-up and a mere filler for the others, so kPriced has to be asked
    // before it is shown.
    auto exact = [&](int s) {
        return kSheetFigure[s] == par::kNumFigures ? 0.0 : sheet.fig[kSheetFigure[s]].value;
    };
    // How many standard errors the simulated mean lies from the exact value: a mean of 0.92
    // against 0.90 with an error of 0.01 gives 2. It is 0 for a source that is not compared, and
    // also when the error is 0, as for a source that paid nothing in the whole run.
    auto z = [&](int s) {
        const double se = result.StandardError(s);
        return kPriced[s] && se > 0 ? (result.Mean(s) - exact(s)) / se : 0.0;
    };
    if (!csvFile.empty() || !htmlFile.empty()) {
        // Both file formats name the symbols and show the paytable; the JSON and the table need
        // neither, so the two may be left out when no file is asked for.
        if (!pt || !symbolName) {
            std::fprintf(stderr, "torvane-math: the report needs the paytable\n");
            return 1;
        }
        par::GameRun run;
        run.rtp = options.rtp;
        run.lines = options.lines;
        run.summary = "Game simulator: " + par::Grouped(spins) + " paid spins (" +
                      par::Grouped(static_cast<double>(result.sums.freeSpins)) + " free spins), seed " +
                      std::to_string(options.seed) + ", " + std::to_string(result.jobs) +
                      " job(s), through the machine session; " + Policy(options) + ".";
        // Goes through the sources in index order and passes the priced mark along, so that the
        // report can tell a filler 0 from a real one.
        for (int s = 0; s < kNumSources; ++s)
            run.sources.push_back(
                {kSourceNames[s], result.Mean(s), result.StandardError(s), exact(s), kPriced[s]});
        const std::vector<par::Sheet> sheets = {sheet};
        const std::vector<par::Sheet> none;
        // With JSON on stdout, messages about written files go to stderr; one such line in between
        // would break the output for a program that reads it.
        auto write = [&](const std::string& file, const std::string& text) {
            return par::WriteReportFile(file, text, json ? stderr : stdout);
        };
        // A failed CSV returns at once, so the HTML file is then not tried.
        if (!csvFile.empty() && !write(csvFile, par::FormatCsv(sheets, *pt, symbolName, &run))) return 1;
        if (!htmlFile.empty() && !write(htmlFile, par::FormatHtml(sheets, &none, *pt, symbolName, "", &run)))
            return 1;
    }
    if (json) {
        namespace rj = rapidjson;
        rj::StringBuffer buffer;
        rj::PrettyWriter<rj::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("rtp");
        w.Int(options.rtp);
        w.Key("lines");
        w.Int(options.lines);
        // The run's counts, each a whole number.
        auto counts = [&w](std::initializer_list<std::pair<const char*, uint64_t>> fields) {
            for (const auto& [key, value] : fields) {
                w.Key(key);
                w.Uint64(value);
            }
        };
        const auto& sums = result.sums;
        counts({{"spins", sums.spins},
                {"free_spins", sums.freeSpins},
                {"free_spin_runs", sums.freeSpinRuns},
                {"pick_bonuses", sums.pickBonuses},
                {"random_features", sums.features},
                {"jackpots", sums.jackpots},
                {"double_ups", sums.doubleUps},
                {"level_ups", sums.levelUps}});
        // Not part of the group above because it is a level reached and not a count: over several
        // jobs it is the highest one, where the others are added up.
        w.Key("top_level");
        w.Int(sums.topLevel);
        w.Key("boosters");
        w.Bool(options.boosters);
        counts({{"boosters_awarded", sums.boostersAwarded},
                {"boosters_used", sums.boostersUsed},
                {"boosted_spins", sums.boostedSpins}});
        w.Key("policy");
        w.String(Policy(options).c_str());
        w.Key("seed");
        w.Uint64(options.seed);
        w.Key("jobs");
        w.Int(result.jobs);
        w.Key("wall_seconds");
        w.Double(result.seconds);
        w.Key("spins_per_second");
        w.Double(rate);
        w.Key("sources");
        w.StartObject();
        for (int s = 0; s < kNumSources; ++s) {
            w.Key(kSourceNames[s]);
            w.StartObject();
            w.Key("simulated");
            w.Double(result.Mean(s));
            w.Key("standard_error");
            w.Double(result.StandardError(s));
            // A source that is not compared has no "exact" or "z" key at all, so a reader of the
            // JSON must not expect them under each name.
            if (kPriced[s]) {
                w.Key("exact");
                w.Double(exact(s));
                w.Key("z");
                w.Double(z(s));
            }
            w.EndObject();
        }
        w.EndObject();
        w.EndObject();
        std::printf("%s\n", buffer.GetString());
    } else {
        // The counts are cast because %llu wants unsigned long long, while a 64-bit count may be
        // plain unsigned long on some platforms.
        std::printf(
            "The game through the machine session: reel set %d, %d lines, %llu paid spins (%llu free spins "
            "in %llu runs, %llu pick bonuses, %llu random features, %llu jackpots, %llu double-ups, %llu "
            "level-ups to level %d, %llu boosters awarded, %llu used over %llu paid spins), seed %llu, %d "
            "job(s)\n",
            options.rtp, options.lines, static_cast<unsigned long long>(result.sums.spins),
            static_cast<unsigned long long>(result.sums.freeSpins),
            static_cast<unsigned long long>(result.sums.freeSpinRuns),
            static_cast<unsigned long long>(result.sums.pickBonuses),
            static_cast<unsigned long long>(result.sums.features),
            static_cast<unsigned long long>(result.sums.jackpots),
            static_cast<unsigned long long>(result.sums.doubleUps),
            static_cast<unsigned long long>(result.sums.levelUps), result.sums.topLevel,
            static_cast<unsigned long long>(result.sums.boostersAwarded),
            static_cast<unsigned long long>(result.sums.boostersUsed),
            static_cast<unsigned long long>(result.sums.boostedSpins),
            static_cast<unsigned long long>(options.seed), result.jobs);
        std::printf("The automatic player: %s.\n", Policy(options).c_str());
        std::printf("%-22s %11s %11s %11s %7s\n", "return by source", "simulated", "std error", "exact", "z");
        for (int s = 0; s < kNumSources; ++s) {
            // Shares of the bet are printed as percentages, so a mean of 0.25 shows as 25.0000%.
            // The other branch uses text fields of the same widths, with a dash for the exact
            // value, to keep the columns in line.
            if (kPriced[s])
                std::printf("%-22s %10.4f%% %10.4f%% %10.4f%% %7.2f\n", kSourceNames[s], 100 * result.Mean(s),
                            100 * result.StandardError(s), 100 * exact(s), z(s));
            else
                std::printf("%-22s %10.4f%% %10.4f%% %11s %7s\n", kSourceNames[s], 100 * result.Mean(s),
                            100 * result.StandardError(s), "-", "");
        }
        std::printf("(the sheet prices neither the level-up wheel nor the double-up, a fair game on colour; "
                    "total_priced is the total without the wheel; booster_share is part of line, scatter, "
                    "pick_bonus and free_spins, not a source of its own)\n");
        // Needs a booster that was really used: in a short run with boosters on none may have been
        // awarded, and the figures then hold no doubling to explain.
        if (options.boosters && result.sums.boostersUsed != 0)
            std::printf("(boosters on: their doubling is in the line, scatter, pick-bonus and free-spin "
                        "figures, which the sheet prices without it; --boosters off compares the machine "
                        "alone)\n");
    }
    // Kept off stdout in JSON mode for the same reason as the file messages.
    std::fprintf(json ? stderr : stdout,
                 "timing: %llu paid spins in %.3f s wall, %d job(s), %.0f paid spins/s\n",
                 static_cast<unsigned long long>(result.sums.spins), result.seconds, result.jobs, rate);
    return 0;
}

}  // namespace gamesim
