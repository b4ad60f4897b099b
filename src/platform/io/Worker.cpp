/*
 * Moves work from the main thread to one background thread and hands the results back. A posted
 * job waits in a deque until the loop takes it, runs it with no lock held, and passes its
 * continuation to the main-thread queue, where it waits for Drain. One mutex guards the deque and
 * the busy and stop flags.
 */
#include "platform/io/Worker.h"

namespace Platform {

void MainThreadQueue::Post(std::function<void()> call)
{
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
}

size_t MainThreadQueue::Drain()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(_mutex);
        // Swapping under the lock lets calls run unlocked, so a call may Post again without
        // deadlock; that new call waits for the next Drain.
        calls.swap(_calls);
    }
    for (auto& call : calls)
    {
        call();
    }
    return calls.size();
}

size_t MainThreadQueue::Count() const
{
    std::lock_guard lock(_mutex);
    return _calls.size();
}

Worker::Worker(MainThreadQueue& mainQueue, bool inlineMode)
    : _mainQueue(mainQueue)
    , _inline(inlineMode)
{
    if (!_inline)
    {
        _thread = std::thread([this]() { Loop(); });
    }
}

Worker::~Worker()
{
    if (_thread.joinable())
    {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }
}

void Worker::Post(std::function<void()> job, std::function<void()> continuation)
{
    if (_inline)
    {
        job();
        if (continuation)
        {
            _mainQueue.Post(std::move(continuation));
        }
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.emplace_back(std::move(job), std::move(continuation));
    }
    _wake.notify_one();
}

void Worker::WaitIdle()
{
    if (_inline)
    {
        return;
    }
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this]() { return _jobs.empty() && !_busy; });
}

void Worker::Loop()
{
    for (;;)
    {
        std::pair<std::function<void()>, std::function<void()>> item;
        {
            std::unique_lock lock(_mutex);
            // After a stop the loop exits only once the deque is empty, so the destructor still
            // runs all queued jobs before joining.
            _wake.wait(lock, [this]() { return _stop || !_jobs.empty(); });
            if (_jobs.empty())
            {
                return;
            }
            item = std::move(_jobs.front());
            _jobs.pop_front();
            // Set under the same lock as the pop, so WaitIdle can't see an empty deque while this
            // job is still running.
            _busy = true;
        }
        item.first();
        if (item.second)
        {
            _mainQueue.Post(std::move(item.second));
        }
        {
            std::lock_guard lock(_mutex);
            _busy = false;
        }
        _idle.notify_all();
    }
}

} // namespace Platform
