/*
 * Runs a change of scene as a chain of callbacks on the engine's scheduler. `ChangeScene` loads
 * the next modules manager, unloads the outgoing one, shows the loading scene and passes on to
 * `DoLoadScene`, which loads the game scene with its activation held back. `ActivateScene` lets it
 * in, makes it the active scene and starts its manager, and `Finish` opens the switcher again once
 * that manager has completed. The steps share one `SwitcherState`, which callbacks fetch anew
 * through `S()`.
 */
#include "framework/scenes/ScenesManager.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <memory>

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "ScenesManager";
constexpr double kPollInterval = 0.01;
constexpr double kSettleDelay = 0.1;
/// In a window the first loading screen stays at least this long from start, so that it is
/// seen, and its full bar at least `kWindowFullBarHold`.
constexpr double kWindowLoadingMinimum = 0.5;
constexpr double kWindowFullBarHold = 0.1;

/// The switcher's state, made anew for every engine.
struct SwitcherState
{
    uint64_t generation = 0;
    Platform::Ref<Scene> previousScene;
    Platform::Ref<Scene> currentScene;
    Platform::Ref<ModulesManager> currentModulesManager;
    std::shared_ptr<Platform::SceneOperation> loadOperation;
    uint64_t unloadScene = 0;
    // Starting here rather than in `Active` makes `ChangeScene` refuse until the first scene has
    // gone through `Finish`.
    ScenesManager::EState state = ScenesManager::EState::LoadingScene;
    bool changing = false;
    Platform::ScheduleHandle progressHandle;
    Platform::Subscription completion;
    Platform::Event<Scene&> onBeforeSceneChange;
    Platform::Event<float> onLoadSceneProgress;
    Platform::Event<> onSceneChange;
    Platform::Event<> onStateChange;
};

// Returns the state of the current engine, replacing it when the engine's generation differs, with
// 0 standing for no engine. The replacement destroys the old state, so a reference must not be
// kept across a change of engine.
SwitcherState& S()
{
    static std::unique_ptr<SwitcherState> s_state;
    const uint64_t generation = Platform::Engine::HasCurrent() ? Platform::Engine::Current().Generation() : 0;
    if (!s_state || s_state->generation != generation)
    {
        s_state = std::make_unique<SwitcherState>();
        s_state->generation = generation;
    }
    return *s_state;
}

Platform::Engine& E()
{
    return Platform::Engine::Current();
}

/// Checks `done` now and then every 10 ms of real time; runs `then` once it holds.
void PollUntil(std::function<bool()> done, std::function<void()> then)
{
    if (done())
    {
        then();
        return;
    }
    // The callback has to cancel its own schedule, but the handle exists only after `Every`
    // returns; the shared pointer lets it be filled in afterwards.
    auto handle = std::make_shared<Platform::ScheduleHandle>();
    *handle = E().GetScheduler().Every(
        kPollInterval,
        [handle, done = std::move(done), then = std::move(then)]() {
            if (!done())
            {
                return;
            }
            auto& scheduler = E().GetScheduler();
            scheduler.Cancel(*handle);
            then();
        },
        nullptr,
        Platform::ETimeKind::Real);
}

// Counts real time, so the wait does not depend on how game time runs.
void Wait(double seconds, std::function<void()> then)
{
    E().GetScheduler().Delay(seconds, std::move(then), nullptr, Platform::ETimeKind::Real);
}

/// Loads the modules manager of a scene: the asset named by its key followed by "Modules".
void LoadManager(Scene& scene, std::function<void(ModulesManager&)> then)
{
    const std::string name = scene.Key() + "Modules";
    auto request = E().GetResources().LoadAsync(name);
    PollUntil(
        [request]() { return request->IsDone(); },
        [request, name, then = std::move(then)]() {
            // The cast gives null both for an asset that did not load and for one of another type,
            // so both end in the failure below.
            auto* manager = dynamic_cast<ModulesManager*>(request->Asset());
            if (manager == nullptr)
            {
                E().GetApplication().Fail("the scene's modules manager '" + name + "' cannot be loaded");
                return;
            }
            then(*manager);
        });
}

// `changing` is cleared and input enabled before the state is raised, so a listener that hears
// `Active` may start the next change at once.
void Finish()
{
    auto& s = S();
    s.changing = false;
    E().GetScenes().SetUiInputEnabled(true);
    Log::Notice(kLogClass, "Scene " + (s.currentScene ? s.currentScene->Key() : std::string("?")) + " is active");
    ScenesManager::SetCurrentState(ScenesManager::EState::Active);
}

