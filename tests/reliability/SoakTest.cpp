// A short soak: torvane-soak plays 1500 paid spins of the real game without drawing, features on, at a
// fixed seed. It checks the money meters after every frame and every credit count for a wrap, and
// ends with status 1 when one fails; this test reads its figures. The full run (100,000 spins, under
// AddressSanitizer too) is a tool run: `torvane-soak --spins 100000`, see the README.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/support/ProcessTestSupport.h"

namespace {

unsigned long long Figure(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) {
        ADD_FAILURE() << "no " << pattern << " in:\n" << text;
        return 0;
    }
    return std::stoull(m[1].str());
}

TEST(SoakTest, FifteenHundredSpinsKeepTheMetersBalancedWithoutAWrapOrMuchMoreMemory) {
    const auto run = testsupport::RunProgram(TORVANE_BINARY_DIR "/bin/torvane-soak",
                                             {"--spins", "1500", "--window", "500", "--seed", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::printf("%s", run.out.c_str());
    EXPECT_EQ(Figure(run.out, R"(spins: (\d+) paid)"), 1500u);
    // Features on: free spins, double-up games and coins bought when the balance ran out all happen.
    EXPECT_GT(Figure(run.out, R"((\d+) free,)"), 0u);
    EXPECT_GT(Figure(run.out, R"((\d+) double-up games)"), 0u);
    EXPECT_NE(run.out.find(": balanced; refused 0, dropped 0"), std::string::npos);
    const unsigned long long first = Figure(run.out, R"((\d+) bytes after the first)");
    const unsigned long long last = Figure(run.out, R"((\d+) after the last)");
    ASSERT_GT(first, 0u);
    // Caches fill as screens first appear, so the figures move by some KiB; a leak in the spin cycle
    // (a few KiB a spin: a texture, a node, a sound) grows past this over a thousand spins.
    EXPECT_LT(last, first + (4ULL << 20)) << "memory grew from " << first << " to " << last << " bytes";
}

}  // namespace
