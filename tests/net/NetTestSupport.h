#pragma once
// Shared pieces of the network tests: a torvane-server child process on a free
// loopback port, a temporary folder, frame stepping, and waiting for a
// condition while frames run.

#include <gtest/gtest.h>

#include "data/net/CMobHttpClient.h"
#include "data/net/CMobNetDownload.h"
#include "data/net/MobNetFrameSteps.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"
#include "platform/engine/Director.h"
#include "platform/engine/Ref.h"
#include "tests/support/TempDirTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace nettest {

namespace fs = std::filesystem;

inline const char* kKey = "0123456789abcdef0123456789abcdef";
inline const char* kGuid = "01234567-89AB-CDEF-0123-456789ABCDEF";

using TempDir = testsupport::TempDir;

// A zip archive of (name, content) entries; names ending in '/' are folders.
inline void MakeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            ASSERT_GE(zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        char* copy = static_cast<char*>(std::malloc(content.size() + 1));
        std::memcpy(copy, content.data(), content.size());
        zip_source_t* src = zip_source_buffer(z, copy, content.size(), 1);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A port on which nothing listens (bound once and released).
inline int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// torvane-server serving a folder on a free port; its output (stdout and
// stderr) is collected. The server is killed when the thread that started it
// ends, also when this test process dies without cleaning up.
class ServerProcess {
public:
    explicit ServerProcess(const fs::path& root, std::vector<std::string> extra = {},
                           std::vector<std::string> env = {}) {
        std::vector<std::string> args = {"--root", root.string(), "--port", "0",
                                         "--key",  kKey,          "--guid", kGuid};
        args.insert(args.end(), extra.begin(), extra.end());
        start(std::move(args), std::move(env));
    }
    // torvane-server with exactly these arguments.
    struct Exactly {
        std::vector<std::string> args;
    };
    explicit ServerProcess(Exactly exactly, std::vector<std::string> env = {}) {
        start(std::move(exactly.args), std::move(env));
    }
    ~ServerProcess() { stop(); }
    // Ends the server; afterwards log() holds everything it wrote.
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        if (m_reader.joinable()) m_reader.join();
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Started and listening: its first line named the port.
    bool ok() const { return m_pid > 0 && m_port > 0; }
    pid_t pid() const { return m_pid; }
    int port() const { return m_port; }
    const std::string& firstLine() const { return m_first; }
    // Waits until the server ends by itself: its exit status, or -1 when a signal ended it.
    int waitExit() {
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid) return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string log() {
        std::lock_guard<std::mutex> lock(m_logLock);
        return m_log;
    }
    // The log once it holds at least `lines` lines (the server writes a line
    // before it answers, but the pipe is read by a thread of ours), waited for up to half a minute.
    std::string waitLog(size_t lines) {
        for (int i = 0; i < 6000; ++i) {
            std::string text = log();
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return log();
    }

private:
    void start(std::vector<std::string> args, std::vector<std::string> env) {
        args.insert(args.begin(), TORVANE_BINARY_DIR "/bin/torvane-server");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
        envStore.insert(envStore.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);

        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(fds[1]);
        m_fd = fds[0];

        // The first line names the port; the rest of the output is drained by a thread.
        char c;
        while (read(m_fd, &c, 1) == 1 && c != '\n') m_first += c;
        const std::string listening = "torvane-server listening on http://";
        if (m_first.rfind(listening, 0) == 0) {
            const size_t colon = m_first.find(':', listening.size());
            if (colon != std::string::npos) m_port = std::atoi(m_first.c_str() + colon + 1);
        }
        m_reader = std::thread([this] {
            char buf[512];
            ssize_t n;
            while ((n = read(m_fd, buf, sizeof buf)) > 0) {
                std::lock_guard<std::mutex> lock(m_logLock);
                m_log.append(buf, static_cast<size_t>(n));
            }
        });
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    int m_port = 0;
    std::string m_first;
    std::thread m_reader;
    std::mutex m_logLock;
    std::string m_log;
};

// One frame of 1/60 s: the engine's (scheduler, then the autorelease pool), and the network
// layer's frame steps, which the application runs in the game.
inline void StepFrame() {
    eng::Director::instance().drawFrame(1.0f / 60.0f);
    MobNetRunFrameSteps(1.0f / 60.0f);
}

// Steps frames until the condition holds or the step budget is spent, with a
// short sleep between frames so the transfer thread can work. Answers the frames run.
inline int StepUntil(const std::function<bool()>& done, int maxFrames = 6000) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
        StepFrame();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return frames;
}

// Runs the client's remaining deliveries so no response outlives a test's receivers.
inline void DrainClient() {
    StepUntil([] { return CMobHttpClient::getInstance()->getPendingCount() == 0; });
}

// The frame loop, the document folder and the settings of one test.
class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& director = eng::Director::instance();
        if (!director.isInitialized()) director.initWithoutRenderer(1024, 768);
        CMobFile::SetDocPath(m_doc.str().c_str());
        CMobHttpClient::getInstance()->setTimeoutForConnect(30);
        CMobHttpClient::getInstance()->setTimeoutForRead(180);
    }
    void TearDown() override {
        DrainClient();
        CMobNetDownload::SetDownloadCompleteCallBack(nullptr, nullptr);
        CMobNetDownload::SetDownloadProgressCallBack(nullptr, nullptr);
        CMobFile::SetDocPath(nullptr);
        MobSettings::ClearOverrides();
    }
    TempDir m_doc;
};

}  // namespace nettest
