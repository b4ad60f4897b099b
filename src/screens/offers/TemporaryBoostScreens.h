#pragma once

#include "framework/update/UpdateManager.h"
#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "screens/offers/UpdateListing.h"
#include "toolkit/behaviours/Behaviours.h"

#include <string>

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
class Slider;
} // namespace Platform::UI

namespace Economy::Boost {
class TemporaryBoostController;
class TemporaryBoostModule;
} // namespace Economy::Boost

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Screens::Store {
class WatchVideoButton;
}

namespace Screens::Offers {

/// The remaining boost time as the HUD and the boost popup write it ("1h 05m"; "0s." once over).
std::string BoostTimeText(double remaining);

/// The separator marks of a boost gauge: one between each two rewards that fit in the longest
/// boost (none when not even two fit).
int BoostGaugeSeparators(float maxDuration, float rewardDuration);

/// The HUD's boost panel: its running look with the time left while a boost runs (updated every
/// frame only then), its idle look otherwise; a tap opens the boost popup. Fields:
/// "_temporaryBoostModule", "_temporaryBoostVideoRewardedModule" (assets), "_activeEffects",
/// "_temporaryBoostPanel", "_temporaryBoostActivePanel", "_temporaryBoostInactivePanel" (objects),
/// "_timeBoostText" (label), "_popup" (the popup's template, "TemporaryBoostPopup"). Main thread only.
class TemporaryBoostView final : public Toolkit::UiBehaviour, public Framework::IUpdatable
{
public:
    TemporaryBoostView();
    ~TemporaryBoostView() override;
    TemporaryBoostView(const TemporaryBoostView&) = delete;
    TemporaryBoostView& operator=(const TemporaryBoostView&) = delete;

    /// The panel's button.
    void ShowTemporaryBoostVideoRewardedScreen();

    void OnUpdate() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void ApplyState();
    void SetUpdating(bool updating);
    Economy::Boost::TemporaryBoostController* Controller() const;

    Platform::Ref<Economy::Boost::TemporaryBoostModule> _temporaryBoostModule;
    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _temporaryBoostVideoRewardedModule;
    Game::ComponentLink<Platform::Transform> _activeEffects;
    Game::ComponentLink<Platform::Transform> _temporaryBoostPanel;
    Game::ComponentLink<Platform::Transform> _temporaryBoostActivePanel;
    Game::ComponentLink<Platform::Transform> _temporaryBoostInactivePanel;
    Game::ComponentLink<Platform::UI::Label> _timeBoostText;
    std::string _popup = "TemporaryBoostPopup";
    UpdateListing _listing;
    Platform::Subscription _initialize;
    Platform::Subscription _boostChange;
};

/// The boost popup: the boost's multiplier and one reward's length, a gauge of the time left
/// against the longest boost (one mark per reward), and a video button ("temporary_boost"):
/// every video watched here adds one reward of boost time, without using up the allowance, and
/// offers the next one. Fields: those of `Game::Popup`, "_temporaryBoostModule",
/// "_temporaryBoostVideoRewardedModule" (assets), "_picture", "_pictureMultiplierText",
/// "_infoTextLocalizationParams" (parameters "MULTIPLIER", "HOURS"), "_watchVideoButton",
/// "_timeLeftSlider", "_timeLeftFull", "_timeLeftText", "_timeLeftDisabledText",
/// "_sliderSeparatorTemplate" (layout key), "_activeSprite", "_inactiveSprite", "_adKey".
/// Template: `assets/screens/offers/TemporaryBoostPopup.json`. Main thread only.
class TemporaryBoostVideoRewardedScreen final : public Game::Popup, public Framework::IUpdatable
{
public:
    static constexpr double kRewardDelay = 0.1;

    TemporaryBoostVideoRewardedScreen();
    ~TemporaryBoostVideoRewardedScreen() override;
    TemporaryBoostVideoRewardedScreen(const TemporaryBoostVideoRewardedScreen&) = delete;
    TemporaryBoostVideoRewardedScreen& operator=(const TemporaryBoostVideoRewardedScreen&) = delete;

    void OnUpdate() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void Setup();
    void ApplyBoostValues();
    void ApplyRemaining(double remaining);
    void OfferVideo();
    void AdEndCallback(bool rewarded);
    void SetUpdating(bool updating);
    Economy::Boost::TemporaryBoostController* Controller() const;
    float MaxDuration() const;

    Platform::Ref<Economy::Boost::TemporaryBoostModule> _temporaryBoostModule;
    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _temporaryBoostVideoRewardedModule;
    Game::ComponentLink<Platform::UI::Image> _picture;
    Game::ComponentLink<Platform::UI::Label> _pictureMultiplierText;
    Game::ComponentLink<Platform::UI::LocalizedText> _infoTextLocalizationParams;
    Game::ComponentLink<Store::WatchVideoButton> _watchVideoButton;
    Game::ComponentLink<Platform::UI::Slider> _timeLeftSlider;
    Game::ComponentLink<Platform::Transform> _timeLeftFull;
    Game::ComponentLink<Platform::UI::Label> _timeLeftText;
    Game::ComponentLink<Platform::UI::Label> _timeLeftDisabledText;
    std::string _sliderSeparatorTemplate;
    std::string _activeSprite = "TemporaryBoostVideoRewardedPicture_Active";
    std::string _inactiveSprite = "TemporaryBoostVideoRewardedPicture_Inactive";
    std::string _adKey = "temporary_boost";
    bool _setUp = false;
    UpdateListing _listing;
    Platform::Subscription _boostChange;
    Platform::Tween::Sequence _offer;
    Platform::Tween::Sequence _reward;
};

} // namespace Screens::Offers
