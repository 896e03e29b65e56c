#pragma once
// The desktop's answer to "can the network be reached": a connection to a
// configured host and port, made on a thread of its own so that asking never
// waits for the network. Like a phone's network state, the answer is the one
// last found; each question starts a new probe when none is running (at most
// one every half second), so the answer follows the network within a probe's
// time. Until the first probe has answered, the network counts as unreachable.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace host {

class ReachabilityProbe {
public:
    // Probes at once. An empty host never probes and always answers 0.
    ReachabilityProbe(std::string hostName, int port, int timeoutMs);
    // Does not wait for a probe on its way: it ends on its own.
    ~ReachabilityProbe();
    ReachabilityProbe(const ReachabilityProbe&) = delete;
    ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;

    // 1 when the last probe connected, 0 otherwise; never blocks.
    int Answer();
    // Probes answered so far.
    int ProbesDone() const;
    // The first probe has answered, or `patience` has passed since this object was made (an
    // unreachable host answers only at its time-out).
    bool Settled(std::chrono::milliseconds patience) const;

    // One probe, on the caller's thread: 1 when a connection to the host and
    // port is made within the time-out, else 0. `stop`, when given and set,
    // ends the wait early.
    static int Connect(const std::string& hostName, int port, int timeoutMs,
                       const std::atomic<bool>* stop = nullptr);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace host
