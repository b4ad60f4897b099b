/*
 * Follows a bonus object from its arrival to its payment, once closed without the advert and once
 * with it. SetUp boots the game, fixes the advert draw and subscribes to the two reward events,
 * whose values collect in the fixture. TapABonus then opens the popup and notes the base reward,
 * and each test works the popup's buttons and compares the payment with that base. Timing matters
 * throughout, because the popup refuses to close during its intro and pays after its outro.
 */
#include "app/GameHost.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/SwingingBar.h"
#include "screens/rewards/DynamicInteractiveElementRewardScreen.h"
#include "support/HeadlessGame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Engagement::DynamicInteractiveElements::DynamicInteractiveElement;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using Screens::Rewards::DynamicInteractiveElementRewardScreen;

// The screen component and the videos' widget hang on this root, while the buttons and the bar sit
// below the panel; whether the popup shows is judged by the panel.
constexpr const char* kRoot = "Screens/BonusRewardView/BonusReward";
constexpr const char* kPanel = "Screens/BonusRewardView/BonusReward/Panel";

// False for a node that is absent as well as for one that is inactive, so it can be asked before a
// popup exists and after it has gone.
bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

class BonusReward : public testing::Test
{
protected:
    void SetUp() override
    {
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(1.0);
        auto* generators =
            dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        ASSERT_NE(generators, nullptr);
        generators->Controller()->GetGenerator(1)->SetLevel(1);
        _elements = dynamic_cast<Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule*>(
            Framework::ModulesManager::Get("DynamicInteractiveElements"));
        ASSERT_NE(_elements, nullptr);
        ASSERT_NE(_elements->Controller(), nullptr);
        // Every tap draws the advert offer, for three times the reward.
        for (auto* model : _elements->Settings().ElementsModels())
        {
            model->SetAdMultiplier(1.0f, 3.0f);
        }
        // The extras are summed and the rewards counted, so a second payment would change the
        // totals instead of hiding behind the first.
        _extras = DynamicInteractiveElement::OnAdRewardTake().Subscribe(
            [this](DynamicInteractiveElement&, double extra) { _extra += extra; });
        _taken = DynamicInteractiveElement::OnTakeReward().Subscribe([this](DynamicInteractiveElement& element) {
            ++_rewards;
            _paid = element.RewardValue();
        });
    }

    /// A bonus object comes and is tapped; its popup opens.
    void TapABonus()
    {
        _elements->Controller()->InvokeElement();
        DynamicInteractiveElement* element = nullptr;
        // The object takes some frames to appear in the scene. The limit of 30 turns one that
        // never comes into a failure.
        for (int i = 0; i < 30 && element == nullptr; ++i)
        {
            _host->Step();
            element = Platform::Engine::Current().FindObjectOfType<DynamicInteractiveElement>();
        }
        ASSERT_NE(element, nullptr);
        _host->RunFor(0.5);
        element->Interact();
        // Long enough for the panel to show, yet short enough to leave the popup in its intro,
        // which the closing test depends on.
        _host->RunFor(0.2);
        ASSERT_TRUE(Shown(kPanel));
        // Taken before either button is used, as the reference for what is paid later.
        _base = element->RewardValue();
        ASSERT_GT(_base, 0.0);
    }

    // Null when the root is not in the scene. The screen is looked up again on each call, so no
    // pointer is kept across frames.
    DynamicInteractiveElementRewardScreen* Screen() const
    {
        Platform::GameObject* root = UiTestHooks::Find(kRoot);
        return root != nullptr ? root->GetComponent<DynamicInteractiveElementRewardScreen>() : nullptr;
    }

    Testing::HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
    Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule* _elements = nullptr;
    Platform::Subscription _extras;
    Platform::Subscription _taken;
    double _extra = 0.0;
    double _base = 0.0;
    double _paid = 0.0;
    int _rewards = 0;
};

// Closed without the advert, the object pays nothing more, once, after the popup has gone; the
// popup cannot be closed while it comes in.
TEST_F(BonusReward, ClosingWithoutTheAdvertEndsWithOneOnceItHasGone)
{
    TapABonus();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->CanClose()) << "not during the intro";
    // This click falls within the intro and must be ignored, so its result is not checked; the
    // panel still showing 0.1 seconds later is the proof.
    UiTestHooks::Click(std::string(kPanel) + "/Skip");
    _host->RunFor(0.1);
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_FALSE(Shown(std::string(kRoot) + "/WatchVideoRewardedWidget")) << "the videos' widget follows the intro";
    _host->RunFor(1.0);
    ASSERT_TRUE(Screen()->CanClose());
    EXPECT_TRUE(Shown(std::string(kRoot) + "/WatchVideoRewardedWidget"));
    ASSERT_EQ(UiTestHooks::Click(std::string(kPanel) + "/Skip"), EClickResult::Clicked);
    EXPECT_EQ(_rewards, 0) << "the end comes after the outro";
    _host->RunFor(1.0);
    EXPECT_EQ(_rewards, 1);
    EXPECT_DOUBLE_EQ(_extra, 0.0);
    // The plain reward goes through unchanged, with no extra reported beside it.
    EXPECT_DOUBLE_EQ(_paid, _base);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
}

// After the advert the object pays the multiplier the arrow was stopped on, once.
TEST_F(BonusReward, TheAdvertPaysTheMultiplierTheArrowStoppedOn)
{
    TapABonus();
    // Lets the intro finish first, so the bar is swinging when the advert is asked for.
    _host->RunFor(1.0);
    auto* bar = UiTestHooks::Find(std::string(kPanel) + "/Bar")->GetComponent<Screens::Offers::SwingingBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsSwinging());
    EXPECT_NE(UiTestHooks::Click(std::string(kPanel) + "/Watch"), EClickResult::NotFound);
    EXPECT_FALSE(bar->IsSwinging()) << "frozen as the advert starts";
    EXPECT_FALSE(Screen()->CanClose()) << "not while the advert plays";
    // Read after the click, since the click is what freezes the arrow; a value read earlier could
    // differ from the one that is paid.
    const float multiplier = bar->CurrentValue();
    ASSERT_GE(multiplier, 1.0f);
    // Waits up to 30 seconds for the advert to end and stops at the first slice with a reward. The
    // count checked afterwards would still reveal two rewards within that slice.
    for (int i = 0; i < 300 && _rewards == 0; ++i)
    {
        _host->RunFor(0.1);
    }
    EXPECT_EQ(_rewards, 1);
    // The event carries what comes on top of the base: a base of 100 with the arrow at 2.5 gives
    // 100 * 1.5 = 150 extra.
    EXPECT_NEAR(_extra, _base * (multiplier - 1.0), 1e-6);
    EXPECT_FALSE(Shown(kPanel));
}

} // namespace
