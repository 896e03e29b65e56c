#pragma once
// A thread of the host's own that runs posted tasks one after another, in the
// order they were posted. Hosts deliver their callbacks (store results, ad
// results) to the library's native methods from here.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

class HostThread {
public:
    HostThread();
    ~HostThread();  // runs what is still queued, then joins
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    void Post(std::function<void()> task);
    // Blocks until every task posted before the call has run.
    void Drain();
    // True when called from this thread.
    bool IsCurrent() const;

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace host
