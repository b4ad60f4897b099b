#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Toolkit {

/// The interface's input pass with a veto: subscribers of `OnProcess` get a flag `active`
/// (true at first, as the subscribers before left it) and answer whether the interface may
/// process this frame's touches; only the last subscriber's answer counts, and without
/// subscribers the interface processes as usual. A world object that wants the touch for itself
/// clears the flag and answers false while it is touched. Main thread only.
class BetterInputModule final : public Platform::Component
{
public:
    using OnProcessEventHandler = std::function<bool(bool& active)>;

    /// Adds a subscriber until the subscription goes.
    [[nodiscard]] Platform::Subscription OnProcess(OnProcessEventHandler handler);

    /// Runs the subscribers as the interface's pass does; true when the pass may run.
    bool Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Entry
    {
        uint64_t id = 0;
        OnProcessEventHandler handler;
    };

    std::shared_ptr<std::vector<Entry>> _handlers = std::make_shared<std::vector<Entry>>();
    uint64_t _nextId = 1;
    Platform::Subscription _hook;
};

} // namespace Toolkit
