/*
 * Runs a queue of tasks on one thread, with the queue and both flags guarded by one mutex. Post
 * and the destructor signal m_wake for Run; Run signals m_idle for Drain when the queue runs dry.
 */
#include "platform/host/HostThread.h"

namespace host {

HostThread::HostThread() : m_thread([this] { Run(); }) {}

HostThread::~HostThread() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void HostThread::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void HostThread::Drain() {
    if (IsCurrent()) return;  // waiting on ourselves would never end
    std::unique_lock<std::mutex> lock(m_lock);
    // An empty queue is not enough: Run takes a task out before running it, and m_busy covers that
    // time.
    m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

bool HostThread::IsCurrent() const {
    return std::this_thread::get_id() == m_thread.get_id();
}

void HostThread::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
        if (m_tasks.empty()) break;  // stopping with nothing left
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_busy = true;
        // Unlocked while the task runs, so the task can itself Post.
        lock.unlock();
        if (task) task();
        lock.lock();
        m_busy = false;
        if (m_tasks.empty()) m_idle.notify_all();
    }
    m_idle.notify_all();
}

}  // namespace host
