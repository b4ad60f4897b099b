/*
 * Lets subscribers decide whether the interface may process its touches: while the component is
 * enabled, a hook on the interface's pass calls Process, which runs them in the order they
 * subscribed.
 */
#include "toolkit/input/BetterInputModule.h"

#include "platform/app/Engine.h"

namespace Toolkit {

Platform::Subscription BetterInputModule::OnProcess(OnProcessEventHandler handler)
{
    const uint64_t id = _nextId++;
    _handlers->push_back({id, std::move(handler)});
    // Held weakly, so a subscription may outlive the module; its removal then does nothing.
    std::weak_ptr<std::vector<Entry>> weak = _handlers;
    return Platform::Subscription([weak, id]() {
        if (auto handlers = weak.lock())
        {
            std::erase_if(*handlers, [id](const Entry& e) { return e.id == id; });
        }
    });
}

bool BetterInputModule::Process()
{
    if (_handlers->empty())
    {
        return true;
    }
    // Runs on a copy, since a handler may subscribe or unsubscribe meanwhile; one removed during
    // the pass is still called in it.
    const auto handlers = *_handlers;
    bool active = true;
    bool result = true;
    for (const Entry& entry : handlers)
    {
        result = entry.handler(active);
    }
    return result;
}

void BetterInputModule::OnEnable()
{
    _hook = Platform::Engine::Current().GetUi().AddProcessHook([this](bool& /*active*/) { return Process(); });
}

void BetterInputModule::OnDisable()
{
    _hook.Reset();
}

} // namespace Toolkit
