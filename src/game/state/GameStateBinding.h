#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace Game {

class GameStateModule;

/// A game-state module named by key in a record, looked up asynchronously; the conditions and
/// rewards built from records share one and wait for it.
class GameStateBinding final
{
public:
    /// Starts the lookup of the module of that key (resolved at once for an empty key).
    static std::shared_ptr<GameStateBinding> Resolve(std::string moduleKey);
    static std::shared_ptr<GameStateBinding> Of(GameStateModule* module);

    GameStateModule* Module() const { return _module.Get(); }

    /// The module's key, or the key asked for.
    std::string ModuleKey() const;

    bool IsResolved() const { return _resolved; }

    Platform::Sink<> OnResolved() { return Platform::Sink<>(_onResolved); }

private:
    Platform::Ref<GameStateModule> _module;
    std::string _moduleKey;
    bool _resolved = false;
    Platform::Event<> _onResolved;
};

} // namespace Game
