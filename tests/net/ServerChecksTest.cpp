// Whole server checks of the file fetcher against torvane-server over loopback:
// query, file, handling, and the ways a check fails while frames keep running.

#include "tests/net/NetTestSupport.h"

#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "tests/support/TimeZoneScope.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <regex>

namespace {

using namespace nettest;
using W = CAppceleratorWrapper;

// Frames run while a check is busy, and the longest single frame step.
struct CheckRun {
    int frames = 0;
    double longestStepMs = 0;
};

// Steps frames on the calling thread until the check is no longer busy, or 6000 frames have run.
// With the 5 ms sleep that is at least 30 seconds, so a check that hangs ends the loop but stays
// busy; callers learn the outcome from m_bBusy and m_bOk, not from the return value. A fetcher
// that is not busy runs no frame and gives 0 frames.
CheckRun RunCheck(W* w) {
    CheckRun run;
    for (int i = 0; i < 6000 && w->m_bBusy; ++i) {
        const auto start = std::chrono::steady_clock::now();
        StepFrame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The sleep below lies outside the measured span, so this is the time StepFrame itself
        // held the thread.
        run.longestStepMs = std::max(run.longestStepMs, ms);
        ++run.frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return run;
}

class ServerChecksTest : public NetFixture {
protected:
    // A second call in one test constructs the new server before the assignment destroys the old
    // one. The ASSERT leaves only this helper when the server fails to start; the settings then
    // keep their former values and the test itself goes on.
    void StartServer(std::vector<std::string> extra = {}, std::vector<std::string> env = {}) {
        m_server = std::make_unique<ServerProcess>(m_root.path(), extra, env);
        ASSERT_TRUE(m_server->ok());
        UseServer(m_server->base());
    }
    // Points both services at one server; `base` has no slash at its end. It also puts the right
    // time GUID back, so a test that wants another one must set it after this call.
    void UseServer(const std::string& base) {
        MobSettings::Set(ServerSettingKeys::kFileService, base.c_str());
        MobSettings::Set(ServerSettingKeys::kTimeService, (base + "/time/now.asp").c_str());
        MobSettings::Set(ServerSettingKeys::kTimeGuid, kGuid);
    }
    // Makes a new fetcher for each call, so counts and results of an earlier check do not carry
    // over. The fixture holds the reference and releases it in TearDown; tests must not release it
    // themselves. The defaults, version 10 and build 3, are what forced versions and data builds
    // in the test files are compared with.
    W* Fetcher(const char* key = kKey, int appVersion = 10, int dataBuild = 3) {
        W* w = new W();
        w->Init(key, appVersion, dataBuild);
        m_fetchers.push_back(w);
        return w;
    }
    // The fetchers are released before the server is destroyed, so the server outlives them.
    // g_eSaleType is a global that a status file changes; without the reset, a sale from one test
    // would still be set in the next.
    void TearDown() override {
        NetFixture::TearDown();
        for (W* w : m_fetchers) w->release();
        m_server.reset();
        g_eSaleType = 0;
    }
    fs::path Downloads() const { return m_doc.path() / "downloads"; }
    TempDir m_root;
    // Declared after m_root, the folder it usually serves, so it is also destroyed before that
    // folder object.
    std::unique_ptr<ServerProcess> m_server;
    std::vector<W*> m_fetchers;
};

TEST_F(ServerChecksTest, StatusCheckFetchesParsesAndFetchesItsNewsPicture) {
    // Expected results: "sale,2" sets g_eSaleType to 2, and "news,3,pic.png,news" gives news
    // number 3 with its picture at downloads/news/pic.png.
    WriteFile(m_root.path() / "and_status.txt", "version,2\r\nonline\r\nsale,2\r\nnews,3,pic.png,news\r\n");
    WriteFile(m_root.path() / "pic.png", "not really a png");
    StartServer();
    W* w = Fetcher();
    // This only starts the check. It must be busy on return, because RunCheck stops at once for a
    // fetcher that is not.
    w->DownloadFile("and_status.txt", W::kFileStatus);
    EXPECT_TRUE(w->m_bBusy);
    RunCheck(w);

    EXPECT_FALSE(w->m_bBusy);
    EXPECT_TRUE(w->m_bOk);
    EXPECT_TRUE(w->m_bOnline);
    EXPECT_EQ(g_eSaleType, 2);
    // Files are counted, not requests: and_status.txt and pic.png make two, while the query seen
    // in the log below adds nothing.
    EXPECT_EQ(w->m_nStarted, 2);
    EXPECT_EQ(w->m_nFinished, 2);
    EXPECT_FLOAT_EQ(w->GetProgress(), 100.0f);  // the last transfer ran to its end
    char path[256];
    int number = 0;
    ASSERT_TRUE(w->HasNews(path, &number));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(std::string(path), m_doc.str() + "downloads/news/pic.png");
    EXPECT_EQ(ReadFile(path), "not really a png");
    // The downloaded copies are gone once handled.
    EXPECT_FALSE(fs::exists(Downloads() / "and_status.txt"));
    // The picture was first stored under its own name and now exists only in the news folder.
    EXPECT_FALSE(fs::exists(Downloads() / "pic.png"));
    // The log names each request and never the key.
    const std::string log = m_server->waitLog(3);
    EXPECT_NE(log.find("GET /v1/files/query.json name=and_status.txt 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /files/pic.png 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(kKey), std::string::npos);
}

TEST_F(ServerChecksTest, TheProjectsDefaultFilesServeAWorkingStatus) {
    // Serves the source tree's server folder instead of m_root, so an edit to those files can make
    // this test fail.
    m_server = std::make_unique<ServerProcess>(TORVANE_SOURCE_DIR "/server");
    ASSERT_TRUE(m_server->ok());
    UseServer(m_server->base());
    W* w = Fetcher();
    w->DownloadFile("and_status.txt", W::kFileStatus);
    RunCheck(w);
    EXPECT_TRUE(w->m_bOk);
    EXPECT_TRUE(w->m_bOnline);
    // TearDown puts this back to 0 after each test of the fixture, so another value here comes
    // from the default status file.
    EXPECT_NE(g_eSaleType, 0);
    char path[256];
    int number = 0;
    ASSERT_TRUE(w->HasNews(path, &number));
    EXPECT_GT(fs::file_size(path), 0u);

    // The same fetcher takes a second check once the first has ended.
    w->DownloadFile("and_update.txt", W::kFileUpdate);
    RunCheck(w);
    EXPECT_TRUE(w->m_bOk);
    // The fetcher runs as version 10, so the default update file must not force anything above
    // that.
    EXPECT_LE(w->m_nForcedSoftwareVersion, 10);
}

TEST_F(ServerChecksTest, FailedChecksEndWhileFramesKeepRunning) {
    WriteFile(m_root.path() / "and_status.txt", "online\n");
    WriteFile(m_root.path() / "broken.txt", "online\n");
    // The server answers 500 for broken.txt although the file exists and its content is good.
    StartServer({"--fail", "broken.txt"});
    TempDir slowRoot;
    // The slow server has a good status file, so only the delay can make its case fail.
    WriteFile(slowRoot.path() / "and_status.txt", "online\n");
    // Longer than the 1 second read time-out set for this case below: the client gives up about 2
    // seconds before the reply would come.
    const int delayMs = 3000;
    ServerProcess slow(slowRoot.path(), {"--delay-ms", std::to_string(delayMs)});
    ASSERT_TRUE(slow.ok());
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort());

    // Each case departs in one respect from a check that would pass, so the failure can be put
    // down to that one thing.
    struct Case {
        const char* what;
        std::string base;
        const char* key;
        const char* name;
        int type;
        const char* guid;
        bool slowServer;
    } cases[] = {
        {"empty files array", m_server->base(), kKey, "absent.txt", W::kFileStatus, kGuid, false},
        {"404", m_server->base() + "/nothing", kKey, "and_status.txt", W::kFileStatus, kGuid, false},
        {"500", m_server->base(), kKey, "broken.txt", W::kFileStatus, kGuid, false},
        {"wrong key", m_server->base(), "not-the-key", "and_status.txt", W::kFileStatus, kGuid, false},
        {"wrong time GUID", m_server->base(), kKey, "time.txt", W::kFileServerTime,
         "00000000-0000-0000-0000-000000000000", false},
        {"refused connection", refused, kKey, "and_status.txt", W::kFileStatus, kGuid, false},
        {"reply slower than the time-out", slow.base(), kKey, "and_status.txt", W::kFileStatus, kGuid, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseServer(c.base);
        // Must follow UseServer, which sets the valid GUID.
        MobSettings::Set(ServerSettingKeys::kTimeGuid, c.guid);
        // The client is shared by all cases, so the time-out is set again for each one; otherwise
        // the 1 second of a slow case would stay in force for a case added after it.
        CMobHttpClient::getInstance()->setTimeoutForRead(c.slowServer ? 1 : 180);
        W* w = Fetcher(c.key);
        // Starting the check is part of a frame too.
        const auto start = std::chrono::steady_clock::now();
        w->DownloadFile(c.name, c.type);
        const double startMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        CheckRun run = RunCheck(w);
        // RunCheck does not see the DownloadFile call, so a start that blocked would go unnoticed
        // without this.
        run.longestStepMs = std::max(run.longestStepMs, startMs);
        EXPECT_FALSE(w->m_bBusy);
        EXPECT_FALSE(w->m_bOk);
        EXPECT_FALSE(w->m_bOnline);
        // At least one frame ran while the check was busy, so even a refused connection is not
        // reported from within DownloadFile.
        EXPECT_GE(run.frames, 1);
        std::printf("[ check ] %-32s failed after %4d frames, longest frame step %.2f ms\n", c.what,
                    run.frames, run.longestStepMs);
        if (c.slowServer) {
            // The transfer took the whole time-out; no frame step waited for it.
            EXPECT_GT(run.frames, 1);
            // The limit equals the 1 second time-out: a step that waited for the transfer would
            // take at least that long.
            EXPECT_LT(run.longestStepMs, 1000.0);
        }
        DrainClient();
    }
}

// The file is read from top to bottom for version 10 and build 3. At "data,5" the forced version
// is 5, not above 10, so a.txt is fetched and the build becomes 5. At "data,6" it is 11, above 10,
// so b.txt is left out.
TEST_F(ServerChecksTest, DataLinesAreJudgedAgainstTheForcedVersionOfTheirPlace) {
    WriteFile(m_root.path() / "and_update.txt", "version,4\r\nsoftware,forced,5\r\ndata,5,a.txt,txt,pkg\r\n"
                                                "software,forced,11\r\ndata,6,b.txt,txt,pkg\r\n");
    WriteFile(m_root.path() / "a.txt", "data a");
    WriteFile(m_root.path() / "b.txt", "data b");
    StartServer();
    W* w = Fetcher(kKey, 10, 3);
    w->DownloadFile("and_update.txt", W::kFileUpdate);
    RunCheck(w);
    EXPECT_TRUE(w->m_bOk);
    EXPECT_EQ(w->m_nUpdateFileVersion, 4);
    EXPECT_EQ(w->m_nForcedSoftwareVersion, 11);
    EXPECT_EQ(w->m_nDataBuildNum, 5);
    EXPECT_EQ(ReadFile(Downloads() / "pkg/a.txt"), "data a");
    EXPECT_FALSE(fs::exists(Downloads() / "pkg/b.txt"));
    // and_update.txt and a.txt; b.txt is not even requested.
    EXPECT_EQ(w->m_nStarted, 2);
    EXPECT_EQ(w->m_nFinished, 2);
}

TEST_F(ServerChecksTest, PackageListUnpacksTheZipAndCopiesTheTextFile) {
    // c.txt and e.zip have no folder: c.txt already lies where it belongs and
    // must survive, e.zip unpacks into the download folder itself.
    WriteFile(m_root.path() / "list.txt",
              "a.zip,ZIP,pkg\nb.txt,txt,pkg\nno second comma,x\nc.txt,txt,\ne.zip,zip,\n");
    WriteFile(m_root.path() / "c.txt", "plain c");
    // The kind is written "ZIP" in the list and the archive is still unpacked. Its inner/c.txt
    // shares a file name with the plain c.txt, so a mix-up of the two would show in the contents.
    MakeZip(m_root.path() / "a.zip",
            {{"inner/", ""}, {"inner/c.txt", "zipped c"}, {"deep/d.txt", "zipped d"}});
    MakeZip(m_root.path() / "e.zip", {{"top/e.txt", "zipped e"}});
    WriteFile(m_root.path() / "b.txt", "plain b");
    StartServer();
    W* w = Fetcher();
    w->DownloadFile("list.txt", W::kFilePackageList);
    RunCheck(w);
    EXPECT_TRUE(w->m_bOk);
    // The list itself, a.zip, b.txt, c.txt and e.zip. The line "no second comma,x" is passed over
    // without failing the check.
    EXPECT_EQ(w->m_nStarted, 5);
    EXPECT_EQ(w->m_nFinished, 5);
    EXPECT_EQ(ReadFile(Downloads() / "top/e.txt"), "zipped e");
    EXPECT_EQ(ReadFile(Downloads() / "c.txt"), "plain c");
    EXPECT_EQ(ReadFile(Downloads() / "pkg/inner/c.txt"), "zipped c");
    EXPECT_EQ(ReadFile(Downloads() / "pkg/deep/d.txt"), "zipped d");
    EXPECT_EQ(ReadFile(Downloads() / "pkg/b.txt"), "plain b");
    // c.txt is left out here because its download place is also its final one.
    for (const char* downloaded : {"list.txt", "a.zip", "b.txt", "e.zip"})
        EXPECT_FALSE(fs::exists(Downloads() / downloaded)) << downloaded;
}

// Text files are held to the text limit, pictures to the picture limit and
// packages to the zip extractor's: a file past its limit fails the check and
// leaves nothing in the download folder, one within it is handled as usual.
TEST_F(ServerChecksTest, EachKindOfFileIsHeldToItsOwnLimit) {
    MobSettings::Set(MobSettingKeys::kMaxTextKb, "64");
    MobSettings::Set(MobSettingKeys::kMaxImageKb, "256");
    // 300 KiB is above both limits set here. The fixed seed gives the same bytes on each run, and
    // random bytes hardly compress, so pack.zip stays about this large.
    std::string noise(300 * 1024, '\0');
    std::mt19937 random(3);
    for (char& c : noise) c = static_cast<char>(random());
    WriteFile(m_root.path() / "big_status.txt", "online\n" + std::string(100 * 1024, '#') + "\n");
    WriteFile(m_root.path() / "ok_status.txt", "online\nnews,3,pic.png,news\n");
    // 200 KiB lies between the limits of 64 and 256 KiB, so this picture passes only if it is not
    // held to the text limit.
    WriteFile(m_root.path() / "pic.png", noise.substr(0, 200 * 1024));
    // The status file is small and good; its picture of 300 KiB is what fails the whole check.
    WriteFile(m_root.path() / "big_news.txt", "online\nnews,4,huge.png,news\n");
    WriteFile(m_root.path() / "huge.png", noise);
    MakeZip(m_root.path() / "pack.zip", {{"stored.bin", noise}});
    StartServer();
    struct Case {
        const char* name;
        int type;
        const char* folder;
        bool ok;
        const char* kept;  // what the check leaves in the download folder ("" none)
    } cases[] = {
        {"big_status.txt", W::kFileStatus, nullptr, false, ""},
        {"ok_status.txt", W::kFileStatus, nullptr, true, "news/pic.png"},
        {"big_news.txt", W::kFileStatus, nullptr, false, ""},
        {"pack.zip", W::kFileZip, "packs", true, "packs/stored.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty place, so files kept by the case before are not counted as left by
        // this one.
        fs::remove_all(Downloads());
        W* w = Fetcher();
        w->DownloadFile(c.name, c.type, c.folder);
        RunCheck(w);
        EXPECT_FALSE(w->m_bBusy);
        EXPECT_EQ(w->m_bOk, c.ok);
        std::vector<std::string> left;
        if (fs::exists(Downloads()))
            for (const auto& e : fs::recursive_directory_iterator(Downloads()))
                if (e.is_regular_file()) left.push_back(fs::relative(e.path(), Downloads()).string());
        // Each case leaves at most one file, so the unspecified order of the directory walk does
        // not matter.
        EXPECT_EQ(left, *c.kept ? std::vector<std::string>{c.kept} : std::vector<std::string>{});
    }
}

TEST_F(ServerChecksTest, ServerNamedFoldersAndNamesStayInsideTheDownloadFolder) {
    // The folder comes from the list and would lead from downloads up to its parent. The check
    // must fail as a whole, not just skip the line.
    WriteFile(m_root.path() / "list.txt", "b.txt,txt,../escape\n");
    WriteFile(m_root.path() / "b.txt", "plain b");
    StartServer();
    W* w = Fetcher();
    w->DownloadFile("list.txt", W::kFilePackageList);
    RunCheck(w);
    EXPECT_FALSE(w->m_bOk);
    EXPECT_FALSE(fs::exists(m_doc.path() / "escape"));
    EXPECT_FALSE(fs::exists(m_doc.path().parent_path() / "escape"));
}

// The server writes its local time plus six hours; the client reads the text
// as local time and subtracts six hours. On one machine that is the true time,
// also for the first reply of a run in a zone that keeps summer time now
// (Sydney in December) while the game clock has no server base yet.
TEST_F(ServerChecksTest, TimeServiceGivesTheTrueTimeOnOneMachine) {
    testsupport::TimeZoneScope tz("UTC");
    for (const char* zone : {"UTC", "Australia/Sydney"}) {
        SCOPED_TRACE(zone);
        tz.set(zone);
        // The server is a process of its own and gets the zone through its environment, while
        // tz.set changes this process; both must agree for the six hours to cancel out.
        StartServer({}, {std::string("TZ=") + zone});
        // Takes away the base left by the previous zone, so each round starts as the first reply
        // of a run.
        CMobServerTime::getInstance()->setTime(0, 0, 0.0f);
        W* w = Fetcher();
        // Whole seconds taken before and after the check enclose the server's time, so no
        // tolerance is needed for the time the check takes.
        const uint64_t before = static_cast<uint64_t>(std::time(nullptr));
        w->DownloadFile("time.txt", W::kFileServerTime);
        RunCheck(w);
        const uint64_t after = static_cast<uint64_t>(std::time(nullptr));

        EXPECT_TRUE(w->m_bOk);
        EXPECT_TRUE(std::regex_match(w->m_szServerTime, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
            << w->m_szServerTime;
        EXPECT_GE(w->m_dwServerTime, before);
        EXPECT_LE(w->m_dwServerTime, after);
        // Whole days of 86400 seconds; a time of 172805 would give day 2.
        EXPECT_EQ(w->m_dwServerDay, w->m_dwServerTime / 86400);
        EXPECT_EQ(CMobServerTime::getInstance()->getBaseTime(), w->m_dwServerTime);
        DrainClient();
    }
}

}  // namespace
