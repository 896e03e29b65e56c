// The whole game killed at random moments: torvane-soak plays the real game headless (lobby, machine,
// features, and a trip to the background and back on a random few of its frames, each one a save at
// whatever moment of the spin cycle it falls on) with the save journal on, and is sent SIGKILL after a
// random time. After every kill:
//   - the state file passes the save tool's check (CRC and records) and so does its backup;
//   - the state file holds the balance and spin count of one of the last two journal lines of the run
//     (the last save, or the one before when the kill fell between a line and its rename), and the
//     backup those of a save that completed;
//   - no bet was taken for a spin the saved spin count does not include: every line's paid spins plus
//     free spins since the start equal the spins the file counts beyond the ones it was started with;
//   - the next start loads that file: its meters start from the loaded balance (raised to the start-up
//     floor of 100000), and nothing is ever put aside as a file that failed to load.
// The runs also buy coin packs through the store's sandbox billing, answered after a random delay, so
// kills fall on purchases in flight: every consumption the billing confirmed is in the purchase log of
// the last loadable save (credited before the kill, or at a later start from the purchase ledger or
// from the billing's report of what it still holds).
// CI does 50 kills; TORVANE_KILLS=200 (or any number) sets the count by hand.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long long kStartFloor = 100000;  // start-up raises a smaller balance to this

struct JournalLine {
    std::string file;
    unsigned long long balance = 0, spins = 0, start = 0, paid = 0, free = 0, bets = 0;
};

std::vector<JournalLine> ReadJournal(const fs::path& path) {
    std::vector<JournalLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        std::string save, k1, k2, k3, k4, k5, k6;
        JournalLine l;
        words >> save >> l.file >> k1 >> l.balance >> k2 >> l.spins >> k3 >> l.start >> k4 >> l.paid >> k5 >>
            l.free >> k6 >> l.bets;
        // A line cut short by the kill has no file behind it (its save had not reached its rename).
        if (!words.fail() && save == "save" && k6 == "bets") lines.push_back(l);
    }
    return lines;
}

struct Saved {
    bool ok = false;
    std::string why;
    unsigned long long balance = 0, spins = 0;
    bool operator<(const Saved& o) const { return std::tie(balance, spins) < std::tie(o.balance, o.spins); }
};

// The save tool's verdict on a state file, and its balance and spin count.
Saved ReadSaved(const fs::path& file) {
    Saved s;
    const std::string tool = TORVANE_BINARY_DIR "/bin/torvane-save";
    const auto check = testsupport::RunProgram(tool, {"check", file.string()});
    if (check.exitCode != 0 || check.out != "ok\n") {
        s.why = "check: " + check.out + check.err;
        return s;
    }
    const auto dump = testsupport::RunProgram(tool, {"dump", file.string()});
    std::istringstream lines(dump.out);
    std::string tag, name, value;
    bool balance = false, spins = false;
    while (lines >> tag >> name >> value) {
        if (name == "g_nCreditsAvailable") balance = true, s.balance = std::stoull(value);
        if (name == "g_sScoreCardStats.nSpins") spins = true, s.spins = std::stoull(value);
    }
    s.ok = balance && spins;
    if (!s.ok) s.why = "no balance or spin count in the dump";
    return s;
}

// torvane-soak on the folder; its output goes to a file there.
pid_t StartGame(const fs::path& dir, int round, unsigned seed, unsigned long long spins, int buyEvery = 0,
                int billingDelayMs = 0) {
    const std::string program = TORVANE_BINARY_DIR "/bin/torvane-soak";
    std::vector<std::string> args = {program,
                                     "--buy-every",
                                     std::to_string(buyEvery),
                                     "--set",
                                     "store.sandbox_delay_ms=" + std::to_string(billingDelayMs),
                                     "--data-dir",
                                     (dir / "doc").string(),
                                     "--seed",
                                     std::to_string(seed),
                                     "--spins",
                                     std::to_string(spins),
                                     "--save-chance",
                                     "0.02",
                                     "--set",
                                     "state.save_journal=" +
                                         (dir / ("journal-" + std::to_string(round))).string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir / ("out-" + std::to_string(round))).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many purchases the state file's purchase log counts.
int PurchasesSaved(const fs::path& file) {
    const auto dump =
        testsupport::RunProgram(TORVANE_BINARY_DIR "/bin/torvane-save", {"dump", file.string()});
    std::istringstream lines(dump.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string tag, name, id;
        int n = 0;
        if (words >> tag >> name >> id >> n && name.rfind("g_sPurchaseLogInfo[", 0) == 0) count += n;
    }
    return count;
}

int LinesStartingWith(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) count += line.rfind(start, 0) == 0;
    return count;
}

