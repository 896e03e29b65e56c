// The command line of torvane-tokens: what it accepts, its help and its listing of the settings.
// Parsing only reads the words; main applies them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// A service address as --server takes it.
struct ServerAddress {
    std::string base;  // as given, without trailing '/'
    std::string host;  // without the brackets of an IPv6 literal
    int port = 0;      // as given, else 80 for http and 443 for https
};
struct GameOptions {
    std::string dataDir;   // the document folder; empty: the settings' or the XDG data home
    std::string assets;    // the asset folder; empty: the installed one, else the build's
    ServerAddress server;  // the cloud-file and time service; an empty base when not given
    bool seedSet = false;
    unsigned seed = 0;
    int windowWidth = 1024;
    int windowHeight = 768;
    bool fullscreen = false;
    bool headless = false;
    std::string script;                     // played headless, then the game ends
    bool attract = false;                   // the attract run, headless
    unsigned long long attractSpins = 200;  // its paid spins
    std::string attractShots;               // its screenshots and summary; empty: DOC/attract
    bool attractFast = false;               // its frames are not drawn (no screenshots)
    std::vector<std::string> settings;      // "section.name=value", in order
    int scale = 1;                          // headless: pixels a design point (2: 2048 x 1536 frames)
    int frames = 0;                         // headless without a script: frames to run (0: 600)
    std::string screenshot;                 // headless without a script: written after the last frame
    bool listSettings = false;
};

// What the command line asks: run the game, or end at once with `exitCode` (help and the settings
// listing end with 0, a mistake with 2 after a sentence saying what is wrong).
struct GameOptionsOutcome {
    bool run = false;
    int exitCode = 0;
};

// Reads the words after the program's name. Help goes to `out`, mistakes to `err`.
GameOptionsOutcome ParseGameOptions(const std::vector<std::string>& args, GameOptions* options,
                                    std::ostream& out, std::ostream& err);

// "WxH", each side from 1 to 16384 points; false with the reason otherwise.
bool ParseWindowSize(const std::string& text, int* width, int* height, std::string* why);

// An http:// or https:// address with a host, an optional port (1 to 65535) and path, and neither
// a query, a fragment, user details nor blanks. False with the reason otherwise.
bool ParseServerAddress(const std::string& text, ServerAddress* address, std::string* why);

// One line per setting with its built-in value ("section.name = value"; secrets show "(set)"),
// for --help-settings.
void PrintSettingsListing(std::ostream& out);
