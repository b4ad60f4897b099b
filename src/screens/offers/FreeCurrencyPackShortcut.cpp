/*
 * Shows or hides a side panel link according to whether a timed reward can be taken, and runs its
 * decorations to match. `OnModuleReady` subscribes to the reward controller; a timer refresh then
 * leads to `Apply` and a taken reward to `AfterTakeReward`. Both ask `WantsToShow` anew, so no
 * copy of the reward's state is kept here.
 */
#include "screens/offers/FreeCurrencyPackShortcut.h"

#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "game/scene/widgets/LinkToStore.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "screens/menu/MenuView.h"
#include "toolkit/effects/Twinkle.h"
#include "toolkit/motions/CyclicMotions.h"

namespace Screens::Offers {

FreeCurrencyPackShortcut::FreeCurrencyPackShortcut() = default;

FreeCurrencyPackShortcut::~FreeCurrencyPackShortcut() = default;

// Null when the link's module is unset or of another type, since the `dynamic_cast` fails in both
// cases. `CanTake` then answers false and the shortcut does not ask to be shown.
Engagement::RewardedActions::TimerActionRewardedController* FreeCurrencyPackShortcut::Controller() const
{
    const auto* module = dynamic_cast<const Engagement::RewardedActions::TimerActionRewardedModule*>(FeatureModule());
    return module != nullptr ? module->Controller() : nullptr;
}

bool FreeCurrencyPackShortcut::CanTake() const
{
    const Engagement::RewardedActions::TimerActionRewardedController* controller = Controller();
    return controller != nullptr && controller->CanTakeReward();
}

bool FreeCurrencyPackShortcut::WantsToShow() const
{
    return _active && CanTake();
}

void FreeCurrencyPackShortcut::OnModuleReady()
{
    Engagement::RewardedActions::TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    // The pack refilling is a refresh of its timer: the shortcut comes back with its shine then.
    _timerRefresh = controller->OnTimerRefresh().Subscribe([this]() { Apply(); });
    _takeReward = controller->OnTakeReward().Subscribe([this](Framework::IRewardController&) { AfterTakeReward(); });
    // Run once by hand, because a pack that is already available may send no timer event soon.
    Apply();
}

void FreeCurrencyPackShortcut::Apply()
{
    const bool shown = WantsToShow();
    if (shown)
    {
        // The motion plays as it is switched on with the panel.
        SetEffects(true);
    }
    Refresh();
    // Sparks also need `IsUnlocked`, which `WantsToShow` leaves out.
    ShowSparks(shown && IsUnlocked());
}

void FreeCurrencyPackShortcut::AfterTakeReward()
{
    // The reward may still be available after a take, so the effects stop only when the shortcut
    // no longer wants to show.
    if (!WantsToShow())
    {
        SetEffects(false);
    }
    Refresh();
    ShowSparks(WantsToShow() && IsUnlocked());
}

void FreeCurrencyPackShortcut::SetEffects(bool on)
{
    if (Toolkit::CyclicMove* move = _freeCurrencyPackEffects.Get())
    {
        // The motion is stopped while it is still enabled, then disabled.
        if (!on)
        {
            move->Stop();
        }
        move->SetEnabled(on);
    }
    if (Toolkit::ShineEffect* shine = _freeCurrencyPackShine.Get())
    {
        shine->SetEnabled(on);
    }
}

void FreeCurrencyPackShortcut::ShowSparks(bool shown)
{
    for (const Platform::ObjectRef& spark : _sparks)
    {
        if (Platform::GameObject* object = spark.Get())
        {
            object->SetActive(shown);
        }
    }
}

void FreeCurrencyPackShortcut::SetActive(bool active)
{
    _active = active;
    Refresh();
}

void FreeCurrencyPackShortcut::GoToShop()
{
    // Repeats the conditions for showing, so a tap that arrives after the pack was taken does
    // nothing.
    if (!IsUnlocked() || !WantsToShow())
    {
        return;
    }
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        menu->ShowShopView(Game::EStoreGroup::HardCurrencyPacks);
    }
}

void FreeCurrencyPackShortcut::OnDestroy()
{
    // The handlers capture `this`, so they are dropped before the base class tears down.
    _timerRefresh.Reset();
    _takeReward.Reset();
    Rewards::SidePanelLink::OnDestroy();
}

void FreeCurrencyPackShortcut::Deserialize(const Platform::FieldReader& fields)
{
    Rewards::SidePanelLink::Deserialize(fields);
    _freeCurrencyPackEffects.Read(fields, "_freeCurrencyPackEffects");
    _freeCurrencyPackShine.Read(fields, "_freeCurrencyPackShine");
    Platform::ReadRefs(fields, "_sparks", _sparks);
    fields.Read("_active", _active);
}

} // namespace Screens::Offers
