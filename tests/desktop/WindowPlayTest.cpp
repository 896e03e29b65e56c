// The real game in a real window: under Xvfb the windowed torvane-tokens is played with xdotool's
// mouse at window coordinates, from the lobby's popups into the machine and one spin; xwd grabs the
// window to see what is shown; closing the window saves, and the saved balance has moved by the bet.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace desktoptest;
using Clock = std::chrono::steady_clock;

const std::string kLastGrab = TORVANE_BINARY_DIR "/desktop-window-last.png";

// Design points of the lobby and the machine (the window is 1024 x 768: one point a pixel).
struct Point {
    int x, y;
};
constexpr Point kNewsClose{620, 342};   // the x of the news picture
constexpr Point kPopupClose{851, 148};  // the x of the sale and offer windows
constexpr Point kMachineEntry{512, 364};
constexpr Point kSpin{950, 712};
constexpr int kDashTop = 617;       // the machine's dashboard: ui_dash_bottom.png from here down
constexpr int kLobbyDashTop = 625;  // the lobby's: ui_main_menu_dash_bottom.png

// What the window shows, told apart by pictures of the game's own assets at their places.
enum class Screen {
    Other,
    NewsPopup,
    OfferPopup,
    Lobby,
    MachineIdle,
    MachineSpinning
};

const char* Name(Screen s) {
    switch (s) {
    case Screen::NewsPopup:
        return "news popup";
    case Screen::OfferPopup:
        return "offer popup";
    case Screen::Lobby:
        return "lobby";
    case Screen::MachineIdle:
        return "machine (spin button)";
    case Screen::MachineSpinning:
        return "machine (stop button)";
    default:
        return "other";
    }
}

