#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

/// A move-only handle that disconnects its handler when destroyed or reset.
class Subscription final
{
public:
    Subscription() = default;

    explicit Subscription(std::function<void()> disconnect)
        : _disconnect(std::move(disconnect))
    { }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    Subscription(Subscription&& other) noexcept
        : _disconnect(std::exchange(other._disconnect, nullptr))
    { }

    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _disconnect = std::exchange(other._disconnect, nullptr);
        }
        return *this;
    }

    ~Subscription() { Reset(); }

    /// Disconnects now; does nothing when already disconnected.
    void Reset()
    {
        if (_disconnect)
        {
            auto disconnect = std::exchange(_disconnect, nullptr);
            disconnect();
        }
    }

    bool IsConnected() const { return static_cast<bool>(_disconnect); }

private:
    std::function<void()> _disconnect;
};

/// A multicast event. Raising is safe while handlers subscribe or unsubscribe themselves or
/// others: a handler removed during a raise is not called afterwards, one added is called from
/// the next raise on. Main thread only.
template <typename... Args>
class Event final
{
public:
    using Handler = std::function<void(Args...)>;

    Event()
        : _state(std::make_shared<State>())
    { }

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) = delete;
    Event& operator=(Event&&) = delete;
    ~Event() = default;

    /// Adds a handler; the handler stays until the subscription is destroyed.
    [[nodiscard]] Subscription Subscribe(Handler handler)
    {
        const uint64_t id = Add(std::move(handler));
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id]() {
            if (auto state = weak.lock())
            {
                state->Remove(id);
            }
        });
    }

    /// Adds a handler that lives as long as the event itself (or until Clear).
    void SubscribeForever(Handler handler) { Add(std::move(handler)); }

    void Raise(Args... args)
    {
        if (_state->entries.empty())
        {
            return;
        }
        // Keep the state alive in case a handler destroys the owner of this event.
        const std::shared_ptr<State> state = _state;
        const uint64_t lastId = state->nextId;
        state->raising++;
        for (size_t i = 0; i < state->entries.size(); i++)
        {
            const Entry& entry = state->entries[i];
            if (entry.removed || entry.id > lastId)
            {
                continue;
            }
            // The handler lives on the heap and is only released once no raise runs, so it stays
            // put while it adds handlers and valid while it removes itself.
            Handler& handler = *entry.handler;
            handler(args...);
        }
        state->raising--;
        if (state->raising == 0 && state->removedCount > 0)
        {
            state->Compact();
        }
    }

    /// Drops every handler; their subscriptions become no-ops.
    void Clear()
    {
        for (auto& entry : _state->entries)
        {
            _state->MarkRemoved(entry);
        }
        if (_state->raising == 0)
        {
            _state->Compact();
        }
    }

    size_t Count() const { return _state->entries.size() - _state->removedCount; }

private:
    struct Entry
    {
        uint64_t id = 0;
        std::unique_ptr<Handler> handler;
        bool removed = false;
    };

    struct State
    {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        int raising = 0;
        /// Entries marked removed and not yet erased (only while a raise runs).
        size_t removedCount = 0;

        void MarkRemoved(Entry& entry)
        {
            if (!entry.removed)
            {
                entry.removed = true;
                removedCount++;
            }
        }

        void Remove(uint64_t id)
        {
            for (auto& entry : entries)
            {
                if (entry.id == id)
                {
                    MarkRemoved(entry);
                }
            }
            if (raising == 0)
            {
                Compact();
            }
        }

        void Compact()
        {
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            removedCount = 0;
        }
    };

    uint64_t Add(Handler handler)
    {
        const uint64_t id = ++_state->nextId;
        _state->entries.push_back(Entry{id, std::make_unique<Handler>(std::move(handler)), false});
        return id;
    }

    std::shared_ptr<State> _state;
};

/// The subscribe-only face of an event, handed out by `OnX()` accessors.
template <typename... Args>
class Sink final
{
public:
    explicit Sink(Event<Args...>& event)
        : _event(&event)
    { }

    [[nodiscard]] Subscription Subscribe(typename Event<Args...>::Handler handler)
    {
        return _event->Subscribe(std::move(handler));
    }

private:
    Event<Args...>* _event;
};

} // namespace Platform
