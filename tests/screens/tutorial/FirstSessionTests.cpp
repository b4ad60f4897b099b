#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/BackKey.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/tutorial/StoryText.h"
#include "screens/tutorial/TutorialView.h"
#include "support/HeadlessGame.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::FtueStateController;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using Screens::Tutorial::TutorialView;
using EStep = FtueStateController::EFirstTimeFlowStep;
using Bytes = std::vector<uint8_t>;

constexpr const char* kAccept = "Screens/TermsOfUseView/TermsOfUse/Panel/Accept";
constexpr const char* kOverlay = "Tutorials/Overlay";

/// A new player's first session in the whole game, tapping through the interface as a player
/// would: every tap goes through the interface's raycast, so the overlay's mask decides.
class FirstSession : public ::testing::Test
{
protected:
    void Boot()
    {
        host.reset();
        host = game.Boot();
    }

    void Run(double seconds) { host->RunFor(seconds); }

    static EStep Step() { return FtueStateController::CurrentFirstTimeFlowStep(); }

    std::optional<Bytes> TutorialFile(const char* key) const
    {
        std::ifstream in(game.DataDir() / (std::string(key) + "_2.gd"), std::ios::binary);
        if (!in)
        {
            return std::nullopt;
        }
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static Economy::Generators::GeneratorsModule* Generators()
    {
        return dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    }

    static Economy::Generators::Generator& FirstTank() { return *Generators()->Controller()->Generators().front(); }

    static Game::GeneratorPanel* FirstFloor()
    {
        auto* tower = Platform::Engine::Current().FindObjectOfType<Game::GeneratorsView>();
        return tower != nullptr ? tower->Floor(0) : nullptr;
    }

    /// Taps a node of the floor's current panel.
    static EClickResult TapFloor(Platform::GameObject* node)
    {
        return node != nullptr ? UiTestHooks::Click(UiTestHooks::PathOf(*node)) : EClickResult::NotFound;
    }

    static Platform::GameObject* BuyButton()
    {
        auto* closed = dynamic_cast<Game::ClosedGeneratorPanel*>(FirstFloor()->CurrentPanel());
        return closed != nullptr && closed->PurchaseButton() != nullptr ? &closed->PurchaseButton()->GetGameObject()
                                                                        : nullptr;
    }

    static Platform::GameObject* OpenedPart(std::string_view name)
    {
        auto* opened = dynamic_cast<Game::OpenedGeneratorPanel*>(FirstFloor()->CurrentPanel());
        if (opened == nullptr)
        {
            return nullptr;
        }
        for (Platform::Transform* child : opened->GetGameObject().GetTransform().Children())
        {
            if (child->GetGameObject().Name() == name)
            {
                return &child->GetGameObject();
            }
        }
        return nullptr;
    }

    /// A tap on the dimmer away from what the tutorials lift (the middle may hold a counter).
    static Platform::GameObject* TapOverlay()
    {
        Platform::GameObject* hit = Platform::UI::UiSystem::Current()->Tap({100.0f, 400.0f});
        EXPECT_EQ(hit, UiTestHooks::Find(kOverlay)) << "the tap reached something else";
        return hit;
    }

    /// Reads the story on, a line at a time, each written out before the tap.
    void ReadStory(int lines)
    {
        for (int i = 0; i < lines; i++)
        {
            Run(4.0);
            ASSERT_NE(TapOverlay(), nullptr) << "line " << i;
            Run(0.5);
        }
    }

    void AcceptTerms()
    {
        Run(1.0);
        ASSERT_EQ(UiTestHooks::Click(kAccept), EClickResult::Clicked);
        // The popup closes, the camera glides down, the keeper starts talking.
        Run(3.0);
    }

    Testing::HeadlessGame game{false};
    std::unique_ptr<App::GameHost> host;
};

TEST_F(FirstSession, ANewPlayerIsLedFromTheFirstTankToTheMissions)
{
    Boot();
    AcceptTerms();
    ASSERT_EQ(Step(), EStep::PickCoins_Press) << "10 coins buy the first tank: no gift";
    TutorialView* view = TutorialView::Current();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(Game::GameStateManager::IsTutorialActive());
    EXPECT_EQ(TapFloor(BuyButton()), EClickResult::Blocked) << "the floor is not lifted while the keeper talks";

    // The back key over the tower is refused while the keeper guides: the exit confirmation
    // would open under the overlay, out of reach.
    Platform::Engine::Current().FindObjectOfType<Game::BackKey>()->Press();
    Run(0.5);
    EXPECT_FALSE(Game::ScreenView::Find("ExitConfirmation")->IsVisible());

    ReadStory(1);
    EXPECT_EQ(Step(), EStep::SoftCurrencyPanel_Press);
    ReadStory(1);
    EXPECT_EQ(Step(), EStep::HardCurrencyPanel_Press);
    Run(1.0);

    EXPECT_EQ(UiTestHooks::Click("HUD/SidePanel/WatchVideosLink"), EClickResult::Blocked);
    ASSERT_EQ(TapFloor(BuyButton()), EClickResult::Clicked) << "the Buy button lies in the mask's hole";
    Run(0.5);
    EXPECT_EQ(Step(), EStep::OpenFirstTank_Press);
    EXPECT_EQ(TutorialFile("PurchaseGeneratorTutorial"), (Bytes{0x91, 0xc3}));
    EXPECT_TRUE(view->IsVisible()) << "the collect tutorial takes over";

    // The tank fills in a second; the collect tutorial points at it.
    Run(2.0);
    ASSERT_NE(view->UiHand(), nullptr);
    {
        const auto hand = UiTestHooks::ReadNode(view->UiHand()->GetGameObject());
        const auto tank = UiTestHooks::ReadNode(*OpenedPart("Tank"));
        EXPECT_TRUE(hand.active);
        EXPECT_NEAR(hand.rect.y, tank.rect.y + tank.rect.h * 0.5f, 300.0f) << "the hand points at the tank";
    }
    ASSERT_EQ(TapFloor(OpenedPart("Tank")), EClickResult::Clicked);
    Run(0.5);
    EXPECT_EQ(Step(), EStep::Collect_1_Press);
    EXPECT_EQ(TutorialFile("CollectTutorial"), (Bytes{0x91, 0xc3}));

    // Collecting until the next level is affordable, then the upgrade.
    for (int i = 0; i < 30 && !Generators()->PurchaseCurrency()->CanAfford(FirstTank().UpgradeCost()); i++)
    {
        Run(1.2);
        TapFloor(OpenedPart("Tank"));
    }
    Run(1.0);
    ASSERT_EQ(TapFloor(OpenedPart("UpgradeButton")), EClickResult::Clicked);
    Run(0.5);
    EXPECT_EQ(FirstTank().Level(), 2u);
    EXPECT_EQ(Step(), EStep::UpgradeFirstTank_Press);
    ReadStory(1);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::GuidedChallenge_1_Show)
        << "the upgrade tutorial's end (15) lets the first challenge begin";
    EXPECT_EQ(TutorialFile("UpgradeGeneratorTutorial"), (Bytes{0x91, 0xc3}));
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(Game::GameStateManager::IsTutorialActive());
    EXPECT_EQ(view->StoryTextPanel(), nullptr) << "the overlay's pieces are gone";
    EXPECT_FALSE(view->IsCameraLocked());

