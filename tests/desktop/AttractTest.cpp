// The attract run through the real program: torvane-tokens --headless --attract plays the whole game
// with the automatic player, and its summary.json, its screenshots and its save are read back.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

namespace fs = std::filesystem;
using desktoptest::kGame;
using desktoptest::kSaveTool;
using desktoptest::SavedValue;
using testsupport::RunProgram;

// The screens every run goes through, by the name of their screenshot.
const char* const kScreens[] = {
    "preload",
    "logo",
    "lobby",
    "machine",
    "machine-after-spins",
    "lobby-return",
    "store",
    "store-coins",
    "store-purchase",
    "lobby-after-store",
    "daily-wheel",
    "lobby-after-wheel",
    "options",
    "lobby-after-options",
    "machine-menu",
    "help-1",
};

// Calls `f` with each member of an object. By count: clang reads RapidJSON's member iterator
// comparisons as ambiguous under C++20.
template <class F>
void EachMember(const rapidjson::Value& object, F f) {
    for (rapidjson::SizeType i = 0; i < object.MemberCount(); ++i) {
        const auto& member = *(object.MemberBegin() + i);
        f(std::string(member.name.GetString()), member.value);
    }
}

unsigned long long Number(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsUint64() ? it->value.GetUint64() : ~0ULL;
}

class AttractTest : public ::testing::Test {
protected:
    testsupport::ProcessResult Attract(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--headless", "--attract",      "--spins", "30",
                                         "--shots",    m_shots.string(), "--seed",  "3",
                                         "--data-dir", m_doc.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(kGame, args);
    }
    // Parses summary.json; false (with the reason recorded) when it is missing or not JSON.
    bool ReadSummary() {
        const std::string text = desktoptest::ReadText(m_shots / "summary.json");
        m_summary.Parse(text.c_str());
        EXPECT_FALSE(m_summary.HasParseError()) << text;
        return !m_summary.HasParseError() && m_summary.IsObject();
    }
    // The money in the summary: balance after = before + every credit by source - every debit by
    // sink, exactly, and the paid spins the run was asked for.
    void ExpectBalancedMoney() {
        const rapidjson::Value& balance = m_summary["balance"];
        unsigned long long in = 0, out = 0;
        EachMember(m_summary["wins_by_source"],
                   [&](const std::string&, const rapidjson::Value& v) { in += v.GetUint64(); });
        EachMember(m_summary["out_by_sink"],
                   [&](const std::string&, const rapidjson::Value& v) { out += v.GetUint64(); });
        EXPECT_GT(Number(balance, "before"), 0u);
        EXPECT_EQ(Number(balance, "after"), Number(balance, "before") + in - out);
        EXPECT_EQ(Number(balance, "pending"), 0u) << "the run ends with the machine at rest";
        EXPECT_TRUE(m_summary["meters_balance"].GetBool());
        EXPECT_EQ(Number(m_summary["spins"], "paid"), 30u);
        EXPECT_EQ(Number(m_summary, "bets"), Number(m_summary["out_by_sink"], "bet"));
        EXPECT_GT(Number(m_summary, "bets"), 0u);
        // The store's sandbox purchase and the daily wheel paid through their own sources.
        EXPECT_GT(Number(m_summary["wins_by_source"], "purchase"), 0u);
        EXPECT_GT(Number(m_summary["wins_by_source"], "daily_wheel"), 0u);
        EXPECT_GT(Number(m_summary, "frames"), 0u);
        // The background save at the end kept the balance the summary reports.
        EXPECT_EQ(SavedValue(m_doc / "ud.dat", "g_nCreditsAvailable"),
                  std::to_string(Number(balance, "after")));
    }
    std::vector<std::string> PngsWritten() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m_shots, ec))
            if (entry.path().extension() == ".png") found.push_back(entry.path().filename().string());
        return found;
    }

    testsupport::TempDir m_dir{"torvane-attract"};
    fs::path m_shots = m_dir / "shots";
    fs::path m_doc = m_dir / "doc";
    rapidjson::Document m_summary;
};

