/*
 * Checks the mission condition that waits for a number of purchased improvements, for one floor or
 * for any. Conditions are built from JSON records or directly, and each hands out controllers that
 * follow the module's purchases and hold the progress. A controller counts between Start and Stop,
 * raises one progress event per matching improvement and completes once. Most tests make
 * improvements free, so the number of purchases depends on the calls alone.
 */
#include "economy/currencies/TermsTable.h"
#include "economy/improvements/GeneralImprovementsConditions.h"
#include "economy/improvements/ImprovementsFixture.h"
#include "framework/config/ConfigRecords.h"
#include "framework/equations/SimpleValueEquation.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

using Economy::Improvements::GeneralImprovementPurchaseCondition;
using Economy::Improvements::GeneralImprovementPurchaseConditionConfig;

namespace {

constexpr std::string_view kTypeName =
    "com.Orvanta.VantrelFramework.Generators.GeneralImprovements.GeneralImprovementPurchaseConditionConfig";

// An empty `generator` means any floor. The record names no total, so the condition counts from
// its start. The needed number is itself a nested equation record.
std::string Record(const std::string& generator, double needed)
{
    return R"({"type": ")" + std::string(kTypeName)
        + R"(", "data": {"generalImprovementsModule": "GeneralImprovements", "generator": ")" + generator
        + R"(", "upgradesNeededEquation": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig",
            "data": {"value": )"
        + Testing::ImprovementsFixture::Num(needed) + "}}}}";
}

// Gives null both for text that does not parse and for a record the reader refuses, so callers
// check the result first.
std::unique_ptr<Framework::ICondition> FromRecord(const std::string& json)
{
    std::string error;
    auto document = Platform::JsonDocument::Parse(json, error);
    EXPECT_TRUE(document.has_value()) << error;
    return document ? Framework::ConfigRecords::ReadCondition(document->Root("condition")) : nullptr;
}

/// Counts OnProgress and OnComplete of a started controller.
struct Watched
{
    // Subscribes before the test calls Start, so events raised during Start would be counted as
    // well. The callbacks hold this object's address, so it has to stay where it was made.
    explicit Watched(Framework::ICondition& condition)
        : controller(condition.GetController())
    {
        progressSubscription =
            controller->OnProgress().Subscribe([this](Framework::IConditionController&) { progress++; });
        completeSubscription =
            controller->OnComplete().Subscribe([this](Framework::IConditionController&) { completes++; });
    }

