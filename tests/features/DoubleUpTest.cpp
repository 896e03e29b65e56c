// The double-up card game as a player plays it after a win: colour and suit guesses on aces dealt in
// advance, the stake doubled, quadrupled or lost, collecting, the exit pause and its flicker, the one
// settlement of the balance with its analytics value, the save at the start, and no game after a
// free spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/state/Money.h"
#include "data/state/Settings.h"
#include "game/DoubleUp.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Menu.h"
#include "platform/host/HostClasses.h"
#include "slot/Random.h"
#include "tests/features/BoosterTestSupport.h"
#include "tests/scenes/MachineTestSupport.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace machinetest;
namespace fs = std::filesystem;

constexpr Stops kThreePipes{{0, 0, 11, 0, 0}};  // three PIPE on line 10: 5 a line, 1,000 at 2.00 a line

// The dashboard's double-up button and the game's buttons.
constexpr DesignPoint kDoubleUp{784, 684};
constexpr DesignPoint kCollect{256, 288};
constexpr DesignPoint kRed{256, 461};
constexpr DesignPoint kBlack{768, 461};
constexpr DesignPoint kSpade{180, 640};
constexpr DesignPoint kDiamond{692, 640};
constexpr DesignPoint kFreeSpinSummaryBack{512, 596};

// Any ace: the deal does not matter there.
constexpr int kAny = 0;

class DoubleUpTest : public MachineTest {
protected:
    void BeforeLaunch() override {
        m_host.Answer(host::kHelperClass, "LogEventWithParam", host::kSigVoidString3);
    }

    // The values of the "DoubleUp" analytics events, as "Won=value".
    std::vector<std::string> DoubleUpEvents() const {
        std::vector<std::string> out;
        for (const host::RecordedCall& call : m_host.CallsTo("LogEventWithParam"))
            if (call.args.size() == 3 && std::get<std::string>(call.args[0]) == "DoubleUp")
                out.push_back(std::get<std::string>(call.args[1]) + "=" +
                              std::get<std::string>(call.args[2]));
        return out;
    }

    // A spin that wins 1,000 credits, counted into the balance; the win loop then offers the game.
    void WinAThousand() {
        ChooseStops(kThreePipes);
        Press(kSpin);
        ASSERT_EQ(StatesOf(PlayUntil(G::STATE_CYCLE_WINS)).back(), G::STATE_CYCLE_WINS);
        ASSERT_EQ(g_nLastCreditsWon, 1000u);
        ASSERT_TRUE(Machine()->m_pDoubleUpButton->isVisible());
        ASSERT_TRUE(Machine()->m_pDoubleUpButton->isEnabled());
        // The offer leaves the win amount readable.
        EXPECT_FALSE(layouttest::Overlap(layouttest::WorldBox(Machine()->m_pDoubleUpButton),
                                         layouttest::LabelBox(Machine()->m_pWinLabel)))
            << "the double-up button covers the win";
    }

    // Seeds the game's random numbers so that the game about to open deals these aces.
    static void DealNext(const std::array<int, 4>& aces) {
        for (unsigned seed = 1; seed < 1000000; ++seed) {
            MobSeedRandom(seed);
            bool match = true;
            for (int ace : aces) match &= static_cast<int>(MobRandom(4)) + 1 == ace || ace == kAny;
            if (match) {
                MobSeedRandom(seed);
                return;
            }
        }
        FAIL() << "no seed deals these aces";
    }

    // The double-up button pressed with these aces to come; the game waits for a guess.
    void OpenDoubleUp(const std::array<int, 4>& aces) {
        DealNext(aces);
        Tap(kDoubleUp);
        ASSERT_EQ(StatesOf(PlayUntil(G::STATE_DOUBLE_UP_WAIT, 1.0f)).back(), G::STATE_DOUBLE_UP_WAIT);
        for (int i = 0; i < 4; ++i) {
            if (aces[i] != kAny) {
                ASSERT_EQ(Machine()->m_nDoubleUpCards[i + 1], aces[i]);
            }
        }
    }

