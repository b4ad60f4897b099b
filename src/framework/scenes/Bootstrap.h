#pragma once

#include "framework/modules/ModulesManager.h"
#include "framework/scenes/Scene.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace Framework {

/// Starts the game once per process. In the loading scene it runs the loading scene's own
/// modules manager and loads the first game scene beside it; elsewhere (a process started in a
/// game scene) it runs that scene's manager directly. Fields: "_isALoadingScene",
/// "_modulesManager", "_startScene".
class Bootstrap final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;
    void Configure(bool isALoadingScene, ModulesManager* modulesManager, Scene* startScene);

    /// Whether this process has not booted yet (per engine).
    static bool IsBootPending();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ManagerCompleted();

    bool _isALoadingScene = false;
    Platform::Ref<ModulesManager> _modulesManager;
    Platform::Ref<Scene> _startScene;
    Platform::Subscription _completion;
};

} // namespace Framework
