#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Engagement::Missions {
class Mission;
class MissionsModule;
} // namespace Engagement::Missions

namespace Screens::Rewards {

/// A current mission's button on the HUD: the mission's character and icon, and a speech bubble
/// that announces a new mission ("Mission_Bubble") or a completed one ("Mission_Notice") for a
/// few seconds before it folds. It appears only once no screen, offline-earnings popup or
/// tutorial overlay covers the HUD. A tap opens the mission popup. Fields: "_completedIcon",
/// "_characterImage", "_bubblePanel", "_unfoldedPanel", "_foldedPanel", "_missionEffect" (the
/// bouncing mark's object), "_missionIconImage", "_missionCompletedImage", "_descriptionText"
/// (label with its localised text). Main thread only.
class MissionButton final : public Platform::Component
{
public:
    static constexpr double kTooltipDuration = 5.0;
    static constexpr double kAppearDelay = 0.5;
    static constexpr double kAppearDuration = 0.2;
    static constexpr double kBubbleDuration = 0.15;
    static constexpr float kBubblePadding = 162.0f;
    static constexpr float kBubbleHeight = 104.0f;
    static constexpr Platform::Vector2 kFoldedSize{90.0f, 64.0f};

    enum class EState : int
    {
        Free = 0,
        Appearing = 1,
        New = 2,
        Completed = 3,
        Viewed = 4,
    };

    MissionButton() = default;
    ~MissionButton() override;
    MissionButton(const MissionButton&) = delete;
    MissionButton& operator=(const MissionButton&) = delete;

    /// Binds the button to a mission and starts its appearance.
    void Show(Engagement::Missions::Mission& mission);
    /// Frees the button (its mission was paid).
    void Hide();
    /// The button's press.
    void ShowMissionInfo();

    Engagement::Missions::Mission* CurrentMission() const { return _mission; }

    EState State() const { return _state; }

    /// Whether the bubble is unfolded now.
    bool BubbleUnfolded() const { return _unfolded; }

    /// Raised each time a button has appeared for a mission.
    static Platform::Sink<MissionButton&> OnCreate() { return Platform::Sink<MissionButton&>(s_onCreate); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void Appear();
    void CheckCovered();
    void WaitFor(Platform::Sink<> hidden);
    void EnterNew();
    void EnterCompleted();
    void EnterViewed();
    void SetBubbleTexts(const char* term);
    void Unfold(bool completedFold);
    void Fold(bool completedFold);
    void StopBubble();
    void FollowMission();

    Game::ComponentLink<Platform::Transform> _completedIcon;
    Game::ComponentLink<Platform::UI::Image> _characterImage;
    Game::ComponentLink<Platform::Transform> _bubblePanel;
    Game::ComponentLink<Platform::Transform> _unfoldedPanel;
    Game::ComponentLink<Platform::Transform> _foldedPanel;
    Game::ComponentLink<Platform::Transform> _missionEffect;
    Game::ComponentLink<Platform::UI::Image> _missionIconImage;
    Game::ComponentLink<Platform::UI::Image> _missionCompletedImage;
    Game::ComponentLink<Platform::UI::LocalizedText> _descriptionText;
    Engagement::Missions::Mission* _mission = nullptr;
    EState _state = EState::Free;
    bool _unfolded = false;
    Platform::Tween::Sequence _routine;
    Platform::Tween::Tween _bubbleTween;
    Platform::Tween::Sequence _fold;
    Platform::Subscription _coverHidden;
    Platform::Subscription _missionView;
    Platform::Subscription _missionComplete;

    static inline Platform::Event<MissionButton&> s_onCreate;
};

/// The HUD's missions column: one `MissionButton` per current mission, in the order they came,
/// a new mission taking the first free button (placed last), a paid one freeing its button. More
/// missions than buttons leaves the extra ones without (logged). Fields: "_missionsModule"
/// (asset), "_missionButtons". Main thread only.
class MissionsSidePanelLink final : public Platform::Component
{
public:
    MissionsSidePanelLink() = default;
    ~MissionsSidePanelLink() override;
    MissionsSidePanelLink(const MissionsSidePanelLink&) = delete;
    MissionsSidePanelLink& operator=(const MissionsSidePanelLink&) = delete;

    /// The button showing `mission`, or null.
    MissionButton* ButtonOf(const Engagement::Missions::Mission& mission) const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void AddButton(Engagement::Missions::Mission& mission);
    void PruneMissions();

    Platform::Ref<Engagement::Missions::MissionsModule> _missionsModule;
    std::vector<Game::ComponentLink<MissionButton>> _missionButtons;
    Platform::Subscription _initialize;
    Platform::Subscription _missionCreate;
    Platform::Subscription _missionTaken;
    Platform::Subscription _setChange;
};

} // namespace Screens::Rewards
