// An automatic player of the real game, through the driver: it taps what a player in a hurry taps. In
// the machine it spins, stops the reels, cuts the pay sequence and the scatter presentation short
// (and a count-up that lasts over 2 s, which then ends in idle), and collects what the features offer (the pick bonus's pots, the level-up popup's
// button and the wheel's spin, the free-spin summary, the error box); in the lobby it opens the
// machine. It never presses the booster button. Whether frames are drawn is the driver's own switch
// (drv::Settings::draw). Measurement runs, the attract run and soaks use it.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace drv {
class Driver;
}
class CSceneLayer;

class CAutoPlayer {
public:
    struct Options {
        // The run ends once this many paid spins have been placed and the machine has come to rest
        // (idle or the win loop, no free spins to come, nothing left to count).
        unsigned long long paidSpins = 100;
        // Take the double-up game after every this many win loops (0: never). A game is one colour
        // guess (red), then collect when it was right.
        int doubleUpEvery = 0;
        // Take the double-up game at the run's first win loop as well (with doubleUpEvery > 0).
        bool doubleUpAtFirstWin = false;
        // Keep the bet index and the lines the run started with: after a level-up has raised the bet
        // (the machine sets the largest affordable one), tap the bet and lines buttons back.
        bool keepBet = false;
        // When the balance no longer covers the bet: buy this many bets (through the store's money
        // source), or end the run (0).
        unsigned long long topUpBets = 0;
        // A screen that stays in one state this long (game time) without the player being able to act
        // ends the run as stuck.
        float stallSeconds = 60.0f;
        // Called after the frame in which a paid spin's bet was taken, with the paid spins of this run.
        std::function<void(unsigned long long)> onPaidSpin;
        // Called after every frame.
        std::function<void()> onFrame;
        // Called before the player acts on a frame; false: the player leaves the screen alone this
        // frame (to let a screen show for a screenshot). Stall detection still runs.
        std::function<bool()> beforeAct;
    };

    struct Result {
        bool ok = false;
        std::string error;  // why the run ended early
        unsigned long long paidSpins = 0;
        unsigned long long frames = 0;
        unsigned long long doubleUps = 0;  // double-up games taken
        unsigned long long topUps = 0;     // times the balance was topped up (topUpBets)
        double gameSeconds = 0.0;
    };

    explicit CAutoPlayer(drv::Driver& driver);

    Result Play(const Options& options);

    // How often the run found a screen in a state at the start of a frame ("CSceneTorvaneTokensGame"
    // 29), or in any state of a screen (state -1). A state that a tap enters and the same frame leaves
    // (the wheel's 45, double-up's 54 and 56) is not seen.
    unsigned long long Entries(const std::string& screen, int state = -1) const;
    const std::map<std::pair<std::string, int>, unsigned long long>& AllEntries() const { return m_entries; }

private:
    // Acts on the running screen (at most one tap); false when the run must end (m_error says why).
    bool Act(CSceneLayer* screen, bool bNewSpins);
    bool ActInMachine(CSceneLayer* screen, int state, bool bNewSpins);
    void Tap(float x, float y);
    bool AtRest(CSceneLayer* screen) const;

    drv::Driver& m_driver;
    Options m_options;
    std::string m_error;
    std::map<std::pair<std::string, int>, unsigned long long> m_entries;
    int m_startDenomIndex = 0;
    int m_startLines = 0;
    unsigned m_nextPot = 0;  // the next pick-bonus pot to try
    unsigned long long m_winLoops = 0;
    unsigned long long m_doubleUps = 0;
    unsigned long long m_topUps = 0;
    bool m_bDoubleUpGuessed = false;  // the open double-up game has had its guess
    bool m_bTapped = false;           // a tap was made this frame
};
