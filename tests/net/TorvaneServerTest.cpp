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

}  // namespace
