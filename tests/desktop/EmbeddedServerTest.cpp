// The game's online service: with nothing named it serves its own server files on a loopback port
// and plays online against them; --server or a server setting names another service, and then
// nothing is served. Checked on the choice itself and through the real program's lobby.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/server/ServerSettings.h"
#include "main/EmbeddedServer.h"
#include "main/GameOptions.h"
#include "moblib/services/MobSettings.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

namespace fs = std::filesystem;
using MobSettings::Source;
using testsupport::RunProgram;

const std::string kProjectServerFiles = TORVANE_SOURCE_DIR "/server";

// Settings overrides outlive a test, and both the tests and Configure set them, so they are
// cleared after each test; otherwise a service named by one would change the choice the next one
// gets.
class EmbeddedServerTest : public ::testing::Test {
protected:
    void TearDown() override { MobSettings::ClearOverrides(); }
    static std::string Get(const char* key) { return MobSettings::GetString(key); }
};

// What is served answers the key and GUID in force, so a changed key in torvane.ini still plays.
TEST_F(EmbeddedServerTest, NothingNamedServesTheFilesAndPointsTheGameAtThem) {
    // Both are set before Configure, which must still answer Embedded: a key and a GUID alone do
    // not count as naming a service.
    MobSettings::Set(ServerSettingKeys::kAppKey, "ini-key", Source::File);
    MobSettings::Set(ServerSettingKeys::kTimeGuid, "ini-guid", Source::File);
    EmbeddedServer server;
    ASSERT_EQ(server.Configure(nullptr, kProjectServerFiles), EmbeddedServer::Choice::Embedded)
        << server.Description();
    ASSERT_GT(server.Port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    EXPECT_EQ(Get(ServerSettingKeys::kFileService), base);
    EXPECT_EQ(Get(ServerSettingKeys::kTimeService), base + "/time/now.asp");
    EXPECT_EQ(Get(MobSettingKeys::kProbeHost), "127.0.0.1");
    EXPECT_EQ(Get(MobSettingKeys::kProbePort), std::to_string(server.Port()));
    EXPECT_NE(server.Description().find(fs::canonical(kProjectServerFiles).string()), std::string::npos)
        << server.Description();
    EXPECT_EQ(server.Description().find("ini-key"), std::string::npos);

    httplib::Client client("127.0.0.1", server.Port());
    const std::string query = R"(/v1/files/query.json?where={"name":"and_status.txt"}&key=)";
    auto answer = client.Get(query + "ini-key");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("/files/and_status.txt"), std::string::npos) << answer->body;
    // The same query with the default key has to be refused, which shows that the key set above
    // replaces the default and is not accepted beside it.
    answer = client.Get(query + ServerSettingDefaults::kAppKey);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 401) << "the built-in key is not the one in force";
    answer = client.Get("/time/now.asp?GK=ini-guid");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    // Port() goes back to 0 once stopped, the same value the tests below take as the sign that
    // nothing is served.
    server.Stop();
    EXPECT_EQ(server.Port(), 0);
}

