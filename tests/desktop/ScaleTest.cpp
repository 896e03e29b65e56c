// Headless at --scale 2 the game draws 2048 x 1536 frames with the 2x art, laid out in the same
// design points: the machine's SPIN button shows its 2x picture pixel for pixel where the 1x frame
// shows the 1x picture, at twice the coordinates.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

using namespace desktoptest;

// The machine idle after the lobby's popups, played from the keyboard, and its picture.
Image MachineShot(const testsupport::TempDir& dir, int scale) {
    const std::string tag = std::to_string(scale);
    const std::string script = dir / ("play" + tag + ".txt"), shot = dir / ("machine" + tag + ".png");
    std::ofstream(script) << "until CSceneMenu 37\nkey enter\nuntil CSceneMenu 34\nkey enter\n"
                             "until CSceneMenu 2\nkey enter\nuntil CSceneTorvaneTokensGame 8\nwait 1\nshot "
                          << shot << "\n";
    const auto r = testsupport::RunProgram(
        kGame, {"--script", script, "--scale", tag, "--seed", "3", "--data-dir", dir / ("doc" + tag)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return LoadPng(shot);
}

TEST(ScaleTest, TwiceTheScaleDrawsTheTwiceAsLargeArtInTheSameLayout) {
    testsupport::TempDir dir("torvane-scale");
    const Image one = MachineShot(dir, 1), two = MachineShot(dir, 2);
    ASSERT_EQ(one.width, 1024);
    ASSERT_EQ(one.height, 768);
    ASSERT_EQ(two.width, 2048);
    ASSERT_EQ(two.height, 1536);
    const std::string button = "/ui/images/hi/buttons/ui_btn_spin_up.png";
    const Image art1 = LoadPng(kAssets + button), art2 = LoadPng(kAssets + "/2x" + button);
    ASSERT_EQ(art2.width, 2 * art1.width);
    // SPIN's top-left corner is at design point (883, 661).
    EXPECT_GT(MatchFraction(one, art1, 883, 661, 1.0, 8), 0.95);
    EXPECT_GT(MatchFraction(two, art2, 2 * 883, 2 * 661, 1.0, 8), 0.95) << "the 2x picture, 1:1";
    EXPECT_LT(MatchFraction(two, art1, 2 * 883, 2 * 661, 2.0, 8), 0.9) << "not the 1x one scaled up";
}

}  // namespace
