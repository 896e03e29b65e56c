// Pixels of headless frames at known places: tint, fade, scissor clipping, thick lines,
// picture orientation under scaling, rotation and flipping.
#include "EngineTestSupport.h"

using namespace eng;
using namespace enginetest;

namespace {

class RenderTest : public EngineTest {
protected:
    Scene* scene = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    // A solid rectangle with its bottom-left corner at (x, y).
    Sprite* solid(float x, float y, float w, float h, Color3B c, uint8_t opacity = 255) {
        Sprite* s = Sprite::createSolid(Size(w, h), c, opacity);
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        return s;
    }
    // A 2 x 2 picture: red top left, green top right, blue bottom left, white bottom right.
    Texture* quadrants() {
        const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        return Texture::createWithRGBA(2, 2, px);
    }
};

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kBlack(0, 0, 0, 255);

TEST_F(RenderTest, TintFadeClipAndThickLineLandWhereExpected) {
    scene->addChild(solid(100, 100, 80, 80, Color3B(255, 0, 0)));     // tinted white pixel
    scene->addChild(solid(300, 100, 80, 80, Color3B::white(), 128));  // half faded

    // A parent fading to 50 % fades a child only when it cascades.
    Node* cascading = Node::create();
    cascading->setCascadeOpacityEnabled(true);
    cascading->setOpacity(128);
    cascading->addChild(solid(500, 100, 40, 40, Color3B::white()));
    scene->addChild(cascading);
    Node* plain = Node::create();
    plain->setOpacity(128);
    plain->addChild(solid(600, 100, 40, 40, Color3B::white()));
    scene->addChild(plain);

    ClippingNode* clip = ClippingNode::create(Size(100, 100));
    clip->setPosition(300, 300);
    clip->addChild(solid(-50, -50, 300, 300, Color3B(0, 255, 0)));
    scene->addChild(clip);

    DrawNode* line = DrawNode::create();
    line->drawSegment(Vec2(600, 500), Vec2(900, 500), 10.0f, Color4B(0, 0, 255, 255));
    scene->addChild(line);

    frames(1);
    EXPECT_TRUE(near(enginePixel(140, 140), kRed));
    EXPECT_TRUE(near(enginePixel(340, 140), Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(near(enginePixel(520, 120), Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(near(enginePixel(620, 120), kWhite));
    EXPECT_TRUE(near(enginePixel(350, 350), kGreen));  // inside the clip
    EXPECT_TRUE(near(enginePixel(270, 350), kBlack));  // child area left of the clip
    EXPECT_TRUE(near(enginePixel(450, 450), kBlack));  // child area above and right of it
    EXPECT_TRUE(near(enginePixel(750, 500), kBlue));
    EXPECT_TRUE(near(enginePixel(750, 503), kBlue));   // within half the width
    EXPECT_TRUE(near(enginePixel(750, 509), kBlack));  // beyond it
    EXPECT_TRUE(near(enginePixel(596, 500), kBlue));   // round end past the start point
}

TEST_F(RenderTest, PictureOrientationSurvivesScaleRotationAndFlip) {
    struct Case {
        const char* what;
        float rotation;
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"upright", 0, false, false, kRed, kGreen, kBlue, kWhite},
        {"turned 90 clockwise", 90, false, false, kBlue, kRed, kWhite, kGreen},
        {"mirrored", 0, true, false, kGreen, kRed, kWhite, kBlue},
        {"upside down", 0, false, true, kBlue, kWhite, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(quadrants());
        s->setScale(100);  // 200 x 200 points centred at (512, 384)
        s->setPosition(512, 384);
        s->setRotation(c.rotation);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        scene->addChild(s);
        frames(1);
        EXPECT_TRUE(near(enginePixel(462, 434), c.topLeft, 8));
        EXPECT_TRUE(near(enginePixel(562, 434), c.topRight, 8));
        EXPECT_TRUE(near(enginePixel(462, 334), c.bottomLeft, 8));
        EXPECT_TRUE(near(enginePixel(562, 334), c.bottomRight, 8));
        EXPECT_TRUE(near(enginePixel(512, 600), kBlack));
    }
}

TEST_F(RenderTest, NestedTargetsReturnToWhereTheirBeginLeftOff) {
    frames(1);
    Renderer& r = *Director::instance().getRenderer();
    std::unique_ptr<RenderTarget> outer(r.createTarget()), inner(r.createTarget());
    r.beginTarget(outer.get(), Color4B(0, 0, 255, 255));  // a transition's picture ...
    r.beginTarget(inner.get(), Color4B(0, 255, 0, 255));  // ... holding another transition's
    r.endTarget();
    r.drawTargetRegion(inner.get(), Rect(0, 0, 512, 768), Affine::identity(), kWhite);
    r.endTarget();
    r.drawTargetRegion(outer.get(), Rect(0, 0, 1024, 384), Affine::identity(), kWhite);
    inner.reset();
    outer.reset();
    r.drawSolidQuad(Affine::identity(), {900, 700}, Size(50, 50), kRed);  // the frame again
    EXPECT_TRUE(near(enginePixel(100, 100), kGreen));                     // inner, through outer
    EXPECT_TRUE(near(enginePixel(700, 100), kBlue));                      // outer's own clear
    EXPECT_TRUE(near(enginePixel(700, 500), kBlack));                     // not drawn
    EXPECT_TRUE(near(enginePixel(920, 720), kRed));
}

TEST_F(RenderTest, ScreenshotIsThePictureOfTheFrame) {
    scene->addChild(solid(0, 0, 1024, 384, Color3B(0, 255, 0)));  // bottom half green
    frames(1);
    std::string path = m_dir + "shot.png";
    ASSERT_TRUE(Director::instance().saveScreenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    ASSERT_EQ(rgba->w, 1024);
    ASSERT_EQ(rgba->h, 768);
    auto at = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], 255);
    };
    EXPECT_TRUE(near(at(10, 10), kBlack));   // top of the window
    EXPECT_TRUE(near(at(10, 700), kGreen));  // bottom of the window
    SDL_FreeSurface(rgba);
}

}  // namespace