    // A guess button pressed; frames until the game waits for the next guess or pauses to close.
    // The balance must not move meanwhile: it is settled once, when the game closes.
    void Guess(DesignPoint button) {
        const unsigned long long balance = MoneyBalance();
        Tap(button);
        const std::vector<Visit> visits = PlayUntilOneOf({G::STATE_DOUBLE_UP_WAIT, G::STATE_DOUBLE_UP_EXIT});
        for (const Visit& v : visits) EXPECT_EQ(v.credits, balance) << "in state " << v.state;
    }
    std::vector<Visit> PlayUntilOneOf(const std::vector<int>& states, float seconds = 5.0f) {
        std::vector<Visit> visits{{State(), MoneyBalance()}};
        const float dt = m_driver->settings().frameTime;
        for (float t = 0.0f; t <= seconds; t += dt) {
            Step();
            visits.push_back({State(), MoneyBalance()});
            if (std::find(states.begin(), states.end(), State()) != states.end()) break;
        }
        return visits;
    }

    std::string Offer() const { return LabelText(Machine()->m_pDoubleUpOfferLabel); }
    std::string Stake() const { return LabelText(Machine()->m_pDoubleUpStakeLabel); }
    // Where card i lies, in design coordinates.
    static void ExpectCardAt(const CMobSprite* card, int x, int y) {
        ASSERT_NE(card, nullptr);
        const eng::Vec2 want = MobDesignPoint(x, y);
        EXPECT_NEAR(card->getPosition().x, want.x, 0.01f);
        EXPECT_NEAR(card->getPosition().y, want.y, 0.01f);
    }
};

TEST_F(DoubleUpTest, RedOnAHeartThenSpadeOnASpadeThenCollectPaysEightTimesTheWin) {
    ASSERT_TRUE(OpenMachine());
    WinAThousand();
    const unsigned long long balance = MoneyBalance();  // the win is in it already
    fs::remove(DocPath("ud.dat"));
    OpenDoubleUp({DOUBLE_UP_CARD_HEARTS, DOUBLE_UP_CARD_SPADES, kAny, kAny});
    CSceneTorvaneTokensGame* m = Machine();
    EXPECT_TRUE(fs::exists(DocPath("ud.dat"))) << "the state is saved as the game opens";
    EXPECT_EQ(Stake(), "WIN 10.00");
    EXPECT_EQ(Offer(), "Double to\n20.00\n\nQuadruple to\n40.00");
    EXPECT_FALSE(m->m_pDoubleUpButton->isVisible());
    EXPECT_FALSE(m->m_pSpinButton->isEnabled());
    EXPECT_TRUE(m->m_pDoubleUpCards[0]->isVisible()) << "the back of the card";
    Tap(kReels);  // a tap on the screen is not a spin here
    EXPECT_EQ(State(), G::STATE_DOUBLE_UP_WAIT);

    Guess(kRed);
    ASSERT_EQ(State(), G::STATE_DOUBLE_UP_WAIT);
    EXPECT_EQ(m->m_nDoubleUpStake, 2000u);
    EXPECT_EQ(Stake(), "WIN 20.00");
    EXPECT_EQ(Offer(), "Double to\n40.00\n\nQuadruple to\n80.00");
    ExpectCardAt(m->m_pDoubleUpCards[1], 900, 288);

    Guess(kSpade);
    ASSERT_EQ(State(), G::STATE_DOUBLE_UP_WAIT);
    EXPECT_EQ(m->m_nDoubleUpStake, 8000u);
    ExpectCardAt(m->m_pDoubleUpCards[2], 860, 288);

    Tap(kCollect);
    PlayUntil(G::STATE_IDLE, 2.0f);
    EXPECT_EQ(MoneyBalance(), balance + 7000);
    EXPECT_EQ(g_nLastCreditsWon, 8000u);
    EXPECT_EQ(LabelText(m->m_pWinLabel), "80.00");
    EXPECT_EQ(Status(), "TOTAL WON 80.00");
    EXPECT_EQ(DoubleUpEvents(), std::vector<std::string>{"Won=x8"});
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_DOUBLE_UP], 7000u);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS], 0u);
    EXPECT_EQ(m->m_pDoubleUpMenu, nullptr) << "the game's screen is gone";
    EXPECT_FALSE(m->m_pDoubleUpButton->isVisible()) << "one win is gambled once";
    for (CMobSound* sound : CSceneGame::s_pDoubleUpSounds) EXPECT_EQ(sound, nullptr);
    ExpectBalanced();
}

