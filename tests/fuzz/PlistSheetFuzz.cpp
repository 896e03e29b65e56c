// Property-list sprite sheets, read as the game reads its animations (CMobSpriteSheet::create on
// a ".plist" whose texture lies beside it), then every frame shown and the first four drawn by
// the engine's rasterizer into a small off-screen frame.
//
// Promises checked: a sheet that is built has at least one frame and shows a valid frame after
// any setFrame.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "FuzzTestSupport.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"

namespace {

struct Setup {
    std::string dir = fuzz::ScratchDir("plist");
    std::string sheet = dir + "/sheet.plist";
    eng::Scene* scene = nullptr;

    Setup() {
        fuzz::fs::copy_file(fuzz::SourceFile("tests/moblib/fixtures/ui_frames.png"), dir + "/sheet.png");
        eng::Director& director = eng::Director::instance();
        FUZZ_CHECK(director.initHeadless(128, 96, 0.125f), "the engine draws off-screen");
        scene = eng::Scene::create();
        director.runWithScene(scene);
        director.drawFrame(1.0f / 60.0f);
        // The engine's caches are emptied before the leak check at exit (and before they are
        // destroyed: made first, they go last).
        eng::TextureCache::instance();
        eng::SpriteFrameCache::instance();
        std::atexit([] { eng::Director::instance().shutdown(); });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    eng::Director& director = eng::Director::instance();
    fuzz::WriteFile(setup.sheet, data, size);
    if (CMobSpriteSheet* sheet = CMobSpriteSheet::create(setup.sheet.c_str())) {
        const int frames = static_cast<int>(sheet->getFrames().size());
        FUZZ_CHECK(frames >= 1 && sheet->m_nFrameCount == frames, "a built sheet counts its frames");
        setup.scene->addChild(sheet);
        sheet->setPosition(eng::Vec2(512, 384));
        for (int frame : {0, 1, frames / 2, frames, frames + 1}) {
            sheet->setFrame(frame);
            FUZZ_CHECK(sheet->m_nCurrentFrame >= 1 && sheet->m_nCurrentFrame <= frames,
                       "the frame on show is one of the sheet's");
        }
        for (int frame = 1; frame <= std::min(frames, 4); ++frame) {
            sheet->setFrame(frame);
            director.drawFrame(1.0f / 60.0f);
        }
        sheet->removeFromParent();
    }
    director.drawFrame(1.0f / 60.0f);  // drains the autorelease pool
    eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    return 0;
}
