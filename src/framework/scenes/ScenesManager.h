#pragma once

#include "framework/modules/ModulesManager.h"
#include "framework/scenes/Scene.h"
#include "platform/core/Event.h"

namespace Framework {

/// The scene switcher. The game always shows a game scene behind a loading scene: the loading
/// scene is loaded alone, the game scene additively beside it, the game scene's modules manager
/// is run, and the loading scene goes once that manager has completed. Its state is per engine.
/// Main thread only.
class ScenesManager final
{
public:
    enum class EState : int
    {
        LoadingScene = 0,
        LoadingModules = 1,
        Active = 2,
    };

    /// Leaves the current scene for `scene` behind its loading scene; returns at once. Refused
    /// with a warning while a change is under way.
    static bool ChangeScene(Scene& scene);
    /// `ChangeScene(CurrentScene)`.
    static bool ReloadScene();
    /// Loads the first game scene beside the loading scene without activating it.
    static void LoadFirstScene(Scene& scene);
    /// Activates the scene loaded by `LoadFirstScene`.
    static void ActivateScene(bool unloadPreviousScene, ModulesManager* previousModulesManager);

    static void SetCurrentScene(Scene* scene);
    static void SetCurrentState(EState state);
    static void SetCurrentModulesManager(ModulesManager* manager);

    static Scene* PreviousScene();
    static Scene* CurrentScene();
    static ModulesManager* CurrentModulesManager();
    static EState State();

    static bool IsActive() { return State() == EState::Active; }

    /// The running scene load's progress (0 to 1), or 0 when there is none.
    static float Progress();

    static Platform::Sink<Scene&> OnBeforeSceneChange();
    static Platform::Sink<float> OnLoadSceneProgress();
    static Platform::Sink<> OnSceneChange();
    static Platform::Sink<> OnStateChange();

private:
    static void DoLoadScene(Scene& scene, bool allowSceneActivation, bool unloadPreviousScene);
};

} // namespace Framework
