#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "screens/menu/MenuView.h"
#include "screens/progress/FishesView.h"
#include "screens/progress/MapView.h"
#include "screens/tutorial/TutorialView.h"
#include "support/HeadlessGame.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::FtueStateController;
using Screens::Tutorial::TutorialView;
using EStep = FtueStateController::EFirstTimeFlowStep;
using Bytes = std::vector<uint8_t>;

/// A player who accepted the terms and finished every tutorial but the one under test, whose
/// file says "not done" (0x91 0xC2). The first-time flow is moved on by the test.
class LaterTutorials : public ::testing::Test
{
protected:
    void Boot(const std::string& unfinished)
    {
        Testing::HeadlessGame::AcceptTermsOfUse(game.DataDir());
        const std::filesystem::path file = game.DataDir() / (unfinished + "_2.gd");
        if (!std::filesystem::exists(file))
        {
            std::ofstream out(file, std::ios::binary);
            out.write("\x91\xc2", 2);
        }
        Testing::HeadlessGame::LeaveTutorialsFinished(game.DataDir());
        host.reset();
        host = game.Boot();
        Run(2.0);
    }

    void Run(double seconds) { host->RunFor(seconds); }

    static EStep Step() { return FtueStateController::CurrentFirstTimeFlowStep(); }

    /// Takes every step up to `step`, as the earlier tutorials and challenges would.
    static void AdvanceTo(EStep step)
    {
        auto* state = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
        ASSERT_NE(state, nullptr);
        while (Step() < step)
        {
            const EStep before = Step();
            state->FtueState()->RegisterFirstTimeFlowStep(static_cast<EStep>(static_cast<int>(before) + 1));
            ASSERT_NE(Step(), before);
        }
    }

    std::optional<Bytes> TutorialFile(const std::string& key) const
    {
        std::ifstream in(game.DataDir() / (key + "_2.gd"), std::ios::binary);
        if (!in)
        {
            return std::nullopt;
        }
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static Economy::CurrencyController& Coins()
    {
        return *dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"))
                    ->PurchaseCurrency();
    }

    /// Coins earned as the game pays them: into the currency and onto its HUD counter.
    static void Earn(double amount)
    {
        Coins().Add(amount);
        Game::CurrencyView::Of(&Coins())->Add(amount);
    }

    static Economy::Prestige::PrestigeController& Prestige()
    {
        return *dynamic_cast<Economy::Prestige::PrestigeModule*>(Framework::ModulesManager::Get("Prestige"))
                    ->Controller();
    }

    static Screens::Menu::MenuView& Menu() { return *Screens::Menu::MenuView::Current(); }

    bool MenuButtonLifted() const { return TutorialView::Current()->IsLifted(*Menu().GameButton()->AsRect()); }

    Testing::HeadlessGame game{false};
    std::unique_ptr<App::GameHost> host;
};

// The fishes tab is off until the tutorial begins; a screen open when the money comes holds the
// tutorial back, and once it closes the money is looked at again.
TEST_F(LaterTutorials, TheImprovementsTutorialWaitsForAFreeScreenThenForTheMoneyAgain)
{
    Boot("GeneralImprovementsTutorial");
    EXPECT_FALSE(Menu().TabEnabled("Fishes"));
    EXPECT_FALSE(Screens::Progress::FishesView::Current()->Enabled()) << "nothing to buy in the tab meanwhile";
    EXPECT_TRUE(Menu().TabEnabled("Map"));

    Earn(1e6);
    Game::ScreenView::Find("ExitConfirmation")->Show();
    Run(1.0);
    AdvanceTo(EStep::GuidedChallenge_6_Claimed);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::GuidedChallenge_6_Claimed) << "a screen is open";
    EXPECT_FALSE(MenuButtonLifted());

    Coins().Set(0.0);
    Game::ScreenView::Find("ExitConfirmation")->Hide();
    Run(1.0);
    EXPECT_EQ(Step(), EStep::GuidedChallenge_6_Claimed) << "the coins went meanwhile";

    Earn(1e6);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::ImprovesTutorial_Show);
    EXPECT_TRUE(MenuButtonLifted());
    EXPECT_TRUE(Menu().TabEnabled("Fishes"));
    EXPECT_EQ(Menu().LastTab(), "Fishes") << "the Menu button opens on the fishes";
    Testing::HeadlessGame::Quit(*host);
}

// A player who has moved the tower before keeps the map from the start, and the tutorial is
// done at once when the flow reaches it, without a step.
TEST_F(LaterTutorials, ThePrestigeTutorialIsDoneAtOnceForAPlayerWhoHasMovedBefore)
{
    Boot("PrestigeTutorial");
    EXPECT_FALSE(Menu().TabEnabled("Map"));
    EXPECT_FALSE(Screens::Progress::MapView::Current()->Enabled());
    Prestige().SetCurrentExchangeCurrency(Prestige().MinExchangeCurrencyNeeded() * 2.0);
    ASSERT_EQ(Prestige().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    host.reset();

    Boot("PrestigeTutorial");
    ASSERT_GT(Prestige().PrestigesCount(), 0);
    EXPECT_TRUE(Menu().TabEnabled("Map"));
    EXPECT_TRUE(Screens::Progress::MapView::Current()->Enabled());
    AdvanceTo(EStep::PurchaseImprove_Press);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::PurchaseImprove_Press) << "no step of its own";
    EXPECT_EQ(TutorialFile("PrestigeTutorial"), (Bytes{0x91, 0xc3}));
    EXPECT_FALSE(TutorialView::Current()->IsVisible());
    Testing::HeadlessGame::Quit(*host);
}

// Until the tower can move, the prestige tutorial only waits.
TEST_F(LaterTutorials, ThePrestigeTutorialWaitsUntilTheTowerCanMove)
{
    Boot("PrestigeTutorial");
    AdvanceTo(EStep::PurchaseImprove_Press);
    Run(2.0);
    EXPECT_EQ(Step(), EStep::PurchaseImprove_Press);
    EXPECT_FALSE(TutorialView::Current()->IsVisible());
    Prestige().SetCurrentExchangeCurrency(Prestige().MinExchangeCurrencyNeeded() * 2.0);
    Run(1.0);
    EXPECT_EQ(Step(), EStep::PrestigeTutorial_Show);
    EXPECT_TRUE(MenuButtonLifted());
    EXPECT_TRUE(Menu().TabEnabled("Map"));
    EXPECT_FALSE(Screens::Progress::MapView::Current()->Enabled()) << "the notice's way in stays shut";
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