TEST_F(DoubleUpTest, AWrongFirstGuessFlickersForThreeSecondsThenTakesTheWinBack) {
    ASSERT_TRUE(OpenMachine());
    WinAThousand();
    const unsigned long long balance = MoneyBalance();
    OpenDoubleUp({DOUBLE_UP_CARD_SPADES, kAny, kAny, kAny});
    CSceneTorvaneTokensGame* m = Machine();
    Guess(kRed);
    ASSERT_EQ(State(), G::STATE_DOUBLE_UP_EXIT);
    EXPECT_EQ(m->m_nDoubleUpStake, 0u);
    EXPECT_EQ(Stake(), "WIN 0.00");
    EXPECT_EQ(Offer(), "SORRY\n\nYOU GUESSED WRONG");
    const eng::Color3B colour = m->m_pDoubleUpOfferLabel->getLabel()->getColor();
    EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}), std::vector<int>({255, 0, 0}));
    ExpectCardAt(m->m_pDoubleUpCards[1], 512, 288);  // the wrong card stays in the middle

    // The pause: the message fades from 242 to 143 and jumps back each second; the balance waits.
    std::vector<int> opacities;
    int frames = 0;
    while (State() == G::STATE_DOUBLE_UP_EXIT && frames < 200) {
        Step();
        ++frames;
        if (State() != G::STATE_DOUBLE_UP_EXIT) break;
        opacities.push_back(m->m_pDoubleUpOfferLabel->getOpacity());
        EXPECT_EQ(MoneyBalance(), balance);
    }
    EXPECT_NEAR(frames, 90, 2) << "3 s of 1/30 s frames";
    ASSERT_FALSE(opacities.empty());
    EXPECT_GE(*std::max_element(opacities.begin(), opacities.end()), 239);
    EXPECT_LE(*std::max_element(opacities.begin(), opacities.end()), 242);
    EXPECT_GE(*std::min_element(opacities.begin(), opacities.end()), 143);
    EXPECT_LE(*std::min_element(opacities.begin(), opacities.end()), 150);
    int jumps = 0;
    for (size_t i = 1; i < opacities.size(); ++i) jumps += opacities[i] > opacities[i - 1];
    EXPECT_EQ(jumps, 2) << "back up after the first and the second second";

    PlayUntil(G::STATE_IDLE, 1.0f);
    EXPECT_EQ(State(), G::STATE_IDLE);
    EXPECT_EQ(MoneyBalance(), balance - 1000);
    EXPECT_EQ(g_nLastCreditsWon, 0u);
    EXPECT_EQ(LabelText(m->m_pWinLabel), "0.00");
    EXPECT_EQ(Status(), "GOOD LUCK!");
    EXPECT_EQ(DoubleUpEvents(), std::vector<std::string>{"Won=Lost"});
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS], 1000u);
    ExpectBalanced();
}

TEST_F(DoubleUpTest, CollectingBeforeAGuessFromIdleClosesAtTheNextFrameAndKeepsTheBalance) {
    ASSERT_TRUE(OpenMachine());
    WinAThousand();
    Tap(kBet);  // the win loop goes back to idle; the button still offers the same win
    PlayUntil(G::STATE_IDLE, 1.0f);
    ASSERT_TRUE(Machine()->m_pDoubleUpButton->isEnabled());
    const unsigned long long balance = MoneyBalance();
    OpenDoubleUp({kAny, kAny, kAny, kAny});
    EXPECT_EQ(Machine()->m_nDoubleUpStake, 1000u);

    Tap(kCollect);
    EXPECT_EQ(State(), G::STATE_IDLE_ENTER) << "no pause after a collect";
    EXPECT_EQ(MoneyBalance(), balance);
    EXPECT_EQ(g_nLastCreditsWon, 1000u);
    EXPECT_EQ(DoubleUpEvents(), std::vector<std::string>{"Won=x1"});
    EXPECT_EQ(g_dwGameStats.nCredits[MONEY_DOUBLE_UP], 0u);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_DOUBLE_UP_LOSS], 0u);
    PlayUntil(G::STATE_IDLE, 1.0f);
    EXPECT_EQ(Status(), "TOTAL WON 10.00");
    EXPECT_FALSE(Machine()->m_pDoubleUpButton->isEnabled());
    ExpectBalanced();
}

