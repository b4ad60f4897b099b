/*
 * Checks that a currency view registers itself with its currency's model, shows a value that
 * follows the published amount after each frame but can be lowered ahead of it, and leaves the
 * model when its game object is destroyed.
 */
#include "EconomyFixture.h"
#include "economy/currencies/CurrencyView.h"

#include <gtest/gtest.h>

namespace {
class CurrencyViewTest : public testing::Test, public Testing::EconomyFixture
{
protected:
    void SetUp() override { Start(); }
};
} // namespace

TEST_F(CurrencyViewTest, RegistersWithItsModelAndFollowsTheVisibleValue)
{
    auto& view = t.Engine().CreateGameObject("Hud").AddComponent<Economy::CurrencyView>();
    view.Setup(coins);
    EXPECT_EQ(coins->Model()->View(), &view);
    EXPECT_EQ(view.ShownValue(), 10.0);
    EXPECT_TRUE(view.CanSpend(10));

    coins->Substract(4);
    view.Lower(4); // the screen that spent lowers the display first
    EXPECT_FALSE(view.CanSpend(10));
    t.Step();
    EXPECT_EQ(view.ShownValue(), 6.0);
    coins->Add(20);
    t.Step();
    EXPECT_EQ(view.ShownValue(), 26.0);

    t.Engine().Destroy(view.GetGameObject());
    t.Step();
    EXPECT_EQ(coins->Model()->View(), nullptr);
}
