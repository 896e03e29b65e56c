// Fixture assets: a BMFont text description with its page, and property-list sprite sheets.
#include "EngineTestSupport.h"

#include <filesystem>
#include <fstream>

using namespace eng;
using namespace enginetest;

namespace {

const Color4B kWhite(255, 255, 255, 255), kClear(0, 0, 0, 0), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255),
    kBlack(0, 0, 0, 255);

class AssetsTest : public EngineTest {
protected:
    void copyFixture(const std::string& name) {
        std::filesystem::copy_file(fixture(name), m_dir + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The font page: the A and B glyph boxes opaque white, the rest clear.
    void writeFontPage() {
        std::vector<std::vector<Color4B>> rows(8, std::vector<Color4B>(16, kClear));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 6; ++x) rows[y][x] = kWhite;
            for (int x = 8; x < 13; ++x) rows[y][x] = kWhite;
        }
        ASSERT_TRUE(writePng(m_dir + "tiny.png", rows));
    }
    BMFont* loadTiny() {
        copyFixture("tiny.fnt");
        writeFontPage();
        return FontCache::instance().fontForFile(m_dir + "tiny.fnt");
    }
};

TEST_F(AssetsTest, FontDescriptionIsParsed) {
    BMFont* f = loadTiny();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getFace(), "Tiny Font");
    EXPECT_EQ(f->getLineHeight(), 10);
    EXPECT_EQ(f->getBase(), 8);
    EXPECT_EQ(f->glyphCount(), 3u);
    ASSERT_NE(f->glyph('B'), nullptr);
    EXPECT_EQ(f->glyph('B')->x, 8);
    EXPECT_EQ(f->glyph('B')->xOffset, 1);
    EXPECT_EQ(f->kerning('A', 'B'), -1);
    EXPECT_EQ(f->kerning('B', 'A'), 0);
    ASSERT_NE(f->getPageTexture(0), nullptr);
    EXPECT_EQ(f->getPageTexture(0)->getPixelsWide(), 16);
    // Cached: the same object comes back; a purge forgets it.
    EXPECT_EQ(FontCache::instance().fontForFile(m_dir + "tiny.fnt"), f);
    FontCache::instance().removeAll();
    EXPECT_EQ(FontCache::instance().count(), 0u);
}

TEST_F(AssetsTest, FontWithoutItsPageOrCommonLineIsRefused) {
    copyFixture("tiny.fnt");  // no tiny.png beside it
    EXPECT_EQ(BMFont::createWithFile(m_dir + "tiny.fnt"), nullptr);
    EXPECT_EQ(BMFont::createWithText("info face=\"x\"\nchar id=65 x=0 y=0 width=1 height=1\n", m_dir, false),
              nullptr);
    EXPECT_EQ(LabelBMFont::create("A", m_dir + "missing.fnt"), nullptr);
}

TEST_F(AssetsTest, LabelLinesAreLaidOutAndAligned) {
    ASSERT_NE(loadTiny(), nullptr);
    // "AB\nA": line 1 is A (advance 7), kerning -1, B (offset 1, width 5) = 13 wide;
    // line 2 is A alone, 7 wide. Two lines of 10.
    struct Case {
        TextAlignment align;
        float secondLineX;
    } cases[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, 3}, {TextAlignment::Right, 6}};
    for (const Case& c : cases) {
        LabelBMFont* l = LabelBMFont::create("AB\nA", m_dir + "tiny.fnt", c.align);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), Size(13, 20));
        const auto& g = l->glyphs();
        ASSERT_EQ(g.size(), 3u);
        EXPECT_EQ(g[0].origin, Vec2(0, 10));  // the widest line never moves
        EXPECT_EQ(g[1].origin, Vec2(7, 10));
        EXPECT_EQ(g[2].origin, Vec2(c.secondLineX, 0));
        EXPECT_EQ(g[2].size, Size(6, 8));
    }
    // A blank advances without a glyph; unknown characters are skipped.
    LabelBMFont* l = LabelBMFont::create("A B~", m_dir + "tiny.fnt");
    ASSERT_EQ(l->glyphs().size(), 2u);
    EXPECT_EQ(l->glyphs()[1].origin.x, 12);
    EXPECT_EQ(l->getContentSize().width, 18);
    l->setString("A");
    EXPECT_EQ(l->getContentSize(), Size(7, 10));
}

TEST_F(AssetsTest, LabelDrawsItsGlyphsInItsColour) {
    ASSERT_NE(loadTiny(), nullptr);
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    LabelBMFont* l = LabelBMFont::create("AB", m_dir + "tiny.fnt");
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 100);
    l->setScale(10);  // A covers x 100..160, B 170..220, both y 100..180
    l->setColor(Color3B(255, 0, 0));
    s->addChild(l);
    frames(1);
    EXPECT_TRUE(near(enginePixel(130, 140), kRed));
    EXPECT_TRUE(near(enginePixel(195, 140), kRed));
    EXPECT_TRUE(near(enginePixel(165, 140), kBlack));  // the gap between the glyphs
    EXPECT_TRUE(near(enginePixel(130, 190), kBlack));  // above the glyphs: the y offset
}

