// The online service on Debian's nginx with the project's configuration (deploy/nginx): it
// answers every request as torvane-server does for the same files, hostile names included, and
// the real game's lobby starts up against it (status, news picture, sale, update, time). nginx
// runs on a free loopback port from a temporary prefix with its own copy of the configuration.

#include "tests/net/NetTestSupport.h"

#include "data/net/MobNetQuery.h"
#include "platform/localserver/ServeRules.h"
#include "tests/support/ProcessTestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

namespace {

using namespace nettest;

// Both folders are taken from the source tree, so the tests run the configuration and files as
// they stand there. They are only read: the Nginx class and the fixture work on copies.
const fs::path kDeploy = TORVANE_SOURCE_DIR "/deploy/nginx";
const fs::path kServerFiles = TORVANE_SOURCE_DIR "/server";
constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kNjsModule = "/usr/lib/nginx/modules/ngx_http_js_module.so";

struct Reply {
    long status = 0;
    std::string type;
    std::string body;
};

// libcurl may hand over a body in several pieces, so each is appended. Returning anything but the
// full byte count would make libcurl abort the transfer with a write error.
size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One GET of a base address and a path sent as written.
Reply Get(const std::string& base, const std::string& path) {
    // The status stays 0 unless the transfer completes, so callers can tell a failed transfer from
    // any HTTP status. Redirects are not followed, which is libcurl's default, so a 3xx reply
    // would be returned as it came.
    Reply r;
    CURL* curl = curl_easy_init();
    const std::string url = base + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Without this libcurl resolves dot segments itself before sending, and the server would never
    // see the hostile path under test.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        // The string belongs to the curl handle, and it is null when the reply had no
        // Content-Type. It has to be copied before the cleanup below.
        char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        if (type) r.type = type;
    }
    curl_easy_cleanup(curl);
    return r;
}

// nginx serving `root` with the project's configuration, from a prefix of its own on a free
// loopback port; stopped when the object goes.
class Nginx {
public:
    Nginx(const fs::path& prefix, const fs::path& root, const std::string& key, const std::string& guid) {
        // These folders must exist before the start: nginx opens its logs without creating their
        // folder, and makes only the last level of each temporary path, such as tmp/body.
        fs::create_directories(prefix / "torvane");
        fs::create_directories(prefix / "logs");
        fs::create_directories(prefix / "tmp");
        for (const char* f : {"http.conf", "locations.conf", "torvane.js"})
            fs::copy_file(kDeploy / f, prefix / "torvane" / f, fs::copy_options::overwrite_existing);
        // Both values go unescaped into quoted nginx strings, so they must hold no quote,
        // backslash or dollar sign. The file is included inside the server block, where "set" is
        // allowed.
        WriteFile(prefix / "torvane/keys.conf",
                  "set $torvane_app_key \"" + key + "\";\nset $torvane_time_guid \"" + guid + "\";\n");
        m_log = prefix / "logs/access.log";
        // A port found free can be taken before nginx binds it: try a few.
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
            const int port = ClosedPort();
            const std::string p = prefix.string();
            // "daemon off" keeps the nginx master as our direct child, so m_pid names it and
            // waitpid sees it end. load_module has to precede the events block. The relative
            // includes resolve against the folder of nginx.conf, which is the prefix, and the
            // temporary paths replace built-in ones outside it. http.conf must come before the
            // server block, since the access log uses the "torvane" format.
            WriteFile(prefix / "nginx.conf",
                      "load_module " + std::string(kNjsModule) + ";\ndaemon off;\npid " + p +
                          "/nginx.pid;\n" + "error_log " + p +
                          "/logs/error.log info;\nworker_processes 1;\n" +
                          "events { worker_connections 64; }\nhttp {\n" + "  client_body_temp_path " + p +
                          "/tmp/body;\n  proxy_temp_path " + p + "/tmp/proxy;\n  fastcgi_temp_path " + p +
                          "/tmp/fastcgi;\n  uwsgi_temp_path " + p + "/tmp/uwsgi;\n  scgi_temp_path " + p +
                          "/tmp/scgi;\n  include torvane/http.conf;\n  server {\n    listen 127.0.0.1:" +
                          std::to_string(port) + ";\n    root " + root.string() + ";\n    access_log " +
                          m_log.string() + " torvane;\n    include torvane/keys.conf;\n" +
                          "    include torvane/locations.conf;\n  }\n}\n");
            // The port is recorded only after a successful start, which also ends the loop. If
            // every attempt fails, it stays 0 and ok() answers false.
            if (Start(prefix, port)) m_port = port;
        }
    }
    ~Nginx() { Stop(); }
    bool ok() const { return m_port > 0; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }
    std::string accessLog() const { return ReadFile(m_log); }
    std::string errors() const { return m_errors; }

