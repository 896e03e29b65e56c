// torvane-server's own rules: keys, GUIDs, names served only from inside its
// root, one log line per request.

#include "tests/net/NetTestSupport.h"

#include "platform/localserver/LocalServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace nettest;

class Collector : public eng::Ref {
public:
    void OnResponse(CMobHttpClient*, CMobHttpResponse* response) {
        replies.emplace_back(response->getResponseCode(), response->getBodyText());
    }
    std::vector<std::pair<int, std::string>> replies;
};

class TorvaneServerTest : public NetFixture {};

TEST_F(TorvaneServerTest, AnswersOnlyForItsKeyAndGuidAndOnlyFromInsideItsRoot) {
    TempDir tmp;
    const fs::path root = tmp.path() / "root";
    WriteFile(root / "inside.txt", "inside");
    WriteFile(tmp.path() / "secret.txt", "outside");
    fs::create_symlink(tmp.path() / "secret.txt", root / "link.txt");
    ServerProcess server(root);
    ASSERT_TRUE(server.ok());
    const std::string base = server.base();
    auto query = [&](const std::string& key, const std::string& encodedWhere) {
        return base + "/v1/files/query.json?key=" + key + "&where=" + encodedWhere;
    };
    const std::string fileUrl = base + "/files/inside.txt";
    struct Case {
        std::string url;
        int code;
        std::string body;
    } cases[] = {
        {query(kKey, "%7B%22name%22%3A%22inside.txt%22%7D"), 200,
         "{\"response\":{\"files\":[{\"url\":\"" + fileUrl + "\"}]}}"},
        {query("wrong", "%7B%22name%22%3A%22inside.txt%22%7D"), 401, "unauthorized\n"},
        {query(kKey, "%7B%22name%22%3A%22..%2Fsecret.txt%22%7D"), 200, "{\"response\":{\"files\":[]}}"},
        {query(kKey, "%7B%22name%22%3A%22link.txt%22%7D"), 200, "{\"response\":{\"files\":[]}}"},
        {query(kKey, "not-json"), 400, "bad where\n"},
        {fileUrl, 200, "inside"},
        {base + "/files/..%2Fsecret.txt", 404, "not found\n"},
        {base + "/files/link.txt", 404, "not found\n"},
        {base + "/time/now.asp?GK=wrong", 401, "unauthorized\n"},
    };
    Collector* collector = new Collector();
    for (const Case& c : cases) {
        auto* request = new CMobHttpRequest();
        request->setUrl(c.url);
        request->setResponseCallback(collector, static_cast<SEL_HttpResponse>(&Collector::OnResponse));
        CMobHttpClient::getInstance()->send(request);
        request->release();
    }
    StepUntil([&] { return collector->replies.size() == std::size(cases); });
    ASSERT_EQ(collector->replies.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(collector->replies[i].first, cases[i].code) << cases[i].url;
        EXPECT_EQ(collector->replies[i].second, cases[i].body) << cases[i].url;
    }
    collector->release();

    // One line per request, and neither the key nor the GUID is written.
    server.stop();
    const std::string log = server.log();
    EXPECT_EQ(static_cast<size_t>(std::count(log.begin(), log.end(), '\n')), std::size(cases)) << log;
    EXPECT_EQ(log.find(kKey), std::string::npos);
    EXPECT_EQ(log.find(kGuid), std::string::npos);
}

// A file that is a regular file one moment and a link to a file outside the
// root the next is never served through the link: what is served is what was
// opened, and a link is never opened.
TEST(TorvaneServerRace, ALinkSwappedInIsNeverServed) {
    TempDir tmp;
    const fs::path root = tmp.path() / "root";
    const fs::path stage = tmp.path() / "stage";
    WriteFile(root / "x.txt", "inside");
    WriteFile(tmp.path() / "secret.txt", "outside");
    fs::create_directories(stage);
    ServerProcess server(root);
    ASSERT_TRUE(server.ok());

    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const std::string link = (stage / "link").string();
        const std::string file = (stage / "file").string();
        const std::string target = (root / "x.txt").string();
        const std::string secret = (tmp.path() / "secret.txt").string();
        while (!done) {
            symlink(secret.c_str(), link.c_str());
            rename(link.c_str(), target.c_str());
            const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0 && write(fd, "inside", 6) == 6) rename(file.c_str(), target.c_str());
            if (fd >= 0) close(fd);
        }
    });
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    int served = 0;
    int leaked = 0;
    for (int i = 0; i < 2000; ++i) {
        auto reply = client.Get("/files/x.txt");
        if (!reply || reply->status != 200) continue;
        ++served;
        if (reply->body != "inside") ++leaked;
    }
    done = true;
    swapper.join();
    EXPECT_EQ(leaked, 0) << "of " << served << " files served";
    EXPECT_GT(served, 0);
}

// A client socket connected to the server's port.
int ConnectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The server has closed this connection: its end reads as the end of the stream (or a reset).
bool ClosedByServer(int fd, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    char buf[256];
    while (poll(&p, 1, waitMs) == 1) {
        const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0) return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    return false;
}

