/*
 * Plays the slot game through its machine session and adds up what each source of winnings returns
 * for the bet. Run splits the paid spins over forked processes, PlayJob plays one share in each,
 * and Player takes a paid spin from its bet through the double-up and the free spins it starts.
 * The money and the bet live in globals, so each job needs a process of its own, and StartState
 * must set them before play. Each job sends its sums back through a pipe as raw bytes, and Result
 * turns the merged sums into means and standard errors.
 */
#include "tools/math/game/GameSim.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "machine/MachineSession.h"
#include "slot/LSMachineData.h"
#include "slot/LSMathModel.h"
#include "slot/Random.h"

namespace gamesim {

// Used as labels and as JSON keys, and matched to the sources by position.
const char* const kSourceNames[kNumSources] = {"line",         "scatter",      "pick_bonus",  "free_spins",
                                               "jackpot",      "double_up",    "level_wheel", "total",
                                               "total_priced", "booster_share"};

// Merges another job's figures. Adding up the sums and the sums of squares gives the same mean and
// error as one long run would, but the top level is a maximum, since each job has a player of its
// own.
void Sums::Add(const Sums& other) {
    spins += other.spins;
    freeSpins += other.freeSpins;
    pickBonuses += other.pickBonuses;
    freeSpinRuns += other.freeSpinRuns;
    features += other.features;
    jackpots += other.jackpots;
    doubleUps += other.doubleUps;
    levelUps += other.levelUps;
    boostersAwarded += other.boostersAwarded;
    boostersUsed += other.boostersUsed;
    boostedSpins += other.boostedSpins;
    topLevel = std::max(topLevel, other.topLevel);
    for (int s = 0; s < kNumSources; ++s) {
        sum[s] += other.sum[s];
        sumSq[s] += other.sumSq[s];
    }
}

// The average return per paid spin as a share of the bet; 0 when nothing was played.
double Result::Mean(int source) const {
    return sums.spins ? sums.sum[source] / static_cast<double>(sums.spins) : 0.0;
}

// The error of the mean, from the spread of the paid spins' returns. With 4 spins, a sum of 4 and
// squares adding up to 8, the mean is 1, the variance (2 - 1) * 4 / 3 = 1.33 and the result
// sqrt(1.33 / 4) = 0.58. One spin has no spread, so fewer than 2 give 0.
double Result::StandardError(int source) const {
    if (sums.spins < 2) return 0.0;
    const double n = static_cast<double>(sums.spins);
    const double mean = sums.sum[source] / n;
    const double variance = (sums.sumSq[source] / n - mean * mean) * n / (n - 1);
    // Rounding can leave a variance of nearly 0 slightly negative, and the square root of that
    // would be NaN.
    return std::sqrt(std::max(variance, 0.0) / n);
}

namespace {

constexpr unsigned long long kCreditsPerLine = 100;
constexpr unsigned long long kDoubleUpEvery = 10;

// The player's state the simulated game starts from: a balance no run can spend, the lines and bet
// chosen, level 1 without experience or boosters, the new player's five-of-a-kind deck already given,
// features on.
void StartState(int lines) {
    ResetGlobalData(false);
    // The large credit comes before MoneyResetMeters, so it is in the balance but not in the
    // figures that are checked and reported.
    MoneyCredit(MONEY_PURCHASE, 1ULL << 60);  // the meters start after it
    g_nNumLines = lines;
    g_nCreditsPerLine = kCreditsPerLine;
    // The whole bet, by which each return is later divided: 20 lines at 100 make 2000 credits.
    g_nCreditsBet = kCreditsPerLine * static_cast<unsigned long long>(lines);
    g_nRespinsWon = 0;
    g_nRespinsToAward = 0;
    g_nRespinMultiplier = 1;
    g_nWinMultiplier = 1;
    g_nActiveWandSpinsLeft = 0;
    g_eActiveBoosterType = -1;
    g_bGiveFirst5OfAKind = false;
    g_bEnableFeatures = true;
    MoneyClearPendingWin();
    MoneyReleaseHeldAwards();
    MoneyResetMeters();
}

class Player {
public:
    // Keeps a reference to the reel set that is active now, so the model's set must be chosen
    // before the player is made, and the model must outlive it.
    Player(CMobMathModel& model, bool boosters)
        : m_model(model), m_set(*model.GetActiveReelData()), m_boosters(boosters) {
        m_session.Configure(&model, g_nLineSymbolIntersection, LS_NUM_REELS, LS_NUM_ROWS, LS_NUM_PAYLINES);
        m_session.SetScatterSymbol(model.GetPaytableData()->nScatterSymbol);
    }

