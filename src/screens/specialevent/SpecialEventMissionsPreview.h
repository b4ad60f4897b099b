#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/DataAsset.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {
class IReward;
}

namespace Platform {
class GameObject;
class Transform;
} // namespace Platform

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
class ScrollView;
class Slider;
} // namespace Platform::UI

namespace Engagement::Missions {
class Mission;
class MissionModel;
class MissionsModule;
struct MissionData;
} // namespace Engagement::Missions

namespace Screens::SpecialEvent {

/// One look of a special-event mission panel. Fields (colours): "panelFillColor",
/// "panelStrokeColor", "textColor", "sliderFillColor", "sliderBackgroundColor", "iconFillColor",
/// "rewardTextColor" (the reward's amount; left as the template has it when absent).
class SpecialEventMissionPanelStyle final : public Platform::DataAsset
{
public:
    Platform::Render::Color panelFillColor = Platform::Render::Color::White();
    Platform::Render::Color panelStrokeColor = Platform::Render::Color::White();
    Platform::Render::Color textColor = Platform::Render::Color::Black();
    Platform::Render::Color sliderFillColor = Platform::Render::Color::White();
    Platform::Render::Color sliderBackgroundColor = Platform::Render::Color::White();
    Platform::Render::Color iconFillColor = Platform::Render::Color::White();
    /// The tint of the mission's icon and of its reward's icon: a mission not begun is drawn
    /// greyed with a dimmed grey (no grey material exists to draw it with).
    Platform::Render::Color iconColor = Platform::Render::Color::White();
    std::optional<Platform::Render::Color> rewardTextColor;

    void Deserialize(const Platform::FieldReader& fields) override;
};

/// The description of a mission's goal, ready to show: the goal's own text; when it cannot be
/// made (no goal, no text) the error "Failed trying to format description of mission: <key>" is
/// logged and the description's term key is shown instead.
std::string MissionDescriptionOrKey(const Engagement::Missions::MissionModel& model);

/// Every occurrence of `from` in `text` replaced by `to`.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

/// The icon sprite of a reward: a currency's icon, "TimeJumpIcon" for a time jump, a special
/// fish's "<key>Icon"; empty for other kinds.
std::string RewardIconSprite(const Framework::IReward* reward);

/// One mission in a special-event mission list, in one of four looks: locked, in progress (or
/// active), reward waiting, completed. Fields (object names): "_panelFill", "_iconImage",
/// "_description", "_progress" (a slider), "_progressText", "_completed", "_rewardIcon",
/// "_rewardAmount", "_takeReward" (the button shown while the reward waits; optional),
/// "_notifyIcon" (the bouncing mark beside that button, up exactly while it shows; optional), and
/// the looks "_lockedStyle", "_activeStyle", "_takeRewardStyle", "_completedStyle"
/// (`SpecialEventMissionPanelStyle` assets). Template:
/// `assets/specialevent/SpecialEventMissionPanel.json`.
class SpecialEventMissionPanel final : public Platform::Component
{
public:
    enum class ELook : int
    {
        Locked = 0,
        Active = 1,
        TakeReward = 2,
        Completed = 3,
    };

    /// The model's description, icon and reward.
    void SetMissionInfo(const Engagement::Missions::MissionModel& model);
    /// "<progress>/<goal>" and the bar.
    void SetProgress(double progress, double completeValue);
    void SetLook(ELook look);

    ELook Look() const { return _look; }

    /// The mission's icon; null without one.
    const Platform::UI::Image* Icon() const { return _iconImage.Get(); }

    /// The running mission the panel stands for and what its button does with it.
    void Bind(Engagement::Missions::Mission* mission, std::function<void(Engagement::Missions::Mission&)> onTake)
    {
        _mission = mission;
        _onTake = std::move(onTake);
    }

    Engagement::Missions::Mission* BoundMission() const { return _mission; }

    /// The take-reward button: the panel is completed at once, its owner takes the reward.
    void TakeReward();

