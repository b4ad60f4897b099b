#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace Platform::UI {
class Slider;
}

namespace Framework {

/// The loading screen's bar: it shows the one progress of `LoadingProgress` (0 to 1), the
/// scene load and then the new scene's load chain step by step, never going back. It only
/// listens.
/// Lives on the object of the slider it drives. Main thread only.
class LoadingProgressBar final : public Platform::Component
{
public:
    Platform::UI::Slider* GetSlider() const { return _slider.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FollowManager();
    void OnManagerStateChange();
    void Show(float progress);

    Platform::Ref<Platform::UI::Slider> _slider;
    Platform::Subscription _sceneProgress;
    Platform::Subscription _switcherState;
    Platform::Subscription _managerState;
    Platform::Subscription _loadProgress;
    Platform::Subscription _loadComplete;
    float _shown = 0.0f;
};

} // namespace Framework
