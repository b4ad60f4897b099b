/*
 * Shows short notices that unfold for a while and fold away when another module reports an event.
 * A notice subscribes to its module's controller after Start, and its handler fills the content
 * and calls ShowOrWait, which shows at once or waits for the static enable switch shared by the
 * notices. NoticeBackground drives that switch from screen changes and counts the static show and
 * hide events to unfold one common strip. The piggy bank notice reads the same switch but has its
 * own Show and Hide: it slides sideways and counts queued amounts up one by one. The OnDestroy
 * methods kill the tweens and drop the subscriptions, whose callbacks use the notice.
 */
#include "screens/rewards/NoticePanel.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/TimeJumpReward.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/blocks/ICondition.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/widgets/ObjectPoolsManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectMask.h"
#include "screens/offers/WhenInitialized.h"
#include "screens/progress/MapView.h"
#include "screens/rewards/SidePanelLinks.h"

#include <algorithm>
#include <cmath>

namespace Screens::Rewards {

namespace {
// The parent's layout group places its children by their size, so it has to be told when the
// panel's height changes. A panel with no parent, or a parent with no layout group, is left as it
// is.
void MarkParentLayout(Platform::Transform& panel)
{
    if (Platform::Transform* parent = panel.Parent())
    {
        if (auto* layout = parent->GetGameObject().GetComponent<Platform::UI::LayoutGroup>())
        {
            layout->MarkForRebuild();
        }
    }
}

// The mask clips the content while the panel is lower than its full height. A panel without a mask
// component animates unclipped.
void SetMask(Platform::Transform& panel, bool enabled)
{
    if (auto* mask = panel.GetGameObject().GetComponent<Platform::UI::RectMask>())
    {
        mask->SetEnabled(enabled);
    }
}
} // namespace

NoticePanel::~NoticePanel() = default;

// Raises the change event only on a real change. The flag is written before the raise because the
// subscribers read it back to learn which way it went.
void NoticePanel::SetEnableNotices(bool enabled)
{
    if (enabled == s_enableNotices)
    {
        return;
    }
    s_enableNotices = enabled;
    s_onEnableNoticesChange.Raise();
}

// Runs on each step of the height tweens, so the neighbours in the parent's layout move along with
// the panel. The width is kept.
void NoticePanel::SetHeight(float height)
{
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(_noticePanel.Get()))
    {
        rect->SetSizeDelta({rect->SizeDelta().x, height});
        MarkParentLayout(*rect);
    }
}

// Unfolds the panel from zero to kHeight and then calls onComplete, which may be empty. Without a
// rect it returns before s_onPanelShow is raised; HidePanel returns at the same point, so the
// strip's count stays balanced.
void NoticePanel::ShowPanel(std::function<void()> onComplete)
{
    _panelTweener.Kill();
    auto* rect = dynamic_cast<Platform::RectTransform*>(_noticePanel.Get());
    if (rect == nullptr)
    {
        return;
    }
    // The height goes to zero before the object is activated, otherwise the panel could appear at
    // its old height for a moment.
    SetHeight(0.0f);
    // The newest notice takes the first place among its siblings, ahead of those already shown.
    rect->SetAsFirstSibling();
    SetMask(*rect, true);
    rect->GetGameObject().SetActive(true);
    // Raised as the unfolding starts, so the background strip, which uses the same duration, opens
    // together with the panel.
    s_onPanelShow.Raise(*this);
    Platform::Ref<NoticePanel> self(this);
    _panelTweener = Platform::Tween::DoFloat(
                        &rect->GetGameObject(),
                        [rect]() { return rect->SizeDelta().y; },
                        [self](float height) {
                            // The notice is looked up again on each step, as it may have gone
                            // while the tween was running.
                            if (NoticePanel* notice = self.Get())
                            {
                                notice->SetHeight(height);
                            }
                        },
                        kHeight,
                        kAnimationDuration)
                        .OnComplete([rect, onComplete = std::move(onComplete)]() {
                            // Clipping ends only once the panel has its full height; the caller's
                            // callback follows, so a timer started there does not include the
                            // animation.
                            SetMask(*rect, false);
                            if (onComplete)
                            {
                                onComplete();
                            }
                        });
}

