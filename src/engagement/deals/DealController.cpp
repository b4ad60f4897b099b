/*
 * Drives one deal through its active, cooldown and end states. One of the Initialize overloads has
 * to run after construction, to start afresh or resume a saved state; from then on timer ends,
 * purchases and the no-adverts flag move the deal on. Active and ActiveEnd decide where it goes,
 * while the SetAs methods enter a state, telling the owner before the deal's own listeners.
 * Purchases are counted per active period, and automatic openings per session in the preferences,
 * outside the save record.
 */
#include "engagement/deals/DealController.h"

#include "engagement/deals/Deal.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/NoAdsFlag.h"
#include "framework/log/Log.h"
#include "framework/pause/PauseManager.h"
#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"

#include <algorithm>

namespace Engagement::Deals {

namespace {
constexpr std::string_view kLogClass = "DealController";

// Null when no engine is running; callers then work with the counter in memory alone.
Platform::Preferences* Preferences()
{
    return Platform::Engine::HasCurrent() ? &Platform::Engine::Current().GetPreferences() : nullptr;
}

std::unique_ptr<Framework::Timer> MakeTimer(const Framework::ITimerConfig* config)
{
    return config != nullptr ? config->Get() : nullptr;
}
} // namespace

DealController::DealController(DealsController& owner, Deal& model)
    : _owner(owner)
    , _model(model)
{
    // A flag without a timer is logged, and the deal then runs as one without a time limit,
    // because Active tests the timer itself and not the flag.
    if (model.HasActiveTimer())
    {
        _activeTimer = MakeTimer(model.ActiveTimer());
        if (!_activeTimer)
        {
            Framework::Log::Error(kLogClass, "{0} has an active timer but no timer is defined", model.Key());
        }
    }
    if (model.HasCooldownTimer())
    {
        _cooldownTimer = MakeTimer(model.CooldownTimer());
    }
    if (IsNoAdsDeal())
    {
        _noAdsChange = NoAdsFlag::OnChange().Subscribe([this]() { OnNoAdsChange(); });
    }
}

DealController::~DealController()
{
    Dispose();
}

const std::string& DealController::Key() const
{
    return _model.Key();
}

bool DealController::IsNoAdsDeal() const
{
    return _model.Key() == Deal::kNoAdsKey;
}

// Reads the flag afresh at each call, so every transition that asks sees a removal of adverts made
// in the meantime.
bool DealController::EndedForGood() const
{
    return IsNoAdsDeal() && NoAdsFlag::IsSet();
}

std::string DealController::PreferenceKey() const
{
    return _model.Key() + std::string(kDealSaveKey);
}

double DealController::CooldownEndTime() const
{
    return _cooldownTimer ? _cooldownTimer->EndTime() : 0.0;
}

double DealController::ActiveEndTime() const
{
    return _activeTimer ? _activeTimer->EndTime() : 0.0;
}

double DealController::ActiveTimeLeft() const
{
    return _activeTimer ? _activeTimer->TimeLeft() : 0.0;
}

double DealController::CurrentTimerEndTime() const
{
    if (_state == EDealState::Active && _activeTimer)
    {
        return _activeTimer->EndTime();
    }
    if (_state == EDealState::Cooldown && _cooldownTimer)
    {
        return _cooldownTimer->EndTime();
    }
    return 0.0;
}

double DealController::CurrentTimerTimestamp() const
{
    if (_state == EDealState::Active && _activeTimer)
    {
        return _activeTimer->EndAsTimestamp();
    }
    if (_state == EDealState::Cooldown && _cooldownTimer)
    {
        return _cooldownTimer->EndAsTimestamp();
    }
    // With no timer for the current state the result is the timestamp of real time 0, not a plain
    // 0, which Initialize treats as unusable.
    return Framework::TimeHelper::RealTimeToTimestamp(0.0);
}

void DealController::Initialize()
{
    // The flag is tested first, so a no-adverts deal whose flag is set cannot begin a cooldown or
    // a sale.
    if (EndedForGood())
    {
        SetAsEnd();
        return;
    }
    if (_model.HasCooldownTimer() && _model.StartsInCooldown())
    {
        SetAsCooldown();
        return;
    }
    Active();
}

void DealController::Initialize(const DealData& data)
{
    // The clamp serves as a range test: a saved 7 becomes 3, differs from the original and is
    // rejected, while 0 to 3 pass unchanged.
    const auto stored = static_cast<EDealState>(std::clamp(data.state, 0, 3));
    if (stored != static_cast<EDealState>(data.state))
    {
        Framework::Log::Warn(kLogClass, "{0} was saved in an unknown state {1}; it starts afresh", Key(), data.state);
        Initialize();
        return;
    }
    _state = stored;
    if (EndedForGood())
    {
        SetAsEnd();
        return;
    }
    const double ts = data.currentTimerTimestamp;
    // Written as a negation so that NaN is caught too. Without a usable time the saved state is
    // entered anew, with its timer started from the beginning.
    if (!(ts > 0.0) || !Framework::DateTime::IsRepresentable(ts))
    {
        switch (stored)
        {
            case EDealState::Cooldown:
                SetAsCooldown();
                break;
            case EDealState::Active:
                Active();
                break;
            case EDealState::End:
                SetAsEnd();
                break;
            case EDealState::None:
                break;
        }
        return;
    }
    if (stored == EDealState::Active)
    {
        _timesPurchased = std::max(0, data.timesPurchased);
        // A limit reached in the saved period (or a damaged count) ends it: it cannot be passed.
        if (_model.PurchasesLimited() && _timesPurchased >= _model.PurchasesAmmount())
        {
            ActiveEnd();
            return;
        }
        if (_activeTimer)
        {
            // Nonzero means that the saved period is still running. One that ran out while the
            // game was closed goes through ActiveEnd, so a cooldown counts from now and not from
            // the saved end.
            if (_activeTimer->StartFromTimestamp(ts) != 0)
            {
                _activeTimerEnd = _activeTimer->OnTimeEnd().Subscribe([this]() { OnActiveTimerEnd(); });
                SetAsActive();
            }
            else
            {
                ActiveEnd();
            }
            return;
        }
        // An untimed deal has no end to resume. Active leaves `_timesPurchased` alone, so the
        // count restored above still applies to the limit.
        if (_model.ActiveEndInstantly())
        {
            ActiveEnd();
        }
        else
        {
            Active();
        }
        return;
    }
    if (stored == EDealState::Cooldown)
    {
        // A cooldown with time left resumes quietly: `_state` is already set, and neither the
        // owner nor the listeners are called. One that has run out, or has no timer, leads
        // straight to a new active period.
        if (_cooldownTimer && _cooldownTimer->StartFromTimestamp(ts) != 0)
        {
            _cooldownTimerEnd = _cooldownTimer->OnTimeEnd().Subscribe([this]() { OnCooldownTimerEnd(); });
            return;
        }
        Active();
    }
}

void DealController::Active()
{
    if (EndedForGood())
    {
        SetAsEnd();
        return;
    }
    if (!_activeTimer)
    {
        SetAsActive();
        // SetAsActive calls the owner and listeners, who may already have moved the deal on. The
        // second state test keeps it from being ended twice.
        if (_model.ActiveEndInstantly() && _state == EDealState::Active)
        {
            ActiveEnd();
        }
        return;
    }
    if (_activeTimer->Start() != 0)
    {
        ActiveEnd();
        return;
    }
    _activeTimerEnd = _activeTimer->OnTimeEnd().Subscribe([this]() { OnActiveTimerEnd(); });
    SetAsActive();
}

void DealController::SetAsActive()
{
    _state = EDealState::Active;
    if (_model.UseAutoImpression())
    {
        bool capped = false;
        if (_model.SessionAutoImpressionsLimited())
        {
            const Framework::PauseManager* pause = Framework::PauseManager::Instance();
            const bool newSession = pause != nullptr && pause->IsNewSession();
            // Within a continuing session the stored count is loaded, so restarting the game does
            // not renew the cap: with a maximum of 1 and a stored 1, the deal does not open by
            // itself again. Without a pause manager the session is taken as continuing.
            if (!newSession)
            {
                if (Platform::Preferences* preferences = Preferences())
                {
                    _sessionAutoImpressions = std::max(0, preferences->GetInt(PreferenceKey(), 0));
                }
            }
            capped = _sessionAutoImpressions >= _model.SessionMaxAutoImpressions();
        }
        if (!capped)
        {
            if (Framework::ICondition* condition = _model.AutoImpressionCondition())
            {
                DropImpressionCondition();
                _autoImpressionConditionController = condition->GetController();
                if (_autoImpressionConditionController)
                {
                    // A true result means the condition is already met, so the request goes out at
                    // once. The subscription then covers the next completion.
                    if (_autoImpressionConditionController->Start())
                    {
                        _owner.SendAutoImpress(*this);
                    }
                    SubscribeImpressionComplete();
                }
            }
            else
            {
                _owner.SendAutoImpress(*this);
            }
        }
    }
    // The owner is updated before the event, so listeners that query it find this deal active.
    _owner.SetDealActive(*this);
    if (Framework::PauseManager* pause = Framework::PauseManager::Instance())
    {
        _sessionChange = pause->OnSessionChange().Subscribe([this]() { OnNewSession(); });
    }
    _onActive.Raise(*this);
}

void DealController::ActiveEnd()
{
    // Both counters and the stored key are cleared before the next state is entered, because a
    // cooldown can lead straight back to Active. SetAsActive would otherwise load the old period's
    // count and might find the cap already reached.
    _sessionChange.Reset();
    DropImpressionCondition();
    _timesPurchased = 0;
    _sessionAutoImpressions = 0;
    if (Platform::Preferences* preferences = Preferences())
    {
        preferences->DeleteKey(PreferenceKey());
    }
    if (_model.HasCooldownTimer() && !EndedForGood())
    {
        SetAsCooldown();
    }
    else
    {
        SetAsEnd();
    }
}

void DealController::SetAsCooldown()
{
    _state = EDealState::Cooldown;
    // Listeners hear that the deal is inactive before the timer starts. If Active follows at once,
    // they get the two events in the right order.
    _owner.SetDealInactive(*this);
    _onInactive.Raise(*this);
    if (!_cooldownTimer)
    {
        Framework::Log::Error(kLogClass, "{0} is trying to set as cooldown, but no timer has been defined", Key());
        return;
    }
    if (_cooldownTimer->Start() != 0)
    {
        Active();
        return;
    }
    _cooldownTimerEnd = _cooldownTimer->OnTimeEnd().Subscribe([this]() { OnCooldownTimerEnd(); });
}

void DealController::SetAsEnd()
{
    _state = EDealState::End;
    // The flag can be set in mid-period, without passing through ActiveEnd. Timers left running
    // would later call back and move the deal out of its end state.
    if (EndedForGood())
    {
        // Nothing brings the no-adverts deal back once adverts are removed.
        _sessionChange.Reset();
        DropImpressionCondition();
        StopTimers();
    }
    _owner.SetDealInactive(*this);
    _onInactive.Raise(*this);
}

void DealController::OnCooldownTimerEnd()
{
    // Dropped before Active, which can run through to a new cooldown and store a new subscription
    // in this member. A reset afterwards would remove that one.
    _cooldownTimerEnd.Reset();
    Active();
}

void DealController::OnActiveTimerEnd()
{
    // Dropped first for the same reason: ActiveEnd can lead to a new active period with its own
    // subscription.
    _activeTimerEnd.Reset();
    ActiveEnd();
}

void DealController::OnNoAdsChange()
{
    if (!NoAdsFlag::IsSet())
    {
        return;
    }
    // The end is final for this deal, so further changes of the flag no longer matter to it.
    _noAdsChange.Reset();
    SetAsEnd();
}

std::unique_ptr<Framework::IRewardController> DealController::Purchase()
{
    std::unique_ptr<Framework::IRewardController> reward;
    if (Framework::IReward* model = _model.Reward())
    {
        reward = model->GetController();
    }
    if (reward)
    {
        reward->Take();
    }
    else
    {
        Framework::Log::Error(kLogClass, "{0} was bought but has no reward to grant", Key());
    }
    _owner.SendDealPurchase(*this);
    // Listeners borrow the reward controller, which the caller receives on return. The pointer is
    // null when the deal has no reward.
    _onPurchase.Raise(*this, reward.get());
    // Tested only now because taking the reward or notifying others may have ended the deal, as
    // when the no-adverts flag gets set. Such a purchase is not counted.
    if (_state == EDealState::Active)
    {
        _timesPurchased += 1;
        // With a limit of 2 the first purchase leaves the deal active and the second ends it.
        // ActiveEnd also zeroes the count, so the save below records the following state.
        if (_model.PurchasesLimited() && _timesPurchased >= _model.PurchasesAmmount())
        {
            ActiveEnd();
        }
        // The count is on disk before the store hears the purchase was granted, so a close
        // cannot lose it and the limit cannot be passed.
        _owner.SaveNow();
    }
    return reward;
}

void DealController::AutoImpress()
{
    if (_state != EDealState::Active)
    {
        return;
    }
    // The opening is counted here and stored at once, so a close right afterwards does not give it
    // back.
    _sessionAutoImpressions += 1;
    WriteSessionCounter();
    Framework::ICondition* condition = _model.AutoImpressionCondition();
    // Tested after the increment: with a maximum of 3, the third opening gives 3 < 3, which is
    // false, and the condition is not armed again.
    const bool belowCap =
        !_model.SessionAutoImpressionsLimited() || _sessionAutoImpressions < _model.SessionMaxAutoImpressions();
    if (!_model.UseAutoImpression() || condition == nullptr || !belowCap)
    {
        return;
    }
    if (_autoImpressionConditionController)
    {
        _autoImpressionConditionController->Reset();
    }
    else
    {
        _autoImpressionConditionController = condition->GetController();
        if (!_autoImpressionConditionController)
        {
            return;
        }
        _autoImpressionConditionController->Start();
    }
    SubscribeImpressionComplete();
    _owner.Save();
}

void DealController::MarkAsPurchased()
{
    Framework::Log::Notice(kLogClass, "Deal {0} marked as purchased", Key());
    // Ends the period as a reached limit would, but grants no reward and raises no purchase event.
    ActiveEnd();
}

void DealController::OnNewSession()
{
    // The zero is stored as well; otherwise the next SetAsActive in this session would load the
    // previous session's count.
    _sessionAutoImpressions = 0;
    WriteSessionCounter();
    if (_state != EDealState::Active || !_model.UseAutoImpression())
    {
        return;
    }
    if (Framework::ICondition* condition = _model.AutoImpressionCondition())
    {
        if (_autoImpressionConditionController)
        {
            return;
        }
        _autoImpressionConditionController = condition->GetController();
        if (!_autoImpressionConditionController || !_autoImpressionConditionController->Start())
        {
            return;
        }
    }
    _owner.SendAutoImpress(*this);
}

void DealController::SubscribeImpressionComplete()
{
    // Needs an existing condition controller, which the callers ensure. The callback drops its
    // subscription before asking the owner, because the request can lead to AutoImpress, which
    // subscribes anew; the other order would lose that subscription.
    _impressionComplete =
        _autoImpressionConditionController->OnComplete().Subscribe([this](Framework::IConditionController&) {
            _impressionComplete.Reset();
            _owner.SendAutoImpress(*this);
        });
}

void DealController::DropImpressionCondition()
{
    // Unsubscribed before the disposal, so a completion raised on the way out cannot request an
    // opening.
    _impressionComplete.Reset();
    if (_autoImpressionConditionController)
    {
        _autoImpressionConditionController->Dispose();
        _autoImpressionConditionController.reset();
    }
}

void DealController::StopTimers()
{
    // Both subscriptions go before the timers stop, so stopping cannot trigger a transition.
    _activeTimerEnd.Reset();
    _cooldownTimerEnd.Reset();
    if (_activeTimer)
    {
        _activeTimer->Stop();
    }
    if (_cooldownTimer)
    {
        _cooldownTimer->Stop();
    }
}

void DealController::WriteSessionCounter()
{
    if (Platform::Preferences* preferences = Preferences())
    {
        preferences->SetInt(PreferenceKey(), _sessionAutoImpressions);
    }
}

void DealController::Dispose()
{
    // The destructor calls this again after an explicit Dispose, and the flag makes that second
    // call do nothing. The stored session count is left in place, so it outlives this controller.
    if (_disposed)
    {
        return;
    }
    _disposed = true;
    _sessionChange.Reset();
    _noAdsChange.Reset();
    StopTimers();
    DropImpressionCondition();
}

} // namespace Engagement::Deals
