// torvane-tokens: the game. In a window when a display is available, headless otherwise; headless it
// either plays a script (--script) or runs a number of frames and writes a screenshot. Unless told
// of another service it serves its own server files on a loopback port and plays online against them.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "app/GameApplication.h"
#include "app/startup/Startup.h"
#include "main/AttractRun.h"
#include "main/EmbeddedServer.h"
#include "main/GameOptions.h"
#include "main/GamePaths.h"
#include "main/InstanceLock.h"
#include "main/SceneTable.h"
#include "main/ScriptRunner.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"
#include "moblib/store/MobStoreSettings.h"
#include "platform/driver/Driver.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/QuitSignals.h"

namespace {

// The game in a window. The start-up seeds the random numbers from the clock, so a fixed seed is
// applied once it has run, as the headless driver does.
class WindowedGame : public CGameApplication {
public:
    explicit WindowedGame(const GameOptions& options) : m_options(options) {}
    bool launchFinished() override {
        const bool ok = CGameApplication::launchFinished();
        if (m_options.seedSet) std::srand(m_options.seed);
        return ok;
    }

private:
    const GameOptions& m_options;
};

// Whether one of the folders holds the game's art (the ui/ and ls/ trees).
bool HasAssets(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::path(folder) / "ui", ec) &&
            std::filesystem::is_directory(std::filesystem::path(folder) / "ls", ec))
            return true;
    }
    return false;
}

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The display prices of the sandbox billing sit beside the server files the game serves.
void UseSandboxPricesIn(const std::string& folder) {
    if (folder.empty() ||
        MobSettings::SourceOf(MobStoreSettingKeys::kSandboxPrices) != MobSettings::Source::Default)
        return;
    const std::string prices = folder + "/sandbox_prices.txt";
    if (std::ifstream(prices))
        MobSettings::Set(MobStoreSettingKeys::kSandboxPrices, prices.c_str(), MobSettings::Source::Runtime);
}

// A signal ended the run: the normal end, the background save, then the status 128 + the signal.
int QuitOnSignal(drv::Driver& driver) {
    const int signal = eng::QuitSignal();
    std::fprintf(stderr, "torvane-tokens: %s: saving and quitting\n", strsignal(signal));
    driver.enterBackground();
    return 128 + signal;
}

// A folder of its own for a run that must not touch the player's save; removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/torvane-attract-XXXXXX";
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

