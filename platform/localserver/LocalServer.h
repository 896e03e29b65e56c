#pragma once
// The local cloud file service and time service, as a library: serves one
// folder on a loopback port from background threads. torvane-server is a thin
// program around it; the game can serve its own files the same way.
//
//   GET /v1/files/query.json?key=K&where={"name":"F"}
//       {"response":{"files":[{"url":"http://HOST:PORT/files/F"}]}} when F is a
//       regular file directly in the folder, an empty "files" array when not,
//       401 for a wrong key.
//   GET /files/F      the file's bytes (404 when it is not such a file).
//   GET /time/now.asp?GK=G
//       "YYYY-MM-DD HH:MM:SS": this machine's local wall-clock time plus six
//       hours (the game subtracts six hours again), shifted by the time offset;
//       while the time reply file exists, its first line instead (tests of the
//       game's clock: a fixed date, a year ahead, a step back); 401 for a wrong
//       GUID.
//
// Files are opened once, by plain name, inside the folder opened at start and
// never through a symbolic link. An idle connection is closed after the
// keep-alive time, and a request must arrive whole within the request time
// from its first byte (a byte now and then does not keep it open). At the
// connection limit a newcomer closes the connection that has waited longest
// for a whole request; only when every connection is being answered is the
// newcomer answered 503 and closed at once. So neither idle nor trickling
// clients can hold the service up. A port that something already listens on
// is refused.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace tvserver {

struct ServeOptions {
    std::string host = "127.0.0.1";
    std::string key;   // the application key a file query must carry
    std::string guid;  // the GUID a time request must carry
    int delayMs = 0;   // waited before every reply (fault tests)
    // File names answered 500, in the query and the download; "time" fails the time service.
    std::set<std::string> fail;
    // When not empty, the body of every authorized file query's reply in place of the real one (fault
    // tests: a reply the game must survive, such as JSON nested a thousand deep).
    std::string queryReply;
    int readTimeoutMs = 2000;     // for each read of a request once it has begun
    int requestTimeoutMs = 5000;  // for the whole request, from its first byte
    int writeTimeoutMs = 5000;    // for each write of a reply
    int keepAliveMs = 2000;       // a connection with no request for this long is closed
    size_t maxConnections = 64;   // connections served at once; more are refused
    // Seconds added to the wall clock in the time reply (may be negative).
    long long timeOffsetSeconds = 0;
    // When not empty and the file exists, the time reply is its first line as it stands, read at
    // each request, so a test can step the service's clock while it runs.
    std::string timeReplyFile;
    // One line per request (keys and GUIDs are never in it); none: no log.
    std::function<void(const std::string&)> log;
};

class LocalServer {
public:
    LocalServer();
    ~LocalServer();  // stops first
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Serves the folder on options.host and `port` (0: a free port) from a
    // background thread; it answers as soon as this returns. False, with the
    // reason in `error`, when the folder cannot be opened, the port is taken or
    // this server already runs.
    bool Start(const std::string& folder, int port, const ServeOptions& options,
               std::string* error = nullptr);
    // The bound port, 0 when not running.
    int Port() const;
    // The real path of the folder served.
    std::string Folder() const;
    // Stops listening, ends open connections and joins every thread. Safe to
    // call when not running.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tvserver