// One request of a fresh client: its status, 0 when no answer came within two seconds.
int TimeRequest(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    auto reply = client.Get((std::string("/time/now.asp?GK=") + kGuid).c_str());
    return reply ? reply->status : 0;
}

// Two hundred clients that connect and say nothing do not keep the server from
// answering a newcomer's first request, nor stay connected: at the limit each
// newcomer closes the connection that has waited longest, and idle ones are
// closed after the keep-alive time anyway.
TEST(TorvaneServerLoad, IdleConnectionsDoNotStarveOtherClients) {
    TempDir root;
    ServerProcess server(root.path());
    ASSERT_TRUE(server.ok());
    std::vector<int> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(ConnectTo(server.port()));
        ASSERT_GE(idle.back(), 0);
    }
    // The first request of a newcomer is answered while the idle connections stay open on this side.
    EXPECT_EQ(TimeRequest(server.port()), 200);
    // Every idle connection has been closed by the server, within a guard far above its time-outs.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t closed = 0;
    for (int fd : idle) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(guard - std::chrono::steady_clock::now());
        if (ClosedByServer(fd, std::max<int>(0, static_cast<int>(left.count())))) ++closed;
        close(fd);
    }
    EXPECT_EQ(closed, idle.size());
}

// What arrives on a connection until the server closes it or `waitMs` pass.
std::string ReadUntilClosed(int fd, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::string text;
    char buf[512];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1) return text;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return text;
        text.append(buf, static_cast<size_t>(n));
    }
}

// A burst of clients the server takes all at once (it was stopped while they connected), at a limit
// of one connection: each newcomer closes the one before it, whether or not a thread has begun to
// serve that one, so the last, a request, is answered and every idle one is closed.
TEST(TorvaneServerLoad, ABurstAtTheLimitClosesConnectionsNoThreadServesYet) {
    TempDir root;
    ServerProcess server(root.path(), {"--max-connections", "1"});
    ASSERT_TRUE(server.ok());
    struct Stopped {
        pid_t pid;
        ~Stopped() { kill(pid, SIGCONT); }
    } stopped{server.pid()};
    ASSERT_EQ(kill(server.pid(), SIGSTOP), 0);
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(ConnectTo(server.port()));
        ASSERT_GE(idle.back(), 0);
    }
    const int newcomer = ConnectTo(server.port());
    ASSERT_GE(newcomer, 0);
    const std::string request =
        "GET /time/now.asp?GK=" + std::string(kGuid) + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(newcomer, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    ASSERT_EQ(kill(server.pid(), SIGCONT), 0);
    const std::string reply = ReadUntilClosed(newcomer, 30000);
    close(newcomer);
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 200") << reply;
    size_t closed = 0;
    for (int fd : idle) {
        if (ClosedByServer(fd, 30000)) ++closed;
        close(fd);
    }
    EXPECT_EQ(closed, idle.size());
}

// As many clients as the server takes at once send a request a byte every 300 ms, each byte well
// within the read time-out, and never finish it. Each is cut off once the request time (5 s) from
// its first byte has passed, and meanwhile a newcomer's first request is answered.
TEST(TorvaneServerLoad, TricklingClientsAreCutOffAndDoNotLockOthersOut) {
    TempDir root;
    ServerProcess server(root.path());  // 64 connections at once
    ASSERT_TRUE(server.ok());
    struct Trickler {
        int fd = -1;
        std::chrono::steady_clock::time_point first{};
        double closedAfterMs = -1;  // from its first byte; -1 while open
    };
    std::vector<Trickler> tricklers(64);
    const std::string request = "GET /time/now.asp?GK=" + std::string(kGuid) + " HTTP/1.1\r\nX-Pad: ";
    for (Trickler& t : tricklers) {
        t.fd = ConnectTo(server.port());
        ASSERT_GE(t.fd, 0);
        ASSERT_EQ(send(t.fd, "G", 1, MSG_NOSIGNAL), 1);
        t.first = std::chrono::steady_clock::now();
    }
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int> newcomer{-1};
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        newcomer = TimeRequest(server.port());
    });
    // At most 9 s, a byte from each open trickler every 300 ms.
    for (size_t sent = 1; std::chrono::steady_clock::now() - start < std::chrono::seconds(9); ++sent) {
        int open = 0;
        for (Trickler& t : tricklers) {
            if (t.closedAfterMs >= 0) continue;
            const char byte = sent < request.size() ? request[sent] : 'x';
            if (ClosedByServer(t.fd, 0) || send(t.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
                t.closedAfterMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t.first)
                        .count();
                continue;
            }
            ++open;
        }
        if (open == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    late.join();
    double longest = 0;
    int cut = 0;
    for (Trickler& t : tricklers) {
        if (t.closedAfterMs >= 0) ++cut;
        longest = std::max(longest, t.closedAfterMs);
        close(t.fd);
    }
    std::printf("64 trickling clients: %d cut off, the last %.0f ms after its first byte; a newcomer's "
                "request answered %d\n",
                cut, longest, newcomer.load());
    EXPECT_EQ(newcomer.load(), 200);
    EXPECT_EQ(cut, 64);
    // The request time, a read time-out's wait and a few of this loop's rounds at most.
    EXPECT_LT(longest, 5000.0 + 2000.0 + 1000.0);
}

// A second server on a port that one already listens on refuses to start (it
// used to share the port and answer every other request).
TEST(TorvaneServerStart, RefusesAPortThatIsTaken) {
    TempDir root;
    ServerProcess first(root.path());
    ASSERT_TRUE(first.ok());
    const std::string port = std::to_string(first.port());
    ServerProcess second(ServerProcess::Exactly{
        {"--root", root.path().string(), "--port", port, "--key", kKey, "--guid", kGuid}});
    ASSERT_FALSE(second.ok()) << second.firstLine();
    EXPECT_EQ(second.waitExit(), 1);
    EXPECT_NE(second.firstLine().find(port), std::string::npos) << second.firstLine();
    EXPECT_NE(second.firstLine().find("in use"), std::string::npos) << second.firstLine();
}

// Without --root the project's own server files are served, and the start-up
// line says which folder that is.
TEST(TorvaneServerStart, ServesTheProjectsServerFilesByDefault) {
    ServerProcess server(ServerProcess::Exactly{{"--port", "0", "--key", kKey, "--guid", kGuid}});
    ASSERT_TRUE(server.ok()) << server.firstLine();
    const std::string folder = fs::canonical(TORVANE_SOURCE_DIR "/server").string();
    EXPECT_NE(server.firstLine().find("serving " + folder), std::string::npos) << server.firstLine();
    httplib::Client client("127.0.0.1", server.port());
    auto reply = client.Get("/files/and_status.txt");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, ReadFile(folder + "/and_status.txt"));
}

