#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/BackKey.h"
#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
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
#include "screens/menu/BottomMenu.h"
#include "screens/menu/MenuView.h"
#include "screens/progress/BasicFishPanel.h"
#include "screens/progress/FishesScreen.h"
#include "screens/rewards/MissionButton.h"
#include "screens/tutorial/MissionsTutorialController.h"
#include "screens/tutorial/StoryText.h"
#include "screens/tutorial/TutorialView.h"
#include "support/HeadlessGame.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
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

    /// From the terms to the end of the upgrade tutorial, as a player taps.
    void PlayTheOpening()
    {
        AcceptTerms();
        ReadStory(2);
        Run(1.0);
        ASSERT_EQ(TapFloor(BuyButton()), EClickResult::Clicked);
        Run(2.0);
        ASSERT_EQ(TapFloor(OpenedPart("Tank")), EClickResult::Clicked);
        for (int i = 0; i < 30 && !Generators()->PurchaseCurrency()->CanAfford(FirstTank().UpgradeCost()); i++)
        {
            Run(1.2);
            TapFloor(OpenedPart("Tank"));
        }
        Run(1.0);
        ASSERT_EQ(TapFloor(OpenedPart("UpgradeButton")), EClickResult::Clicked);
        Run(0.5);
        ReadStory(1);
        Run(1.0);
        ASSERT_EQ(TutorialFile("UpgradeGeneratorTutorial"), (Bytes{0x91, 0xc3}));
    }

    static EClickResult Tap(const Platform::GameObject* node)
    {
        return node != nullptr ? UiTestHooks::Click(UiTestHooks::PathOf(*node)) : EClickResult::NotFound;
    }

    /// A tap through the input, for buttons that answer no click result of their own.
    bool RealTap(const Platform::GameObject* node) const
    {
        return node != nullptr && Testing::HeadlessGame::Tap(*host, UiTestHooks::PathOf(*node));
    }

    static Engagement::Missions::MissionsController& Missions()
    {
        return *dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("Missions"))
                    ->Controller();
    }

    static Screens::Tutorial::MissionsTutorialController* MissionsTutorial()
    {
        return Platform::Engine::Current().FindObjectOfType<Screens::Tutorial::MissionsTutorialController>();
    }

    /// The button the missions tutorial points at, when it is lifted out of the dimmer.
    static Platform::GameObject* HintedButton()
    {
        Screens::Rewards::MissionButton* button =
            MissionsTutorial() != nullptr ? MissionsTutorial()->CurrentMissionButton() : nullptr;
        TutorialView* view = TutorialView::Current();
        if (button == nullptr || view == nullptr || !view->IsLifted(*button->GetGameObject().GetTransform().AsRect()))
        {
            return nullptr;
        }
        return &button->GetGameObject();
    }

    static Platform::GameObject* MenuButton()
    {
        return &Screens::Menu::MenuView::Current()->GameButton()->GetGameObject();
    }

    static Economy::Prestige::PrestigeController& Prestige()
    {
        return *dynamic_cast<Economy::Prestige::PrestigeModule*>(Framework::ModulesManager::Get("Prestige"))
                    ->Controller();
    }

    /// Where the map tab is built (inside the menu), or null.
    static Platform::GameObject* MapPart(std::string_view name)
    {
        Game::ScreenView* map = Game::ScreenView::Find("Map");
        Game::ScreenBehaviour* screen = map != nullptr ? map->ScreenInstance() : nullptr;
        return screen != nullptr ? Screens::Tutorial::FindChildNamed(screen->GetGameObject(), name) : nullptr;
    }

    Testing::HeadlessGame game{false};
    std::unique_ptr<App::GameHost> host;
};

