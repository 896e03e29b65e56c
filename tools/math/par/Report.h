#pragma once
// Plain-text and JSON forms of PAR sheets.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/math/par/Sheet.h"

namespace par {

// Name of a symbol number, for the combination column.
using SymbolNamer = std::function<std::string(int)>;

// The figures' names as the sheets show them.
extern const char* const kFigureLabels[kNumFigures];

// A count with thousands separators: 46,062,675.
std::string Grouped(double v);

// "LOGO LOGO LOGO any any", "3 x BONUS on a line", "3 x FREESPIN anywhere".
std::string Combination(const sMobPaytableData& pt, int record, const SymbolNamer& name);

// The sheet as a table; with `exact`, simulated figures are shown next to
// the exact ones with their distance in standard errors.
std::string FormatText(const Sheet& s, const sMobPaytableData& pt, const SymbolNamer& name,
                       const Sheet* exact = nullptr);

// All sheets as one JSON array of objects.
std::string FormatJson(const std::vector<Sheet>& sheets, const sMobPaytableData& pt, const SymbolNamer& name);

// The full game's measured return by source beside the exact sheet's figure
// for the same reel set and lines (torvane-math --game).
struct GameSource {
    std::string name;      // line, scatter, pick_bonus, free_spins, jackpot, double_up, ..., total
    double simulated = 0;  // per unit of total bet
    double se = 0;         // its standard error
    double exact = 0;      // the sheet's figure (0 for the double-up, a fair game)
    bool priced = true;    // false: the sheet has no figure for it (shown without one)
};
struct GameRun {
    int rtp = 0;
    int lines = 0;
    std::string summary;  // spins, seed and jobs, as one line
    std::vector<GameSource> sources;
};

// The sheets as CSV tables for a spreadsheet, one after another: for each reel
// set and line count its figures, its hit table and its win-size bins; then
// the game's return by source when `game` is given.
std::string FormatCsv(const std::vector<Sheet>& sheets, const sMobPaytableData& pt, const SymbolNamer& name,
                      const GameRun* game = nullptr);

// The exact sheets as one self-contained HTML page with SVG plots: return by
// source, the distribution of win sizes and each hit table. `simulated`, when
// not empty, puts simulated figures with 95 % intervals beside the exact
// returns; `note` is shown under the title; `game` adds a plot and a table of
// the full game's measured return by source beside the exact figures.
std::string FormatHtml(const std::vector<Sheet>& exact, const std::vector<Sheet>* simulated,
                       const sMobPaytableData& pt, const SymbolNamer& name, const std::string& note = "",
                       const GameRun* game = nullptr);

// Writes a report to `file`; says "wrote FILE" on `notice`, or why not on standard error (false).
bool WriteReportFile(const std::string& file, const std::string& text, std::FILE* notice);

}  // namespace par
