// torvane-demo: the engine's demo scene (sprites, labels, menus, particles, lines and every transition).
#include "platform/driver/Driver.h"
#include "platform/engine/Application.h"
#include "platform/engine/FileUtils.h"
#include "tools/demo/DemoApplication.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    CLI::App cli{"Torvane Tokens"};
    bool headless = false;
    int frames = -1;
    std::string screenshot, docDir, assetRoot;
    unsigned seed = 0;
    bool software = false;
    cli.add_flag("--headless", headless, "Run without a window (the default when $DISPLAY is not set)");
    cli.add_option("--frames", frames, "Frames to run (headless default 90; window default: until closed)");
    cli.add_option("--screenshot", screenshot,
                   "PNG written after the last frame (headless default: in the document folder)");
    cli.add_option("--doc-dir", docDir, "Document (save) folder");
    cli.add_option("--asset-root", assetRoot, "Folder searched for the game's assets");
    // The option itself is kept so that the code can ask whether it was given: --seed 0 is a real
    // seed, which the value alone would not tell from the default.
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_flag("--software", software, "Draw the window with the software renderer");
    CLI11_PARSE(cli, argc, argv);

    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as not set. Without a display the run is headless even when
    // --headless was not given.
    if (!display || !*display) headless = true;

    demo::DemoApplication app;
    if (!headless) {
        eng::FileUtils& files = eng::FileUtils::instance();
        // Folders and seed are applied only when given, so the engine's own defaults stay in force
        // otherwise.
        if (!docDir.empty()) files.setWritablePath(docDir);
        if (!assetRoot.empty()) files.setSearchPaths({assetRoot});
        if (seedOpt->count() > 0) std::srand(seed);
        eng::WindowOptions options;
        // 0 stands for no limit, so a zero or negative --frames runs until the window is closed.
        options.maxFrames = frames > 0 ? static_cast<unsigned>(frames) : 0;
        options.screenshotPath = screenshot;
        options.softwareRenderer = software;
        int rc = app.run(options);
        // The path is announced only for a run with a frame limit that ended well.
        if (rc == 0 && !screenshot.empty() && options.maxFrames > 0)
            std::printf("screenshot: %s\n", screenshot.c_str());
        return rc;
    }

    drv::Settings settings;
    settings.docDir = docDir;
    settings.assetRoot = assetRoot;
    settings.seedSet = seedOpt->count() > 0;
    settings.seed = seed;
    drv::Driver driver;
    if (!driver.start(&app, settings)) {
        std::fprintf(stderr, "the program could not start\n");
        return 1;
    }
    // Each step gets a time of 0 here; without a positive --frames there are 90 of them.
    driver.step(0.0f, frames > 0 ? frames : 90);
    // Asked for only after start, which is given the document folder in settings. The folder and
    // file name are joined without a separator between them.
    if (screenshot.empty()) screenshot = eng::FileUtils::instance().getWritablePath() + "torvane-demo.png";
    if (!driver.screenshot(screenshot)) {
        std::fprintf(stderr, "cannot write the screenshot %s\n", screenshot.c_str());
        return 1;
    }
    std::printf("screenshot: %s\n", screenshot.c_str());
    return 0;
}
