// Animated scene changes. A transition is itself a scene: while it runs it draws the outgoing
// and the incoming scene, and when its time is over it makes the incoming scene the running one.
#pragma once

#include "platform/engine/Scene.h"

#include <memory>

namespace eng {

class RenderTarget;

class TransitionScene : public Scene {
public:
    // The number of kinds that create() knows.
    static constexpr int kKindCount = 30;
    // Kinds (mirror pairs: 1/2, 3/4, 12/13, 14/15, 16/17, 18/19, 23/24, 25/26, 27/28):
    //  0 fade to black and back      1 tiles fade towards the top right  2 ... bottom left
    //  3 stripes fade upwards        4 stripes fade downwards            5 shrink and grow
    //  6 angular flip   7 horizontal flip   8 vertical flip   9-11 the same with a zoom
    // 12-15 move in from left/right/top/bottom   16-19 slide in from left/right/top/bottom
    // 20 tiles turn off in random order   21 split into columns   22 split into rows
    // 23 radial wipe counter-clockwise    24 clockwise   25 wipe inside out   26 outside in
    // 27 page turn forwards   28 backwards   29 rotate and zoom
    // nullptr for a kind outside 0..29 or a null scene.
    static TransitionScene* create(int kind, float duration, Scene* incoming);
    bool initWithKind(int kind, float duration, Scene* incoming);
    ~TransitionScene() override;

    int getKind() const { return m_kind; }
    float getDuration() const { return m_duration; }
    float getElapsed() const { return m_elapsed; }
    // 0..1 share of the duration that has passed.
    float progress() const;
    Scene* getInScene() const { return m_in; }
    Scene* getOutScene() const { return m_out; }
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentTransform, bool parentVisible = true) override;
    void cleanup() override;

private:
    void finish();
    void drawKind(Renderer& r, float t);

    int m_kind = 0;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    bool m_finished = false;
    Scene* m_in = nullptr;   // retained
    Scene* m_out = nullptr;  // retained
    std::unique_ptr<RenderTarget> m_inTarget;
    std::unique_ptr<RenderTarget> m_outTarget;
    std::vector<int> m_tileOrder;  // kind 20
};

}  // namespace eng
