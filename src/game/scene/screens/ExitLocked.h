#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace Framework {
class ModulesManager;
}

namespace Game {

/// Makes the back key harmless in a scene that must not be left by it (the fishing trip): once
/// the scene's modules have loaded ("_modulesManager", optional), each press plays the warning
/// sound and nothing else. Main thread only.
class ExitLocked final : public Platform::Component
{
public:
    ExitLocked();

    /// The modules have loaded: the lock answers the key from now on.
    void Init() { _ready = true; }

    bool IsReady() const { return _ready; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::Ref<Framework::ModulesManager> _modulesManager;
    Platform::Subscription _loadComplete;
    bool _ready = false;
};

} // namespace Game
