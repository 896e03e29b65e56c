// Shared helpers of the engine tests: a headless director per test, a private temporary
// folder, generated PNG files and pixel reads of the latest frame.
#pragma once

#include "platform/engine/Engine.h"
#include "tests/support/TempDirTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace enginetest {

inline std::string fixture(const std::string& name) {
    return std::string(TORVANE_SOURCE_DIR) + "/tests/engine/fixtures/" + name;
}

// Writes a PNG from rows of colours (top row first).
inline bool writePng(const std::string& path, const std::vector<std::vector<eng::Color4B>>& rows) {
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            const eng::Color4B& c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A solid-colour PNG of w x h pixels.
inline bool writeSolidPng(const std::string& path, int w, int h, eng::Color4B c) {
    return writePng(path, std::vector<std::vector<eng::Color4B>>(
                              static_cast<size_t>(h), std::vector<eng::Color4B>(static_cast<size_t>(w), c)));
}

// Colour of the latest headless frame at a pixel (top-left origin).
inline eng::Color4B framePixel(int x, int y) {
    SDL_Surface* s = eng::Director::instance().getHeadlessSurface();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    Uint32 v =
        *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Colour at an engine point (origin bottom left) of the latest frame.
inline eng::Color4B enginePixel(float x, float y) {
    return framePixel(static_cast<int>(x), static_cast<int>(768.0f - y - 1.0f + 0.5f));
}

inline bool near(const eng::Color4B& a, const eng::Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Each test gets a fresh headless 1024 x 768 director and its own temporary folder.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().reset();
        ASSERT_TRUE(eng::Director::instance().initHeadless(1024, 768));
        ASSERT_TRUE(m_tmp.ok());
        m_dir = m_tmp.str();
    }
    void TearDown() override {
        eng::Director::instance().shutdown();
        eng::AutoreleasePool::instance().drain();
    }
    // Runs `frames` frames of `dt` seconds.
    static void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) eng::Director::instance().drawFrame(dt);
    }
    testsupport::TempDir m_tmp{"torvane-engine"};
    std::string m_dir;
};

}  // namespace enginetest
