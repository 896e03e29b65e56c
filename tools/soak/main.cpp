// torvane-soak: the real game played headless by the automatic player for a long run of spins,
// without drawing, features on (pick bonus, free spins, random features, level-up wheels, double-up),
// at a fixed seed. It watches what a long run can break: the money meters must balance after every
// frame, no credit count may wrap, and the process's allocated bytes after the first N spins and
// after the last N spins show whether memory grows. It prints its figures, spins per second among
// them, and exits 1 when a check failed.
//
// With --save-chance P the run also sends the game to the background and back on a random P of its
// frames, each time a save of the player's state at whatever moment of the spin cycle it falls on;
// the kill test runs it so and kills it at random moments.
#include <CLI/CLI.hpp>
#include <malloc.h>

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/store/StoreCatalog.h"
#include "main/AutoPlayer.h"
#include "main/EmbeddedServer.h"
#include "main/SceneTable.h"
#include "moblib/services/MobSettings.h"
#include "moblib/store/MobStore.h"
#include "platform/driver/Driver.h"

#if defined(__SANITIZE_ADDRESS__)
#define TORVANE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVANE_SOAK_ASAN 1
#endif
#endif
#ifdef TORVANE_SOAK_ASAN
// The sanitizer runtime's count of the bytes its allocator holds for the program (its header is not
// installed with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

