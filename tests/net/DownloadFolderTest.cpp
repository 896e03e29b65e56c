// What the server's files can reach on this machine: downloads land in a folder
// of their own, the player's state files beside it are never written or
// deleted, and a failed download removes nothing it did not make itself.

#include "tests/net/NetTestSupport.h"

#include "data/server/CAppceleratorWrapper.h"
#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <map>
#include <set>

namespace {

using namespace nettest;
using W = CAppceleratorWrapper;

// The files of the document folder that no server may touch.
const char* const kProtected[] = {"ud.dat", "backup_ud.dat", "ls_error.dat", "ls_mobdata.dat", "torvane.ini"};

// A file service on loopback that answers every query with an address of its
// own choosing (another name at its end), and whose file replies can be
// missing or break off half-way.
class HostileService {
public:
    enum class Reply {
        Body,
        Missing,
        BreakOff
    };
    struct File {
        std::string urlName;  // the name the address ends in
        Reply reply = Reply::Body;
        std::string body;
    };

    HostileService() {
        m_server.Get("/v1/files/query.json", [this](const httplib::Request& req, httplib::Response& res) {
            rapidjson::Document where;
            where.Parse(req.get_param_value("where").c_str());
            std::string name;
            if (where.IsObject() && where.HasMember("name") && where["name"].IsString())
                name = where["name"].GetString();
            auto it = m_files.find(name);
            std::string files;
            if (it != m_files.end())
                files = "{\"url\":\"http://127.0.0.1:" + std::to_string(m_port) + "/x/" + it->second.urlName +
                        "\"}";
            res.set_content("{\"response\":{\"files\":[" + files + "]}}", "application/json");
        });
        m_server.Get(R"(/x/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const File* file = nullptr;
            for (const auto& [name, f] : m_files)
                if (f.urlName == req.matches[1]) file = &f;
            if (!file || file->reply == Reply::Missing) {
                res.status = 404;
                return;
            }
            if (file->reply == Reply::Body) {
                res.set_content(file->body, "text/plain");
                return;
            }
            // Promises twice the body and sends half of it.
            const std::string half = file->body.substr(0, file->body.size() / 2);
            res.set_content_provider(file->body.size() * 2, "text/plain",
                                     [half](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write(half.data(), half.size());
                                         return offset == 0;
                                     });
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~HostileService() {
        m_server.stop();
        m_thread.join();
    }
    // Set before any request is made.
    void Serve(const std::string& asked, File file) { m_files[asked] = std::move(file); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    httplib::Server m_server;
    std::map<std::string, File> m_files;
    int m_port = 0;
    std::thread m_thread;
};

class DownloadFolderTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        for (const char* name : kProtected) WriteFile(m_doc.path() / name, std::string("player's ") + name);
    }
    void TearDown() override {
        NetFixture::TearDown();
        for (W* w : m_fetchers) w->release();
        g_eSaleType = 0;
    }
    void UseService(const std::string& base) {
        MobSettings::Set(ServerSettingKeys::kFileService, base.c_str());
    }
    W* Fetcher() {
        W* w = new W();
        w->Init(kKey, 10, 3);
        m_fetchers.push_back(w);
        return w;
    }
    // Runs a check until every transfer it started has been delivered and handled.
    static void RunToEnd(W* w) {
        StepUntil([w] {
            return !w->m_bBusy && !w->m_bReadPending && CMobHttpClient::getInstance()->getPendingCount() == 0;
        });
        for (int i = 0; i < 3; ++i) StepFrame();
    }
    void ExpectProtectedUntouched() {
        for (const char* name : kProtected) {
            EXPECT_TRUE(fs::exists(m_doc.path() / name)) << name;
            EXPECT_EQ(ReadFile(m_doc.path() / name), std::string("player's ") + name) << name;
        }
    }
    fs::path Downloads() const { return m_doc.path() / "downloads"; }
    std::set<std::string> DownloadedNames() const {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(Downloads(), ec))
            names.insert(fs::relative(entry.path(), Downloads()).string());
        return names;
    }
    TempDir m_root;
    std::vector<W*> m_fetchers;
};

// The update file names the state files as data files the server does not
// have (the failure path used to delete them), then a package list names
// every protected file plainly, with no folder, and the server has them.
TEST_F(DownloadFolderTest, ServerFilesNamingTheStateFilesLeaveThemAlone) {
    WriteFile(m_root.path() / "and_update.txt",
              "version,1\r\ndata,6,ud.dat,txt,extra\r\ndata,7,backup_ud.dat,txt,extra\r\n");
    ServerProcess server(m_root.path());
    ASSERT_TRUE(server.ok());
    UseService(server.base());

    W* w = Fetcher();
    w->DownloadFile("and_update.txt", W::kFileUpdate);
    RunToEnd(w);
    EXPECT_FALSE(w->m_bOk);
    ExpectProtectedUntouched();

    std::string list;
    for (const char* name : kProtected) {
        WriteFile(m_root.path() / name, "from the server");
        list += std::string(name) + (std::string(name) == "ls_mobdata.dat" ? ",zip,\n" : ",txt,\n");
    }
    WriteFile(m_root.path() / "list.txt", list);
    w->DownloadFile("list.txt", W::kFilePackageList);
    RunToEnd(w);
    EXPECT_FALSE(w->m_bOk);  // ls_mobdata.dat is no zip archive
    ExpectProtectedUntouched();
    // The plain copies went to the download folder, where they belong.
    EXPECT_EQ(ReadFile(Downloads() / "ud.dat"), "from the server");
    EXPECT_EQ(ReadFile(Downloads() / "torvane.ini"), "from the server");
}

// The local name of a download comes from the end of the address the service
// answers, whatever name was asked for.
TEST_F(DownloadFolderTest, AddressesEndingInAStateFileNameStayInTheDownloadFolder) {
    HostileService service;
    for (const char* name : kProtected)
        service.Serve(std::string("status-") + name, {name, HostileService::Reply::Body, "online\n"});
    UseService(service.base());
    W* w = Fetcher();
    for (const char* name : kProtected) {
        SCOPED_TRACE(name);
        w->m_bOnline = false;
        w->DownloadFile((std::string("status-") + name).c_str(), W::kFileStatus);
        RunToEnd(w);
        EXPECT_TRUE(w->m_bOk);
        EXPECT_TRUE(w->m_bOnline);
    }
    ExpectProtectedUntouched();
    EXPECT_TRUE(DownloadedNames().empty());  // each download is removed once read
}

TEST_F(DownloadFolderTest, AFailedDownloadKeepsFilesItDidNotMake) {
    HostileService service;
    service.Serve("keep.txt", {"keep.txt", HostileService::Reply::Missing, ""});
    service.Serve("broken.txt", {"keep.txt", HostileService::Reply::BreakOff, std::string(4096, 'x')});
    ServerProcess server(m_root.path());  // has no keep.txt: the query answers no file
    ASSERT_TRUE(server.ok());
    WriteFile(m_doc.path() / "keep.txt", "beside the state files");
    WriteFile(Downloads() / "keep.txt", "an earlier download");

    struct Case {
        const char* what;
        std::string base;
        const char* name;
    } cases[] = {
        {"the service has no such file", server.base(), "keep.txt"},
        {"the address answers 404", service.base(), "keep.txt"},
        {"the transfer breaks off", service.base(), "broken.txt"},
    };
    W* w = Fetcher();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseService(c.base);
        w->DownloadFile(c.name, W::kFileData, "pkg");
        RunToEnd(w);
        EXPECT_FALSE(w->m_bOk);
        EXPECT_EQ(ReadFile(m_doc.path() / "keep.txt"), "beside the state files");
        EXPECT_EQ(ReadFile(Downloads() / "keep.txt"), "an earlier download");
        // No partial file is left behind.
        EXPECT_EQ(DownloadedNames(), std::set<std::string>{"keep.txt"});
    }
    ExpectProtectedUntouched();
}

}  // namespace
