#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "support/HeadlessGame.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using Economy::Generators::GeneratorsModule;

namespace {

/// The game on the shipped assets: the tower as a new player finds it.
class GeneratorsHeadless : public testing::Test, protected Testing::HeadlessGame
{
protected:
    static GeneratorsModule& Tower()
    {
        return *dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    }

    static Economy::CurrencyController& Coins() { return *Tower().Settings().CollectCurrency(); }
};

TEST_F(GeneratorsHeadless, AnHourAloneOwnsTheStartingStateAndLeavesBothSaveFiles)
{
    auto host = Boot();
    host->RunFor(3600.0);
    EXPECT_GE(host->GetEngine().GetTime().RealtimeSinceStartup(), 3600.0);
    GeneratorsModule& tower = Tower();
    ASSERT_NE(tower.Controller(), nullptr);
    ASSERT_GE(tower.Controller()->Generators().size(), 10u);
    for (const auto& floor : tower.Controller()->Generators())
    {
        EXPECT_EQ(floor->Level(), 0u) << floor->Model().Key();
    }
    EXPECT_EQ(Coins().Value(), 10.0);
    EXPECT_EQ(tower.Controller()->GetGenerator(0)->UpgradeCost(), 10.0) << "the starting coins buy the first floor";
    Quit(*host);
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "Generators_2.gd"));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "Economy_2.gd"));
}

TEST_F(GeneratorsHeadless, ASecondRunLaterGrowsTheCoinsByTheCappedOfflineIncome)
{
    double coinsAtQuit = 0.0;
    float maxOffline = 0.0f;
    {
        auto host = Boot();
        // Ten levels of the first floor hire its auto-collect.
        Coins().Set(1e6);
        auto& guppies = *Tower().Controller()->GetGenerator(0);
        ASSERT_TRUE(guppies.Upgrade());
        guppies.SetNextUpgradeLevels(9);
        ASSERT_TRUE(guppies.Upgrade());
        ASSERT_NE(guppies.Model().AutoCollectCondition(), nullptr);
        ASSERT_EQ(guppies.Level(), 10u);
        ASSERT_TRUE(guppies.AutoCollect());
        host->RunFor(2.0);
        maxOffline = Tower().Settings().MaxOfflineTime();
        Quit(*host);
        coinsAtQuit = Coins().Value();
    }
    std::ifstream file(DataDir() / "Generators_2.gd", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Economy::Generators::GeneratorsSaveData saved;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), saved));
    ASSERT_EQ((*saved._list)[0]._level, 10u);
    const double countdown = (*saved._list)[0]._nextGenerationTimeLeft;

    Wall().Advance(3.0 * maxOffline);
    auto host = Boot();
    // Level 10 pays (1 + 10) × 2 every second: the first batch when the saved countdown runs
    // out, then one a second up to the cap.
    const double batches = std::floor((maxOffline - countdown) / 1.0) + 1.0;
    EXPECT_NEAR(Coins().FrameCurrencyValue() - coinsAtQuit, batches * 22.0, 2 * 22.0);
    EXPECT_GT(batches, 7000.0);
}

} // namespace
