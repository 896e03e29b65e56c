// Playing the pick bonus from the machine: where its pots are tapped, a draw chosen by seed, and the
// bonus played to its end by a list of taps. Set TORVANE_TEST_SHOTS to a folder to have the tests
// write screenshots of what they show there.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/BonusScene.h"
#include "game/GameGlobals.h"
#include "slot/Random.h"
#include "tests/scenes/MachineTestSupport.h"

namespace featuretest {

using namespace machinetest;
using B = CSceneTorvaneTokensBonus;

// The summary's back button.
constexpr DesignPoint kSummaryBack{512, 596};

class FeatureTest : public MachineTest {
protected:
    // The run's totals live beside the player's state and start at 0 in a new program, as here.
    void SetUp() override {
        g_nSummaryFreespinCount = 0;
        g_nSummaryFreespinTotal = 0;
        MachineTest::SetUp();
    }

    B* Bonus() const { return Screen<B>(); }

    // The middle of a pot's touch box.
    static DesignPoint PotPoint(int round, int position) {
        const B::sRect box = B::TouchBox(round, position);
        return {box.x + box.w / 2.0f, box.y + box.h / 2.0f};
    }

    // The first seed from which a bonus of `count` bonus symbols draws what `wanted` accepts. The
    // scenes are built as the machine builds them, then dropped.
    static unsigned FindDrawSeed(int count, const std::function<bool(const B&)>& wanted) {
        // The draw sets the bonus globals; the machine reads them (a pending award refuses a spin).
        const unsigned long long total = g_nBonusTotal;
        const int symbols = g_nBonusWinCount;
        unsigned found = 0;
        for (unsigned seed = 1; seed < 20000 && found == 0; ++seed) {
            MobSeedRandom(seed);
            g_nBonusWinCount = count;
            eng::Scene* scene = B::scene();
            if (!scene) break;
            const B* bonus =
                scene->getChildrenCount() ? dynamic_cast<const B*>(scene->getChildren()[0]) : nullptr;
            if (bonus && wanted(*bonus)) found = seed;
        }
        g_nBonusTotal = total;
        g_nBonusWinCount = symbols;
        return found;
    }

    // From the machine in state 20 (its bonus state, not yet run), the bonus built from `seed`.
    void OpenBonusWithSeed(unsigned seed) {
        ASSERT_EQ(State(), G::STATE_BONUS_ENTER);
        MobSeedRandom(seed);
        Step();
        ASSERT_TRUE(RunUntil("CSceneTorvaneTokensBonus", -1, 2.0f));
    }

    // Taps the pots of `order` one after another, each once the bonus waits for a pick, until the
    // machine shows again; false when it does not within `seconds`.
    bool PlayBonus(const std::vector<int>& order, float seconds = 120.0f) {
        std::size_t next = 0;
        return RunUntilTrue(
            [&] {
                if (IsShowing("CSceneTorvaneTokensGame")) return true;
                const B* bonus = Bonus();
                if (bonus && bonus->m_eState == B::STATE_PICK && bonus->m_nPicksTaken < bonus->m_nPicks &&
                    next < order.size()) {
                    const DesignPoint p = PotPoint(bonus->m_nRound, order[next++]);
                    m_driver->tap(p.x, p.y);
                }
                return false;
            },
            seconds);
    }

    // A screenshot into $TORVANE_TEST_SHOTS, when it is set.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TORVANE_TEST_SHOTS"))
            m_driver->screenshot(std::string(dir) + "/" + name + ".png");
    }
};

// The positions 0 .. 11 in order, and backwards.
inline std::vector<int> InOrder() {
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0};
}
inline std::vector<int> Backwards() {
    return {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 3};
}

}  // namespace featuretest