TEST_F(DoubleUpTest, OfferedAfterTheWinOnlyWithNothingOpenOverIt) {
    ASSERT_TRUE(OpenMachine());
    g_nNumWandsOwned = 2;
    WinAThousand();
    CSceneGame* m = Machine();
    // The booster popup over the win loop: no button under it acts or looks active, the stop
    // button among them.
    Tap(featuretest::kBooster);
    Step();
    ASSERT_EQ(State(), G::STATE_CHOOSE_WAND);
    for (const CMobButton* button : {m->m_pDoubleUpButton, m->m_pStopButton, m->m_pSpinButton,
                                     m->m_pBetButton, m->m_pBoosterButton, m->m_pMenuButton})
        EXPECT_FALSE(button->isEnabled());
    Tap(kDoubleUp);
    Step(2);
    EXPECT_EQ(State(), G::STATE_CHOOSE_WAND);
    EXPECT_EQ(m->m_pDoubleUpBackground, nullptr) << "the double-up table opened under the popup";
    // The popup's choice ends the win loop; the window has taken the offer away.
    Tap(featuretest::kUse);
    PlayUntil(G::STATE_IDLE, 1.0f);
    ASSERT_EQ(State(), G::STATE_IDLE);
    EXPECT_EQ(g_eActiveBoosterType, 0);
    EXPECT_FALSE(m->m_pDoubleUpButton->isVisible());
    EXPECT_FALSE(m->m_pDoubleUpButton->isEnabled());
    Tap(kDoubleUp);
    Step(2);
    EXPECT_EQ(State(), G::STATE_IDLE);
    EXPECT_EQ(m->m_pDoubleUpBackground, nullptr);
    ExpectBalanced();
}

TEST_F(DoubleUpTest, FourRightGuessesEndWithMaxPicksAndTheCardsInARow) {
    // The same ace twice; black is right for spades and clubs.
    ASSERT_TRUE(OpenMachine());
    WinAThousand();
    const unsigned long long balance = MoneyBalance();
    OpenDoubleUp(
        {DOUBLE_UP_CARD_SPADES, DOUBLE_UP_CARD_SPADES, DOUBLE_UP_CARD_CLUBS, DOUBLE_UP_CARD_DIAMONDS});
    CSceneTorvaneTokensGame* m = Machine();
    const DesignPoint guesses[4] = {kBlack, kSpade, kBlack, kDiamond};
    const unsigned long long stakes[4] = {2000, 8000, 16000, 64000};
    for (int i = 0; i < 4; ++i) {
        Guess(guesses[i]);
        EXPECT_EQ(m->m_nDoubleUpStake, stakes[i]) << "guess " << i + 1;
    }
    ASSERT_EQ(State(), G::STATE_DOUBLE_UP_EXIT);
    EXPECT_EQ(Offer(), "MAX PICKS\n\nGREAT JOB!");
    const eng::Color3B colour = m->m_pDoubleUpOfferLabel->getLabel()->getColor();
    EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}), std::vector<int>({255, 255, 0}));
    for (int i = 0; i < 4; ++i) ExpectCardAt(m->m_pDoubleUpCards[i + 1], 900 - 40 * i, 288);

    const std::vector<Visit> visits = PlayUntil(G::STATE_IDLE, 5.0f);
    int paused = 0;
    for (const Visit& v : visits) paused += v.state == G::STATE_DOUBLE_UP_EXIT;
    EXPECT_EQ(paused, 1) << "one visit of the exit state";
    EXPECT_EQ(MoneyBalance(), balance + 63000);
    EXPECT_EQ(g_nLastCreditsWon, 64000u);
    EXPECT_EQ(DoubleUpEvents(), std::vector<std::string>{"Won=x64"});
    ExpectBalanced();
}