// The consumptions the sandbox billing confirmed to the game in one run's output.
int PurchasesConfirmed(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    int count = 0;
    const std::string prefix = "sandbox billing: consumption of ", suffix = " confirmed";
    while (std::getline(lines, line))
        count += line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + suffix.size() &&
                 line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
    return count;
}

int KillCount() {
    if (const char* n = std::getenv("TORVANE_KILLS")) return std::max(1, std::atoi(n));
    return 50;
}

TEST(GameKillTest, EveryKillLeavesALoadableSaveOfACompletedJournalLine) {
    testsupport::TempDir tmp("torvane-kill");
    ASSERT_TRUE(tmp.ok());
    const fs::path dir = tmp.path();
    const fs::path stateFile = dir / "doc" / "ud.dat";
    const fs::path backupFile = dir / "doc" / "backup_ud.dat";

    // A first start that plays a few spins and ends normally: the file the kills start from.
    {
        const pid_t pid = StartGame(dir, 0, 1, 3);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir / "out-0");
    }
    Saved loaded = ReadSaved(stateFile);
    ASSERT_TRUE(loaded.ok) << loaded.why;
    std::set<Saved> completed{loaded};  // every state a completed save may have left
    for (const JournalLine& l : ReadJournal(dir / "journal-0"))
        completed.insert({true, "", l.balance, l.spins});

    const int kills = KillCount();
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMs(0, 1500);
    std::uniform_int_distribution<int> billingDelayMs(0, 250);
    const int purchasesAtStart = PurchasesSaved(stateFile);
    int confirmed = 0;
    int freeSpinStarting = 0, beforeAnySave = 0, atLastLine = 0, atLineBefore = 0, unchanged = 0,
        spinsPlayed = 0;
    for (int round = 1; round <= kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t pid =
            StartGame(dir, round, static_cast<unsigned>(round) + 1, 1000000, 25, billingDelayMs(random));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended before its kill:\n"
            << ReadText(dir / ("out-" + std::to_string(round)));

        confirmed += PurchasesConfirmed(ReadText(dir / ("out-" + std::to_string(round))));
        const std::vector<JournalLine> lines = ReadJournal(dir / ("journal-" + std::to_string(round)));
        // The run started from the file the last round left: its meters start from that balance.
        for (const JournalLine& l : lines) {
            ASSERT_EQ(l.file, "ud.dat");
            ASSERT_EQ(l.start, std::max(loaded.balance, kStartFloor))
                << "the start did not load the saved state";
            ASSERT_GE(l.spins, loaded.spins);
            // Every paid spin is in the saved count; so is every free spin, but for one the meters may
            // count in the frame before the machine counts it as started.
            const unsigned long long counted = l.spins - loaded.spins;
            ASSERT_TRUE(counted == l.paid + l.free || (l.free > 0 && counted == l.paid + l.free - 1))
                << "the file counts " << counted << " spins since the start, the meters " << l.paid
                << " paid and " << l.free
                << " free: a bet was taken for a spin the saved count does not include, or the reverse";
            if (counted != l.paid + l.free) ++freeSpinStarting;
            completed.insert({true, "", l.balance, l.spins});
        }

        const Saved now = ReadSaved(stateFile);
        ASSERT_TRUE(now.ok) << "the state file does not load: " << now.why;
        const Saved backup = ReadSaved(backupFile);
        ASSERT_TRUE(backup.ok) << "the backup does not load: " << backup.why;
        ASSERT_TRUE(completed.count(backup))
            << "the backup holds a balance no save completed: " << backup.balance;
        ASSERT_FALSE(fs::exists(dir / "doc" / "ls_error.dat"))
            << "a start found a state file it could not load";

        auto same = [&](const JournalLine& l) { return l.balance == now.balance && l.spins == now.spins; };
        const bool prior = now.balance == loaded.balance && now.spins == loaded.spins;
        if (lines.empty()) {
            ASSERT_TRUE(prior) << "the file changed without a journal line: " << now.balance;
            ++beforeAnySave;
        } else if (same(lines.back())) {
            ++atLastLine;
        } else if ((lines.size() >= 2 && same(lines[lines.size() - 2])) || (lines.size() == 1 && prior)) {
            ++atLineBefore;  // killed after the last line was written, before its file was renamed in
        } else {
            FAIL() << "the state file's balance " << now.balance << " and spins " << now.spins
                   << " are neither of the last two saves (" << lines.back().balance << ", "
                   << lines.back().spins << ")";
        }
        if (prior) ++unchanged;
        spinsPlayed += static_cast<int>(now.spins - loaded.spins);
        loaded = now;
    }

    // The last kill's file starts a game that plays on normally from it.
    const pid_t pid = StartGame(dir, kills + 1, 1, 2);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << ReadText(dir / ("out-" + std::to_string(kills + 1)));
    const std::vector<JournalLine> last = ReadJournal(dir / ("journal-" + std::to_string(kills + 1)));
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front().start, std::max(loaded.balance, kStartFloor));

    // That start credited what the kills left consumed and unsaved (the purchase ledger) and began on
    // what the billing still held (reported again, consumed, credited). A consumption confirmed after
    // its last save waits in the ledger, to be credited at the next start; nothing else may be missing.
    const std::string lastOutput = ReadText(dir / ("out-" + std::to_string(kills + 1)));
    confirmed += PurchasesConfirmed(lastOutput);
    const int saved = PurchasesSaved(stateFile) - purchasesAtStart;
    const int waiting = LinesStartingWith(ReadText(dir / "doc" / "ls_purchases.dat"), "consumed ");
    const int owned = LinesStartingWith(ReadText(dir / "doc" / "sandbox_purchases.txt"), "owned ");
    EXPECT_GT(confirmed, 0) << "no purchase was made";
    // A kill between the game's ledger line and the billing's confirmation may credit a purchase that
    // is then reported and confirmed once more; a confirmed purchase is never missing.
    EXPECT_GE(saved + waiting, confirmed) << "a purchase the billing confirmed is in no save and no ledger";

    std::printf(
        "kills: %d; the state file held the last journal line %d times, the line before it %d times "
        "(killed between the line and its rename), no line yet %d times; %d rounds left the file as "
        "they found it; %d spins saved across the kills; %d saves fell between a free spin's meter and its "
        "start; purchases: %d confirmed by the billing, %d in the last save, %d in the ledger for the next "
        "start, %d still owned by the billing\n",
        kills, atLastLine, atLineBefore, beforeAnySave, unchanged, spinsPlayed, freeSpinStarting, confirmed,
        saved, waiting, owned);
    EXPECT_EQ(atLastLine + atLineBefore + beforeAnySave, kills);
}

