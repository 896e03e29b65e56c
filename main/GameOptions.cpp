/*
 * Turns the command line into a GameOptions and decides whether the game goes on to start.
 * ParseGameOptions declares the options with CLI11, whose checks call ParseWindowSize and
 * ParseServerAddress while parsing, so bad text ends in one error message. Those two strings are
 * converted again after the parse to fill the result. The outcome pairs a go-on flag with an exit
 * code: 0 after help or the settings listing, 2 for a bad command line. Both text parsers write
 * their results only once the whole text has been accepted.
 */
#include "main/GameOptions.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdlib>
#include <ostream>

#include "moblib/services/MobSettings.h"

namespace {

constexpr int kMaxWindowSide = 16384;

// A whole decimal number from 1 to `max`, nothing else.
bool ParseSide(const std::string& text, int max, int* value) {
    // Six characters at most keep atoi far from overflow, so `max` must stay below 1000000.
    // Leading zeros count: "000080" gives 80, "0000080" is refused.
    if (text.empty() || text.size() > 6) return false;
    // atoi would skip leading blanks, take a sign and ignore trailing letters, so " 80", "+80" and
    // "80a" have to be refused here.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int n = std::atoi(text.c_str());
    if (n < 1 || n > max) return false;
    *value = n;
    return true;
}

// Lowers byte by byte and keeps the length, so a position found in the lowered copy is also right
// in the original text. The cast is needed because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Splits at the first x of either case: "1280X960" gives 1280 and 960. In "1x2x3" the second part
// is "2x3", which ParseSide refuses.
bool ParseWindowSize(const std::string& text, int* width, int* height, std::string* why) {
    const size_t x = Lower(text).find('x');
    int w = 0, h = 0;
    // The npos test must come first: npos + 1 wraps to 0, and the whole text would then be read as
    // the height.
    if (x == std::string::npos || !ParseSide(text.substr(0, x), kMaxWindowSide, &w) ||
        !ParseSide(text.substr(x + 1), kMaxWindowSide, &h)) {
        if (why)
            *why = "\"" + text + "\" is not a window size: give WIDTHxHEIGHT in points, each from 1 to " +
                   std::to_string(kMaxWindowSide) + " (for example 1280x960)";
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

// Accepts an http or https base address and splits it into host and port. `why` may be null; on a
// refusal `address` is left as it was.
bool ParseServerAddress(const std::string& text, ServerAddress* address, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = "\"" + text + "\" is not a service address: " + reason;
        return false;
    };
    for (char c : text)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return refuse("it holds a blank or a control character");
    const std::string lower = Lower(text);
    int defaultPort = 0;
    size_t rest = 0;
    if (lower.rfind("http://", 0) == 0) {
        defaultPort = 80;
        rest = 7;
    } else if (lower.rfind("https://", 0) == 0) {
        defaultPort = 443;
        rest = 8;
    } else {
        return refuse("it must start with http:// or https://");
    }
    if (text.find_first_of("?#") != std::string::npos)
        return refuse("the game adds its own query; give the base address only");
    const size_t slash = text.find('/', rest);
    const std::string authority =
        text.substr(rest, slash == std::string::npos ? std::string::npos : slash - rest);
    if (authority.find('@') != std::string::npos) return refuse("user details are not taken");
    std::string host, port;
    // An IPv6 address holds colons itself, so its port is looked for only after the bracket.
    // "[::1]:8080" gives host "::1", without brackets, and port "8080"; base keeps the brackets.
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return refuse("the IPv6 address has no closing ']'");
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return refuse("only a port may follow the IPv6 address");
            port = authority.substr(close + 2);
            if (port.empty()) return refuse("the port is empty");
        }
    } else {
        // With several colons the first one splits: "a:b:c" leaves the port "b:c", which the digit
        // check refuses.
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return refuse("the port is empty");
        }
    }
    if (host.empty()) return refuse("it names no host");
    int portNumber = defaultPort;
    // An absent port skips ParseSide, and portNumber keeps the scheme's default, 80 or 443.
    if (!port.empty() && !ParseSide(port, 65535, &portNumber))
        return refuse("the port must be from 1 to 65535");
    std::string base = text;
    while (base.size() > rest && base.back() == '/') base.pop_back();
    address->base = base;
    address->host = host;
    address->port = portNumber;
    return true;
}

