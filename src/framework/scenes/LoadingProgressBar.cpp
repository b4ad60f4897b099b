/*
 * Drives a slider on the same object from whichever loading phase is running when the component
 * starts. During a scene load it follows the scene's progress, then moves on to the current
 * modules manager; during a module load it goes to the manager directly. Each stage holds its own
 * subscriptions and drops them when it hands over, and every value passes through Show.
 */
#include "framework/scenes/LoadingProgressBar.h"

#include "framework/scenes/LoadingProgress.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"

#include <algorithm>

namespace Framework {

void LoadingProgressBar::Start()
{
    _slider = GetGameObject().GetComponent<Platform::UI::Slider>();
    switch (ScenesManager::State())
    {
        case ScenesManager::EState::LoadingModules:
        {
            ModulesManager* manager = ScenesManager::CurrentModulesManager();
            if (manager == nullptr)
            {
                break;
            }
            // A manager that has left Awake may already be loading, so it is followed at once; one
            // still in Awake is followed from its first state change.
            if (manager->State() != ModulesManager::EState::Awake)
            {
                FollowManager();
            }
            else
            {
                _managerState =
                    manager->OnStateChange().Subscribe([this](ModulesManager::EState) { OnManagerStateChange(); });
            }
            break;
        }
        case ScenesManager::EState::LoadingScene:
            if (auto* slider = _slider.Get())
            {
                slider->SetMaxValue(1.0f);
            }
            _sceneProgress = ScenesManager::OnLoadSceneProgress().Subscribe(
                [this](float progress) { Show(LoadingProgress::OfSceneLoad(progress)); });
            _switcherState = ScenesManager::OnStateChange().Subscribe([this]() {
                // The state change ends the scene phase, so the bar is filled to 0.25 even if the
                // last progress event reported less than 1.
                Show(LoadingProgress::OfSceneLoad(1.0f));
                _sceneProgress.Reset();
                _switcherState.Reset();
                if (ModulesManager* manager = ScenesManager::CurrentModulesManager())
                {
                    _managerState =
                        manager->OnStateChange().Subscribe([this](ModulesManager::EState) { OnManagerStateChange(); });
                }
            });
            break;
        case ScenesManager::EState::Active:
            break;
    }
}

void LoadingProgressBar::OnManagerStateChange()
{
    // Only the first change matters; without this reset, later changes would call FollowManager
    // again and renew its subscriptions.
    _managerState.Reset();
    FollowManager();
}

void LoadingProgressBar::FollowManager()
{
    ModulesManager* manager = ScenesManager::CurrentModulesManager();
    if (manager == nullptr)
    {
        return;
    }
    if (auto* slider = _slider.Get())
    {
        slider->SetMaxValue(1.0f);
    }
    // The manager that raises the progress is the one to read: it lives while it raises.
    _loadProgress = manager->OnLoadProgress().Subscribe([this, manager]() {
        Show(LoadingProgress::OfLoadChain(manager->CurrentLoadingStep(), manager->TotalLoadingSteps()));
    });
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _loadProgress.Reset();
        _loadComplete.Reset();
    });
}

void LoadingProgressBar::Show(float progress)
{
    // Keeps the bar from moving back: with 0.25 shown, a late scene progress of 0.5 maps to 0.125
    // and leaves it at 0.25.
    _shown = std::max(_shown, progress);
    if (auto* slider = _slider.Get())
    {
        slider->SetValue(_shown);
    }
}

void LoadingProgressBar::OnDestroy()
{
    // The callbacks capture this component, and the manager and ScenesManager can raise events
    // after it is gone, so each subscription is released here.
    _sceneProgress.Reset();
    _switcherState.Reset();
    _managerState.Reset();
    _loadProgress.Reset();
    _loadComplete.Reset();
}

} // namespace Framework
