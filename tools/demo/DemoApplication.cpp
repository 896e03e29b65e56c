/*
 * Builds the demo's two scenes from pictures painted in memory and swaps them for as long as the
 * demo runs. DemoApplication registers the built-in font and starts the first scene; each layer
 * then counts time in update and replaces itself with the other scene through a transition. The
 * transition number is handed from scene to scene, one higher each time and wrapping after 29, so
 * thirty changes play each kind once. The labels look the font up by name, so it has to be
 * registered before a scene is made.
 */
#include "tools/demo/DemoApplication.h"

#include "platform/engine/Engine.h"
#include "tools/demo/DemoFont.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace demo {

using namespace eng;

namespace {

// Calls paint once for each pixel and packs the colours as four bytes in the order red, green,
// blue, alpha, row after row. In a texture 8 wide, pixel (3, 2) starts at byte (2 * 8 + 3) * 4 =
// 76.
Texture* makeTexture(int w, int h, const std::function<Color4B(int, int)>& paint) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return Texture::createWithRGBA(w, h, px.data());
}

uint8_t mix(int a, int b, float t) {
    return static_cast<uint8_t>(a + (b - a) * t);
}

Texture* gradient(Color3B top, Color3B bottom) {
    return makeTexture(8, 128, [=](int, int y) {
        // Divided by 127 and not by 128, so that the last row reaches t = 1 and the full bottom
        // colour.
        float t = static_cast<float>(y) / 127.0f;
        return Color4B(mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), 255);
    });
}

Texture* coin() {
    return makeTexture(64, 64, [](int x, int y) {
        // The middle lies between pixels 31 and 32. Beyond a distance of 31 the picture is
        // transparent, from there in to 27 it is the darker rim, and the rest is the face.
        float dx = x - 31.5f, dy = y - 31.5f, d = std::sqrt(dx * dx + dy * dy);
        if (d > 31) return Color4B(0, 0, 0, 0);
        if (d > 27) return Color4B(200, 140, 20, 255);
        // The highlight is centred 10 pixels to the left of and above the middle and fades to
        // nothing 30 pixels away. At the middle of the coin, 14.1 away, shine is about 0.53 and
        // the face comes out near (245, 219, 124).
        float shine = std::max(0.0f, 1.0f - std::sqrt((dx + 10) * (dx + 10) + (dy + 10) * (dy + 10)) / 30.0f);
        return Color4B(mix(235, 255, shine), mix(185, 250, shine), mix(40, 200, shine), 255);
    });
}

// A playing-card-like panel with a coloured symbol in the middle.
Texture* card(Color3B symbol, int shape) {
    return makeTexture(120, 160, [=](int x, int y) {
        if (x < 4 || y < 4 || x >= 116 || y >= 156) return Color4B(30, 30, 30, 255);
        // Symbol coordinates: the origin is the card's centre and one unit is 40 pixels, so the
        // outlines below do not depend on the card's size.
        float dx = (x - 60) / 40.0f, dy = (y - 80) / 40.0f;
        // Shape 0 is a disc, 1 a diamond and 2 a square of 64 pixels; any other number gives a
        // triangle. Its half-width grows from 0 at dy = -0.9 to 1.8 * 0.55 = 0.99 at dy = 0.9, so
        // the tip is in the upper rows.
        bool in = shape == 0   ? dx * dx + dy * dy < 1.0f
                  : shape == 1 ? std::fabs(dx) + std::fabs(dy) < 1.0f
                  : shape == 2 ? std::fabs(dx) < 0.8f && std::fabs(dy) < 0.8f
                               : (dy > -0.9f && std::fabs(dx) < (dy + 0.9f) * 0.55f && dy < 0.9f);
        return in ? Color4B(symbol, 255) : Color4B(245, 240, 225, 255);
    });
}

Sprite* background(Color3B top, Color3B bottom) {
    Sprite* bg = Sprite::createWithTexture(gradient(top, bottom));
    Size win = Director::instance().getWinSize();
    bg->setAnchorPoint({0, 0});
    // Stretches the 8 x 128 gradient over the whole window: 1024 x 640 would give factors of 128
    // and 5. The corner anchor set above makes it grow from the origin, where a centred one would
    // leave part of the window bare.
    bg->setScale(win.width / 8.0f, win.height / 128.0f);
    return bg;
}

LabelBMFont* label(const std::string& text, float x, float y, Color3B color = Color3B::white(),
                   TextAlignment align = TextAlignment::Center) {
    // Finds the font under the name "demo", which launchFinished has registered by then. The
    // result is null when no label could be made.
    LabelBMFont* l = LabelBMFont::createWithFont(text, FontCache::instance().fontForFile("demo"), align);
    if (!l) return nullptr;
    l->setPosition(x, y);
    l->setColor(color);
    return l;
}

// Declared ahead because each layer's update builds the other layer's scene; the definitions
// follow once both classes are complete.
Scene* makeSecondScene(int nextKind);

