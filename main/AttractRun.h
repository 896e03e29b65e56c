// The attract run: the whole game played headless by the automatic player, as a player would go
// through it: preload, logo, the lobby and its start-up popups, the machine and N paid spins with
// whatever features come, a double-up game, back to the lobby, a coin purchase in the store's
// sandbox, the daily wheel, the options and the machine's paytable. It writes a screenshot of each
// screen and of each feature the first time it shows, and summary.json (spins, money by source, the
// balance before and after and whether the meters balance, features seen, frames and times).
#pragma once

#include <iosfwd>
#include <string>

namespace drv {
class Driver;
}

struct AttractOptions {
    unsigned long long spins = 200;  // paid spins in the machine
    std::string shotsDir;            // where the screenshots and summary.json go (made when missing)
    bool fast = false;               // frames are not drawn: no screenshots (the summary is written)
    unsigned seed = 0;               // written into the summary
    bool seedSet = false;
};

// Plays the run on a started driver (its frames drawn unless `fast`). Progress goes to `progress`
// (rewritten in place when `progressIsTerminal`), the places of the files written to `out`, and why the
// run stopped to `err`. 0 when the run went through, 1 when it got stuck or a file could not be
// written. The game's normal end (the background save) is the caller's.
int RunAttract(drv::Driver& driver, const AttractOptions& options, std::ostream& out, std::ostream& err,
               std::ostream& progress, bool progressIsTerminal);
