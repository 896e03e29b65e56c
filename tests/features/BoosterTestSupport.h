// The booster and level-up tests' fixture: the machine as a player reaches it, at a chosen level and
// with a chosen number of boosters, the places of the popups' buttons, and spins played at chosen
// stops until the machine waits for the player again.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "app/flow/SceneFactory.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionLevels.h"
#include "game/GameGlobals.h"
#include "lobby/Menu.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/Texture.h"
#include "tests/scenes/MachineTestSupport.h"

namespace featuretest {

using machinetest::Stops;
using scenetest::DesignPoint;
using G = CSceneGame;

// The middle of each button a player taps.
constexpr DesignPoint kBooster{696, 31};
constexpr DesignPoint kChoice[3] = {{278, 365}, {278, 439}, {278, 513}};  // the popup's radio buttons
constexpr DesignPoint kUse{362, 602};
constexpr DesignPoint kPopupBack{671, 604};
constexpr DesignPoint kPopupBuy{364, 602};  // the popup without boosters
constexpr DesignPoint kSummaryBuy{364, 594};
constexpr DesignPoint kSummaryBack{671, 596};
constexpr DesignPoint kLevelUpBonus{512, 598};
constexpr DesignPoint kWheelSpin{913, 623};  // the level-up wheel's spin button
constexpr DesignPoint kFreeSpinSummaryBack{512, 596};

// The file name at the end of a path.
inline std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
inline std::string ImageOf(const CMobSprite* sprite) {
    return sprite && sprite->getTexture() ? BaseName(sprite->getTexture()->getPath()) : "";
}
inline std::string FontOf(const CMobShadowLabelBMFont* label) {
    return label && label->getLabel() && label->getLabel()->getFont()
               ? BaseName(label->getLabel()->getFont()->getPath())
               : "";
}
inline eng::Color3B ColourOf(const CMobShadowLabelBMFont* label) {
    return label && label->getLabel() ? label->getLabel()->getColor() : eng::Color3B(1, 2, 3);
}
inline bool Shows(const eng::Node* node) {
    return node && node->isVisible();
}

// The application's images looked for in a folder that does not exist, while it is in scope: the
// popups' art cannot be loaded.
class MissingImages {
public:
    MissingImages() : m_saved(g_szAppImageResDir) {
        std::strcpy(g_szAppImageResDir, "assets/ui/images/missing");
    }
    ~MissingImages() { Restore(); }
    void Restore() { std::strcpy(g_szAppImageResDir, m_saved.c_str()); }

private:
    std::string m_saved;
};

class FeatureTest : public machinetest::MachineTest {
protected:
    void BeforeLaunch() override { m_host.Answer(host::kHelperClass, "LogEvent", host::kSigVoidString); }

    // Into the idle machine as a player at the start of `level` who owns `boosters`, the random
    // features of losing spins switched off in the options so that every spin plays as chosen.
    bool OpenMachineAt(int level, int boosters) {
        bool set = false;
        return OpenMachine(60.0f, [&] {
            if (set || !Screen<CSceneMenu>()) return;
            g_nExperience = 100 * GetExperienceForLevel(level);
            g_nNumWandsOwned = boosters;
            g_bEnableFeatures = false;
            set = true;
        });
    }

    // The machine built anew, as when the player comes back to it from another screen; true once it
    // idles.
    bool ReenterMachine() {
        const CSceneGame* old = Machine();
        eng::Director::instance().replaceScene(SceneClassFactory(SCENE_GAME));
        return RunUntilTrue([&] { return Machine() && Machine() != old && State() == G::STATE_IDLE; }, 10.0f);
    }

    // Frames until the machine is in one of `states`, playing the level-up wheel on the way (its
    // spin button pressed whenever it waits for it); false when it does not get there.
    bool PlayUntilAny(std::initializer_list<int> states, float seconds = 60.0f) {
        return RunUntilTrue(
            [&] {
                if (!Machine()) return false;
                for (int s : states)
                    if (State() == s) return true;
                if (State() == G::STATE_BONUS_ROUND) m_driver->tap(kWheelSpin.x, kWheelSpin.y);
                return false;
            },
            seconds);
    }
    // The states where the machine waits for the player after a spin.
    bool PlayUntilWaiting(float seconds = 60.0f) {
        return PlayUntilAny({G::STATE_IDLE, G::STATE_CYCLE_WINS, G::STATE_CHOOSE_WAND,
                             G::STATE_LEVEL_UP_POPUP, G::STATE_WAND_SUMMARY},
                            seconds);
    }
    // One spin at chosen stops, played until the machine waits again.
    bool Spin(const Stops& stops) {
        ChooseStops(stops);
        Press(machinetest::kSpin);
        return PlayUntilWaiting();
    }

    // The booster popup opened, the ability `choice` selected and used; back at idle.
    void UseBooster(int choice) {
        Tap(kBooster);
        ASSERT_TRUE(PlayUntilAny({G::STATE_CHOOSE_WAND}, 1.0f));
        if (choice != 0) Tap(kChoice[choice]);
        ASSERT_EQ(Machine()->m_nBoosterChoice, choice);
        Tap(kUse);
        ASSERT_TRUE(PlayUntilAny({G::STATE_IDLE}, 1.0f));
    }

    size_t Logged(const std::string& event) const {
        size_t n = 0;
        for (const host::RecordedCall& call : m_host.CallsTo("LogEvent"))
            if (!call.args.empty() && std::get<std::string>(call.args[0]) == event) ++n;
        return n;
    }
};

}  // namespace featuretest
