/*
 * Shows rewards through the scene's reward popup in a booted game and checks what the player reads
 * and when the HUD counter moves. A test builds a reward, hands its controller to the view, steps
 * until the icon's spin is over and then claims. The popup closes after a short fade, and the
 * coins then bring the amount to the counter. The popup shows a reward and does not pay it: where
 * payment matters, the test takes the reward first.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/RemoveAdsReward.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/store/RewardScreen.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"
#include "support/PictureGame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Store::RewardScreen;
using Screens::Store::RewardView;

// The popup's place in the object tree; the helpers append the child they want to read or click.
constexpr const char* kPopup = "Screens/RewardView/Reward";

struct WidthCase
{
    float text;
    float panel;
};

TEST(RewardScreen, ThePanelFollowsItsTextBetweenItsBounds)
{
    // The middle row gives a margin of 60 around the text: 500 + 60 = 560. The outer rows hit the
    // bounds: 200 + 60 = 260 is raised to 450, and 1000 + 60 = 1060 is cut to 900.
    for (const WidthCase row : {WidthCase{200.0f, 450.0f}, WidthCase{500.0f, 560.0f}, WidthCase{1000.0f, 900.0f}})
    {
        EXPECT_EQ(RewardScreen::PanelWidth(row.text), row.panel) << "text " << row.text;
    }
}

/// The whole game with its HUD counters: rewards presented through the scene's reward popup.
class RewardPopup : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests use the pointers below
    // without checking them again.
    void SetUp() override
    {
        _game.SkipFirstStart();
        ASSERT_TRUE(_game.Boot());
        host = &_game.Host();
        host->RunFor(0.5);
        economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        ASSERT_NE(economy, nullptr);
        view = RewardView::Find();
        ASSERT_NE(view, nullptr) << "the screens list has no reward popup";
    }

    // Null until the popup's screen has loaded, which takes some frames after Show.
    RewardScreen* Screen() const { return view->Screen(); }

    // A missing label and an inactive one both read as hidden.
    std::string Text() const
    {
        const auto node = UiTestHooks::Read(std::string(kPopup) + "/RewardPanel/RewardText");
        return node.has_value() && node->active ? node->text : std::string("<hidden>");
    }

    /// Steps past the icon's spin, until the popup can be claimed.
    void UntilClaimable()
    {
        // The limit of 120 frames turns a popup that never becomes claimable into a failure
        // instead of an endless loop.
        for (int i = 0; i < 120 && (Screen() == nullptr || !Screen()->IsClaimable()); i++)
        {
            host->Step();
        }
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Screen()->IsClaimable());
    }

    void Claim() { UiTestHooks::Click(std::string(kPopup) + "/Claim"); }

    Testing::PictureGame _game;
    App::GameHost* host = nullptr;
    Economy::EconomyModule* economy = nullptr;
    RewardView* view = nullptr;
};

// The reward is taken before it is shown, at twice its amount: 25 x 2 = 50. The popup must show
// +50, and the counter must rise by the same 50 when the coins land.
TEST_F(RewardPopup, ACurrencyRewardShowsWhatWasPaidAndItsCoinsCarryIt)
{
    Economy::CurrencyController* pearls = economy->GetCurrency("Pearls");
    Economy::CurrencyReward reward(pearls, 25.0);
    std::shared_ptr<Framework::IRewardController> controller = reward.GetController();
    controller->Take(2.0f);
    host->Step();
    Game::CurrencyView* counter = Game::CurrencyView::Of(pearls);
    ASSERT_NE(counter, nullptr);
    // Read after the payment, yet the test ends at this value plus 50, so the counter holds the
    // paid amount back until the coins arrive.
    const double shown = counter->FrameCurrencyValue();

    int hides = 0;
    auto hideSubscription = view->OnHide().Subscribe([&]() { hides++; });
    view->Show(controller);
    for (int i = 0; i < 30 && Screen() == nullptr; i++)
    {
        host->Step();
    }
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Text(), "<hidden>") << "the text waits for the icon";
    EXPECT_FALSE(Screen()->IsClaimable());
    EXPECT_TRUE(Game::CameraLock::IsLocked());
    UntilClaimable();
    EXPECT_EQ(Text(), "+50");
    const auto stroke = UiTestHooks::Read(std::string(kPopup) + "/RewardPanel/RewardStroke");
    ASSERT_TRUE(stroke.has_value());
    const Economy::Color dark = pearls->Model()->DarkColor();
    EXPECT_EQ(stroke->color, (Platform::Render::Color{dark.r, dark.g, dark.b, dark.a}));

    Claim();
    // Checked before any step, so a second click during the fade finds nothing to claim.
    EXPECT_FALSE(Screen()->IsClaimable());
    // The fade ends between 0.1 s and 0.3 s after the claim, and the hide notice comes exactly
    // once.
    host->RunFor(0.1);
    EXPECT_EQ(hides, 0);
    host->RunFor(0.2);
    EXPECT_EQ(hides, 1) << "it closes once the fade is over";
    host->RunFor(2.0);
    EXPECT_EQ(counter->FrameCurrencyValue(), shown + 50.0) << "the coins carry the multiplied amount that was paid";
    EXPECT_EQ(view->ScreenInstance(), nullptr);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
    EXPECT_FALSE(Game::CameraLock::IsLocked());
}

TEST_F(RewardPopup, AMultipleRewardShowsEachPartThenFliesTheCoinsOfAll)
{
    Economy::CurrencyController* coins = economy->GetCurrency("Coins");
    std::vector<std::unique_ptr<Framework::IReward>> parts;
    parts.push_back(std::make_unique<Economy::CurrencyReward>(coins, 100.0));
    // The null module is enough because this test shows the reward and never takes it.
    parts.push_back(std::make_unique<Game::RemoveAdsReward>(static_cast<Game::GameStateModule*>(nullptr)));
    parts.push_back(std::make_unique<Economy::CurrencyReward>(coins, 40.0));
    Framework::MultipleRewards reward(std::move(parts));
    std::shared_ptr<Framework::IRewardController> controller = reward.GetController();
    Game::CurrencyView* counter = Game::CurrencyView::Of(coins);
    ASSERT_NE(counter, nullptr);
    const double shown = counter->FrameCurrencyValue();

    view->Show(controller);
    UntilClaimable();
    EXPECT_EQ(Text(), "+100");
    // Claiming a part that is not the last moves on to the next one, whose text stays hidden until
    // its own icon has finished spinning.
    Claim();
    EXPECT_EQ(Text(), "<hidden>");
    UntilClaimable();
    EXPECT_EQ(Text(), "No adverts");
    const auto stroke = UiTestHooks::Read(std::string(kPopup) + "/RewardPanel/RewardStroke");
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->color, RewardScreen::NoAdsColor);
    Claim();
    UntilClaimable();
    EXPECT_EQ(Text(), "+40");
    host->RunFor(1.0);
    EXPECT_EQ(counter->FrameCurrencyValue(), shown) << "nothing flies before the last claim";

    Claim();
    host->RunFor(2.0);
    // 100 + 40 = 140: the coins of both currency parts fly together, and the part without coins
    // adds nothing.
    EXPECT_EQ(counter->FrameCurrencyValue(), shown + 140.0);
    EXPECT_EQ(view->ScreenInstance(), nullptr);
}

TEST_F(RewardPopup, ARewardWithoutCoinsClosesRightAfterItsFade)
{
    Game::RemoveAdsReward reward(static_cast<Game::GameStateModule*>(nullptr));
    int hides = 0;
    auto hideSubscription = view->OnHide().Subscribe([&]() { hides++; });
    view->Show(reward.GetController());
    UntilClaimable();
    Claim();
    // Just enough time for the fade: with no coins to fly, nothing may delay the close.
    host->RunFor(0.25);
    EXPECT_EQ(hides, 1);
}

// The popup drawn alone (the tower and the HUD switched off).
TEST_F(RewardPopup, LooksAsStored)
{
    Economy::CurrencyReward reward(economy->GetCurrency("Pearls"), 25.0);
    view->Show(reward.GetController());
    UntilClaimable();
    // Done once the icon's spin is over, so the picture does not catch it halfway round.
    Testing::PictureGame::HideTheWorldBehindPopups();
    EXPECT_TRUE(Testing::MatchesStoredPicture(
        _game.Draw(), std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "pictures", "Reward"));
}

} // namespace