TEST_F(FirstSession, ANewPlayerIsLedFromTheFirstTankToTheMissions)
{
    Boot();
    const int32_t floorLayer = FirstFloor()->SortingLayerId();
    const int32_t panelLayer = FirstFloor()->CanvasSortingLayerId();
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
    // The first floor goes back to its own layers: its panel (name, income, upgrade button)
    // drawn over its tank again, not hidden behind it.
    EXPECT_EQ(FirstFloor()->SortingLayerId(), floorLayer);
    EXPECT_EQ(FirstFloor()->CanvasSortingLayerId(), panelLayer);
    ReadStory(1);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::GuidedChallenge_1_Show)
        << "the upgrade tutorial's end (15) lets the first challenge begin";
    EXPECT_EQ(TutorialFile("UpgradeGeneratorTutorial"), (Bytes{0x91, 0xc3}));
    EXPECT_EQ(view->StoryTextPanel(), nullptr) << "the overlay's pieces are gone";

    auto* missions = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("Missions"));
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->IsInitialized()) << "missions start once the flow is through the upgrade";
    // The first challenge's button is lifted out of the dimmer and pointed at.
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(Game::GameStateManager::IsTutorialActive());
    Testing::HeadlessGame::Quit(*host);
}

// A player short of the first tank's price gets a bag worth exactly that price, once.
// The keeper presents the coins, then the pearls, each counter lifted over the dimmer: a tap on
// the counter itself moves the story on as a tap on the dimmer does (the counters' shop links
// stay off).
TEST_F(FirstSession, ATapOnThePresentedCounterMovesTheStoryOn)
{
    Boot();
    AcceptTerms();
    ASSERT_EQ(Step(), EStep::PickCoins_Press);
    Run(4.0);
    ASSERT_TRUE(RealTap(UiTestHooks::Find("HUD/TopBar/Coins")));
    Run(0.5);
    EXPECT_EQ(Step(), EStep::SoftCurrencyPanel_Press);
    Run(4.0);
    ASSERT_TRUE(RealTap(UiTestHooks::Find("HUD/TopBar/Pearls")));
    Run(0.5);
    EXPECT_EQ(Step(), EStep::HardCurrencyPanel_Press);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty()) << "no shop opened";
}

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

