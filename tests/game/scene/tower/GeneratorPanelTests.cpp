/*
 * Checks how a tower floor goes from closed to bought and expanded, and how its buy button follows
 * the coins. The fixture supplies the running game, the floors and the coins; the tests press the
 * panels' own methods and then run frames. A purchase changes the level and the expansion at once,
 * while the opened panel and the curtain's movement follow over later frames, so the order of
 * checks and frames matters. Affordability is judged by the coins the counter shows, which can
 * differ from those the currency controller holds.
 */
#include "TowerFixture.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyView.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using GeneratorPanelHeadless = Testing::TowerFixture;

TEST_F(GeneratorPanelHeadless, AClosedFloorsBuyButtonIsGreyWithARedPriceUntilItCanBePaid)
{
    Game::ClosedGeneratorPanel* panel = Closed(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Floor(0).Generator()->Level() > 0);
    ASSERT_TRUE(Floor(0).CurtainHolder() && Floor(0).CurtainHolder()->GetGameObject().ActiveSelf())
        << "a closed floor keeps its curtain down";
    auto* image = dynamic_cast<Platform::UI::Image*>(panel->PurchaseButton()->TargetGraphic());
    ASSERT_NE(image, nullptr);
    const Platform::UI::Label& price = *panel->PurchaseCostText();

    SetCoins(5.0);
    EXPECT_FALSE(panel->PurchaseButton()->Interactable());
    EXPECT_EQ(price.Text(), "10") << "coins show no decimals";
    EXPECT_EQ(image->Sprite(), Game::AffordableLook::kDisabledSprite);
    EXPECT_EQ(price.Color(), Game::AffordableLook::kNotAffordable);
    // Going from 5 to 6 coins stays below the price of 10, so the count must stand still; reaching
    // 10 crosses it and adds exactly one write. This keeps the label from being rebuilt on every
    // coin change.
    const int writes = panel->PriceWrites();
    SetCoins(6.0);
    EXPECT_EQ(panel->PriceWrites(), writes) << "the label changes only when affordability does";
    SetCoins(10.0);
    EXPECT_TRUE(panel->PurchaseButton()->Interactable());
    EXPECT_EQ(price.Text(), "10");
    EXPECT_EQ(panel->PriceWrites(), writes + 1);
    EXPECT_EQ(image->Sprite(), "ButtonBuy");
    EXPECT_EQ(image->Color(), Platform::Render::Color::White());
    EXPECT_NE(price.Color(), Game::AffordableLook::kNotAffordable);
}

TEST_F(GeneratorPanelHeadless, AffordablePriceTakesTheSuffixColour)
{
    SetCoins(2000.0);
    Game::ClosedGeneratorPanel* panel = Closed(2);
    ASSERT_NE(panel, nullptr);
    // Affordable but below a thousand, so there is no suffix to colour and the text stays plain.
    EXPECT_EQ(panel->PurchaseCostText()->Text(), "900");
    SetCoins(20000.0);
    // Floor 4 costs 12 K: the suffix shows in the affordable colour.
    Game::ClosedGeneratorPanel* dearer = Closed(3);
    ASSERT_NE(dearer, nullptr);
    EXPECT_NE(dearer->PurchaseCostText()->Text().find("<color=#DBFF00>K</color>"), std::string::npos)
        << dearer->PurchaseCostText()->Text();
    // Below the 12 K price the colour tag has to disappear, or the suffix would keep its
    // affordable colour inside a price marked as too dear.
    SetCoins(100.0);
    EXPECT_EQ(dearer->PurchaseCostText()->Text().find("<color"), std::string::npos);
}

