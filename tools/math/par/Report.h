#pragma once
// Plain-text and JSON forms of PAR sheets.

#include <functional>
#include <string>
#include <vector>

#include "tools/math/par/Sheet.h"

namespace par {

// Name of a symbol number, for the combination column.
using SymbolNamer = std::function<std::string(int)>;

// "LOGO LOGO LOGO any any", "3 x BONUS on a line", "3 x FREESPIN anywhere".
std::string Combination(const sMobPaytableData& pt, int record, const SymbolNamer& name);

// The sheet as a table; with `exact`, simulated figures are shown next to
// the exact ones with their distance in standard errors.
std::string FormatText(const Sheet& s, const sMobPaytableData& pt, const SymbolNamer& name,
                       const Sheet* exact = nullptr);

// All sheets as one JSON array of objects.
std::string FormatJson(const std::vector<Sheet>& sheets, const sMobPaytableData& pt, const SymbolNamer& name);

}  // namespace par
