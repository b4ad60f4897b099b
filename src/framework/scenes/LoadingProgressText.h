#pragma once

#include "framework/modules/ModulesManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform::UI {
class LocalizedText;
}

namespace Framework {

/// The loading screen's text: names the current pass of the load chain through a localisation
/// term ("Scene_UpgradingPersistence", "Scene_SettingUpServices", "Scene_Downloading",
/// "Scene_SettingUpModules", "Scene_InitializingModules") and shows the one progress of
/// `LoadingProgress` as the whole percentage "VALUE" (never going back); "TOTAL" is the chain's
/// step count. Lives on the object of its localised label. Main thread only.
class LoadingProgressText final : public Platform::Component
{
public:
    Platform::UI::LocalizedText* Text() const { return _textLocalize.Get(); }

    /// The text of a scene-load progress (0 to 1) as shown: a whole percentage.
    static std::string ProgressValue(float progress);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FollowManager();
    void OnManagerStateChange(ModulesManager::EState state);
    void ShowProgress(float progress);
    void SetParameter(const std::string& name, std::string value);
    void SetTerm(const std::string& term);

    Platform::Ref<Platform::UI::LocalizedText> _textLocalize;
    Platform::Subscription _sceneProgress;
    Platform::Subscription _sceneChange;
    Platform::Subscription _managerState;
    Platform::Subscription _loadProgress;
    Platform::Subscription _loadComplete;
    float _shown = 0.0f;
};

} // namespace Framework
