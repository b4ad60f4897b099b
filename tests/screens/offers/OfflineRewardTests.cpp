/*
 * Tests what a returning player is paid for the time away, by playing a session, quitting, moving
 * the wall clock on and booting again. The key distinction is between a currency's real value and
 * the figure on its HUD counter: the earnings are in the value while the popup is open, and the
 * counter lags behind until they fly in. Each test then leaves the popup its own way, by claim,
 * video or pearls, and checks that both figures meet at the right sum. Nodes are read by path, and
 * the host must be run for animations to advance.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySaveData.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IOfflineRewardView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/OfflineRewardScreen.h"
#include "support/HeadlessGame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using Screens::Offers::OfflineRewardScreen;

constexpr const char* kPanel = "Screens/OfflineRewardView/OfflineReward/Panel";
constexpr const char* kCloseArea = "Screens/OfflineRewardView/OfflineReward/CloseArea";

std::string Node(const std::string& child)
{
    return std::string(kPanel) + "/" + child;
}

// Stricter than Shown(): the node must also be enabled, so a button that is visible but switched
// off is not usable.
bool Usable(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active && node->enabled;
}

bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

std::string Parameter(const std::string& path, const std::string& name)
{
    const auto node = UiTestHooks::Read(path);
    if (!node.has_value())
    {
        return "<missing>";
    }
    const auto found = node->parameters.find(name);
    return found != node->parameters.end() ? found->second : std::string("<none>");
}

/// A player whose first floor collects by itself, coming back after some time away.
class OfflineReward : public testing::Test
{
protected:
    /// Plays a first session with the guppy tank at level 10, quits, lets `away` seconds pass
    /// and starts the game again (the popup is not waited for).
    void ComeBackAfter(double away)
    {
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        // Belongs to the first session only. The reset below destroys that game, so the generator
        // is looked up again after the second boot.
        Economy::Generators::Generator& guppies = *Generators().Controller()->Generators()[0];
        guppies.SetLevel(10);
        _host->RunFor(2.0);
        Testing::HeadlessGame::Quit(*_host);
        _host.reset();
        // The clock moves while no game exists, between the reset and the next boot, so the new
        // session meets the whole time as an absence.
        _game.Wall().Advance(away);
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        // From now on the coins move only by what the popup pays.
        Generators().Controller()->Generators()[0]->SetLevel(0);
    }

    // Looked up on each call because ComeBackAfter replaces the game; a reference kept from the
    // first session would dangle.
    static Economy::Generators::GeneratorsModule& Generators()
    {
        return *dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    }

    static Economy::CurrencyController& Currency(std::string_view key)
    {
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        return *economy->GetCurrency(key);
    }

    // The HUD counter of a currency, whose displayed figure can differ from Currency(key).Value()
    // while coins are still to fly in.
    static Game::CurrencyView& Counter(std::string_view key) { return *Game::CurrencyView::Of(&Currency(key)); }

    // Null until the popup is visible, which lets the waiting loops use it as their condition.
    static OfflineRewardScreen* Popup()
    {
        Game::ScreenView* view = Game::ScreenView::Find("OfflineReward");
        return view != nullptr && view->IsVisible() ? view->ScreenAs<OfflineRewardScreen>() : nullptr;
    }

    /// Runs until the popup is open and its count-up has ended.
    OfflineRewardScreen* WaitForOffer()
    {
        // At most 600 steps, so a popup that does not open ends in a null result and not in an
        // endless loop.
        for (int i = 0; i < 600 && Popup() == nullptr; i++)
        {
            _host->Step();
        }
        OfflineRewardScreen* popup = Popup();
        if (popup != nullptr)
        {
            _host->RunFor(popup->IntroDuration() + 0.1);
        }
        return popup;
    }

    // Outlives both hosts, and so carries the data folder and the wall clock from one session to
    // the next; being declared first, it is also destroyed last.
    Testing::HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
};

// Two hours away: the popup counts the earnings up against the two-hour cap, the counter holds
// them back until the claim flies them in, and nothing is paid twice.
TEST_F(OfflineReward, ComingBackAfterTheCapCountsUpAndTheClaimFliesInExactlyWhatItShowed)
{
    // 7800 s, ten minutes more than the two-hour cap.
    ComeBackAfter(2.0 * 3600.0 + 600.0);
    ASSERT_NE(Game::IOfflineRewardView::Current(), nullptr);
    EXPECT_TRUE(Game::IOfflineRewardView::Current()->WillBeShow()) << "the popup is due as the game starts";
    // Waits by hand because WaitForOffer() would run past the count-up, which is checked halfway
    // below.
    for (int i = 0; i < 600 && Popup() == nullptr; i++)
    {
        _host->Step();
    }
    OfflineRewardScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Game::IOfflineRewardView::Current()->WillBeShow());
    const double earned = popup->OfflineReward();
    ASSERT_GT(earned, 0.0);
    const double coins = Currency("Coins").Value();
    // The earnings are already part of the real value. With 1000 coins of which 300 were earned
    // away, the counter must read 700.
    EXPECT_DOUBLE_EQ(Counter("Coins").FrameCurrencyValue(), coins - earned) << "the counter waits for the coins";

    // Halfway through the count-up: less than all of it, no way out and no offer yet.
    _host->RunFor(popup->OpenDuration() + OfflineRewardScreen::kCountUpDuration / 2.0);
    const std::string halfway = Parameter(Node("Reward/RewardText"), "OFFLINE_REWARD");
    EXPECT_NE(halfway, Framework::BigNumbersHelper::FormatWithSuffix(earned));
    EXPECT_FALSE(Usable(Node("Claim")));
    EXPECT_FALSE(Usable(Node("Purchase")));

    // The second half of the count-up, with 0.1 s to spare for the last frame.
    _host->RunFor(OfflineRewardScreen::kCountUpDuration / 2.0 + 0.1);
    EXPECT_FALSE(Shown(Node("Gauge"))) << "a full absence shows the full marker";
    ASSERT_TRUE(Shown(Node("GaugeFull")));
    EXPECT_EQ(UiTestHooks::Read(Node("GaugeFull/FullText"))->text, "2h 00m");
    EXPECT_EQ(
        Parameter(Node("Reward/RewardText"), "OFFLINE_REWARD"),
        Game::CurrencyView::FormatCurrencyWithTint(Currency("Coins"), earned, false));
    // This text and the full marker give the cap of two hours, not the 2 h 10 min really spent
    // away.
    EXPECT_EQ(Parameter(Node("MaxTime"), "MAX_OFFLINE_TIME"), "2 hours");
    EXPECT_TRUE(Usable(Node("Claim")));
    EXPECT_FALSE(Usable(kCloseArea)) << "a tap around the panel waits 1.5 s";
    _host->RunFor(OfflineRewardScreen::kAllowCloseDelay);
    EXPECT_TRUE(Usable(kCloseArea));
    // The watch-videos allowance rides along, with its count.
    EXPECT_TRUE(Shown("Screens/OfflineRewardView/OfflineReward/WatchVideoRewardedWidget/WidgetPanel"));
    EXPECT_EQ(
        UiTestHooks::Read("Screens/OfflineRewardView/OfflineReward/WatchVideoRewardedWidget/WidgetPanel/WidgetBar/"
                          "WidgetText")
            ->text,
        "0/3");

    // The claim switches itself off as it acts; the tap still counts as a click.
    ASSERT_EQ(UiTestHooks::Click(Node("Claim")), EClickResult::Clicked);
    // Checked before any frame runs, so the button has to go off within the click and a second tap
    // cannot claim again.
    EXPECT_FALSE(Usable(Node("Claim"))) << "one claim";
    _host->RunFor(3.0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
    // The value was complete before the claim, so it stays as it was and only the counter rises to
    // meet it.
    EXPECT_DOUBLE_EQ(Currency("Coins").Value(), coins) << "the claim itself pays nothing more";
    EXPECT_DOUBLE_EQ(Counter("Coins").FrameCurrencyValue(), coins);
}

TEST_F(OfflineReward, AShortAbsenceShowsNoPopupAndGoesStraightToTheCounter)
{
    ComeBackAfter(30.0);
    _host->RunFor(3.0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(Game::IOfflineRewardView::Current()->WillBeShow());
    // Without a popup nothing is held back, so the counter agrees with the value from the start.
    EXPECT_DOUBLE_EQ(Counter("Coins").FrameCurrencyValue(), Currency("Coins").Value());
}

// The advert doubles the earnings: the extra is paid once, saved, and the whole flies in.
TEST_F(OfflineReward, TheAdvertMultiplierPaysTheExtraOnceAndFliesInTheWhole)
{
    ComeBackAfter(3600.0);
    OfflineRewardScreen* popup = WaitForOffer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(Node("Gauge"))) << "an hour of two fills half the gauge";
    // 3600 s of the 7200 s cap is 0.5. A gauge without a value would read as 0 and fail.
    EXPECT_NEAR(UiTestHooks::Read(Node("Gauge"))->value.value_or(0.0f), 0.5f, 0.01f);
    const double earned = popup->OfflineReward();
    const double coins = Currency("Coins").Value();
    const double multiplier = Generators().Settings().OfflineRewardVideoMultiplier();
    ASSERT_GT(multiplier, 1.0);
    EXPECT_EQ(Parameter(Node("Watch/WatchText"), "MULTIPLIER"), "2");

    EXPECT_NE(UiTestHooks::Click(Node("Watch")), EClickResult::NotFound);
    _host->RunFor(0.2);
    EXPECT_FALSE(Usable(Node("Purchase"))) << "nothing else while the video plays";
    EXPECT_FALSE(Usable(kCloseArea));
    _host->RunFor(20.0);
    EXPECT_EQ(Popup(), nullptr) << "a rewarded video closes the popup";
    // The earnings were paid once already, so the extra is earned * (multiplier - 1): with a
    // multiplier of 2 and 300 earned, 300 more.
    EXPECT_DOUBLE_EQ(Currency("Coins").Value(), coins + earned * (multiplier - 1.0));
    EXPECT_DOUBLE_EQ(Counter("Coins").FrameCurrencyValue(), Currency("Coins").Value());

    Framework::MsgPackPersistenceProvider provider;
    // Reads the file itself through a provider of its own while the game still runs, so the figure
    // comes from the disk and not from the module's memory.
    const auto saved = provider.LoadData<Economy::EconomySaveData>(_game.DataDir() / "Economy_2.gd");
    ASSERT_TRUE(saved.Currencies().has_value());
    bool found = false;
    for (const auto& entry : *saved.Currencies())
    {
        if (entry.has_value() && entry->Key() == std::optional<std::string>("Coins"))
        {
            found = true;
            EXPECT_DOUBLE_EQ(entry->Ammount(), coins + earned * (multiplier - 1.0)) << "on disk before any quit";
        }
    }
    // Without this flag a save with no entry for the coins would pass, since the loop would have
    // compared nothing.
    EXPECT_TRUE(found);
}

// Pearls buy the bigger multiplier; a player short of them is told and pays nothing.
TEST_F(OfflineReward, PearlsBuyTheBiggerMultiplierOnlyWhenThePlayerHasThem)
{
    ComeBackAfter(3600.0);
    OfflineRewardScreen* popup = WaitForOffer();
    ASSERT_NE(popup, nullptr);
    const auto& settings = Generators().Settings();
    const double price = settings.OfflineRewardMultiplierPurchaseCost();
    const double multiplier = settings.OfflineRewardPurchaseMultiplier();
    Economy::CurrencyController& pearls = Currency("Pearls");
    // The refusal below depends on this: a player who had the price would buy at the first click.
    ASSERT_LT(pearls.Value(), price) << "a new player cannot afford it";
    const double earned = popup->OfflineReward();
    const double coins = Currency("Coins").Value();
    const double pearlsBefore = pearls.Value();

    // The click is accepted even though the player is short; the refusal shows in the unchanged
    // pearls and coins and in the offer that opens.
    ASSERT_EQ(UiTestHooks::Click(Node("Purchase")), EClickResult::Clicked);
    _host->RunFor(0.5);
    EXPECT_EQ(Popup(), popup) << "the popup stays";
    EXPECT_DOUBLE_EQ(pearls.Value(), pearlsBefore);
    EXPECT_DOUBLE_EQ(Currency("Coins").Value(), coins);
    Game::ScreenView* offer = Game::ScreenView::Find("NoHardCurrency");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsVisible()) << "the pearls are offered instead";
    EXPECT_TRUE(Game::ViewManager::Back());
    _host->RunFor(0.5);
    EXPECT_FALSE(offer->IsVisible());

    pearls.Add(price);
    // The counter keeps its own figure, so the pearls are added to it as well as to the real
    // value.
    Counter("Pearls").Add(price);
    _host->RunFor(0.1);
    int raised = 0;
    // The handler captures raised by reference; the subscription is declared after it and so is
    // destroyed before it.
    auto subscription = OfflineRewardScreen::OnPurchaseMultiplier().Subscribe([&]() { raised++; });
    ASSERT_EQ(UiTestHooks::Click(Node("Purchase")), EClickResult::Clicked);
    EXPECT_FALSE(Usable(Node("Purchase"))) << "one purchase";
    _host->RunFor(3.0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Popup(), nullptr);
    // The price was added and then spent, so the pearls are back at pearlsBefore; a second charge
    // would show here.
    EXPECT_DOUBLE_EQ(pearls.Value(), pearlsBefore);
    EXPECT_DOUBLE_EQ(Currency("Coins").Value(), coins + earned * (multiplier - 1.0));
    EXPECT_DOUBLE_EQ(Counter("Coins").FrameCurrencyValue(), Currency("Coins").Value());
}

} // namespace
