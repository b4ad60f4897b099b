#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/View.h"
#include "platform/core/Event.h"
#include "platform/render/Color.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/store/RewardLook.h"

#include <memory>
#include <string>
#include <vector>

namespace Framework {
class IRewardController;
}

namespace Screens::Store {

/// The one reward popup: the reward's icon spins in with a halo, its amount or name sits on a
/// panel sized to the text, the player taps to claim, then the coins of a currency reward fly to
/// their counter and the popup closes. A reward of several parts shows one part per tap before
/// the coins of all of them fly. It only presents: the caller grants the reward itself. Fields:
/// "_overlayImage", "_haloImage", "_rewardPanel", "_rewardStroke", "_rewardText",
/// "_rewardIconTransform", "_rewardIcon", "_claimRewardTrigger" (a full-screen button that binds
/// to "RewardScreen.Next"). Template: `assets/screens/store/Reward.json`. Main thread only.
class RewardScreen final : public Game::Screen
{
public:
    static constexpr float REWARD_PANEL_SIZE_MIN = 450.0f;
    static constexpr float REWARD_PANEL_SIZE_MAX = 900.0f;
    static constexpr float kPanelPadding = 60.0f;
    static constexpr double kSpinDuration = RewardLook::kSpinDuration;
    static constexpr double kFadeDuration = RewardLook::kFadeDuration;
    static constexpr Platform::Render::Color GenericColor = RewardLook::kGenericColor;
    static const Platform::Render::Color BadgesColor;
    static const Platform::Render::Color NoAdsColor;

    /// The panel's width for a text of that preferred width.
    static float PanelWidth(float textWidth);

    /// Keeps the controller and fills the popup from it.
    void Setup(std::shared_ptr<Framework::IRewardController> rewardController);
    /// The claim: shows the next part of a multiple reward, or plays the claim feedback.
    void Next();

    bool IsClaimable() const;

    /// The part presented now (0 for a single reward).
    size_t CurrentRewardIndex() const { return _currentRewardIndex; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> done) override;

private:
    void SetReward(Framework::IRewardController* rewardController);
    void ShowReward();
    void ShowRewardFeedback();
    void Feedback(Framework::IRewardController* rewardController);
    void NextFeedback();
    void SetText(const std::string& text, Platform::Render::Color color);
    void SetIcon(const std::string& sprite);
    void EnableClaim(bool enabled);

    Platform::ComponentRef<Platform::UI::Graphic> _overlayImage;
    Platform::ComponentRef<Platform::UI::Graphic> _haloImage;
    Platform::ComponentRef<Platform::RectTransform> _rewardPanel;
    Platform::ComponentRef<Platform::UI::Graphic> _rewardStroke;
    Platform::ComponentRef<Platform::UI::Label> _rewardText;
    Platform::ComponentRef<Platform::RectTransform> _rewardIconTransform;
    Platform::ComponentRef<Platform::UI::Image> _rewardIcon;
    Platform::ComponentRef<Platform::UI::Button> _claimRewardTrigger;
    std::shared_ptr<Framework::IRewardController> _rewardController;
    std::vector<Framework::IRewardController*> _multipleRewardsControllers;
    size_t _currentRewardIndex = 0;
    Platform::Tween::Sequence _motion;
    Platform::Tween::Sequence _iconMotion;
};

/// The scene's reward popup: `Show` presents a reward the caller has taken (or will take). The
/// popup is built from "_assetKey" on each show and released once it has closed; while it is
/// open it holds the tower camera. Main thread only.
class RewardView final : public Game::View<RewardScreen>
{
public:
    void Show(std::shared_ptr<Framework::IRewardController> rewardController);

    bool HasScreen() const { return ScreenInstance() != nullptr; }

    /// The first live reward popup view of the loaded scenes, or null.
    static RewardView* Find();
};

} // namespace Screens::Store
