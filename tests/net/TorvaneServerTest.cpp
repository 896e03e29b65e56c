// torvane-server's own rules: keys, GUIDs, names served only from inside its
// root, one log line per request.

#include "tests/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// True when something accepts connections on the loopback port.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return connected;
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

}  // namespace