// Bytes the program holds allocated: the sanitizer's allocator under AddressSanitizer, else glibc's.
unsigned long long AllocatedBytes() {
#ifdef TORVANE_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// No credit count of a run comes near 2^62; one above it went below zero and wrapped.
constexpr unsigned long long kWrapped = 1ULL << 62;

// The credit counts of the player's state and of the meters; the first one above kWrapped, or "".
std::string WrappedCount() {
    struct Count {
        const char* name;
        unsigned long long value;
    };
    std::vector<Count> counts = {
        {"g_nCreditsAvailable", MoneyBalance()},
        {"g_nGameWin", g_nGameWin},
        {"g_nCreditsBet", g_nCreditsBet},
        {"g_nLastCreditsWon", g_nLastCreditsWon},
        {"g_nBonusCredits", g_nBonusCredits},
        {"g_nLoyaltyCoinBonus", g_nLoyaltyCoinBonus},
        {"g_sScoreCardStats.nTotalWon", g_sScoreCardStats.nTotalWon},
        {"g_sScoreCardStats.nBiggestWin", g_sScoreCardStats.nBiggestWin},
        {"nBetInFlight", g_dwGameStats.nBetInFlight},
    };
    for (unsigned long long v : g_nBigWins) counts.push_back({"g_nBigWins", v});
    for (int s = 0; s < MONEY_NUM_SOURCES; ++s) {
        counts.push_back({"meters in", g_dwGameStats.nIn[s]});
        counts.push_back({"meters pending", g_dwGameStats.nPending[s]});
        counts.push_back({"held award", MoneyHeldAward(static_cast<eMoneySource>(s))});
    }
    for (int s = 0; s < MONEY_NUM_SINKS; ++s) counts.push_back({"meters out", g_dwGameStats.nOut[s]});
    for (const Count& c : counts)
        if (c.value > kWrapped) return std::string(c.name) + " = " + std::to_string(c.value);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long spins = 100000;
    unsigned long long window = 10000;
    unsigned seed = 1;
    std::string dataDir;
    double saveChance = 0.0;
    unsigned long long buyEvery = 0;
    bool draw = false;
    float frameTime = 1.0f / 30.0f;  // the game plays at most this much time a frame
    std::vector<std::string> settings;

    CLI::App app{"Plays the game headless for a long run of spins and checks the money and memory"};
    app.add_option("--spins", spins, "Paid spins to play")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--window", window, "Spins at the start and at the end between which memory is compared")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the game's random numbers")->capture_default_str();
    app.add_option("--data-dir", dataDir, "Document folder (default: a new temporary one, removed after)");
    app.add_option("--save-chance", saveChance,
                   "Chance per frame of a trip to the background and back (a save at that moment)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--frame-time", frameTime, "Game time of one frame, in seconds")
        ->capture_default_str()
        ->check(CLI::Range(0.001, 1.0));
    app.add_option("--buy-every", buyEvery,
                   "Buy a coin pack through the store's billing every N paid spins (0: never)");
    app.add_flag("--draw", draw, "Draw every frame (default: update only)");
    app.add_option("--set", settings, "A setting section.name=value (repeatable)");
    CLI11_PARSE(app, argc, argv);

    std::string problem;
    if (!MobSettings::ApplyAssignments(settings, &problem)) {
        std::fprintf(stderr, "torvane-soak: %s\n", problem.c_str());
        return 2;
    }
    std::error_code ec;
    const bool ownFolder = dataDir.empty();
    const fs::path work = fs::temp_directory_path() / ("torvane-soak-" + std::to_string(::getpid()));
    if (ownFolder) dataDir = (work / "doc").string();
    fs::create_directories(dataDir, ec);
    MobSettings::Set("paths.doc_dir", dataDir.c_str(), MobSettings::Source::CommandLine);

    // The lobby talks to plain server files of our own (no news, no sale), unless a service is named;
    // with --data-dir they sit in that folder, so a killed run leaves nothing elsewhere.
    const fs::path serverFolder = ownFolder ? work / "server" : fs::path(dataDir) / "soak-server";
    fs::create_directories(serverFolder, ec);
    std::ofstream(serverFolder / "and_status.txt") << "version,1\nonline\n";
    std::ofstream(serverFolder / "and_update.txt") << "version,1\nsoftware,forced,0\nsoftware,optional,0\n";
    EmbeddedServer service;
    service.Configure(nullptr, serverFolder.string());

    RegisterGameScenes();
    int status = 0;
    std::chrono::steady_clock::time_point quitStart;
    {
        CGameApplication game;
        drv::Settings driverSettings;
        driverSettings.docDir = dataDir;
        driverSettings.seed = seed;
        driverSettings.seedSet = true;
        driverSettings.draw = draw;
        driverSettings.frameTime = frameTime;
        drv::Driver driver;
        if (!driver.start(&game, driverSettings)) {
            std::fprintf(stderr, "torvane-soak: the game could not start\n");
            return 1;
        }

        std::mt19937 saves(seed);
        std::bernoulli_distribution saveNow(saveChance);
        std::string fault;
        unsigned long long memoryFirst = 0, memoryLast = 0, backgroundTrips = 0;
        std::chrono::steady_clock::time_point spinsStart;

        CAutoPlayer player(driver);
        CAutoPlayer::Options options;
        options.paidSpins = spins;
        options.doubleUpEvery = 10;
        options.topUpBets = 1000;  // a broke player buys coins (a metered credit) and plays on
        if (buyEvery > 0 && CGameApplication::m_pStore)
            CGameApplication::m_pStore->LoadStore(kNumStoreProducts, g_pProducts);
        options.onPaidSpin = [&](unsigned long long n) {
            if (n == 1) spinsStart = std::chrono::steady_clock::now();
            // The sandbox billing answers it from its own thread; the game consumes and credits it.
            if (buyEvery > 0 && n % buyEvery == 0 && CGameApplication::m_pStore)
                CGameApplication::m_pStore->PurchaseItem(
                    g_pProducts[(n / buyEvery) % kNumCoinStoreItems].pszProductId);
            if (n == window) memoryFirst = AllocatedBytes();
        };
        options.onFrame = [&] {
            if (saveChance > 0.0 && saveNow(saves)) {
                driver.enterBackground();
                driver.enterForeground();
                ++backgroundTrips;
            }
            if (!fault.empty()) return;
            if (!MoneyIsBalanced()) fault = "the money meters do not balance";
            const std::string wrapped = WrappedCount();
            if (!wrapped.empty()) fault = "a credit count wrapped: " + wrapped;
            if (!fault.empty()) fault += " after " + std::to_string(g_dwGameStats.nPaidSpins) + " paid spins";
        };
        const CAutoPlayer::Result result = player.Play(options);
        const auto end = std::chrono::steady_clock::now();
        memoryLast = AllocatedBytes();
        const double seconds = std::chrono::duration<double>(end - spinsStart).count();

        const unsigned long long in = MoneyTotalIn(), out = MoneyTotalOut();
        std::printf("spins: %llu paid, %llu free, %llu double-up games, %llu frames, %.0f s of game time\n",
                    result.paidSpins, g_dwGameStats.nFreeSpins, result.doubleUps, result.frames,
                    result.gameSeconds);
        std::printf("speed: %.1f s, %.0f paid spins per second (%s)\n", seconds,
                    seconds > 0 ? static_cast<double>(result.paidSpins) / seconds : 0.0,
                    draw ? "drawing" : "without drawing");
        std::printf(
            "meters: start %llu + in %llu - out %llu = %llu, balance %llu: %s; refused %llu, dropped %llu\n",
            g_dwGameStats.nStartBalance, in, out, g_dwGameStats.nStartBalance + in - out, MoneyBalance(),
            MoneyIsBalanced() ? "balanced" : "NOT BALANCED", g_dwGameStats.nRefused, g_dwGameStats.nDropped);
        for (int s = 0; s < MONEY_NUM_SOURCES; ++s)
            if (g_dwGameStats.nIn[s] > 0)
                std::printf("  in  %-12s %llu\n", MoneySourceName(static_cast<eMoneySource>(s)),
                            g_dwGameStats.nIn[s]);
        for (int s = 0; s < MONEY_NUM_SINKS; ++s)
            if (g_dwGameStats.nOut[s] > 0)
                std::printf("  out %-12s %llu\n", MoneySinkName(static_cast<eMoneySink>(s)),
                            g_dwGameStats.nOut[s]);
#ifdef TORVANE_SOAK_ASAN
        const char* allocator = "AddressSanitizer's allocator";
#else
        const char* allocator = "mallinfo2";
#endif
        if (result.paidSpins >= window)
            std::printf(
                "memory (%s): %llu bytes after the first %llu spins, %llu after the last %llu: %+lld\n",
                allocator, memoryFirst, window, memoryLast, window,
                static_cast<long long>(memoryLast) - static_cast<long long>(memoryFirst));
        if (saveChance > 0.0) std::printf("background trips (saves): %llu\n", backgroundTrips);

        if (!result.ok) {
            std::fprintf(stderr, "torvane-soak: the run ended early: %s\n", result.error.c_str());
            status = 1;
        }
        if (!fault.empty()) {
            std::fprintf(stderr, "torvane-soak: %s\n", fault.c_str());
            status = 1;
        }
        driver.enterBackground();  // the normal end: the background save
        quitStart = std::chrono::steady_clock::now();
    }
    // The game's shut-down after its last save (the billing's answers still waiting are dropped).
    std::printf(
        "quit: %.0f ms after the last save\n",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - quitStart).count());
    service.Stop();
    if (ownFolder) fs::remove_all(work, ec);
    return status;
}
