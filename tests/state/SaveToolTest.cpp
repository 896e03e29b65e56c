// torvane-save as a player or a support engineer runs it.
#include <string>
#include <vector>

#include "tests/state/StateTestSupport.h"
#include "tests/support/ProcessTestSupport.h"

namespace {

using statetest::ReadFile;
using statetest::StateTest;

testsupport::ProcessResult SaveTool(const std::vector<std::string>& args) {
    return testsupport::RunProgram(TORVANE_BINARY_DIR "/bin/torvane-save", args);
}

// The first-start file is the same byte for byte as the kept one.
TEST_F(StateTest, NewWritesTheKeptFirstStartFile) {
    const auto run = SaveTool({"new", Doc("new.dat")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    statetest::ExpectFixtureBytes(ReadFile(Doc("new.dat")), "new-player.dat");
}

// Every record of a file with every saved global set is named as before.
TEST_F(StateTest, DumpOfTheKeptDistinctStateFile) {
    const auto run = SaveTool({"dump", statetest::Fixture("distinct-state.dat")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    statetest::ExpectFixtureText(run.out, "distinct-state.dump");
}

}  // namespace