// Folds from the current height, not from kHeight, so a hide in the middle of unfolding does not
// jump. It still takes the whole kAnimationDuration.
void NoticePanel::HidePanel()
{
    _panelTweener.Kill();
    auto* rect = dynamic_cast<Platform::RectTransform*>(_noticePanel.Get());
    if (rect == nullptr)
    {
        return;
    }
    SetMask(*rect, true);
    // Raised when the folding begins, not when it ends, so the strip can close at the same pace.
    s_onPanelHide.Raise(*this);
    Platform::Ref<NoticePanel> self(this);
    _panelTweener = Platform::Tween::DoFloat(
                        &rect->GetGameObject(),
                        [rect]() { return rect->SizeDelta().y; },
                        [self](float height) {
                            if (NoticePanel* notice = self.Get())
                            {
                                notice->SetHeight(height);
                            }
                        },
                        0.0f,
                        kAnimationDuration)
                        .OnComplete([rect]() {
                            // The object is switched off before the mask is, so the unclipped
                            // content is not drawn over a panel of no height.
                            rect->GetGameObject().SetActive(false);
                            SetMask(*rect, false);
                        });
}

// The flag is set before the animation, so a second trigger while the panel is still unfolding is
// dropped as well.
void NoticePanel::Show()
{
    if (_isVisible)
    {
        return;
    }
    _isVisible = true;
    ShowPanel([this]() {
        // The time counts from the end of the show; a later trigger does not extend it.
        _autoHide.Kill();
        _autoHide = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
        // The timer ends in AutoHide and not in Hide, so that the listeners of _onNotice hear that
        // the notice ran out.
        _autoHide.AppendInterval(kShownDuration).AppendCallback([this]() { AutoHide(); });
    });
}

// Folds without raising _onNotice; the callers raise it themselves when there is something to
// tell. The timer is killed here so that it cannot fire later into another showing.
void NoticePanel::Hide()
{
    if (!_isVisible)
    {
        return;
    }
    _isVisible = false;
    _autoHide.Kill();
    HidePanel();
}

// Reports false, the answer for a notice nobody followed, while the notice still counts as
// visible, and then folds it. Open reports true in the same place.
void NoticePanel::AutoHide()
{
    if (!_isVisible)
    {
        return;
    }
    _onNotice.Raise(false);
    Hide();
}

// Several triggers while notices are off end in a single showing: the wait lives in one field, and
// Show ignores repeats. Three mission steps during a closed switch give one notice.
void NoticePanel::ShowOrWait()
{
    if (s_enableNotices)
    {
        Show();
        return;
    }
    _waitForSwitch = s_onEnableNoticesChange.Subscribe([this]() {
        if (!s_enableNotices)
        {
            return;
        }
        // The wait is used up by the first switch to on; without this reset each later one would
        // show the notice again.
        _waitForSwitch.Reset();
        Show();
    });
}

// Follows the notice to what it announces. A press on a notice that is already folding does
// nothing. `open` is called unchecked, so it must hold a function.
void NoticePanel::Open(const std::function<void()>& open)
{
    if (!_isVisible)
    {
        return;
    }
    _onNotice.Raise(true);
    // Everything else is hidden before `open` runs; the other way round, the view just opened
    // would be hidden too.
    Game::ViewManager::HideAll();
    open();
    Hide();
}

// Derived notices drop their own subscriptions first and then call this.
void NoticePanel::OnDestroy()
{
    _panelTweener.Kill();
    _autoHide.Kill();
    _waitForSwitch.Reset();
}

void NoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    _noticePanel.Read(fields, "_noticePanel");
}

const char* MissionNoticePanel::TermFor(bool completed, double progress, double completeValue)
{
    if (completed)
    {
        return "Mission_Notice_Completed";
    }
    const auto ratio = static_cast<float>(completeValue != 0.0 ? progress / completeValue : 0.0);
    if (ratio >= 0.75f)
    {
        return "Mission_Notice_Progress75";
    }
    if (ratio >= 0.5f)
    {
        return "Mission_Notice_Progress50";
    }
    return "Mission_Notice_Progress01";
}

// The module may be ready before or after this component starts, so both cases lead to Listen.
// With no module the notice stays silent.
void MissionNoticePanel::Start()
{
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Listen();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        // One initialization is enough: the subscription drops itself so that Listen is not run
        // again by a later one.
        _initialize.Reset();
        Listen();
    });
}

