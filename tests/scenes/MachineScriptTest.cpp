// The machine through the game's script player: a hundred spins at a fixed seed with the meters
// balanced, and the script errors of the 'stops' command.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "moblib/reels/MobReels.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;
namespace fs = std::filesystem;

// Two of the tests start the real game binary as a child process, and the third runs single script
// lines inside the test process. RunScript writes the script into a fresh folder, runs the binary
// through the shell against a LocalService and gathers exit status, stdout lines and stderr text
// into a ScriptRun. Number then reads the JSON meters out of those lines. A status of -1 means
// that the child never started or did not exit normally, so the status has to be checked before
// the output is used.
struct ScriptRun {
    int status = -1;
    std::vector<std::string> out;
    std::string err;
};

// torvane-tokens --headless on a script, in a fresh data folder, with a local service.
ScriptRun RunScript(const std::string& script, unsigned seed) {
    ScriptRun run;
    // A local of this function, so the server lives until the return, after the child has ended.
    LocalService service;
    if (!service.ok()) return run;
    std::string pattern = (fs::temp_directory_path() / "torvane-script-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) return run;
    const fs::path dir = pattern;
    // The temporary stream closes at the end of this statement, which puts the script on disk
    // before the child opens it.
    std::ofstream(dir / "play.txt") << script;
    std::string command = std::string(TORVANE_BINARY_DIR) + "/bin/torvane-tokens --headless --seed " +
                          std::to_string(seed) + " --data-dir " + dir.string() + " --script " +
                          (dir / "play.txt").string();
    // Single quotes keep the shell from interpreting the addresses and keys in the options.
    for (const std::string& option : service.SetOptions()) command += " '" + option + "'";
    // popen's pipe carries stdout alone, so stderr goes to a file that is read back afterwards.
    command += " 2>" + (dir / "err.txt").string();
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) run.out.emplace_back(line);
        // pclose waits for the child to end, so err.txt is complete when it is read below.
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(dir / "err.txt");
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::error_code ec;
    // With the error_code overload a failed clean-up does not throw and spoil the result.
    fs::remove_all(dir, ec);
    return run;
}

// A missing or non-integer member gives the largest 64-bit value, which fails a comparison with an
// expected count instead of tripping RapidJSON's own assert.
unsigned long long Number(const rapidjson::Value& v, const char* name) {
    return v.HasMember(name) && v[name].IsUint64() ? v[name].GetUint64() : ~0ULL;
}

TEST(MachineScriptTest, HundredSpinsAtAFixedSeedKeepTheMetersBalanced) {
    std::string script = std::string(kScriptIntoMachine) +
                         "tap 206 734   # lines: 15 wrap to 5\n"
                         "tap 398 734   # bet: index 1 wraps to 0, 5.00 a spin\n";
    // Each round waits for state 13 before tapping the reels, then for one of the four listed
    // states, so one round plays exactly one spin.
    for (int i = 0; i < 100; ++i)
        script += "tap 950 712   # spin\n"
                  "until CSceneTorvaneTokensGame 13 10\n"
                  "tap 512 300   # stop the reels early\n"
                  "until CSceneTorvaneTokensGame 8,19,62,73 60\n"
                  "tap 512 600   # closes a free-spin summary or an error box\n"
                  "frames 2\n";
    script += "meters\nstate\n";
    const ScriptRun run = RunScript(script, 6);  // 70 paid spins and three runs of free spins
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.out.size(), 2u);

    // The script ends with 'meters' and then 'state', so the meters are the last line but one and
    // the state is the last.
    rapidjson::Document meters, state;
    ASSERT_FALSE(meters.Parse(run.out[run.out.size() - 2].c_str()).HasParseError());
    ASSERT_FALSE(state.Parse(run.out.back().c_str()).HasParseError());
    EXPECT_EQ(Number(state, "spins"), 100u);
    EXPECT_EQ(Number(meters, "plays"), 100u);
    EXPECT_EQ(Number(meters, "paid_spins") + Number(meters, "free_spins"), 100u);
    unsigned long long in = 0, out = 0;
    // By count: clang reads RapidJSON's member iterator comparisons as ambiguous under C++20.
    for (rapidjson::SizeType i = 0; i < meters["in"].MemberCount(); ++i)
        in += (meters["in"].MemberBegin() + i)->value.GetUint64();
    for (rapidjson::SizeType i = 0; i < meters["out"].MemberCount(); ++i)
        out += (meters["out"].MemberBegin() + i)->value.GetUint64();
    // 5.00 is 500 credits, so 70 paid spins must add up to 35,000; free spins stake nothing.
    EXPECT_EQ(meters["out"]["bet"].GetUint64(), 500u * Number(meters, "paid_spins"));
    EXPECT_EQ(Number(meters, "start"), 100000u);
    // The sums are rebuilt from the single categories, so this checks the reported balance
    // independently of the game's own 'balanced' flag.
    EXPECT_EQ(Number(meters, "balance"), Number(meters, "start") + in - out);
    EXPECT_EQ(Number(state, "credits"), Number(meters, "balance"));
    EXPECT_TRUE(meters["balanced"].GetBool());
    EXPECT_EQ(Number(meters, "pending"), 0u);
    EXPECT_EQ(Number(meters, "dropped"), 0u);
    EXPECT_GT(in, 0u) << "a hundred spins win something";
}

TEST(MachineScriptTest, BadStopsEndTheScriptWithStatusOne) {
    const ScriptRun run = RunScript(std::string(kScriptIntoMachine) + "stops 0 0 0 0 45\nstate\n", 1);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("script:6: the stop '45' of reel 5 is outside its strip (0-44)\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << "the script stops at the bad line";
}

// Inherits the fixture unchanged and gives the test below a suite name of its own.
class MachineStopsTest : public MachineTest {};

TEST_F(MachineStopsTest, StopsNeedOneStopPerReelOnItsStripAndTheMachine) {
    ASSERT_TRUE(RunUntil("CSceneBasePreload", -1, 1.0f));
    EXPECT_FALSE(Script("stops 0 0 0 0 0"));
    EXPECT_EQ(m_scriptErr, "script:1: 'stops' needs the machine's reels on screen\n");

    ASSERT_TRUE(OpenMachine());
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"stops 1 2 3", "script:1: usage: stops S1 .. S5 (one stop per reel)\n"},
        {"stops 0 0 0 0 0 0", "script:1: usage: stops S1 .. S5 (one stop per reel)\n"},
        {"stops 0 0 0 0 45", "script:1: the stop '45' of reel 5 is outside its strip (0-44)\n"},
        {"stops 23 0 0 0 0", "script:1: the stop '23' of reel 1 is outside its strip (0-22)\n"},
        {"stops 0 -1 0 0 0", "script:1: the stop '-1' of reel 2 is outside its strip (0-42)\n"},
        {"stops 0 x 0 0 0", "script:1: the stop 'x' of reel 2 is outside its strip (0-42)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Script(c.line)) << c.line;
        EXPECT_EQ(m_scriptErr, c.error);
        // A rejected line must not leave chosen stops switched on, even when its first stops were
        // valid.
        EXPECT_FALSE(g_bManualReelMode) << c.line;
    }
    // The last stop of each strip is good, and the next spin stops there.
    ASSERT_TRUE(Script("stops 22 42 44 22 44")) << m_scriptErr;
    Press(kSpin);
    PlayUntil(G::STATE_PAY_ENTER);
    const int expected[5] = {22, 42, 44, 22, 44};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(MobLib::g_pReels->GetReelStop(r), expected[r]);
}

}  // namespace