TEST_F(GeneratorPanelHeadless, BuyingWithExactlyTheShownCostOpensTheFloorAndItsExpansionAtOnce)
{
    SetCoins(10.0);
    Game::ClosedGeneratorPanel* panel = Closed(0);
    ASSERT_NE(panel, nullptr);
    int created = 0;
    // Subscribed before the purchase, so that a panel created on any later frame is counted and a
    // second creation would show up as 2.
    auto subscription = Floor(0).OnPanelCreate().Subscribe([&created]() { created++; });
    panel->Purchase();
    EXPECT_EQ(Generator(0).Level(), 1u);
    ASSERT_NE(Floor(0).ExpandGenerator(), nullptr);
    EXPECT_EQ(Floor(0).ExpandGenerator()->CurrentExpansionIndex(), 0) << "opened in this session, not at the next load";
    // This has to be read before any frame runs: level and expansion have already changed inside
    // Purchase, but the panel has not been swapped yet.
    EXPECT_FALSE(Floor(0).Initializated()) << "the opened panel arrives on a later frame";
    ASSERT_TRUE(WaitForPanel(0));
    // The price was 10 and so were the coins, so equality is enough to buy and nothing is left
    // over.
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_EQ(created, 1);
    EXPECT_NE(Opened(0), nullptr);

    // The curtain rises for 0.25 s, then hides.
    Platform::Transform* curtain = Floor(0).CurtainHolder();
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(curtain->GetGameObject().ActiveSelf());
    // 0.3 s is just past the 0.25 s rise, so the curtain must be both hidden and at its raised
    // height.
    Advance(0.3);
    EXPECT_FALSE(curtain->GetGameObject().ActiveSelf());
    EXPECT_NEAR(curtain->LocalPosition().y, Game::GeneratorPanel::kCurtainRaised, 1e-4);
}

TEST_F(GeneratorPanelHeadless, PurchaseIsRefusedWhileCoinsAreStillFlyingIntoTheCounter)
{
    SetCoins(10.0);
    auto& object = _host->GetEngine().CreateGameObject("TestCounter");
    auto& counter = object.AddComponent<Economy::CurrencyView>();
    counter.Setup(Generators().PurchaseCurrency());
    // Lowers what is shown from 10 to 6 while the controller still holds 10. The purchase is
    // judged by the 6, which is below the price, so level, coins and closed panel all have to stay
    // as they were.
    counter.Lower(4.0);
    ASSERT_DOUBLE_EQ(View().PurchaseCurrencyView().CurrencyValue(), 6.0);
    Closed(0)->Purchase();
    EXPECT_EQ(Generator(0).Level(), 0u);
    EXPECT_DOUBLE_EQ(Coins(), 10.0);
    EXPECT_NE(Closed(0), nullptr);
}

TEST_F(GeneratorPanelHeadless, ExpansionCoversTheTankForItsSequence)
{
    SetCoins(10.0);
    Closed(0)->Purchase();
    ASSERT_TRUE(WaitForPanel(0));
    Advance(0.5);
    // The level is set directly, without paying, to reach the point where the next expansion is
    // allowed. The expand button then takes the place of the upgrade button.
    Generator(0).SetLevel(25);
    Economy::Expansions::GeneratorExpansionsController* expansions = Floor(0).ExpandGenerator();
    ASSERT_TRUE(expansions->CanExpand());
    ASSERT_TRUE(Opened(0)->ExpandButton()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Opened(0)->UpgradeButton()->GetGameObject().ActiveSelf());

    Opened(0)->Expand();
    // The index moves on within the call, before the curtain has come down; the curtain only
    // covers the change.
    EXPECT_EQ(expansions->CurrentExpansionIndex(), 1);
    Platform::Transform* curtain = Floor(0).CurtainHolder();
    EXPECT_TRUE(curtain->GetGameObject().ActiveSelf());
    Advance(0.3);
    EXPECT_NEAR(curtain->LocalPosition().y, Game::GeneratorPanel::kCurtainCovering, 1e-4);
    // Counted from Expand, the curtain is down at 0.3 s, still there at 1.3 s and gone by 1.6 s.
    Advance(1.0);
    EXPECT_TRUE(curtain->GetGameObject().ActiveSelf()) << "down for a second";
    Advance(0.3);
    EXPECT_FALSE(curtain->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Opened(0)->ExpandButton()->GetGameObject().ActiveSelf()) << "the last allowed expansion was taken";
    // Either button will do: the boost button stands in for the upgrade button when the next
    // purchase reaches a milestone.
    EXPECT_TRUE(
        Opened(0)->UpgradeButton()->GetGameObject().ActiveSelf()
        || Opened(0)->BoostUpgradeButton()->GetGameObject().ActiveSelf());
}