void MissionNoticePanel::Listen()
{
    Engagement::Missions::MissionsModule* module = _missionsModule.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    _progress = module->Controller()->OnMissionProgress().Subscribe([this](Engagement::Missions::Mission& mission) {
        // The content is set even when the notice is already up or waiting, where the show itself
        // changes nothing. The notice therefore tells of the latest mission, but keeps the time it
        // started with.
        Setup(mission);
        ShowOrWait();
    });
}

// Fills the icon by the kind of reward and the text by the progress, each on its own. A reward of
// no known kind leaves the icon as it was, and a missing condition leaves the text.
void MissionNoticePanel::Setup(Engagement::Missions::Mission& mission)
{
    const Engagement::Missions::MissionModel* model = mission.Model();
    Platform::UI::Image* icon = _missionIcon.Get();
    Framework::IReward* reward = model != nullptr ? model->Reward() : nullptr;
    if (icon != nullptr)
    {
        // A dynamic_cast of a null pointer gives null, so a mission without a model or a reward
        // simply passes through all the branches.
        if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward))
        {
            const Economy::CurrencyController* controller = currency->Currency();
            if (const Economy::CurrencyModel* currencyModel = controller != nullptr ? controller->Model() : nullptr)
            {
                icon->SetSprite(currencyModel->Icon());
            }
        }
        else if (dynamic_cast<const Economy::Generators::TimeJumpReward*>(reward) != nullptr)
        {
            icon->SetSprite("TimeJumpIcon");
        }
        else if (const auto* fish = dynamic_cast<const Game::SpecialFishReward*>(reward);
                 fish != nullptr && fish->Fish() != nullptr)
        {
            icon->SetSprite(fish->Fish()->IconKey());
        }
    }
    Framework::IConditionController* condition = mission.CompleteConditionController();
    if (Platform::UI::LocalizedText* text = _missionTextLocalize.Get(); text != nullptr && condition != nullptr)
    {
        text->SetTerm(TermFor(condition->Check(), condition->Progress(), condition->CompleteValue()));
    }
}

void MissionNoticePanel::OnDestroy()
{
    _initialize.Reset();
    _progress.Reset();
    NoticePanel::OnDestroy();
}

void MissionNoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    NoticePanel::Deserialize(fields);
    Engagement::Missions::MissionsModule* module = nullptr;
    // The asset is read into a local pointer and taken over only on success, so a field that is
    // absent or cannot be read leaves the reference alone.
    if (fields.Has("_missionsModule") && fields.ReadAsset("_missionsModule", module))
    {
        _missionsModule = module;
    }
    _missionIcon.Read(fields, "_missionIcon");
    _missionTextLocalize.Read(fields, "_missionTextLocalize");
}

// The notice listens to the wheel's timer only once the wheel is unlocked. A new unlock is worth a
// notice by itself; one that is not new only starts the listening.
void SpinWheelNoticePanel::Start()
{
    if (SpinWheelSidePanelLink* link = _spinWheelLink.Get())
    {
        _unlock = link->OnUnlock().Subscribe([this](bool isNew) {
            Init();
            if (isNew)
            {
                ShowOrWait();
            }
        });
        // A link that has no condition is open from the start.
        if (link->IsUnlocked())
        {
            Init();
        }
    }
}

// May run twice, from Start and from an unlock. The single _refresh field takes the newer
// subscription in place of the older, so one refresh gives one ShowOrWait.
void SpinWheelNoticePanel::Init()
{
    Engagement::RewardedActions::TimerActionRewardedModule* module = _spinWheelModule.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    _refresh = module->Controller()->OnTimerRefresh().Subscribe([this]() { ShowOrWait(); });
}

// The view is searched for by name inside the callback, which means after Open has hidden the
// other views.
void SpinWheelNoticePanel::GoToSpinWheel()
{
    const std::string view = _view;
    Open([view]() {
        if (Game::ScreenView* wheel = Game::ScreenView::Find(view))
        {
            wheel->Show();
        }
    });
}

void SpinWheelNoticePanel::OnDestroy()
{
    _unlock.Reset();
    _refresh.Reset();
    NoticePanel::OnDestroy();
}

void SpinWheelNoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    NoticePanel::Deserialize(fields);
    _spinWheelLink.Read(fields, "_spinWheelLink");
    Engagement::RewardedActions::TimerActionRewardedModule* module = nullptr;
    if (fields.Has("_spinWheelModule") && fields.ReadAsset("_spinWheelModule", module))
    {
        _spinWheelModule = module;
    }
    fields.Read("_view", _view);
}

