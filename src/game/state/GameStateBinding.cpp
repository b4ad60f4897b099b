/*
 * Builds shared handles to a game-state module, either from a key through an asynchronous asset
 * load or straight from a module pointer. A handle that is already resolved when it is returned
 * has no event to wait for, so callers check IsResolved before subscribing to OnResolved.
 */
#include "game/state/GameStateBinding.h"

#include "framework/log/Log.h"
#include "game/state/GameStateModule.h"
#include "platform/app/Engine.h"

namespace Game {

std::shared_ptr<GameStateBinding> GameStateBinding::Resolve(std::string moduleKey)
{
    auto binding = std::make_shared<GameStateBinding>();
    binding->_moduleKey = std::move(moduleKey);
    if (!Platform::Engine::HasCurrent() || binding->_moduleKey.empty())
    {
        binding->_resolved = true;
        return binding;
    }
    auto request = Platform::Engine::Current().GetResources().LoadAsync(binding->_moduleKey);
    // The callback holds a weak reference, so a pending load does not keep an abandoned binding
    // alive.
    std::weak_ptr<GameStateBinding> weak = binding;
    request->Then([weak](Platform::DataAsset* asset) {
        const std::shared_ptr<GameStateBinding> alive = weak.lock();
        if (!alive)
        {
            return;
        }
        alive->_module = dynamic_cast<GameStateModule*>(asset);
        if (alive->_module.Get() == nullptr)
        {
            Framework::Log::Warn("GameStateBinding", "{0} is not a game-state module", alive->_moduleKey);
        }
        // A failed cast also ends the wait, leaving Module null. The flag is set before the event
        // so that handlers see IsResolved as true.
        alive->_resolved = true;
        alive->_onResolved.Raise();
    });
    return binding;
}

std::shared_ptr<GameStateBinding> GameStateBinding::Of(GameStateModule* module)
{
    auto binding = std::make_shared<GameStateBinding>();
    binding->_module = module;
    binding->_resolved = true;
    if (module != nullptr)
    {
        binding->_moduleKey = module->Key();
    }
    return binding;
}

std::string GameStateBinding::ModuleKey() const
{
    if (const GameStateModule* module = _module.Get())
    {
        return module->Key();
    }
    return _moduleKey;
}

} // namespace Game
