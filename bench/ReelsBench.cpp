// One 1024 x 768 frame (update and draw) of the machine's five reels spinning
// on the software target, with the packaged symbol sheets.
#include <benchmark/benchmark.h>

#include <string>

#include "moblib/reels/MobReels.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "platform/engine/Engine.h"
#include "slot/LSMathModel.h"

namespace {

void BM_ReelsSpinFrame(benchmark::State& state) {
    eng::Director& d = eng::Director::instance();
    if (!d.initHeadless(1024, 768)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    eng::Scene* scene = eng::Scene::create();
    d.runWithScene(scene);
    {
        CLSMathModel model;
        model.SetRTP(92);
        sSymbolInfo symbols[LS_NUM_SYMBOL_SLOTS] = {};
        for (int s = 0; s < 11; ++s) {
            symbols[s] = g_sTT_SymbolInfo[s];
            const std::string path =
                std::string(TORVANE_ASSET_ROOT) + "/ls/sheets/hi/" + symbols[s].pAnimFile;
            symbols[s].pAnimation = CMobSpriteSheet::create(path.c_str());
            if (!symbols[s].pAnimation) {
                state.SkipWithError(("cannot load " + path).c_str());
                d.shutdown();
                return;
            }
            symbols[s].pAnimation->setScale(symbols[s].fScale);
        }
        CMobReels* reels =
            CMobReels::createWithSymbols(&model, symbols, 5, 3, 148, 172, 184, 170, -80, 1.1f, 0.23f);
        reels->setAnchorPoint(eng::Vec2(0, 1));
        reels->setPosition(0, 768);
        scene->addChild(reels, 100);
        // The reels never reach the end of their spin here.
        reels->SetSpinDuration(1.0e9f);
        for (int i = 0; i < 5; ++i) reels->StartReel(i, 3 * i, true);
        d.drawFrame(1.0f / 60.0f);  // textures reach the renderer once
        for (auto _ : state) {
            d.drawFrame(1.0f / 60.0f);
            benchmark::ClobberMemory();
        }
        state.counters["spinning"] = reels->AreAllReelStopped() ? 0 : 5;
    }
    d.shutdown();
}
BENCHMARK(BM_ReelsSpinFrame)->Unit(benchmark::kMillisecond);

}  // namespace
