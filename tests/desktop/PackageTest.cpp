// The Debian package cpack makes: its menu entry and metainfo pass the desktop's own validators, its
// dependencies are the packages of the libraries the game links, and the game unpacked from it into
// a scratch root (never into this machine's system) runs headless from there with what it carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace desktoptest;
using testsupport::RunProgram;

// The Debian tools the test needs, or the sentence saying which are missing.
std::string MissingPackageTools() {
    // Tools are gathered in the order tried and joined with ", ", so two absent ones read "dpkg,
    // readelf not installed (...)". An empty result means the test can go on.
    std::string missing;
    for (const char* tool :
         {"dpkg-deb", "dpkg-shlibdeps", "dpkg", "readelf", "desktop-file-validate", "appstreamcli"})
        if (FindOnPath(tool).empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
    if (missing.empty()) return {};
    return missing + " not installed (dpkg-dev, binutils, desktop-file-utils and appstream; "
                     "tools/ensure-packages installs them)";
}

// The package names of a Depends field ("a (>= 1), b | c" gives a, b, c).
std::vector<std::string> DependencyNames(const std::string& depends) {
    std::vector<std::string> names;
    std::string word;
    // Set from '(' until its ')', so a version's own text never reaches a name. The ')' itself
    // arrives with the flag already cleared and is dropped by its own check below.
    bool inVersion = false;
    // A name is stored when a separator follows it, so the added comma flushes the last one. In "a
    // (>= 1), b | c" the blank after a stores a, the comma after the version finds no word, and
    // the added comma stores c.
    for (char c : depends + ",") {
        if (c == '(') inVersion = true;
        if (c == ')') inVersion = false;
        if (inVersion || c == ')') continue;
        if (c == ',' || c == '|' || c == ' ') {
            if (!word.empty()) names.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return names;
}

TEST(PackageTest, TheDebianPackageIsValidDependsOnWhatTheGameLinksAndRunsUnpacked) {
    const std::string missing = MissingPackageTools();
    // Past this point FindOnPath has found each tool once, so its results are used below without
    // another check.
    if (!missing.empty()) GTEST_SKIP() << missing;
    testsupport::TempDir dir("torvane-package");
    const auto cpack = RunProgram(TORVANE_CPACK_COMMAND,
                                  {"--config", TORVANE_BINARY_DIR "/CPackConfig.cmake", "-B", dir / "out"});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out << cpack.err;
    std::string deb;
    // Looks at the top level of the output folder alone, so nothing in cpack's working subfolders
    // is taken for the package.
    for (const auto& e : fs::directory_iterator(dir / "out"))
        if (e.path().extension() == ".deb") deb = e.path().string();
    ASSERT_FALSE(deb.empty()) << cpack.out;

    const fs::path root = fs::path(dir / "root");
    // -x just extracts the files: no maintainer scripts run and the package is not registered with
    // dpkg, which also means no root rights are needed.
    const auto unpack = RunProgram(FindOnPath("dpkg-deb"), {"-x", deb, root.string()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err;
    const fs::path program = root / "usr/bin/torvane-tokens";
    const fs::path share = root / "usr/share";
    for (const fs::path& p :
         {program, share / "torvane-tokens/assets/ui/images/hi/ui_dash_top.png",
          share / "torvane-tokens/server/and_status.txt", share / "applications/torvane-tokens.desktop",
          share / "pixmaps/torvane-tokens.png"})
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const Image icon = LoadPng((share / "icons/hicolor" / name / "apps/torvane-tokens.png").string());
        EXPECT_EQ(icon.width, size) << name;
        EXPECT_EQ(icon.height, size) << name;
    }

    // The entry names the program where the package puts it; both files pass the validators.
    const fs::path entry = share / "applications/torvane-tokens.desktop";
    // The path is the one after a real installation, not the scratch root's, because unpacking
    // leaves the entry's text as it is. The newlines on both sides pin the whole line.
    EXPECT_NE(ReadText(entry).find("\nExec=\"/usr/bin/torvane-tokens\"\n"), std::string::npos)
        << ReadText(entry);
    const auto validEntry = RunProgram(FindOnPath("desktop-file-validate"), {entry.string()});
    EXPECT_EQ(validEntry.exitCode, 0) << validEntry.out << validEntry.err;
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    EXPECT_EQ(validEntry.out + validEntry.err, "") << "no warnings either";
    const fs::path metainfo = share / "metainfo/net.vedevadezav.torvanetokens.metainfo.xml";
    const auto validMeta =
        RunProgram(FindOnPath("appstreamcli"), {"validate", "--no-net", "--pedantic", metainfo.string()});
    EXPECT_EQ(validMeta.exitCode, 0) << validMeta.out << validMeta.err;
    // Pedantic hints carry the prefix "P:" and need not change the exit code, so they are looked
    // for in the text.
    EXPECT_EQ(validMeta.out.find("P:"), std::string::npos) << validMeta.out;
    const std::string meta = ReadText(metainfo);
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">torvane-tokens.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(meta.find("<screenshot type=\"default\">"), std::string::npos);

    // Every library the unpacked program needs comes from a package its Depends names.
    const auto depends = RunProgram(FindOnPath("dpkg-deb"), {"-f", deb, "Depends"});
    ASSERT_EQ(depends.exitCode, 0);
    // Cut at the newline, which DependencyNames does not treat as a separator: it would stay glued
    // to the last name and that package would match nothing.
    const std::vector<std::string> wanted = DependencyNames(depends.out.substr(0, depends.out.find('\n')));
    const auto dynamic = RunProgram(FindOnPath("readelf"), {"-d", program.string()});
    ASSERT_EQ(dynamic.exitCode, 0);
    std::istringstream lines(dynamic.out);
    std::string line;
    int needed = 0;
    while (std::getline(lines, line)) {
        const size_t at = line.find("Shared library: [");
        if (at == std::string::npos) continue;
        // 17 is the length of "Shared library: [", so "Shared library: [libc.so.6]" gives
        // libc.so.6.
        const std::string soname = line.substr(at + 17, line.find(']', at) - at - 17);
        ++needed;
        // Asks this machine's package database, whatever folder the library is in. Several
        // packages may own a file of that name; one of them in Depends is enough.
        const auto owners = RunProgram(FindOnPath("dpkg"), {"-S", "*/" + soname});
        bool listed = false;
        std::istringstream ownerLines(owners.out);
        std::string owner;
        while (std::getline(ownerLines, owner)) {
            // "libc6:amd64: /usr/lib/..." gives libc6, without the architecture, to compare with
            // the bare names in wanted.
            const std::string package = owner.substr(0, owner.find_first_of(":,"));
            listed = listed || std::find(wanted.begin(), wanted.end(), package) != wanted.end();
        }
        EXPECT_TRUE(listed) << soname << " (from: " << owners.out << ") is not in Depends: " << depends.out;
    }
    // Without this, a readelf output in which no line matched would pass the loop with nothing
    // checked.
    EXPECT_GT(needed, 5);

    // Run from /, the build's assets out of reach, it plays from what the package unpacked.
    const std::string shot = dir / "preload.png";
    Child game;
    // The asset root names a folder this test does not create, and the save, logs and picture go
    // to the scratch folder because the working directory is /.
    ASSERT_TRUE(game.start(
        program.string(), {"--headless", "--frames", "20", "--data-dir", dir / "doc", "--screenshot", shot},
        {"TORVANE_ASSET_ROOT=" + dir / "no-assets"}, dir / "game.out", dir / "game.err", "/"));
    // The logs and the picture are read after the game has ended, when they are complete.
    ASSERT_EQ(game.wait(std::chrono::seconds(60)), 0) << ReadText(dir / "game.err");
    EXPECT_NE(ReadText(dir / "game.err")
                  .find("own server files in " + fs::canonical(share / "torvane-tokens/server").string()),
              std::string::npos)
        << ReadText(dir / "game.err");
    const Image frame = LoadPng(shot);
    const Image background =
        LoadPng((share / "torvane-tokens/assets/ls/images/hi/ls_load_bkgd.png").string());
    // Half is enough, so the frame may differ from the bare background where other things are
    // drawn over it.
    EXPECT_GT(MatchFraction(frame, background, 0, 0), 0.5);
}

}  // namespace
