#include "platform/localserver/LocalServer.h"

#include "platform/localserver/ServeRules.h"

#include <httplib.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tvserver {

namespace {

// Set while the accept thread hands a connection over the limit to the
// server: it is refused instead of served.
thread_local bool t_refuseConnection = false;

// The connections admitted and not yet ended, known to the accept thread so that at the limit it can
// close the one that has waited longest for a request. A connection is known from the moment it is
// admitted, before any thread has begun to serve it (on a busy machine that may take a while).
class ConnectionTable {
public:
    struct Connection {
        socket_t sock = INVALID_SOCKET;               // set once a thread serves it
        std::chrono::steady_clock::time_point since;  // waiting for (or receiving) a request since
        bool serving = false;                         // a request has arrived and is being answered
        bool evicted = false;                         // closed for a newcomer
    };

    // On the accept thread: a connection admitted, waiting for a request from now.
    Connection* Admit() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_connections.push_back({INVALID_SOCKET, std::chrono::steady_clock::now()});
        return &m_connections.back();
    }
    // The thread that serves `c` begins, on `sock`; false when `c` was closed for a newcomer meanwhile.
    bool Start(Connection* c, socket_t sock) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (c->evicted) return false;
        c->sock = sock;
        return true;
    }
    void SetServing(Connection* c, bool serving) {
        std::lock_guard<std::mutex> lock(m_lock);
        c->serving = serving;
        if (!serving) c->since = std::chrono::steady_clock::now();
    }
    // Before its socket is closed, so that an eviction never reaches a socket number used again.
    void End(Connection* c) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_connections.remove_if([c](const Connection& known) { return &known == c; });
    }
    // Closes the connection that has waited longest without a whole request (an idle or trickling
    // client, or one no thread serves yet); false when every connection is being answered. A served
    // one's thread sees its socket end, one not yet served is closed when its thread begins; either
    // frees its place.
    bool EvictOldestWaiting() {
        std::lock_guard<std::mutex> lock(m_lock);
        Connection* oldest = nullptr;
        for (Connection& c : m_connections)
            if (!c.serving && !c.evicted && (!oldest || c.since < oldest->since)) oldest = &c;
        if (!oldest) return false;
        oldest->evicted = true;
        if (oldest->sock != INVALID_SOCKET) shutdown(oldest->sock, SHUT_RDWR);
        return true;
    }

private:
    std::mutex m_lock;
    std::list<Connection> m_connections;  // stable addresses
};

// The record of the connection the current thread serves, handed to it with its task.
thread_local ConnectionTable::Connection* t_admitted = nullptr;

// Runs each accepted connection on a thread of its own, up to a limit of
// connections at once; threads are made when needed and kept. A connection
// over the limit is refused at once on the accept thread, so it neither waits
// in a queue nor makes others wait.
class ConnectionPool : public httplib::TaskQueue {
public:
    // At the limit, the table is asked to close a connection that is only waiting for a request;
    // when it does, the new connection is served (the closed one frees its place at once).
    ConnectionPool(size_t limit, ConnectionTable& table, std::function<void()> evicted)
        : m_limit(limit > 0 ? limit : 1), m_table(table), m_evicted(std::move(evicted)) {}

    void enqueue(std::function<void()> fn) override {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            bool admit = !m_shutdown && m_inFlight < m_limit;
            if (!admit && !m_shutdown) {
                lock.unlock();
                const bool evicted = m_table.EvictOldestWaiting();
                if (evicted && m_evicted) m_evicted();
                lock.lock();
                admit = evicted && !m_shutdown;
            }
            if (admit) {
                ++m_inFlight;
                m_jobs.push_back([connection = m_table.Admit(), fn = std::move(fn)] {
                    t_admitted = connection;
                    fn();
                    t_admitted = nullptr;
                });
                if (m_idle < m_jobs.size()) m_threads.emplace_back([this] { Work(); });
                m_wake.notify_one();
                return;
            }
        }
        t_refuseConnection = true;
        fn();
        t_refuseConnection = false;
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_shutdown = true;
        }
        m_wake.notify_all();
        // Joined without the lock, because the workers need it to finish; m_threads no longer
        // changes, since enqueue starts no thread once m_shutdown is set.
        for (std::thread& t : m_threads) t.join();
        m_threads.clear();
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return m_shutdown || !m_jobs.empty(); });
            --m_idle;
            // Jobs queued before the shutdown are still run, so their sockets get closed.
            if (m_jobs.empty()) return;  // shut down with nothing left to run
            std::function<void()> fn = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            fn();
            lock.lock();
            // Counted down only after the job ends, so m_inFlight covers both queued and running
            // connections.
            --m_inFlight;
        }
    }

    const size_t m_limit;
    ConnectionTable& m_table;
    const std::function<void()> m_evicted;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_inFlight = 0;
    size_t m_idle = 0;
    bool m_shutdown = false;
};