TEST_F(AttractTest, ThirtySpinsShootEveryScreenAndBalanceTheMeters) {
    const testsupport::ProcessResult r = Attract({});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("screenshots in " + m_shots.string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary " + (m_shots / "summary.json").string()), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("attract: 30 of 30 spins"), std::string::npos) << "the progress line: " << r.err;
    ASSERT_TRUE(ReadSummary());
    EXPECT_TRUE(m_summary["ok"].GetBool());
    EXPECT_FALSE(m_summary["fast"].GetBool());
    ExpectBalancedMoney();

    // Every screen's picture, each a whole frame that shows something; every shot the summary names
    // is there.
    const rapidjson::Value& shots = m_summary["screenshots"];
    for (const char* screen : kScreens) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(shots.HasMember(screen));
        const desktoptest::Image image =
            desktoptest::LoadPng((m_shots / (std::string(screen) + ".png")).string());
        ASSERT_EQ(image.width, 1024);
        ASSERT_EQ(image.height, 768);
        const bool varied =
            std::any_of(image.pixels.begin(), image.pixels.end(), [&](const desktoptest::Rgba& p) {
                const desktoptest::Rgba& first = image.pixels.front();
                return p.r != first.r || p.g != first.g || p.b != first.b;
            });
        EXPECT_TRUE(varied) << "a picture of one colour";
    }
    EachMember(shots, [&](const std::string&, const rapidjson::Value& file) {
        EXPECT_TRUE(fs::is_regular_file(m_shots / file.GetString())) << file.GetString();
    });
    EXPECT_EQ(PngsWritten().size(), shots.MemberCount());

    // Each feature seen has its picture, taken the first time it showed.
    const rapidjson::Value& features = m_summary["features"];
    ASSERT_GT(Number(features, "win_loop"), 0u) << "thirty spins at this seed win";
    EachMember(features, [&](std::string name, const rapidjson::Value& count) {
        if (name == "jackpot" || count.GetUint64() == 0) return;
        if (name == "double_up_games") name = "double_up";
        std::replace(name.begin(), name.end(), '_', '-');
        EXPECT_TRUE(shots.HasMember(name.c_str())) << name;
    });
    EXPECT_GT(Number(features, "double_up_games"), 0u) << "the first win loop takes the double-up";
}

TEST_F(AttractTest, FastRunWritesTheSummaryAndNoScreenshots) {
    const testsupport::ProcessResult r = Attract({"--fast"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("screenshots"), std::string::npos) << r.out;
    ASSERT_TRUE(ReadSummary());
    EXPECT_TRUE(m_summary["ok"].GetBool());
    EXPECT_TRUE(m_summary["fast"].GetBool());
    ExpectBalancedMoney();
    EXPECT_EQ(m_summary["screenshots"].MemberCount(), 0u);
    EXPECT_TRUE(PngsWritten().empty());
}

// A run that cannot go on (the sandbox answers the purchase as cancelled) ends with 1, says why, and
// still writes its summary.
TEST_F(AttractTest, RunThatCannotGoOnEndsWithOneAndSaysWhy) {
    const testsupport::ProcessResult r = Attract({"--fast", "--set", "store.sandbox_status=2"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the attract run stopped: the store's purchase was not completed"),
              std::string::npos)
        << r.err;
    ASSERT_TRUE(ReadSummary());
    EXPECT_FALSE(m_summary["ok"].GetBool());
    EXPECT_NE(std::string(m_summary["error"].GetString()).find("purchase"), std::string::npos);
    EXPECT_TRUE(m_summary["meters_balance"].GetBool());
}

TEST(AttractOptionsTest, AttractOptionsNeedTheAttractRun) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--fast"}, {"--shots", "/tmp/x"}, {"--attract", "--spins", "many"}}) {
        const testsupport::ProcessResult r = RunProgram(kGame, args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.err.rfind("torvane-tokens: ", 0), 0u) << r.err;
    }
}

}  // namespace
