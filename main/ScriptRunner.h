// Plays the real game from a script of commands, one a line, for tests, QA and support:
//
//   frames N              run N frames
//   wait SECONDS          run frames for that much game time
//   tap X Y               press and release at a design point (1024 x 768, origin top left)
//   press X Y, move X Y, release X Y, drag X0 Y0 X1 Y1
//   back                  the back key
//   key KEY               a key pressed and let go (space, enter or a letter): a press of the button
//                         that declares it, as the window delivers it; keydown KEY and keyup KEY
//                         hold it down and let it go
//   background, foreground
//   shot PATH             a screenshot of the latest frame (PNG)
//   stops S1 S2 S3 S4 S5  the next spin stops there (one stop per reel, each on its strip); the
//                         special decks do not replace them, and the spin after plays at random
//   set NAME VALUE        a global of the player state, by name (integer or flag)
//   until CLASS [STATE] [SECONDS]   run frames until the running screen is of that class (and in
//                         that state, or in any of a list "8,19"); at most SECONDS of game time (60
//                         by default)
//   state                 one JSON line of the game's state on the output
//   meters                one JSON line of the machine's money meters (g_dwGameStats) on the output
//
// '#' starts a comment. A command that cannot be done prints "script:LINE: what went wrong" on the
// error stream and stops the script with status 1.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace drv {
class Driver;
}

class CScriptRunner {
public:
    CScriptRunner(drv::Driver& driver, std::ostream& out, std::ostream& err);

    // Runs every line; 0 when all were done, 1 at the first that could not be.
    int Run(std::istream& script);
    // Reads every line as Run does, with the same messages, but drives nothing: the commands
    // and their arguments are only checked (the driver need not be started; a global that
    // `set` names is put back; `stops` without the machine's reels checks only the numbers).
    int Check(std::istream& script);
    // Runs one line (1-based number for messages); false when it could not be done.
    bool RunLine(const std::string& line, int number);

    // The JSON line of the `state` command.
    static std::string StateJson(unsigned frame);
    // The JSON line of the `meters` command: start balance, credits in by source, out by sink,
    // spins, the pending win, the balance and whether it equals start + in - out.
    static std::string MetersJson();

private:
    bool Fail(int number, const std::string& what);
    bool RunCommand(const std::vector<std::string>& words, int number);
    bool Point(const std::vector<std::string>& words, std::size_t first, int number, float* x, float* y);
    bool Until(const std::vector<std::string>& words, int number);
    bool Stops(const std::vector<std::string>& words, int number);
    bool Set(const std::vector<std::string>& words, int number);

    drv::Driver& m_driver;
    std::ostream& m_out;
    std::ostream& m_err;
    // Set by Check: every command handler returns after reading its arguments, before it drives
    // the game.
    bool m_bCheckOnly = false;
};

// Splits a script line into words; a '#' outside a word starts a comment.
std::vector<std::string> MobScriptWords(const std::string& line);
