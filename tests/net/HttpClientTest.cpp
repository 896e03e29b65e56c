// The HTTP client and the download layer over loopback against torvane-server.

#include "tests/net/NetTestSupport.h"

#include "data/net/CMobHttpClient.h"
#include "data/net/CMobNetDownload.h"

#include <gtest/gtest.h>

namespace {

using namespace nettest;

// Records each response with the frame it arrived on.
class Receiver : public eng::Ref {
public:
    struct Got {
        unsigned frame;
        std::string url;
        int code;
        std::string body;
    };
    // Values are stored rather than the response pointer, so the checks can run long after
    // delivery. The frame number lets a test see how deliveries are spread over frames.
    void OnResponse(CMobHttpClient*, CMobHttpResponse* response) {
        got.push_back({eng::Director::instance().getTotalFrames(), response->getHttpRequest()->getUrl(),
                       response->getResponseCode(), response->getBodyText()});
    }
    // The user value tells which download ended, because completions need not come in the order
    // the downloads were started.
    void OnComplete(bool success, CMobHttpResponse* response) {
        completions.push_back({success, response->getHttpRequest()->getFilePath(), response->getBodyText(),
                               response->getHttpRequest()->getUserValue()});
    }
    struct Completion {
        bool success;
        std::string path;
        std::string body;
        int userValue;
    };
    std::vector<Got> got;
    std::vector<Completion> completions;
};

class HttpClientTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        WriteFile(m_root.path() / "one.txt", "first file\n");
        WriteFile(m_root.path() / "two.txt", "second file\n");
        WriteFile(m_root.path() / "plain.txt", "2016-03-01 06:00:00");
        m_server = std::make_unique<ServerProcess>(m_root.path());
        ASSERT_TRUE(m_server->ok());
        m_receiver = new Receiver();
    }
    void TearDown() override {
        // The base class tears down first, while the receiver and the server that requests may
        // refer to still exist.
        NetFixture::TearDown();
        m_receiver->release();
        m_server.reset();
    }
    // The caller owns the returned request and must release it. The tests do so straight after
    // send(), and the response still arrives, so the client does not depend on the caller's
    // reference.
    CMobHttpRequest* Get(const std::string& path) {
        auto* request = new CMobHttpRequest();
        request->setUrl(m_server->base() + path);
        request->setResponseCallback(m_receiver, static_cast<SEL_HttpResponse>(&Receiver::OnResponse));
        return request;
    }
    TempDir m_root;
    std::unique_ptr<ServerProcess> m_server;
    Receiver* m_receiver = nullptr;
};

// Both responses are queued before the first frame runs, so their arrival on separate frames comes
// from the dispatch step handing out one per frame and not from transfer speed.
TEST_F(HttpClientTest, TwoRequestsOfOneFrameArriveInOrderOnTwoFrames) {
    CMobHttpClient* client = CMobHttpClient::getInstance();
    CMobHttpRequest* a = Get("/files/one.txt");
    CMobHttpRequest* b = Get("/files/two.txt");
    client->send(a);
    client->send(b);
    a->release();
    b->release();
    EXPECT_EQ(client->getPendingCount(), 2);
    EXPECT_TRUE(client->isDispatchActive());

    // Let both transfers finish without running a frame, then deliver.
    for (int i = 0; i < 6000 && client->getQueuedResponseCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(client->getQueuedResponseCount(), 2);
    StepFrame();
    ASSERT_EQ(m_receiver->got.size(), 1u);
    StepFrame();
    ASSERT_EQ(m_receiver->got.size(), 2u);

    EXPECT_EQ(m_receiver->got[0].body, "first file\n");
    EXPECT_EQ(m_receiver->got[1].body, "second file\n");
    EXPECT_EQ(m_receiver->got[0].code, 200);
    EXPECT_EQ(m_receiver->got[1].frame, m_receiver->got[0].frame + 1);
    // Nothing pending: the dispatch step has paused itself.
    EXPECT_EQ(client->getPendingCount(), 0);
    EXPECT_FALSE(client->isDispatchActive());
}

TEST_F(HttpClientTest, ResponseCodesAndTransferFailuresReachTheReceiver) {
    CMobHttpClient* client = CMobHttpClient::getInstance();
    // Nothing listens on this port, so the connection fails without any HTTP status and the
    // receiver gets -1.
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
    struct Case {
        std::string url;
        int code;
    } cases[] = {
        {m_server->base() + "/files/one.txt", 200},
        {m_server->base() + "/files/missing.txt", 404},
        {m_server->base() + "/time/now.asp?GK=wrong", 401},
        {refused, -1},
    };
    for (const Case& c : cases) {
        auto* request = new CMobHttpRequest();
        request->setUrl(c.url);
        request->setResponseCallback(m_receiver, static_cast<SEL_HttpResponse>(&Receiver::OnResponse));
        client->send(request);
        request->release();
    }
    // Waits for a response to every request: a failed transfer must be reported too, or the count
    // would never be reached.
    StepUntil([&] { return m_receiver->got.size() == std::size(cases); });
    ASSERT_EQ(m_receiver->got.size(), std::size(cases));
    // Matching by index also checks that responses come in the order of sending, whatever their
    // outcome.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(m_receiver->got[i].url, cases[i].url);
        EXPECT_EQ(m_receiver->got[i].code, cases[i].code) << cases[i].url;
    }
}

