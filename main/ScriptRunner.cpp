/*
 * Turns script lines into driver calls and into reads and writes of the game's globals. Run passes
 * each line to RunLine, which splits it into words for RunCommand; a handler that cannot go on
 * returns false through Fail, and that ends the run. Check takes the same path with m_bCheckOnly
 * set, so a handler must finish validating its words before it looks at that flag and drives
 * anything. The running screen, the reels and the money meters are process-wide state, looked up
 * afresh by each command because the scene can change between two lines.
 */
#include "main/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"
#include "data/state/GlobalsAccess.h"
#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "moblib/reels/MobReels.h"
#include "platform/driver/Driver.h"
#include "platform/engine/Director.h"
#include "platform/engine/QuitSignals.h"

namespace {

constexpr float kDefaultUntilSeconds = 60.0f;

// The whole word must be the number: "12x", "+5", an empty word and a value too big for long long
// all fail. Callers check the sign and range themselves.
bool ParseInt(const std::string& word, long long* value) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, *value);
    return ec == std::errc() && p == end;
}

// from_chars also reads "inf" and "nan"; the isfinite test refuses them, so a time or coordinate
// is a real number. The decimal separator is a point whatever the locale.
bool ParseFloat(const std::string& word, float* value) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, *value);
    return ec == std::errc() && p == end && std::isfinite(*value);
}

// Quotes and backslashes get a backslash in front, and control characters are dropped rather than
// escaped. The cast matters where char is signed: without it UTF-8 bytes would count as below 0x20
// and vanish.
std::string JsonString(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        if (static_cast<unsigned char>(*p) < 0x20) continue;
        out += *p;
    }
    return out + "\"";
}

}  // namespace

// "tap 5 6 # go" gives tap, 5 and 6, while "shot a#1.png" keeps its path whole, because '#' counts
// only where a word would begin. There is no quoting, so a path with a blank becomes two words.
std::vector<std::string> MobScriptWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == '#' && word.empty()) break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

CScriptRunner::CScriptRunner(drv::Driver& driver, std::ostream& out, std::ostream& err)
    : m_driver(driver), m_out(out), m_err(err) {}

// Blank and comment lines are counted too, so the number in a message matches the script file. A
// signal also ends with 0; the caller has to ask QuitSignal to tell it from a finished script.
int CScriptRunner::Run(std::istream& script) {
    std::string line;
    int number = 0;
    // A signal that ends the program ends the script where it is (the caller saves and quits).
    while (!eng::QuitSignal() && std::getline(script, line)) {
        ++number;
        if (!RunLine(line, number)) return 1;
    }
    return 0;
}

// Reads the stream to its end or to the first mistake, so playing the same script afterwards needs
// it rewound or reopened.
int CScriptRunner::Check(std::istream& script) {
    m_bCheckOnly = true;
    const int result = Run(script);
    m_bCheckOnly = false;
    return result;
}

bool CScriptRunner::RunLine(const std::string& line, int number) {
    const std::vector<std::string> words = MobScriptWords(line);
    // RunCommand reads the first word unasked, so a line without words has to end here, as done.
    if (words.empty()) return true;
    return RunCommand(words, number);
}

// The result is false in every case, so that a handler can report and give up in one return
// statement.
bool CScriptRunner::Fail(int number, const std::string& what) {
    m_err << "script:" << number << ": " << what << "\n";
    m_err.flush();
    return false;
}

// Reads two words from `first` without looking at the count, so callers test the word count first.
// The far edges are excluded: a point on the design width or height is already outside.
bool CScriptRunner::Point(const std::vector<std::string>& words, std::size_t first, int number, float* x,
                          float* y) {
    if (!ParseFloat(words[first], x) || !ParseFloat(words[first + 1], y))
        return Fail(number, "'" + words[0] + "' needs design coordinates, not '" + words[first] + " " +
                                words[first + 1] + "'");
    if (*x < 0 || *y < 0 || *x >= drv::kDesignWidth || *y >= drv::kDesignHeight)
        return Fail(number, "the point " + words[first] + " " + words[first + 1] +
                                " is outside the window (0-1023, 0-767)");
    return true;
}

