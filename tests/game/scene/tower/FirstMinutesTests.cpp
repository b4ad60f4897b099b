#include "TowerFixture.h"
#include "economy/expansions/GeneratorsExpansionsSaveData.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/LevelsUpgrade.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/ui/UiTestHooks.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;

/// A new player's first minutes, played only through the interface: every action is a press and
/// a release at the centre of a node, injected where the window's mouse events arrive.
class FirstMinutes : public Testing::TowerFixture
{
protected:
    static constexpr const char* kGuppies = "Floor0_Guppies";
    static constexpr const char* kGoldfish = "Floor1_Goldfish";

    static std::string Node(const char* floor, const char* path) { return std::string(floor) + "/" + path; }

    /// A milestone purchase is confirmed in the tank-level popup, which closes as it buys.
    void ConfirmMilestone(bool milestone)
    {
        if (!milestone)
        {
            return;
        }
        Advance(0.5);
        ASSERT_TRUE(ClickAt("Screens/TankLevelView/TankLevel/Panel/Confirm"));
        Advance(0.5);
    }

    /// Taps the tank once a second until the coins reach `coins` (at most `seconds`).
    void CollectUntil(double coins, double seconds)
    {
        for (double t = 0.0; t < seconds && Coins() < coins; t += 1.0)
        {
            Advance(1.0);
            ClickAt(Node(kGuppies, "OpenedPanel/Tank"));
        }
        Advance(0.1);
    }
};

TEST_F(FirstMinutes, BuyCollectUpgradeWithEachModeAndOpenTheSecondFloor)
{
    // Let the intro glide bring the bottom floors into view.
    Advance(2.0);
    ASSERT_TRUE(UiTestHooks::Read(Node(kGuppies, "ClosedPanel/BuyButton")));

    // Buy the first tank with the ten starting coins.
    ASSERT_TRUE(ClickAt(Node(kGuppies, "ClosedPanel/BuyButton")));
    EXPECT_EQ(Generator(0).Level(), 1u);
    ASSERT_TRUE(WaitForPanel(0));
    Advance(0.5);
    EXPECT_FALSE(Floor(0).CurtainHolder()->GetGameObject().ActiveSelf()) << "the curtain has opened";

    // Collect by tapping the tank: a batch waits after one cycle.
    Advance(1.1);
    const double before = Coins();
    ASSERT_GT(Generator(0).CurrencyStored(), 0.0);
    ASSERT_TRUE(ClickAt(Node(kGuppies, "OpenedPanel/Tank")));
    Advance(0.1);
    EXPECT_GT(Coins(), before);
    EXPECT_DOUBLE_EQ(Generator(0).CurrencyStored(), 0.0);

    // A drag that starts on the tank moves the tower and collects nothing.
    Advance(1.1);
    {
        const auto tank = UiTestHooks::Read(Node(kGuppies, "OpenedPanel/Tank"));
        ASSERT_TRUE(tank);
        const double stored = Generator(0).CurrencyStored();
        ASSERT_GT(stored, 0.0);
        auto& input = _host->GetEngine().GetInput();
        Platform::Vector2 at{tank->rect.x + tank->rect.w * 0.5f, tank->rect.y + tank->rect.h * 0.5f};
        input.InjectPointerDown(0, at);
        _host->Step();
        for (int i = 0; i < 12; i++)
        {
            at.y -= 25.0f;
            input.InjectPointerMove(0, at);
            _host->Step();
        }
        input.InjectPointerUp(0, at);
        _host->Step();
        EXPECT_DOUBLE_EQ(Generator(0).CurrencyStored(), stored);
        Advance(2.0);
    }

    // Upgrade by one level.
    CollectUntil(Generator(0).UpgradeCost(), 60.0);
    const uint32_t level = Generator(0).Level();
    ASSERT_TRUE(ClickAt(Node(kGuppies, "OpenedPanel/UpgradeButton")));
    EXPECT_EQ(Generator(0).Level(), level + 1);

    // Ten levels a tap.
    ASSERT_TRUE(ClickAt("TowerHud/LevelsToggle"));
    EXPECT_EQ(UiTestHooks::Read("TowerHud/LevelsToggle/LevelsToggleText")->text, "x10");
    EXPECT_EQ(Generator(0).NextUpgradeLevels(), 10u);
    CollectUntil(Generator(0).UpgradeCost(), 240.0);
    ASSERT_GE(Coins(), Generator(0).UpgradeCost());
    const uint32_t beforeTen = Generator(0).Level();
    const bool milestone =
        Generator(0).NextLevelPowerMultiplier() != 1.0 || Generator(0).NextLevelRateMultiplier() != 1.0f;
    ASSERT_TRUE(ClickAt(Node(kGuppies, milestone ? "OpenedPanel/BoostButton" : "OpenedPanel/UpgradeButton")));
    ConfirmMilestone(milestone);
    EXPECT_EQ(Generator(0).Level(), beforeTen + 10);

    // Up to the next milestone, then as many as the coins buy.
    ASSERT_TRUE(ClickAt("TowerHud/LevelsToggle"));
    EXPECT_EQ(UiTestHooks::Read("TowerHud/LevelsToggle/LevelsToggleText")->text, "Next");
    ASSERT_TRUE(ClickAt("TowerHud/LevelsToggle"));
    EXPECT_EQ(UiTestHooks::Read("TowerHud/LevelsToggle/LevelsToggleText")->text, "Max");
    CollectUntil(Generator(0).UpgradeCost() * 2.0, 120.0);
    const uint32_t maxLevels = Generator(0).NextUpgradeLevels();
    EXPECT_GE(maxLevels, 1u);
    const uint32_t beforeMax = Generator(0).Level();
    const bool maxMilestone =
        Generator(0).NextLevelPowerMultiplier() != 1.0 || Generator(0).NextLevelRateMultiplier() != 1.0f;
    ASSERT_TRUE(ClickAt(Node(kGuppies, maxMilestone ? "OpenedPanel/BoostButton" : "OpenedPanel/UpgradeButton")));
    ConfirmMilestone(maxMilestone);
    EXPECT_EQ(Generator(0).Level(), beforeMax + maxLevels);
    // Back to one level a tap.
    ASSERT_TRUE(ClickAt("TowerHud/LevelsToggle"));
    EXPECT_EQ(UiTestHooks::Read("TowerHud/LevelsToggle/LevelsToggleText")->text, "x1");

    // Open the second floor.
    CollectUntil(Generator(1).UpgradeCost(), 240.0);
    ASSERT_TRUE(ClickAt(Node(kGoldfish, "ClosedPanel/BuyButton")));
    EXPECT_EQ(Generator(1).Level(), 1u);
    const uint32_t guppies = Generator(0).Level();
    Advance(0.5);

    // Closing the window saves; the files hold the tower as played.
    Quit(*_host);
    Framework::MsgPackPersistenceProvider provider;
    const auto tower = provider.LoadData<Economy::Generators::GeneratorsSaveData>(DataDir() / "Generators_2.gd");
    ASSERT_TRUE(tower.List().has_value());
    ASSERT_GE(tower.List()->size(), 3u);
    EXPECT_EQ((*tower.List())[0]._level, guppies);
    EXPECT_EQ((*tower.List())[1]._level, 1u);
    EXPECT_EQ((*tower.List())[2]._level, 0u);
    const auto expansions =
        provider.LoadData<Economy::Expansions::GeneratorsExpansionsSaveData>(DataDir() / "GeneratorsExpansions_2.gd");
    ASSERT_NE(expansions.EntryAt(1), nullptr) << "the floor bought in this session is saved opened";
    EXPECT_EQ(expansions.EntryAt(1)->_currentExpansionIndex, 0);
    EXPECT_TRUE(expansions.EntryAt(2) == nullptr || expansions.EntryAt(2)->_currentExpansionIndex < 0);
    _host.reset();
}