TEST_F(HttpClientTest, QueryChainWritesTheFileUnderItsAddressNameInTheDownloadFolderAndPlainRepliesSucceed) {
    CMobNetDownload* download = new CMobNetDownload();
    // The callback is set on the class, not on one download, so all three downloads below report
    // to the same receiver.
    CMobNetDownload::SetDownloadCompleteCallBack(m_receiver,
                                                 static_cast<SEL_DownloadComplete>(&Receiver::OnComplete));
    // The encoded part reads {"name":"one.txt"}. The reply gives the file's address, which starts
    // a second request for the file itself.
    const std::string query =
        m_server->base() + "/v1/files/query.json?key=" + kKey + "&where=%7B%22name%22%3A%22one.txt%22%7D";
    // The user values 3, 7 and 9 identify the three downloads in the completions.
    download->DownloadFile(query.c_str(), CMobNetDownload::kMobNetDownloadQuery, "ignored", nullptr, 3);
    // A JSON-free reply through the query path: the text itself reaches the receiver.
    download->DownloadFile((m_server->base() + "/files/plain.txt").c_str(),
                           CMobNetDownload::kMobNetDownloadQuery, "ignored", nullptr, 7);
    // An empty "files" array is a failure.
    const std::string none =
        m_server->base() + "/v1/files/query.json?key=" + kKey + "&where=%7B%22name%22%3A%22absent.txt%22%7D";
    download->DownloadFile(none.c_str(), CMobNetDownload::kMobNetDownloadQuery, "ignored", nullptr, 9);
    StepUntil([&] { return m_receiver->completions.size() == 3; });
    // Released only after the wait, since the file request is started from the query's reply.
    download->release();

    ASSERT_EQ(m_receiver->completions.size(), 3u);
    // The plain reply and the empty list answer on the first frames; the file follows its query.
    const auto& plain = m_receiver->completions[0];
    EXPECT_TRUE(plain.success);
    EXPECT_EQ(plain.body, "2016-03-01 06:00:00");
    EXPECT_EQ(plain.userValue, 7);
    const auto& empty = m_receiver->completions[1];
    EXPECT_FALSE(empty.success);
    EXPECT_EQ(empty.userValue, 9);
    const auto& file = m_receiver->completions[2];
    EXPECT_TRUE(file.success);
    EXPECT_EQ(file.userValue, 3);
    // The name comes from the address in the reply; the "ignored" argument leaves no trace in the
    // path.
    EXPECT_EQ(file.path, m_doc.str() + "downloads/one.txt");
    EXPECT_EQ(ReadFile(file.path), "first file\n");
}

TEST_F(HttpClientTest, ADestroyedClientEndsItsWorkerAndANewOneServes) {
    CMobHttpRequest* a = Get("/files/one.txt");
    CMobHttpClient::getInstance()->send(a);
    a->release();
    // The first response is delivered before the client is destroyed, so the count of 2 below can
    // only be reached through the new client.
    StepUntil([&] { return m_receiver->got.size() == 1; });
    CMobHttpClient::destroyInstance();
    // Sent to the new client; the old worker has gone with its state.
    CMobHttpRequest* b = Get("/files/two.txt");
    // getInstance() creates a fresh client here, because the previous one was destroyed.
    CMobHttpClient::getInstance()->send(b);
    b->release();
    StepUntil([&] { return m_receiver->got.size() == 2; });
    ASSERT_EQ(m_receiver->got.size(), 2u);
    EXPECT_EQ(m_receiver->got[1].body, "second file\n");
    EXPECT_EQ(CMobHttpClient::getInstance()->getPendingCount(), 0);
}

// An empty result means the address gives no usable file name. That covers a trailing slash, text
// with no slash at all, and "." or "..", which name folders rather than files.
TEST(NetDownloadNames, LocalNameIsTheTextAfterTheLastSlash) {
    struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://host/data/file.txt", "file.txt"},
        {"http://host/files/and_status.txt", "and_status.txt"},
        {"http://host/files/", ""},
        {"no-slash-at-all", ""},
        {"http://host/files/..", ""},
        {"http://host/files/.", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CMobNetDownload::LocalNameForUrl(c.url), c.name) << c.url;
}

}  // namespace
