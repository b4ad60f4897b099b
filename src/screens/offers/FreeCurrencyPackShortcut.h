#pragma once

#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "screens/rewards/SidePanelLinks.h"

#include <vector>

namespace Engagement::RewardedActions {
class TimerActionRewardedController;
}

namespace Toolkit {
class CyclicMove;
class ShineEffect;
} // namespace Toolkit

namespace Screens::Offers {

/// The HUD's shortcut to the free pack of pearls, a link of the side panel: once unlocked, shown,
/// shining, bobbing and sparkling while the pack can be taken (it comes back the moment the pack
/// refills), hidden otherwise; a tap opens the shop at its pearl packs. Screens that take the
/// HUD's place switch it off with `SetActive(false)`. Fields: those of `SidePanelLink` ("_module"
/// is the free pack's module, "_panel" the button's object), "_freeCurrencyPackEffects" (the
/// icon's `CyclicMove`), "_freeCurrencyPackShine" (the button's `ShineEffect`), "_sparks"
/// (objects); the button binds to "FreeCurrencyPackShortcut.GoToShop". Nothing of it runs per
/// frame; its motions run only while it is shown. Main thread only.
class FreeCurrencyPackShortcut final : public Rewards::SidePanelLink
{
public:
    FreeCurrencyPackShortcut();
    ~FreeCurrencyPackShortcut() override;
    FreeCurrencyPackShortcut(const FreeCurrencyPackShortcut&) = delete;
    FreeCurrencyPackShortcut& operator=(const FreeCurrencyPackShortcut&) = delete;

    /// Allows (the default) or forbids the shortcut.
    void SetActive(bool active);
    /// The button: the shop, at its pearl packs.
    void GoToShop();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    bool WantsToShow() const override;
    void OnModuleReady() override;
    void OnDestroy() override;

private:
    Engagement::RewardedActions::TimerActionRewardedController* Controller() const;
    bool CanTake() const;
    void Apply();
    void AfterTakeReward();
    void SetEffects(bool on);
    void ShowSparks(bool shown);

    Platform::ComponentRef<Toolkit::CyclicMove> _freeCurrencyPackEffects;
    Platform::ComponentRef<Toolkit::ShineEffect> _freeCurrencyPackShine;
    std::vector<Platform::ObjectRef> _sparks;
    bool _active = true;
    Platform::Subscription _timerRefresh;
    Platform::Subscription _takeReward;
};

} // namespace Screens::Offers