int RunHeadless(CGameApplication& app, const GameOptions& options) {
    drv::Settings settings;
    settings.docDir = options.dataDir;
    settings.seedSet = options.seedSet;
    settings.seed = options.seed;
    settings.width = 1024 * options.scale;
    settings.height = 768 * options.scale;
    if (options.attract) {
        // The game's own frame cap: every frame plays as much as a frame can.
        settings.frameTime = 1.0f / 30.0f;
        settings.draw = !options.attractFast;
    }
    drv::Driver driver;
    if (!driver.start(&app, settings)) {
        std::fprintf(stderr, "torvane-tokens: the game could not start\n");
        return 1;
    }
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        CScriptRunner runner(driver, std::cout, std::cerr);
        const int result = runner.Run(in);
        if (eng::QuitSignal()) return QuitOnSignal(driver);
        if (result != 0) return 1;  // the game ends without a save of its own
        driver.enterBackground();   // the normal end: the background save
        return 0;
    }
    if (options.attract) {
        AttractOptions attract;
        attract.spins = options.attractSpins;
        attract.shotsDir = options.attractShots.empty()
                               ? eng::FileUtils::instance().getWritablePath() + "attract"
                               : options.attractShots;
        attract.fast = options.attractFast;
        attract.seed = options.seed;
        attract.seedSet = options.seedSet;
        const int result =
            RunAttract(driver, attract, std::cout, std::cerr, std::cerr, isatty(STDERR_FILENO) == 1);
        if (eng::QuitSignal()) return QuitOnSignal(driver);
        if (result != 0) return 1;  // the game ends without a save of its own, as a failed script does
        driver.enterBackground();   // the normal end: the background save
        return 0;
    }
    driver.step(0.0f, options.frames > 0 ? options.frames : 600);
    if (eng::QuitSignal()) return QuitOnSignal(driver);
    std::string screenshot = options.screenshot;
    if (screenshot.empty()) screenshot = eng::FileUtils::instance().getWritablePath() + "torvane-tokens.png";
    if (!driver.screenshot(screenshot)) {
        std::fprintf(stderr, "torvane-tokens: cannot write the screenshot %s\n", screenshot.c_str());
        return 1;
    }
    std::printf("screenshot: %s\n", screenshot.c_str());
    driver.enterBackground();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    const GameOptionsOutcome outcome =
        ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc), &options, std::cout, std::cerr);
    if (!outcome.run) return outcome.exitCode;

    std::string problem;
    if (!MobSettings::ApplyAssignments(options.settings, &problem)) {
        std::fprintf(stderr, "torvane-tokens: %s\n", problem.c_str());
        return 2;
    }
    eng::InstallQuitSignalHandlers();
    eng::FileUtils& files = eng::FileUtils::instance();
    // The attract run plays on a folder of its own unless one is named: it spends and wins coins,
    // buys and spins the wheel, none of which belongs in the player's save. Its pictures still go
    // to attract/ in the player's document folder.
    TemporaryFolder attractFolder;  // empty unless the attract run takes it
    if (options.attract && options.dataDir.empty() &&
        MobSettings::SourceOf(MobSettingKeys::kDocDir) == MobSettings::Source::Default) {
        if (options.attractShots.empty()) options.attractShots = files.getWritablePath() + "attract";
        if (attractFolder.path().empty()) {
            std::fprintf(stderr, "torvane-tokens: no temporary folder for the attract run: %s\n",
                         std::strerror(errno));
            return 1;
        }
        options.dataDir = attractFolder.path();
    }
    if (!options.dataDir.empty()) {
        MobSettings::Set(MobSettingKeys::kDocDir, options.dataDir.c_str(), MobSettings::Source::CommandLine);
        files.setWritablePath(options.dataDir);
    }
    const std::string programFolder = ProgramFolder();
    const std::string assets = options.assets.empty() ? InstalledAssetFolder(programFolder) : options.assets;
    if (!assets.empty()) files.setSearchPaths({assets});
    if (!HasAssets(files.getSearchPaths()))
        std::fprintf(stderr,
                     "torvane-tokens: the game's assets are not in %s; give their folder with --assets\n",
                     files.getSearchPaths().empty() ? "any folder" : files.getSearchPaths().front().c_str());

    // One copy of the game per document folder: a second one would save over the first one's play.
    // A folder the game refuses (start-up says why) is left without a lock file.
    DocumentFolderLock folderLock;
    long holder = 0;
    std::string lockProblem;
    const auto lock = DocumentFolderFitsItsFiles()
                          ? folderLock.Acquire(CMobFile::GetDocPath(), &holder, &lockProblem)
                          : DocumentFolderLock::Result::Held;
    switch (lock) {
    case DocumentFolderLock::Result::Held:
        break;
    case DocumentFolderLock::Result::InUse:
        std::fprintf(stderr,
                     "torvane-tokens: the document folder %s is in use by another copy of the game%s; close "
                     "that one first, or give this one another folder with --data-dir\n",
                     CMobFile::GetDocPath(),
                     holder > 0 ? (" (process " + std::to_string(holder) + ")").c_str() : "");
        return kExitFolderInUse;
    case DocumentFolderLock::Result::Unavailable:
        std::fprintf(stderr,
                     "torvane-tokens: the document folder cannot be locked (%s); playing on without\n",
                     lockProblem.c_str());
        break;
    }

    // The settings file first: a service it names is the one the game talks to.
    char ini[CMobFile::kMaxPathLength + 1];
    CMobFile::GetFileWithDocPath(ini, MobSettings::kIniFileName);
    if (!MobSettings::LoadIniFromDocDir())
        std::fprintf(stderr,
                     "torvane-tokens: %s has a line that is not a setting; the lines before it are used\n",
                     ini);
    const std::string serverFolder = LocalServerFolder(programFolder);
    UseSandboxPricesIn(serverFolder);
    EmbeddedServer service;  // outlives the game, which talks to it to the end
    service.Configure(options.server.base.empty() ? nullptr : &options.server, serverFolder);
    std::fprintf(stderr, "torvane-tokens: %s\n", service.Description().c_str());

    RegisterGameScenes();
    WindowedGame app(options);
    if (!options.headless && DisplayAvailable()) {
        eng::WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.fullscreen = options.fullscreen;
        const int rc = app.run(window);
        if (eng::QuitSignal())
            std::fprintf(stderr, "torvane-tokens: %s: saved and quit\n", strsignal(eng::QuitSignal()));
        if (rc != eng::Application::kNoWindow) return rc;
        std::fprintf(stderr, "torvane-tokens: no window could be opened; running headless instead\n");
    }
    return RunHeadless(app, options);
}
