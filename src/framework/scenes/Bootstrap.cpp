/*
 * Runs the boot once per engine generation, when the component starts. A loading scene loads its
 * own configured manager and the first game scene, which is activated once that manager completes.
 * Any other scene looks up its manager by key, publishes it to ScenesManager and becomes active on
 * completion. Both routes wait on the same completion subscription.
 */
#include "framework/scenes/Bootstrap.h"

#include "framework/log/Log.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/app/Engine.h"

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "Bootstrap";
uint64_t s_bootedGeneration = 0;

/// Marks the boot as done for this engine; answers whether it was still pending.
bool TakeBoot()
{
    const uint64_t generation = Platform::Engine::Current().Generation();
    if (s_bootedGeneration == generation)
    {
        return false;
    }
    // Recorded before the boot does its work, so a boot that fails below is not tried again under
    // the same generation.
    s_bootedGeneration = generation;
    return true;
}
} // namespace

bool Bootstrap::IsBootPending()
{
    // Unlike TakeBoot this only looks, and it answers false when there is no engine.
    return Platform::Engine::HasCurrent() && s_bootedGeneration != Platform::Engine::Current().Generation();
}

void Bootstrap::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_isALoadingScene", _isALoadingScene);
    ModulesManager* manager = nullptr;
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
    Scene* scene = nullptr;
    if (fields.ReadAsset("_startScene", scene))
    {
        _startScene = scene;
    }
}

void Bootstrap::Configure(bool isALoadingScene, ModulesManager* modulesManager, Scene* startScene)
{
    _isALoadingScene = isALoadingScene;
    _modulesManager = modulesManager;
    _startScene = startScene;
}

void Bootstrap::Start()
{
    if (!TakeBoot())
    {
        return;
    }
    auto& application = Platform::Engine::Current().GetApplication();
    Scene* startScene = _startScene.Get();
    if (startScene == nullptr)
    {
        application.Fail("the boot component has no start scene");
        return;
    }
    if (_isALoadingScene)
    {
        ModulesManager* manager = _modulesManager.Get();
        if (manager == nullptr)
        {
            application.Fail("the loading scene's boot component has no modules manager");
            return;
        }
        // Subscribed before Load, so that a completion raised during the call is not missed.
        _completion = manager->OnLoadComplete().Subscribe([this]() { ManagerCompleted(); });
        manager->Load();
        ScenesManager::LoadFirstScene(*startScene);
        return;
    }
    ScenesManager::SetCurrentScene(startScene);
    ScenesManager::SetCurrentState(ScenesManager::EState::LoadingModules);
    // The manager is found by naming convention: a scene with the key "Level" needs a resource
    // called "LevelModules".
    auto* manager = Platform::Engine::Current().GetResources().Load<ModulesManager>(startScene->Key() + "Modules");
    if (manager == nullptr)
    {
        application.Fail("the modules manager of " + startScene->Key() + " cannot be loaded");
        return;
    }
    // Published before Load so that code reading the current manager during loading, such as the
    // progress bar, finds this one.
    ScenesManager::SetCurrentModulesManager(manager);
    _completion = manager->OnLoadComplete().Subscribe([this]() { ManagerCompleted(); });
    manager->Load();
}

void Bootstrap::ManagerCompleted()
{
    // One completion is enough: dropping the subscription keeps a later load of the same manager
    // from activating the scene again.
    _completion.Reset();
    if (_isALoadingScene)
    {
        Log::Notice(kLogClass, "Loading scene ready, activating " + (_startScene ? _startScene->Key() : std::string()));
        ScenesManager::ActivateScene(true, _modulesManager.Get());
        return;
    }
    ScenesManager::SetCurrentState(ScenesManager::EState::Active);
}

void Bootstrap::OnDestroy()
{
    // The callback captures this component, so it must not outlive it.
    _completion.Reset();
}

} // namespace Framework
