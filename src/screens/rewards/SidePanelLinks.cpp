/*
 * Drives side-panel links from hidden to shown. Start waits for the feature's module, StartUnlock
 * then follows the unlock condition, and Unlock latches the result; Refresh turns that latch and
 * the subclass's WantsToShow into the panel's active state. The daily link adds a subscription
 * that calls Refresh whenever its reward becomes or stops being available. A press raises a static
 * event and then shows the view named by the link's template key.
 */
#include "screens/rewards/SidePanelLinks.h"

#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Screens::Rewards {

SidePanelLink::~SidePanelLink() = default;

void SidePanelLink::Start()
{
    // Nothing is unlocked yet, so this hides the panel before any early return below.
    Refresh();
    Framework::Module* module = _module.Get();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        StartUnlock();
        return;
    }
    // The handler drops its own subscription first, so StartUnlock runs once even if the module
    // reports initialisation again.
    _moduleInitialize = module->OnInitialize().Subscribe([this]() {
        _moduleInitialize.Reset();
        StartUnlock();
    });
}

void SidePanelLink::StartUnlock()
{
    // Runs before any unlock, so a subclass has its subscriptions in place when Unlock calls
    // Refresh.
    OnModuleReady();
    if (_unlockCondition == nullptr)
    {
        Unlock(EUnlock::Always);
        return;
    }
    _unlockController = _unlockCondition->GetController();
    if (_unlockController == nullptr)
    {
        Unlock(EUnlock::Always);
        return;
    }
    // Subscribed before Start, so a completion raised during Start is not lost. In that case
    // Unlock runs as NowMet and the MetAlready call below finds the link already unlocked.
    _unlockComplete = _unlockController->OnComplete().Subscribe(
        [this](Framework::IConditionController&) { Unlock(EUnlock::NowMet); });
    if (_unlockController->Start())
    {
        Unlock(EUnlock::MetAlready);
        return;
    }
    Refresh();
}

void SidePanelLink::Unlock(EUnlock how)
{
    if (_unlocked)
    {
        return;
    }
    _unlocked = true;
    _unlockComplete.Reset();
    if (_unlockController != nullptr)
    {
        // The controller is stopped but kept, because this may be running inside its own
        // completion event. OnDestroy releases it.
        _unlockController->Stop();
    }
    Refresh();
    // Without a condition the link was never locked: nothing to tell.
    if (how != EUnlock::Always)
    {
        _onUnlock.Raise(how == EUnlock::NowMet);
    }
}

void SidePanelLink::Refresh()
{
    if (Platform::Transform* panel = _panel.Get())
    {
        // Both halves are needed: an unlocked daily link still hides once its reward is taken.
        panel->GetGameObject().SetActive(_unlocked && WantsToShow());
    }
}

void SidePanelLink::OnDestroy()
{
    _moduleInitialize.Reset();
    _unlockComplete.Reset();
    if (_unlockController != nullptr)
    {
        _unlockController->Dispose();
        _unlockController.reset();
    }
}

void SidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module* module = nullptr;
    if (fields.Has("_module") && fields.ReadAsset("_module", module))
    {
        _module = module;
    }
    _panel.Read(fields, "_panel");
    if (fields.Has("_unlockCondition"))
    {
        _unlockCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_unlockCondition"));
    }
}

namespace {
void ShowView(std::string_view link, const std::string& assetKey)
{
    // The view is looked up at each press, so no pointer to it is kept between presses.
    Game::ScreenView* view = Game::ScreenView::Find(assetKey);
    if (view == nullptr)
    {
        Framework::Log::Error(link, "No view of '{0}' in the scene", assetKey);
        return;
    }
    view->Show();
}

Engagement::DailyRewards::TimerActionProgresiveRewardController* Ladder(Framework::Module* module)
{
    // Gives null for a missing module as well as for one of another type, so callers need a single
    // check.
    auto* ladder = dynamic_cast<Engagement::DailyRewards::TimerActionProgresiveRewardModule*>(module);
    return ladder != nullptr ? ladder->Controller() : nullptr;
}
} // namespace

void DailyRewardSidePanelLink::ShowDailyReward()
{
    s_onInteract.Raise();
    ShowView("DailyRewardSidePanelLink", _view);
}

bool DailyRewardSidePanelLink::WantsToShow() const
{
    const Engagement::DailyRewards::TimerActionProgresiveRewardController* ladder = Ladder(FeatureModule());
    return ladder != nullptr && ladder->CanTakeReward();
}

void DailyRewardSidePanelLink::OnModuleReady()
{
    if (Engagement::DailyRewards::TimerActionProgresiveRewardController* ladder = Ladder(FeatureModule()))
    {
        _canTakeChange = ladder->OnCanTakeRewardChange().Subscribe([this]() { Refresh(); });
    }
}

void DailyRewardSidePanelLink::OnDestroy()
{
    // Dropped before the base teardown, since its handler calls Refresh on this object.
    _canTakeChange.Reset();
    SidePanelLink::OnDestroy();
}

void DailyRewardSidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    SidePanelLink::Deserialize(fields);
    fields.Read("_view", _view);
}

void SpinWheelSidePanelLink::ShowSpinWheel()
{
    s_onInteract.Raise();
    ShowView("SpinWheelSidePanelLink", _view);
}

void SpinWheelSidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    SidePanelLink::Deserialize(fields);
    fields.Read("_view", _view);
}

} // namespace Screens::Rewards