TEST_F(AssetsTest, SheetFramesComeInNameOrderWithTheirGeometry) {
    copyFixture("sheet.plist");
    // Texture named by the sheet's metadata; the rotated flag is stored turned clockwise:
    // its upright left half (red) becomes the stored top rows.
    std::vector<std::vector<Color4B>> art(8, std::vector<Color4B>(16, kWhite));
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < 10; ++x) art[y][x] = y < 2 ? kRed : kBlue;
    ASSERT_TRUE(writePng(m_dir + "sheet_art.png", art));

    auto names = SpriteFrameCache::instance().addSpriteFramesWithFile(m_dir + "sheet.plist");
    EXPECT_EQ(names, (std::vector<std::string>{"coin_01.png", "coin_10.png", "coin_2.png", "flag.png"}));
    EXPECT_EQ(SpriteFrameCache::frameNamesInFile(m_dir + "sheet.plist"), names);

    SpriteFrame* trimmed = SpriteFrameCache::instance().spriteFrameByName("coin_01.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getRect(), Rect(0, 4, 4, 2));
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(6, 6));
    EXPECT_TRUE(SpriteFrameCache::instance().spriteFrameByName("flag.png")->isRotated());
    EXPECT_EQ(trimmed->getTexture(), TextureCache::instance().textureForKey(m_dir + "sheet_art.png"));

    Sprite* coin = Sprite::createWithSpriteFrameName("coin_01.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getContentSize(), Size(6, 6));  // the untrimmed size

    // The rotated frame shows upright, also when the sprite itself is turned half round.
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    for (float turn : {0.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        s->removeAllChildren();
        Sprite* flag = Sprite::createWithSpriteFrameName("flag.png");
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->getContentSize(), Size(4, 2));
        flag->setScale(50);  // 200 x 100 around the centre
        flag->setPosition(512, 384);
        flag->setRotation(turn);
        s->addChild(flag);
        frames(1);
        EXPECT_TRUE(near(enginePixel(462, 384), turn == 0 ? kRed : kBlue, 8));
        EXPECT_TRUE(near(enginePixel(562, 384), turn == 0 ? kBlue : kRed, 8));
        EXPECT_TRUE(near(enginePixel(512, 460), kBlack));
    }
}

TEST_F(AssetsTest, SheetWithoutMetadataUsesItsOwnNameAsTexture) {
    copyFixture("plain.plist");
    EXPECT_TRUE(SpriteFrameCache::instance()
                    .addSpriteFramesWithFile(m_dir + "plain.plist")
                    .empty());  // no plain.png yet
    ASSERT_TRUE(writeSolidPng(m_dir + "plain.png", 4, 2, kBlue));
    auto names = SpriteFrameCache::instance().addSpriteFramesWithFile(m_dir + "plain.plist");
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(SpriteFrameCache::instance().spriteFrameByName("b.png")->getRect(), Rect(2, 0, 2, 2));
    // A purge drops the frames; a sprite still holding one keeps it alive.
    Sprite* keep = Sprite::createWithSpriteFrameName("a.png");
    keep->retain();
    Director::instance().purgeCachedData();
    EXPECT_EQ(SpriteFrameCache::instance().spriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(keep->getTexture()->pixelAt(0, 0), kBlue);
    keep->release();
}

}  // namespace

// Undrawn frames sample no texture: a PNG gives its size from its header and keeps no pixels; what is
// not a PNG is still decoded, or refused.
TEST_F(AssetsTest, WithoutARendererAPngTextureHasItsSizeAndNoPixels) {
    std::vector<std::vector<Color4B>> rows(3, std::vector<Color4B>(5, kRed));
    ASSERT_TRUE(writePng(m_dir + "red.png", rows));
    {
        std::ofstream junk(m_dir + "junk.png");
        junk << "not an image";
    }
    Texture* drawn = Texture::createWithFile(m_dir + "red.png");
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(drawn->surface(), nullptr);
    EXPECT_EQ(drawn->pixelAt(4, 2), kRed);

    Director::instance().shutdown();
    Director::instance().initWithoutRenderer(1024, 768);
    Texture* undrawn = Texture::createWithFile(m_dir + "red.png");
    ASSERT_NE(undrawn, nullptr);
    EXPECT_EQ(undrawn->getPixelsWide(), 5);
    EXPECT_EQ(undrawn->getPixelsHigh(), 3);
    EXPECT_EQ(undrawn->surface(), nullptr);
    EXPECT_EQ(undrawn->pixelAt(4, 2), kClear);
    EXPECT_EQ(Texture::createWithFile(m_dir + "junk.png"), nullptr);
    EXPECT_EQ(Texture::createWithFile(m_dir + "missing.png"), nullptr);
}
