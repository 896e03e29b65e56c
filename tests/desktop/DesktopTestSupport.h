// Shared pieces of the desktop tests: the game and its tools as child processes, a virtual X display
// (Xvfb) with xdotool and xwd to play a real window, and pictures (screen grabs, PNG files) compared
// pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/TempDirTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ProcessTestSupport.h"

extern char** environ;
struct _XDisplay;  // Xlib's Display

namespace desktoptest {

namespace fs = std::filesystem;

inline const std::string kGame = TORVANE_BINARY_DIR "/bin/torvane-tokens";
inline const std::string kSaveTool = TORVANE_BINARY_DIR "/bin/torvane-save";
inline const std::string kAssets = TORVANE_ASSET_ROOT;

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value the save file holds for a global, as torvane-save dumps it ("TAG NAME VALUE" lines);
// empty when the file cannot be dumped or has no such record.
inline std::string SavedValue(const fs::path& save, const std::string& name) {
    const testsupport::ProcessResult dump = testsupport::RunProgram(kSaveTool, {"dump", save.string()});
    const std::string key = " " + name + " ";
    const size_t at = dump.out.find(key);
    if (dump.exitCode != 0 || at == std::string::npos) return "";
    const size_t from = at + key.size();
    return dump.out.substr(from, dump.out.find('\n', from) - from);
}

// The full path of a program found on $PATH, or empty.
inline std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// ---- Pictures ----------------------------------------------------------------------------------

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // rows from the top
    bool empty() const { return pixels.empty(); }
    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A PNG file (SDL_image), or an empty image.
Image LoadPng(const std::string& path);
// Writes the image as a PNG file (SDL_image); false when it cannot.
bool SavePng(const Image& image, const std::string& path);
// A screen grab in X's window dump format (xwd -out), TrueColor or DirectColor at 24 or 32 bits a
// pixel; an empty image with the reason in `why` otherwise.
Image ReadXwd(const std::string& path, std::string* why = nullptr);

// The share of the opaque pixels of `picture`, placed with its top-left corner at (left, top) of
// `screen` and scaled by `scale`, whose colour on the screen is within `tolerance` of the
// picture's on every channel (nearest pixel). Pixels outside the screen count as mismatches.
inline double MatchFraction(const Image& screen, const Image& picture, double left, double top,
                            double scale = 1.0, int tolerance = 24) {
    if (screen.empty() || picture.empty()) return 0.0;
    long opaque = 0, matching = 0;
    const int w = static_cast<int>(picture.width * scale), h = static_cast<int>(picture.height * scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& want = picture.at(std::min(picture.width - 1, static_cast<int>(x / scale)),
                                          std::min(picture.height - 1, static_cast<int>(y / scale)));
            if (want.a < 250) continue;
            ++opaque;
            const int sx = static_cast<int>(left) + x, sy = static_cast<int>(top) + y;
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
            const Rgba& got = screen.at(sx, sy);
            if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
                ++matching;
        }
    return opaque ? static_cast<double>(matching) / static_cast<double>(opaque) : 0.0;
}

// Whether every pixel of the rectangle is black (within 8).
inline bool IsBlack(const Image& screen, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const Rgba& p = screen.at(x, y);
            if (p.r > 8 || p.g > 8 || p.b > 8) return false;
        }
    return true;
}

// ---- Processes ---------------------------------------------------------------------------------

