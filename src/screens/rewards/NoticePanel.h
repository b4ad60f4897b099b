#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Economy::Prestige {
class PrestigeModule;
}

namespace Economy::Boost {
class TemporaryBoostModule;
}

namespace Engagement::PiggyBank {
class PiggyBankModule;
}

namespace Engagement::Missions {
class Mission;
class MissionsModule;
} // namespace Engagement::Missions

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Screens::Rewards {

class SpinWheelSidePanelLink;

/// A banner that slides into the top of the HUD when something happens the player should hear of
/// at once, grows to `kHeight` in 0.2 s, stays 2 s and folds away. Notices wait while the spin
/// wheel, a deal or the piggy bank is the current screen, and until the screen stack first
/// changes its current screen after start-up. Field: "_noticePanel" (the banner's object, a
/// child of the notices' column). Main thread only.
class NoticePanel : public Platform::Component
{
public:
    static constexpr float kHeight = 110.0f;
    static constexpr double kAnimationDuration = 0.2;
    static constexpr double kShownDuration = 2.0;

    NoticePanel() = default;
    ~NoticePanel() override;
    NoticePanel(const NoticePanel&) = delete;
    NoticePanel& operator=(const NoticePanel&) = delete;

    /// The process-wide switch; the screen stack's changes write it.
    static bool EnableNotices() { return s_enableNotices; }

    static void SetEnableNotices(bool enabled);

    static Platform::Sink<> OnEnableNoticesChange() { return Platform::Sink<>(s_onEnableNoticesChange); }

    /// Raised as any notice of the family starts showing or hiding (the strip behind follows).
    static Platform::Sink<NoticePanel&> OnPanelShow() { return Platform::Sink<NoticePanel&>(s_onPanelShow); }

    static Platform::Sink<NoticePanel&> OnPanelHide() { return Platform::Sink<NoticePanel&>(s_onPanelHide); }

    void Show();
    void Hide();
    /// Hides after its time, telling so with `OnNotice(false)`.
    void AutoHide();

    bool IsVisible() const { return _isVisible; }

    /// Raised with true when the player taps the notice open, false when it hides by itself.
    Platform::Sink<bool> OnNotice() { return Platform::Sink<bool>(_onNotice); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

    /// Shows now, or once the switch is on.
    void ShowOrWait();
    /// The tap of a notice that opens a screen: tells it, hides everything, then `open`.
    void Open(const std::function<void()>& open);

    void RaiseNotice(bool opened) { _onNotice.Raise(opened); }

    /// Drops a show that waits for the switch.
    void StopWaiting() { _waitForSwitch.Reset(); }

private:
    void ShowPanel(std::function<void()> onComplete);
    void HidePanel();
    void SetHeight(float height);

    Game::ComponentLink<Platform::Transform> _noticePanel;
    Platform::Tween::Tween _panelTweener;
    Platform::Tween::Sequence _autoHide;
    Platform::Subscription _waitForSwitch;
    bool _isVisible = false;
    Platform::Event<bool> _onNotice;

    static inline bool s_enableNotices = false;
    static inline Platform::Event<> s_onEnableNoticesChange;
    static inline Platform::Event<NoticePanel&> s_onPanelShow;
    static inline Platform::Event<NoticePanel&> s_onPanelHide;
};

/// Tells of a mission's progress (a quarter, a half, three quarters) or its completion, with the
/// icon of its reward. Fields: those of `NoticePanel`, "_missionsModule" (asset), "_missionIcon"
/// (image), "_missionTextLocalize" (localised label). Main thread only.
class MissionNoticePanel final : public NoticePanel
{
public:
    /// The notice's term for a mission at `progress` of `completeValue`.
    static const char* TermFor(bool completed, double progress, double completeValue);

    void Setup(Engagement::Missions::Mission& mission);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();

    Platform::Ref<Engagement::Missions::MissionsModule> _missionsModule;
    Game::ComponentLink<Platform::UI::Image> _missionIcon;
    Game::ComponentLink<Platform::UI::LocalizedText> _missionTextLocalize;
    Platform::Subscription _initialize;
    Platform::Subscription _progress;
};

/// Tells that a spin of the wheel is free again; a tap opens the wheel. It follows the allowance
/// from the link's unlock on, and shows on an unlock during this visit. Fields: those of
/// `NoticePanel`, "_spinWheelLink", "_spinWheelModule" (asset), "_view" ("SpinWheelPopup").
/// Main thread only.
class SpinWheelNoticePanel final : public NoticePanel
{
public:
    /// The notice's tap.
    void GoToSpinWheel();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();

    Game::ComponentLink<SpinWheelSidePanelLink> _spinWheelLink;
    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _spinWheelModule;
    std::string _view = "SpinWheelPopup";
    Platform::Subscription _unlock;
    Platform::Subscription _refresh;
};

/// Tells that the tower can move to a new location; a tap opens the map while the map may be
/// opened (the prestige tutorial holds it back), else only folds the notice. It reacts to the
/// first time in the scene's life that a move becomes available, and folds (or drops a show
/// that waits) when the map opens, where the player sees the move. Fields: those of `NoticePanel`,
/// "_prestigeModule" (asset). Main thread only.
class PrestigeNoticePanel final : public NoticePanel
{
public:
    /// The notice's tap.
    void GoToPrestige();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();

    Platform::Ref<Economy::Prestige::PrestigeModule> _prestigeModule;
    Platform::Subscription _initialize;
    Platform::Subscription _available;
    Platform::Subscription _screenChange;
};

/// Tells that a boost was added to the tower's income; it opens nothing. The notice shows one
/// frame after the boost, so that the boost's own effects have started. Fields: those of
/// `NoticePanel`, "_temporaryBoostModule" (asset). Main thread only.
class TemporaryBoostNoticePanel final : public NoticePanel
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();

    Platform::Ref<Economy::Boost::TemporaryBoostModule> _temporaryBoostModule;
    Platform::Subscription _initialize;
    Platform::Subscription _added;
    Platform::ScheduleHandle _nextFrame;
};

/// The piggy bank's counter: when pearls drop into the bank it slides in with the bank's content
/// and counts each amount up, one every 0.15 s or more, with the amount floating off; 2 s after
/// the last amount has floated off it slides away. Held back like the other notices, it queues
/// the amounts meanwhile; the switch turning off, a crack or a tap fold it at once and drop what
/// was queued. A tap opens the piggy bank. Fields: "_piggyBankModule" (asset), "_view" (the popup's
/// template, "PiggyBankPopup"), "_noticePanel" (shown while the counter is), "_noticeMessagePanel"
/// (slides in from the right), "_messageText" (label), "_amountText" (label, the
/// floating amount). Main thread only.
class PiggyBankNoticePanel final : public Platform::Component
{
public:
    static constexpr double kSlideDuration = 0.2;
    static constexpr float kHiddenX = 312.0f;
    static constexpr double kEffectSpacing = 0.15;
    static constexpr double kEffectRise = 0.6;
    static constexpr double kEffectLinger = 2.0;
    static constexpr float kAmountRise = 90.0f;

    PiggyBankNoticePanel() = default;
    ~PiggyBankNoticePanel() override;
    PiggyBankNoticePanel(const PiggyBankNoticePanel&) = delete;
    PiggyBankNoticePanel& operator=(const PiggyBankNoticePanel&) = delete;

    void Show();
    void Hide();
    /// Hides after the last amount, telling so with `OnNotice(false)`.
    void AutoHide();
    /// The notice's tap: opens the piggy bank.
    void GoToPiggyBank();

    bool IsVisible() const { return _isVisible; }

    /// The content the counter shows now.
    double ShownAmount() const { return _hardCurrency; }

    /// Amounts dropped in and not yet counted up.
    size_t QueuedAmounts() const { return _hardCurrencyChangesQueue.size(); }

    /// Raised with true when the player taps the notice open, false when it hides by itself.
    Platform::Sink<bool> OnNotice() { return Platform::Sink<bool>(_onNotice); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();
    void OnCurrencyChange(double change);
    void ScheduleNextChange();
    void ShowNextHardCurrencyChange();
    void PlayAmount(const std::string& text);
    void HardCurrencyEffectEnd();
    void SetMessage();
    Platform::RectTransform* MessageRect() const;

    Platform::Ref<Engagement::PiggyBank::PiggyBankModule> _piggyBankModule;
    std::string _view = "PiggyBankPopup";
    Game::ComponentLink<Platform::Transform> _noticePanel;
    Game::ComponentLink<Platform::Transform> _noticeMessagePanel;
    Game::ComponentLink<Platform::UI::Label> _messageText;
    Game::ComponentLink<Platform::UI::Label> _amountText;
    bool _isVisible = false;
    bool _showOnEnable = false;
    bool _counting = false;
    int _generation = 0;
    double _nextEffectTime = 0.0;
    std::optional<Platform::Vector2> _amountHome;
    double _hardCurrency = 0.0;
    int _currencyActiveEffects = 0;
    std::vector<double> _hardCurrencyChangesQueue;
    Platform::Tween::Tween _panelTweener;
    Platform::Tween::Sequence _pulse;
    Platform::Tween::Tween _amountTween;
    Platform::ScheduleHandle _nextChange;
    std::vector<Platform::ScheduleHandle> _effectEnds;
    Platform::Subscription _initialize;
    Platform::Subscription _change;
    Platform::Subscription _switch;
    Platform::Subscription _crack;
    Platform::Event<bool> _onNotice;
};

/// The strip behind the notices: it grows while at least one notice shows and folds with the
/// last. It also passes the screen stack's changes on to the notices' switch. Field:
/// "_backgroundPanel". Main thread only.
class NoticeBackground final : public Platform::Component
{
public:
    int CountNotices() const { return _countNotices; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();

    Game::ComponentLink<Platform::Transform> _backgroundPanel;
    int _countNotices = 0;
    Platform::Tween::Tween _currentTween;
    Platform::Subscription _shown;
    Platform::Subscription _hidden;
    Platform::Subscription _screenChange;
};

} // namespace Screens::Rewards