    // One paid spin and the free spins it starts; false when the bet was refused.
    bool PaidSpin(Sums& sums) {
        // The meters run through the whole job, so one spin's winnings are found as the difference
        // from these values.
        unsigned long long before[MONEY_NUM_SOURCES];
        for (int s = 0; s < MONEY_NUM_SOURCES; ++s) before[s] = g_dwGameStats.nIn[s];
        const unsigned long long lossBefore = g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS];
        // A booster owned is used at once, as soon as none runs (its button is off while one does).
        if (m_boosters && g_eActiveBoosterType == MACHINE_BOOSTER_NONE && g_nNumWandsOwned > 0 &&
            m_session.StartBooster(MACHINE_BOOSTER_WINS, m_level).bStarted)
            ++sums.boostersUsed;
        // A refused bet leaves before anything is added to the return sums; PlayJob then gives up
        // the whole job.
        if (m_session.PlaceBet(0) != MACHINE_BET_TAKEN) return false;
        MoneySpinStarted();
        if (g_nWinMultiplier > 1) ++sums.boostedSpins;
        m_boosted = 0;
        const unsigned long long won = Spin(false, sums);
        // Every tenth paid spin that wins, and starts no free spins, is doubled up once on red.
        if (won != 0 && g_nRespinsToAward == 0 && ++m_wins % kDoubleUpEvery == 0) {
            int cards[kDoubleUpPicks + 1];
            m_session.DealDoubleUp(cards);
            m_session.SettleDoubleUp(won, DoubleUpStakeAfter(DOUBLE_UP_TAG_RED, cards[1], won));
            ++sums.doubleUps;
        }
        bool run = false;
        unsigned long long runWon = 0;
        // Has no count of its own and ends when the session starts no further free spin. Their
        // wins belong to the paid spin that began them, so that paid spin and free spins together
        // make one sample.
        for (sMachineFreeSpin free = m_session.StartFreeSpin(); free.bStarted;
             free = m_session.StartFreeSpin()) {
            if (!run) {
                // The run's intro selects the free spins' deck; the summary puts it away.
                m_model.SelectDeck(DECK_FREE_SPINS);
                run = true;
                ++sums.freeSpinRuns;
            }
            ++sums.freeSpins;
            // Passes whether the run has won nothing so far, judged before this spin's win is
            // added.
            runWon += Spin(true, sums, runWon == 0);
        }
        if (run) m_model.SelectDeck(DECK_NONE);