// The screen subscription does not wait for the module: it only withdraws the notice once the
// player reaches the prestige screen.
void PrestigeNoticePanel::Start()
{
    if (Economy::Prestige::PrestigeModule* module = _prestigeModule.Get())
    {
        WhenInitialized(*module, _initialize, [this]() { Listen(); });
    }
    _screenChange = Game::ViewManager::OnScreenBeforeChange().Subscribe([this](Game::ViewManager::EScreen screen) {
        if (screen == Game::ViewManager::EScreen::Prestige)
        {
            // Hide returns at once for a notice that is not visible, so one still waiting for the
            // switch has to be stopped separately, or it would appear after the visit.
            StopWaiting();
            Hide();
        }
    });
}

void PrestigeNoticePanel::Listen()
{
    Economy::Prestige::PrestigeModule* module = _prestigeModule.Get();
    Economy::Prestige::PrestigeController* prestige = module != nullptr ? module->Controller() : nullptr;
    if (prestige == nullptr)
    {
        return;
    }
    // The subscription is dropped before the map is checked, so a move that becomes available
    // while the map is open also uses up the one notice.
    _available = prestige->OnPrestigeAvailable().Subscribe([this]() {
        // Once in the scene's life: a move that comes and goes again is not told twice.
        _available.Reset();
        // A player looking at the map sees the move there: no notice to open what is open.
        const Progress::MapView* map = Progress::MapView::Current();
        const Game::ScreenView* view = map != nullptr ? map->View() : nullptr;
        if (view != nullptr && view->IsVisible())
        {
            return;
        }
        ShowOrWait();
    });
}

// Differs from Open in that the other views are hidden only when there is an enabled map to show
// instead. Without one, the notice just folds and the screens stay as they are.
void PrestigeNoticePanel::GoToPrestige()
{
    if (!IsVisible())
    {
        return;
    }
    RaiseNotice(true);
    Progress::MapView* map = Progress::MapView::Current();
    if (map != nullptr && map->Enabled())
    {
        Game::ViewManager::HideAll();
        map->Show();
    }
    Hide();
}

void PrestigeNoticePanel::OnDestroy()
{
    _initialize.Reset();
    _available.Reset();
    _screenChange.Reset();
    NoticePanel::OnDestroy();
}

void PrestigeNoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    NoticePanel::Deserialize(fields);
    Economy::Prestige::PrestigeModule* module = nullptr;
    if (fields.Has("_prestigeModule") && fields.ReadAsset("_prestigeModule", module))
    {
        _prestigeModule = module;
    }
}

void TemporaryBoostNoticePanel::Start()
{
    if (Economy::Boost::TemporaryBoostModule* module = _temporaryBoostModule.Get())
    {
        WhenInitialized(*module, _initialize, [this]() { Listen(); });
    }
}

void TemporaryBoostNoticePanel::Listen()
{
    Economy::Boost::TemporaryBoostModule* module = _temporaryBoostModule.Get();
    Economy::Boost::TemporaryBoostController* boost = module != nullptr ? module->Controller() : nullptr;
    if (boost == nullptr)
    {
        return;
    }
    // The show is put off to the next frame, and further boosts added before then are ignored
    // while it is pending. Two boosts in one frame give one notice.
    _added = boost->OnActiveBoostAdded().Subscribe([this](float) {
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        if (scheduler.IsPending(_nextFrame))
        {
            return;
        }
        // Bound to this notice: dropped when it goes; an inactive notice shows nothing.
        _nextFrame = scheduler.NextFrame(
            [this]() {
                _nextFrame = {};
                // Activity is tested when the frame comes, not when the boost was added, as the
                // object may have been switched off in between.
                if (GetGameObject().ActiveInHierarchy())
                {
                    ShowOrWait();
                }
            },
            this);
    });
}

void TemporaryBoostNoticePanel::OnDestroy()
{
    _initialize.Reset();
    _added.Reset();
    // The scheduler is reached through the current engine, which may no longer exist when the
    // scene is torn down.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_nextFrame);
    }
    NoticePanel::OnDestroy();
}

void TemporaryBoostNoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    NoticePanel::Deserialize(fields);
    Economy::Boost::TemporaryBoostModule* module = nullptr;
    if (fields.Has("_temporaryBoostModule") && fields.ReadAsset("_temporaryBoostModule", module))
    {
        _temporaryBoostModule = module;
    }
}

PiggyBankNoticePanel::~PiggyBankNoticePanel() = default;

void PiggyBankNoticePanel::Start()
{
    if (Engagement::PiggyBank::PiggyBankModule* module = _piggyBankModule.Get())
    {
        WhenInitialized(*module, _initialize, [this]() { Listen(); });
    }
}

// Uses the switch directly instead of ShowOrWait, because amounts that arrive while notices are
// off have to be kept and counted up later.
void PiggyBankNoticePanel::Listen()
{
    Engagement::PiggyBank::PiggyBankModule* module = _piggyBankModule.Get();
    Engagement::PiggyBank::PiggyBankController* bank = module != nullptr ? module->Controller() : nullptr;
    if (bank == nullptr)
    {
        return;
    }
    _change = bank->OnCurrencyChange().Subscribe([this](double change) { OnCurrencyChange(change); });
    // A crack empties the bank: what was queued, shown or waiting is no longer its content.
    _crack = bank->OnCrack().Subscribe([this](double) { Hide(); });
    // Switching on shows the notice only if an amount came in the meantime. Switching off hides a
    // visible one, which also drops the amounts not yet counted.
    _switch = NoticePanel::OnEnableNoticesChange().Subscribe([this]() {
        if (NoticePanel::EnableNotices())
        {
            if (_showOnEnable)
            {
                Show();
            }
        }
        else if (_isVisible)
        {
            Hide();
        }
    });
}

// Takes one gain into the queue and gets it shown. With notices off it only leaves the mark that
// the switch handler reads.
void PiggyBankNoticePanel::OnCurrencyChange(double change)
{
    Engagement::PiggyBank::PiggyBankModule* module = _piggyBankModule.Get();
    const Engagement::PiggyBank::PiggyBankController* bank = module != nullptr ? module->Controller() : nullptr;
    // Only what drops in is counted up; anything else is not an amount to show.
    if (bank == nullptr || !std::isfinite(change) || change <= 0.0)
    {
        return;
    }
    if (_hardCurrencyChangesQueue.empty())
    {
        // The bank's value is taken as already holding the gain, so the count starts below it: a
        // value of 50 after a gain of 5 starts at 45 and counts up to 50. A gain of 3 that joins a
        // queue still waiting does not move the start; it takes the count on to 53.
        _hardCurrency = bank->CurrencyValue() - change;
    }
    _hardCurrencyChangesQueue.push_back(change);
    if (!NoticePanel::EnableNotices())
    {
        _showOnEnable = true;
        return;
    }
    // Both calls are needed. For a hidden notice Show slides it in and counting starts on arrival,
    // while for one already counting Show returns at once and the next line restarts the chain.
    Show();
    ScheduleNextChange();
}

Platform::RectTransform* PiggyBankNoticePanel::MessageRect() const
{
    return dynamic_cast<Platform::RectTransform*>(_noticeMessagePanel.Get());
}

// Without an income currency the amount is written as a whole number rounded down, so 12.9 reads
// 12.
void PiggyBankNoticePanel::SetMessage()
{
    Platform::UI::Label* label = _messageText.Get();
    Engagement::PiggyBank::PiggyBankModule* module = _piggyBankModule.Get();
    if (label == nullptr || module == nullptr)
    {
        return;
    }
    const Economy::CurrencyController* income = module->Settings().IncomeCurrency();
    label->SetText(
        income != nullptr ? Game::CurrencyView::FormatCurrencyWithTint(*income, _hardCurrency, false)
                          : std::to_string(static_cast<long long>(std::floor(_hardCurrency))));
}