bool CScriptRunner::RunCommand(const std::vector<std::string>& w, int number) {
    const std::string& cmd = w[0];
    // `n` counts the arguments without the command itself: drag needs 4, so the line must have 5
    // words.
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() == n + 1) return true;
        return Fail(number, std::string("usage: ") + usage);
    };
    float x = 0, y = 0, x1 = 0, y1 = 0;
    if (cmd == "frames") {
        long long n = 0;
        if (!need(1, "frames N")) return false;
        if (!ParseInt(w[1], &n) || n < 0) return Fail(number, "'" + w[1] + "' is not a number of frames");
        if (!m_bCheckOnly) m_driver.step(0.0f, static_cast<int>(n));
    } else if (cmd == "wait") {
        float seconds = 0;
        if (!need(1, "wait SECONDS")) return false;
        if (!ParseFloat(w[1], &seconds) || seconds < 0) return Fail(number, "'" + w[1] + "' is not a time");
        if (!m_bCheckOnly) m_driver.run(seconds);
    } else if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
        if (!need(2, (cmd + " X Y").c_str()) || !Point(w, 1, number, &x, &y)) return false;
        if (m_bCheckOnly) return true;
        if (cmd == "tap") m_driver.tap(x, y);
        if (cmd == "press") m_driver.press(x, y);
        if (cmd == "move") m_driver.move(x, y);
        if (cmd == "release") m_driver.release(x, y);
        // One step follows each of these inputs, so a press and a release on successive lines fall
        // in different steps.
        m_driver.step();
    } else if (cmd == "drag") {
        if (!need(4, "drag X0 Y0 X1 Y1") || !Point(w, 1, number, &x, &y) || !Point(w, 3, number, &x1, &y1))
            return false;
        if (!m_bCheckOnly) m_driver.drag(x, y, x1, y1);
    } else if (cmd == "back") {
        if (!need(0, "back")) return false;
        if (m_bCheckOnly) return true;
        m_driver.back();
        m_driver.step();
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
        if (!need(1, (cmd + " KEY").c_str())) return false;
        const int key = eng::key::fromName(w[1]);
        // fromName gives 0 for a name it does not know, so 0 can never be passed on as a key.
        if (key == 0) return Fail(number, "'" + w[1] + "' is not a key (space, enter or a letter)");
        if (m_bCheckOnly) return true;
        if (cmd == "key") m_driver.key(key);
        if (cmd == "keydown") m_driver.keyDown(key);
        if (cmd == "keyup") m_driver.keyUp(key);
        m_driver.step();
    } else if (cmd == "background") {
        if (!need(0, "background")) return false;
        if (!m_bCheckOnly) m_driver.enterBackground();
    } else if (cmd == "foreground") {
        if (!need(0, "foreground")) return false;
        if (m_bCheckOnly) return true;
        m_driver.enterForeground();
        m_driver.step();
    } else if (cmd == "shot") {
        if (!need(1, "shot PATH")) return false;
        if (m_bCheckOnly) return true;
        // Whether the path can be written shows only when playing; a check has returned by now.
        if (!m_driver.screenshot(w[1])) return Fail(number, "cannot write the screenshot " + w[1]);
    } else if (cmd == "stops") {
        return Stops(w, number);
    } else if (cmd == "set") {
        return Set(w, number);
    } else if (cmd == "until") {
        return Until(w, number);
    } else if (cmd == "state") {
        if (!need(0, "state")) return false;
        if (m_bCheckOnly) return true;
        // The frame is the Director's running total, not a count of the script's own frames. The
        // flush lets a program reading the output see the line at once.
        m_out << StateJson(eng::Director::instance().getTotalFrames()) << "\n";
        m_out.flush();
    } else if (cmd == "meters") {
        if (!need(0, "meters")) return false;
        if (m_bCheckOnly) return true;
        m_out << MetersJson() << "\n";
        m_out.flush();
    } else {
        return Fail(number, "unknown command '" + cmd + "'");
    }
    return true;
}

