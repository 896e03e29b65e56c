// MobPurgeData: each flag empties one of the engine's shared caches.

#include <gtest/gtest.h>

#include "moblib/services/MobPurge.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"

namespace {

// One test fills the engine's three shared caches, purges with a set of flags, and compares the
// counts with those taken just before. The caches are singletons that outlive a round, so each
// round ends by emptying them all and draining the autorelease pool. The text here describes a
// font with a single glyph, enough to give the font cache an entry.
const char* const kFont =
    "info face=\"t\" size=8\ncommon lineHeight=8 base=6 scaleW=2 scaleH=2 pages=1\npage id=0 file=\"t.png\"\n"
    "chars count=1\nchar id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=2 page=0\n";

struct Counts {
    size_t frames, textures, fonts;
};

// Adds one entry to each cache and counts afterwards, so the result is what a cache the purge
// leaves alone must still show.
Counts Fill() {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    eng::Texture* texture = eng::Texture::createWithRGBA(1, 1, pixel);
    eng::TextureCache::instance().addTexture("purge-test-texture", texture);
    eng::SpriteFrameCache::instance().addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, 1, 1)),
                                                     "purge-test-frame");
    eng::FontCache::instance().addFont("purge-test-font", eng::BMFont::createWithText(kFont, "", false));
    return {eng::SpriteFrameCache::instance().count(), eng::TextureCache::instance().count(),
            eng::FontCache::instance().count()};
}

}  // namespace

// The flags are bits: 1 for frames, 2 for textures and 4 for fonts, so 7 empties all three. 0 and
// 8 match none of them and must change nothing.
TEST(MobPurge, EachFlagEmptiesItsOwnCache) {
    struct Case {
        int flags;
        bool frames, textures, fonts;  // emptied?
    } cases[] = {
        {1, true, false, false}, {2, false, true, false},  {4, false, false, true},
        {7, true, true, true},   {0, false, false, false}, {8, false, false, false},
    };
    for (const Case& c : cases) {
        Counts before = Fill();
        // A cache that was empty to begin with would count 0 after a purge that did nothing, and
        // the check would prove nothing.
        ASSERT_GT(before.frames, 0u);
        ASSERT_GT(before.textures, 0u);
        ASSERT_GT(before.fonts, 0u);
        MobPurgeData(c.flags);
        EXPECT_EQ(eng::SpriteFrameCache::instance().count(), c.frames ? 0u : before.frames) << c.flags;
        EXPECT_EQ(eng::TextureCache::instance().count(), c.textures ? 0u : before.textures) << c.flags;
        EXPECT_EQ(eng::FontCache::instance().count(), c.fonts ? 0u : before.fonts) << c.flags;
        // Clears what this round's flags left behind, so the next round does not start with
        // leftovers.
        MobPurgeData(7);
        eng::AutoreleasePool::instance().drain();  // no director runs frames here
    }
}