    std::unique_ptr<Framework::IConditionController> controller;
    int progress = 0;
    int completes = 0;
    // Declared after the controller, so the subscriptions are destroyed before the controller they
    // belong to.
    Platform::Subscription progressSubscription;
    Platform::Subscription completeSubscription;
};

// Each purchase moves the sequence on, so entry 0 is the next improvement every time. A failed
// ASSERT leaves just this helper; the calling test goes on.
void BuyHead(Testing::ImprovementsFixture& f, int times)
{
    for (int i = 0; i < times; i++)
    {
        ASSERT_EQ(f.Improvements().PurchaseImprovement(f.Entry(0)), Economy::EPurchaseResult::Bought);
    }
}

TEST(GeneralImprovementPurchaseCondition, IsBuiltFromItsRecordAndWritesItBack)
{
    Testing::ImprovementsFixture f;
    f.Start();
    auto condition = FromRecord(Record("Floor2", 3));
    auto* typed = dynamic_cast<GeneralImprovementPurchaseCondition*>(condition.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetGeneralImprovementsModule(), f.improvements);
    // Floor names count from 1 and indices from 0, so "Floor2" is floor 1. The condition points to
    // the tower's own model, not to a copy.
    EXPECT_EQ(typed->Generator(), &f.Floor(1).Model());
    EXPECT_FALSE(typed->UseTotal());
    EXPECT_DOUBLE_EQ(typed->CalcCompleteValue(), 3.0);

    auto config = typed->GetConfig();
    ASSERT_EQ(config->TypeName(), kTypeName);
    Platform::FieldWriter written;
    config->Write(written);
    // The written text holds the data alone, so the type name is wrapped around it again before
    // reading.
    auto again = FromRecord(R"({"type": ")" + std::string(kTypeName) + R"(", "data": )" + written.Dump() + "}");
    auto* typedAgain = dynamic_cast<GeneralImprovementPurchaseCondition*>(again.get());
    ASSERT_NE(typedAgain, nullptr);
    EXPECT_EQ(typedAgain->Generator(), typed->Generator());
    EXPECT_DOUBLE_EQ(typedAgain->CalcCompleteValue(), 3.0);
}

/// Improvements 0 to 7 of a three-floor tower: floors 0, 1, 2, all, 0, 1, 2, all.
TEST(GeneralImprovementPurchaseCondition, AFloorConditionCountsOnlyThatFloorsImprovements)
{
    Testing::ImprovementsFixture f;
    f.priceEquation = Testing::ImprovementsFixture::List({0});
    f.Start();
    auto condition = FromRecord(Record("Floor2", 2));
    Watched watched(*condition);
    // False means that the condition is not complete yet, not that starting failed.
    EXPECT_FALSE(watched.controller->Start());
    EXPECT_EQ(watched.controller->MissionDescriptionKey(), "Mission_PurchaseGeneralImprove_Description");
    // Buys improvements 0 to 4, for floors 0, 1, 2, all and 0. The one for all floors does not
    // count towards floor 1.
    BuyHead(f, 5);
    EXPECT_DOUBLE_EQ(watched.controller->Progress(), 1.0) << "only improvement 1";
    EXPECT_EQ(watched.progress, 1);
    EXPECT_EQ(watched.completes, 0);
    // Improvement 5 is for floor 1 again, which brings the progress to the needed 2.
    BuyHead(f, 1);
    EXPECT_DOUBLE_EQ(watched.controller->Progress(), 2.0);
    EXPECT_TRUE(watched.controller->Check());
    EXPECT_EQ(watched.completes, 1);
    int count = 0;
    f.Improvements().PurchaseAllAffordableImprovements(1.0, count);
    // At a price of 0 the budget never runs out, so the purchase ends with the window of 11
    // entries. Improvements 6 to 16 include further ones for floor 1, yet no second completion
    // follows.
    EXPECT_EQ(count, 11);
    EXPECT_EQ(watched.completes, 1) << "a completed condition completes once";
}

TEST(GeneralImprovementPurchaseCondition, AnAnyFloorConditionCountsEveryImprovementOfABulkPurchase)
{
    Testing::ImprovementsFixture f;
    f.priceEquation = Testing::ImprovementsFixture::List({0});
    f.Start();
    auto condition = FromRecord(Record("", 4));
    Watched watched(*condition);
    EXPECT_FALSE(watched.controller->Start());
    EXPECT_EQ(watched.controller->MissionDescriptionKey(), "Mission_PurchaseImproveGenerator_Description_All");
    int count = 0;
    f.Improvements().PurchaseAllAffordableImprovements(1.0, count);
    EXPECT_EQ(count, 11);
    EXPECT_DOUBLE_EQ(watched.controller->Progress(), 11.0);
    // One event for each improvement, not one for the whole purchase, and they go on past the
    // needed 4.
    EXPECT_EQ(watched.progress, 11);
    EXPECT_EQ(watched.completes, 1);

    // Clears the progress but not the purchases; with the count back at 0, Check is false again.
    watched.controller->Reset();
    EXPECT_DOUBLE_EQ(watched.controller->Progress(), 0.0);
    EXPECT_FALSE(watched.controller->Check());
    watched.controller->Stop();
    BuyHead(f, 1);
    EXPECT_DOUBLE_EQ(watched.controller->Progress(), 0.0) << "a stopped condition does not count";
}

TEST(GeneralImprovementPurchaseCondition, StartedBeforeInitialisationItCountsFromTheInitialisationOn)
{
    Testing::ImprovementsFixture f;
    f.priceEquation = Testing::ImprovementsFixture::List({0});
    f.Start();
    // The controller below is started while the module is cleared, so it has to pick up the
    // purchases once initialisation is done.
    f.improvements->Clear();
    auto condition = FromRecord(Record("", 1));
    Watched watched(*condition);
    EXPECT_FALSE(watched.controller->Start());
    f.SetUpAndInit({f.improvements});
    BuyHead(f, 1);
    EXPECT_DOUBLE_EQ(watched.controller->Progress(), 1.0);
    EXPECT_EQ(watched.completes, 1);
}

TEST(GeneralImprovementPurchaseCondition, WithTheTotalItStartsFromWhatWasBoughtSoFar)
{
    Testing::ImprovementsFixture f;
    f.priceEquation = Testing::ImprovementsFixture::List({0});
    f.Start();
    BuyHead(f, 3);
    // The third argument asks for the total, so a new controller begins with the three
    // improvements already bought instead of 0.
    GeneralImprovementPurchaseCondition anyFloor(
        f.improvements, nullptr, true, std::make_unique<Framework::SimpleValueEquation>(5.0));
    EXPECT_DOUBLE_EQ(anyFloor.GetController()->Progress(), 3.0);
    // The arguments are a stored needed value and a stored progress. For any floor the stored 1
    // wins over the total of 3.
    EXPECT_DOUBLE_EQ(anyFloor.GetController(5.0, 1.0)->Progress(), 1.0) << "stored progress is kept";

    GeneralImprovementPurchaseCondition oneFloor(
        f.improvements, &f.Floor(0).Model(), true, std::make_unique<Framework::SimpleValueEquation>(5.0));
    // The three purchases were for floors 0, 1 and 2. The starting value is the total of the whole
    // sequence, not the single one for this floor.
    EXPECT_DOUBLE_EQ(oneFloor.GetController()->Progress(), 3.0);
    EXPECT_DOUBLE_EQ(oneFloor.GetController(5.0, 1.0)->Progress(), 3.0) << "the total replaces stored progress";
}

TEST(GeneralImprovementPurchaseCondition, BadRecordsAreLogged)
{
    Testing::ImprovementsFixture f;
    f.Start();
    Testing::CapturingLogSink log;
    // An unknown floor is logged but still gives a condition, with a null generator.
    auto unknownFloor = FromRecord(Record("Floor9", 1));
    ASSERT_NE(unknownFloor, nullptr);
    EXPECT_TRUE(log.Contains("no floor 'Floor9'"));
    EXPECT_EQ(dynamic_cast<GeneralImprovementPurchaseCondition&>(*unknownFloor).Generator(), nullptr);

    // Without the equation there is no target to reach, so no condition is built at all.
    EXPECT_EQ(
        FromRecord(
            R"({"type": ")" + std::string(kTypeName)
            + R"(", "data": {"generalImprovementsModule": "GeneralImprovements"}})"),
        nullptr);
    EXPECT_TRUE(log.Contains("needs the number of improvements needed"));

    GeneralImprovementPurchaseCondition noModule(
        nullptr, nullptr, false, std::make_unique<Framework::SimpleValueEquation>(1.0));
    EXPECT_FALSE(noModule.GetController()->Start());
    EXPECT_TRUE(log.Contains("has no general improvements module"));

    auto stored = noModule.GetController(std::numeric_limits<double>::quiet_NaN(), 2.0);
    // The NaN target is replaced by the equation's 1, and the stored progress of 2 is dropped with
    // it.
    EXPECT_DOUBLE_EQ(stored->CompleteValue(), 1.0) << "unusable stored values start again";
    EXPECT_DOUBLE_EQ(stored->Progress(), 0.0);
}

TEST(GeneralImprovementPurchaseCondition, DescribesTheMissionWithTheNumberAndTheFloorName)
{
    Testing::ImprovementsFixture f;
    // The texts are added before Start. {0} takes the needed number and {1} the floor's name,
    // found under a key made from the floor's own key.
    f.t.Engine().GetResources().AddSource(
        std::string(Economy::TermsTable::kEconomyTermsAsset),
        R"({"type": "TermsTable", "fields": {"_terms": {
            "Mission_PurchaseGeneralImprove_Description": "Buy {0} improvements for {1}",
            "Mission_PurchaseImproveGenerator_Description_All": "Buy {0} improvements",
            "Generator_Floor2_Name": "Coral reef"}}})");
    f.Start();
    auto oneFloor = FromRecord(Record("Floor2", 3));
    EXPECT_EQ(oneFloor->GetController()->MissionDescription(), "Buy 3 improvements for Coral reef");
    auto anyFloor = FromRecord(Record("", 12));
    // The text for any floor has no place for a name, and the number is shown without decimals.
    EXPECT_EQ(anyFloor->GetController()->MissionDescription(), "Buy 12 improvements");
}

} // namespace