// Slides the message in with the amount from before the gain, and starts counting when it has
// arrived. It does not raise s_onPanelShow, so the common strip takes no part.
void PiggyBankNoticePanel::Show()
{
    if (_isVisible)
    {
        return;
    }
    _showOnEnable = false;
    _isVisible = true;
    SetMessage();
    _panelTweener.Kill();
    if (Platform::Transform* panel = _noticePanel.Get())
    {
        panel->GetGameObject().SetActive(true);
    }
    Platform::Ref<PiggyBankNoticePanel> self(this);
    auto counting = [self]() {
        PiggyBankNoticePanel* notice = self.Get();
        if (notice == nullptr)
        {
            return;
        }
        // Until this is set, ScheduleNextChange does nothing, which holds the amounts back while
        // the panel is still sliding.
        notice->_counting = true;
        if (notice->_hardCurrencyChangesQueue.empty())
        {
            // Nothing to count up (the queue went meanwhile): it still folds away after its time.
            notice->_currencyActiveEffects++;
            // The count raised above stands for an effect that never played; this gives it back
            // after kEffectLinger, and AutoHide follows.
            notice->HardCurrencyEffectEnd();
            return;
        }
        notice->ScheduleNextChange();
    };
    Platform::RectTransform* rect = MessageRect();
    if (rect == nullptr)
    {
        counting();
        return;
    }
    _panelTweener = Platform::Tween::DoAnchorPosX(*rect, 0.0f, kSlideDuration).OnComplete(counting);
}

// Keeps at most one step pending, however often it is called. The delay is what remains of the
// spacing: at time 10.0 with _nextEffectTime at 10.3 it waits 0.3, and a time already past gives
// 0.
void PiggyBankNoticePanel::ScheduleNextChange()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    if (!_counting || _hardCurrencyChangesQueue.empty() || scheduler.IsPending(_nextChange))
    {
        return;
    }
    const double now = Platform::Engine::Current().GetTime().GameTime();
    _nextChange = scheduler.Delay(
        std::max(0.0, _nextEffectTime - now),
        [this]() {
            // The handle is cleared before the chain schedules its next step, since a pending
            // handle would stop it.
            _nextChange = {};
            ShowNextHardCurrencyChange();
            ScheduleNextChange();
        },
        this);
}

// Moves the oldest amount from the queue into the shown total, pulses the label and floats the
// amount beside it.
void PiggyBankNoticePanel::ShowNextHardCurrencyChange()
{
    if (_hardCurrencyChangesQueue.empty())
    {
        return;
    }
    const double amount = _hardCurrencyChangesQueue.front();
    _hardCurrencyChangesQueue.erase(_hardCurrencyChangesQueue.begin());
    _hardCurrency += amount;
    SetMessage();
    if (Platform::UI::Label* label = _messageText.Get())
    {
        Platform::Transform& transform = label->GetTransform();
        // A pulse cut short would leave the label partly enlarged, so the scale goes back to 1
        // before the new one. The two yoyo loops grow it to 1.1 and bring it back, 0.06 each way.
        _pulse.Kill();
        transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        _pulse = Platform::Engine::Current().GetTweens().CreateSequence(&label->GetGameObject());
        _pulse.Append(Platform::Tween::DoScale(transform, 1.1f, 0.06).SetLoops(2, Platform::Tween::ELoopType::Yoyo));
    }
    Engagement::PiggyBank::PiggyBankModule* module = _piggyBankModule.Get();
    const Economy::CurrencyController* income = module != nullptr ? module->Settings().IncomeCurrency() : nullptr;
    PlayAmount(
        "+"
        + (income != nullptr ? Game::CurrencyView::FormatCurrency(*income, amount, false)
                             : std::to_string(static_cast<long long>(std::floor(amount)))));
    // Read by ScheduleNextChange, also for amounts that arrive later, so a burst is shown at even
    // steps.
    _nextEffectTime = Platform::Engine::Current().GetTime().GameTime() + kEffectSpacing;
}