// The first scene: cards with running actions, a payline, a menu, a clipped ticker.
class ShowcaseLayer : public Layer {
public:
    // kind is the transition this scene leaves with, not the one that brought it in.
    explicit ShowcaseLayer(int kind) : m_kind(kind) {}
    bool init() override {
        Layer::init();
        Size win = Director::instance().getWinSize();
        addChild(background(Color3B(10, 80, 50), Color3B(5, 25, 20)), -1);
        addChild(
            label("TORVANE TOKENS - ENGINE DEMO", win.width / 2, win.height - 50, Color3B(255, 220, 60)));

        const Color3B colors[5] = {
            {200, 30, 30}, {30, 140, 40}, {40, 80, 200}, {230, 150, 20}, {140, 40, 170}};
        // The cards stand at x = 152, 332, 512, 692 and 872, the same x values as the inner points
        // of the two paylines below, so a change of spacing has to be made in both places. The
        // fifth card takes shape 4 % 4 = 0 again.
        for (int i = 0; i < 5; ++i) {
            Sprite* c = Sprite::createWithTexture(card(colors[i], i % 4));
            c->setPosition(152 + i * 180, 430);
            addChild(c, 1);
            ActionInterval* a = nullptr;
            // Each action ends where a new round can begin: a full turn, a move up and back down,
            // or steps to fixed values. A MoveBy without its opposite would carry the card further
            // off on each repeat.
            switch (i) {
            case 0:
                a = RotateBy::create(3.0f, 360);
                break;
            case 1:
                a = Sequence::create({ScaleTo::create(0.5f, 1.12f), ScaleTo::create(0.5f, 0.9f)});
                break;
            case 2:
                a = Sequence::create({FadeTo::create(0.6f, 70), FadeTo::create(0.6f, 255)});
                break;
            case 3:
                a = Sequence::create({MoveBy::create(0.5f, Vec2(0, 40)), MoveBy::create(0.5f, Vec2(0, -40))});
                break;
            default:
                a = Sequence::create(
                    {TintTo::create(0.6f, 120, 255, 120), TintTo::create(0.6f, 255, 255, 255)});
                break;
            }
            c->runAction(RepeatForever::create(a));
        }

        DrawNode* lines = DrawNode::create();
        lines->drawPolyline(
            {{40, 330}, {152, 430}, {332, 520}, {512, 430}, {692, 520}, {872, 430}, {984, 330}}, 7.0f,
            Color4B(255, 210, 0, 230));
        lines->drawPolyline(
            {{40, 560}, {152, 500}, {332, 430}, {512, 500}, {692, 430}, {872, 500}, {984, 560}}, 7.0f,
            Color4B(0, 220, 255, 230));
        addChild(lines, 2);

        for (int i = 0; i < 6; ++i) {
            Sprite* c = Sprite::createWithTexture(coin());
            c->setPosition(120 + i * 150, 200);
            c->setScale(0.8f);
            // The two delays of a coin add up to 0.6 s, so each round lasts 0.6 + 0.7 = 1.3 s
            // whatever i is. The coins start 0.1 s apart and keep that gap, which makes a steady
            // wave; coin 5 waits 0.5 s before its jump and 0.1 s after it.
            c->runAction(RepeatForever::create(
                Sequence::create({DelayTime::create(0.1f * i), MoveBy::create(0.35f, Vec2(0, 30)),
                                  MoveBy::create(0.35f, Vec2(0, -30)), DelayTime::create(0.6f - 0.1f * i)})));
            addChild(c, 3);
        }

        auto button = [](Color3B face) {
            Sprite* s = Sprite::createSolid(Size(220, 70), face);
            return s;
        };
        MenuItemSprite* spin = MenuItemSprite::create(
            button(Color3B(40, 170, 60)), button(Color3B(20, 90, 30)), nullptr, [this](Ref*) { onSpin(); });
        // (110, 35) is the middle of the 220 x 70 button face.
        spin->addChild(label("SPIN", 110, 35), 10);
        spin->setPosition(win.width / 2 - 140, 90);
        MenuItemSprite* info =
            MenuItemSprite::create(button(Color3B(60, 90, 200)), button(Color3B(30, 45, 110)),
                                   button(Color3B(90, 90, 90)), [](Ref*) {});
        info->addChild(label("INFO", 110, 35), 10);
        info->setPosition(win.width / 2 + 140, 90);
        // Disabled for good, which is why this button is given a third face and a callback that
        // does nothing.
        info->setEnabled(false);
        addChild(Menu::create({spin, info}), 5);

        ClippingNode* clip = ClippingNode::create(Size(600, 44));
        clip->setPosition(212, 620);
        Sprite* band = Sprite::createSolid(Size(600, 44), Color3B(0, 0, 0), 150);
        band->setAnchorPoint({0, 0});
        clip->addChild(band, 0);
        // The position is relative to the clip, which is 600 wide, so x = 610 starts the text just
        // past its right edge. With the anchor on the left, x is where the text begins.
        m_ticker = label("WELCOME TO THE ENGINE DEMO - TAP SPIN", 610, 22, Color3B(255, 255, 255),
                         TextAlignment::Left);
        m_ticker->setAnchorPoint({0, 0.5f});
        // MoveTo goes to a fixed place, so the callback must put the text back at 610; without it
        // the second round would start at -800 and have nowhere to go.
        m_ticker->runAction(RepeatForever::create(
            Sequence::create({MoveTo::create(5.0f, Vec2(-800, 22)),
                              CallFuncN::create([](Node* n) { n->setPosition(610, 22); })})));
        clip->addChild(m_ticker, 1);
        addChild(clip, 4);

        m_status = label("FRAME 0", win.width - 20, 20, Color3B(200, 200, 200), TextAlignment::Right);
        // Anchored at its right end, so the label grows to the left as the frame number gets
        // longer and stays inside the window.
        m_status->setAnchorPoint({1, 0});
        addChild(m_status, 6);
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        m_time += dt;
        ++m_frames;
        m_status->setString("FRAME " + std::to_string(m_frames));
        if (!m_leaving && m_time >= 1.0f) {
            // Set before the change so that later updates of this layer, which may still come
            // while the transition runs, do not start another one.
            m_leaving = true;
            if (TransitionScene* t =
                    TransitionScene::create(m_kind, 1.0f, makeSecondScene((m_kind + 1) % 30)))
                Director::instance().replaceScene(t);
        }
    }
    // Changes the words only; the ticker's running move goes on from where it is.
    void onSpin() { m_ticker->setString("SPINNING... GOOD LUCK!"); }

private:
    int m_kind;
    float m_time = 0;
    unsigned m_frames = 0;
    bool m_leaving = false;
    LabelBMFont* m_ticker = nullptr;
    LabelBMFont* m_status = nullptr;
};