TEST_F(EmbeddedServerTest, NamedServicesAreUsedAndNothingIsServed) {
    struct Given {
        const char* key;
        const char* value;
        Source source;
    };
    // A row gives the settings made beforehand, the arguments of Configure and what must stand
    // afterwards. The first has every value worked out from the address: host files.example.com,
    // port 8443, and the time service as the base with /time/now.asp added. The second shows that
    // values already set win, whether from the file or the command line, and that a probe host set
    // by hand leaves the probe port at its default. The last has no service and a missing folder,
    // which is a failure and leaves all four settings at their defaults.
    struct Case {
        const char* name;
        std::vector<Given> given;
        const char* server;  // --server, or null
        const char* folder;
        EmbeddedServer::Choice choice;
        const char* fileService;  // expected; "" when no value is set
        const char* timeService;
        const char* probeHost;  // expected; "" when no value is set
        const char* probePort;
    } cases[] = {
        {"--server",
         {},
         "https://files.example.com:8443/base",
         kProjectServerFiles.c_str(),
         EmbeddedServer::Choice::CommandLine,
         "https://files.example.com:8443/base",
         "https://files.example.com:8443/base/time/now.asp",
         "files.example.com",
         "8443"},
        {"--server, with --set of the time service and the probe",
         {{ServerSettingKeys::kTimeService, "http://clock.example.com/now", Source::CommandLine},
          {MobSettingKeys::kProbeHost, "probe.example.com", Source::File}},
         "http://files.example.com",
         kProjectServerFiles.c_str(),
         EmbeddedServer::Choice::CommandLine,
         "http://files.example.com",
         "http://clock.example.com/now",
         "probe.example.com",
         ""},
        {"torvane.ini names the file service",
         {{ServerSettingKeys::kFileService, "http://10.1.2.3:8765", Source::File}},
         nullptr,
         kProjectServerFiles.c_str(),
         EmbeddedServer::Choice::Settings,
         "http://10.1.2.3:8765",
         "",
         "",
         ""},
        {"--set names the time service",
         {{ServerSettingKeys::kTimeService, "http://10.1.2.3/time/now.asp", Source::CommandLine}},
         nullptr,
         kProjectServerFiles.c_str(),
         EmbeddedServer::Choice::Settings,
         "",
         "http://10.1.2.3/time/now.asp",
         "",
         ""},
        {"no folder to serve",
         {},
         nullptr,
         "/no/such/folder",
         EmbeddedServer::Choice::Failed,
         "",
         "",
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Configure itself writes settings, so what the row before left has to go first; kept, it
        // would look like a service named by hand.
        MobSettings::ClearOverrides();
        for (const Given& g : c.given) MobSettings::Set(g.key, g.value, g.source);
        ServerAddress address;
        if (c.server) {
            ASSERT_TRUE(ParseServerAddress(c.server, &address, nullptr));
        }
        EmbeddedServer server;
        EXPECT_EQ(server.Configure(c.server ? &address : nullptr, c.folder), c.choice)
            << server.Description();
        EXPECT_EQ(server.Port(), 0) << "nothing is served";
        // An empty expectation is checked by the source of the setting, not by its text, as a
        // default may have text of its own.
        auto expect = [](const char* key, const char* value) {
            if (*value)
                EXPECT_EQ(Get(key), value) << key;
            else
                EXPECT_EQ(MobSettings::SourceOf(key), Source::Default) << key << " = " << Get(key);
        };
        expect(ServerSettingKeys::kFileService, c.fileService);
        expect(ServerSettingKeys::kTimeService, c.timeService);
        expect(MobSettingKeys::kProbeHost, c.probeHost);
        expect(MobSettingKeys::kProbePort, c.probePort);
    }
}

TEST_F(EmbeddedServerTest, AFolderThatCannotBeServedIsSaid) {
    EmbeddedServer server;
    EXPECT_EQ(server.Configure(nullptr, ""), EmbeddedServer::Choice::Failed);
    EXPECT_NE(server.Description().find("no folder of server files was found"), std::string::npos)
        << server.Description();
    // The same object is configured again after a failure, and its description must now tell of
    // the new cause: a folder that was named but cannot be served.
    EXPECT_EQ(server.Configure(nullptr, "/no/such/folder"), EmbeddedServer::Choice::Failed);
    EXPECT_NE(server.Description().find("cannot serve the game's own server files"), std::string::npos)
        << server.Description();
}

// ---- Through the real program ----------------------------------------------------------------

// The lobby's states (see lobby/Menu.h) and the news popup's close button.
constexpr int kLobbySalePopup = 34;
// The number is repeated in the output text the second program test looks for ("state":45), as is
// the sale's 34 in the first, so each has to change in both places.
constexpr int kLobbyFirstTimeOffer = 45;
constexpr int kLobbyNewsPopup = 37;
const char* kCloseNews = "tap 620 342";

// The unnamed stream is closed at the end of its statement, so the whole script is written out
// before its path is handed to the game. A second call for the same folder overwrites the first
// script.
std::string Script(const fs::path& dir, const std::string& text) {
    const fs::path file = dir / "play.txt";
    std::ofstream(file) << text;
    return file.string();
}

// A fresh install, nothing running beside it: the lobby comes up online, shows the news of the
// project's status file and then its sale.
TEST(EmbeddedServerProgramTest, AFreshGamePlaysOnlineAgainstItsOwnFiles) {
    testsupport::TempDir dir("torvane-embedded");
    // Becomes four lines: until CSceneMenu 37 40, tap 620 342, until CSceneMenu 34 20, state. The
    // last one is there for the scene and state looked for in the output below.
    const std::string script =
        Script(dir.path(), "until CSceneMenu " + std::to_string(kLobbyNewsPopup) + " 40\n" + kCloseNews +
                               "\nuntil CSceneMenu " + std::to_string(kLobbySalePopup) + " 20\nstate\n");
    const testsupport::ProcessResult r =
        RunProgram(desktoptest::kGame, {"--script", script, "--seed", "3", "--data-dir", dir.str() + "doc"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"CSceneMenu\",\"state\":34"), std::string::npos) << r.out;
    // The expected text stops at the colon because the port is only known at run time.
    EXPECT_NE(r.err.find("online service: the game's own server files in " +
                         fs::canonical(kProjectServerFiles).string() + ", served on http://127.0.0.1:"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(dir / "doc/ud.dat"));
}

// Another service, named on the command line or in torvane.ini: the lobby shows that service's
// news, and, as that status file has no sale, the game's own first-time offer next; it asked that
// service for both files.
TEST(EmbeddedServerProgramTest, ANamedServiceIsTheOneTheLobbyAsks) {
    testsupport::TempDir root("torvane-service");
    std::ofstream(root / "and_status.txt") << "version,1\nonline\nnews,1,news_other.png,news\n";
    std::ofstream(root / "and_update.txt") << "version,1\nsoftware,forced,0\nsoftware,optional,0\n";
    // The picture is copied under a name of its own, so that the request for it in the log ties
    // the lobby to this status file.
    fs::copy_file(kProjectServerFiles + "/news_welcome.png", root / "news_other.png");
    nettest::ServerProcess service(root.path());
    ASSERT_TRUE(service.ok()) << service.firstLine();
    // The game has to use the key and GUID the test service knows; they go in as --set arguments
    // on one way and as lines of the ini text on the other.
    const std::string keys[] = {"--set", std::string("server.app_key=") + nettest::kKey, "--set",
                                std::string("server.time_guid=") + nettest::kGuid};
    const std::string ini =
        "[server]\nfile_service = " + service.base() + "\ntime_service = " + service.base() +
        "/time/now.asp\napp_key = " + nettest::kKey + "\ntime_guid = " + nettest::kGuid +
        "\n[host]\nprobe_host = 127.0.0.1\nprobe_port = " + std::to_string(service.port()) + "\n";
    struct Way {
        const char* name;
        bool commandLine;
        const char* said;
    } ways[] = {{"--server", true, "online service: "}, {"torvane.ini", false, " (from the settings)"}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A new folder for each way, so that the second game starts without the first one's saved
        // data.
        testsupport::TempDir dir("torvane-service-game");
        // Made here because the stream that writes torvane.ini does not create folders.
        fs::create_directories(dir / "doc");
        const std::string script = Script(
            dir.path(), "until CSceneMenu " + std::to_string(kLobbyNewsPopup) + " 40\n" + kCloseNews +
                            "\nuntil CSceneMenu " + std::to_string(kLobbyFirstTimeOffer) + " 20\nstate\n");
        std::vector<std::string> args = {"--script", script, "--seed", "3", "--data-dir", dir.str() + "doc"};
        if (way.commandLine) {
            // The slash at the end must not double up: the log is still expected to show GET
            // /files/ with a single slash in front.
            args.insert(args.end(), {std::string("--server"), service.base() + "/"});
            args.insert(args.end(), std::begin(keys), std::end(keys));
        } else {
            std::ofstream(dir / "doc/torvane.ini") << ini;
        }
        // The service lives through both runs and its log grows, so only what is added after this
        // length belongs to the run; without it the second way could pass on the first one's
        // requests.
        const size_t asked = service.log().size();
        const testsupport::ProcessResult r = RunProgram(desktoptest::kGame, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("\"scene\":\"CSceneMenu\",\"state\":45"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(way.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(service.base()), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("the game's own server files"), std::string::npos) << r.err;
        const std::string log = service.log().substr(asked);
        EXPECT_NE(log.find("GET /files/and_status.txt 200"), std::string::npos) << log;
        EXPECT_NE(log.find("GET /files/news_other.png 200"), std::string::npos) << log;
    }
}

}  // namespace