// Each amount raises _currencyActiveEffects, and its end leads to one decrease. The pool's effect
// is tried first, then the scene's own label; with neither, the effect ends at once so the notice
// can still fold.
void PiggyBankNoticePanel::PlayAmount(const std::string& text)
{
    _currencyActiveEffects++;
    // Hide raises _generation, so an effect started under 3 finds 4 when it ends and is ignored.
    // Otherwise it would lower the count of a later showing.
    const int generation = _generation;
    Platform::Ref<PiggyBankNoticePanel> self(this);
    auto ended = [self, generation]() {
        PiggyBankNoticePanel* notice = self.Get();
        if (notice != nullptr && notice->_generation == generation)
        {
            notice->HardCurrencyEffectEnd();
        }
    };
    Game::ObjectPoolsManager* pools = Game::ObjectPoolsManager::Instance();
    Game::CurrencyTextEffectPool* pool = pools != nullptr ? pools->GetCurrencyTextEffectPool() : nullptr;
    Engagement::PiggyBank::PiggyBankModule* module = _piggyBankModule.Get();
    const Economy::CurrencyController* income = module != nullptr ? module->Settings().IncomeCurrency() : nullptr;
    const std::string material =
        income != nullptr && income->Model() != nullptr ? income->Model()->GameplayMaterial() : std::string();
    if (pool != nullptr
        && pool->Activate(
               text,
               material,
               _noticeMessagePanel.Get(),
               {-180.0f, -200.0f, 0.0f},
               false,
               [ended](Game::CurrencyTextEffect&) { ended(); })
            != nullptr)
    {
        return;
    }
    // The scene's own floating amount: rises from under the counter and goes.
    Platform::UI::Label* label = _amountText.Get();
    auto* rect = label != nullptr ? dynamic_cast<Platform::RectTransform*>(&label->GetTransform()) : nullptr;
    if (rect == nullptr)
    {
        ended();
        return;
    }
    // The home position is taken once, before any rise has moved the label; read later, it could
    // be a point halfway up.
    if (!_amountHome.has_value())
    {
        _amountHome = rect->AnchoredPosition();
    }
    if (_amountTween.IsActive())
    {
        // One floating amount at a time: the one cut short still counts as ended.
        _amountTween.Kill();
        HardCurrencyEffectEnd();
    }
    label->SetText(text);
    rect->SetAnchoredPosition(*_amountHome);
    rect->GetGameObject().SetActive(true);
    _amountTween = Platform::Tween::DoAnchorPosY(*rect, _amountHome->y + kAmountRise, kEffectRise)
                       .SetEase(Platform::Tween::EEase::OutQuad)
                       .OnComplete([rect, ended]() {
                           rect->GetGameObject().SetActive(false);
                           ended();
                       });
}

// The count is lowered only after kEffectLinger, which keeps the notice up a little longer.
// Handles that have run are removed first, so the list holds just those Hide may have to cancel.
void PiggyBankNoticePanel::HardCurrencyEffectEnd()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    std::erase_if(
        _effectEnds, [&scheduler](const Platform::ScheduleHandle& handle) { return !scheduler.IsPending(handle); });
    _effectEnds.push_back(scheduler.Delay(
        kEffectLinger,
        [this]() {
            if (_currencyActiveEffects > 0)
            {
                _currencyActiveEffects--;
            }
            // Both conditions matter: with no effect active, an amount may still be waiting for
            // its spacing. With two effects running, the first end leaves 1 and the notice stays;
            // the second leaves 0 and it folds.
            if (_currencyActiveEffects == 0 && _hardCurrencyChangesQueue.empty())
            {
                AutoHide();
            }
        },
        this));
}

void PiggyBankNoticePanel::AutoHide()
{
    if (!_isVisible)
    {
        return;
    }
    _onNotice.Raise(false);
    Hide();
}

// The queue, the counters and the pending steps are cleared even when the notice is not visible,
// because a crack can come while amounts are only waiting for the switch.
void PiggyBankNoticePanel::Hide()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_nextChange);
    for (Platform::ScheduleHandle& handle : _effectEnds)
    {
        scheduler.Cancel(handle);
    }
    _effectEnds.clear();
    _counting = false;
    _showOnEnable = false;
    _hardCurrencyChangesQueue.clear();
    _currencyActiveEffects = 0;
    // Effects still rising from before no longer count towards this notice's time.
    _generation++;
    if (!_isVisible)
    {
        return;
    }
    _isVisible = false;
    _panelTweener.Kill();
    Platform::Ref<PiggyBankNoticePanel> self(this);
    // Runs when the panel is off to the side, or at once if there is no rect to slide, so the
    // object and its text do not vanish in view.
    auto folded = [self]() {
        PiggyBankNoticePanel* notice = self.Get();
        if (notice == nullptr)
        {
            return;
        }
        if (Platform::Transform* panel = notice->_noticePanel.Get())
        {
            panel->GetGameObject().SetActive(false);
        }
        if (Platform::UI::Label* label = notice->_messageText.Get())
        {
            label->SetText(std::string());
        }
    };
    Platform::RectTransform* rect = MessageRect();
    if (rect == nullptr)
    {
        folded();
        return;
    }
    _panelTweener = Platform::Tween::DoAnchorPosX(*rect, kHiddenX, kSlideDuration).OnComplete(folded);
}