// The player quits right after buying: the billing's answer is still on its way when the last save is
// made. The purchase is not lost: the billing keeps it, the next start has it reported again, consumes
// and credits it, and a start after that credits nothing more.
TEST(GamePurchaseTest, AQuitWithAPurchaseInFlightIsCreditedOnceAtTheNextStart) {
    testsupport::TempDir tmp("torvane-quit-buy");
    ASSERT_TRUE(tmp.ok());
    const fs::path dir = tmp.path();
    auto play = [&](int round, unsigned long long spins, int buyEvery, int delayMs) {
        const pid_t pid = StartGame(dir, round, 7, spins, buyEvery, delayMs);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        const std::string out = ReadText(dir / ("out-" + std::to_string(round)));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        return out;
    };
    play(0, 2, 0, 0);
    const int before = PurchasesSaved(dir / "doc" / "ud.dat");

    // The purchase at the last paid spin; its answer comes 1.5 s later, long after the run has ended.
    const std::string bought = play(1, 5, 5, 1500);
    EXPECT_NE(bought.find("sandbox billing: purchase of"), std::string::npos) << bought;
    EXPECT_EQ(PurchasesConfirmed(bought), 0) << bought;
    EXPECT_EQ(PurchasesSaved(dir / "doc" / "ud.dat"), before);

    const std::string next = play(2, 2, 0, 0);
    EXPECT_EQ(PurchasesConfirmed(next), 1) << next;
    EXPECT_EQ(PurchasesSaved(dir / "doc" / "ud.dat"), before + 1);

    const std::string after = play(3, 2, 0, 0);
    EXPECT_EQ(PurchasesConfirmed(after), 0) << after;
    EXPECT_EQ(PurchasesSaved(dir / "doc" / "ud.dat"), before + 1);
}

}  // namespace
