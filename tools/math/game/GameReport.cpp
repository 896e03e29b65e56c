// torvane-math --game: the simulated game's return by source beside the exact sheet.
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "slot/LSMachineData.h"
#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"
#include "tools/math/game/GameSim.h"
#include "tools/math/par/Sheet.h"

namespace gamesim {

namespace {

// The sheet's figure for each simulated source.
constexpr par::FigureId kSheetFigure[kNumSources] = {
    par::kLineReturn,    par::kScatterReturn, par::kBonusReturn, par::kFreeSpinsReturn,
    par::kJackpotReturn, par::kNumFigures,    par::kTotalReturn};

// The game's sources the session does not play yet: their rules are still in the machine scene.
const char* const kNotPlayed[] = {"level_wheel"};

}  // namespace

int Main(const Options& options, int threads, bool json, const std::string& csvFile,
         const std::string& htmlFile, const sMobPaytableData* pt, const par::SymbolNamer& symbolName) {
    std::string err;
    par::Sheet sheet;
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
    const double rate = result.seconds > 0 ? spins / result.seconds : 0.0;
    // The double-up's guesses on colour are a fair game: it returns 0 in the long run, which the
    // sheet does not list.
    auto exact = [&](int s) {
        return kSheetFigure[s] == par::kNumFigures ? 0.0 : sheet.fig[kSheetFigure[s]].value;
    };
    auto z = [&](int s) {
        const double se = result.StandardError(s);
        return se > 0 ? (result.Mean(s) - exact(s)) / se : 0.0;
    };
    if (!csvFile.empty() || !htmlFile.empty()) {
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
                      " job(s), through the machine session; the level-up wheel is not played.";
        for (int s = 0; s < kNumSources; ++s)
            run.sources.push_back({kSourceNames[s], result.Mean(s), result.StandardError(s), exact(s)});
        const std::vector<par::Sheet> sheets = {sheet};
        const std::vector<par::Sheet> none;
        auto write = [&](const std::string& file, const std::string& text) {
            return par::WriteReportFile(file, text, json ? stderr : stdout);
        };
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
        w.Key("spins");
        w.Uint64(result.sums.spins);
        w.Key("free_spins");
        w.Uint64(result.sums.freeSpins);
        w.Key("free_spin_runs");
        w.Uint64(result.sums.freeSpinRuns);
        w.Key("pick_bonuses");
        w.Uint64(result.sums.pickBonuses);
        w.Key("random_features");
        w.Uint64(result.sums.features);
        w.Key("jackpots");
        w.Uint64(result.sums.jackpots);
        w.Key("double_ups");
        w.Uint64(result.sums.doubleUps);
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
            w.Key("exact");
            w.Double(exact(s));
            w.Key("z");
            w.Double(z(s));
            w.EndObject();
        }
        w.EndObject();
        w.Key("not_played");
        w.StartArray();
        for (const char* name : kNotPlayed) w.String(name);
        w.EndArray();
        w.EndObject();
        std::printf("%s\n", buffer.GetString());
    } else {
        std::printf(
            "The game through the machine session: reel set %d, %d lines, %llu paid spins (%llu free spins "
            "in %llu runs, %llu pick bonuses, %llu random features, %llu jackpots, %llu double-ups), seed "
            "%llu, %d job(s)\n",
            options.rtp, options.lines, static_cast<unsigned long long>(result.sums.spins),
            static_cast<unsigned long long>(result.sums.freeSpins),
            static_cast<unsigned long long>(result.sums.freeSpinRuns),
            static_cast<unsigned long long>(result.sums.pickBonuses),
            static_cast<unsigned long long>(result.sums.features),
            static_cast<unsigned long long>(result.sums.jackpots),
            static_cast<unsigned long long>(result.sums.doubleUps),
            static_cast<unsigned long long>(options.seed), result.jobs);
        std::printf("%-22s %11s %11s %11s %7s\n", "return by source", "simulated", "std error", "exact", "z");
        for (int s = 0; s < kNumSources; ++s)
            std::printf("%-22s %10.4f%% %10.4f%% %10.4f%% %7.2f\n", kSourceNames[s], 100 * result.Mean(s),
                        100 * result.StandardError(s), 100 * exact(s), z(s));
        for (const char* name : kNotPlayed) std::printf("%-22s %11s\n", name, "not played");
        std::printf("(the level-up wheel keeps its rules in the machine scene; the sheet prices neither it "
                    "nor the double-up, "
                    "a fair game on colour)\n");
    }
    std::fprintf(json ? stderr : stdout,
                 "timing: %llu paid spins in %.3f s wall, %d job(s), %.0f paid spins/s\n",
                 static_cast<unsigned long long>(result.sums.spins), result.seconds, result.jobs, rate);
    return 0;
}

}  // namespace gamesim
