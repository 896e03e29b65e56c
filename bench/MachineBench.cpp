// The machine scene played headless through the driver, as the game runs it: one frame (update and
// draw, one core, the software target) with the reels spinning and with the win loop showing a
// line, at 1024 x 768 (argument 1) and at 2048 x 1536 with the 2x art (argument 2), and whole spins played by the automatic player (every presentation cut short, every
// feature collected) without drawing, twenty paid spins an iteration, in frames and spins per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "game/BonusScene.h"
#include "game/GameScenes.h"
#include "game/TorvaneTokensGame.h"
#include "main/AutoPlayer.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/reels/MobReels.h"
#include "moblib/services/MobFile.h"
#include "platform/driver/Driver.h"
#include "platform/engine/Director.h"
#include "platform/host/Bridge.h"
#include "platform/host/FakeHost.h"

namespace {

namespace fs = std::filesystem;
using G = CSceneGame;

// The game started in a private document folder and played up to the idle machine.
class Game {
public:
    explicit Game(bool draw, int scale = 1) {
        std::string pattern = (fs::temp_directory_path() / "torvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_doc = pattern;
        CMobFile::SetDocPath(nullptr);
        host::Bridge::SetHost(&m_host);
        RegisterMachineScenes();
        m_app = std::make_unique<CGameApplication>();
        drv::Settings settings;
        settings.docDir = m_doc.string() + "/";
        settings.seed = 5;
        settings.seedSet = true;
        settings.draw = draw;
        settings.width = 1024 * scale;
        settings.height = 768 * scale;
        m_driver = std::make_unique<drv::Driver>();
        m_ok = !m_doc.empty() && m_driver->start(m_app.get(), settings) && RunUntil(G::STATE_IDLE, 30.0f);
    }
    ~Game() {
        m_driver.reset();  // the engine ends before the application object goes
        m_app.reset();
        host::Bridge::SetHost(nullptr);
        CMobFile::SetDocPath(nullptr);
        std::error_code ec;
        fs::remove_all(m_doc, ec);
    }
    bool ok() const { return m_ok; }
    CSceneGame* Machine() const { return dynamic_cast<CSceneGame*>(CSceneLayer::Running()); }
    int State() const { return Machine() ? Machine()->m_eState : -1; }
    bool RunUntil(int state, float seconds) {
        for (float t = 0.0f; t <= seconds; t += 1.0f / 60.0f) {
            if (State() == state) return true;
            m_driver->step();
        }
        return State() == state;
    }
    drv::Driver& driver() { return *m_driver; }

private:
    fs::path m_doc;
    host::FakeHost m_host;
    std::unique_ptr<CGameApplication> m_app;
    std::unique_ptr<drv::Driver> m_driver;
    bool m_ok = false;
};

void SpinToStops(Game& game, const int (&stops)[5]) {
    for (int r = 0; r < 5; ++r) MobLib::g_pReels->SetManualStop(r, stops[r]);
    g_bManualReelMode = true;
    game.driver().tap(950, 712);
}

// The frame's size as a label: 1024x768 or 2048x1536.
void LabelScale(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    state.SetLabel(std::to_string(1024 * scale) + "x" + std::to_string(768 * scale));
}

void BM_MachineFrameReelsSpinning(benchmark::State& state) {
    Game game(true, static_cast<int>(state.range(0)));
    LabelScale(state);
    if (!game.ok()) {
        state.SkipWithError("the machine did not open");
        return;
    }
    game.driver().tap(950, 712);
    if (!game.RunUntil(G::STATE_PLAY, 1.0f)) {
        state.SkipWithError("no spin");
        return;
    }
    // The same stops again, with a spin that never ends.
    CMobReels* reels = MobLib::g_pReels;
    reels->SetSpinDuration(1.0e9f);
    for (int r = 0; r < 5; ++r) reels->StartReel(r, reels->GetReelStop(r), true);
    game.driver().step(0.0f, 30);
    for (auto _ : state) {
        game.driver().step();
        benchmark::ClobberMemory();
    }
    state.counters["state"] = game.State();
    state.counters["spinning"] = reels->AreAllReelStopped() ? 0 : 1;
}
BENCHMARK(BM_MachineFrameReelsSpinning)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MachineFrameWinLoop(benchmark::State& state) {
    Game game(true, static_cast<int>(state.range(0)));
    LabelScale(state);
    if (!game.ok()) {
        state.SkipWithError("the machine did not open");
        return;
    }
    SpinToStops(game, {0, 26, 12, 11, 1});  // three leprechauns on line 1
    if (!game.RunUntil(G::STATE_CYCLE_WINS, 20.0f)) {
        state.SkipWithError("no win loop");
        return;
    }
    for (auto _ : state) {
        game.driver().step();
        benchmark::ClobberMemory();
    }
    state.counters["state"] = game.State();
}
BENCHMARK(BM_MachineFrameWinLoop)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One spin from PlaceBetEnter back to idle (or the win loop), the reels stopped early and the pay
// sequence and count-up cut short as soon as the stop button allows; random stops, fixed seed. The
// save point every 50 spins of the day writes the state file, as in play.
void BM_MachineSpinCycleNoDraw(benchmark::State& state) {
    Game game(false);
    if (!game.ok()) {
        state.SkipWithError("the machine did not open");
        return;
    }
    game.driver().tap(206, 734);  // 5 lines
    game.driver().step();
    game.driver().tap(398, 734);  // 1.00 a line
    game.driver().step();
    // The automatic player of the attract run and the soaks: it stops, skips and collects every
    // feature (the pick bonus, the level-up popup and its wheel, the free-spin summary), keeps the bet
    // and buys more bets when the balance runs short (the same meters, no money made up).
    CAutoPlayer player(game.driver());
    CAutoPlayer::Options options;
    options.paidSpins = 20;  // per iteration
    options.keepBet = true;
    options.topUpBets = 1000;
    unsigned long long frames = 0;
    long long spins = 0;
    for (auto _ : state) {
        const CAutoPlayer::Result result = player.Play(options);
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        frames += result.frames;
        spins += static_cast<long long>(result.paidSpins);
    }
    state.counters["frames_per_spin"] =
        spins ? static_cast<double>(frames) / static_cast<double>(spins) : 0.0;
    state.SetItemsProcessed(spins);
}
BENCHMARK(BM_MachineSpinCycleNoDraw)->Unit(benchmark::kMillisecond);

}  // namespace
