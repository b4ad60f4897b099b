/*
 * Plays the shipped content through a purchase, a quit and a second boot, and checks that window
 * and factors come back the same. The first game buys in bulk until nothing fits, records its
 * state and shuts down; the second must rebuild that state from the save file. Modules are looked
 * up by name in the global manager, so the helpers work only while a booted host is alive.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "framework/modules/ModulesManager.h"
#include "support/HeadlessGame.h"

#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using Economy::Improvements::GeneralImprovementsModule;

namespace {

/// The game's own content: the improvements module of the main scene on the real tower.
class GeneralImprovementsHeadless : public testing::Test, protected Testing::HeadlessGame
{
protected:
    // The cast result is dereferenced unchecked, so the module has to be registered under this
    // name with this type before the call.
    static GeneralImprovementsModule& Improvements()
    {
        return *dynamic_cast<GeneralImprovementsModule*>(Framework::ModulesManager::Get("GeneralImprovements"));
    }

    static std::vector<double> FloorFactors()
    {
        std::vector<double> factors;
        for (const auto& floor : Improvements().Tower()->Generators())
        {
            factors.push_back(floor->PowerMultiplier());
        }
        return factors;
    }
};

TEST_F(GeneralImprovementsHeadless, BoughtImprovementsMultiplyTheTowerAgainAfterTheGameIsRestarted)
{
    // Declared outside the block so that they outlive the first host, which is destroyed before
    // the second boot.
    std::vector<int32_t> window;
    std::vector<double> factors;
    {
        auto host = Boot();
        GeneralImprovementsModule& improvements = Improvements();
        ASSERT_NE(improvements.Controller(), nullptr);
        EXPECT_EQ(improvements.Controller()->CurrentImprovements().size(), 11u);
        EXPECT_EQ(improvements.Controller()->GetTotalImprovesPurchased(), 0);
        Economy::CurrencyController& coins = *improvements.PurchaseCurrency();
        coins.Set(1e7);
        // One bulk purchase walks one window; the improve-all button is pressed until nothing fits.
        int count = 0;
        int bought = 0;
        double paid = 0.0;
        do
        {
            // The balance is read again on each pass because the previous purchase lowered it; a
            // stale value would offer money already spent.
            paid += improvements.Controller()->PurchaseAllAffordableImprovements(coins.FrameCurrencyValue(), count);
            bought += count;
        } while (count > 0);
        EXPECT_GT(bought, 11) << "ten million coins buy more than a window of the first improvements";
        EXPECT_EQ(improvements.Controller()->GetTotalImprovesPurchased(), bought);
        EXPECT_DOUBLE_EQ(coins.FrameCurrencyValue(), 1e7 - paid);
        window = improvements.Controller()->CurrentGlobalIndexes();
        factors = FloorFactors();
        EXPECT_EQ(factors, improvements.Controller()->PowerMultipliers());
        EXPECT_GE(factors.front(), 4.0) << "the first floor was improved at least twice";
        // Quit is followed by one step so that the shutdown runs while the host still exists; the
        // save file is expected right after the block.
        host->GetEngine().GetApplication().Quit();
        host->Step();
    }
    ASSERT_TRUE(std::filesystem::exists(DataDir() / "GeneralImprovements_2.gd"));
    auto host = Boot();
    EXPECT_EQ(Improvements().Controller()->CurrentGlobalIndexes(), window);
    // The factors are not in the save, so equality here means that they were recomputed from the
    // window alone.
    EXPECT_EQ(Improvements().Controller()->PowerMultipliers(), factors);
    EXPECT_EQ(FloorFactors(), factors);
}

} // namespace
