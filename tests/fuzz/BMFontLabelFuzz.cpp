// BMFont text descriptions with label layout: the input is a ".fnt" text; its last line (which
// the font reader ignores as a line of no known kind, or reads like any other) is also the text
// of a label, beside a fixed text of letters, blanks and line breaks. Each label is laid out in
// all three alignments and drawn by the engine's rasterizer into a small off-screen frame, with
// the fixture font's picture for every page.
//
// Promises checked: a label's size is finite and not negative, and it places at most one quad
// per byte of its text.
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzTestSupport.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"

namespace {

struct Setup {
    eng::Scene* scene = nullptr;
    eng::Texture* page = nullptr;

    Setup() {
        eng::Director& director = eng::Director::instance();
        FUZZ_CHECK(director.initHeadless(128, 96, 0.125f), "the engine draws off-screen");
        scene = eng::Scene::create();
        director.runWithScene(scene);
        page = eng::TextureCache::instance().addImage(fuzz::SourceFile("tests/moblib/fixtures/ui_font.png"));
        FUZZ_CHECK(page != nullptr, "the fixture font's picture loads");
        page->retain();
        director.drawFrame(1.0f / 60.0f);
        // The engine's caches are emptied before the leak check at exit (and before they are
        // destroyed: made first, they go last).
        eng::FontCache::instance();
        eng::SpriteFrameCache::instance();
        std::atexit([] { eng::Director::instance().shutdown(); });
    }
};

void CheckLayout(eng::LabelBMFont* label) {
    const eng::Size size = label->getContentSize();
    FUZZ_CHECK(std::isfinite(size.width) && std::isfinite(size.height), "a label's size is finite");
    FUZZ_CHECK(size.width >= 0 && size.height >= 0, "a label's size is not negative");
    const auto& quads = label->glyphs();
    FUZZ_CHECK(quads.size() <= label->getString().size(), "a label places at most one quad per byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    eng::Director& director = eng::Director::instance();
    const std::string text = fuzz::Text(data, size);
    if (eng::BMFont* font = eng::BMFont::createWithText(text, "", false)) {
        font->retain();  // beyond the frames that drain the autorelease pool
        for (size_t i = 0; i < font->getPageCount(); ++i) font->setPageTexture(i, setup.page);
        const size_t lastLine = text.rfind('\n');
        const std::string own = lastLine == std::string::npos ? text : text.substr(lastLine + 1);
        for (const std::string& words : {own, std::string("AB BA\n\nA  B\t\xC3\xA9\xE2\x82\xAC!")}) {
            eng::LabelBMFont* label = eng::LabelBMFont::createWithFont(words, font);
            FUZZ_CHECK(label != nullptr, "a parsed font makes labels");
            setup.scene->addChild(label);
            label->setPosition(eng::Vec2(512, 384));
            for (auto alignment :
                 {eng::TextAlignment::Left, eng::TextAlignment::Center, eng::TextAlignment::Right}) {
                label->setAlignment(alignment);
                CheckLayout(label);
            }
            director.drawFrame(1.0f / 60.0f);
            label->removeFromParent();
        }
        font->release();
    }
    director.drawFrame(1.0f / 60.0f);  // drains the autorelease pool
    return 0;
}