// Reports once right away, then every 10 ms of real time until the progress reaches 1 or the
// operation is gone. An earlier reporter is cancelled first, so two never run together.
void StartProgressReporter()
{
    auto& s = S();
    E().GetScheduler().Cancel(s.progressHandle);
    auto report = []() {
        auto& state = S();
        // `ActivateScene` drops the operation when the scene takes over, which can happen between
        // two reports.
        if (!state.loadOperation)
        {
            E().GetScheduler().Cancel(state.progressHandle);
            return;
        }
        const float progress = state.loadOperation->Progress();
        state.onLoadSceneProgress.Raise(progress);
        if (progress >= 1.0f)
        {
            E().GetScheduler().Cancel(state.progressHandle);
        }
    };
    report();
    if (s.loadOperation && s.loadOperation->Progress() < 1.0f)
    {
        s.progressHandle = E().GetScheduler().Every(kPollInterval, report, nullptr, Platform::ETimeKind::Real);
    }
}
} // namespace

bool ScenesManager::ChangeScene(Scene& scene)
{
    auto& s = S();
    // Both tests are needed: `LoadFirstScene` changes the state without setting `changing`, while
    // `changing` is already set when `onBeforeSceneChange` is raised with the state still
    // `Active`, so a listener there cannot start a second change.
    if (s.changing || s.state != EState::Active)
    {
        Log::Warn(kLogClass, "A change of scene to " + scene.Key() + " was refused: another change is under way");
        return false;
    }
    s.changing = true;
    Platform::Ref<Scene> target(&scene);
    s.onBeforeSceneChange.Raise(scene);
    SetCurrentState(EState::LoadingScene);
    // The next manager is loaded before the outgoing one is unloaded, because `Unload` is given
    // the manager that follows.
    LoadManager(scene, [target](ModulesManager& next) {
        // The load took time, so the target is looked up again instead of relying on the caller's
        // reference.
        Scene* targetScene = target.Get();
        if (targetScene == nullptr)
        {
            E().GetApplication().Fail("the target scene went away during a change of scene");
            return;
        }
        auto& state = S();
        ModulesManager* outgoing = state.currentModulesManager.Get();
        if (outgoing != nullptr)
        {
            outgoing->Unload(&next);
            // A reload comes back to the same manager asset: that one stays.
            if (outgoing != &next)
            {
                E().GetResources().Release(outgoing->Key());
            }
        }
        E().GetScenes().SetUiInputEnabled(false);
        if (!E().GetScenes().LoadSceneAsync(targetScene->LoadingSceneIndex(), Platform::ELoadSceneMode::Single))
        {
            E().GetApplication().Fail("the loading scene of " + targetScene->Key() + " does not exist");
            return;
        }
        Wait(kSettleDelay, [target]() {
            if (Scene* s2 = target.Get())
            {
                DoLoadScene(*s2, true, true);
            }
        });
    });
    // True means that the change was accepted, not that it has finished; later failures go to
    // `Fail`.
    return true;
}

bool ScenesManager::ReloadScene()
{
    Scene* current = CurrentScene();
    if (current == nullptr)
    {
        Log::Warn(kLogClass, "There is no current scene to reload");
        return false;
    }
    return ChangeScene(*current);
}

// Activation stays off, so the scene waits behind the loading scene until the caller runs
// `ActivateScene`. On a fresh switcher the state is already `LoadingScene`, and setting it raises
// no event.
void ScenesManager::LoadFirstScene(Scene& scene)
{
    SetCurrentState(EState::LoadingScene);
    DoLoadScene(scene, false, true);
}

void ScenesManager::DoLoadScene(Scene& scene, bool allowSceneActivation, bool unloadPreviousScene)
{
    auto& s = S();
    if (unloadPreviousScene)
    {
        E().GetScenes().SetUiInputEnabled(false);
    }
    s.loadOperation = E().GetScenes().LoadSceneAsync(scene.Index(), Platform::ELoadSceneMode::Additive);
    if (!s.loadOperation)
    {
        E().GetApplication().Fail("the scene " + scene.Key() + " has no valid build index");
        return;
    }
    // Held back so that the scene does not come in before `ActivateScene` allows it.
    s.loadOperation->SetAllowSceneActivation(false);
    // Must come before `SetCurrentScene`, which overwrites the current scene. After a reload the
    // previous and current scene are the same.
    s.previousScene = s.currentScene;
    SetCurrentScene(&scene);
    StartProgressReporter();
    Wait(kSettleDelay, [allowSceneActivation, unloadPreviousScene]() {
        if (allowSceneActivation)
        {
            ActivateScene(unloadPreviousScene, nullptr);
        }
    });
}