        const double bet = static_cast<double>(g_nCreditsBet);
        // A source's winnings in this paid spin as a share of the bet: 500 credits on a bet of
        // 2000 give 0.25.
        auto in = [&](eMoneySource s) { return static_cast<double>(g_dwGameStats.nIn[s] - before[s]) / bet; };
        double x[kNumSources] = {};
        x[kLine] = in(MONEY_LINE_WIN);
        x[kScatter] = in(MONEY_SCATTER_WIN);
        x[kPickBonus] = in(MONEY_PICK_BONUS);
        x[kFreeSpins] = in(MONEY_FREE_SPINS);
        x[kJackpot] = in(MONEY_JACKPOT);
        // Net of what was lost, so this figure is negative after a lost double-up.
        x[kDoubleUp] = in(MONEY_DOUBLE_UP) -
                       static_cast<double>(g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS] - lossBefore) / bet;
        x[kLevelWheel] = in(MONEY_LEVEL_WHEEL);
        x[kPricedTotal] = x[kLine] + x[kScatter] + x[kPickBonus] + x[kFreeSpins] + x[kJackpot] + x[kDoubleUp];
        x[kTotal] = x[kPricedTotal] + x[kLevelWheel];
        // Left out of both totals, since the same credits are already in the sources they were won
        // from.
        x[kBoosterShare] = static_cast<double>(m_boosted) / bet;
        for (int s = 0; s < kNumSources; ++s) {
            sums.sum[s] += x[s];
            sums.sumSq[s] += x[s] * x[s];
        }
        ++sums.spins;
        sums.topLevel = std::max(sums.topLevel, m_level);
        return true;
    }

private:
    // One spin from its stops to its counted win and its experience; returns the win.
    unsigned long long Spin(bool bFreeSpin, Sums& sums, bool bRunWonNothing = true) {
        sMachineStops stops;
        m_session.ClearWins();
        m_session.CountBoosterSpin(bFreeSpin);
        m_session.DrawStops(stops, m_set.nReelLength, m_set.nStrip, bFreeSpin, m_level, bRunWonNothing);
        const sMachineSpinOutcome outcome = m_session.StopSpin(&stops, m_set.nStrip, bFreeSpin);
        if (outcome.result.bWon) {
            const sMachinePayOutcome pay = m_session.Pay(bFreeSpin);
            if (pay.bPickBonus) {
                m_session.DrawPickBonus(g_nBonusWinCount);
                m_session.TakePickBonus(bFreeSpin);
                ++sums.pickBonuses;
            }
        }
        const unsigned long long win = g_nGameWin;
        // What the booster's multiplier added to the spin's win (line, scatter, pick bonus).
        if (g_nWinMultiplier > 1) m_boosted += win - win / static_cast<unsigned long long>(g_nWinMultiplier);
        m_session.FinishSpin();
        if (win == 0 && m_session.LosingSpin(m_featureValue)) {
            // A losing spin's random feature: experience on its symbols, or the big-win feature's
            // pieces, which may pay the jackpot.
            const sMachineFeature feature = m_session.DrawFeature(m_featureValue);
            if (feature.nType != MACHINE_FEATURE_NONE) ++sums.features;
            if (feature.nType == MACHINE_FEATURE_EXPERIENCE)
                m_session.AddFeatureExperience(feature.nExperience *
                                               static_cast<unsigned long long>(feature.nCount));
            if (feature.nType == MACHINE_FEATURE_BIG_WIN && m_session.PayJackpot() != 0) ++sums.jackpots;
        }
        // Reads the global again instead of win, as the jackpot may have been paid since.
        MoneyCountPendingWin(g_nGameWin);
        // The spin's experience; a level-up's wheel is spun and its prize taken whole. The bet stays
        // as chosen (the level's raised limits are not played).
        const sMachineExperience xp = m_session.AddSpinExperience(bFreeSpin);
        // Kept for the next spin, whose stops and booster depend on the level.
        m_level = xp.nLevelAfter;
        if (xp.bLevelUp) {
            const sMachineLevelUp up = m_session.LevelUp(m_level);
            ++sums.levelUps;
            if (up.bBooster) ++sums.boostersAwarded;
            m_session.CreditWheelPrize(up.wheel.nCredits);
            m_session.CloseWheelPrize();
        }
        return win;
    }

    CMobMathModel& m_model;
    const SMobReelData& m_set;
    CMachineSession m_session;
    bool m_boosters;
    int m_level = 1;
    unsigned long long m_featureValue = 0;  // what the losing spins bet since the last feature
    unsigned long long m_wins = 0;          // paid spins that won and started no free spins
    unsigned long long m_boosted = 0;       // the booster's part of the paid spin's wins
};

}  // namespace

