#include "TowerFixture.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/screens/IAdView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/app/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestHooks.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

const std::string kRoot = "Screens/TankLevelView/TankLevel";

/// Stands in for the scene's advert coordinator: interstitials end when the test says so, or at
/// once when none is due.
class ScriptedInterstitials final : public Game::IAdView
{
public:
    void ShowRewardedAd(const std::string&, std::function<void(bool)> adEndCallback) override { adEndCallback(false); }

    void TryShowInterstitial(const std::string& adKey, std::function<void()> adEndCallback) override
    {
        keys.push_back(adKey);
        if (due)
        {
            pending.push_back(std::move(adEndCallback));
            return;
        }
        adEndCallback();
    }

    void EndAll()
    {
        std::vector<std::function<void()>> ending;
        ending.swap(pending);
        for (auto& end : ending)
        {
            end();
        }
    }

    bool due = true;
    std::vector<std::string> keys;
    std::vector<std::function<void()>> pending;
};

class TankLevelHeadless : public Testing::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        SetCoins(10.0);
        ASSERT_NE(Closed(0), nullptr);
        Closed(0)->Purchase();
        ASSERT_TRUE(WaitForPanel(0));
        ads = &Platform::Engine::Current().CreateGameObject("ScriptedAds").AddComponent<ScriptedInterstitials>();
        ASSERT_EQ(Game::IAdView::Current(), ads);
        view = Game::ScreenView::Find(Game::OpenedGeneratorPanel::kTankLevelScreen);
        ASSERT_NE(view, nullptr) << "the screens list has no tank-level popup";
        // One level before the first speed milestone, with coins for a single level.
        Generator(0).SetLevel(24);
        Advance(0.1);
        cost = Generator(0).UpgradeCost();
        SetCoins(cost * 1.5);
        ASSERT_TRUE(Opened(0)->BoostUpgradeButton()->GetGameObject().ActiveSelf());
    }

    void OpenPopup()
    {
        Opened(0)->BoostUpgradeShow();
        Advance(0.5);
        ASSERT_TRUE(view->IsVisible());
    }

    void PressBackKey()
    {
        _host->GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
        Advance(0.1);
    }

    /// The coins as purchases see them (the counter shows them a frame later).
    double Held() const { return Generators().PurchaseCurrency()->FrameCurrencyValue(); }

    std::string Text(const std::string& path) const
    {
        const auto node = UiTestHooks::Read(kRoot + "/" + path);
        return node.has_value() ? node->text : "<missing>";
    }

    ScriptedInterstitials* ads = nullptr;
    Game::ScreenView* view = nullptr;
    double cost = 0.0;
};

TEST_F(TankLevelHeadless, TheMilestoneButtonAsksFirstAndTellsTheLevelAndTheSpeedUp)
{
    OpenPopup();
    EXPECT_EQ(Generator(0).Level(), 24u) << "nothing bought by opening";
    EXPECT_EQ(Game::ViewManager::CurrentScreens().size(), 1u);
    EXPECT_NE(Text("Panel/Ribbon/Title").find("level 25"), std::string::npos) << Text("Panel/Ribbon/Title");
    EXPECT_EQ(Text("Panel/Upgrades"), "Speed x2");
}

// The advert plays between the confirmation and the purchase; tapping again meanwhile must not
// buy a second level.
TEST_F(TankLevelHeadless, ConfirmShowsTheDueInterstitialThenBuysExactlyOneLevel)
{
    OpenPopup();
    ASSERT_EQ(UiTestHooks::Click(kRoot + "/Panel/Confirm"), EClickResult::Clicked);
    ASSERT_EQ(ads->pending.size(), 1u);
    EXPECT_EQ(ads->keys.front(), "int_UpgradeTank");
    EXPECT_EQ(Generator(0).Level(), 24u) << "the purchase waits for the advert";
    UiTestHooks::Click(kRoot + "/Panel/Confirm");
    EXPECT_EQ(ads->keys.size(), 1u) << "a second confirm during the advert is ignored";

    // The tank keeps earning while the advert plays: compare around the purchase itself.
    const double coins = Held();
    ads->EndAll();
    EXPECT_EQ(Generator(0).Level(), 25u);
    EXPECT_DOUBLE_EQ(Held(), coins - cost);
    Advance(0.5);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
}

TEST_F(TankLevelHeadless, WithNoInterstitialDueConfirmBuysAndClosesAtOnce)
{
    ads->due = false;
    OpenPopup();
    ASSERT_EQ(UiTestHooks::Click(kRoot + "/Panel/Confirm"), EClickResult::Clicked);
    EXPECT_EQ(Generator(0).Level(), 25u);
    EXPECT_FALSE(view->IsVisible());
}

// Closing during the advert gives the purchase up, also when the popup is open again (for the
// same floor or another) by the time the advert ends.
TEST_F(TankLevelHeadless, APopupClosedDuringTheAdvertBuysNothing)
{
    for (const bool reopen : {false, true})
    {
        SCOPED_TRACE(reopen ? "reopened before the advert ended" : "left closed");
        OpenPopup();
        ASSERT_EQ(UiTestHooks::Click(kRoot + "/Panel/Confirm"), EClickResult::Clicked);
        PressBackKey();
        Advance(0.5);
        ASSERT_FALSE(view->IsVisible());
        if (reopen)
        {
            OpenPopup();
        }
        const double coins = Held();
        ads->EndAll();
        EXPECT_EQ(Generator(0).Level(), 24u);
        EXPECT_DOUBLE_EQ(Held(), coins);
        Advance(0.1);
        EXPECT_EQ(view->IsVisible(), reopen);
        if (reopen)
        {
            PressBackKey();
            Advance(0.5);
        }
    }
}

TEST_F(TankLevelHeadless, TheCloseAreaTakesTapsOnlyOneAndAHalfSecondsAfterOpening)
{
    // The popup opens in 0.45 s, and the area waits 1.5 s more.
    OpenPopup();
    Advance(1.3);
    EXPECT_EQ(UiTestHooks::Click(kRoot + "/CloseArea"), EClickResult::Disabled);
    EXPECT_TRUE(view->IsVisible());
    Advance(0.5);
    EXPECT_EQ(UiTestHooks::Click(kRoot + "/CloseArea"), EClickResult::Clicked);
    Advance(0.5);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(Generator(0).Level(), 24u);
}

} // namespace
