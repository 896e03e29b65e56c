// torvane-server: the local cloud file service and time service (LocalServer)
// as a program. It serves --root, by default the project's server/ folder, and
// writes one line per request; keys and GUIDs are never written.

#include "platform/localserver/FileCheck.h"
#include "platform/localserver/LocalServer.h"

// The game's compiled-in service settings, so both agree by default.
#include "../../data/server/ServerSettings.h"
// The game's build number, as the desktop host gives it.
#include "../../platform/host/BuildDate.h"

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace {

// Held for a whole line, because LogLine runs both in main and, through opt.log, wherever the
// server logs a request; without it two lines could be flushed or ordered unpredictably.
std::mutex g_logLock;

void LogLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_logLock);
    std::fprintf(stdout, "%s\n", line.c_str());
    // Stdout is fully buffered when it goes to a pipe or a file, so without the flush a reader
    // waiting for the listening line could wait for a long time.
    std::fflush(stdout);
}

}  // namespace

// Parses the options, then either checks a folder and ends, or starts the server and sleeps until
// a signal. Returns 0 after a normal stop and 1 when a check finds errors, the canned reply has no
// bytes or the server does not start.
int main(int argc, char** argv) {
    const std::string defaultRoot = TORVANE_SOURCE_DIR "/server";
    // Stays empty unless --root is given, which is how the default folder is recognised after
    // parsing.
    std::string root;
    int port = ServerSettingDefaults::kPort;
    tvserver::ServeOptions opt;
    opt.host = ServerSettingDefaults::kHost;
    opt.key = ServerSettingDefaults::kAppKey;
    opt.guid = ServerSettingDefaults::kTimeGuid;
    // These four take their defaults from ServeOptions before the options are declared, since
    // capture_default_str copies the value held at that moment into the help text. They are copied
    // back into opt after parsing.
    int keepAliveMs = opt.keepAliveMs;
    int readTimeoutMs = opt.readTimeoutMs;
    int requestTimeoutMs = opt.requestTimeoutMs;
    int maxConnections = static_cast<int>(opt.maxConnections);

    CLI::App app{"Local cloud file service and time service for Torvane Tokens"};
    app.add_option("--root", root,
                   "Folder whose files are served (default: the project's " + defaultRoot + ")")
        ->check(CLI::ExistingDirectory);
    app.add_option("--host", opt.host, "Address to listen on")->capture_default_str();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one and prints it")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    // The default is described in words and not captured, so --help does not print the key; the
    // GUID below is treated the same way.
    app.add_option("--key", opt.key, "Application key the file query must carry (default: the game's)");
    app.add_option("--guid", opt.guid, "GUID the time service request must carry (default: the game's)");
    app.add_option("--delay-ms", opt.delayMs, "Wait this long before every reply")
        ->check(CLI::Range(0, 600000));
    app.add_option("--fail", opt.fail,
                   "Answer 500 to the query and the download of this file name (repeatable); "
                   "the name \"time\" fails the time service");
    // The limits do not fit in 32 bits, hence the LL. With 31536000 seconds to a year they allow
    // about 126 years back and 1268 ahead.
    app.add_option("--time-offset", opt.timeOffsetSeconds,
                   "Shift the time service's clock by this many seconds (negative: back), e.g. 31536000 "
                   "for a year ahead")
        ->check(CLI::Range(-4000000000LL, 40000000000LL));
    // Has no ExistingFile check, because the file may be created or removed while the server runs.
    app.add_option("--time-file", opt.timeReplyFile,
                   "While this file exists, the time service answers its first line as it stands "
                   "(read at each request, so a test can step the clock)");
    std::string queryReplyFile;
    app.add_option("--query-reply", queryReplyFile,
                   "Answer every file query with this file's bytes in place of the real reply (fault tests)")
        ->check(CLI::ExistingFile);
    app.add_option("--keep-alive-ms", keepAliveMs, "Close a connection that sends no request for this long")
        ->capture_default_str()
        ->check(CLI::Range(1, 600000));
    app.add_option("--read-timeout-ms", readTimeoutMs,
                   "Give up on a request that stops arriving for this long")
        ->capture_default_str()
        ->check(CLI::Range(1, 600000));
    app.add_option("--request-timeout-ms", requestTimeoutMs,
                   "Give up on a request that has not arrived whole this long after its first byte")
        ->capture_default_str()
        ->check(CLI::Range(1, 600000));
    app.add_option("--max-connections", maxConnections,
                   "Connections served at once; a newcomer closes the one waiting longest for a request, "
                   "and is answered 503 only when all are being answered")
        ->capture_default_str()
        ->check(CLI::Range(1, 4096));
    std::string checkDir;
    app.add_option("--check", checkDir,
                   "Read every server file in this folder with the game's line rules, print each line the "
                   "game would refuse, ignore or read differently, and end: 1 when anything is refused")
        ->check(CLI::ExistingDirectory);
    // __DATE__ is the day this source file was compiled, so the default moves only when this file
    // is rebuilt. atoi gives 0 for text that does not start with a number.
    const int thisBuild = std::atoi(host::BuildDate(__DATE__).c_str());
    int newestBuild = thisBuild;
    app.add_option("--newest-build", newestBuild,
                   "With --check: the newest build of the game; a forced version above it is refused "
                   "(default: this build's, " +
                       std::to_string(thisBuild) + ")");
    // Returns from main on --help or a rejected value, so the code below sees only values within
    // the declared ranges.
    CLI11_PARSE(app, argc, argv);
    // Runs before any server setup, so no port is opened and the serving options have no effect.
    // Findings that are not errors are printed but still give exit code 0.
    if (!checkDir.empty()) {
        servercheck::Options options;
        options.newestBuild = newestBuild;
        const servercheck::Report report = servercheck::CheckFolder(checkDir, options);
        std::fputs(servercheck::FormatReport(report).c_str(), stdout);
        return report.HasErrors() ? 1 : 0;
    }
    // Read once here, so later edits to the file change nothing. A stream that failed to open also
    // yields no bytes, so one emptiness test covers both cases.
    if (!queryReplyFile.empty()) {
        std::ifstream in(queryReplyFile, std::ios::binary);
        opt.queryReply.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (opt.queryReply.empty()) {
            std::fprintf(stderr, "torvane-server: %s is empty or cannot be read\n", queryReplyFile.c_str());
            return 1;
        }
    }
    opt.keepAliveMs = keepAliveMs;
    opt.readTimeoutMs = readTimeoutMs;
    opt.requestTimeoutMs = requestTimeoutMs;
    // The range check of 1 to 4096 keeps a negative number from turning into a huge size_t.
    opt.maxConnections = static_cast<size_t>(maxConnections);
    opt.log = LogLine;
    // Noted before root is overwritten, for the listening line below. The default folder has not
    // passed the ExistingDirectory check, which applies only to a value given on the command line.
    const bool byDefault = root.empty();
    if (byDefault) root = defaultRoot;

    // SIGINT and SIGTERM end the server cleanly: they stay blocked in every
    // thread (the server's threads inherit the mask) and main waits for them.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    // Must come before Start: a thread created earlier would leave the signals unblocked, and
    // their default action would end the process without reaching Stop.
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);

    tvserver::LocalServer server;
    std::string error;
    if (!server.Start(root, port, opt, &error)) {
        std::fprintf(stderr, "torvane-server: %s\n", error.c_str());
        return 1;
    }
    // Asks the server for its port, since the requested one may be 0.
    LogLine("torvane-server listening on http://" + opt.host + ":" + std::to_string(server.Port()) +
            " serving " + server.Folder() +
            (byDefault ? " (the project's server files; --root serves another folder)" : ""));

    int sig = 0;
    // A signal that arrived during Start is still pending, so it is taken here at once and not
    // lost. Either signal leads to the same stop.
    sigwait(&sigs, &sig);
    server.Stop();
    return 0;
}