    /// The description as shown now (colours replaced for the look).
    const std::string& Description() const { return _descriptionText; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void ShowDescription();
    void ApplyStyle(const SpecialEventMissionPanelStyle* style);

    Platform::ComponentRef<Platform::UI::Image> _panelFill;
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Label> _description;
    Platform::ComponentRef<Platform::UI::Slider> _progress;
    Platform::ComponentRef<Platform::UI::Label> _progressText;
    Platform::ComponentRef<Platform::Transform> _completed;
    Platform::ComponentRef<Platform::UI::Image> _rewardIcon;
    Platform::ComponentRef<Platform::UI::Label> _rewardAmount;
    Platform::ComponentRef<Platform::Transform> _takeReward;
    Platform::ComponentRef<Platform::Transform> _notifyIcon;
    Platform::Ref<SpecialEventMissionPanelStyle> _styles[4];
    Engagement::Missions::Mission* _mission = nullptr;
    std::function<void(Engagement::Missions::Mission&)> _onTake;
    std::string _rawDescription;
    std::string _descriptionText;
    ELook _look = ELook::Locked;
};

/// The read-only preview of an event's mission sets in the main scene's entry and end popups:
/// every set with its badge and its missions, read from the missions module's save file (the
/// module does not run in the main scene), with the progress of the set that was current when the
/// event was last played. It starts at the top and, once its popup has opened, glides to the
/// current set. Fields: "_scroll" (the scroll view's object), "_content" (the sets' parent),
/// "_setTemplate" (a set panel: a `SpecialEventPreviewSet`), "_missionTemplate" (a
/// `SpecialEventMissionPanel`).
class SpecialEventMissionsPreview final : public Platform::Component
{
public:
    static constexpr double kSnapDuration = 0.2;

    /// Builds the preview once.
    void Setup(Engagement::Missions::MissionsModule& missionsModule);
    /// Glides the list to the current set.
    void SnapToCurrentElement();

    /// The set panels, in order, and which of them is current (null before set-up).
    Platform::GameObject* CurrentElement() const { return _currentElement.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Platform::UI::ScrollView> _scroll;
    Platform::ComponentRef<Platform::Transform> _content;
    std::string _setTemplate;
    std::string _missionTemplate;
    Platform::Ref<Platform::GameObject> _currentElement;
    bool _built = false;
};

/// One mission set of the preview and of the event's missions pages: its badge icon and its
/// missions' container. Fields: "_badgeIcon" (image object), "_missions" (object), "_rewardInfo"
/// (label object, optional), "_badgeFlash" (a white image over the badge, hidden; optional),
/// "_sparks" (objects with a `ShineEffect`, hidden; optional).
class SpecialEventPreviewSet final : public Platform::Component
{
public:
    static constexpr double kFlashUp = 0.6;
    static constexpr double kFlashHold = 0.25;
    static constexpr double kFlashDown = 1.0;
    static constexpr double kFlashRest = 0.6;
    static constexpr float kSparkJitter = 12.0f;

    Platform::UI::Image* BadgeIcon() const { return _badgeIcon.Get(); }

    Platform::Transform* Missions() const { return _missions.Get(); }

    /// The badge as won (a set before the current one) or still to win.
    void SetBadgeWon(bool won);

    /// The set was just finished: its sparks come on, its badge flashes white (up in 0.6 s; at the
    /// top it shows as won; 0.25 s; down in 1 s; 0.6 s), then the sparks stop and `callback` (may
    /// be empty) runs once. A flash under way is finished first.
    void AnimateSetComplete(std::function<void()> callback);

    bool IsFlashing() const { return _flash.IsActive(); }

    /// How many completion flashes the set has begun.
    int FlashCount() const { return _flashCount; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override { _flash.Kill(); }

private:
    Platform::ComponentRef<Platform::UI::Image> _badgeIcon;
    Platform::ComponentRef<Platform::Transform> _missions;
    Platform::ComponentRef<Platform::UI::LocalizedText> _rewardInfo;
    Platform::ComponentRef<Platform::UI::Image> _badgeFlash;
    std::vector<Platform::ObjectRef> _sparks;
    Platform::Tween::Sequence _flash;
    int _flashCount = 0;
};

} // namespace Screens::SpecialEvent
