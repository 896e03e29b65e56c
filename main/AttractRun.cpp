#include "main/AttractRun.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/flow/SceneLayer.h"
#include "data/net/CMobHttpClient.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "game/BonusScene.h"
#include "game/GameScene.h"
#include "lobby/DailySpin.h"
#include "lobby/Menu.h"
#include "lobby/Store.h"
#include "main/AutoPlayer.h"
#include "platform/driver/Driver.h"
#include "platform/engine/Menu.h"
#include "platform/engine/QuitSignals.h"
#include "screens/Help.h"
#include "screens/Options.h"

namespace {

namespace fs = std::filesystem;
using G = CSceneGame;
using B = CSceneTorvaneTokensBonus;
using M = CSceneMenu;
using S = CSceneStore;
using Clock = std::chrono::steady_clock;

constexpr const char* kMachine = "CSceneTorvaneTokensGame";
constexpr const char* kLobby = "CSceneMenu";
constexpr const char* kBonus = "CSceneTorvaneTokensBonus";

struct Point {
    float x, y;
};

// Where the player taps (design coordinates, the middle of each button).
constexpr Point kNewsClose{620, 342};       // the x of the lobby's news picture
constexpr Point kPopupClose{851, 148};      // the x of the lobby's popup windows
constexpr Point kRewardButton{512, 520};    // the reward popup's collect, then exit
constexpr Point kMessageOkay{512, 430};     // the lobby's own message box
constexpr Point kNetworkOkay{512, 588};     // the lobby's network popup
constexpr Point kErrorOkay{512, 600};       // the big message window's okay (lobby and machine)
constexpr Point kLobbyMachine{512, 364};    // the lobby's machine
constexpr Point kLobbyBuy{329, 32};         // BUY
constexpr Point kLobbyDaily{537, 694};      // DAILY SPIN
constexpr Point kLobbyOptions{696, 31};     // OPTIONS
constexpr Point kStoreCoins{512, 262};      // the store's coins section
constexpr Point kStoreFirstCoin{512, 158};  // the first coin pack
constexpr Point kStoreBuy{642, 734};        // BUY of a section
constexpr Point kStoreBack{382, 734};       // BACK of a section
constexpr Point kStoreExit{512, 734};       // the store's exit
constexpr Point kStoreMessage{512, 490};    // the store's message box
constexpr Point kLastChanceClose{884, 174};
constexpr Point kWheelSpin{512, 384};  // the daily wheel's spin
constexpr Point kWheelBack{512, 690};
constexpr Point kOptionsExit{512, 734};
constexpr Point kMachineMenu{57, 713};  // the machine's MENU, then its sub-menu
constexpr Point kMachinePaytable{57, 594};
constexpr Point kMachineToLobby{57, 237};
constexpr Point kHelpNext{824, 733};
constexpr Point kHelpBack{512, 733};

// How long a screen shows before the run shoots it and acts.
constexpr float kLookSeconds = 0.8f;
// The longest any one step may take in game time before the run counts as stuck, and in real time
// while the game waits on an answer from outside (a server file, the billing thread).
constexpr float kStepSeconds = 60.0f;
constexpr std::chrono::seconds kOutsideWait{10};
// The game time of a frame played while the game waits on the outside: so short that however many
// such frames an answer takes, nothing on the screen moves by them.
constexpr float kWaitStep = 1e-7f;

// A feature of the machine: where it shows, the name of its screenshot and of its count.
struct Feature {
    const char* shot;
    const char* cls;
    int state;
    float look;  // game time the feature shows before the shot (and before the player acts)
};
const Feature kFeatures[] = {
    {"free-spin-intro", kMachine, G::STATE_FREE_PLAY_IDLE, 1.0f},
    {"free-spin-summary", kMachine, G::STATE_FREE_SPIN_SUMMARY, 1.0f},
    {"pick-bonus", kBonus, B::STATE_PICK, 0.3f},
    {"level-up-popup", kMachine, G::STATE_LEVEL_UP_POPUP, 1.0f},
    {"level-up-wheel", kMachine, G::STATE_BONUS_ROUND, 1.0f},
    {"double-up", kMachine, G::STATE_DOUBLE_UP_WAIT, 0.6f},
    {"random-feature-experience", kMachine, G::STATE_FEATURE_EXPERIENCE, 0.5f},
    {"random-feature-bonus-piece", kMachine, G::STATE_FEATURE_BONUS_PIECE, 0.5f},
    {"random-feature-frenzy-spins", kMachine, G::STATE_FEATURE_FRENZY_SPINS, 0.5f},
    {"random-feature-big-win", kMachine, G::STATE_FEATURE_BIG_WIN, 0.5f},
    {"win-loop", kMachine, G::STATE_CYCLE_WINS, 0.8f},
};

std::string Underscored(std::string text) {
    for (char& c : text)
        if (c == '-') c = '_';
    return text;
}

class Attract {
public:
    Attract(drv::Driver& driver, const AttractOptions& options, std::ostream& progress, bool terminal)
        : m_driver(driver), m_options(options), m_progress(progress), m_terminal(terminal) {}