bool CScriptRunner::Until(const std::vector<std::string>& w, int number) {
    const char* usage = "usage: until CLASS [STATE[,STATE...]] [SECONDS]";
    if (w.size() < 2 || w.size() > 4) return Fail(number, usage);
    const std::string& wanted = w[1];
    std::vector<int> states;  // any of them; none: any state
    float limit = kDefaultUntilSeconds;
    std::size_t next = 2;
    // A point in the word tells seconds from states: "until X 30" waits for state 30, "until X
    // 30.0" waits at most 30 seconds for any state, and "until X 8 30" means state 8 within 30
    // seconds.
    if (next < w.size() && w[next].find('.') == std::string::npos) {
        std::size_t from = 0;
        // For "8,19" the first pass reads 8 and moves `from` to 2; the second finds no comma,
        // takes the rest as 19 and moves `from` to 5, past the end. The <= gives a trailing comma
        // one more pass, where the empty piece is refused.
        while (from <= w[next].size()) {
            const std::size_t comma = std::min(w[next].find(',', from), w[next].size());
            long long state = -1;
            if (!ParseInt(w[next].substr(from, comma - from), &state) || state < 0)
                return Fail(number, "'" + w[next] + "' is not a state number or a list of them");
            states.push_back(static_cast<int>(state));
            from = comma + 1;
        }
        ++next;
    }
    if (next < w.size()) {
        if (!ParseFloat(w[next], &limit) || limit < 0) return Fail(number, "'" + w[next] + "' is not a time");
        ++next;
    }
    // Words left over mean a wrong order, such as "until X 5.0 8", where the seconds come before
    // the state.
    if (next != w.size()) return Fail(number, usage);
    if (m_bCheckOnly) return true;

    // No screen is running during a scene change; that counts as not reached, and the waiting goes
    // on.
    auto reached = [&] {
        CSceneLayer* screen = CSceneLayer::Running();
        return screen && wanted == screen->GetSceneClassName() &&
               (states.empty() ||
                std::find(states.begin(), states.end(), screen->GetSceneState()) != states.end());
    };
    const float dt = m_driver.settings().frameTime;
    float elapsed = 0.0f;
    // The goal is tested before the limit, so a screen reached by the last step still counts, and
    // a limit of 0 succeeds only if the game is already there. A signal leaves the loop without an
    // error, and Run then stops before the next line.
    while (!reached() && !eng::QuitSignal()) {
        if (elapsed >= limit) {
            CSceneLayer* screen = CSceneLayer::Running();
            char where[160];
            if (screen)
                std::snprintf(where, sizeof where, "%s in state %d", screen->GetSceneClassName(),
                              screen->GetSceneState());
            else
                std::snprintf(where, sizeof where, "a scene change");
            // w[2] is the state list whenever `states` is not empty, so it can be quoted as
            // written.
            return Fail(number, "after " + std::to_string(limit) + " s the game shows " + where + ", not " +
                                    wanted + (states.empty() ? "" : " in state " + w[2]));
        }
        m_driver.step(dt);
        elapsed += dt;
    }
    return true;
}

// Without a running screen the scene is "" and the state -1. The temporary string from JsonString
// lives until snprintf returns, so its c_str() is good for the call. The format has to follow the
// types of the globals: a changed type needs its specifier changed too.
std::string CScriptRunner::StateJson(unsigned frame) {
    CSceneLayer* screen = CSceneLayer::Running();
    char json[1024];
    std::snprintf(json, sizeof json,
                  "{\"frame\":%u,\"scene\":%s,\"state\":%d,\"credits\":%llu,\"credits_per_line\":%llu,"
                  "\"denom_index\":%d,\"lines\":%d,\"bet\":%llu,\"level\":%d,\"experience\":%llu,"
                  "\"free_spins_left\":%d,\"last_win\":%llu,\"spins\":%llu}",
                  frame, JsonString(screen ? screen->GetSceneClassName() : "").c_str(),
                  screen ? screen->GetSceneState() : -1, MoneyBalance(), g_nCreditsPerLine, g_nDenomIndex,
                  g_nNumLines, g_nCreditsBet, GetLevel(), g_nExperience, g_nRespinsToAward, g_nLastCreditsWon,
                  g_sScoreCardStats.nSpins);
    return json;
}

