#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string>

namespace Platform::UI {
class Image;
class LocalizedText;
} // namespace Platform::UI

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
