/*
 * Keeps a last known network state up to date by opening TCP connections on a detached thread.
 * Callers and that thread meet in a shared State: a question sets a flag and takes the stored
 * answer, while the thread sleeps until the flag is set, probes with the lock released, then
 * stores the result. The thread holds its own reference to State, so the owner can be destroyed in
 * the middle of a probe.
 */
#include "platform/host/ReachabilityProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace host {

namespace {
// Counted from the end of one probe to the start of the next.
constexpr auto kMinGap = std::chrono::milliseconds(500);
constexpr int kSliceMs = 50;  // how often a waiting probe looks whether it should stop
}  // namespace

// Shared with the probe thread, which may outlive the probe object.
struct ReachabilityProbe::State {
    std::string hostName;
    int port = 0;
    int timeoutMs = 0;
    std::mutex lock;
    std::condition_variable wake;
    // Starts true, so the first probe runs before anyone has asked.
    bool requested = true;
    bool stop = false;                   // under the lock
    std::atomic<bool> stopProbe{false};  // the same, for a probe waiting on its connection
    int answer = 0;
    int done = 0;
    std::chrono::steady_clock::time_point last{};
    const std::chrono::steady_clock::time_point made = std::chrono::steady_clock::now();

    void Run() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return stop || requested; });
            if (stop) return;
            const auto wait = last + kMinGap - std::chrono::steady_clock::now();
            // Before the first probe `last` is still the clock's epoch, hence the test of `done`.
            // A question 200 ms after a probe ended waits the remaining 300 ms here, and a stop
            // cuts that short.
            if (done > 0 && wait.count() > 0) {
                wake.wait_for(guard, wait, [this] { return stop; });
                if (stop) return;
            }
            // Cleared before the lock is released: a question that arrives during the probe sets
            // it again and gets a further probe.
            requested = false;
            guard.unlock();
            const int reached = Connect(hostName, port, timeoutMs, &stopProbe);
            guard.lock();
            answer = reached;
            ++done;
            last = std::chrono::steady_clock::now();
        }
    }
};

ReachabilityProbe::ReachabilityProbe(std::string hostName, int port, int timeoutMs)
    : m_state(std::make_shared<State>()) {
    m_state->hostName = std::move(hostName);
    m_state->port = port;
    m_state->timeoutMs = timeoutMs;
    if (m_state->hostName.empty()) return;
    // The lambda's copy of the pointer keeps State alive until Run returns.
    std::thread([state = m_state] { state->Run(); }).detach();
}

ReachabilityProbe::~ReachabilityProbe() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->stop = true;
    m_state->stopProbe = true;
    m_state->wake.notify_all();
}

int ReachabilityProbe::Answer() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->requested = true;
    m_state->wake.notify_all();
    return m_state->answer;
}

int ReachabilityProbe::ProbesDone() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->done;
}

bool ReachabilityProbe::Settled(std::chrono::milliseconds patience) const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->done > 0 || m_state->hostName.empty() ||
           std::chrono::steady_clock::now() - m_state->made >= patience;
}

int ReachabilityProbe::Connect(const std::string& hostName, int port, int timeoutMs,
                               const std::atomic<bool>* stop) {
    if (hostName.empty() || port <= 0 || port > 65535) return 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(hostName.c_str(), service.c_str(), &hints, &list) != 0) return 0;
    int reached = 0;
    for (addrinfo* a = list; a && !reached; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            reached = 1;
        } else if (errno == EINPROGRESS) {
            // Waited in slices, so that a probe whose owner has gone ends soon.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      end - std::chrono::steady_clock::now())
                                      .count();
                // A null `stop` leaves the deadline as the limit.
                if (left <= 0 || (stop && *stop)) break;
                pollfd p{fd, POLLOUT, 0};
                // With 120 ms left the waits are 50, 50 and about 20 ms. A slice that passes
                // without an event, or a signal, goes round again.
                const int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
                if (n < 0 && errno != EINTR) break;
                // A refused connection wakes poll too, so SO_ERROR decides whether the connection
                // was made.
                if (n == 1) {
                    int err = 0;
                    socklen_t len = sizeof err;
                    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) reached = 1;
                    break;
                }
            }
        }
        close(fd);
    }
    freeaddrinfo(list);
    return reached;
}

}  // namespace host