// Waits until the socket can be read (or written), at most `ms`.
bool WaitFor(int sock, short events, int ms) {
    pollfd p{sock, events, 0};
    for (;;) {
        const int n = poll(&p, 1, ms);
        if (n < 0 && errno == EINTR) continue;
        // An error or hang-up on the socket also counts as ready; the recv or send that follows
        // reports it.
        return n > 0;
    }
}

void AddressOf(int sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    auto* sa = reinterpret_cast<sockaddr*>(&addr);
    if ((peer ? getpeername(sock, sa, &len) : getsockname(sock, sa, &len)) != 0) return;
    char text[INET6_ADDRSTRLEN] = "";
    if (addr.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        port = ntohs(in6->sin6_port);
    }
    ip = text;
}

// One connection's socket with read and write time-outs, read through a
// small buffer (the request line and headers are read byte by byte).
class SocketStream : public httplib::Stream {
public:
    SocketStream(int sock, int readMs, int writeMs) : m_sock(sock), m_readMs(readMs), m_writeMs(writeMs) {}

    bool is_readable() const override { return m_pos < m_len || WaitFor(m_sock, POLLIN, ReadWaitMs()); }
    bool is_writable() const override { return WaitFor(m_sock, POLLOUT, m_writeMs); }

    ssize_t read(char* ptr, size_t size) override {
        if (m_pos == m_len) {
            const int wait = ReadWaitMs();
            if (wait <= 0 || !WaitFor(m_sock, POLLIN, wait)) return -1;
            ssize_t n;
            do {
                n = recv(m_sock, m_buf, sizeof m_buf, 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            m_pos = 0;
            m_len = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, m_len - m_pos);
        std::memcpy(ptr, m_buf + m_pos, n);
        m_pos += n;
        return static_cast<ssize_t>(n);
    }

    using httplib::Stream::write;
    ssize_t write(const char* ptr, size_t size) override {
        if (!WaitFor(m_sock, POLLOUT, m_writeMs)) return -1;
        ssize_t n;
        do {
            // May send fewer bytes than asked. MSG_NOSIGNAL turns a closed peer into an error
            // instead of a SIGPIPE that would by default end the process.
            n = send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(m_sock, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(m_sock, false, ip, port);
    }
    socket_t socket() const override { return m_sock; }

    // Waits up to `ms` for the next request of a kept-alive connection, giving
    // up early when the server stops.
    bool WaitForRequest(int ms, const std::atomic<socket_t>& listening) const {
        // The start of the next request may have come in with the last one.
        if (m_pos < m_len) return true;
        // Waits in slices of at most 100 ms to notice a stop: 250 ms becomes 100, 100 and 50. The
        // first request of a connection is waited for in the same way.
        for (int waited = 0; waited < ms; waited += 100) {
            if (listening == INVALID_SOCKET) return false;
            if (WaitFor(m_sock, POLLIN, std::min(100, ms - waited))) return true;
        }
        return false;
    }

    // From now on a read gives up at `ms` from now: a request must arrive whole
    // by then, however its bytes trickle in.
    void StartRequestDeadline(int ms) {
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        m_hasDeadline = true;
    }

private:
    // The wait for the next bytes: the read time-out, cut to what is left of the request's deadline.
    int ReadWaitMs() const {
        if (!m_hasDeadline) return m_readMs;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(0, std::min<long long>(m_readMs, left.count())));
    }

    const int m_sock;
    const int m_readMs;
    const int m_writeMs;
    char m_buf[4096];
    size_t m_pos = 0;
    size_t m_len = 0;
    std::chrono::steady_clock::time_point m_deadline{};
    bool m_hasDeadline = false;
};

// httplib's server with the connection handling of this service: the
// time-outs above, and connections over the limit refused with a 503.
class LimitedServer : public httplib::Server {
public:
    LimitedServer(const ServeOptions& options) : m_options(options) {
        new_task_queue = [this, limit = options.maxConnections] {
            return new ConnectionPool(limit, m_connections, [this] {
                if (m_options.log)
                    m_options.log("busy: the connection waiting longest for a request is closed");
            });
        };
        // A request whose head has arrived is being served: its connection is no longer one to close
        // for a newcomer.
        set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            if (t_admitted) m_connections.SetServing(t_admitted, true);
            return HandlerResponse::Unhandled;
        });
        set_read_timeout(options.readTimeoutMs / 1000, (options.readTimeoutMs % 1000) * 1000);
        set_write_timeout(options.writeTimeoutMs / 1000, (options.writeTimeoutMs % 1000) * 1000);
        set_tcp_nodelay(true);
        // SO_REUSEADDR only: no SO_REUSEPORT, so a second server cannot share a port.
        set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
    }

    // A longer queue of connections waiting to be accepted than httplib's five,
    // so that a burst of clients is refused or served at once rather than left
    // to the kernel's retries for seconds. Called once bound.
    void WidenBacklog() { ::listen(svr_sock_.load(), SOMAXCONN); }

private:
    bool process_and_close_socket(socket_t sock) override {
        if (t_refuseConnection) {
            static const char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
            (void)!send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            Close(sock);
            if (m_options.log) m_options.log("busy: connection refused");
            return false;
        }
        ConnectionTable::Connection* connection = t_admitted;
        if (!m_connections.Start(connection, sock)) {  // closed for a newcomer before it was served
            m_connections.End(connection);
            Close(sock);
            return false;
        }
        SocketStream stream(sock, m_options.readTimeoutMs, m_options.writeTimeoutMs);
        static const std::function<void(httplib::Request&)> kNoSetup;
        bool ok = false;
        for (size_t left = keep_alive_max_count_; left > 0; --left) {
            if (!stream.WaitForRequest(m_options.keepAliveMs, svr_sock_)) break;
            stream.StartRequestDeadline(m_options.requestTimeoutMs);
            bool closed = false;
            ok = process_request(stream, left == 1, closed, kNoSetup);
            m_connections.SetServing(connection, false);
            if (!ok || closed) break;
        }
        m_connections.End(connection);
        Close(sock);
        return ok;
    }

    static void Close(socket_t sock) {
        shutdown(sock, SHUT_RDWR);
        close(sock);
    }

    const ServeOptions& m_options;
    ConnectionTable m_connections;
};

// The name asked for in a where value such as {"name":"and_status.txt"}, or
// nothing when the value is not such an object.
std::optional<std::string> NameFromWhere(const std::string& where) {
    rapidjson::Document doc;
    doc.Parse(where.c_str(), where.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    const rapidjson::Value& object = doc;
    auto it = object.FindMember("name");
    if (it == object.MemberEnd() || !it->value.IsString()) return std::nullopt;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::string QueryReply(const std::string& fileUrl) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("response");
    w.StartObject();
    w.Key("files");
    w.StartArray();
    // No file still gives a well-formed reply, {"response":{"files":[]}}; otherwise the array
    // holds one object with the url.
    if (!fileUrl.empty()) {
        w.StartObject();
        w.Key("url");
        w.String(fileUrl.c_str(), static_cast<rapidjson::SizeType>(fileUrl.size()));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

// The whole content of an open file; false on a read error.
bool ReadAll(int fd, std::string& out) {
    char buf[16384];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

const char* ContentType(const std::string& name) {
    // Case counts: "a.PNG" falls through to application/octet-stream.
    auto ends = [&](const char* ext) {
        const size_t len = std::strlen(ext);
        return name.size() >= len && name.compare(name.size() - len, len, ext) == 0;
    };
    if (ends(".txt")) return "text/plain";
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".json")) return "application/json";
    if (ends(".zip")) return "application/zip";
    return "application/octet-stream";
}

}  // namespace

struct LocalServer::Impl {
    ServeOptions options;
    int rootFd = -1;
    std::string folder;
    std::unique_ptr<LimitedServer> server;
    // Must be joined before Impl is destroyed, as destroying a joinable std::thread ends the
    // process; Stop sees to it.
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    int port = 0;
    // Wakes replies that are being delayed when the server stops.
    std::mutex stopLock;
    std::condition_variable stopWake;
    bool stopping = false;

    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }
    // The reply delay of fault tests; cut short by Stop.
    void Pause() {
        if (options.delayMs <= 0) return;
        std::unique_lock<std::mutex> lock(stopLock);
        stopWake.wait_for(lock, std::chrono::milliseconds(options.delayMs), [this] { return stopping; });
    }
    bool Failing(const std::string& name) const { return options.fail.count(name) != 0; }
    // The time service's reply: the reply file's first line while it exists, else the shifted clock.
    std::string TimeText() const {
        if (!options.timeReplyFile.empty()) {
            std::ifstream in(options.timeReplyFile);
            std::string line;
            if (in && std::getline(in, line)) return line;
        }
        return TimeReply(std::time(nullptr) + static_cast<std::time_t>(options.timeOffsetSeconds));
    }
    void Route();
};

void LocalServer::Impl::Route() {
    server->Get("/v1/files/query.json", [this](const httplib::Request& req, httplib::Response& res) {
        Pause();
        std::string note;
        res.status = 200;
        if (req.get_param_value("key") != options.key) {
            res.status = 401;
            res.set_content("unauthorized\n", "text/plain");
            note = "wrong key";
        } else if (auto name = NameFromWhere(req.get_param_value("where")); !name) {
            res.status = 400;
            res.set_content("bad where\n", "text/plain");
            note = "bad where";
        } else if (Failing(*name)) {
            res.status = 500;
            res.set_content("failing on purpose\n", "text/plain");
            note = "name=" + Printable(*name) + " (failing)";
        } else if (!options.queryReply.empty()) {
            res.set_content(options.queryReply, "application/json");
            note = "name=" + Printable(*name) + " (the reply given)";
        } else {
            std::string url;
            if (const int fd = OpenInRoot(rootFd, *name); fd >= 0) {
                close(fd);
                std::string hostPort = req.get_header_value("Host");
                if (hostPort.empty() || !IsPlainHostHeader(hostPort))
                    hostPort = options.host + ":" + std::to_string(port);
                url = "http://" + hostPort + "/files/" + PercentEncode(*name);
            }
            res.set_content(QueryReply(url), "application/json");
            note = "name=" + Printable(*name) + (url.empty() ? " (none)" : "");
        }
        Log("GET /v1/files/query.json " + note + " " + std::to_string(res.status));
    });

    server->Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        Pause();
        const std::string name = req.matches[1];
        std::string body;
        res.status = 200;
        if (name.find('\0') != std::string::npos) {
            // No file name holds a NUL: a request for one is malformed.
            res.status = 400;
            res.set_content("bad request\n", "text/plain");
        } else if (Failing(name)) {
            res.status = 500;
            res.set_content("failing on purpose\n", "text/plain");
        } else if (const int fd = OpenInRoot(rootFd, name); fd >= 0) {
            const bool read = ReadAll(fd, body);
            close(fd);
            if (read) {
                res.set_content(body, ContentType(name));
            } else {
                res.status = 500;
                res.set_content("cannot read\n", "text/plain");
            }
        } else {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
        }
        Log("GET /files/" + Printable(name) + " " + std::to_string(res.status));
    });

    server->Get("/time/now.asp", [this](const httplib::Request& req, httplib::Response& res) {
        Pause();
        res.status = 200;
        if (req.get_param_value("GK") != options.guid) {
            res.status = 401;
            res.set_content("unauthorized\n", "text/plain");
        } else if (Failing("time")) {
            res.status = 500;
            res.set_content("failing on purpose\n", "text/plain");
        } else {
            res.set_content(TimeText(), "text/plain");
        }
        Log("GET /time/now.asp " + std::to_string(res.status));
    });

    // Anything else: one log line and a 404. Refusals without a text get one.
    server->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.matches.empty() && res.status == 404) Log(req.method + " " + Printable(req.path) + " 404");
        if (!res.body.empty()) return;
        if (res.status == 404) res.set_content("not found\n", "text/plain");
        if (res.status == 400) res.set_content("bad request\n", "text/plain");
        if (res.status == 414) res.set_content("request too long\n", "text/plain");
    });
}

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() {
    Stop();
}