    auto* missions = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("Missions"));
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->IsInitialized()) << "missions start once the flow is through the upgrade";
    Platform::Engine::Current().FindObjectOfType<Game::BackKey>()->Press();
    Run(1.0);
    EXPECT_TRUE(Game::ScreenView::Find("ExitConfirmation")->IsVisible()) << "no tutorial: the back key asks to quit";
    Testing::HeadlessGame::Quit(*host);
}

// A player short of the first tank's price gets a bag worth exactly that price, once.
TEST_F(FirstSession, APlayerShortOfThePriceIsGivenItOnce)
{
    Boot();
    Run(1.0);
    Generators()->PurchaseCurrency()->Set(0.0);
    ASSERT_EQ(UiTestHooks::Click(kAccept), EClickResult::Clicked);
    Run(3.0);
    EXPECT_EQ(Step(), EStep::AcceptTermsOfUse);
    ReadStory(2);
    EXPECT_EQ(Step(), EStep::IntroduceAquarium_Press);
    Run(1.0);
    const double price = FirstTank().UpgradeCost();
    ASSERT_EQ(UiTestHooks::Click("Tutorials/TutorialFront/CurrencyGift"), EClickResult::Clicked);
    UiTestHooks::Click("Tutorials/TutorialFront/CurrencyGift");
    Run(2.0);
    EXPECT_DOUBLE_EQ(Generators()->PurchaseCurrency()->Value(), price);
    EXPECT_EQ(Step(), EStep::PickCoins_Press);
    Testing::HeadlessGame::Quit(*host);
}

// Killed after the first tank is bought, the player comes back to the collect tutorial: the
// purchase tutorial never comes back and the flow does not move back.
TEST_F(FirstSession, ARestartContinuesWhereThePlayerWas)
{
    Boot();
    AcceptTerms();
    ReadStory(2);
    Run(1.0);
    ASSERT_EQ(TapFloor(BuyButton()), EClickResult::Clicked);
    Run(0.5);
    ASSERT_EQ(Step(), EStep::OpenFirstTank_Press);
    Run(2.0);     // the tower's own save of the purchase
    host.reset(); // killed, no quit

    Boot();
    Run(4.0);
    EXPECT_EQ(Step(), EStep::OpenFirstTank_Press);
    TutorialView* view = TutorialView::Current();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->StoryTextPanel() != nullptr ? view->StoryTextPanel()->Lines().size() : 0u, 2u)
        << "no counters story again";
    ASSERT_EQ(TapFloor(OpenedPart("Tank")), EClickResult::Clicked);
    Run(0.5);
    EXPECT_EQ(Step(), EStep::Collect_1_Press);
    EXPECT_EQ(TutorialFile("CollectTutorial"), (Bytes{0x91, 0xc3}));
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
