/*
 * Compares what the currency controller holds with what the counter shows and lets the player
 * spend. The burst tests pay the controller first and then launch the coins, and the view holds
 * the amount back until they land or are lost. Changes without coins appear at the next late
 * update, or at once through Sync. StartCounter leaves 10 in the counter, the base of the sums
 * below.
 */
#include "economy/currencies/CurrencyModel.h"
#include "game/scene/HudFixture.h"

#include <gtest/gtest.h>

namespace {

class CurrencyViewTest : public ::testing::Test, public Testing::HudFixture
{ };

} // namespace

TEST_F(CurrencyViewTest, MoneyInFlightCanBeNeitherSeenNorSpent)
{
    StartCounter();
    EXPECT_EQ(Game::CurrencyView::Of(coins), view);
    coins->Add(50); // paid first, then the coins fly
    t.Step();
    view->CurrencyExplossion(50, {0.0f, 0.0f, 0.0f});
    // The controller already holds 60, but 50 of it is in the air, which leaves 10 to spend.
    EXPECT_FALSE(view->CanSpend(60));
    EXPECT_TRUE(view->CanSpend(10));

    t.Advance(1.0);
    EXPECT_FALSE(view->CanSpend(60));
    EXPECT_EQ(view->CurrencyValue(), 10.0);
    EXPECT_EQ(view->CurrencyString(), "10");

    t.Advance(0.1);
    EXPECT_TRUE(view->CanSpend(60));
    EXPECT_EQ(view->CurrencyValue(), 60.0);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(CurrencyViewTest, TwoBurstsLandIndependently)
{
    StartCounter();
    coins->Add(30);
    t.Step();
    view->CurrencyExplossion(10, {0.0f, 0.0f, 0.0f});
    t.Advance(0.5);
    view->CurrencyExplossion(20, {0.0f, 0.0f, 0.0f});
    t.Advance(0.6); // the first has landed, the second is mid-air
    // At 1.1 s the first burst has landed and the second has flown 0.6 s: 10 + 10 = 20. At 1.6 s
    // both are in, which makes 40.
    EXPECT_EQ(view->CurrencyValue(), 20.0);
    t.Advance(0.5);
    EXPECT_EQ(view->CurrencyValue(), 40.0);
}

TEST_F(CurrencyViewTest, SmallBurstsAddsAndSpendsShowAtTheNextLateUpdate)
{
    StartCounter();
    int changes = 0;
    auto sub = view->OnCurrencyChange().Subscribe([&] { changes++; });

    coins->Add(0.5);
    view->CurrencyExplossion(0.5, {0.0f, 0.0f, 0.0f}); // less than a coin: no coin flies
    EXPECT_EQ(Flying(), 0);
    t.Step();
    EXPECT_EQ(view->CurrencyValue(), 10.5);

    // A mirrored spend drops the counter at once.
    coins->Substract(4.5);
    view->Substract(4.5);
    t.Step();
    EXPECT_EQ(view->CurrencyValue(), 6.0);

    // Add then Sync shows the text before the frame ends.
    coins->Add(1000);
    t.Step();
    view->Add(1000);
    view->Sync();
    // 10.5 - 4.5 + 1000 is 1006, which rounds to 1.01K.
    EXPECT_EQ(view->CurrencyString(), "1.01K");
    EXPECT_EQ(view->GetFormattedCurrency(), "$1.01K");
    // One change for each new amount shown: 10.5, 6 and 1006.
    EXPECT_EQ(changes, 3);

    // A steady counter formats nothing.
    t.Advance(0.5);
    EXPECT_EQ(changes, 3);
}

TEST_F(CurrencyViewTest, InitShowsTheValueWithItsSuffix)
{
    // Start leaves Setup and Init to the test, so the amount can be set before the view first
    // reads it.
    Start();
    coins->Set(1234);
    t.Step();
    view->Setup(coins);
    view->Init();
    EXPECT_EQ(view->CurrencyString(), "1.23K");
    coins->Set(999);
    t.Step();
    // A second Init reads the controller again and replaces the old text.
    view->Init();
    EXPECT_EQ(view->CurrencyString(), "999");
}

TEST_F(CurrencyViewTest, AnUnmirroredSpendKeepsShowingTheFrameValue)
{
    StartCounter();
    coins->Substract(4);
    t.Step();
    // The controller is down to 6 while the counter still shows 10; the lower one decides what can
    // be spent.
    EXPECT_FALSE(view->CanSpend(10)); // the real value is lower
    EXPECT_EQ(view->CurrencyValue(), 10.0);
}

TEST_F(CurrencyViewTest, ABurstLostOnTheWayStillReachesTheCounter)
{
    StartCounter();
    coins->Add(25);
    t.Step();
    view->CurrencyExplossion(25, {0.0f, 0.0f, 0.0f});
    t.Advance(0.5);
    EXPECT_EQ(view->CurrencyValue(), 10.0);
    for (auto* scene : t.Engine().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            // Only live, active coins are destroyed, so the loop takes those in use.
            if (object->IsAlive() && object->ActiveSelf()
                && object->GetComponent<Game::CurrencyExplossionEffect>() != nullptr)
            {
                t.Engine().Destroy(*object);
            }
        }
    }
    // 0.6 s after the launch no coin could have landed, so the 25 arrives because the burst was
    // lost.
    t.Advance(0.1);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(view->CurrencyValue(), 35.0);
    EXPECT_TRUE(view->CanSpend(35));
}
