// One 1024 x 768 frame of 300 sprites, 20 labels and 50 thick polylines: drawn into memory
// (BM_EngineFrame), and drawn then shown in a window (BM_WindowFrame: the upload of the frame
// as a streaming texture and SDL's copy into the window, 1:1 and scaled).
#include "platform/engine/Engine.h"
#include "platform/engine/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

using namespace eng;

Texture* pattern(int w, int h, uint8_t seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 4 + seed);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>(seed * 3);
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            p[3] = edge ? 128 : 255;  // soft edges: the blend path is exercised
        }
    return Texture::createWithRGBA(w, h, px.data());
}

// A font of 96 glyphs (12 x 16 boxes) on one generated page.
BMFont* benchFont() {
    std::vector<uint8_t> px(256 * 256 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = px[i + 1] = px[i + 2] = px[i + 3] = ((i / 4) % 3) ? 255 : 0;
    std::string fnt =
        "common lineHeight=20 base=16 scaleW=256 scaleH=256 pages=1\npage id=0 file=\"bench.png\"\n";
    for (int c = 32; c < 128; ++c) {
        int k = c - 32;
        fnt += "char id=" + std::to_string(c) + " x=" + std::to_string((k % 16) * 16) +
               " y=" + std::to_string((k / 16) * 20) +
               " width=12 height=16 xoffset=0 yoffset=2 xadvance=13 page=0\n";
    }
    BMFont* f = BMFont::createWithText(fnt, "", false);
    f->setPageTexture(0, Texture::createWithRGBA(256, 256, px.data()));
    return f;
}

// The benchmark's scene, running on a headless 1024 x 768 director.
void buildFrame(Director& d) {
    d.initHeadless(1024, 768);
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    std::vector<Texture*> textures = {pattern(64, 64, 10), pattern(48, 80, 70), pattern(96, 64, 140)};
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[static_cast<size_t>(i % 3)]);
        s->setPosition(static_cast<float>((i * 97) % 1024), static_cast<float>((i * 61) % 768));
        if (i % 3 == 1) s->setRotation(static_cast<float>(i % 50));
        if (i % 4 == 2) s->setScale(1.25f);
        if (i % 5 == 3) s->setOpacity(160);
        if (i % 7 == 0) s->setColor(Color3B(255, 200, 120));
        scene->addChild(s, i % 10);
    }
    BMFont* font = benchFont();
    for (int i = 0; i < 20; ++i) {
        LabelBMFont* l = LabelBMFont::createWithFont("CREDITS 1,234,567 WIN " + std::to_string(i), font,
                                                     TextAlignment::Center);
        l->setPosition(512, 30.0f + i * 36.0f);
        l->setColor(Color3B(255, 255, 0));
        scene->addChild(l, 20);
    }
    DrawNode* lines = DrawNode::create();
    for (int i = 0; i < 50; ++i) {
        float y = 120.0f + (i % 10) * 55.0f;
        std::vector<Vec2> pts = {{25, y},       {200, y + 40}, {380, y - 40},
                                 {560, y + 40}, {740, y - 40}, {969, y}};
        lines->drawPolyline(
            pts, 7.0f, Color4B(static_cast<uint8_t>(i * 5), 212, static_cast<uint8_t>(255 - i * 5), 255));
    }
    scene->addChild(lines, 30);
    d.drawFrame(1.0f / 60.0f);
}

void BM_EngineFrame(benchmark::State& state) {
    Director& d = Director::instance();
    buildFrame(d);
    for (auto _ : state) {
        d.drawFrame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = 300;
    d.shutdown();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

// Arguments: the window's width and height. SDL's dummy video driver (software renderer) stands
// in for a display unless SDL_VIDEODRIVER names another.
void BM_WindowFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Window window;
    if (!window.open("bench", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1024,
                     768)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    Director& d = Director::instance();
    buildFrame(d);
    d.setPresenter([&window](SDL_Surface* frame) { window.present(frame); });
    for (auto _ : state) {
        window.invalidate();  // the frame is still: shown every time, as a changing one would be
        d.drawFrame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetLabel(window.rendererName());
    d.shutdown();
}
BENCHMARK(BM_WindowFrame)->Args({1024, 768})->Args({1280, 960})->Unit(benchmark::kMillisecond);

}  // namespace
