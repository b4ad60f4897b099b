#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/services/AdMediationSdk.h"

namespace Platform {

class Engine;
class GameObject;

namespace UI {
class Label;
}

/// Shows a playing advert in the game's window as a short panel (the "AdPanel" layout): a
/// countdown and a close button, which ends the advert early (a rewarded one then earns nothing).
/// Main thread only.
class AdPanelPresenter final : public IAdPresenter
{
public:
    static constexpr const char* kLayout = "AdPanel";

    AdPanelPresenter(Engine& engine, AdMediationSdk& sdk);
    ~AdPanelPresenter() override;
    AdPanelPresenter(const AdPanelPresenter&) = delete;
    AdPanelPresenter& operator=(const AdPanelPresenter&) = delete;

    void Show(EAdFormat format, double duration) override;
    void Tick(double secondsLeft) override;
    void Hide() override;

    bool IsShowing() const { return _root.Get() != nullptr; }

private:
    Engine& _engine;
    AdMediationSdk& _sdk;
    EAdFormat _format = EAdFormat::Interstitial;
    Ref<GameObject> _root;
    Ref<UI::Label> _time;
    Subscription _close;
};

} // namespace Platform
