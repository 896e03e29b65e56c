// The random features of losing spins: the symbols they swap onto a played line live in the symbol grid
// and the live strips until the swap out puts the kept ones back.
#pragma once

#include <cstdint>

#include "machine/MachineSession.h"
#include "slot/Paytable.h"

namespace MobLib {

// The symbol-grid entries a running feature replaced, [reel][row].
extern int32_t g_nReplaceSymbolGrid[MOB_MAX_REELS][MOB_MAX_ROWS];

}  // namespace MobLib
