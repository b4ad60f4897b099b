#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <string>

namespace Framework {
class IConditionController;
class IReward;
} // namespace Framework

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
class Slider;
} // namespace Platform::UI

namespace Toolkit {
class StyledButton;
}

namespace Engagement::Missions {
class Mission;
class MissionsModule;
} // namespace Engagement::Missions

namespace Screens::Rewards {

/// A mission's description as its condition writes it; a condition that cannot write one (none,
/// an empty text, a text with its number left unfilled) shows its term instead and logs it, so a
/// broken mission never leaves a popup or a bubble half built.
std::string MissionDescriptionText(const Framework::IConditionController* condition);

/// What a mission's reward is worth as text, and the colour of its currency ("" when unknown):
/// a currency's amount, or the coins a time jump pays now.
struct MissionRewardText
{
    std::string value;
    std::string color;
};

MissionRewardText RewardTextOf(Framework::IReward* reward);

/// The mission popup: one current mission's title, icon, description, progress and reward, with
/// a claim button enabled once it is complete. Claiming asks for an interstitial at its spacing
/// ("int_TasksReward") and pays the mission when that flow ends, whether an advert showed or not;
/// the claim pays once. Opened with `ShowMission` (from the mission buttons), which marks the
/// mission viewed when the popup actually shows. Fields: those of `Game::Popup`,
/// "_missionsModule" (asset), "_characterImage", "_titleText", "_iconImage", "_descriptionText",
/// "_progressSlider", "_progressText", "_progressSliderFull", "_claimRewardButton",
/// "_rewardTextLocalization" ("REWARD", "REWARD_COLOR"), "_adKey". Template:
/// `assets/screens/rewards/MissionPopup.json`. Main thread only.
class MissionScreen final : public Game::Popup
{
public:
    static constexpr const char* kAssetKey = "MissionPopup";

    MissionScreen();
    ~MissionScreen() override;
    MissionScreen(const MissionScreen&) = delete;
    MissionScreen& operator=(const MissionScreen&) = delete;

    /// Opens the popup of the scene on `mission`; false when there is none to open.
    static bool ShowMission(Engagement::Missions::Mission& mission);

    /// Shows `mission` (subscribing to its progress) before the popup opens.
    void SetMission(Engagement::Missions::Mission& mission);

    /// The claim button.
    void TakeReward();

    Engagement::Missions::Mission* CurrentMission() const { return _mission; }

    /// Raised when any mission popup has shown or hidden (the missions tutorial follows them).
    static Platform::Sink<> OnAnyShow() { return Platform::Sink<>(s_onAnyShow); }

    static Platform::Sink<> OnAnyHide() { return Platform::Sink<>(s_onAnyHide); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void SetChallengeValues();
    void SetCompleteValues();
    void SetProgressValues();
    void EndTakeReward();
    void Forget();

    Platform::Ref<Engagement::Missions::MissionsModule> _missionsModule;
    Game::ComponentLink<Platform::UI::Image> _characterImage;
    Game::ComponentLink<Platform::UI::Label> _titleText;
    Game::ComponentLink<Platform::UI::Image> _iconImage;
    Game::ComponentLink<Platform::UI::Label> _descriptionText;
    Game::ComponentLink<Platform::UI::Slider> _progressSlider;
    Game::ComponentLink<Platform::UI::Label> _progressText;
    Game::ComponentLink<Platform::Transform> _progressSliderFull;
    Game::ComponentLink<Toolkit::StyledButton> _claimRewardButton;
    Game::ComponentLink<Platform::UI::LocalizedText> _rewardTextLocalization;
    std::string _adKey = "int_TasksReward";
    Engagement::Missions::Mission* _mission = nullptr;
    bool _claiming = false;
    bool _hideFollowed = false;
    Platform::Subscription _progress;
    Platform::Subscription _complete;
    Platform::Subscription _missionGone;
    Platform::Subscription _setChange;
    Platform::Subscription _hidden;

    static inline Platform::Event<> s_onAnyShow;
    static inline Platform::Event<> s_onAnyHide;
};

} // namespace Screens::Rewards