// A new player from the terms to the first move of the tower: every later tutorial waits for
// its moment, lets only the tap it asks for through, takes its first-time steps in order and is
// never seen again once done, across a restart in the middle. Progress between the tutorials
// (challenges done, coins, the move made possible) is given by the test; what the tutorials ask
// for is tapped.
TEST_F(FirstSession, ANewPlayerIsLedThroughEveryTutorialToTheFirstMove)
{
    Boot();
    PlayTheOpening();
    TutorialView* view = TutorialView::Current();
    ASSERT_EQ(Step(), EStep::GuidedChallenge_1_Show);

    // The missions tutorial: three challenges explained, each pointed at while open and once done.
    const auto generator = [](int index) {
        return Generators()->Controller()->GetGenerator(index);
    };
    const std::vector<std::function<void()>> doChallenge = {
        [&]() { generator(1)->SetLevel(1); },
        [&]() { generator(0)->SetLevel(10); },
        [&]() { Generators()->PurchaseCurrency()->Add(1000.0); },
    };
    for (size_t i = 0; i < doChallenge.size(); i++)
    {
        SCOPED_TRACE("challenge " + std::to_string(i + 1));
        Run(1.5);
        ASSERT_NE(HintedButton(), nullptr) << "the start hint";
        EXPECT_TRUE(view->IsVisible());
        EXPECT_TRUE(Game::GameStateManager::IsTutorialActive());
        EXPECT_EQ(TapFloor(OpenedPart("Tank")), EClickResult::Blocked);
        ASSERT_EQ(Tap(HintedButton()), EClickResult::Clicked);
        Run(1.0);
        EXPECT_TRUE(Game::ScreenView::Find("MissionPopup")->IsVisible());
        EXPECT_FALSE(view->IsVisible()) << "the hint goes as the popup opens";
        ASSERT_EQ(UiTestHooks::Click("Screens/MissionView/Mission/Panel/Close"), EClickResult::Clicked);
        Run(1.0);
        doChallenge[i]();
        Run(1.0);
        ASSERT_NE(HintedButton(), nullptr) << "the end hint";
        ASSERT_EQ(Tap(HintedButton()), EClickResult::Clicked);
        Run(1.0);
        if (i == 0)
        {
            // Closed without taking the reward: the end hint comes back.
            ASSERT_EQ(UiTestHooks::Click("Screens/MissionView/Mission/Panel/Close"), EClickResult::Clicked);
            Run(1.0);
            ASSERT_NE(HintedButton(), nullptr) << "the end hint again";
            ASSERT_EQ(Tap(HintedButton()), EClickResult::Clicked);
            Run(1.0);
        }
        // The claim is a styled button, which answers no click result: a real tap.
        ASSERT_TRUE(Testing::HeadlessGame::Tap(*host, "Screens/MissionView/Mission/Panel/Claim"));
        Run(2.0);
    }
    EXPECT_EQ(Step(), EStep::GuidedChallenge_4_Show);
    EXPECT_TRUE(view->IsVisible()) << "the end story";
    ReadStory(1);
    Run(1.0);
    EXPECT_EQ(TutorialFile("MissionsTutorial"), (Bytes{0x91, 0xc3}));
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(Game::GameStateManager::IsTutorialActive());
    EXPECT_FALSE(view->IsCameraLocked());

    // Killed here, the player comes back to no missions hint; the fishes and map tabs are off.
    Run(2.0);
    host.reset();
    Boot();
    Run(4.0);
    EXPECT_EQ(Step(), EStep::GuidedChallenge_4_Show);
    view = TutorialView::Current();
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(HintedButton(), nullptr);
    EXPECT_FALSE(Screens::Menu::MenuView::Current()->TabEnabled("Fishes"));
    EXPECT_FALSE(Screens::Menu::MenuView::Current()->TabEnabled("Map"));

    // The last challenges, claimed from their popups without the tutorial.
    const std::vector<std::function<void()>> lastChallenges = {
        [&]() {
            Generators()->PurchaseCurrency()->Add(1e6);
            for (int level = 0; level < 15; level++)
            {
                (void)generator(1)->Upgrade();
            }
        },
        [&]() { generator(2)->SetLevel(1); },
        [&]() { generator(1)->SetLevel(10); },
    };
    for (const auto& challenge : lastChallenges)
    {
        challenge();
        Run(1.0);
        Engagement::Missions::Mission* mission = Missions().CurrentMissions().front().get();
        ASSERT_TRUE(mission->Completed());
        (void)Missions().TakeMissionReward(*mission);
        Run(1.0);
    }
    ASSERT_GE(Step(), EStep::GuidedChallenge_6_Claimed);

    // The general-improvements tutorial: the Menu button, the story in the fishes tab, one fish.
    Generators()->PurchaseCurrency()->Add(1e7);
    Run(2.0);
    EXPECT_EQ(Step(), EStep::ImprovesTutorial_Show);
    ASSERT_TRUE(view->IsLifted(*MenuButton()->GetTransform().AsRect()));
    EXPECT_EQ(TapFloor(OpenedPart("Tank")), EClickResult::Blocked);
    ASSERT_EQ(Tap(MenuButton()), EClickResult::Clicked);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::ImprovesButton_Press);
    EXPECT_EQ(Screens::Menu::MenuView::Current()->Screen()->CurrentTab(), "Fishes");
    EXPECT_TRUE(Screens::Menu::MenuView::Current()->CloseLocked());
    auto* fishes = Game::ScreenView::Find("Fishes")->ScreenAs<Screens::Progress::FishesScreen>();
    ASSERT_NE(fishes, nullptr);
    ReadStory(1);
    Screens::Progress::BasicFishPanel* first = fishes->GetImprovePanelAt(0);
    Screens::Progress::BasicFishPanel* second = fishes->GetImprovePanelAt(1);
    ASSERT_NE(second, nullptr);
    ReadStory(1);
    EXPECT_EQ(Step(), EStep::IntroduceImproves_Press);
    EXPECT_TRUE(view->IsLifted(*first->GetGameObject().GetTransform().AsRect()));
    ASSERT_TRUE(RealTap(&second->PurchaseButton()->GetGameObject()));
    Run(1.0);
    EXPECT_EQ(Step(), EStep::IntroduceImproves_Press) << "only the first fish is lifted out of the dimmer";
    ASSERT_TRUE(RealTap(&first->PurchaseButton()->GetGameObject()));
    Run(1.0);
    EXPECT_EQ(Step(), EStep::PurchaseImprove_Press);
    EXPECT_EQ(TutorialFile("GeneralImprovementsTutorial"), (Bytes{0x91, 0xc3}));
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(Screens::Menu::MenuView::Current()->CloseLocked());
    EXPECT_TRUE(Screens::Menu::MenuView::Current()->TabEnabled("Fishes"));
    ASSERT_EQ(UiTestHooks::Click("GameMenu/MenuView/Menu/Panel/Close"), EClickResult::Clicked);
    Run(1.0);
    EXPECT_FALSE(Platform::Engine::Current().FindObjectOfType<Game::GeneratorsView>() == nullptr);
    EXPECT_FALSE(Game::CameraLock::IsLocked()) << "the tower moves again";

    // The prestige tutorial, once the tower can move.
    Prestige().SetCurrentExchangeCurrency(Prestige().MinExchangeCurrencyNeeded() * 2.0);
    Run(2.0);
    EXPECT_EQ(Step(), EStep::PrestigeTutorial_Show);
    ASSERT_EQ(Tap(MenuButton()), EClickResult::Clicked);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::PrestigeButton_Press);
    EXPECT_EQ(Screens::Menu::MenuView::Current()->Screen()->CurrentTab(), "Map");
    ReadStory(1);
    EXPECT_EQ(Step(), EStep::IntroducePrestige_Press);
    EXPECT_FALSE(view->IsVisible()) << "the second line is read over the map";
    Run(4.0);
    ASSERT_EQ(UiTestHooks::Click("Tutorials/TutorialFront/StoryTextPanel"), EClickResult::Clicked);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::IntroduceMap_Press);
    EXPECT_EQ(MapPart("ShellsRow"), nullptr) << "the shells are lifted out of the map";
    {
        const auto presented = UiTestHooks::ReadNode(*UiTestHooks::Find("Tutorials/TutorialFront/ShellsRow"));
        EXPECT_GT(presented.rect.w, 1000.0f) << "the shells are presented bigger";
        EXPECT_GE(presented.rect.x, 0.0f) << "as far as they fit the screen";
        EXPECT_LE(presented.rect.x + presented.rect.w, 1080.0f);
        EXPECT_NEAR(presented.rect.x + presented.rect.w * 0.5f, 540.0f, 60.0f) << "in the middle";
        EXPECT_GT(presented.rect.y, 400.0f) << "below the top bar";
    }
    ReadStory(1);
    EXPECT_EQ(Step(), EStep::IntroducePrestigeCurrency_Press);
    ReadStory(1);
    EXPECT_EQ(Step(), EStep::IntroducePrestigeBonus_Press);
    Run(1.0);
    EXPECT_NE(MapPart("ShellsRow"), nullptr) << "back in the map";
    EXPECT_FALSE(Screens::Menu::MenuView::Current()->TabEnabled("Shop")) << "no way off the map before the move";
    ASSERT_EQ(Tap(MapPart("PrestigeButton")), EClickResult::Clicked);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::OpenFranchise_Press);
    // The back key changes nothing while the tutorial has a screen open.
    Platform::Engine::Current().FindObjectOfType<Game::BackKey>()->Press();
    Run(0.5);
    EXPECT_TRUE(Game::ScreenView::Find("PrestigeConfirmation")->IsVisible());
    ASSERT_EQ(
        UiTestHooks::Click("Screens/PrestigeConfirmationView/PrestigeConfirmation/Panel/Confirm"),
        EClickResult::Clicked);
    ASSERT_TRUE(Testing::HeadlessGame::WaitUntilLoaded(*host, true)) << "the move reloads the scene";
    EXPECT_EQ(Step(), EStep::ConfirmOpenFranchise_Press);
    EXPECT_EQ(TutorialFile("PrestigeTutorial"), (Bytes{0x91, 0xc3}));
    Run(5.0);
    EXPECT_TRUE(Screens::Menu::MenuView::Current()->TabEnabled("Map"));
    EXPECT_TRUE(Screens::Menu::MenuView::Current()->TabEnabled("Shop"));
    EXPECT_FALSE(Game::GameStateManager::IsTutorialActive());

    // What waits for the end of the first-time flow comes: the time-jump offer, a minute on.
    Game::ViewManager::HideAll();
    Run(70.0);
    EXPECT_TRUE(UiTestHooks::Read("HUD/LinksSidePanel/TimeJumpLink")->active);
    Game::ViewManager::HideAll();
    Run(1.0);
    Platform::Engine::Current().FindObjectOfType<Game::BackKey>()->Press();
    Run(1.0);
    EXPECT_TRUE(Game::ScreenView::Find("ExitConfirmation")->IsVisible()) << "no tutorial: the back key asks to quit";
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