// Takes the same steps in the same order as NoticePanel::Open: report, hide the other views, show
// the target, fold the notice.
void PiggyBankNoticePanel::GoToPiggyBank()
{
    if (!_isVisible)
    {
        return;
    }
    _onNotice.Raise(true);
    Game::ViewManager::HideAll();
    if (Game::ScreenView* view = Game::ScreenView::Find(_view))
    {
        view->Show();
    }
    Hide();
}

// Stops everything directly instead of calling Hide, which would start a new slide on an object
// that is going away.
void PiggyBankNoticePanel::OnDestroy()
{
    _panelTweener.Kill();
    _pulse.Kill();
    _amountTween.Kill();
    if (Platform::Engine::HasCurrent())
    {
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        scheduler.Cancel(_nextChange);
        for (Platform::ScheduleHandle& handle : _effectEnds)
        {
            scheduler.Cancel(handle);
        }
    }
    _initialize.Reset();
    _change.Reset();
    _crack.Reset();
    _switch.Reset();
}

void PiggyBankNoticePanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Engagement::PiggyBank::PiggyBankModule* module = nullptr;
    if (fields.Has("_piggyBankModule") && fields.ReadAsset("_piggyBankModule", module))
    {
        _piggyBankModule = module;
    }
    fields.Read("_view", _view);
    _noticePanel.Read(fields, "_noticePanel");
    _noticeMessagePanel.Read(fields, "_noticeMessagePanel");
    _messageText.Read(fields, "_messageText");
    _amountText.Read(fields, "_amountText");
}

// The switch is static and outlives the scene, so it is set again here. From then on each screen
// change decides it.
void NoticeBackground::Start()
{
    // A new scene starts with notices held back until its screen stack first changes.
    NoticePanel::SetEnableNotices(false);
    if (Platform::Transform* strip = _backgroundPanel.Get())
    {
        strip->GetGameObject().SetActive(false);
    }
    _shown = NoticePanel::OnPanelShow().Subscribe([this](NoticePanel&) {
        // Only the step from 0 to 1 opens the strip; a second notice at the same time just raises
        // the count.
        if (_countNotices++ == 0)
        {
            Show();
        }
    });
    _hidden = NoticePanel::OnPanelHide().Subscribe([this](NoticePanel&) {
        // Only the step from 1 to 0 closes the strip, so with two notices up the first hide leaves
        // it open. A hide with none counted is ignored, which keeps the count from going negative.
        if (_countNotices > 0 && _countNotices-- == 1)
        {
            Hide();
        }
    });
    // Asks about the screen being changed to. Turning the switch on here is what releases the
    // notices that wait in ShowOrWait.
    _screenChange = Game::ViewManager::OnScreenBeforeChange().Subscribe([](Game::ViewManager::EScreen screen) {
        NoticePanel::SetEnableNotices(Game::ViewManager::CanShowNotices(screen));
    });
}

// Unfolds the strip by its vertical scale, starting again from zero even when it cuts a closing
// short.
void NoticeBackground::Show()
{
    _currentTween.Kill();
    Platform::Transform* strip = _backgroundPanel.Get();
    if (strip == nullptr)
    {
        return;
    }
    strip->SetLocalScale({1.0f, 0.0f, 1.0f});
    strip->GetGameObject().SetActive(true);
    _currentTween = Platform::Tween::DoScale(*strip, {1.0f, 1.0f, 1.0f}, NoticePanel::kAnimationDuration);
}

// Folds from the current scale and switches the strip off only at the end, so the closing can be
// seen.
void NoticeBackground::Hide()
{
    _currentTween.Kill();
    Platform::Transform* strip = _backgroundPanel.Get();
    if (strip == nullptr)
    {
        return;
    }
    _currentTween =
        Platform::Tween::DoScale(*strip, {1.0f, 0.0f, 1.0f}, NoticePanel::kAnimationDuration).OnComplete([strip]() {
            strip->GetGameObject().SetActive(false);
        });
}

void NoticeBackground::OnDestroy()
{
    _currentTween.Kill();
    _shown.Reset();
    _hidden.Reset();
    _screenChange.Reset();
}

void NoticeBackground::Deserialize(const Platform::FieldReader& fields)
{
    _backgroundPanel.Read(fields, "_backgroundPanel");
}

} // namespace Screens::Rewards
