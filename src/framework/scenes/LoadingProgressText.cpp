/*
 * Drives the loading screen's label from the scene switcher and then from the modules manager it
 * hands over. `Start` picks the entry point from the switcher's state: during a scene load it
 * listens to the load progress and moves on to the manager at the scene change, while during the
 * module chain it goes straight to the manager. The percentages meet in `ShowProgress`, which
 * keeps the highest value reached in `_shown`, and `SetTerm` writes that value again with each new
 * term.
 */
#include "framework/scenes/LoadingProgressText.h"

#include "framework/scenes/LoadingProgress.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LocalizedText.h"

#include <algorithm>
#include <cmath>

namespace Framework {

// For example 0.125 gives 12.5, which rounds to "13".
std::string LoadingProgressText::ProgressValue(float progress)
{
    // NaN or an infinity has no integer value, so the cast below would be undefined for it.
    if (!std::isfinite(progress))
    {
        return "0";
    }
    // A whole number, halves away from zero.
    return std::to_string(static_cast<long long>(std::round(static_cast<double>(progress) * 100.0)));
}

void LoadingProgressText::ShowProgress(float progress)
{
    // A lower value leaves the text where it was: 0.3 after 0.5 still shows 50. NaN is dropped
    // too, since `std::max` returns its first argument when the comparison is false.
    _shown = std::max(_shown, progress);
    SetParameter("VALUE", ProgressValue(_shown));
}

void LoadingProgressText::SetParameter(const std::string& name, std::string value)
{
    if (auto* text = _textLocalize.Get())
    {
        text->SetParameter(name, std::move(value));
    }
}

void LoadingProgressText::SetTerm(const std::string& term)
{
    if (auto* text = _textLocalize.Get())
    {
        // A new pass goes on from the percentage reached so far.
        text->SetParameter("VALUE", ProgressValue(_shown));
        text->SetTerm(term);
    }
}

void LoadingProgressText::Start()
{
    _textLocalize = GetGameObject().GetComponent<Platform::UI::LocalizedText>();
    switch (ScenesManager::State())
    {
        case ScenesManager::EState::LoadingModules:
            if (ModulesManager* manager = ScenesManager::CurrentModulesManager())
            {
                // `FollowManager` just subscribes and shows nothing by itself, so the step count
                // and a first term are set here.
                SetParameter("TOTAL", std::to_string(manager->TotalLoadingSteps()));
                SetTerm("Scene_UpgradingPersistence");
                FollowManager();
            }
            break;
        case ScenesManager::EState::LoadingScene:
            _sceneProgress = ScenesManager::OnLoadSceneProgress().Subscribe(
                [this](float progress) { ShowProgress(LoadingProgress::OfSceneLoad(progress)); });
            // The scene load's share is filled up here, since the last progress report may have
            // come before the load reached 1.
            _sceneChange = ScenesManager::OnSceneChange().Subscribe([this]() {
                ShowProgress(LoadingProgress::OfSceneLoad(1.0f));
                _sceneProgress.Reset();
                _sceneChange.Reset();
                // The switcher sets the new manager before it raises this event and starts the
                // manager's load after it, so these subscriptions are in place before the chain
                // runs.
                FollowManager();
            });
            break;
        case ScenesManager::EState::Active:
            break;
    }
}

void LoadingProgressText::FollowManager()
{
    ModulesManager* manager = ScenesManager::CurrentModulesManager();
    if (manager == nullptr)
    {
        return;
    }
    _managerState =
        manager->OnStateChange().Subscribe([this](ModulesManager::EState state) { OnManagerStateChange(state); });
    // The manager that raises the progress is the one to read: it lives while it raises.
    _loadProgress = manager->OnLoadProgress().Subscribe([this, manager]() {
        ShowProgress(LoadingProgress::OfLoadChain(manager->CurrentLoadingStep(), manager->TotalLoadingSteps()));
    });
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _managerState.Reset();
        _loadProgress.Reset();
        _loadComplete.Reset();
    });
}

void LoadingProgressText::OnManagerStateChange(ModulesManager::EState state)
{
    switch (state)
    {
        case ModulesManager::EState::UpgradingPersistence:
            // The step count is read again as the chain enters this pass.
            if (ModulesManager* manager = ScenesManager::CurrentModulesManager())
            {
                SetParameter("TOTAL", std::to_string(manager->TotalLoadingSteps()));
            }
            SetTerm("Scene_UpgradingPersistence");
            break;
        case ModulesManager::EState::SettingUpServices:
            SetTerm("Scene_SettingUpServices");
            break;
        case ModulesManager::EState::Downloading:
            SetTerm("Scene_Downloading");
            break;
        case ModulesManager::EState::SettingUpModules:
            SetTerm("Scene_SettingUpModules");
            break;
        case ModulesManager::EState::InitializingModules:
            SetTerm("Scene_InitializingModules");
            break;
        // Any other state keeps the term shown last.
        default:
            break;
    }
}

void LoadingProgressText::OnDestroy()
{
    // The callbacks capture `this`, so none may outlive the component.
    _sceneProgress.Reset();
    _sceneChange.Reset();
    _managerState.Reset();
    _loadProgress.Reset();
    _loadComplete.Reset();
}

} // namespace Framework