// Plays one job in the calling process, whose global game state it overwrites. On failure err says
// why and out is left as it was.
bool PlayJob(const Options& options, uint64_t spins, uint64_t seed, Sums* out, std::string* err) {
    CLSMathModel model;
    // Setting the rate is not enough: the set that became active must also carry the asked label,
    // or the figures would be reported under the wrong one.
    if (!model.SetRTP(options.rtp) || model.GetActiveReelData()->nRTP != options.rtp) {
        *err = "no reel set labelled " + std::to_string(options.rtp);
        return false;
    }
    StartState(options.lines);
    MobSeedRandom(static_cast<unsigned>(seed));
    Player player(model, options.boosters);
    Sums sums;
    for (uint64_t i = 0; i < spins; ++i) {
        if (!player.PaidSpin(sums)) {
            *err = "the bet was refused";
            return false;
        }
    }
    // A check on the run as a whole: figures from meters that do not add up are dropped, not
    // reported.
    if (!MoneyIsBalanced()) {
        *err = "the money meters do not balance";
        return false;
    }
    *out = sums;
    return true;
}

// Starts the jobs, collects their sums in order and merges them. Fewer than one job counts as one,
// and the measured time covers starting and waiting too.
bool Run(const Options& options, Result* out, std::string* err) {
    const auto start = std::chrono::steady_clock::now();
    const int jobs = std::max(options.jobs, 1);
    struct Child {
        pid_t pid;
        int fd;
    };
    std::vector<Child> children;
    for (int j = 0; j < jobs; ++j) {
        // The remainder goes to the first jobs, one spin each: 10 spins over 3 jobs make 4, 3 and
        // 3.
        const uint64_t share =
            options.spins / jobs + (static_cast<uint64_t>(j) < options.spins % jobs ? 1 : 0);
        int fds[2];
        if (pipe(fds) != 0) {
            *err = "cannot make a pipe";
            return false;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            *err = "cannot start a job";
            return false;
        }
        if (pid == 0) {
            close(fds[0]);
            Sums sums;
            std::string why;
            // Each job's seed is the base seed plus its number, so a run repeats only with the
            // same number of jobs.
            const bool ok = PlayJob(options, share, options.seed + static_cast<uint64_t>(j), &sums, &why);
            const char status = ok ? 1 : 0;
            // The message is one status byte, the sums, then the reason if the job failed; the
            // reading loop below relies on this order. The sums go as plain memory, which works
            // because both ends are the same program, and only while Sums holds no pointers or
            // containers.
            bool written = write(fds[1], &status, 1) == 1 &&
                           write(fds[1], &sums, sizeof sums) == static_cast<ssize_t>(sizeof sums);
            if (!ok) written = write(fds[1], why.data(), why.size()) >= 0 && written;
            // _exit and not exit, so the child does not flush output buffers copied from the
            // parent or run its exit handlers.
            _exit(written && ok ? 0 : 1);
        }
        // The parent must close its writing end, or reading from a job that died would wait
        // forever instead of meeting the end of the data.
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    Result result;
    bool ok = true;
    for (const Child& c : children) {
        char status = 0;
        Sums sums;
        const bool read1 = read(c.fd, &status, 1) == 1;
        size_t got = 0;
        // A pipe may hand over the sums in pieces, so reading goes on until all bytes are there or
        // the data ends.
        while (read1 && got < sizeof sums) {
            const ssize_t n = read(c.fd, reinterpret_cast<char*>(&sums) + got, sizeof sums - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (!read1 || got != sizeof sums || status != 1) {
            char why[256] = {};
            const ssize_t n = read(c.fd, why, sizeof why - 1);
            // Only the first failure's reason is kept. The loop still goes on, so that each
            // child's pipe is closed and its process waited for.
            if (ok)
                *err = n > 0 ? std::string(why, static_cast<size_t>(n)) : "a job ended without its figures";
            ok = false;
        } else {
            result.sums.Add(sums);
        }
        close(c.fd);
        int ws = 0;
        waitpid(c.pid, &ws, 0);
    }
    result.jobs = jobs;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *out = result;
    return ok;
}

}  // namespace gamesim