private:
    bool Start(const fs::path& prefix, int port) {
        const std::string p = prefix.string();
        std::vector<std::string> args = {
            kNginx, "-p", p + "/", "-c", p + "/nginx.conf", "-e", p + "/logs/error.log"};
        // The pointers refer to the strings in args, which must stay unchanged until the exec. The
        // array is built before the fork so that the child allocates no memory.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            // SIGTERM rather than SIGKILL, so that the master can still end its workers when the
            // test dies; a killed master would leave them running.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The death signal covers only a parent that dies after the prctl call. If the parent
            // was already gone, the child has been given another parent and must leave by itself.
            if (getppid() != parent) _exit(127);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execv(argv[0], argv.data());
            // Reached only if the exec fails. The parent's next waitpid then collects the child,
            // and Start answers false.
            _exit(127);
        }
        // Listening once a connection is taken; failed when nginx ends first.
        for (int i = 0; i < 500; ++i) {
            // WNOHANG makes waitpid answer 0 while nginx still runs. With 10 ms between rounds,
            // the 500 rounds wait about five seconds.
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                // The child has been reaped here, so its id must be forgotten: the system may
                // reuse it, and Stop would then signal a stranger.
                m_pid = -1;
                m_errors = ReadFile(prefix / "logs/error.log");
                return false;
            }
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(port));
            const bool up = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(fd);
            if (up) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Time ran out with nginx alive but not accepting. It is ended here so that the next
        // attempt can rewrite nginx.conf and start afresh; m_errors is not filled on this path.
        Stop();
        return false;
    }
    // May be called repeatedly: once m_pid is -1 it does nothing. Waiting after the signal reaps
    // the master, so it is gone before the fixture removes its folder.
    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    // Positive only while there is a child that still has to be reaped.
    pid_t m_pid = -1;
    int m_port = 0;
    fs::path m_log;
    // The error log of the last attempt in which nginx ended by itself; it stays empty if no
    // attempt ended that way.
    std::string m_errors;
};

// The program must be executable, but the module only readable, because nginx loads it as a
// library. The reason is written only when the answer is false.
bool HaveNginx(std::string* why) {
    if (access(kNginx, X_OK) != 0) {
        *why =
            std::string(kNginx) + " is not installed (Debian's nginx package; tools/packages.txt lists it)";
        return false;
    }
    if (access(kNjsModule, R_OK) != 0) {
        *why = std::string(kNjsModule) + " is not installed (Debian's libnginx-mod-http-js)";
        return false;
    }
    return true;
}

// nginx's workers run as another user when the test runs as root: the served folders are
// readable by everyone.
void OpenToAll(const fs::path& dir) {
    // Climbs to the ancestor directly below the system's temporary folder and sets it to 0755. For
    // /tmp/t/files that is /tmp/t, without which another user could not reach anything inside. A
    // folder outside the temporary folder gets no such ancestor opened.
    for (fs::path p = dir; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (p.parent_path() == fs::temp_directory_path()) {
            fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
            break;
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // fs::permissions follows links, so without this the link's target would be changed, even
        // one outside the folder.
        if (e.is_symlink()) continue;
        // Folders get 0755, since entering one needs the execute bit, and files 0644. Files
        // written after this call keep their own modes, so it belongs after the last WriteFile.
        fs::permissions(e.path(), e.is_directory()
                                      ? fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write
                                      : fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
    }
}

class NginxServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip in SetUp also keeps the test body from running, so a machine without nginx
        // reports a skip and not a failure.
        if (!HaveNginx(&why)) GTEST_SKIP() << why;
        ASSERT_TRUE(m_dir.ok());
        fs::create_directories(root());
        // The copy lets a test add hostile names without touching the source tree. It is not
        // recursive: a subfolder among the server files would make copy_file throw.
        for (const auto& e : fs::directory_iterator(kServerFiles))
            fs::copy_file(e.path(), root() / e.path().filename());
    }
    fs::path root() const { return m_dir.path() / "files"; }
    fs::path prefix() const { return m_dir.path() / "nginx"; }
    TempDir m_dir{"torvane-nginx"};
};

