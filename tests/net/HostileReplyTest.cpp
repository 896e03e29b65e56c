// The HTTP client against servers that mean harm: addresses of other schemes,
// redirects to them or in a loop, and replies that never end. All of it on
// loopback, each transfer bounded by the client's time-out.

#include "tests/net/NetTestSupport.h"
#include "tests/net/RawServerTestSupport.h"

#include "data/net/CMobHttpClient.h"
#include "data/net/CMobNetDownload.h"
#include "data/net/MobNetLimits.h"

#include <gtest/gtest.h>

namespace {

using namespace nettest;

class Receiver : public eng::Ref {
public:
    void OnResponse(CMobHttpClient*, CMobHttpResponse* response) {
        got.push_back({response->getResponseCode(), response->getBody().size(), response->getErrorBuffer()});
    }
    void OnComplete(bool success, CMobHttpResponse* response) {
        completions.push_back({success, response->getHttpRequest()->getFilePath()});
    }
    struct Got {
        int code;
        size_t bodyBytes;
        std::string error;
    };
    struct Completion {
        bool success;
        std::string path;
    };
    std::vector<Got> got;
    std::vector<Completion> completions;
};

class HostileReplyTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // A broken defence shows as a transfer that runs into this, not as a hung test.
        CMobHttpClient::getInstance()->setTimeoutForRead(10);
        m_receiver = new Receiver();
    }
    void TearDown() override {
        NetFixture::TearDown();
        CMobHttpClient::getInstance()->setTimeoutForRead(180);
        m_receiver->release();
    }
    // One GET (following redirects) through the client, run to its response.
    Receiver::Got Fetch(const std::string& url) {
        auto* request = new CMobHttpRequest();
        request->setUrl(url);
        request->setResponseCallback(m_receiver, static_cast<SEL_HttpResponse>(&Receiver::OnResponse));
        const size_t before = m_receiver->got.size();
        CMobHttpClient::getInstance()->send(request);
        request->release();
        StepUntil([&] { return m_receiver->got.size() > before; }, 4000);
        if (m_receiver->got.size() <= before) return {0, 0, "no response"};
        return m_receiver->got.back();
    }
    Receiver* m_receiver = nullptr;
};

// A reply head that sends the client elsewhere.
std::string Redirect(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

TEST_F(HostileReplyTest, OnlyHttpAndHttpsAreFetchedAlsoAfterARedirect) {
    // Something listening on a local port that must never be spoken to.
    RawServer bystander([](int sock, const std::string&) {
        RawServer::SendAll(sock, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    TempDir local;
    WriteFile(local.path() / "secret.txt", "a local file\n");
    const std::string file = "file://" + (local.path() / "secret.txt").string();
    const std::string gopher = "gopher://127.0.0.1:" + std::to_string(bystander.port()) + "/_HELO";
    const std::string dict = "dict://127.0.0.1:" + std::to_string(bystander.port()) + "/d:x";
    std::string redirectTo;
    RawServer redirector(
        [&](int sock, const std::string&) { RawServer::SendAll(sock, Redirect(redirectTo)); });

    for (const std::string& target : {file, gopher, dict}) {
        SCOPED_TRACE(target);
        Receiver::Got direct = Fetch(target);
        EXPECT_EQ(direct.code, -1);
        EXPECT_EQ(direct.bodyBytes, 0u);
        redirectTo = target;
        Receiver::Got redirected = Fetch(redirector.base() + "/go");
        EXPECT_NE(redirected.code, 200);
        EXPECT_EQ(redirected.bodyBytes, 0u);
    }
    EXPECT_EQ(bystander.connections(), 0);
    // A plain web address still works, through a redirect too.
    redirectTo = bystander.base() + "/fine";
    EXPECT_EQ(Fetch(redirector.base() + "/go").code, 200);
    EXPECT_EQ(bystander.connections(), 1);
}

TEST_F(HostileReplyTest, ARedirectLoopEndsAfterAFewRequests) {
    RawServer loop([](int sock, const std::string&) { RawServer::SendAll(sock, Redirect("/again")); });
    const Receiver::Got got = Fetch(loop.base() + "/again");
    EXPECT_EQ(got.code, 302);
    std::printf("a redirect loop: %d requests\n", loop.connections());
    EXPECT_EQ(loop.connections(), kMobNetMaxRedirects + 1);
}

// A reply of a length never stated, sent in 16 KiB chunks until the client hangs up (at most 64 MiB).
void Endless(int sock, const std::string&, std::atomic<long long>* sent) {
    if (!RawServer::SendAll(sock, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                  "Transfer-Encoding: chunked\r\n\r\n"))
        return;
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
    for (long long n = 0; n < 64LL << 20; n += 0x4000) {
        if (!RawServer::SendAll(sock, chunk)) return;
        *sent += 0x4000;
    }
}

TEST_F(HostileReplyTest, AReplyPastItsLimitIsBrokenOffWhileItArrivesAndLeavesNoFile) {
    MobSettings::Set(MobSettingKeys::kMaxTextKb, "64");
    std::atomic<long long> sent{0};
    RawServer endless([&](int sock, const std::string& head) { Endless(sock, head, &sent); });

    // In memory: a reply held to the text limit.
    const auto start = std::chrono::steady_clock::now();
    const Receiver::Got got = Fetch(endless.base() + "/status.txt");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("an endless reply into memory: ended after %.2f s, %zu bytes kept, %lld sent\n", seconds,
                got.bodyBytes, sent.load());
    EXPECT_EQ(got.code, -1);
    EXPECT_LE(got.bodyBytes, 64u * 1024);
    EXPECT_NE(got.error.find("limit"), std::string::npos) << got.error;

    // Into a file: the download fails and nothing of it stays in the download folder.
    CMobNetDownload* download = new CMobNetDownload();
    CMobNetDownload::SetDownloadCompleteCallBack(m_receiver,
                                                 static_cast<SEL_DownloadComplete>(&Receiver::OnComplete));
    const std::string target = m_doc.str() + "downloads/news.png";
    download->DownloadFile((endless.base() + "/news.png").c_str(), CMobNetDownload::kMobNetDownloadFile,
                           target.c_str(), nullptr, 6, 200 * 1024);
    StepUntil([&] { return !m_receiver->completions.empty(); }, 4000);
    download->release();
    ASSERT_EQ(m_receiver->completions.size(), 1u);
    EXPECT_FALSE(m_receiver->completions[0].success);
    EXPECT_TRUE(fs::is_empty(m_doc.path() / "downloads"));
}

}  // namespace
