// torvane-assetgen: writes the whole packaged asset tree (images, sprite sheets,
// bitmap fonts, the menu font and sounds) for every entry of the asset manifest.
// The output is the same bytes on every run.
#include "app/assets/AssetManifest.h"
#include "tools/assetgen/Generator.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text after the first occurrence of marker, or the whole path when marker is not in it:
// "ui/sounds/a.wav" with "/sounds/" gives "a.wav". Generate uses it to turn a manifest path into
// the name that the painters and the sound writer are asked for.
std::string After(const std::string& path, const std::string& marker) {
    const size_t at = path.find(marker);
    return at == std::string::npos ? path : path.substr(at + marker.size());
}

// The file name without its folder and its last extension, so "fonts/a.b.fnt" gives "a.b". A path
// with no slash works too, as npos + 1 wraps to 0 and the whole path is taken; with no dot the
// name is returned whole.
std::string Stem(const std::string& path) {
    std::string file = path.substr(path.rfind('/') + 1);
    return file.substr(0, file.rfind('.'));
}

// Whether the 2x art set has its own copy of the entry: the pictures and fonts do; sounds and the
// TrueType font are the same at every size and are found in the 1x set.
bool DrawnAtScale(const assets::AssetEntry& e) {
    return e.kind == assets::AssetKind::Image || e.kind == assets::AssetKind::SpriteSheet ||
           e.kind == assets::AssetKind::BitmapFont;
}

