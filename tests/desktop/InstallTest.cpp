// cmake --install puts a game in PREFIX that runs from PREFIX/bin with its own assets and server
// files, whatever the working directory, with a menu entry and an icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace desktoptest;

// The line of the menu entry that starts with `key=`, without it.
std::string EntryValue(const std::string& entry, const std::string& key) {
    const size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    const size_t start = at + key.size() + 2;
    return entry.substr(start, entry.find('\n', start) - start);
}

TEST(InstallTest, TheInstalledGameRunsFromItsPrefix) {
    testsupport::TempDir dir("torvane-install");
    // A blank and a quote in the prefix: the menu entry must still name the program.
    const fs::path prefix = dir.path() / "games \"here\"";
    const testsupport::ProcessResult install = testsupport::RunProgram(
        TORVANE_CMAKE_COMMAND, {"--install", TORVANE_BINARY_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    const fs::path program = prefix / "bin/torvane-tokens";
    const fs::path data = prefix / "share/torvane-tokens";
    for (const fs::path& p : {program, data / "assets/ui/images/hi/ui_dash_top.png",
                              data / "assets/ls/images/hi/ls_load_bkgd.png", data / "server/and_status.txt",
                              data / "server/sandbox_prices.txt"})
        EXPECT_TRUE(fs::is_regular_file(p)) << p;

    const std::string entry = ReadText(prefix / "share/applications/torvane-tokens.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_EQ(EntryValue(entry, "Type"), "Application");
    EXPECT_EQ(EntryValue(entry, "Name"), "Torvane Tokens");
    // Exec quotes the path and escapes its quotes (\"), written with the backslash doubled.
    std::string quoted;
    for (char c : program.string()) quoted += c == '"' ? std::string("\\\\\"") : std::string(1, c);
    EXPECT_EQ(EntryValue(entry, "Exec"), "\"" + quoted + "\"");
    EXPECT_EQ(EntryValue(entry, "TryExec"), program.string());
    EXPECT_EQ(EntryValue(entry, "Icon"), "torvane-tokens");
    const Image icon = LoadPng((prefix / "share/pixmaps/torvane-tokens.png").string());
    EXPECT_GE(icon.width, 256);
    EXPECT_GE(icon.height, 256);

    // Started from elsewhere, with the build's assets out of reach, it finds everything beside itself.
    fs::create_directories(dir / "elsewhere");
    const std::string shot = dir / "preload.png";
    Child game;
    ASSERT_TRUE(game.start(program.string(),
                           {"--headless", "--frames", "20", "--data-dir", dir / "doc", "--screenshot", shot},
                           {"TORVANE_ASSET_ROOT=" + (dir / "no-assets")}, dir / "game.out", dir / "game.err",
                           dir / "elsewhere"));
    ASSERT_EQ(game.wait(std::chrono::seconds(60)), 0) << ReadText(dir / "game.err");
    EXPECT_NE(ReadText(dir / "game.out").find("screenshot: " + shot), std::string::npos);
    EXPECT_NE(
        ReadText(dir / "game.err").find("own server files in " + fs::canonical(data / "server").string()),
        std::string::npos)
        << ReadText(dir / "game.err");
    // The preload screen: its background picture, from the installed assets.
    const Image frame = LoadPng(shot);
    const Image background = LoadPng((data / "assets/ls/images/hi/ls_load_bkgd.png").string());
    EXPECT_GT(MatchFraction(frame, background, 0, 0), 0.5);
    EXPECT_TRUE(fs::exists(dir / "doc/ud.dat"));
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere")) << "nothing is written to the working directory";
}

}  // namespace