TEST_F(FirstMinutes, ComingBackPaysWhatTheTankMadeMeanwhileOnTheCounter)
{
    Advance(2.0);
    ASSERT_TRUE(ClickAt(Node(kGuppies, "ClosedPanel/BuyButton")));
    ASSERT_EQ(Generator(0).Level(), 1u);
    // A floor earns while the game is closed once it collects by itself (from level 10).
    Generator(0).SetLevel(10);
    Advance(1.5);
    ASSERT_TRUE(Generator(0).AutoCollect());
    const double left = Coins();
    Quit(*_host);
    _host.reset();

    Wall().Advance(600.0);
    _host = Boot();
    ASSERT_TRUE(_host);
    _view = nullptr;
    for (int i = 0; i < 600 && (_view == nullptr || !_view->IsInitialized()); i++)
    {
        _view = _host->GetEngine().FindObjectOfType<Game::GeneratorsView>();
        _host->Step();
    }
    ASSERT_NE(_view, nullptr);
    ASSERT_TRUE(WaitForPanel(0));
    EXPECT_NE(Opened(0), nullptr) << "the bought floor comes back opened";
    Advance(0.5);
    EXPECT_GT(Coins(), left + 1000.0) << "ten minutes of the tank's income";
    const auto counter = UiTestHooks::Read("HUD/TopBar/Coins/CoinsValue");
    ASSERT_TRUE(counter);
    EXPECT_NE(counter->text, "0");
}

} // namespace
