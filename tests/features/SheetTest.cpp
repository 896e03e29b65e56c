// The machine measured against its PAR sheet: the real game, drawn by nobody, played by the automatic
// player at 50 lines on the 92 reel set with every feature on, its money meters read by source over the
// bets and set beside the exact sheet that torvane-math computes.
//
// The CI run is a few thousand paid spins. TORVANE_SHEET_SPINS and TORVANE_SHEET_SEED play other runs
// (the report's is 20000 spins); the table of returns is printed either way, and TORVANE_SHEET_STATES
// adds how often the run entered each state.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "game/BonusScene.h"
#include "main/AutoPlayer.h"
#include "slot/LSMathModel.h"
#include "slot/WinEvaluation.h"
#include "tests/scenes/MachineTestSupport.h"
#include "tools/math/par/Sheet.h"

namespace {

using namespace machinetest;

constexpr unsigned long long kCiSpins = 4000;
constexpr int kLines = 50;
constexpr int kReelSet = 92;
constexpr int kStartLevel = 14;     // the first level that plays 50 lines
constexpr double kTolerance = 4.0;  // standard errors

unsigned long long EnvNumber(const char* name, unsigned long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The exact sheet of the reel set at 50 lines, as torvane-math prints it.
bool ExactSheet(par::Sheet* sheet, std::string* err) {
    return par::ComputeExactSheet(kReelSet, kLines, 2, sheet, err);
}

// Mean and standard error of per-spin values.
struct Estimate {
    double mean = 0.0;
    double se = 0.0;
};
Estimate Estimated(const std::vector<double>& x) {
    Estimate e;
    const double n = static_cast<double>(x.size());
    if (x.size() < 2) return e;
    e.mean = std::accumulate(x.begin(), x.end(), 0.0) / n;
    double ss = 0.0;
    for (double v : x) ss += (v - e.mean) * (v - e.mean);
    e.se = std::sqrt(ss / (n - 1.0) / n);
    return e;
}

// The sources the sheet prices, and the others the game pays from.
struct SourceRow {
    const char* name;
    eMoneySource source;
    int figure;  // par::FigureId, -1 when the sheet leaves the source out
};
constexpr SourceRow kSources[] = {
    {"line pays", MONEY_LINE_WIN, par::kLineReturn},
    {"scatter pays", MONEY_SCATTER_WIN, par::kScatterReturn},
    {"pick bonus", MONEY_PICK_BONUS, par::kBonusReturn},
    {"free spins", MONEY_FREE_SPINS, par::kFreeSpinsReturn},
    {"progressive jackpot", MONEY_JACKPOT, par::kJackpotReturn},
    {"level-up wheel", MONEY_LEVEL_WHEEL, -1},
    {"double-up (net)", MONEY_DOUBLE_UP, -1},
};

class SheetTest : public MachineTest {
protected:
    SheetTest() {
        m_draw = false;
        m_seed = static_cast<unsigned>(EnvNumber("TORVANE_SHEET_SEED", 20240));
    }
};

TEST_F(SheetTest, ReturnsBySourceAgreeWithTheExactSheet) {
    par::Sheet sheet;
    std::string err;
    ASSERT_TRUE(ExactSheet(&sheet, &err)) << err;
    const unsigned long long spins = EnvNumber("TORVANE_SHEET_SPINS", kCiSpins);

    // A player of level 14 with every feature on, at 50 lines of 1.00, and the balance for the run.
    ASSERT_TRUE(RunUntil("CSceneMenu", -1, 30.0f));
    g_nExperience = 100 * GetExperienceForLevel(kStartLevel);
    g_nNumLines = kLines;
    g_nDenomIndex = 0;
    g_bEnableFeatures = true;
    g_bEnableDoubleUp = true;
    MoneyCredit(MONEY_SUPPORT, 10 * spins * kLines * g_nDenomsList[0]);
    ASSERT_TRUE(OpenMachine());
    ASSERT_EQ(g_nCreditsBet, static_cast<unsigned long long>(kLines) * g_nDenomsList[0]);
    ASSERT_EQ(g_pCurrentMathModel->GetActiveReelData()->nRTP, kReelSet);
    const unsigned long long bet = g_nCreditsBet;
    MoneyResetMeters();

    // In every paid spin's cycle (its bet to the next bet: its free spins, pick bonus, jackpot, wheel and
    // double-up with it), what each source paid, in bets.
    std::vector<std::array<unsigned long long, MONEY_NUM_SOURCES>> in;
    std::vector<unsigned long long> doubleUpLoss;
    CAutoPlayer player(*m_driver);
    CAutoPlayer::Options options;
    options.paidSpins = spins;
    options.doubleUpEvery = 25;
    options.keepBet = true;
    auto snapshot = [&] {
        in.emplace_back();
        std::copy(std::begin(g_dwGameStats.nIn), std::end(g_dwGameStats.nIn), in.back().begin());
        doubleUpLoss.push_back(g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS]);
    };
    options.onPaidSpin = [&](unsigned long long) { snapshot(); };
    // Jackpots: the big-win feature going on to a count-up.
    unsigned long long jackpots = 0;
    int last = State();
    options.onFrame = [&] {
        if (last == G::STATE_FEATURE_BIG_WIN && State() == G::STATE_COUNT_WIN) ++jackpots;
        last = State();
    };
    const CAutoPlayer::Result result = player.Play(options);
    ASSERT_TRUE(result.ok) << result.error << " after " << result.paidSpins << " paid spins";
    snapshot();
    ASSERT_EQ(in.size(), spins + 1);
    ExpectBalanced();
    EXPECT_EQ(g_dwGameStats.nPaidSpins, spins);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_BET], spins * bet) << "every paid spin at 50 lines of 1.00";
    EXPECT_EQ(g_nNumLines, kLines);

    std::vector<double> perSpin[MONEY_NUM_SOURCES];
    std::vector<double> priced(spins, 0.0);  // the sheet's sources but the jackpot
    for (unsigned long long k = 0; k < spins; ++k)
        for (int s = 0; s < MONEY_NUM_SOURCES; ++s) {
            double x = static_cast<double>(in[k + 1][s] - in[k][s]) / static_cast<double>(bet);
            // Double-up: what the games added less what they took back.
            if (s == MONEY_DOUBLE_UP)
                x -= static_cast<double>(doubleUpLoss[k + 1] - doubleUpLoss[k]) / static_cast<double>(bet);
            perSpin[s].push_back(x);
            if (s == MONEY_LINE_WIN || s == MONEY_SCATTER_WIN || s == MONEY_PICK_BONUS ||
                s == MONEY_FREE_SPINS)
                priced[k] += x;
        }

    std::printf("%llu paid spins at %d lines on the %d set, seed %u: %llu frames, %.0f s of play\n", spins,
                kLines, kReelSet, m_seed, result.frames, result.gameSeconds);
    std::printf("  %-22s %10s %10s %10s %9s\n", "source", "measured", "+- se", "sheet", "deviation");
    for (const SourceRow& row : kSources) {
        const Estimate e = Estimated(perSpin[row.source]);
        if (row.figure < 0) {
            std::printf("  %-22s %10.6f %10.6f %10s\n", row.name, e.mean, e.se, "-");
            continue;
        }
        const double exact = sheet.fig[row.figure].value;
        std::printf("  %-22s %10.6f %10.6f %10.6f %+8.2f se\n", row.name, e.mean, e.se, exact,
                    e.se > 0 ? (e.mean - exact) / e.se : 0.0);
    }
    const double exactPriced = sheet.fig[par::kTotalReturn].value - sheet.fig[par::kJackpotReturn].value;
    const double exactSe = sheet.fig[par::kSd].value / std::sqrt(static_cast<double>(spins));
    const Estimate total = Estimated(priced);
    std::printf("  %-22s %10.6f %10.6f %10.6f %+8.2f se (exact se %.6f)\n", "total but the jackpot",
                total.mean, total.se, exactPriced, (total.mean - exactPriced) / exactSe, exactSe);
    std::printf("  features entered: free-spin runs %llu, pick bonuses %llu, bonus experience %llu, big wins "
                "%llu, jackpots %llu, level-ups %llu, wheels %llu, double-ups %llu\n",
                player.Entries("CSceneTorvaneTokensGame", G::STATE_FREE_PLAY_IDLE_ENTER),
                player.Entries("CSceneTorvaneTokensGame", G::STATE_BONUS_ENTER),
                player.Entries("CSceneTorvaneTokensGame", G::STATE_FEATURE_EXPERIENCE_ENTER),
                player.Entries("CSceneTorvaneTokensGame", G::STATE_FEATURE_BIG_WIN_ENTER), jackpots,
                player.Entries("CSceneTorvaneTokensGame", G::STATE_LEVEL_UP_POPUP_ENTER),
                player.Entries("CSceneTorvaneTokensGame", G::STATE_BONUS_ROUND), result.doubleUps);

    if (std::getenv("TORVANE_SHEET_STATES"))
        for (const auto& [key, count] : player.AllEntries())
            std::printf("    %s %d (%s): %llu\n", key.first.c_str(), key.second,
                        key.first == "CSceneTorvaneTokensGame" ? CSceneGame::GetGameStateName(key.second)
                                                               : "",
                        count);
    // The return of the priced sources, against the sheet's own standard deviation of a paid spin.
    EXPECT_NEAR(total.mean, exactPriced, kTolerance * exactSe);
    // Scatter pays are twice the bet with the free-spin chance: a binomial with an exact spread.
    const double p = sheet.fig[par::kPFreeSpins].value;
    EXPECT_NEAR(Estimated(perSpin[MONEY_SCATTER_WIN]).mean, sheet.fig[par::kScatterReturn].value,
                kTolerance * 2.0 * std::sqrt(p * (1.0 - p) / static_cast<double>(spins)));
    // Every jackpot paid 1 % of the bets gathered since the one before; the rest waits for the next.
    const unsigned long long waiting = std::accumulate(std::begin(g_nBigWins), std::end(g_nBigWins), 0ULL);
    const unsigned long long gathered = g_dwGameStats.nOut[MONEY_BET] - waiting;
    EXPECT_LE(100 * g_dwGameStats.nIn[MONEY_JACKPOT], gathered);
    EXPECT_LT(gathered - 100 * g_dwGameStats.nIn[MONEY_JACKPOT], 100 * std::max(jackpots, 1ULL));
    EXPECT_EQ(gathered == 0, jackpots == 0);
    // Features that a run of this size meets many times, each played to its end: free-spin runs with
    // their summary, pick bonuses that paid, both random features; and the level-ups that the bets'
    // experience alone brings (50 points a spin from level 14: levels 15, 16 and 17 by 4000 spins).
    EXPECT_GT(player.Entries("CSceneTorvaneTokensGame", G::STATE_FREE_PLAY_IDLE_ENTER), 0u);
    EXPECT_GT(player.Entries("CSceneTorvaneTokensGame", G::STATE_FREE_SPIN_SUMMARY), 0u);
    EXPECT_GT(player.Entries("CSceneTorvaneTokensBonus", CSceneTorvaneTokensBonus::STATE_PICK), 0u);
    EXPECT_GT(g_dwGameStats.nIn[MONEY_PICK_BONUS], 0u);
    EXPECT_GT(player.Entries("CSceneTorvaneTokensGame", G::STATE_FEATURE_EXPERIENCE_ENTER), 0u);
    EXPECT_GT(player.Entries("CSceneTorvaneTokensGame", G::STATE_FEATURE_BIG_WIN_ENTER), 0u);
    if (spins >= kCiSpins) {
        EXPECT_GE(player.Entries("CSceneTorvaneTokensGame", G::STATE_LEVEL_UP_POPUP_ENTER), 3u);
        EXPECT_GE(player.Entries("CSceneTorvaneTokensGame", G::STATE_BONUS_ROUND), 3u) << "a wheel each";
        EXPECT_GT(g_dwGameStats.nIn[MONEY_LEVEL_WHEEL], 0u);
    }
    // The double-up games taken, each settled once into the balance.
    EXPECT_GT(result.doubleUps, 0u);
    EXPECT_GT(g_dwGameStats.nIn[MONEY_DOUBLE_UP] + g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS], 0u);
}

}  // namespace
