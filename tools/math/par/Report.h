#pragma once
// Plain-text and JSON forms of PAR sheets.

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

// The sheets as CSV tables for a spreadsheet, one after another: for each reel
// set and line count its figures, its hit table and its win-size bins.
std::string FormatCsv(const std::vector<Sheet>& sheets, const sMobPaytableData& pt, const SymbolNamer& name);

// The exact sheets as one self-contained HTML page with SVG plots: return by
// source, the distribution of win sizes and each hit table. `simulated`, when
// not empty, puts simulated figures with 95 % intervals beside the exact
// returns; `note` is shown under the title.
std::string FormatHtml(const std::vector<Sheet>& exact, const std::vector<Sheet>* simulated,
                       const sMobPaytableData& pt, const SymbolNamer& name, const std::string& note = "");

}  // namespace par