bool LocalServer::Start(const std::string& folder, int port, const ServeOptions& options,
                        std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Stop();
        return false;
    };
    if (m_impl) return fail("already serving " + m_impl->folder);
    if (port < 0 || port > 65535) return fail("no such port: " + std::to_string(port));
    // From here on a failure goes through fail and Stop, which closes the folder and drops the
    // half-built Impl, so Start can be tried again.
    m_impl = std::make_unique<Impl>();
    Impl& impl = *m_impl;
    impl.options = options;
    impl.rootFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (impl.rootFd < 0) return fail("cannot open the folder " + folder + ": " + std::strerror(errno));
    char real[PATH_MAX];
    // realpath failing is no reason to give up, as requests use rootFd and not this path.
    impl.folder = realpath(folder.c_str(), real) ? real : folder;

    impl.server = std::make_unique<LimitedServer>(impl.options);
    impl.Route();
    const std::string& host = impl.options.host;
    // Cleared so that an error left from earlier is not reported as the reason the bind failed.
    errno = 0;
    if (port == 0) {
        impl.port = impl.server->bind_to_any_port(host);
    } else {
        impl.port = impl.server->bind_to_port(host, port) ? port : -1;
    }
    if (impl.port <= 0) {
        const int why = errno;
        impl.port = 0;
        const std::string where = port ? "port " + std::to_string(port) + " on " + host : host;
        return fail(why == EADDRINUSE
                        ? where + " is in use (is another server running there?)"
                        : "cannot listen on " + where + (why ? ": " + std::string(std::strerror(why)) : ""));
    }
    impl.server->WidenBacklog();
    LimitedServer* server = impl.server.get();
    std::atomic<bool>* ended = &impl.listenEnded;
    // The thread uses plain pointers into Impl; they stay valid because Stop joins it before
    // m_impl is reset.
    impl.thread = std::thread([server, ended] {
        server->listen_after_bind();
        *ended = true;
    });
    // Connections are queued by the kernel from the bind on; stopping is only
    // safe once the accept loop runs.
    while (!server->is_running() && !impl.listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait also ends on listenEnded, since a server that stopped at once might never be seen
    // running.
    if (impl.listenEnded) return fail("the server stopped as it started");
    return true;
}

int LocalServer::Port() const {
    return m_impl ? m_impl->port : 0;
}

std::string LocalServer::Folder() const {
    return m_impl ? m_impl->folder : std::string();
}

void LocalServer::Stop() {
    if (!m_impl) return;
    Impl& impl = *m_impl;
    {
        std::lock_guard<std::mutex> lock(impl.stopLock);
        // Set under the lock, so a reply just entering Pause cannot miss it; otherwise the join
        // below would wait out the delays.
        impl.stopping = true;
    }
    impl.stopWake.notify_all();
    // Not joinable when Start failed before the thread began; then there is nothing to stop.
    if (impl.thread.joinable()) {
        impl.server->stop();
        impl.thread.join();
    }
    // Closed only after the join, when no handler can still be opening files through it.
    if (impl.rootFd >= 0) close(impl.rootFd);
    m_impl.reset();
}

}  // namespace tvserver
