#include "app/GameHost.h"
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

} // namespace