class WindowPlayTest : public VirtualDisplayTest {
protected:
    WindowPlayTest() : VirtualDisplayTest("torvane-window") {}
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string ui = kAssets + "/ui/images/hi/";
        m_dash = LoadPng(ui + "ui_dash_bottom.png");
        m_lobbyDash = LoadPng(ui + "ui_main_menu_dash_bottom.png");
        m_close = LoadPng(ui + "buttons/ui_btn_x.png");
        m_spin = LoadPng(ui + "buttons/ui_btn_spin_up.png");
        m_stop = LoadPng(ui + "buttons/ui_btn_stop_up.png");
        for (const Image* i : {&m_dash, &m_lobbyDash, &m_close, &m_spin, &m_stop}) ASSERT_FALSE(i->empty());
    }
    void TearDown() override {
        // The last look at the window stays in the build folder, to see what the test saw.
        if (!m_shown.empty()) SavePng(m_shown, kLastGrab);
        m_game.kill();
        m_frames.reset();  // before the display goes
        VirtualDisplayTest::TearDown();
    }

    bool StartGame(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--data-dir", m_dir / "doc", "--seed", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        return m_game.start(kGame, args, {"SDL_AUDIODRIVER=dummy"}, m_dir / "game.out", m_dir / "game.err");
    }
    std::string GameErr() const { return ReadText(m_dir / "game.err"); }
    // A key pressed on the game's window (xdotool's names: space, Return, m, ...).
    void Key(const std::string& name) {
        const std::string xdotool = FindOnPath("xdotool");
        EXPECT_EQ(
            testsupport::RunProgram(xdotool, {"windowfocus", "--sync", std::to_string(m_window)}).exitCode,
            0);
        const auto r = testsupport::RunProgram(xdotool, {"key", "--window", std::to_string(m_window), name});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }

    // The game's window, once it is shown (0 when it is not within the time).
    unsigned long FindWindow(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end && m_game.running()) {
            const auto r = testsupport::RunProgram(FindOnPath("xdotool"),
                                                   {"search", "--onlyvisible", "--name", "^Torvane Tokens$"});
            if (r.exitCode == 0 && !r.out.empty()) return std::stoul(r.out);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }
    Image Grab() {
        const std::string file = m_dir / "grab.xwd";
        const auto r = testsupport::RunProgram(FindOnPath("xwd"),
                                               {"-silent", "-id", std::to_string(m_window), "-out", file});
        if (r.exitCode != 0) return {};
        return ReadXwd(file);
    }
    // A design point to the window point that shows it.
    Point InWindow(Point p) const {
        return {static_cast<int>(m_box.left + p.x * m_box.scale),
                static_cast<int>(m_box.top + p.y * m_box.scale)};
    }
    void Click(Point p) {
        const Point w = InWindow(p);
        const auto r = testsupport::RunProgram(FindOnPath("xdotool"),
                                               {"mousemove", "--window", std::to_string(m_window),
                                                std::to_string(w.x), std::to_string(w.y), "click", "1"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    // How well `picture`, its top-left corner at design point (x, y), shows in the window.
    double Shows(const Image& screen, const Image& picture, double x, double y) const {
        // A scaled frame is smoothed by the window: its colours are compared more loosely.
        const int tolerance = m_box.scale == 1.0 ? 8 : 24;
        return MatchFraction(screen, picture, m_box.left + x * m_box.scale, m_box.top + y * m_box.scale,
                             m_box.scale, tolerance);
    }
    double At(const Image& screen, const Image& picture, Point centre) const {
        return Shows(screen, picture, centre.x - picture.width / 2.0, centre.y - picture.height / 2.0);
    }
    Screen Classify(const Image& s) const {
        if (s.width != m_box.windowWidth || s.height != m_box.windowHeight) return Screen::Other;
        const bool dashboard = Shows(s, m_dash, 0, kDashTop) > 0.5;
        if (dashboard && At(s, m_spin, kSpin) > 0.5) return Screen::MachineIdle;
        if (dashboard && At(s, m_stop, kSpin) > 0.5) return Screen::MachineSpinning;
        if (At(s, m_close, kNewsClose) > 0.6) return Screen::NewsPopup;
        if (At(s, m_close, kPopupClose) > 0.6) return Screen::OfferPopup;
        if (Shows(s, m_lobbyDash, 0, kLobbyDashTop) > 0.4) return Screen::Lobby;
        return Screen::Other;
    }
    // Grabs until `done` holds for what is shown, at most `limit`; the screens seen go to m_seen.
    template <class Done>
    bool WaitFor(Done done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end && m_game.running()) {
            m_shown = Grab();
            Note(Classify(m_shown));
            if (done(m_seen.back())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    }
    // What the window shows once the game has run `frames` more frames (counted by its answers to
    // pings, however slowly the machine runs it).
    Screen Settled(int frames = kSettleFrames) {
        if (!m_frames) m_frames = std::make_unique<WindowFrames>(m_display->name(), m_window);
        EXPECT_TRUE(m_frames->Wait(frames, std::chrono::seconds(30))) << "the game answers no pings";
        m_shown = Grab();
        Note(Classify(m_shown));
        return m_seen.back();
    }
    // Grabs until `done` holds for a screen that is still shown some frames later, at most `limit`: a
    // screen takes its keys and clicks only a few frames after it first shows (the end of the fade
    // into the machine, the lobby's way to idle once a popup closes).
    template <class Done>
    bool WaitForSettled(Done done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0 || !WaitFor(done, left)) return false;
            const Screen first = m_seen.back();
            if (Settled() == first) return true;
        }
    }
    void Note(Screen s) {
        if (m_seen.empty() || m_seen.back() != s) m_seen.push_back(s);
    }
    std::string Seen() const {
        std::string text;
        for (Screen s : m_seen) text += std::string(text.empty() ? "" : ", ") + Name(s);
        return text;
    }
    std::string SavedRecord(const std::string& name) {
        const auto dump = testsupport::RunProgram(kSaveTool, {"dump", m_dir / "doc/ud.dat"});
        std::istringstream lines(dump.out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string tag, key, value;
            if (words >> tag >> key >> value && key == name) return value;
        }
        return "";
    }

    // Enough frames for the lobby's states from a closed popup to idle, and for a fade's end.
    static constexpr int kSettleFrames = 20;

    Child m_game;
    unsigned long m_window = 0;
    std::unique_ptr<WindowFrames> m_frames;
    // Where the 1024 x 768 frame sits in the window: scaled by `scale`, its top-left corner at
    // (left, top) of a window of windowWidth x windowHeight.
    struct Box {
        int windowWidth = 1024, windowHeight = 768;
        double scale = 1.0, left = 0.0, top = 0.0;
    } m_box;
    Image m_dash, m_lobbyDash, m_close, m_spin, m_stop, m_shown;
    std::vector<Screen> m_seen;
};

TEST_F(WindowPlayTest, ThroughTheLobbyIntoTheMachineASpinAndTheSaveOnClose) {
    ASSERT_TRUE(StartGame());
    m_window = FindWindow(std::chrono::seconds(30));
    ASSERT_NE(m_window, 0u) << GameErr();

    // A fresh game shows the news and the sale of its own server files, then the idle lobby (and a
    // reminder once the lobby has been up for half a minute). Each popup is closed as it shows, the
    // machine entered from the lobby; each click must be taken.
    const auto end = Clock::now() + std::chrono::seconds(120);
    Screen shown = Screen::Other;
    for (;;) {
        ASSERT_TRUE(WaitForSettled([](Screen s) { return s != Screen::Other; }, std::chrono::seconds(60)))
            << Seen();
        shown = m_seen.back();
        if (shown != Screen::NewsPopup && shown != Screen::OfferPopup && shown != Screen::Lobby) break;
        ASSERT_LT(Clock::now(), end) << "seen: " << Seen() << " (the last look: " << kLastGrab << ")\n"
                                     << GameErr();
        Click(shown == Screen::NewsPopup    ? kNewsClose
              : shown == Screen::OfferPopup ? kPopupClose
                                            : kMachineEntry);
        ASSERT_TRUE(WaitFor([shown](Screen s) { return s != shown; }, std::chrono::seconds(30)))
            << "a click on the " << Name(shown) << " was not taken: " << Seen();
    }
    ASSERT_EQ(shown, Screen::MachineIdle) << "seen: " << Seen() << " (the last look: " << kLastGrab << ")\n"
                                          << GameErr();
    EXPECT_NE(std::find(m_seen.begin(), m_seen.end(), Screen::Lobby), m_seen.end()) << Seen();
    EXPECT_NE(std::find(m_seen.begin(), m_seen.end(), Screen::NewsPopup), m_seen.end()) << Seen();

    // One spin: the stop button takes the spin button's place while the reels turn, then the
    // spin button is back.
    Click(kSpin);
    ASSERT_TRUE(WaitFor([](Screen s) { return s == Screen::MachineSpinning; }, std::chrono::seconds(10)))
        << Seen();
    ASSERT_TRUE(WaitFor([](Screen s) { return s == Screen::MachineIdle; }, std::chrono::seconds(30)))
        << Seen();
    EXPECT_GT(Shows(m_shown, m_dash, 0, kDashTop), 0.5) << "the machine's dashboard is shown";

    // Closing the window is the background save, then the end.
    ASSERT_TRUE(CloseWindow(m_display->name(), m_window));
    ASSERT_EQ(m_game.wait(std::chrono::seconds(30)), 0) << GameErr();
    const std::string credits = SavedRecord("g_nCreditsAvailable");
    ASSERT_FALSE(credits.empty()) << "no balance in the saved state";
    EXPECT_NE(credits, "100000") << "the spin's bet (and any win) moved the first start's balance";
}

// The keyboard alone, from the lobby's popups into the machine and a spin: Enter presses each popup's
// default button and the lobby's machine, Space spins; a key the screen's buttons do not take
// under a popup does nothing there. Each key is pressed on a screen that has settled, and must be
// taken.
TEST_F(WindowPlayTest, KeysCloseThePopupsEnterTheMachineAndSpin) {
    ASSERT_TRUE(StartGame());
    m_window = FindWindow(std::chrono::seconds(30));
    ASSERT_NE(m_window, 0u) << GameErr();
    ASSERT_TRUE(WaitForSettled([](Screen s) { return s == Screen::NewsPopup; }, std::chrono::seconds(60)))
        << Seen();
    Key("space");  // the lobby's machine takes Space, but not under the news
    EXPECT_EQ(Settled(2 * kSettleFrames), Screen::NewsPopup) << "Space under the news entered nothing";
    // The popups as they come (the news, the sale, a reminder once the lobby has been up for half a
    // minute): Return on the news and on the lobby, the keypad's Enter on the others.
    std::vector<Screen> pressed;
    Screen shown = Screen::NewsPopup;
    while (shown != Screen::MachineIdle) {
        ASSERT_TRUE(shown == Screen::NewsPopup || shown == Screen::OfferPopup || shown == Screen::Lobby)
            << Seen();
        ASSERT_LT(pressed.size(), 8u) << Seen();
        Key(shown == Screen::OfferPopup ? "KP_Enter" : "Return");
        pressed.push_back(shown);
        ASSERT_TRUE(WaitFor([shown](Screen s) { return s != shown; }, std::chrono::seconds(30)))
            << "the key on the " << Name(shown) << " was not taken: " << Seen();
        ASSERT_TRUE(WaitForSettled([](Screen s) { return s != Screen::Other; }, std::chrono::seconds(60)))
            << Seen();
        shown = m_seen.back();
    }
    EXPECT_EQ(pressed.front(), Screen::NewsPopup);
    EXPECT_NE(std::find(pressed.begin(), pressed.end(), Screen::OfferPopup), pressed.end())
        << "the sale closed with the keypad's Enter: " << Seen();
    EXPECT_EQ(pressed.back(), Screen::Lobby) << "Return on the lobby entered the machine: " << Seen();
    Key("space");
    ASSERT_TRUE(WaitFor([](Screen s) { return s == Screen::MachineSpinning; }, std::chrono::seconds(10)))
        << Seen();
    ASSERT_TRUE(WaitFor([](Screen s) { return s == Screen::MachineIdle; }, std::chrono::seconds(30)))
        << Seen();
    ASSERT_TRUE(CloseWindow(m_display->name(), m_window));
    ASSERT_EQ(m_game.wait(std::chrono::seconds(30)), 0) << GameErr();
    EXPECT_NE(SavedRecord("g_nCreditsAvailable"), "100000") << "the spin's bet moved the balance";
}

// A closed terminal (SIGHUP) or SIGQUIT ends the window the way closing it does: the state is saved
// (here written anew after both files were taken away), and the status names the signal.
TEST_F(WindowPlayTest, SignalsThatEndTheWindowSaveFirst) {
    for (const int signal : {SIGHUP, SIGQUIT, SIGTERM}) {
        ASSERT_TRUE(StartGame()) << strsignal(signal);
        m_window = FindWindow(std::chrono::seconds(30));
        ASSERT_NE(m_window, 0u) << GameErr();
        ASSERT_TRUE(WaitFor([](Screen s) { return s != Screen::Other; }, std::chrono::seconds(30))) << Seen();
        const fs::path doc = m_dir / "doc";
        ASSERT_TRUE(fs::remove(doc / "ud.dat") && fs::remove(doc / "backup_ud.dat"));
        ASSERT_TRUE(m_game.signal(signal));
        EXPECT_EQ(m_game.wait(std::chrono::seconds(30)), 128 + signal) << strsignal(signal) << "\n"
                                                                       << GameErr();
        EXPECT_EQ(testsupport::RunProgram(kSaveTool, {"check", (doc / "ud.dat").string()}).out, "ok\n")
            << strsignal(signal);
        EXPECT_TRUE(fs::exists(doc / "backup_ud.dat")) << strsignal(signal);
    }
}

// Started full screen on the 1280 x 1024 display, the frame fills its width, scaled by 1.25, between
// black bars of 32 pixels above and below, and the mouse reaches the buttons where they are shown;
// F11 brings the 1024 x 768 window back, and the mouse follows again.
TEST_F(WindowPlayTest, FullScreenLetterboxesTheFrameAndF11SwitchesBack) {
    m_box = {1280, 1024, 1.25, 0.0, 32.0};
    ASSERT_TRUE(StartGame({"--fullscreen"}));
    m_window = FindWindow(std::chrono::seconds(30));
    ASSERT_NE(m_window, 0u) << GameErr();
    ASSERT_TRUE(WaitForSettled([](Screen s) { return s == Screen::NewsPopup; }, std::chrono::seconds(60)))
        << Seen();
    EXPECT_TRUE(IsBlack(m_shown, 0, 0, 1280, 32));
    EXPECT_TRUE(IsBlack(m_shown, 0, 1024 - 32, 1280, 32));
    EXPECT_FALSE(IsBlack(m_shown, 0, 32, 1280, 960));
    Click(kNewsClose);
    ASSERT_TRUE(WaitFor([](Screen s) { return s == Screen::OfferPopup; }, std::chrono::seconds(30)))
        << Seen();

    const std::string xdotool = FindOnPath("xdotool");
    EXPECT_EQ(testsupport::RunProgram(xdotool, {"windowfocus", "--sync", std::to_string(m_window)}).exitCode,
              0);
    EXPECT_EQ(testsupport::RunProgram(xdotool, {"key", "F11"}).exitCode, 0);
    m_box = {};
    ASSERT_TRUE(WaitForSettled([](Screen s) { return s == Screen::OfferPopup; }, std::chrono::seconds(30)))
        << "the 1024 x 768 window again: " << Seen();
    Click(kPopupClose);
    ASSERT_TRUE(WaitFor([](Screen s) { return s == Screen::Lobby; }, std::chrono::seconds(30))) << Seen();
    ASSERT_TRUE(CloseWindow(m_display->name(), m_window));
    EXPECT_EQ(m_game.wait(std::chrono::seconds(30)), 0) << GameErr();
}

}  // namespace
