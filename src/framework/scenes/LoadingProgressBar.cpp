#include "framework/scenes/LoadingProgressBar.h"

#include "framework/scenes/ScenesManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"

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
            _sceneProgress = ScenesManager::OnLoadSceneProgress().Subscribe([this](float progress) {
                if (auto* slider = _slider.Get())
                {
                    slider->SetValue(progress);
                }
            });
            _switcherState = ScenesManager::OnStateChange().Subscribe([this]() {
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
        slider->SetMaxValue(static_cast<float>(manager->TotalLoadingSteps()));
    }
    _loadProgress = manager->OnLoadProgress().Subscribe([this]() {
        ModulesManager* current = ScenesManager::CurrentModulesManager();
        if (auto* slider = _slider.Get(); slider != nullptr && current != nullptr)
        {
            slider->SetValue(static_cast<float>(current->CurrentLoadingStep()));
        }
    });
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _loadProgress.Reset();
        _loadComplete.Reset();
    });
}

void LoadingProgressBar::OnDestroy()
{
    _sceneProgress.Reset();
    _switcherState.Reset();
    _managerState.Reset();
    _loadProgress.Reset();
    _loadComplete.Reset();
}

} // namespace Framework