    bool Run();
    bool WriteSummary(const std::string& path, double wallSeconds);
    const std::string& Error() const { return m_error; }
    const std::vector<std::pair<std::string, std::string>>& Shots() const { return m_shots; }

private:
    CSceneLayer* Screen() const { return CSceneLayer::Running(); }
    bool IsShowing(const char* cls, int state = -1) const {
        CSceneLayer* screen = Screen();
        return screen && std::string(cls) == screen->GetSceneClassName() &&
               (state < 0 || screen->GetSceneState() == state);
    }
    std::string Where() const {
        CSceneLayer* screen = Screen();
        if (!screen) return "a scene change";
        return std::string(screen->GetSceneClassName()) + " state " + std::to_string(screen->GetSceneState());
    }

    // Whether the game waits on something outside its frames: a server file on its way, the
    // billing thread's answer.
    bool WaitingOutside() const {
        // The store's short pause before it sends the purchase runs in game time.
        const auto* store = dynamic_cast<const S*>(Screen());
        if (m_bAwaitBilling && !(store && store->GetSceneState() == S::STATE_BUY_PRODUCT_ENTER)) return true;
        if ((g_pAppcelerator && g_pAppcelerator->m_bBusy) ||
            CMobHttpClient::getInstance()->getPendingCount() > 0)
            return true;
        if (store) {
            const int state = store->GetSceneState();
            return state == S::STATE_START_IAP_SERVER_WAIT || state == S::STATE_INIT_WAIT ||
                   state == S::STATE_BUY_PRODUCT_WAIT;
        }
        return false;
    }
    // Before a frame, the HTTP worker finishes the transfers it carries (for at most kOutsideWait),
    // so that each frame finds the same answers waiting however long the server takes and a seed
    // plays the same run.
    void AwaitTransfers() const {
        CMobHttpClient* http = CMobHttpClient::getInstance();
        const Clock::time_point start = Clock::now();
        while (http->getPendingCount() > http->getQueuedResponseCount() &&
               Clock::now() - start < kOutsideWait)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // One frame. While the game waits on the outside the frame takes next to no game time and a
    // little real time passes: the game's own time limits do not run out ahead of the real time the
    // answer takes, and what the game shows does not depend on how long that is. Returns the game
    // time played.
    float Frame() {
        AwaitTransfers();
        if (WaitingOutside()) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            m_driver.step(kWaitStep);
            ++m_frames;
            return 0.0f;
        }
        m_driver.step();
        ++m_frames;
        m_gameSeconds += m_dt;
        return m_dt;
    }
    // Plays frames until `done`, at most kStepSeconds of game time; false (m_error says what the run
    // waited for and where it was) when it does not come.
    bool WaitFor(const std::string& what, const std::function<bool()>& done) {
        const Clock::time_point start = Clock::now();
        for (float t = 0.0f; !done(); t += Frame()) {
            if (eng::QuitSignal()) return Stopped();
            if (t > kStepSeconds) return Stuck("waiting for " + what);
            if (WaitingOutside() && Clock::now() - start > kOutsideWait)
                return Stuck("waiting for " + what + " (no answer from outside the game)");
        }
        return true;
    }
    bool WaitForScreen(const char* cls, int state = -1) {
        return WaitFor(std::string(cls) + (state >= 0 ? " state " + std::to_string(state) : ""),
                       [&] { return IsShowing(cls, state); });
    }
    // Lets the screen show for `seconds` of game time.
    void Look(float seconds = kLookSeconds) {
        for (float t = 0.0f; t < seconds;) t += Frame();
    }
    void Tap(Point p) {
        m_driver.tap(p.x, p.y);
        Frame();
    }
    bool Stopped() {
        m_error = "stopped by a signal (the game is in " + Where() + ")";
        return false;
    }
    bool Stuck(const std::string& what) {
        m_error = "stuck " + what + " (the game is in " + Where() + ")";
        return false;
    }
    // A screenshot of the latest frame as DIR/NAME.png (none when frames are not drawn).
    bool Shot(const std::string& name) {
        if (m_options.fast) return true;
        const std::string path = (fs::path(m_options.shotsDir) / (name + ".png")).string();
        if (!m_driver.screenshot(path)) {
            m_error = "cannot write the screenshot " + path;
            return false;
        }
        m_shots.emplace_back(name, path);
        return true;
    }
    bool ShotOnce(const std::string& name) {
        for (const auto& shot : m_shots)
            if (shot.first == name) return true;
        return Shot(name);
    }

