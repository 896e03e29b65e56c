// Animated scene changes. A transition is itself a scene: while it runs it draws the outgoing
// and the incoming scene, and when its time is over it makes the incoming scene the running one.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"

#include <memory>
#include <vector>

namespace eng {

class RenderTarget;

// The kinds of transition, by the number a program stores for them.
enum class TransitionKind : int {
    Fade = 0,                     // fade out to black, then in
    TilesTowardsTopRight = 1,     // tiles shrink and fade, the wave running to the top right
    TilesTowardsBottomLeft = 2,   // ... to the bottom left
    StripesUpwards = 3,           // stripes fade, the wave running upwards
    StripesDownwards = 4,         // ... downwards
    ShrinkGrow = 5,               // the old scene shrinks while the new one grows
    FlipAngular = 6,              // a flip about the diagonal
    FlipHorizontal = 7,           // a flip about the vertical axis
    FlipVertical = 8,             // a flip about the horizontal axis
    ZoomFlipAngular = 9,          // 6 to 8 with a zoom
    ZoomFlipHorizontal = 10,      //
    ZoomFlipVertical = 11,        //
    MoveInFromLeft = 12,          // the new scene moves in over the old one
    MoveInFromRight = 13,         //
    MoveInFromTop = 14,           //
    MoveInFromBottom = 15,        //
    SlideInFromLeft = 16,         // the new scene pushes the old one out
    SlideInFromRight = 17,        //
    SlideInFromTop = 18,          //
    SlideInFromBottom = 19,       //
    TurnOffTiles = 20,            // the old scene's tiles turn off in random order
    SplitColumns = 21,            // the old scene's columns slide away up and down
    SplitRows = 22,               // the old scene's rows slide away left and right
    RadialCounterClockwise = 23,  // a hand sweeping from twelve o'clock reveals the new scene
    RadialClockwise = 24,         //
    WipeInsideOut = 25,           // a window on the new scene grows from the centre
    WipeOutsideIn = 26,           // the old scene is cut in from the edges
    PageTurnForwards = 27,        // the old page turns over from the right edge
    PageTurnBackwards = 28,       // ... from the left edge
    RotateZoom = 29,              // spin away small, spin in large
};
constexpr int kTransitionKindCount = 30;

// The kind that shows `kind` mirrored, for going back the way one came (1 and 2, 3 and 4, 12 and
// 13, 14 and 15, 16 and 17, 18 and 19, 23 and 24, 25 and 26, 27 and 28 swap; the others are their
// own mirror). A kind outside 0..29 gives 0.
int TransitionMirror(int kind);

// Replaces the running scene with `incoming` through a fade to black and back that lasts
// `duration` seconds (kind 0), without anything a program records about its own transitions.
// False (and no change) when `incoming` is null.
bool FadeToScene(Scene* incoming, float duration);

class TransitionScene : public Scene {
public:
    // The number of kinds that create() knows.
    static constexpr int kKindCount = kTransitionKindCount;
    // nullptr for a kind outside 0..29 or a null scene.
    static TransitionScene* create(int kind, float duration, Scene* incoming);
    static TransitionScene* create(TransitionKind kind, float duration, Scene* incoming);
    bool initWithKind(int kind, float duration, Scene* incoming);
    ~TransitionScene() override;

    int getKind() const { return m_kind; }
    float getDuration() const { return m_duration; }
    float getElapsed() const { return m_elapsed; }
    // 0..1 share of the duration that has passed.
    float progress() const;
    Scene* getInScene() const { return m_in.get(); }
    Scene* getOutScene() const { return m_out.get(); }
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
    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
    std::unique_ptr<RenderTarget> m_inTarget;
    std::unique_ptr<RenderTarget> m_outTarget;
    std::vector<int> m_tileOrder;  // TurnOffTiles
};

}  // namespace eng
