// torvane-tokens: the game. In a window when a display is available, headless otherwise; headless it
// either plays a script (--script) or runs a number of frames and writes a screenshot.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "main/SceneTable.h"
#include "main/ScriptRunner.h"
#include "moblib/services/MobSettings.h"
#include "platform/driver/Driver.h"
#include "platform/engine/FileUtils.h"

int main(int argc, char** argv) {
    CLI::App cli{"Torvane Tokens, a five-reel slot machine game"};
    bool headless = false;
    int frames = 0;
    std::string screenshot, docDir, assetRoot, script;
    std::vector<std::string> assignments;
    unsigned seed = 0;
    cli.add_flag("--headless", headless, "Run without a window (the default when $DISPLAY is not set)");
    cli.add_option("--script", script, "Play the commands of FILE headless, then end")
        ->check(CLI::ExistingFile);
    cli.add_option("--data-dir", docDir, "The folder of the saved state (default: the XDG data home)");
    cli.add_option("--assets", assetRoot, "The folder of the game's assets")->check(CLI::ExistingDirectory);
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the game's random numbers");
    cli.add_option("--frames", frames, "Headless without a script: frames to run (default 600)");
    cli.add_option("--screenshot", screenshot, "Headless without a script: the PNG written at the end");
    cli.add_option("--set", assignments, "A setting, section.name=value (may be repeated)");
    CLI11_PARSE(cli, argc, argv);

    std::string problem;
    if (!MobSettings::ApplyAssignments(assignments, &problem)) {
        std::fprintf(stderr, "torvane-tokens: %s\n", problem.c_str());
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (!script.empty() || !display || !*display) headless = true;

    RegisterGameScenes();
    CGameApplication app;
    if (!headless) {
        eng::FileUtils& files = eng::FileUtils::instance();
        if (!docDir.empty()) files.setWritablePath(docDir);
        if (!assetRoot.empty()) files.setSearchPaths({assetRoot});
        if (seedOpt->count() > 0) std::srand(seed);
        int rc = app.run();
        if (rc != eng::Application::kNoWindow) return rc;
        std::fprintf(stderr, "torvane-tokens: no window could be opened; running headless instead\n");
    }

    drv::Settings settings;
    settings.docDir = docDir;
    settings.assetRoot = assetRoot;
    settings.seedSet = seedOpt->count() > 0;
    settings.seed = seed;
    drv::Driver driver;
    if (!driver.start(&app, settings)) {
        std::fprintf(stderr, "torvane-tokens: the game could not start\n");
        return 1;
    }
    if (!script.empty()) {
        std::ifstream in(script);
        CScriptRunner runner(driver, std::cout, std::cerr);
        if (runner.Run(in) != 0) return 1;  // the game ends without a save of its own
        driver.enterBackground();           // the normal end: the background save
        return 0;
    }
    driver.step(0.0f, frames > 0 ? frames : 600);
    if (screenshot.empty()) screenshot = eng::FileUtils::instance().getWritablePath() + "torvane-tokens.png";
    if (!driver.screenshot(screenshot)) {
        std::fprintf(stderr, "torvane-tokens: cannot write the screenshot %s\n", screenshot.c_str());
        return 1;
    }
    std::printf("screenshot: %s\n", screenshot.c_str());
    driver.enterBackground();
    return 0;
}
