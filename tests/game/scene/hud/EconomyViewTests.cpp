/*
 * Starts an EconomyView before its economy has loaded and checks that the counter waits. After the
 * manager has loaded, one more step must leave the counter registered for its currency,
 * initialised and showing 10. A subscription looks at the counter on each state change in between.
 */
#include "game/scene/HudFixture.h"
#include "game/scene/hud/EconomyView.h"

#include <gtest/gtest.h>

namespace {

class EconomyViewTest : public ::testing::Test, public Testing::HudFixture
{ };

} // namespace

TEST_F(EconomyViewTest, CountersStartOnceTheSceneHasLoaded)
{
    view->SetCurrency(coins); // as the template names it
    auto& hud = t.Engine().CreateGameObject("Hud").AddComponent<Game::EconomyView>();
    hud.Configure(economy, view, nullptr, nullptr, {view});
    t.Step(); // started before the economy: it waits
    EXPECT_EQ(Game::CurrencyView::Of(coins), nullptr);

    int registeredWhenInitialised = 0;
    auto init = economy->OnInitialize().Subscribe([&] { registeredWhenInitialised = 1; });
    bool shownBeforeLoad = false;
    auto state = manager.OnStateChange().Subscribe([&](Framework::ModulesManager::EState) {
        // Once true the flag stays true, so an early showing is still known after the load has
        // finished.
        shownBeforeLoad = shownBeforeLoad || (!manager.IsLoaded() && view->IsInitialized());
    });
    manager.SetItems({}, {}, {}, {economy});
    manager.Load();
    ASSERT_TRUE(t.StepUntil([&] { return manager.IsLoaded(); }, 100));
    t.Step();
    EXPECT_EQ(registeredWhenInitialised, 1);
    EXPECT_FALSE(shownBeforeLoad);
    EXPECT_EQ(Game::CurrencyView::Of(coins), view);
    EXPECT_EQ(hud.SoftCurrencyView(), view);
    EXPECT_TRUE(view->IsInitialized());
    EXPECT_EQ(view->CurrencyString(), "10");
}
