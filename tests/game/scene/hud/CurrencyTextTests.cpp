/*
 * Binds a label to the currency counter while its object is hidden and checks that the text
 * changes only while it is shown. Controller and view are changed together, so the counter has a
 * new amount to show each time.
 */
#include "game/scene/HudFixture.h"
#include "game/scene/hud/CurrencyText.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

class CurrencyTextTest : public ::testing::Test, public Testing::HudFixture
{ };

} // namespace

TEST_F(CurrencyTextTest, ALabelBoundWhileHiddenFollowsTheCounterOnceShown)
{
    StartCounter();
    auto& object = t.Engine().CreateGameObject("Price", nullptr, true);
    auto& label = object.AddComponent<Platform::UI::Label>();
    label.SetText("placeholder");
    auto& text = object.AddComponent<Game::CurrencyText>();
    object.SetActive(false);
    text.Init(view);
    coins->Add(1990);
    t.Step();
    view->Add(1990);
    t.Step();
    EXPECT_EQ(label.Text(), "placeholder");
    EXPECT_FALSE(text.IsSubscribed());

    object.SetActive(true);
    t.Step();
    // The counter starts at 10, so 1990 more makes 2000. Taking 1001 away leaves 999, which needs
    // no suffix.
    EXPECT_EQ(label.Text(), "2.00K");
    coins->Substract(1001);
    view->Substract(1001);
    t.Step();
    EXPECT_EQ(label.Text(), "999");

    object.SetActive(false); // hidden: no longer follows
    coins->Substract(500);
    view->Substract(500);
    t.Step();
    EXPECT_EQ(label.Text(), "999");
}