// The order matters: the name is first escaped for JSON, then the whole JSON text is encoded for
// the address. A backslash in a name is thus doubled before it is percent-encoded.
std::string QueryPath(const std::string& key, const std::string& name) {
    return "/v1/files/query.json?key=" + MobNetQueryEncode(key) +
           "&where=" + MobNetQueryEncode("{\"name\":\"" + MobNetJsonEscape(name) + "\"}");
}

// Runs both servers over one folder and compares status, content type and body for each path, with
// torvane-server as the reference. Only the time replies, which depend on the clock, are checked
// differently.
TEST_F(NginxServiceTest, AnswersEveryRequestAsTorvaneServerDoes) {
    WriteFile(root() / "sp ace+plus.txt", "spaced");
    WriteFile(root() / ".hidden", "hidden");
    WriteFile(root() / "caf\xc3\xa9.txt", "accent");
    WriteFile(root() / "%2F", "percent name");
    WriteFile(root() / "back\\slash.txt", "backslash");
    // Lies beside the served folder, so both "../outside.txt" and the link below point at a file
    // that really exists.
    WriteFile(m_dir.path() / "outside.txt", "outside the root");
    fs::create_symlink(m_dir.path() / "outside.txt", root() / "link.txt");
    fs::create_directories(root() / "sub");
    WriteFile(root() / "sub/inner.txt", "inner");
    OpenToAll(m_dir.path());

    Nginx nginx(prefix(), root(), kKey, kGuid);
    ASSERT_TRUE(nginx.ok()) << nginx.errors();
    ServerProcess server(root());
    ASSERT_TRUE(server.ok()) << server.firstLine();

    // Over the 255 bytes Linux allows in a file name, while the next one makes a request line
    // longer than 8 KiB.
    const std::string longName(300, 'n');
    const std::string tooLong(9000, 'n');
    const std::vector<std::string> names = {"and_status.txt",
                                            "and_update.txt",
                                            "news_welcome.png",
                                            "sp ace+plus.txt",
                                            ".hidden",
                                            "caf\xc3\xa9.txt",
                                            "%2F",
                                            "back\\slash.txt",
                                            "link.txt",
                                            "sub",
                                            "sub/inner.txt",
                                            "..",
                                            ".",
                                            "../outside.txt",
                                            "a/../and_status.txt",
                                            std::string("and_status.txt\0.png", 19),
                                            std::string("\0", 1),
                                            "",
                                            "missing.txt",
                                            longName,
                                            tooLong};
    std::vector<std::string> paths;
    // Each name is asked for twice: through the query, which looks it up, and directly below
    // /files/.
    for (const std::string& n : names) {
        paths.push_back(QueryPath(kKey, n));
        paths.push_back("/files/" + MobNetQueryEncode(n));
    }
    // The substr(7) below cuts the leading "&where=" off this text, so that where can be the first
    // parameter in a request without a key.
    const std::string where = "&where=" + MobNetQueryEncode("{\"name\":\"and_status.txt\"}");
    paths.insert(
        paths.end(),
        {
            "/files/sub/inner.txt",
            "/files/%2e%2e/outside.txt",
            "/files/..%2Foutside.txt",
            "/files/",
            "/files",
            "/",
            "/v1/files/query.json?key=wrong" + where,
            "/v1/files/query.json?where=" + where.substr(7),
            "/v1/files/query.json?key=" + std::string(kKey) + "&key=wrong" + where,
            "/v1/files/query.json?key=wrong&key=" + std::string(kKey) + where,
            "/v1/files/query.json?key=" + std::string(kKey),
            "/v1/files/query.json?key=" + std::string(kKey) + "&where=%7B%7D",
            "/v1/files/query.json?key=" + std::string(kKey) + "&where=%5B1%5D",
            "/v1/files/query.json?key=" + std::string(kKey) + "&where=not%20json",
            "/v1/files/query.json?key=" + std::string(kKey) + "&where=%7B%22name%22%3A7%7D",
            // The where value as the game's first versions sent it: not encoded.
            "/v1/files/query.json?key=" + std::string(kKey) + "&where={%22name%22:%22and_status.txt%22}",
            "/v1/files/query.json?key=" + std::string(kKey) +
                "&where=%7B%22name%22%3A%22sp+ace%2Bplus.txt%22%7D",
            "/v1/files/query.json?key=" + std::string(kKey) +
                "&where=%7B%22name%22%3A%22%5Cu002e%5Cu002e%22%7D",
            "/time/now.asp?GK=wrong",
            "/time/now.asp",
            "/time/now.asp?GK=" + std::string(kGuid) + "&GK=wrong",
            "/time/other.asp",
            "/.torvane/404",
        });
    int served = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(tvserver::Printable(path.substr(0, 120)));
        const Reply a = Get(nginx.base(), path);
        const Reply b = Get(server.base(), path);
        // Two failed transfers would both have status 0 and an empty body, and would pass the
        // comparisons below as equal.
        EXPECT_NE(a.status, 0);
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.type, b.type);
        // A file's address names the server that answered.
        std::string expected = b.body;
        for (size_t at; (at = expected.find(server.base())) != std::string::npos;)
            expected.replace(at, server.base().size(), nginx.base());
        EXPECT_EQ(a.body, expected);
        if (a.status == 200 && a.body.find("\"url\"") != std::string::npos) ++served;
    }
    // Seven plain regular files by name, the status file by the unencoded where and by a repeated
    // key whose first value is right, and the spaced name spelt with '+'.
    EXPECT_EQ(served, 10) << "the query finds the plain regular files, and only those";

    // The time: the same text format and offset (six hours ahead of local time).
    const std::time_t before = std::time(nullptr);
    // Asked between the two clock readings, so the reply must lie between them.
    const Reply a = Get(nginx.base(), "/time/now.asp?GK=" + std::string(kGuid));
    const Reply b = Get(server.base(), "/time/now.asp?GK=" + std::string(kGuid));
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.type, b.type);
    EXPECT_TRUE(std::regex_match(a.body, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << a.body;
    // The fields have fixed widths and run from year to second, so comparing the texts compares
    // the times. The upper bound allows one second more.
    EXPECT_GE(a.body, tvserver::TimeReply(before));
    EXPECT_LE(a.body, tvserver::TimeReply(after + 1));
    // Only the lengths are compared, because the clock may tick between the two replies.
    EXPECT_EQ(b.body.size(), a.body.size());

    // Neither the key nor the GUID is logged.
    const std::string log = nginx.accessLog();
    // The closing quote directly after the path shows that the query string was left out. The
    // check also proves that requests were logged, since the two searches below would succeed on
    // an empty log.
    EXPECT_NE(log.find("\"GET /v1/files/query.json\" 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(kKey), std::string::npos);
    EXPECT_EQ(log.find(kGuid), std::string::npos);
}

// The real game's lobby against nginx: it asks for the status file, fetches the news picture it
// names and shows it, then the sale; it asks for the update file and the time.
TEST_F(NginxServiceTest, TheLobbyStartsUpAgainstIt) {
    OpenToAll(m_dir.path());
    Nginx nginx(prefix(), root(), kKey, kGuid);
    ASSERT_TRUE(nginx.ok()) << nginx.errors();
    const fs::path script = m_dir.path() / "play.txt";
    // The lobby's news popup (state 37), its close button, then the sale (state 34).
    WriteFile(script, "until CSceneMenu 37 40\ntap 620 342\nuntil CSceneMenu 34 20\nstate\n");
    // The game gets the same key and GUID as nginx was configured with. Its data folder is new, so
    // the news picture found there at the end was downloaded in this run.
    const testsupport::ProcessResult r = testsupport::RunProgram(
        TORVANE_BINARY_DIR "/bin/torvane-tokens",
        {"--script", script.string(), "--seed", "3", "--data-dir", (m_dir.path() / "doc").string(),
         "--server", nginx.base(), "--set", std::string("server.app_key=") + kKey, "--set",
         std::string("server.time_guid=") + kGuid});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The script's last command prints the state, so this shows that the lobby got past the news
    // popup to the sale.
    EXPECT_NE(r.out.find("\"scene\":\"CSceneMenu\",\"state\":34"), std::string::npos) << r.out;
    const std::string log = nginx.accessLog();
    for (const char* request : {"\"GET /v1/files/query.json\" 200", "\"GET /files/and_status.txt\" 200",
                                "\"GET /files/news_welcome.png\" 200", "\"GET /files/and_update.txt\" 200",
                                "\"GET /time/now.asp\" 200"})
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
    // The loop above is content with one good reply per file; this also catches a request that was
    // refused for its key along the way.
    EXPECT_EQ(log.find(" 401 "), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(m_dir.path() / "doc/downloads/news/news_welcome.png"));
}

}  // namespace
