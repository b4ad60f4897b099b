#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform {

/// Objects that live exactly as long as one engine, one of each type, made on first use:
/// state that would otherwise be a process-wide static (the game's screen stack) belongs to the
/// engine whose objects use it, so a second engine (a test's, a mini-game's) starts clean.
/// Components reach it through their host (`Host().States().Get<T>()`). Main thread only.
class HostStates final
{
public:
    HostStates() = default;

    ~HostStates() { Clear(); }

    HostStates(const HostStates&) = delete;
    HostStates& operator=(const HostStates&) = delete;

    /// The engine's T, made (default-constructed) the first time it is asked for.
    template <typename T>
    T& Get()
    {
        if (T* found = Find<T>())
        {
            return *found;
        }
        auto holder = std::make_unique<Holder<T>>();
        T& value = holder->value;
        _states.emplace_back(std::type_index(typeid(T)), std::move(holder));
        return value;
    }

    /// The engine's T when something has made it, else null.
    template <typename T>
    T* Find() const
    {
        for (const auto& [type, holder] : _states)
        {
            if (type == std::type_index(typeid(T)))
            {
                return &static_cast<Holder<T>&>(*holder).value;
            }
        }
        return nullptr;
    }

    /// Destroys every state, the last made first.
    void Clear()
    {
        while (!_states.empty())
        {
            // Taken off the list first: a destructor that asks for its own state again gets a fresh one.
            auto last = std::move(_states.back());
            _states.pop_back();
            last.second.reset();
        }
    }

private:
    struct IHolder
    {
        virtual ~IHolder() = default;
    };

    template <typename T>
    struct Holder final : IHolder
    {
        T value;
    };

    std::vector<std::pair<std::type_index, std::unique_ptr<IHolder>>> _states;
};

} // namespace Platform
