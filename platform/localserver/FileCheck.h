#pragma once
// torvane-server --check: reads a folder of server files with the game's own
// line rules (serverlines) and reports every line the game would refuse,
// ignore or read differently from what its author likely meant.
//
// The files read: "and_status.txt" and "and_update.txt" (which the lobby asks
// for, so they must be there), support answers (a GUID such as
// 01234567-89AB-CDEF-0123-456789ABCDEF followed by ".txt") and package lists
// (names ending in "_packages.txt"), and every file those name: news pictures,
// data files and zip packages.

#include "platform/localserver/ServerLines.h"

#include <string>
#include <vector>

namespace servercheck {

enum class Severity {
    Warning,  // read, but likely not as meant
    Error,    // refused or ignored: the file must not ship like this
};

struct Finding {
    Severity severity = Severity::Error;
    std::string file;  // name inside the folder
    int line = 0;      // 0: the file as a whole
    std::string text;  // the line as written
    std::string reason;
};

struct Options {
    // The newest build of the game: a forced version above it sends every
    // player to an update that does not exist.
    int newestBuild = 0;
    // What the game takes from a server, as its settings say (the game's defaults here).
    long long maxTextBytes = serverlines::kDefaultTextKb * 1024LL;
    long long maxImageBytes = serverlines::kDefaultImageKb * 1024LL;
    int maxImageSide = serverlines::kDefaultImageSide;
};

struct Report {
    std::vector<std::string> filesRead;
    std::vector<Finding> findings;
    bool HasErrors() const;
};

Report CheckFolder(const std::string& folder, const Options& options);

// "error: and_status.txt:4: sale,5: REASON", one line per finding, then a
// summary line.
std::string FormatReport(const Report& report);

}  // namespace servercheck
