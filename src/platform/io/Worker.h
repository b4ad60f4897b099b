#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

/// Calls that other threads hand back to the main thread; drained once per frame.
class MainThreadQueue final
{
public:
    /// Safe from any thread.
    void Post(std::function<void()> call);
    /// Runs what is queued. Main thread only. Answers how many calls ran.
    size_t Drain();
    size_t Count() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _calls;
};

/// One background thread that runs jobs in order; each job's continuation comes back through the
/// main-thread queue. In inline mode (tests) a job runs at once on the calling thread and only
/// its continuation waits for the queue.
class Worker final
{
public:
    Worker(MainThreadQueue& mainQueue, bool inlineMode);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Runs `job` on the worker, then `continuation` on the main thread. Main thread only.
    void Post(std::function<void()> job, std::function<void()> continuation = nullptr);
    /// Blocks until every job posted so far has run (their continuations are queued).
    void WaitIdle();

    bool IsInline() const { return _inline; }

private:
    void Loop();

    MainThreadQueue& _mainQueue;
    bool _inline;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> _jobs;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

} // namespace Platform