    bool SettleLobby(const std::string& name);
    bool PlaySpins();
    bool ToLobby();
    bool BuyInStore();
    bool SpinDailyWheel();
    bool VisitOptions();
    bool ReadPaytable();
    void Progress(unsigned long long done, bool last);

    drv::Driver& m_driver;
    const AttractOptions& m_options;
    std::ostream& m_progress;
    bool m_terminal;
    bool m_bAwaitBilling = false;
    bool m_bWheelDue =
        false;  // the daily wheel's free spin was due, so the run spun it  // a purchase is on its way through the billing thread
    float m_dt = 1.0f / 30.0f;
    std::string m_error;
    std::vector<std::pair<std::string, std::string>> m_shots;  // name, path
    std::map<std::string, unsigned long long> m_features;      // entries by feature
    CAutoPlayer::Result m_play;
    unsigned long long m_frames = 0;
    double m_gameSeconds = 0.0;
    unsigned long long m_balanceBefore = 0;
    Clock::time_point m_spinsStart = Clock::now();
    Clock::time_point m_lastProgress{};
    double m_spinSeconds = 0.0;  // wall time of the paid spins
};

// Plays the lobby until it idles with no popup over it: the news, the sales and the nag windows are
// each shot once and closed, a reward is collected, a message box is answered.
bool Attract::SettleLobby(const std::string& name) {
    if (!WaitForScreen(kLobby)) return false;
    std::pair<int, int> shown{-1, -2};  // state, popup
    float shownFor = 0.0f, quiet = 0.0f, played = 0.0f;
    while (quiet < 1.0f) {
        if (eng::QuitSignal()) return Stopped();
        if (played > kStepSeconds) return Stuck("closing the lobby's popups");
        auto* menu = dynamic_cast<M*>(Screen());
        if (!menu) return Stuck("in the lobby");
        const int state = menu->GetSceneState();
        const std::pair<int, int> now{state, menu->GetNagPopup()};
        if (now != shown) {
            shown = now;
            shownFor = 0.0f;
        }
        const bool popup =
            menu->GetNagPopup() != MENU_POPUP_NONE || menu->GetRewardPopup() || menu->GetMessageBox();
        Point tap{-1, -1};
        const char* shot = nullptr;
        switch (state) {
        case M::STATE_SHOW_NEWS_POPUP:
            tap = kNewsClose, shot = "lobby-news";
            break;
        case M::STATE_DISPLAY_STORE_SALE_POPUP:
        case M::STATE_SHOW_PRESET_SALE_POPUP:
        case M::STATE_SHOW_FIRST_TIME_SALE:
            tap = kPopupClose, shot = "lobby-sale";
            break;
        case M::STATE_REWARD_BONUS_WAIT:
            tap = kRewardButton, shot = "lobby-reward";
            break;
        case M::STATE_DISPLAY_PURCHASE_MESSAGE:
            tap = kMessageOkay, shot = "lobby-purchase-message";
            break;
        case M::STATE_SHOW_NETWORK_POPUP:
            tap = kNetworkOkay;
            break;
        case M::STATE_ERROR_MESSAGE:
            tap = kErrorOkay;
            break;
        case M::STATE_IDLE:
            if (menu->GetNagPopup() != MENU_POPUP_NONE)
                tap = kPopupClose, shot = "lobby-popup";
            else if (menu->GetRewardPopup())
                tap = kRewardButton, shot = "lobby-reward";
            break;
        default:
            break;
        }
        if (tap.x >= 0 && shownFor >= kLookSeconds) {
            if (shot && !ShotOnce(shot)) return false;
            m_driver.tap(tap.x, tap.y);
            shownFor = -1000.0f;  // one tap for each showing
        }
        const float dt = Frame();
        played += dt;
        shownFor += dt;
        quiet = state == M::STATE_IDLE && !popup ? quiet + dt : 0.0f;
    }
    return Shot(name);
}

void Attract::Progress(unsigned long long done, bool last) {
    const Clock::time_point now = Clock::now();
    if (!last && now - m_lastProgress < std::chrono::milliseconds(m_terminal ? 100 : 2000)) return;
    m_lastProgress = now;
    const double seconds = std::chrono::duration<double>(now - m_spinsStart).count();
    char line[160];
    std::snprintf(line, sizeof line, "attract: %llu of %llu spins, %.0f spins/s", done, m_options.spins,
                  seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
    if (m_terminal)
        m_progress << "\r" << line << "\033[K" << (last ? "\n" : "") << std::flush;
    else
        m_progress << line << "\n" << std::flush;
}

// The paid spins, played by the automatic player. The first time a feature shows, the player leaves
// it on screen a moment for its screenshot; every showing is counted.
bool Attract::PlaySpins() {
    CAutoPlayer player(m_driver);
    CAutoPlayer::Options play;
    play.paidSpins = m_options.spins;
    play.doubleUpEvery = 25;
    play.doubleUpAtFirstWin = true;
    // A long run outlasts any balance: it buys more through the store's money source, counted.
    play.topUpBets = 100;
    std::pair<std::string, int> shown{"", -1};
    float shownFor = 0.0f;
    play.onFrame = [&] {
        CSceneLayer* screen = Screen();
        const std::pair<std::string, int> now{screen ? screen->GetSceneClassName() : "",
                                              screen ? screen->GetSceneState() : -1};
        if (now == shown) {
            shownFor += m_dt;
            return;
        }
        // The pick bonus counts once a visit to its scene, the double-up by the games the player took;
        // the others at each showing.
        if (now.first == kBonus && shown.first != kBonus) ++m_features["pick-bonus"];
        for (const Feature& f : kFeatures)
            if (now.first == f.cls && now.first != kBonus && now.second == f.state &&
                f.state != G::STATE_DOUBLE_UP_WAIT)
                ++m_features[f.shot];
        // The big-win feature going on to its count-up pays the progressive jackpot.
        if (now.first == kMachine && shown.first == kMachine && shown.second == G::STATE_FEATURE_BIG_WIN &&
            now.second == G::STATE_COUNT_WIN)
            ++m_features["jackpot"];
        shown = now;
        shownFor = 0.0f;
    };
    play.onPaidSpin = [&](unsigned long long n) { Progress(n, false); };
    play.beforeAct = [&] {
        if (m_options.fast) return true;
        for (const Feature& f : kFeatures) {
            if (!IsShowing(f.cls, f.state)) continue;
            for (const auto& shot : m_shots)
                if (shot.first == f.shot) return true;
            if (shownFor < f.look) return false;
            Shot(f.shot);
            return true;
        }
        return true;
    };
    m_spinsStart = m_lastProgress = Clock::now();
    m_play = player.Play(play);
    m_spinSeconds = std::chrono::duration<double>(Clock::now() - m_spinsStart).count();
    m_frames += m_play.frames;
    m_gameSeconds += m_play.gameSeconds;
    Progress(m_play.paidSpins, true);
    if (!m_play.ok) {
        m_error = m_play.error;
        return false;
    }
    return m_error.empty();
}

// From the machine at rest back to the lobby, through the machine's menu.
bool Attract::ToLobby() {
    if (!IsShowing(kMachine, G::STATE_IDLE) && !IsShowing(kMachine, G::STATE_CYCLE_WINS))
        return Stuck("on the way back to the lobby");
    Tap(kMachineMenu);
    Look(0.5f);
    Tap(kMachineToLobby);
    return SettleLobby("lobby-return");
}

// A coin pack bought in the store: the desktop's sandbox billing answers it and charges nothing.
bool Attract::BuyInStore() {
    Tap(kLobbyBuy);
    if (!WaitForScreen("CSceneStore", S::STATE_MAIN_MENU)) return false;
    Look();
    if (!Shot("store")) return false;
    Tap(kStoreCoins);
    if (!WaitForScreen("CSceneStore", S::STATE_COINS_MENU)) return false;
    Tap(kStoreFirstCoin);
    Look();
    if (!Shot("store-coins")) return false;
    const unsigned long long bought = g_dwGameStats.nIn[MONEY_PURCHASE];
    // The purchase and its consumption are answered from the billing thread in real time.
    m_bAwaitBilling = true;
    Tap(kStoreBuy);
    // A purchase the billing did not complete takes the store back to its idle state without coins.
    bool refused = false;
    const bool answered = WaitFor("the sandbox's answer to the purchase and its coins", [&] {
        refused = g_dwGameStats.nIn[MONEY_PURCHASE] == bought && IsShowing("CSceneStore", S::STATE_IDLE);
        return refused || g_dwGameStats.nIn[MONEY_PURCHASE] > bought;
    });
    // Once answered, the store's message box comes in game time.
    m_bAwaitBilling = false;
    if (!answered || (!refused && !WaitForScreen("CSceneStore", S::STATE_DISPLAY_MESSAGE_WAIT))) return false;
    if (refused) {
        Shot("store-purchase-refused");
        m_error = "the store's purchase was not completed: the billing did not answer it as bought";
        return false;
    }
    Look();
    if (!Shot("store-purchase")) return false;
    if (IsShowing("CSceneStore", S::STATE_DISPLAY_MESSAGE_WAIT)) {
        Tap(kStoreMessage);
        Look(0.3f);
    }
    // Out of the coins (a last-chance offer may show on the way: shot and closed), then out of the
    // store.
    Tap(kStoreBack);
    if (!WaitFor("the store's main menu", [&] {
            if (IsShowing("CSceneStore", S::STATE_LAST_CHANCE)) {
                Look();
                if (!ShotOnce("store-last-chance")) return true;
                Tap(kLastChanceClose);
            }
            return IsShowing("CSceneStore", S::STATE_MAIN_MENU);
        }))
        return false;
    if (!m_error.empty()) return false;
    Tap(kStoreExit);
    if (!WaitForScreen(kLobby)) return false;
    return SettleLobby("lobby-after-store");
}

// The daily wheel: spun when its free spin is due, its prize collected, then back.
bool Attract::SpinDailyWheel() {
    using D = CSceneDailySpin;
    // Its button is off until the next free spin is due (a later run in the same document folder).
    const auto* menu = dynamic_cast<const M*>(Screen());
    m_bWheelDue = menu && menu->GetDailyBonusButton() && menu->GetDailyBonusButton()->isEnabled();
    if (!m_bWheelDue) return true;
    Tap(kLobbyDaily);
    if (!WaitForScreen("CSceneDailySpin", D::STATE_IDLE)) return false;
    Look();
    if (!Shot("daily-wheel")) return false;
    const unsigned long long won = g_dwGameStats.nIn[MONEY_DAILY_WHEEL];
    Tap(kWheelSpin);
    if (IsShowing("CSceneDailySpin", D::STATE_FREE_WHEEL_SPIN)) {
        if (!WaitForScreen("CSceneDailySpin", D::STATE_COLLECT)) return false;
        Look(1.5f);
        if (!Shot("daily-wheel-prize")) return false;
        if (!WaitForScreen("CSceneDailySpin", D::STATE_IDLE)) return false;
        if (g_dwGameStats.nIn[MONEY_DAILY_WHEEL] == won) return Stuck("after the daily wheel paid nothing");
    }
    Tap(kWheelBack);
    return SettleLobby("lobby-after-wheel");
}

bool Attract::VisitOptions() {
    Tap(kLobbyOptions);
    if (!WaitForScreen("CSceneOptions", CSceneOptions::STATE_IDLE)) return false;
    Look();
    if (!Shot("options")) return false;
    Tap(kOptionsExit);
    return SettleLobby("lobby-after-options");
}

// The machine's paytable, page by page, then back to the machine.
bool Attract::ReadPaytable() {
    Tap(kLobbyMachine);
    if (!WaitForScreen(kMachine, G::STATE_IDLE)) return false;
    Look();
    Tap(kMachineMenu);
    Look(0.5f);
    if (!Shot("machine-menu")) return false;
    Tap(kMachinePaytable);
    if (!WaitForScreen("CSceneTorvaneTokensHelp")) return false;
    Look();
    auto* help = dynamic_cast<CSceneHelp*>(Screen());
    const int pages = help ? help->GetNumPages() : 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            Tap(kHelpNext);
            Look();
        }
        if (!Shot("help-" + std::to_string(page + 1))) return false;
    }
    Tap(kHelpBack);
    if (!WaitForScreen(kMachine, G::STATE_IDLE)) return false;
    Look();
    return true;
}

