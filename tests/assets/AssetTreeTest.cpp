// The generated asset tree: every file the program asks for exists and loads
// with the program's own loaders, looped sounds join cleanly, the generator
// writes the same bytes every run, and the tree stays small.
#include "app/assets/AssetManifest.h"
#include "platform/audio/Audio.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using assets::AssetEntry;
using assets::AssetKind;

namespace {

// The root of the tree under test, handed in as a macro. It takes the place of the leading
// "assets" of a request path.
const std::string kRoot = TORVANE_ASSET_ROOT;

// For loaders that open a real file path, such as SDL_ttf and the audio engine. The texture and
// sheet caches take the request path and find the file through the search paths set by the
// fixture.
std::string Disk(const std::string& request) {
    return assets::AssetFilePath(kRoot, request);
}

// The result points at the manifest's own entries, so those must outlive it.
std::vector<const AssetEntry*> EntriesOf(AssetKind kind) {
    std::vector<const AssetEntry*> out;
    for (const AssetEntry& e : assets::AllAssets())
        if (e.kind == kind) out.push_back(&e);
    return out;
}

class AssetTree : public ::testing::Test {
protected:
    // The search path is set once for all tests of the fixture. The caches are shared by the whole
    // process, which is why TearDown empties them: one test's textures, frames or fonts must not
    // answer for the next one.
    static void SetUpTestSuite() { eng::FileUtils::instance().setSearchPaths({kRoot}); }
    // No director runs frames here, so release what the loaders left pending.
    void TearDown() override {
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        eng::TextureCache::instance().removeAllTextures();
        eng::FontCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
};

TEST(AssetManifest, EntriesAreUniqueAndNamedForTheirKind) {
    std::set<std::string> seen;
    for (const AssetEntry& e : assets::AllAssets()) {
        SCOPED_TRACE(e.path);
        const std::string p = e.path;
        EXPECT_TRUE(seen.insert(p).second) << "listed twice";
        // rfind with position 0 matches only at the start of the string, so this is a prefix test.
        EXPECT_EQ(p.rfind("assets/ui/", 0) == 0 || p.rfind("assets/ls/", 0) == 0, true);
        // Takes the last dot, so earlier dots in a name do no harm. A path without a dot makes
        // substr throw, which the test framework reports as a failure.
        const std::string ext = p.substr(p.rfind('.'));
        switch (e.kind) {
        case AssetKind::Image:
            EXPECT_TRUE(ext == ".png" || ext == ".jpg");
            EXPECT_GT(e.width * e.height, 0);
            break;
        case AssetKind::SpriteSheet:
            EXPECT_EQ(ext, ".plist");
            // The names are worked out from the entry, so this ties the naming rule to the count
            // the entry states.
            EXPECT_EQ(assets::SheetFrameNames(e).size(), size_t(e.frameCount));
            break;
        case AssetKind::BitmapFont:
            EXPECT_EQ(ext, ".fnt");
            EXPECT_GT(assets::FontPointSize(p), 0);
            break;
        case AssetKind::TrueTypeFont:
            EXPECT_EQ(ext, ".ttf");
            break;
        case AssetKind::Sound:
            EXPECT_EQ(ext, ".ogg");
            break;
        }
    }
}

TEST(AssetManifest, ListsTheFilesTheStartUpAndTheMachineAskFor) {
    // A sample from each area: the preload list, the reel window, the common
    // sounds, a numbered sheet, a button look, a help template with its suffix.
    const char* required[] = {
        "assets/ls/sheets/hi/ls_sym_logo.plist",
        "assets/ls/sheets/hi/ls_sym_free_spins.plist",
        "assets/ls/images/hi/ls_reels_background.png",
        "assets/ls/images/hi/ls_reels_foreground.png",
        "assets/ui/sounds/main_menu_music.ogg",
        "assets/ui/sounds/ui_tap_locked_machine.ogg",
        "assets/ui/sheets/hi/paylines/ui_paylinetags.plist",
        "assets/ui/images/hi/buttons/ui_btn_window_back_disabled.png",
        "assets/ui/images/hi/helpscreens/ui_helpscreen_2_math_tmpl_ls.png",
        "assets/ui/images/hi/double_up/double_up.plist",
        "assets/ui/fonts/coolvetica rg.ttf",
        "assets/ui/fonts/hatten_30_white_stroke_black.fnt",
        "assets/ls/sounds/ls_reel_spin_04.ogg",
        "assets/ui/images/hi/preset_sales/ui_sale_valentines_day.png",
    };
    // The search must also be able to miss, as the line after the loop checks; a lookup that
    // always found something would make this loop pass for any path.
    for (const char* p : required) EXPECT_NE(assets::FindAsset(p), nullptr) << p;
    EXPECT_EQ(assets::FindAsset("assets/ui/images/hi/no_such.png"), nullptr);
}

// The art taken from the 2x set at every scale names pictures and sheets of the manifest (a 2x copy
// of each is generated), among them every reel symbol and the booster popup's window.
TEST(AssetManifest, ArtShownEnlargedNamesPicturesAndSheetsOfTheManifest) {
    const auto enlarged = assets::ArtShownEnlarged();
    // An empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(enlarged.empty());
    for (const char* p : enlarged) {
        const AssetEntry* e = assets::FindAsset(p);
        // A fatal check, since the next line reads through e.
        ASSERT_NE(e, nullptr) << p;
        EXPECT_TRUE(e->kind == AssetKind::Image || e->kind == AssetKind::SpriteSheet) << p;
    }
    // Comparing as string_view compares the text; comparing the pointers would miss equal paths
    // stored in different places.
    auto listed = [&](std::string_view p) {
        return std::find(enlarged.begin(), enlarged.end(), p) != enlarged.end();
    };
    for (const AssetEntry& e : assets::AllAssets()) {
        // The slash before the prefix ties it to the start of a file or folder name, so a path
        // that merely contains "ls_sym_" later in a name does not count as a reel symbol.
        if (e.kind == AssetKind::SpriteSheet &&
            std::string_view(e.path).find("/ls_sym_") != std::string_view::npos) {
            EXPECT_TRUE(listed(e.path)) << e.path;
        }
    }
    EXPECT_TRUE(listed("assets/ui/images/hi/ui_booster_window.png"));
    EXPECT_FALSE(listed("assets/ui/images/hi/ui_dash_top.png")) << "drawn at its own size";
}

TEST(AssetManifest, FrameNamesAreInPlayOrderAndPathsMapUnderTheRoot) {
    const AssetEntry* tags = assets::FindAsset("assets/ui/sheets/hi/paylines/ui_paylinetags.plist");
    ASSERT_NE(tags, nullptr);
    const auto names = assets::SheetFrameNames(*tags);
    // Fatal, because the lines below index into the list. Frame numbers start at 1, so index 9
    // holds frame 10, and the two-digit padding carries through to 50.
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names.front(), "ui_paylinetag_01.png");
    EXPECT_EQ(names[9], "ui_paylinetag_10.png");
    EXPECT_EQ(names.back(), "ui_paylinetag_50.png");
    EXPECT_EQ(assets::AssetFilePath("/r/assets", "assets/ui/fonts/a.fnt"), "/r/assets/ui/fonts/a.fnt");
    EXPECT_EQ(assets::CompanionImagePath(*tags), "assets/ui/sheets/hi/paylines/ui_paylinetags.png");
    // The size is found both in the middle of a name and at its end, and it may have two or three
    // digits.
    EXPECT_EQ(assets::FontPointSize("assets/ui/fonts/hatten_48_white_stroke_black.fnt"), 48);
    EXPECT_EQ(assets::FontPointSize("assets/ui/fonts/futura_gold_bold_192.fnt"), 192);
}

TEST_F(AssetTree, ImagesDecodeAtTheirLayoutSize) {
    for (const AssetEntry* e : EntriesOf(AssetKind::Image)) {
        SCOPED_TRACE(e->path);
        eng::Texture* t = eng::TextureCache::instance().addImage(e->path);
        ASSERT_NE(t, nullptr);
        // Sizes are compared in pixels. At the default art scale of 1 these are the same numbers
        // as the layout sizes in the manifest.
        EXPECT_EQ(t->getPixelsWide(), e->width);
        EXPECT_EQ(t->getPixelsHigh(), e->height);
    }
    // Spot checks of what the layout needs: the reel foreground leaves the five reel
    // windows see-through and covers the rows scrolling past them.
    eng::Texture* fg = eng::TextureCache::instance().addImage("assets/ls/images/hi/ls_reels_foreground.png");
    ASSERT_NE(fg, nullptr);
    // Samples one point inside each window, at x = 148, 332, 516, 700 and 884. Alpha 0 there lets
    // the reels show through, while the two checks after the loop want full cover near the top and
    // the bottom.
    for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(fg->pixelAt(148 + 184 * reel, 276).a, 0) << reel;
    EXPECT_EQ(fg->pixelAt(148, 5).a, 255);
    EXPECT_EQ(fg->pixelAt(148, 545).a, 255);
    // The progressive strip rests with its top 15 rows above the bottom dashboard: they stay clear,
    // and the meter is drawn under them.
    for (const char* strip :
         {"assets/ui/images/hi/ui_progressive_meter.png", "assets/ui/images/hi/ui_progressive_gold.png"}) {
        eng::Texture* t = eng::TextureCache::instance().addImage(strip);
        ASSERT_NE(t, nullptr) << strip;
        // Every eighth column is enough to catch a stray row and keeps the test quick. The check
        // is fatal so that one bad strip does not print a failure for every sample.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < t->getPixelsWide(); x += 8)
                ASSERT_EQ(t->pixelAt(x, y).a, 0) << strip << " " << x << "," << y;
        // An entirely transparent strip would pass the loop above, so one point further down must
        // be solid.
        EXPECT_EQ(t->pixelAt(512, 34).a, 255) << strip;
    }
    eng::TextureCache::instance().removeAllTextures();
}

TEST_F(AssetTree, SheetsListTheirFramesInOrderAtTheirFrameSize) {
    for (const AssetEntry* e : EntriesOf(AssetKind::SpriteSheet)) {
        SCOPED_TRACE(e->path);
        const std::vector<std::string> expected = assets::SheetFrameNames(*e);
        const std::vector<std::string> added =
            eng::SpriteFrameCache::instance().addSpriteFramesWithFile(e->path);
        // Comparing whole lists checks the names, their number and their order together; the order
        // matters because it is the order of play.
        EXPECT_EQ(added, expected);
        // Asks for the names by file, a second route that must agree with what loading the sheet
        // returned.
        EXPECT_EQ(eng::SpriteFrameCache::frameNamesInFile(e->path), expected);
        ASSERT_GE(e->frameCount, 1);
        // The texture the preload takes is the sheet's path with ".png".
        EXPECT_NE(eng::TextureCache::instance().addImage(assets::CompanionImagePath(*e)), nullptr);
        for (const std::string& name : added) {
            const eng::SpriteFrame* f = eng::SpriteFrameCache::instance().spriteFrameByName(name);
            ASSERT_NE(f, nullptr) << name;
            // A width of 0 in the manifest means no common frame size is stated, so only the
            // bounds below are checked for such a sheet.
            if (e->width > 0) {
                EXPECT_EQ(f->getRect().size.width, e->width) << name;
                EXPECT_EQ(f->getRect().size.height, e->height) << name;
            }
            // A frame reaching past the texture would draw pixels that do not belong to it.
            EXPECT_LE(f->getRect().origin.x + f->getRect().size.width, f->getTexture()->getPixelsWide())
                << name;
            EXPECT_LE(f->getRect().origin.y + f->getRect().size.height, f->getTexture()->getPixelsHigh())
                << name;
        }
        // Takes the frames out before the next sheet loads, so a name found there must come from
        // that sheet and not from this one.
        eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(e->path);
    }
    eng::TextureCache::instance().removeAllTextures();
}

TEST_F(AssetTree, AnimationsChangeFromFrameToFrame) {
    // A win animation whose frames were all alike would look still on the reels.
    const AssetEntry* logo = assets::FindAsset("assets/ls/sheets/hi/ls_sym_logo.plist");
    ASSERT_NE(logo, nullptr);
    const auto names = eng::SpriteFrameCache::instance().addSpriteFramesWithFile(logo->path);
    // The lower bound asks for enough frames to see movement, and the upper bound keeps the sheet
    // from growing unnoticed.
    ASSERT_GE(names.size(), 12u);
    ASSERT_LE(names.size(), 20u);
    // The channels carry different weights so that a change of colour alters the sum even when the
    // brightness stays equal: at alpha 255, a red of 10 adds 2550 and a blue of 10 adds 17850.
    // Multiplying by alpha leaves fully transparent pixels out, whatever colour they store.
    auto checksum = [](const eng::SpriteFrame* f) {
        long sum = 0;
        const auto& r = f->getRect();
        for (int y = 0; y < r.size.height; ++y)
            for (int x = 0; x < r.size.width; ++x) {
                const auto c = f->getTexture()->pixelAt(static_cast<int>(r.origin.x) + x,
                                                        static_cast<int>(r.origin.y) + y);
                sum += (c.r + 3 * c.g + 7 * c.b) * c.a;
            }
        return sum;
    };
    std::set<long> distinct;
    for (const auto& n : names)
        distinct.insert(checksum(eng::SpriteFrameCache::instance().spriteFrameByName(n)));
    // Half is enough, since an animation may show the same picture more than once: 12 frames need
    // 6 different sums, and 13 also need 6.
    EXPECT_GE(distinct.size(), names.size() / 2);
    eng::SpriteFrameCache::instance().removeAllSpriteFrames();
    eng::TextureCache::instance().removeAllTextures();
}

TEST_F(AssetTree, BitmapFontsParseAtTheSizeInTheirNameAndCoverPrintableAscii) {
    for (const AssetEntry* e : EntriesOf(AssetKind::BitmapFont)) {
        SCOPED_TRACE(e->path);
        // The font is created directly, not through FontCache, so the path has to be resolved
        // first.
        eng::BMFont* font =
            eng::BMFont::createWithFile(eng::FileUtils::instance().fullPathForFilename(e->path));
        ASSERT_NE(font, nullptr);
        // Holds the font for the length of the loop body; the release at the end pairs with it.
        font->retain();
        EXPECT_EQ(font->getSize(), assets::FontPointSize(e->path));
        EXPECT_GE(font->getLineHeight(), font->getSize());
        ASSERT_EQ(font->getPageCount(), 1u);
        eng::Texture* page = font->getPageTexture(0);
        ASSERT_NE(page, nullptr);
        // Codes 32 to 126 are the printable ASCII characters. Each one must exist and move the pen
        // forward, or text would lose letters or pile them up.
        for (int ch = 32; ch <= 126; ++ch) {
            const eng::BMGlyph* g = font->glyph(ch);
            ASSERT_NE(g, nullptr) << "char " << ch;
            EXPECT_GT(g->xAdvance, 0) << "char " << ch;
            // A space needs an advance but no picture.
            if (ch != ' ') {
                EXPECT_GT(g->width * g->height, 0) << "char " << ch;
            }
            EXPECT_LE(g->x + g->width, page->getPixelsWide());
            EXPECT_LE(g->y + g->height, page->getPixelsHigh());
        }
        // Stroked fonts have a black edge; gold fonts are gold; the others are white.
        const eng::BMGlyph* o = font->glyph('O');
        long r = 0, g = 0, b = 0, dark = 0, n = 0;
        for (int y = o->y; y < o->y + o->height; ++y)
            for (int x = o->x; x < o->x + o->width; ++x) {
                const auto c = page->pixelAt(x, y);
                // Soft edge pixels are left out, since their colour may be a blend and would blur
                // the averages.
                if (c.a < 200) continue;
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
                // Dark means the three channels sum to less than 60: grey 10 counts with a sum of
                // 30, grey 20 does not.
                dark += (c.r + c.g + c.b) < 60;
            }
        // Fatal, because the averages below divide by n.
        ASSERT_GT(n, 0);
        const std::string p = e->path;
        // The order of the tests matters: a stroked font is checked for its black edge alone, even
        // if its name also says gold. Of 400 solid pixels, more than 40 must be dark.
        if (p.find("stroke_black") != std::string::npos)
            EXPECT_GT(dark, n / 10);
        else if (p.find("gold") != std::string::npos)
            EXPECT_GT(r / n - b / n, 80);
        else
            EXPECT_EQ(std::min({r, g, b}) / n, 255);
        font->release();
    }
    eng::TextureCache::instance().removeAllTextures();
}

TEST_F(AssetTree, TheMenuFontOpensAsTrueType) {
    // SDL_ttf must be initialised before a font is opened, and each font closed before TTF_Quit.
    // The size of 24 points is only a sample, as a TrueType font scales.
    ASSERT_EQ(TTF_Init(), 0);
    for (const AssetEntry* e : EntriesOf(AssetKind::TrueTypeFont)) {
        TTF_Font* f = TTF_OpenFont(Disk(e->path).c_str(), 24);
        EXPECT_NE(f, nullptr) << e->path;
        if (f) TTF_CloseFont(f);
    }
    TTF_Quit();
}

// The whole sound as mono floats, through libvorbisfile.
bool DecodeOgg(const std::string& path, std::vector<float>& pcm, int& rate) {
    // Returns false if the file does not open or a read fails part way; in the second case pcm
    // keeps the samples decoded up to then. Samples are appended, so callers pass an empty vector.
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    rate = static_cast<int>(ov_info(&vf, -1)->rate);
    const int channels = ov_info(&vf, -1)->channels;
    // The library owns these buffers. They hold one array per channel and are valid only until the
    // next read or ov_clear, so the samples are copied out at once.
    float** buf;
    int section = 0;
    long n;
    // Asks for up to 4096 samples per channel and gets the number delivered: 0 at the end of the
    // stream, a negative value on an error.
    while ((n = ov_read_float(&vf, &buf, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            pcm.push_back(buf[0][i] / (channels > 1 ? 2 : 1) + (channels > 1 ? buf[1][i] / 2 : 0));
    ov_clear(&vf);
    // Tells the normal end from a read error, both of which stop the loop.
    return n == 0;
}

TEST_F(AssetTree, SoundsOpenWithTheAudioEngineAtPlausibleLengths) {
    ASSERT_TRUE(audio::Engine::Start(audio::Config{.silent = true}));
    for (const AssetEntry* e : EntriesOf(AssetKind::Sound)) {
        SCOPED_TRACE(e->path);
        audio::Sound* s = audio::Engine::NewStreamSound(Disk(e->path).c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->IsFailed());
        EXPECT_EQ(s->SampleRate(), 44100);
        // The length is in samples, so dividing by the rate checked just above gives seconds.
        const double secs = s->GetLength() / 44100.0;
        // Loops must be long enough not to sound like a stutter, while one-shot sounds may be as
        // short as a twentieth of a second. The upper bounds catch a sound that was rendered far
        // too long.
        if (e->loops) {
            EXPECT_GE(secs, 2.0);
            EXPECT_LE(secs, 8.0);
        } else {
            EXPECT_GE(secs, 0.05);
            EXPECT_LE(secs, 4.0);
        }
        // Each sound goes back before the next one opens, and all of them before Shutdown.
        audio::Engine::DestroySound(s);
    }
    audio::Engine::Shutdown();
}

TEST_F(AssetTree, LoopedSoundsJoinTheirEndToTheirStart) {
    // Across the wrap the waveform must bend no more than it does almost anywhere
    // else (second differences); a loop cut mid-note clicks at the join.
    for (const AssetEntry* e : EntriesOf(AssetKind::Sound)) {
        if (!e->loops) continue;
        SCOPED_TRACE(e->path);
        std::vector<float> pcm;
        int rate = 0;
        ASSERT_TRUE(DecodeOgg(Disk(e->path), pcm, rate));
        const size_t n = pcm.size();
        // Fatal, because the code below reads 4410 samples from either end, and the percentile
        // needs plenty of bends to mean something.
        ASSERT_GT(n, 10000u);
        std::vector<float> bends;
        // The second difference is 0 on a straight line and grows with a corner: samples 0, 1, 2
        // give 0, while 0, 1, 0 give 2. The first and last samples are left out here because their
        // neighbours lie across the join.
        for (size_t i = 1; i + 1 < n; ++i) bends.push_back(std::fabs(pcm[i + 1] - 2 * pcm[i] + pcm[i - 1]));
        // Finds the value that 99.9 percent of the bends do not exceed, without a full sort. Of
        // 100000 bends it is the one at index 99900, so a few sharp attacks within the sound
        // cannot raise the limit.
        std::nth_element(bends.begin(), bends.begin() + bends.size() * 999 / 1000, bends.end());
        const float usual = bends[bends.size() * 999 / 1000];
        // The two bends that span the join: one centred on the last sample, one on the first.
        const float wrap = std::max(std::fabs(pcm[0] - 2 * pcm[n - 1] + pcm[n - 2]),
                                    std::fabs(pcm[1] - 2 * pcm[0] + pcm[n - 1]));
        // The floor of 0.005 spares very smooth sounds, whose usual bend is so small that ordinary
        // coding noise would fail them.
        EXPECT_LE(wrap, std::max(usual, 0.005f)) << "usual bend " << usual;
        // Not silent at the join either: the loop carries on through it.
        float edge = 0;
        // 4410 samples are a tenth of a second at 44100 Hz. Fading to silence at both ends would
        // pass the bend test but leave an audible gap on each repeat.
        for (size_t i = 0; i < 4410; ++i)
            edge = std::max({edge, std::fabs(pcm[i]), std::fabs(pcm[n - 1 - i])});
        EXPECT_GT(edge, 0.02f);
    }
}

// Every file under a folder, relative to it, with its bytes.
std::vector<std::pair<std::string, std::string>> ReadTree(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& it : fs::recursive_directory_iterator(root)) {
        if (!it.is_regular_file()) continue;
        std::ifstream in(it.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // Paths are stored relative to the root so that trees in two different folders can be
        // compared.
        files.emplace_back(fs::relative(it.path(), root).string(), ss.str());
    }
    // Directory iteration has no fixed order, so the list is sorted; the comparison of two trees
    // goes index by index and relies on it.
    std::sort(files.begin(), files.end());
    return files;
}

// The 2x art set (the tree's 2x/ folder) holds every picture, sheet and font at twice its 1x size,
// found in place of the 1x one when the engine draws at 2 pixels a point and shown in the same
// points.
TEST_F(AssetTree, The2xArtHoldsEveryPictureSheetAndFontAtTwiceTheSize) {
    eng::FileUtils& files = eng::FileUtils::instance();
    // The scale belongs to the shared FileUtils object, so it outlasts this test unless it is set
    // back to 1, as happens before the second font pass.
    files.setArtScale(2.0f);
    for (const AssetEntry* e : EntriesOf(AssetKind::Image)) {
        SCOPED_TRACE(e->path);
        eng::Texture* t = eng::TextureCache::instance().addImage(e->path);
        ASSERT_NE(t, nullptr);
        // An art scale of 2 shows that the 2x file was found, not the 1x one. A 100 by 50 picture
        // must then have 200 by 100 pixels and still measure 100 by 50 points, so layouts do not
        // move.
        EXPECT_EQ(t->getArtScale(), 2.0f) << t->getPath();
        EXPECT_EQ(t->getPixelsWide(), 2 * e->width);
        EXPECT_EQ(t->getPixelsHigh(), 2 * e->height);
        EXPECT_EQ(t->getContentSize(),
                  eng::Size(static_cast<float>(e->width), static_cast<float>(e->height)));
    }
    for (const AssetEntry* e : EntriesOf(AssetKind::SpriteSheet)) {
        SCOPED_TRACE(e->path);
        for (const std::string& name : eng::SpriteFrameCache::instance().addSpriteFramesWithFile(e->path)) {
            const eng::SpriteFrame* f = eng::SpriteFrameCache::instance().spriteFrameByName(name);
            ASSERT_NE(f, nullptr) << name;
            EXPECT_EQ(f->getTexture()->getArtScale(), 2.0f) << name;
            if (e->width > 0) {
                EXPECT_EQ(f->getRect().size.width, 2 * e->width) << name;
            }
        }
        eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(e->path);
    }
    // Bitmap fonts state no pixel size in the manifest, so the 2x line heights are noted here and
    // held against the 1x fonts afterwards.
    std::vector<std::pair<std::string, int>> heights2x;
    for (const AssetEntry* e : EntriesOf(AssetKind::BitmapFont)) {
        eng::BMFont* font = eng::FontCache::instance().fontForFile(e->path);
        ASSERT_NE(font, nullptr) << e->path;
        EXPECT_EQ(font->getArtScale(), 2.0f) << e->path;
        heights2x.emplace_back(e->path, font->getLineHeight());
    }
    // Empties the cache before the scale changes, so that the second pass loads its fonts afresh.
    eng::FontCache::instance().removeAll();
    files.setArtScale(1.0f);
    for (const auto& [path, height] : heights2x) {
        eng::BMFont* font = eng::FontCache::instance().fontForFile(path);
        ASSERT_NE(font, nullptr) << path;
        EXPECT_EQ(font->getArtScale(), 1.0f) << path;
        // Both heights are whole numbers rounded on their own, so a small difference is allowed: a
        // 1x height of 37 accepts 71 to 77.
        EXPECT_NEAR(height, 2 * font->getLineHeight(), 3) << path << ": the font at twice its points";
    }
}

TEST(AssetGenerator, WritesTheSameBytesEveryRunAndOnlyTheManifestsFiles) {
    // The process id keeps test runs going on at the same time out of each other's folders. A
    // folder left over under the same name is removed first, or its old files would count as
    // output.
    const fs::path base = fs::temp_directory_path() / ("torvane-assetgen-test-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const std::string gen = std::string(TORVANE_BINARY_DIR) + "/bin/torvane-assetgen";
    for (const char* run : {"a", "b"}) {
        // The paths are quoted because they may contain spaces. Running four jobs also tests that
        // the order in which work finishes does not leak into the files.
        const std::string cmd =
            "\"" + gen + "\" --quiet --jobs 4 --out \"" + (base / run).string() + "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const auto a = ReadTree(base / "a"), b = ReadTree(base / "b");
    // Fatal, because the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first);
        // Compares with == inside EXPECT_TRUE, since EXPECT_EQ would print the full bytes of both
        // files on a mismatch.
        EXPECT_TRUE(a[i].second == b[i].second) << a[i].first << " differs between runs";
    }
    // Each file is an entry or the texture of a sheet or font entry.
    std::set<std::string> expected;
    // With an empty root the paths come out in the form ReadTree uses, which lets the two sets be
    // compared directly.
    for (const AssetEntry& e : assets::AllAssets()) {
        expected.insert(assets::AssetFilePath("", e.path));
        // The companion path is empty for entries that have no separate texture.
        if (!assets::CompanionImagePath(e).empty())
            expected.insert(assets::AssetFilePath("", assets::CompanionImagePath(e)));
    }
    std::set<std::string> written;
    for (const auto& f : a) written.insert(f.first);
    // Comparing sets fails for a missing file and for an extra one alike.
    EXPECT_EQ(written, expected);
    // Folders are checked separately because ReadTree lists only files and would not notice a
    // missing empty folder.
    for (const char* folder : assets::AssetFolders())
        EXPECT_TRUE(fs::is_directory(base / "a" / folder)) << folder;
    fs::remove_all(base);
}

TEST(AssetGenerator, TheBuildsTreeStaysUnderFiftyMegabytes) {
    std::uintmax_t total = 0;
    size_t count = 0;
    // Walks the tree the other tests load from, not a fresh one, and includes its 2x folder.
    for (const auto& it : fs::recursive_directory_iterator(kRoot))
        if (it.is_regular_file()) {
            total += it.file_size();
            ++count;
        }
    // Sheets and fonts bring a texture file of their own, so a complete tree has more files than
    // the manifest has entries. This also keeps an empty folder from passing the size limit.
    EXPECT_GT(count, assets::AllAssets().size());
    // The limit is 50 * 1024 * 1024 = 52428800 bytes, and a tree of exactly that size still
    // passes.
    EXPECT_LE(total, 50u * 1024 * 1024);
}

}  // namespace