bool CScriptRunner::Stops(const std::vector<std::string>& w, int number) {
    CMobReels* reels = MobLib::g_pReels;
    if (m_bCheckOnly && !reels) {
        // Without the machine the strips are unknown: the stops need only be stop numbers.
        if (w.size() < 2) return Fail(number, "usage: stops S1 .. Sn (one stop per reel)");
        for (std::size_t r = 1; r < w.size(); ++r) {
            long long stop = 0;
            if (!ParseInt(w[r], &stop) || stop < 0)
                return Fail(number,
                            "the stop '" + w[r] + "' of reel " + std::to_string(r) + " is not a stop");
        }
        return true;
    }
    if (!reels) return Fail(number, "'stops' needs the machine's reels on screen");
    const int count = reels->GetNumReels();
    if (static_cast<int>(w.size()) != count + 1)
        return Fail(number, "usage: stops S1 .. S" + std::to_string(count) + " (one stop per reel)");
    int stops[MOB_MAX_REELS] = {};
    // All stops are read into the array before one is set, so a bad word leaves the reels as they
    // were. `last` is itself a valid stop: with a last position of 21, 21 passes and 22 fails.
    for (int r = 0; r < count; ++r) {
        long long stop = 0;
        const int last = reels->GetReelLastPosition(r);
        if (!ParseInt(w[r + 1], &stop) || stop < 0 || stop > last)
            return Fail(number, "the stop '" + w[r + 1] + "' of reel " + std::to_string(r + 1) +
                                    " is outside its strip (0-" + std::to_string(last) + ")");
        stops[r] = static_cast<int>(stop);
    }
    if (m_bCheckOnly) return true;
    for (int r = 0; r < count; ++r) reels->SetManualStop(r, stops[r]);
    g_bManualReelMode = true;
    return true;
}

std::string CScriptRunner::MetersJson() {
    const sGameStats& m = g_dwGameStats;
    std::string json = "{\"start\":" + std::to_string(m.nStartBalance) + ",\"in\":{";
    for (int s = 0; s < MONEY_NUM_SOURCES; ++s) {
        if (s) json += ",";
        json += "\"" + std::string(MoneySourceName(static_cast<eMoneySource>(s))) +
                "\":" + std::to_string(m.nIn[s]);
    }
    json += "},\"out\":{";
    for (int s = 0; s < MONEY_NUM_SINKS; ++s) {
        if (s) json += ",";
        json +=
            "\"" + std::string(MoneySinkName(static_cast<eMoneySink>(s))) + "\":" + std::to_string(m.nOut[s]);
    }
    // The pending entries are reported as one sum, not one by one.
    unsigned long long pending = 0;
    for (unsigned long long p : m.nPending) pending += p;
    json += "},\"paid_spins\":" + std::to_string(m.nPaidSpins) +
            ",\"free_spins\":" + std::to_string(m.nFreeSpins) + ",\"plays\":" + std::to_string(m.nPlays) +
            ",\"pending\":" + std::to_string(pending) + ",\"dropped\":" + std::to_string(m.nDropped) +
            ",\"refused\":" + std::to_string(m.nRefused) + ",\"untracked\":" + std::to_string(m.nUntracked) +
            ",\"balance\":" + std::to_string(MoneyBalance()) +
            ",\"balanced\":" + (MoneyIsBalanced() ? "true" : "false") + "}";
    return json;
}

bool CScriptRunner::Set(const std::vector<std::string>& w, int number) {
    if (w.size() != 3) return Fail(number, "usage: set NAME VALUE");
    std::string why;
    std::string before;
    // The setter is what judges the name and value, so even a check really writes the global; its
    // old value is fetched first to be put back below.
    if (m_bCheckOnly) GetStateGlobalByName(w[1], &before);
    if (!SetStateGlobalByName(w[1], w[2], &why)) return Fail(number, why);
    // A check leaves the global as it was.
    if (m_bCheckOnly) SetStateGlobalByName(w[1], before, &why);
    return true;
}
