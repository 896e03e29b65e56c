// torvane-save as a player or a support engineer runs it.
#include <filesystem>
#include <string>
#include <vector>

#include "moblib/services/MobSettings.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/ProcessTestSupport.h"

namespace {

using statetest::ReadFile;
using statetest::StateTest;
using statetest::WriteFile;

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

// Each refusal is one sentence naming the file and the reason, with the
// game's code in brackets.
TEST_F(StateTest, CheckSaysWhyTheGameWouldRefuseAFile) {
    ASSERT_EQ(SaveTool({"new", Doc("good.dat")}).exitCode, 0);
    auto bytes = ReadFile(Doc("good.dat"));
    bytes[bytes.size() / 2] ^= 0x01;
    WriteFile(Doc("flipped.dat"), bytes);
    WriteFile(Doc("big.dat"), std::vector<unsigned char>(9000, 0));
    std::filesystem::create_directory(Doc("folder.dat"));
    struct Case {
        std::vector<std::string> args;
        std::string sentence;
    };
    const Case cases[] = {
        {{"check", Doc("missing.dat")},
         Doc("missing.dat") + " cannot be loaded: it does not exist [ErrorLoadBinary_OpeningFile]."},
        {{"check", Doc("folder.dat")},
         Doc("folder.dat") + " cannot be loaded: it is a folder, not a file [ErrorLoadBinary_OpeningFile]."},
        {{"check", Doc("big.dat")},
         Doc("big.dat") + " cannot be loaded: it has 9000 bytes, more than the 8192 a state file "
                          "can hold [ErrorLoadBinary_Size_Overflow]."},
        {{"check", Doc("flipped.dat")},
         Doc("flipped.dat") + " cannot be loaded: its checksum does not match its contents "
                              "[ErrorLoadBinary_CRC_Invalid]."},
        {{"--set", "state.integrity=0x1234", "check", Doc("good.dat")},
         Doc("good.dat") +
             " cannot be loaded: its closing integrity value is not this build's (the state.integrity "
             "setting) [ErrorLoadBinary_Tag_Invalid_38_Last_Good_69]."},
    };
    for (const Case& c : cases) {
        const auto run = SaveTool(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.sentence;
        EXPECT_EQ(run.out, c.sentence + "\n");
    }
    EXPECT_EQ(SaveTool({"check", Doc("good.dat")}).out, "ok\n");
}

TEST_F(StateTest, NewReplacesAFileOnlyWithForce) {
    WriteFile(Doc("ud.dat"), {1, 2, 3});
    auto run = SaveTool({"new", Doc("ud.dat")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, Doc("ud.dat") + " already exists; add --force to replace it.\n");
    EXPECT_EQ(ReadFile(Doc("ud.dat")), (std::vector<unsigned char>{1, 2, 3}));

    run = SaveTool({"new", "--force", Doc("ud.dat")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(Doc("ud.dat")), statetest::ReadFile(statetest::Fixture("new-player.dat")));

    // A write error keeps the folder in its sentence.
    run = SaveTool({"new", Doc("no-such-folder/ud.dat")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, Doc("no-such-folder/ud.dat") + " cannot be written: the folder " +
                           Doc("no-such-folder") +
                           " does not exist [Error_SaveBinary_UnableToWriteFile_ud.dat].\n");
}

TEST_F(StateTest, UnknownSettingsAreRefused) {
    auto run = SaveTool({"--set", "state.integrty=0x1234", "new", Doc("ud.dat")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.find("There is no setting \"state.integrty\" in this program"), 0u) << run.err;
    EXPECT_NE(run.err.find("state.integrity"), std::string::npos) << "the known settings are listed";
    EXPECT_FALSE(Exists("ud.dat"));

    run = SaveTool({"--set", "state.integrity", "new", Doc("ud.dat")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "The setting \"state.integrity\" is not of the form key=value.\n");

    // A known one is applied: the file closes with that value.
    ASSERT_EQ(SaveTool({"--set", "state.integrity=0x1234", "new", Doc("ud.dat")}).exitCode, 0);
    EXPECT_EQ(SaveTool({"check", Doc("ud.dat")}).exitCode, 1);
    EXPECT_EQ(SaveTool({"--set", "state.integrity=0x1234", "check", Doc("ud.dat")}).out, "ok\n");

    // In the program itself, a refused assignment is not applied and the others are.
    std::string problem;
    EXPECT_FALSE(MobSettings::ApplyAssignments({"no.such=1", "paths.cache_dir=/x/"}, &problem));
    EXPECT_EQ(problem.find("There is no setting \"no.such\""), 0u) << problem;
    EXPECT_FALSE(MobSettings::Has("no.such"));
    EXPECT_EQ(MobSettings::GetString("paths.cache_dir"), "/x/");
    MobSettings::ClearOverrides();
}

// A file whose checksum does not match still shows its records, after a warning.
TEST_F(StateTest, DumpOfAFileWithABadChecksumShowsItsRecords) {
    const std::string file = Doc("flipped.dat");
    auto bytes = ReadFile(statetest::Fixture("distinct-state.dat"));
    bytes[12] ^= 0x01;  // the version record: 36 becomes 37
    WriteFile(file, bytes);

    const auto run = SaveTool({"dump", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Warning: the checksum of " + file +
                           " does not match its contents, so the game would refuse it; its records follow as "
                           "far as they can be read [ErrorLoadBinary_CRC_Invalid].\n");
    const auto kept = ReadFile(statetest::Fixture("distinct-state.dump"));
    std::string want(kept.begin(), kept.end());
    want.replace(0, std::string("0 version 36").size(), "0 version 37");
    EXPECT_EQ(run.out, want);

    // The game itself still refuses the file.
    CSettings settings;
    EXPECT_FALSE(settings.LoadBinaryFromPath(file.c_str()));
    EXPECT_STREQ(CSettings::GetLastFailure(), "ErrorLoadBinary_CRC_Invalid");
}

}  // namespace