// Writes the file or files of one entry under root. False means the entry failed, with the reason
// in error; the worker in main prints it beside the path and goes on to the next entry.
bool Generate(const assets::AssetEntry& e, const std::string& root, int scale, std::string& error) {
    // Set again for each entry, because the bitmap font case below puts the scale to 1 and the
    // same worker may take a picture next.
    gen::SetArtScale(scale);
    const std::string request = e.path;
    const std::string out = assets::AssetFilePath(root, request);
    // The result of making the folder is not looked at here: without the folder the write that
    // follows fails, and that is what gets reported.
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    switch (e.kind) {
    case assets::AssetKind::Image: {
        gen::Canvas c(e.width, e.height);
        const std::string name = request.find("/images/co/") != std::string::npos
                                     ? After(request, "/images/co/")
                                     : After(request, "/images/hi/");
        if (!gen::PaintImage(name, c)) {
            error = "no recipe";
            return false;
        }
        // The request's ending chooses the format, matched in lower case only; any other ending is
        // written as PNG. The size test comes first because compare would throw if the start
        // position lay past the end.
        const bool jpg = request.size() > 4 && request.compare(request.size() - 4, 4, ".jpg") == 0;
        if (!(jpg ? c.SaveJpg(out, 88) : c.SavePng(out))) {
            error = "cannot write";
            return false;
        }
        return true;
    }
    case assets::AssetKind::SpriteSheet: {
        const std::vector<std::string> names = assets::SheetFrameNames(e);
        std::vector<gen::Canvas> frames;
        // The frames are matched to the names by position, so a painter that returns more or fewer
        // frames than names counts as a failure.
        if (!gen::PaintFrames(Stem(request), names, e.width, e.height, frames) ||
            frames.size() != names.size()) {
            error = "no recipe";
            return false;
        }
        // A sheet is two files, the one the entry names and its companion image, and both paths
        // are under the same root.
        if (!gen::WriteSheet(names, frames, out,
                             assets::AssetFilePath(root, assets::CompanionImagePath(e)))) {
            error = "cannot write";
            return false;
        }
        return true;
    }
    case assets::AssetKind::BitmapFont:
        // A font is set at its pixel size: the 2x font is the font at twice the points, its
        // metrics in its own pixels.
        gen::SetArtScale(1);
        // An entry of 24 points is asked for at 48 when scale is 2, and at 24 when it is 1.
        if (!gen::WriteBitmapFont(Stem(request), assets::FontPointSize(request) * scale, out,
                                  assets::AssetFilePath(root, assets::CompanionImagePath(e)))) {
            error = "cannot write";
            return false;
        }
        return true;
    case assets::AssetKind::TrueTypeFont:
        // Overwriting lets a second run replace the copy of the first. The error code form is used
        // because an exception leaving a worker thread would end the whole program.
        fs::copy_file(gen::FontFile(gen::FontFace::Regular), out, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        return true;
    case assets::AssetKind::Sound:
        if (!gen::WriteSound(After(request, "/sounds/"), e.loops, out)) {
            error = "cannot write";
            return false;
        }
        return true;
    }
    // Reached only for a kind that has no case above; error is then still empty.
    return false;
}

// The game's icon is the lobby's machine button (its name over its symbols), painted at its own size
// and shrunk to each size a desktop asks for.
bool WriteIcons(const std::string& themeDir) {
    gen::Canvas machine(420, 440);
    // Unlike a failed write below, a failure to paint prints nothing here, so main's exit code is
    // its only sign.
    if (!gen::PaintImage("ls_machine_up.png", machine)) return false;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const fs::path dir =
            fs::path(themeDir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        const std::string file = (dir / "torvane-tokens.png").string();
        // Each size is fitted from the full 420 x 440 picture and not from the size before it, so
        // the loss of one step is not carried into the next. The first file that fails ends the
        // loop, leaving the smaller sizes already written.
        if (!machine.FittedInto(size, size).SavePng(file)) {
            std::fprintf(stderr, "torvane-assetgen: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the packaged asset tree of Torvane Tokens"};
    std::string out = TORVANE_ASSET_ROOT;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    std::string only;
    // hardware_concurrency may return 0 when it cannot tell, which the outer max turns into one
    // worker. With 16 cores the default is 4; --jobs can ask for up to 64.
    unsigned jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    bool quiet = false;
    int scale = 1;
    std::string news;
    std::string icons;
    app.add_option("-o,--out", out, "Asset root to write (holds ui/ and ls/)");
    app.add_option("--news", news,
                   "Write only the news picture of the project's server files (server/news_welcome.png) to "
                   "this file");
    app.add_option("--icons", icons,
                   "Write only the game's icon, at the desktop's usual sizes, into this icon theme folder "
                   "(SIZExSIZE/apps/torvane-tokens.png)");
    app.add_option("--fonts", fontDir, "Folder of the DejaVu TrueType fonts");
    app.add_option("--only", only, "Write only the entries whose path contains this text");
    app.add_option("-j,--jobs", jobs, "Worker threads")->check(CLI::Range(1u, 64u));
    app.add_flag("-q,--quiet", quiet, "Print only errors and the summary");
    app.add_option("--scale", scale,
                   "Pixels a point of the art: 2 writes the 2x art set (pictures, sprite sheets and fonts at "
                   "twice the size) into the 2x/ folder of the asset root")
        ->check(CLI::IsMember({1, 2}));
    CLI11_PARSE(app, argc, argv);

    const auto started = std::chrono::steady_clock::now();
    // SDL_Init(0) starts no subsystem, so no display or sound device is needed. The text setup
    // comes last and is shut down first on each way out below.
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0 || !gen::InitText(fontDir)) {
        std::fprintf(stderr, "torvane-assetgen: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // A run for the news picture or for the icons ends before the asset tree is touched. If both
    // options are given, the news picture is written and the icons are not.
    if (!news.empty()) {
        gen::Canvas c(256, 128);
        const bool ok = gen::PaintImage("news_welcome.png", c) && c.SavePng(news);
        if (!ok) std::fprintf(stderr, "torvane-assetgen: cannot write %s\n", news.c_str());
        gen::ShutdownText();
        IMG_Quit();
        SDL_Quit();
        return ok ? 0 : 1;
    }
    if (!icons.empty()) {
        const bool ok = WriteIcons(icons);
        gen::ShutdownText();
        IMG_Quit();
        SDL_Quit();
        return ok ? 0 : 1;
    }
    std::error_code ec;
    const std::string root = scale == 1 ? out : (fs::path(out) / "2x").string();
    for (const char* folder : assets::AssetFolders()) fs::create_directories(fs::path(root) / folder, ec);

    // Holds pointers into the manifest's own entries, so these must stay in place until the
    // workers are joined. At scale 2 the list leaves out sounds and the TrueType font, whatever
    // --only says.
    std::vector<const assets::AssetEntry*> work;
    for (const assets::AssetEntry& e : assets::AllAssets())
        if ((only.empty() || std::string(e.path).find(only) != std::string::npos) &&
            (scale == 1 || DrawnAtScale(e)))
            work.push_back(&e);

    // The next index to take. The increment is atomic and gives back the old value, so no two
    // workers get the same entry; a worker stops once its index reaches the size of the list.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < jobs; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < work.size(); i = next++) {
                std::string error;
                if (!Generate(*work[i], root, scale, error)) {
                    std::fprintf(stderr, "torvane-assetgen: %s: %s\n", work[i]->path, error.c_str());
                    ++failures;
                } else if (!quiet) {
                    std::printf("%s\n", work[i]->path);
                }
            }
        });
    // The workers hold references to main's locals and use the text and image libraries, so they
    // must all be done before the shutdown below and before the counts are read.
    for (std::thread& t : pool) t.join();

    gen::ShutdownText();
    IMG_Quit();
    SDL_Quit();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("torvane-assetgen: %zu assets into %s in %.2f s with %u threads, %d failed\n", work.size(),
                root.c_str(), secs, jobs, failures.load());
    return failures == 0 ? 0 : 1;
}