// True when something accepts connections on the loopback port.
bool Accepts(int port) {
    const int fd = ConnectTo(port);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

// A test process that dies without cleaning up takes its server with it (a
// server left behind once held ctest's output open until its time-out).
TEST(ServerProcessLife, TheServerEndsWithTheTestProcessThatStartedIt) {
    TempDir root;
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ServerProcess server(root.path());
        const int started[2] = {server.ok() ? server.pid() : -1, server.port()};
        if (write(fds[1], started, sizeof started) != sizeof started) _exit(1);
        raise(SIGKILL);  // no destructor runs, as in a crash
    }
    close(fds[1]);
    int started[2] = {-1, 0};
    const ssize_t got = read(fds[0], started, sizeof started);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof started));
    ASSERT_GT(started[0], 0);
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = !Accepts(started[1]);
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!gone) kill(started[0], SIGKILL);  // the server this test started, left behind
    EXPECT_TRUE(gone);
}

// The request handling as a library: a folder served from background threads
// on a free port, a taken port refused with its reason, and a clean stop that
// does not wait for a delayed reply or an idle connection.
TEST(LocalServer, ServesAFolderInTheBackgroundAndStopsCleanly) {
    TempDir root;
    WriteFile(root.path() / "a.txt", "alpha");
    tvserver::ServeOptions options;
    options.key = kKey;
    options.guid = kGuid;
    std::mutex linesLock;
    std::vector<std::string> lines;
    options.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(linesLock);
        lines.push_back(line);
    };
    tvserver::LocalServer server;
    std::string error;
    ASSERT_TRUE(server.Start(root.str(), 0, options, &error)) << error;
    const int port = server.Port();
    ASSERT_GT(port, 0);
    EXPECT_EQ(server.Folder(), fs::canonical(root.path()).string());
    {
        httplib::Client client("127.0.0.1", port);
        auto reply = client.Get("/files/a.txt");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->body, "alpha");
    }
    tvserver::LocalServer second;
    EXPECT_FALSE(second.Start(root.str(), port, options, &error));
    EXPECT_NE(error.find("port " + std::to_string(port)), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_EQ(second.Port(), 0);
    server.Stop();
    EXPECT_EQ(server.Port(), 0);
    EXPECT_FALSE(Accepts(port));
    EXPECT_EQ(lines, std::vector<std::string>{"GET /files/a.txt 200"});

    // Serving again, with every reply delayed by a minute: stopping cuts the
    // delay short and closes a connection that sends nothing.
    options.delayMs = 60000;
    ASSERT_TRUE(server.Start(root.str(), 0, options, &error)) << error;
    const int idle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(server.Port()));
    ASSERT_EQ(connect(idle, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::thread waiting([port = server.Port()] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(120);
        client.Get("/files/a.txt");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    server.Stop();
    const auto took = std::chrono::steady_clock::now() - start;
    waiting.join();
    close(idle);
    EXPECT_LT(took, std::chrono::seconds(10));  // not the minute of the delay
}

}  // namespace