// A program running in the background with its output in files; killed when the object goes if it
// is still running.
class Child {
public:
    Child() = default;
    ~Child() { kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `program` with `args` (no shell), `extraEnv` ("NAME=value") added to (or replacing
    // the same names of) this process's environment, standard input /dev/null and standard output and error into the files given.
    bool start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv, const std::string& outPath,
               const std::string& errPath, const std::string& workingDir = "") {
        std::vector<std::string> argvStore = {program};
        argvStore.insert(argvStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argvStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore;
        // A name given in `extraEnv` replaces this process's value of it.
        auto overridden = [&](const std::string& entry) {
            for (const std::string& extra : extraEnv)
                if (extra.compare(0, extra.find('=') + 1, entry, 0, entry.find('=') + 1) == 0) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!overridden(*e)) envStore.emplace_back(*e);
        envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (std::string& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);

        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec. The child dies with the test.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            // The program starts as from a terminal, whatever this process ignores.
            for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::signal(sig, SIG_DFL);
            const int in = open("/dev/null", O_RDONLY);
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0) _exit(127);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(127);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return m_pid > 0;
    }
    bool running() {
        if (m_pid <= 0) return false;
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == 0) return true;
        m_status = done == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
        return false;
    }
    // The exit status once it has ended within `timeout` (-1 when a signal ended it), or -2 when it
    // is still running then.
    int wait(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (running()) {
            if (std::chrono::steady_clock::now() > end) return -2;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_status;
    }
    void kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    pid_t pid() const { return m_pid; }
    // Sends `sig` to the child; false, sending nothing, once it has ended (never kill(-1, ...)).
    bool signal(int sig) const { return m_pid > 0 && ::kill(m_pid, sig) == 0; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// ---- A virtual X display -----------------------------------------------------------------------

// The X tools the window tests need, or the sentence saying which are missing.
inline std::string MissingXTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (FindOnPath(tool).empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
    if (missing.empty()) return {};
    return missing +
           " not installed (the packages xvfb, xdotool and x11-apps; tools/ensure-packages installs "
           "them)";
}

// The frames of a game's window, counted from outside: SDL answers the window manager's ping
// (_NET_WM_PING) from its event loop, which the game runs once a frame, so pings sent one after
// another, each once the one before is answered, are answered in frames of their own. A screen that
// takes its input some frames after it shows (a fade's end, the lobby's way to idle after a popup)
// is waited for in frames, not in time.
class WindowFrames {
public:
    WindowFrames(const std::string& display, unsigned long window);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;
    bool ok() const { return m_display != nullptr; }
    // Waits for `frames` pings to be answered one after another; false when one is not answered
    // within what is left of `limit` (the game hangs or has gone).
    bool Wait(int frames, std::chrono::milliseconds limit);

private:
    ::_XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_protocols = 0;
    unsigned long m_ping = 0;
    long m_serial = 0;
};

// Sends the window the window manager's close request (WM_DELETE_WINDOW), as its close button does.
bool CloseWindow(const std::string& display, unsigned long window);
// Waits until a window manager runs on the display (it announces itself on the root window).
bool WaitForWindowManager(const std::string& display, std::chrono::milliseconds limit);

// Xvfb on a free display number with a small window manager (evilwm: full screen is the window
// manager's to grant), ended with the object.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height, const fs::path& logDir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string program = FindOnPath("Xvfb");
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
        if (!m_server.start(program,
                            {"-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {},
                            (logDir / "xvfb.out").string(), (logDir / "xvfb.err").string())) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        const std::string name = ":" + number;
        if (!m_manager.start(FindOnPath("evilwm"), {"-display", name, "-fn", "fixed"}, {},
                             (logDir / "evilwm.out").string(), (logDir / "evilwm.err").string()) ||
            !WaitForWindowManager(name, std::chrono::seconds(20)))
            return;
        m_name = name;
    }
    bool ok() const { return !m_name.empty(); }
    const std::string& name() const { return m_name; }

private:
    Child m_server;
    Child m_manager;  // ends first
    std::string m_name;
};

// The fixture of the tests that play real windows: a virtual display in a scratch folder, named by
// DISPLAY for the test's own programs and SDL (xdotool, xwd, the game); the test skips when the X
// tools are missing. The variables given are cleared for the test and put back after it.
class VirtualDisplayTest : public ::testing::Test {
protected:
    explicit VirtualDisplayTest(const char* name, std::vector<std::string> clearedVariables = {})
        : m_dir(name), m_cleared(std::move(clearedVariables)) {
        m_cleared.push_back("DISPLAY");
    }
    void SetUp() override {
        const std::string missing = MissingXTools();
        if (!missing.empty()) GTEST_SKIP() << missing;
        ASSERT_TRUE(m_dir.ok());
        m_display = std::make_unique<VirtualDisplay>(1280, 1024, m_dir.path());
        ASSERT_TRUE(m_display->ok()) << ReadText(m_dir / "xvfb.err");
        for (const std::string& name : m_cleared) {
            if (const char* v = std::getenv(name.c_str())) m_saved.emplace_back(name, v);
            unsetenv(name.c_str());
        }
        setenv("DISPLAY", m_display->name().c_str(), 1);
    }
    void TearDown() override {
        m_display.reset();
        for (const std::string& name : m_cleared) unsetenv(name.c_str());
        for (const auto& [name, value] : m_saved) setenv(name.c_str(), value.c_str(), 1);
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<VirtualDisplay> m_display;

private:
    std::vector<std::string> m_cleared;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

}  // namespace desktoptest
