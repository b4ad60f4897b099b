#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Framework {
class IReward;
class IRewardController;
} // namespace Framework

namespace Platform::UI {
class Button;
class Image;
class Label;
} // namespace Platform::UI

namespace Toolkit {
class ShineEffect;
class StyledButton;
} // namespace Toolkit

namespace Economy {
class EconomyModule;
}

namespace Game {
class SpecialFishModel;
}

namespace Engagement::DailyRewards {
class TimerActionProgresiveRewardController;
class TimerActionProgresiveRewardModule;
} // namespace Engagement::DailyRewards

namespace Screens::Store {
class WatchVideoButton;
}

namespace Screens::Rewards {

class DailyRewardScreen;

/// One day of the daily calendar: its number, its reward (a currency's icon and amount, a time
/// jump's length, or a special fish with its floor's flag) and its state: claimed (ticked), the
/// day to claim now (highlighted) or to come. Fields: "_dayPanelImage", "_dayText",
/// "_backgroundImage", "_strokeImage", "_rewardImage", "_rewardAmmountText", "_fishRewardImage",
/// "_fishRewardFlagImage", "_fishInfoButton" (optional), "_fishInfoButtonPanel" (optional),
/// "_haloPanel", "_claimedTickPanel", "_rewardShine", "_fishRewardShine" (optional: the shines of
/// the reward and fish images, on while the day can be claimed). Main thread only.
class DayPanel final : public Platform::Component
{
public:
    static const Platform::Render::Color ActiveBackgroundColor;
    static const Platform::Render::Color ActiveStrokeColor;
    static const Platform::Render::Color ActiveDayColor;
    static const Platform::Render::Color ClaimedDayColor;

    /// Shows the ladder's reward `rewardIndex` (0-based) and its state.
    void Setup(DailyRewardScreen& screen, int rewardIndex);
    /// Shows a reward; true when the day is a special-fish day.
    bool SetReward(Framework::IReward* reward);
    void SetState(int day, bool isFish);
    /// The day was claimed just now.
    void Claim();
    /// The fish-information button: the fish's popup on a fish day.
    void ShowFishInfo();

    int RewardIndex() const { return _rewardIndex; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void SetCurrencyReward(const Framework::IReward& reward);
    void SetTimeJumpReward(double seconds);
    void SetSpecialFishReward(const Game::SpecialFishModel& fish);
    void SetFishInfoEnabled(bool enabled);
    void ShowAmount(int day);
    void SetShine(bool reward, bool fish);

    Game::ComponentLink<Platform::UI::Image> _dayPanelImage;
    Game::ComponentLink<Platform::UI::Label> _dayText;
    Game::ComponentLink<Platform::UI::Image> _backgroundImage;
    Game::ComponentLink<Platform::UI::Image> _strokeImage;
    Game::ComponentLink<Platform::UI::Image> _rewardImage;
    Game::ComponentLink<Platform::UI::Label> _rewardAmmountText;
    Game::ComponentLink<Platform::UI::Image> _fishRewardImage;
    Game::ComponentLink<Platform::UI::Image> _fishRewardFlagImage;
    Game::ComponentLink<Platform::UI::Button> _fishInfoButton;
    Game::ComponentLink<Platform::Transform> _fishInfoButtonPanel;
    Game::ComponentLink<Platform::Transform> _haloPanel;
    Game::ComponentLink<Platform::Transform> _claimedTickPanel;
    Game::ComponentLink<Toolkit::ShineEffect> _rewardShine;
    Game::ComponentLink<Toolkit::ShineEffect> _fishRewardShine;
    Platform::Ref<DailyRewardScreen> _screen;
    int _rewardIndex = 0;
    const Game::SpecialFishModel* _fishReward = nullptr;
    bool _fishInfoWorks = false;
};

/// The daily calendar: one panel a day of the daily ladder, the claimed days ticked and today's
/// highlighted. Claim takes today's reward once; the doubled claim takes it twice over after a
/// rewarded advert ("x2DailyReward"). Either shows the reward popup, whose closing closes the
/// calendar too. A claim that has started leaves both claim buttons off (a second tap pays
/// nothing); a failed advert gives them back. Fields: those of `Game::Popup`, "_dailyRewardModule",
/// "_economyModule" (assets), "_dayPanels", "_claimRewardButton", "_watchVideoClaimRewardButton",
/// "_adKey", "_characterImage" (rises from below the screen as the calendar comes in, drops as it
/// goes). Template: `assets/screens/rewards/DailyRewardPopup.json`. Main thread only.
class DailyRewardScreen final : public Game::Popup
{
public:
    static constexpr double kCharacterDuration = 0.2;
    static constexpr float kCharacterDropY = -1060.0f;

    DailyRewardScreen();
    ~DailyRewardScreen() override;
    DailyRewardScreen(const DailyRewardScreen&) = delete;
    DailyRewardScreen& operator=(const DailyRewardScreen&) = delete;

    /// The claim button.
    void Claim();
    /// The doubled-claim button was pressed: the advert runs, the claim waits for its end.
    void VideoClaim();
    /// The end of the doubled claim's advert.
    void VideoClaimCallback(bool rewarded);

    Engagement::DailyRewards::TimerActionProgresiveRewardController* Ladder() const;
    /// The ladder's rewards, also before its module runs.
    int RewardsCount() const;
    Framework::IReward* GetReward(int index) const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> done) override;

private:
    void Setup();
    void TakeReward(int multiplier);
    void SetClaimButtonsEnabled(bool enabled);

    Platform::Ref<Engagement::DailyRewards::TimerActionProgresiveRewardModule> _dailyRewardModule;
    Platform::Ref<Economy::EconomyModule> _economyModule;
    std::vector<Game::ComponentLink<DayPanel>> _dayPanels;
    Game::ComponentLink<Toolkit::StyledButton> _claimRewardButton;
    Game::ComponentLink<Store::WatchVideoButton> _watchVideoClaimRewardButton;
    Game::ComponentLink<Platform::Transform> _characterImage;
    std::optional<float> _characterRestY;
    Platform::Tween::Tween _characterTween;
    std::string _adKey = "x2DailyReward";
    bool _setUp = false;
    bool _claiming = false;
    Platform::Subscription _videoPressed;
    Platform::Subscription _rewardHide;
};

} // namespace Screens::Rewards
