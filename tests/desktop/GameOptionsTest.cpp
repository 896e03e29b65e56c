// The game's command line: what each option reads, help, the settings listing, and a mistake named
// with exit status 2, in the parser and through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/GameOptions.h"
#include "moblib/services/MobSettings.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

using desktoptest::kGame;
using testsupport::RunProgram;

// Checks the command line at two levels. Parse runs ParseGameOptions inside the test process with
// string streams for its output, and the option tests read the options, the outcome and both texts
// from the Parsed it returns. ParseWindowSize and ParseServerAddress are also called directly,
// with tables that mix accepted and refused texts. The last test starts the built game through
// RunProgram and judges it by exit status, output and files. The settings registered by the help
// test go into MobSettings for the whole process, and nothing here takes them out again.
struct Parsed {
    GameOptions options;
    GameOptionsOutcome outcome;
    std::string out, err;
};

// Each call fills a new Parsed, so options left out of `args` show their GameOptions defaults and
// nothing carries over from an earlier call. `args` holds the arguments without the program's
// name: Parse({}) is a start with no options.
Parsed Parse(const std::vector<std::string>& args) {
    Parsed p;
    std::ostringstream out, err;
    p.outcome = ParseGameOptions(args, &p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(GameOptionsTest, WindowSizes) {
    struct Case {
        const char* text;
        int w, h;  // 0: refused
    } cases[] = {
        {"1024x768", 1024, 768},
        {"1280X960", 1280, 960},
        {"1x1", 1, 1},
        {"16384x16384", 16384, 16384},
        {"", 0, 0},
        {"0x768", 0, 0},
        {"1024x0", 0, 0},
        {"16385x100", 0, 0},
        {"1024", 0, 0},
        {"x768", 0, 0},
        {"1024x", 0, 0},
        {"1024x768x2", 0, 0},
        {"-5x10", 0, 0},
        {"+5x10", 0, 0},
        {"10 x 10", 0, 0},
        {"99999999999x1", 0, 0},
    };
    for (const Case& c : cases) {
        // -1 is a size no row expects, so it shows whether the parser wrote anything. In "1024x"
        // the width is readable before the fault appears, yet w must still be -1: the result is
        // stored once the whole text is accepted.
        int w = -1, h = -1;
        std::string why;
        const bool ok = ParseWindowSize(c.text, &w, &h, &why);
        // The width doubles as the expected verdict, which works because a zero side is itself
        // refused ("0x768", "1024x0"). A new accepted row needs a width above 0.
        EXPECT_EQ(ok, c.w > 0) << '"' << c.text << '"';
        if (c.w > 0) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        } else {
            EXPECT_NE(why.find("is not a window size"), std::string::npos) << why;
            EXPECT_EQ(w, -1) << "a refused size is not written: " << c.text;
        }
    }
}

TEST(GameOptionsTest, ServerAddresses) {
    struct Case {
        const char* text;
        const char* base;  // null: refused, and `host` holds a word of the reason
        const char* host;
        int port;
    } cases[] = {
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765", "127.0.0.1", 8765},
        {"https://files.example.com/", "https://files.example.com", "files.example.com", 443},
        {"HTTP://Host/prefix//", "HTTP://Host/prefix", "Host", 80},
        {"http://[::1]:9000/", "http://[::1]:9000", "::1", 9000},
        {"ftp://files.example.com", nullptr, "http://", 0},
        {"127.0.0.1:8765", nullptr, "http://", 0},
        {"http://", nullptr, "no host", 0},
        {"http://:8765", nullptr, "no host", 0},
        {"http://host:", nullptr, "port is empty", 0},
        {"http://host:0", nullptr, "1 to 65535", 0},
        {"http://host:65536", nullptr, "1 to 65535", 0},
        {"http://host:80x", nullptr, "1 to 65535", 0},
        {"http://host/?key=1", nullptr, "query", 0},
        {"http://host/#part", nullptr, "query", 0},
        {"http://user@host", nullptr, "user details", 0},
        {"http://host /x", nullptr, "blank", 0},
        {"http://host\r\nX: 1", nullptr, "blank", 0},
        {"http://[::1", nullptr, "closing", 0},
        {"http://[::1]x", nullptr, "only a port", 0},
    };
    for (const Case& c : cases) {
        ServerAddress address;
        std::string why;
        const bool ok = ParseServerAddress(c.text, &address, &why);
        // ASSERT, since the branch below follows `ok`: a row with a null base that was accepted
        // would otherwise compare a string with a null pointer. The first wrong verdict therefore
        // ends the whole table.
        ASSERT_EQ(ok, c.base != nullptr) << c.text << ": " << why;
        if (ok) {
            EXPECT_EQ(address.base, c.base);
            EXPECT_EQ(address.host, c.host);
            EXPECT_EQ(address.port, c.port);
        } else {
            EXPECT_NE(why.find(c.host), std::string::npos) << c.text << ": " << why;
        }
    }
}

TEST(GameOptionsTest, EveryOptionIsRead) {
    const Parsed none = Parse({});
    EXPECT_TRUE(none.outcome.run);
    EXPECT_EQ(none.options.windowWidth, 1024);
    EXPECT_EQ(none.options.windowHeight, 768);
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.seedSet);
    EXPECT_TRUE(none.options.server.base.empty());

    // The folder and the script have to exist, because a missing one is a mistake that ends the
    // parse with 2, as the table of mistakes below expects.
    testsupport::TempDir dir("torvane-options");
    const std::string script = dir / "play.txt";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the parser gets its path.
    std::ofstream(script) << "frames 1\n";
    // --headless is not among these arguments, so the headless flag checked below has to be set by
    // another option.
    const Parsed all = Parse({"--data-dir",
                              "/tmp/doc",
                              "--assets",
                              dir.path().string(),
                              "--server",
                              "http://10.0.0.1:81/",
                              "--seed",
                              "4294967295",
                              "--window",
                              "800x600",
                              "--fullscreen",
                              "--script",
                              script,
                              "--set",
                              "host.probe_port=1",
                              "--set",
                              "audio.silent=1",
                              "--frames",
                              "5",
                              "--screenshot",
                              "/tmp/s.png"});
    ASSERT_TRUE(all.outcome.run) << all.err;
    const GameOptions& o = all.options;
    EXPECT_EQ(o.dataDir, "/tmp/doc");
    EXPECT_EQ(o.assets, dir.path().string());
    EXPECT_EQ(o.server.base, "http://10.0.0.1:81");
    EXPECT_EQ(o.server.port, 81);
    EXPECT_TRUE(o.seedSet);
    // The largest 32-bit value is still a seed; one more, 4294967296, is refused in the table of
    // mistakes.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.script, script);
    EXPECT_TRUE(o.headless) << "a script plays headless";
    // A repeated --set adds to the list in the order given instead of replacing the one before.
    EXPECT_EQ(o.settings, (std::vector<std::string>{"host.probe_port=1", "audio.silent=1"}));
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    // Zero is a seed like the others, so seedSet, not the value, tells a given seed from none.
    EXPECT_TRUE(Parse({"--seed", "0"}).options.seedSet);
}