// Needs the operation and current scene left by `DoLoadScene`; without them it logs an error and
// changes nothing. `ChangeScene` has already unloaded its outgoing manager and arrives here with
// null, so `previousModulesManager` serves callers that left theirs running.
void ScenesManager::ActivateScene(bool unloadPreviousScene, ModulesManager* previousModulesManager)
{
    auto& s = S();
    if (!s.loadOperation || !s.currentScene)
    {
        Log::Error(kLogClass, "There is no loaded scene to activate");
        return;
    }
    s.loadOperation->SetAllowSceneActivation(true);
    const int index = s.currentScene->Index();
    Platform::Ref<ModulesManager> previous(previousModulesManager);
    PollUntil(
        [index]() { return E().GetScenes().GetSceneByBuildIndex(index) != nullptr; },
        [index, unloadPreviousScene, previous]() {
            Scene* current = CurrentScene();
            if (current == nullptr)
            {
                return;
            }
            LoadManager(*current, [index, unloadPreviousScene, previous](ModulesManager& manager) {
                auto& state = S();
                // Set before `onSceneChange` is raised, since listeners such as the loading text
                // ask for the current manager in that event.
                SetCurrentModulesManager(&manager);
                if (ModulesManager* old = previous.Get())
                {
                    old->Unload(&manager);
                }
                state.completion.Reset();
                if (unloadPreviousScene)
                {
                    // Taken before `SetActiveScene` below makes the game scene active: at this
                    // point the active scene is the one to be unloaded.
                    Platform::LoadedScene* active = E().GetScenes().ActiveScene();
                    state.unloadScene = active != nullptr ? active->Handle() : 0;
                    // Subscribed before `Load`, so a chain that completes within that call is not
                    // missed.
                    state.completion = manager.OnLoadComplete().Subscribe([]() {
                        S().completion.Reset();
                        auto unload = []() {
                            // The scene is looked up by handle after the wait, as it may be gone
                            // by then; in that case there is nothing to unload and the change
                            // finishes directly.
                            Platform::LoadedScene* scene = E().GetScenes().FindByHandle(S().unloadScene);
                            if (scene != nullptr && scene->IsLoaded())
                            {
                                // Copied out because the scene object must not be read once its
                                // unload has begun.
                                const uint64_t handle = scene->Handle();
                                E().GetScenes().UnloadSceneAsync(scene);
                                PollUntil(
                                    [handle]() { return E().GetScenes().FindByHandle(handle) == nullptr; },
                                    []() { Finish(); });
                            }
                            else
                            {
                                Finish();
                            }
                        };
                        // In a window the loading screen stays long enough to be seen with its
                        // full bar; headless runs go straight on.
                        if (E().Backend().IsHeadless())
                        {
                            unload();
                        }
                        else
                        {
                            // Started 0.2 s ago, the screen waits max(0.1, 0.5 - 0.2) = 0.3 s; at
                            // 2 s the difference is negative and the 0.1 s hold of the full bar
                            // applies.
                            const double shown = E().GetTime().RealtimeSinceStartup();
                            Wait(std::max(kWindowFullBarHold, kWindowLoadingMinimum - shown), unload);
                        }
                    });
                }
                else
                {
                    state.completion = manager.OnLoadComplete().Subscribe([]() {
                        S().completion.Reset();
                        Finish();
                    });
                }
                // Dropping the operation ends the progress reporter and brings `Progress` back to
                // 0. It comes before `onSceneChange`, so no load progress follows that event.
                state.loadOperation.reset();
                E().GetScenes().SetActiveScene(E().GetScenes().GetSceneByBuildIndex(index));
                state.onSceneChange.Raise();
                SetCurrentState(EState::LoadingModules);
                // Last, so that the scene is active and the listeners are subscribed before the
                // first module step.
                manager.Load();
            });
        });
}

void ScenesManager::SetCurrentScene(Scene* scene)
{
    S().currentScene = scene;
    E().GetApplication().SetCrashMetadata("active_scene", scene != nullptr ? scene->Key() : std::string());
}

// Setting the same state again raises nothing. The new state is stored before the event, so
// listeners that call `State` see it.
void ScenesManager::SetCurrentState(EState state)
{
    auto& s = S();
    if (s.state == state)
    {
        return;
    }
    s.state = state;
    s.onStateChange.Raise();
}

void ScenesManager::SetCurrentModulesManager(ModulesManager* manager)
{
    S().currentModulesManager = manager;
}

Scene* ScenesManager::PreviousScene()
{
    return S().previousScene.Get();
}

Scene* ScenesManager::CurrentScene()
{
    return S().currentScene.Get();
}

ModulesManager* ScenesManager::CurrentModulesManager()
{
    return S().currentModulesManager.Get();
}

ScenesManager::EState ScenesManager::State()
{
    return S().state;
}

float ScenesManager::Progress()
{
    auto& s = S();
    return s.loadOperation ? s.loadOperation->Progress() : 0.0f;
}

// The sink belongs to the current engine's state. `S()` makes new events for a new engine, so
// listeners have to subscribe again there.
Platform::Sink<Scene&> ScenesManager::OnBeforeSceneChange()
{
    return Platform::Sink<Scene&>(S().onBeforeSceneChange);
}

Platform::Sink<float> ScenesManager::OnLoadSceneProgress()
{
    return Platform::Sink<float>(S().onLoadSceneProgress);
}

Platform::Sink<> ScenesManager::OnSceneChange()
{
    return Platform::Sink<>(S().onSceneChange);
}

Platform::Sink<> ScenesManager::OnStateChange()
{
    return Platform::Sink<>(S().onStateChange);
}

} // namespace Framework