// Most options are bound straight to the fields of `options`, so one that is not given keeps the
// value the caller put there.
GameOptionsOutcome ParseGameOptions(const std::vector<std::string>& args, GameOptions* options,
                                    std::ostream& out, std::ostream& err) {
    GameOptions& o = *options;
    CLI::App cli{
        "Torvane Tokens, a free-to-play five-reel, 50-line slot machine game.\n"
        "In a window when a display is available (F11: full screen; Escape: back), headless otherwise.",
        "torvane-tokens"};
    cli.footer("Settings: torvane.ini in the document folder ([section] then name = value) or --set\n"
               "section.name=value; --help-settings lists every setting with its built-in value.\n"
               "Without --server or a server setting the game serves its own server files on a free\n"
               "loopback port and plays online against them.");
    std::string window, server;
    auto* dataDir = cli.add_option(
        "--data-dir", o.dataDir,
        "The document folder: saves, torvane.ini, logs (default: $XDG_DATA_HOME/torvane-tokens, "
        "i.e. ~/.local/share/torvane-tokens)");
    cli.add_option("--assets", o.assets, "The folder of the game's assets (default: the installed ones)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--server", server,
                   "The cloud-file and time service's base address (http://HOST[:PORT]); nothing is "
                   "served locally then")
        ->check([](const std::string& text) {
            // Only tests the text; the parsed address is thrown away. CLI11 takes an empty string
            // as accepted and anything else as the error message.
            ServerAddress address;
            std::string why;
            return ParseServerAddress(text, &address, &why) ? std::string() : why;
        });
    auto* seed =
        cli.add_option("--seed", o.seed, "Seed of the game's random numbers (default: the clock)")
            ->check([](const std::string& text) {
                // Ten digits are enough for 4294967295 and keep stoull from throwing. "4294967296"
                // passes this test and fails the range test after it.
                const bool digits = !text.empty() && text.size() <= 10 &&
                                    text.find_first_not_of("0123456789") == std::string::npos;
                return digits && std::stoull(text) <= 4294967295ULL
                           ? std::string()
                           : "\"" + text + "\" is not a seed: give a whole number from 0 to 4294967295";
            });
    cli.add_option("--window", window, "The window's first size, WIDTHxHEIGHT points (default 1024x768)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            std::string why;
            return ParseWindowSize(text, &w, &h, &why) ? std::string() : why;
        });
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 switches)");
    cli.add_flag("--headless", o.headless, "Run without a window (the default when no display is set)");
    auto* script = cli.add_option("--script", o.script, "Play the commands of FILE headless, then end")
                       ->check(CLI::ExistingFile);
    auto* attract = cli.add_flag("--attract", o.attract,
                                 "The attract run: the whole game played headless by an automatic player, "
                                 "with a screenshot of each screen and summary.json")
                        ->excludes(script);
    cli.add_option("--spins", o.attractSpins, "The attract run's paid spins (default 200)")
        ->check(CLI::Range(1ULL, 100000000ULL))
        ->needs(attract);
    cli.add_option("--shots", o.attractShots,
                   "The attract run's folder for its screenshots and summary.json (default: attract/ in the "
                   "document folder)")
        ->needs(attract);
    cli.add_flag("--fast", o.attractFast,
                 "The attract run without drawing its frames: no screenshots, the summary still written")
        ->needs(attract);
    // The texts are only collected here; their section.name=value form is not checked at this
    // point.
    cli.add_option("--set", o.settings, "A setting, section.name=value (may be repeated)");
    cli.add_option("--scale", o.scale,
                   "Headless: pixels a design point, 1 (1024 x 768 frames, the default) or 2 (2048 x 1536, "
                   "drawn with the 2x art)")
        ->check(CLI::IsMember({1, 2}));
    cli.add_option("--frames", o.frames, "Headless without a script: the frames to run (default 600)")
        ->check(CLI::Range(1, 100000000));
    cli.add_option("--screenshot", o.screenshot,
                   "Headless without a script: the PNG written after the last frame (default: "
                   "torvane-tokens.png in the document folder)");
    cli.add_flag("--help-settings,--settings", o.listSettings,
                 "List every setting with its built-in value (secrets show \"(set)\")");

    // CLI11 skips argv[0] as the program's name, so without this entry the first real argument
    // would be lost. The pointers borrow from `args`, which outlives the parse.
    std::vector<const char*> argv = {"torvane-tokens"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    // The two help exceptions derive from ParseError, so their handlers must stand before it;
    // otherwise --help would end as an error with code 2.
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return {false, 0};
    } catch (const CLI::CallForAllHelp&) {
        out << cli.help("", CLI::AppFormatMode::All);
        return {false, 0};
    } catch (const CLI::ParseError& e) {
        err << "torvane-tokens: " << e.what() << "\nRun torvane-tokens --help for the options.\n";
        return {false, 2};
    }
    // An empty folder would silently mean the default one: the player's own save.
    if (dataDir->count() > 0 && o.dataDir.empty()) {
        err << "torvane-tokens: --data-dir: the document folder must not be empty\nRun torvane-tokens --help "
               "for "
               "the options.\n";
        return {false, 2};
    }
    if (o.listSettings) {
        PrintSettingsListing(out);
        return {false, 0};
    }
    // The check has already accepted the text, so the result is not looked at and no reason is
    // asked for. An absent option leaves its string empty and the default in place.
    if (!window.empty()) ParseWindowSize(window, &o.windowWidth, &o.windowHeight, nullptr);
    if (!server.empty()) ParseServerAddress(server, &o.server, nullptr);
    // 0 is a valid seed, so the value alone cannot tell whether --seed was given.
    o.seedSet = seed->count() > 0;
    if (!o.script.empty() || o.attract) o.headless = true;
    return {true, 0};
}

// The lines come from MobSettings::Describe(), so the list itself is not kept here.
// ParseGameOptions calls this without applying the collected --set values first.
void PrintSettingsListing(std::ostream& out) {
    out << "Settings (torvane.ini in the document folder, or --set section.name=value), with their built-in "
           "values:\n";
    for (const std::string& line : MobSettings::Describe()) out << "  " << line << "\n";
    out << "Unless --server or a server.file_service or server.time_service setting names a service, the "
           "game\n"
           "serves its own server files on a free loopback port and points those two settings and the\n"
           "host.probe_host and host.probe_port settings (unless set) at it.\n";
}
