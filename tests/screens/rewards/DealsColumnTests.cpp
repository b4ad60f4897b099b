#include "app/GameHost.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/shop/DealButton.h"
#include "screens/shop/ShopTestGame.h"
#include "support/HeadlessGame.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> ColumnKeys()
{
    std::vector<std::string> keys;
    const Platform::GameObject* side = Platform::UI::UiTestHooks::Find("HUD/DealsSidePanel");
    if (side == nullptr)
    {
        return keys;
    }
    for (const Platform::Transform* child : side->GetTransform().Children())
    {
        const auto* button = child->GetGameObject().GetComponent<Screens::Shop::DealButton>();
        if (button != nullptr && child->GetGameObject().IsAlive())
        {
            keys.push_back(button->DealKey());
        }
    }
    return keys;
}

// The deals on sale when the game starts line up in the order the deals are authored, whatever
// order they came on sale in.
TEST(DealsColumn, TheDealsOnSaleAtStartComeInTheirOrder)
{
    Testing::ShopTestGame shop;
    shop.game.Wall().Set(3'900'000'000.0 - 2'208'988'800.0);
    auto host = shop.Boot();
    Testing::HeadlessGame::Quit(*host);
    host.reset();
    shop.game.Wall().Set(shop.game.Wall().UtcNowUnixSeconds() + 5.0 * 86400.0);
    host = shop.Boot();
    host->RunFor(1.0);
    const Platform::GameObject* side = Platform::UI::UiTestHooks::Find("HUD/DealsSidePanel");
    ASSERT_NE(side, nullptr);
    std::vector<std::string> keys;
    for (const Platform::Transform* child : side->GetTransform().Children())
    {
        if (const auto* button = child->GetGameObject().GetComponent<Screens::Shop::DealButton>())
        {
            keys.push_back(button->DealKey());
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Starter", "Weekend"}));
    Testing::HeadlessGame::Quit(*host);
}

// A deal that comes on sale later goes above those already there, and a no-adverts deal that
// comes on sale for a player whose adverts are already removed gets no button.
TEST(DealsColumn, ALaterDealGoesOnTopAndNoAdvertsIsNotOfferedToAPlayerWithout)
{
    Testing::ShopTestGame shop;
    shop.game.Wall().Set(3'900'000'000.0 - 2'208'988'800.0);
    auto host = shop.Boot();
    for (int session = 2; session <= 3; session++)
    {
        Testing::HeadlessGame::Quit(*host);
        host.reset();
        shop.game.Wall().Set(shop.game.Wall().UtcNowUnixSeconds() + 7200.0);
        host = shop.Boot();
    }
    host->RunFor(1.0);
    ASSERT_FALSE(Game::GameStateManager::NoAds());
    EXPECT_EQ(ColumnKeys(), (std::vector<std::string>{"Starter", "NoAds"}));
    auto* module = dynamic_cast<Engagement::Deals::DealsModule*>(Framework::ModulesManager::Get("Deals"));
    ASSERT_NE(module, nullptr);
    Engagement::Deals::DealsController& deals = *module->Controller();
    Engagement::Deals::DealController* noAds = deals.GetDealByKey("NoAds");
    Engagement::Deals::DealController* weekend = deals.GetDealByKey("Weekend");
    ASSERT_NE(noAds, nullptr);
    ASSERT_NE(weekend, nullptr);

    // The weekend deal's report that it came on sale (its own timers are days away).
    deals.SetDealActive(*weekend);
    host->RunFor(1.0);
    EXPECT_EQ(ColumnKeys(), (std::vector<std::string>{"Weekend", "Starter", "NoAds"})) << "the later deal on top";

    Game::GameStateManager::SetNoAds(true);
    host->RunFor(1.0);
    EXPECT_EQ(ColumnKeys(), (std::vector<std::string>{"Weekend", "Starter"}));
    deals.SetDealActive(*noAds);
    host->RunFor(1.0);
    EXPECT_EQ(ColumnKeys(), (std::vector<std::string>{"Weekend", "Starter"}))
        << "no removal of adverts for a player without";
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
