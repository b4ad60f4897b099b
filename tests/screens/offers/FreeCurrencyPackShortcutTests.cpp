/*
 * Boots the whole game headless and follows one HUD link through the life of the pack behind it:
 * hidden, shown, hidden once the reward is taken, then shown again after the refill. Two helpers
 * read the scene by node path, one for visibility and one for the running effects. The test
 * changes module state directly and then runs the host, so that the HUD can catch up. All steps
 * share one game, so each relies on the state the step before it left.
 */
#include "app/GameHost.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/timers/Timer.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/FreeCurrencyPackShortcut.h"
#include "support/HeadlessGame.h"
#include "toolkit/effects/Twinkle.h"
#include "toolkit/motions/CyclicMotions.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;

constexpr const char* kLink = "HUD/LinksSidePanel/FreePackLink";

bool Shown()
{
    // A missing node reads as hidden, so it is the true results that prove the path still names a
    // real node.
    const auto node = UiTestHooks::Read(kLink);
    return node.has_value() && node->active;
}

bool Shining()
{
    // Shining needs both effects enabled: the shine on the link itself and the cyclic move on its
    // icon child. A missing node or component gives false.
    Platform::GameObject* link = UiTestHooks::Find(kLink);
    auto* shine = link != nullptr ? link->GetComponent<Toolkit::ShineEffect>() : nullptr;
    auto* icon = UiTestHooks::Find(std::string(kLink) + "/FreePackLinkIcon");
    auto* move = icon != nullptr ? icon->GetComponent<Toolkit::CyclicMove>() : nullptr;
    return shine != nullptr && shine->Enabled() && move != nullptr && move->Enabled();
}

// The whole game: the shortcut shows while the free pearls can be taken, goes when they are taken,
// and comes back shining when the pack refills.
TEST(FreeCurrencyPackShortcut, ShowsWhileThePackCanBeTakenAndShinesAgainWhenItRefills)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_TRUE(host);
    host->RunFor(1.0);
    auto* module = dynamic_cast<Engagement::RewardedActions::TimerActionRewardedModule*>(
        Framework::ModulesManager::Get("FreePearlPack"));
    ASSERT_NE(module, nullptr);
    Engagement::RewardedActions::TimerActionRewardedController& pack = *module->Controller();
    ASSERT_TRUE(pack.CanTakeReward()) << "a new player's pack is full";
    EXPECT_FALSE(Shown()) << "not on a new player's first floor";
    auto* generators =
        dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    ASSERT_NE(generators, nullptr);
    // Index 1 is the second floor, and its level is set directly, without a purchase.
    generators->Controller()->Generators()[1]->SetLevel(1);
    host->RunFor(0.2);
    EXPECT_TRUE(Shown()) << "from the second floor on";
    EXPECT_TRUE(Shining());

    ASSERT_NE(pack.TakeReward(false, 1.0f), nullptr);
    host->RunFor(0.2);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Shining());

    // Refilled a second from now instead of in six hours.
    Framework::Timer* refill = pack.RefreshTimer();
    ASSERT_NE(refill, nullptr);
    // Start takes an end time on the timer's own clock, so the offset is added to ClockNow(); the
    // 1.5 s run then passes it by half a second.
    refill->Start(refill->ClockNow() + 1.0);
    host->RunFor(1.5);
    ASSERT_TRUE(pack.CanTakeReward());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Shining());

    auto* shortcut = host->GetEngine().FindObjectOfType<Screens::Offers::FreeCurrencyPackShortcut>();
    ASSERT_NE(shortcut, nullptr);
    // No frame runs between the switch and the check, so the link has to follow at once.
    shortcut->SetActive(false);
    EXPECT_FALSE(Shown()) << "a screen in the HUD's place";
    shortcut->SetActive(true);
    EXPECT_TRUE(Shown());

    EXPECT_EQ(UiTestHooks::Click(kLink), Platform::UI::EClickResult::Clicked);
    host->RunFor(1.5);
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::Shop);
}

} // namespace