Scene* makeFirstScene(int kind);

// The second scene: snow, a coin rain and the number of the transition that brought it.
class WeatherLayer : public Layer {
public:
    // As in the first scene, kind is the transition used on leaving, and this is the number the
    // label shows.
    explicit WeatherLayer(int kind) : m_kind(kind) {}
    bool init() override {
        Layer::init();
        Size win = Director::instance().getWinSize();
        addChild(background(Color3B(20, 30, 90), Color3B(60, 10, 60)), -1);
        addChild(
            label("PARTICLES AND TRANSITIONS", win.width / 2, win.height / 2 + 60, Color3B(255, 255, 255)));
        char text[64];
        std::snprintf(text, sizeof text, "NEXT TRANSITION: KIND %d", m_kind);
        addChild(label(text, win.width / 2, win.height / 2 - 20, Color3B(255, 220, 60)));
        ParticleSystem* snow = ParticleSystem::createSnow();
        snow->setEmissionRate(60);
        snow->setSpeed(80);
        snow->setLife(10);
        addChild(snow, 2);
        ParticleSystem* rain = ParticleSystem::createRain();
        // Turns the stock rain into falling coins: the drop's picture is replaced with the 64
        // pixel coin, drawn at size 20 and given a spin.
        rain->setTexture(coin());
        rain->setStartSize(20);
        rain->setStartSpin(-180);
        rain->setStartSpinVar(360);
        rain->setEmissionRate(8);
        addChild(rain, 3);
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        m_time += dt;
        // Twice as long as the first scene stays. The scene made here gets the next number, so 24
        // hands on 25 and 29 hands on 0.
        if (!m_leaving && m_time >= 2.0f) {
            m_leaving = true;
            if (TransitionScene* t = TransitionScene::create(m_kind, 1.0f, makeFirstScene((m_kind + 1) % 30)))
                Director::instance().replaceScene(t);
        }
    }

private:
    int m_kind;
    float m_time = 0;
    bool m_leaving = false;
};

// Makes a scene holding one new layer of type L. When the layer's init fails the scene is still
// returned, but empty.
template <class L>
Scene* sceneWith(int kind) {
    Scene* s = Scene::create();
    auto* layer = new L(kind);
    if (layer->init()) {
        s->addChild(layer);
    }
    // Gives up the reference that new started with. After addChild the scene holds its own, so the
    // layer lives as long as the scene; after a failed init this frees it.
    layer->release();
    return s;
}

Scene* makeFirstScene(int kind) {
    return sceneWith<ShowcaseLayer>(kind);
}
Scene* makeSecondScene(int kind) {
    return sceneWith<WeatherLayer>(kind);
}

}  // namespace

// False when the built-in font cannot be made, before any scene is shown. The font comes first
// because the scenes' labels need it, and they use what label returns without a test.
bool DemoApplication::launchFinished() {
    Director::instance().setAnimationInterval(1.0 / 60.0);
    if (!builtinFont()) return false;
    // Transition 23 is the first one seen. As 30 is even, the first scene keeps to odd numbers and
    // the second to even ones.
    Director::instance().runWithScene(makeFirstScene(23));
    return true;
}

void DemoApplication::enteredBackground() {
    Director::instance().stopAnimation();
}

void DemoApplication::willEnterForeground() {
    Director::instance().startAnimation();
}

}  // namespace demo