bool Attract::Run() {
    m_dt = m_driver.settings().frameTime;
    if (!m_options.fast) {
        std::error_code ec;
        fs::create_directories(m_options.shotsDir, ec);
    }
    m_balanceBefore = g_dwGameStats.nStartBalance;

    // The start: preload and logo, each shot as it shows.
    if (!WaitForScreen("CSceneBasePreload")) return false;
    Look(0.3f);
    if (!Shot("preload")) return false;
    if (!WaitForScreen("CSceneLogo")) return false;
    Look(1.0f);
    if (!Shot("logo") || !SettleLobby("lobby")) return false;

    Tap(kLobbyMachine);
    if (!WaitForScreen(kMachine, G::STATE_IDLE)) return false;
    Look();
    if (!Shot("machine") || !PlaySpins()) return false;
    if (!Shot("machine-after-spins")) return false;
    return ToLobby() && BuyInStore() && SpinDailyWheel() && VisitOptions() && ReadPaytable();
}

bool Attract::WriteSummary(const std::string& path, double wallSeconds) {
    namespace rj = rapidjson;
    rj::StringBuffer text;
    rj::PrettyWriter<rj::StringBuffer> w(text);
    const sGameStats& m = g_dwGameStats;
    w.StartObject();
    w.Key("ok");
    w.Bool(m_error.empty());
    if (!m_error.empty()) {
        w.Key("error");
        w.String(m_error.c_str());
    }
    w.Key("seed");
    if (m_options.seedSet)
        w.Uint(m_options.seed);
    else
        w.Null();
    w.Key("fast");
    w.Bool(m_options.fast);
    w.Key("spins");
    w.StartObject();
    w.Key("asked");
    w.Uint64(m_options.spins);
    w.Key("paid");
    w.Uint64(m.nPaidSpins);
    w.Key("free");
    w.Uint64(m.nFreeSpins);
    w.EndObject();
    w.Key("bets");
    w.Uint64(m.nOut[MONEY_BET]);
    w.Key("wins_by_source");
    w.StartObject();
    for (int s = 0; s < MONEY_NUM_SOURCES; ++s) {
        w.Key(MoneySourceName(static_cast<eMoneySource>(s)));
        w.Uint64(m.nIn[s]);
    }
    w.EndObject();
    w.Key("out_by_sink");
    w.StartObject();
    for (int s = 0; s < MONEY_NUM_SINKS; ++s) {
        w.Key(MoneySinkName(static_cast<eMoneySink>(s)));
        w.Uint64(m.nOut[s]);
    }
    w.EndObject();
    w.Key("daily_wheel_due");
    w.Bool(m_bWheelDue);
    w.Key("top_ups");
    w.Uint64(m_play.topUps);
    w.Key("balance");
    w.StartObject();
    w.Key("before");
    w.Uint64(m.nStartBalance);
    w.Key("in");
    w.Uint64(MoneyTotalIn());
    w.Key("out");
    w.Uint64(MoneyTotalOut());
    w.Key("pending");
    w.Uint64(g_nGameWin);
    w.Key("after");
    w.Uint64(MoneyBalance());
    w.EndObject();
    w.Key("meters_balance");
    w.Bool(MoneyIsBalanced());
    w.Key("features");
    w.StartObject();
    w.Key("double_up_games");
    w.Uint64(m_play.doubleUps);
    for (const auto& [name, count] : m_features) {
        w.Key(Underscored(name).c_str());
        w.Uint64(count);
    }
    w.EndObject();
    w.Key("frames");
    w.Uint64(m_frames);
    w.Key("game_seconds");
    w.Double(m_gameSeconds);
    w.Key("wall_seconds");
    w.Double(wallSeconds);
    w.Key("spin_seconds");
    w.Double(m_spinSeconds);
    w.Key("spins_per_second");
    w.Double(m_spinSeconds > 0 ? static_cast<double>(m_play.paidSpins) / m_spinSeconds : 0.0);
    w.Key("screenshots");
    w.StartObject();
    for (const auto& [name, file] : m_shots) {
        w.Key(name.c_str());
        w.String(fs::path(file).filename().string().c_str());
    }
    w.EndObject();
    w.EndObject();

    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text.GetString() << "\n";
        if (!out.flush()) return false;
    }
    fs::rename(partial, path, ec);
    return !ec;
}

}  // namespace

int RunAttract(drv::Driver& driver, const AttractOptions& options, std::ostream& out, std::ostream& err,
               std::ostream& progress, bool progressIsTerminal) {
    const Clock::time_point start = Clock::now();
    Attract run(driver, options, progress, progressIsTerminal);
    const bool ok = run.Run();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string summary = (fs::path(options.shotsDir) / "summary.json").string();
    if (!run.WriteSummary(summary, wall)) {
        err << "torvane-tokens: cannot write " << summary << "\n";
        return 1;
    }
    if (!ok) err << "torvane-tokens: the attract run stopped: " << run.Error() << "\n";
    if (!options.fast)
        out << "attract: " << run.Shots().size() << " screenshots in " << options.shotsDir << "\n";
    out << "attract: summary " << summary << "\n";
    return ok ? 0 : 1;
}