TEST(GameOptionsTest, HelpAndTheSettingsListingEndTheProgramWithZero) {
    const Parsed help = Parse({"--help"});
    EXPECT_FALSE(help.outcome.run);
    EXPECT_EQ(help.outcome.exitCode, 0);
    for (const char* option : {"--data-dir", "--assets", "--server", "--seed", "--window", "--fullscreen",
                               "--headless", "--script", "--attract", "--set", "--help-settings"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    // The listing shows what is registered (the program's own settings: GameSettingsTest).
    MobSettings::RegisterDefault("test.listed", "shown");
    // The third argument keeps the value out of the listing, which prints "(set)" in its place.
    // Both defaults must be registered before Parse, as the listing is written during that call.
    MobSettings::RegisterDefault("test.hidden", "S3CR3T", true);
    for (const char* flag : {"--help-settings", "--settings"}) {
        const Parsed listing = Parse({flag});
        EXPECT_FALSE(listing.outcome.run);
        EXPECT_EQ(listing.outcome.exitCode, 0);
        EXPECT_NE(listing.out.find("  test.listed = shown\n"), std::string::npos) << listing.out;
        EXPECT_NE(listing.out.find("  test.hidden = (set)\n"), std::string::npos) << listing.out;
        EXPECT_EQ(listing.out.find("S3CR3T"), std::string::npos) << listing.out;
    }
}

TEST(GameOptionsTest, MistakesAreNamedAndEndWithTwo) {
    struct Case {
        std::vector<std::string> args;
        // A part of the error text, found anywhere in it. It need not be the option typed: --spins
        // without --attract has to name --attract, the option it depends on.
        const char* message;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--window", "800"}, "\"800\" is not a window size"},
        {{"--seed", "-1"}, "\"-1\" is not a seed"},
        {{"--seed", "4294967296"}, "\"4294967296\" is not a seed"},
        {{"--seed", "seven"}, "\"seven\" is not a seed"},
        {{"--server", "files.example.com"}, "must start with http:// or https://"},
        {{"--frames", "0"}, "--frames"},
        {{"--script", "/no/such/script.txt"}, "/no/such/script.txt"},
        {{"--assets", "/no/such/folder"}, "/no/such/folder"},
        {{"--spins", "30"}, "--attract"},
        {{"--attract", "--spins", "0"}, "--spins"},
        {{"--data-dir"}, "--data-dir"},
        {{"--scale", "3"}, "--scale"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        // args[0] labels the failures, so a row needs at least one argument.
        EXPECT_FALSE(p.outcome.run) << c.args[0];
        EXPECT_EQ(p.outcome.exitCode, 2) << c.args[0];
        EXPECT_NE(p.err.find(c.message), std::string::npos) << c.args[0] << ": " << p.err;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the program's name.
        EXPECT_EQ(p.err.rfind("torvane-tokens: ", 0), 0u) << p.err;
    }
}

// The program itself: the parser's mistakes and those of the settings (checked against what the
// program registered) both end it with 2 before anything runs.
TEST(GameProgramTest, MistakesEndTheProgramWithTwo) {
    // One folder serves all the rows, so a save file written by one of them would fail the rows
    // after it too.
    testsupport::TempDir dir("torvane-options");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--window", "big"}, "\"big\" is not a window size"},
        {{"--server", "http://host:0"}, "the port must be from 1 to 65535"},
        {{"--set", "server.no_such_thing=1"}, "There is no setting \"server.no_such_thing\""},
        {{"--set", "host.probe_host"}, "is not of the form key=value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // These follow the row's own arguments and keep the run to one frame without a window
        // should a mistake be accepted. --data-dir stays last because its value is the next
        // argument added.
        for (const char* a : {"--headless", "--frames", "1", "--data-dir"}) args.push_back(a);
        args.push_back(dir.str() + "doc");
        const testsupport::ProcessResult r = RunProgram(kGame, args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "doc/ud.dat")) << "the game did not start";
    }
    // Help is asked for without the arguments added above, so no frame limit ends the run: the
    // program has to print and finish by itself.
    const testsupport::ProcessResult help = RunProgram(kGame, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--help-settings"), std::string::npos);
}

}  // namespace