TEST_F(GeneratorPanelHeadless, SortingLayersGoToTheRenderersAndTheCanvasSeparately)
{
    Game::GeneratorPanel& floor = Floor(1);
    // The two ids are set to different values on purpose: if one setter also wrote the other's
    // target, the curtain or the canvas would show the wrong layer.
    floor.SetSortingLayerId(1);
    floor.SetCanvasSortingLayerId(0);
    EXPECT_EQ(floor.CurtainRenderer()->SortingLayerId(), 1);
    ASSERT_NE(floor.CurrentPanel(), nullptr);
    EXPECT_EQ(floor.CurrentPanel()->Canvas()->SortingLayerName(), "Default");
    floor.SetCanvasSortingLayerId(1);
    EXPECT_EQ(floor.CurrentPanel()->Canvas()->SortingLayerName(), "Layout");
    // Read again after the canvas has moved, to show that the renderer's layer did not move with
    // it.
    EXPECT_EQ(floor.CurtainRenderer()->SortingLayerId(), 1);
    EXPECT_EQ(floor.CurtainRenderer()->SortingOrder(), floor.RendererOrder() + 7);
}

TEST_F(GeneratorPanelHeadless, TheBuyButtonFlipsOnTheFrameThePriceAndTheShownCoinsCross)
{
    // The panel looks at the counter only after a reported change: each way the price and the
    // spendable coins can cross must still flip the button in the very next frame.
    Economy::CurrencyController* coins = Generators().PurchaseCurrency();
    Game::CurrencyView* counter = Game::CurrencyView::Of(coins);
    ASSERT_NE(counter, nullptr);

    // One way of making the floor unaffordable, with the step that reverses it. The cases share
    // one panel, so each undo must restore the state the next case starts from.
    struct Case
    {
        const char* name;
        std::function<void()> cross;
        std::function<void()> undo;
    };

    // Each case breaks the balance of 10 coins against a price of 10 from another side: the price
    // doubles to 20 and is halved back, the shown coins drop to 6 and return, or the held coins go
    // to 4 and back to 10 through a silent sync.
    const std::vector<Case> cases = {
        {"the price rises",
         [this] { Generator(0).ImproveUpgradeCostMultiplier(2.0f, false); },
         [this] {
             Generator(0).ImproveUpgradeCostMultiplier(0.5f, false);
         }},
        {"the counter mirrors a spend ahead of the coins",
         [counter] { counter->Substract(4.0); },
         [counter] {
             counter->Add(4.0);
         }},
        {"the coins are set silently",
         [coins] {
             coins->Set(4.0);
             coins->SyncSilent();
         },
         [coins] {
             coins->Set(10.0);
             coins->SyncSilent();
         }},
    };
    SetCoins(10.0);
    Game::ClosedGeneratorPanel* panel = Closed(0);
    ASSERT_NE(panel, nullptr);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Also confirms that the previous case's undo worked, so a failure is not blamed on the
        // wrong case.
        ASSERT_TRUE(panel->PurchaseButton()->Interactable());
        test.cross();
        // Exactly one frame is allowed; a longer wait would hide a button that reacts late.
        _host->Step();
        EXPECT_FALSE(panel->PurchaseButton()->Interactable());
        test.undo();
        _host->Step();
        EXPECT_TRUE(panel->PurchaseButton()->Interactable());
    }
}

} // namespace
