/*
 * Checks the action that resets the purchased improvements, built from its JSON record as a
 * prestige would do it. The action finds the module by name, and its controller clears the
 * sequence in memory and on disk. The sequence stays empty until the scene is set up again.
 * Running it on a module that is cleared or null must fail without touching what was bought.
 */
#include "economy/improvements/GeneralImprovementsActions.h"
#include "economy/improvements/ImprovementsFixture.h"
#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <memory>
#include <span>
#include <string>

#include <gtest/gtest.h>

using Economy::Improvements::RestartGeneralImprovementsAction;

namespace {

constexpr std::string_view kTypeName =
    "com.Orvanta.VantrelFramework.Generators.GeneralImprovements.RestartGeneralImprovementsActionConfig";

/// The restart as prestige holds it among its reset actions: built from its record.
std::unique_ptr<Framework::IAction> RestartFromRecord()
{
    std::string error;
    auto document = Platform::JsonDocument::Parse(
        R"({"type": ")" + std::string(kTypeName)
            + R"(", "data": {"generalImprovementsModule": "GeneralImprovements"}})",
        error);
    EXPECT_TRUE(document.has_value()) << error;
    return Framework::ConfigRecords::ReadAction(document->Root("action"));
}

TEST(RestartGeneralImprovementsAction, APrestigeResetsTheSequenceAndTheNextSetUpStartsAgain)
{
    Testing::ImprovementsFixture f;
    f.priceEquation = Testing::ImprovementsFixture::List({1});
    f.Start();
    f.SetCoins(100.0);
    auto action = RestartFromRecord();
    ASSERT_NE(action, nullptr);
    auto config = action->GetConfig();
    Platform::FieldWriter written;
    config->Write(written);
    // Write gives just the data part; the type name is not included.
    EXPECT_EQ(written.Dump(), R"({"generalImprovementsModule":"GeneralImprovements"})");

    int count = 0;
    // At a price of 1 each, a budget of 5 buys exactly five improvements.
    f.Improvements().PurchaseAllAffordableImprovements(5.0, count);
    ASSERT_EQ(count, 5);
    // The purchases need a step to reach the file; the reset further down is on disk without one.
    f.t.Step();
    ASSERT_EQ(f.ReadSave()->front(), 5);

    auto controller = action->GetController();
    ASSERT_TRUE(controller->Execute(std::span<const double>()));
    EXPECT_FALSE(f.Improvements().HasWindow());
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 0);
    EXPECT_EQ(f.ReadSave(), std::nullopt) << "the reset is on disk before the scene reloads";
    EXPECT_FALSE(f.improvements->Persistence()->HasData());
    // With no window there is nothing to offer, so the same call that bought five now spends and
    // counts 0.
    EXPECT_DOUBLE_EQ(f.Improvements().PurchaseAllAffordableImprovements(5.0, count), 0.0);
    EXPECT_EQ(count, 0);

    // The prestige reloads the scene: the tower is rebuilt and nothing is restored.
    f.Restart();
    EXPECT_EQ(f.Window(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(f.Improvements().PowerMultipliers(), std::vector<double>(3, 1.0));
    EXPECT_EQ(f.FloorFactors(), std::vector<double>(3, 1.0));
}

TEST(RestartGeneralImprovementsAction, DoesNothingBeforeTheModuleIsInitialised)
{
    Testing::ImprovementsFixture f;
    f.Start();
    f.SetCoins(100.0);
    ASSERT_EQ(f.Improvements().PurchaseImprovement(f.Entry(0)), Economy::EPurchaseResult::Bought);
    // Puts the module back to its state before initialisation, while the purchase is kept for the
    // next set-up.
    f.improvements->Clear();
    auto action = RestartFromRecord();
    EXPECT_FALSE(action->GetController()->Execute(std::span<const double>()));
    f.SetUpAndInit({f.improvements});
    // The purchase comes back, so the refused restart has left the progress alone.
    EXPECT_EQ(f.Improvements().GetTotalImprovesPurchased(), 1);

    RestartGeneralImprovementsAction orphan(nullptr);
    EXPECT_FALSE(orphan.GetController()->Execute(std::span<const double>()));
}

} // namespace