TEST(DoubleUpGuessTest, ColoursDoubleAndSuitsQuadrupleOnTheirAcesOnly) {
    const int tags[6] = {DOUBLE_UP_TAG_RED,   DOUBLE_UP_TAG_BLACK,   DOUBLE_UP_TAG_SPADE,
                         DOUBLE_UP_TAG_HEART, DOUBLE_UP_TAG_DIAMOND, DOUBLE_UP_TAG_CLUB};
    // Rows: spades, hearts, diamonds, clubs; columns: red, black, spade, heart, diamond, club.
    const int factors[4][6] = {
        {0, 2, 4, 0, 0, 0}, {2, 0, 0, 4, 0, 0}, {2, 0, 0, 0, 4, 0}, {0, 2, 0, 0, 0, 4}};
    for (int card = 1; card <= 4; ++card)
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ(DoubleUpGuessFactor(tags[t], card), factors[card - 1][t])
                << "card " << card << ", tag " << tags[t];
    EXPECT_EQ(DoubleUpGuessFactor(DOUBLE_UP_TAG_COLLECT, DOUBLE_UP_CARD_HEARTS), 0);
    EXPECT_EQ(DoubleUpGuessFactor(DOUBLE_UP_TAG_RED, DOUBLE_UP_CARD_BACK), 0);
}

TEST_F(DoubleUpTest, NoGameIsOfferedAfterAFreeSpinEvenWhenItWon) {
    ASSERT_TRUE(OpenMachine());
    ChooseStops(kThreeScatters);
    Press(kSpin);
    // Ten free spins: the last one wins, the others lose.
    const bool reached = RunUntilTrue(
        [&] {
            CSceneTorvaneTokensGame* m = Machine();
            if (!m) return false;
            if (State() == G::STATE_FREE_SPIN_SUMMARY) Tap(kFreeSpinSummaryBack);
            if (State() == G::STATE_IDLE_ENTER && g_nRespinsToAward > 0)
                ChooseStops(g_nRespinsToAward == 1 ? kThreePipes : kLosing);
            return State() == G::STATE_CYCLE_WINS;
        },
        120.0f);
    ASSERT_TRUE(reached);
    EXPECT_EQ(g_nRespinsToAward, 0);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_FREE_SPINS], 3000u) << "1,000 times the free spins' 3";
    EXPECT_EQ(g_nLastCreditsWon, 3000u);
    EXPECT_FALSE(Machine()->m_pDoubleUpButton->isVisible());
    EXPECT_FALSE(Machine()->m_pDoubleUpButton->isEnabled());

    // The next paid spin that wins offers it again.
    WinAThousand();
    ExpectBalanced();
}

TEST_F(DoubleUpTest, LeavingByTheBackKeyDuringTheGameKeepsTheWinAsSavedAtItsStart) {
    ASSERT_TRUE(OpenMachine());
    WinAThousand();
    const unsigned long long balance = MoneyBalance();
    OpenDoubleUp({DOUBLE_UP_CARD_SPADES, kAny, kAny, kAny});
    Guess(kRed);  // wrong: the stake is lost, but only the end of the game would settle it
    ASSERT_EQ(State(), G::STATE_DOUBLE_UP_EXIT);
    Back();
    ASSERT_TRUE(RunUntil("CSceneMenu", -1, 10.0f));
    EXPECT_EQ(MoneyBalance(), balance);
    for (CMobSound* sound : CSceneGame::s_pDoubleUpSounds)
        EXPECT_EQ(sound, nullptr) << "the loop stops with the scene";
    ExpectBalanced();
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinaryFromPath(DocPath("ud.dat").c_str()));
    EXPECT_EQ(MoneyBalance(), balance);
}

}  // namespace
