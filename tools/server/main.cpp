// torvane-server: a small local cloud file service and time service.
//
//   GET /v1/files/query.json?key=K&where={"name":"F"}
//       {"response":{"files":[{"url":"http://HOST:PORT/files/F"}]}} when F is a
//       file in the root, an empty "files" array when not, 401 for a wrong key.
//   GET /files/F      the file's bytes.
//   GET /time/now.asp?GK=G
//       "YYYY-MM-DD HH:MM:SS": this machine's local wall-clock time plus six
//       hours (the game subtracts six hours again); 401 for a wrong GUID.
//
// Only plain file names directly inside the root are served. One log line is
// written per request; keys and GUIDs are never written.

#include "ServeRules.h"

// The game's compiled-in service settings, so both agree by default.
#include "../../data/server/ServerSettings.h"

#include <CLI/CLI.hpp>
#include <httplib.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string root = ".";
    std::string host = ServerSettingDefaults::kHost;
    int port = ServerSettingDefaults::kPort;
    std::string key = ServerSettingDefaults::kAppKey;
    std::string guid = ServerSettingDefaults::kTimeGuid;
    int delayMs = 0;
    std::set<std::string> fail;
};

std::mutex g_logLock;

void LogLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_logLock);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

// The name asked for in a where value such as {"name":"and_status.txt"}, or
// nothing when the value is not such an object.
std::optional<std::string> NameFromWhere(const std::string& where) {
    rapidjson::Document doc;
    doc.Parse(where.c_str(), where.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    auto it = doc.FindMember("name");
    if (it == doc.MemberEnd() || !it->value.IsString()) return std::nullopt;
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

bool ReadWhole(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

const char* ContentType(const std::string& name) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".txt")) return "text/plain";
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".json")) return "application/json";
    if (ends(".zip")) return "application/zip";
    return "application/octet-stream";
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App app{"Local cloud file service and time service for Torvane Tokens"};
    app.add_option("--root", opt.root, "Folder whose files are served")->check(CLI::ExistingDirectory);
    app.add_option("--host", opt.host, "Address to listen on")->capture_default_str();
    app.add_option("--port", opt.port, "Port to listen on; 0 picks a free one and prints it")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--key", opt.key, "Application key the file query must carry (default: the game's)");
    app.add_option("--guid", opt.guid, "GUID the time service request must carry (default: the game's)");
    app.add_option("--delay-ms", opt.delayMs, "Wait this long before every reply")
        ->check(CLI::Range(0, 600000));
    app.add_option("--fail", opt.fail,
                   "Answer 500 to the query and the download of this file name (repeatable); "
                   "the name \"time\" fails the time service");
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    const fs::path root = fs::canonical(opt.root, ec);
    if (ec) {
        std::fprintf(stderr, "torvane-server: cannot open root %s\n", opt.root.c_str());
        return 1;
    }

    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);

    httplib::Server svr;
    int port = 0;

    auto pause = [&]() {
        if (opt.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(opt.delayMs));
    };
    auto failing = [&](const std::string& name) { return opt.fail.count(name) != 0; };

    svr.Get("/v1/files/query.json", [&](const httplib::Request& req, httplib::Response& res) {
        pause();
        std::string note;
        res.status = 200;
        if (req.get_param_value("key") != opt.key) {
            res.status = 401;
            res.set_content("unauthorized\n", "text/plain");
            note = "wrong key";
        } else if (auto name = NameFromWhere(req.get_param_value("where")); !name) {
            res.status = 400;
            res.set_content("bad where\n", "text/plain");
            note = "bad where";
        } else if (failing(*name)) {
            res.status = 500;
            res.set_content("failing on purpose\n", "text/plain");
            note = "name=" + tvserver::Printable(*name) + " (failing)";
        } else {
            std::string url;
            if (tvserver::ResolveInRoot(root, *name)) {
                std::string hostPort = req.get_header_value("Host");
                if (hostPort.empty() || !tvserver::IsPlainHostHeader(hostPort))
                    hostPort = opt.host + ":" + std::to_string(port);
                url = "http://" + hostPort + "/files/" + tvserver::PercentEncode(*name);
            }
            res.set_content(QueryReply(url), "application/json");
            note = "name=" + tvserver::Printable(*name) + (url.empty() ? " (none)" : "");
        }
        LogLine("GET /v1/files/query.json " + note + " " + std::to_string(res.status));
    });

    svr.Get(R"(/files/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
        pause();
        const std::string name = req.matches[1];
        std::string body;
        res.status = 200;
        if (failing(name)) {
            res.status = 500;
            res.set_content("failing on purpose\n", "text/plain");
        } else if (auto p = tvserver::ResolveInRoot(root, name); p && ReadWhole(*p, body)) {
            res.set_content(body, ContentType(name));
        } else {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
        }
        LogLine("GET /files/" + tvserver::Printable(name) + " " + std::to_string(res.status));
    });

    svr.Get("/time/now.asp", [&](const httplib::Request& req, httplib::Response& res) {
        pause();
        res.status = 200;
        if (req.get_param_value("GK") != opt.guid) {
            res.status = 401;
            res.set_content("unauthorized\n", "text/plain");
        } else if (failing("time")) {
            res.status = 500;
            res.set_content("failing on purpose\n", "text/plain");
        } else {
            res.set_content(tvserver::TimeReply(std::time(nullptr)), "text/plain");
        }
        LogLine("GET /time/now.asp " + std::to_string(res.status));
    });

    // Anything else: one log line and a 404.
    svr.set_error_handler([&](const httplib::Request& req, httplib::Response& res) {
        if (req.matches.empty() && res.status == 404)
            LogLine(req.method + " " + tvserver::Printable(req.path) + " 404");
    });

    if (opt.port == 0) {
        port = svr.bind_to_any_port(opt.host);
        if (port <= 0) {
            std::fprintf(stderr, "torvane-server: cannot listen on %s\n", opt.host.c_str());
            return 1;
        }
    } else {
        if (!svr.bind_to_port(opt.host, opt.port)) {
            std::fprintf(stderr, "torvane-server: cannot listen on %s:%d\n", opt.host.c_str(), opt.port);
            return 1;
        }
        port = opt.port;
    }
    LogLine("torvane-server listening on http://" + opt.host + ":" + std::to_string(port) + " serving " +
            root.string());

    // SIGINT and SIGTERM end the server cleanly: a thread of its own waits for
    // them (they stay blocked in every other thread) and stops the listener.
    std::thread([&svr, sigs]() {
        int sig = 0;
        sigwait(&sigs, &sig);
        svr.stop();
    }).detach();
    const bool ok = svr.listen_after_bind();
    return ok ? 0 : 1;
}
