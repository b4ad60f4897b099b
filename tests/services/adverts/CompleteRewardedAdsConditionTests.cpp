/*
 * Checks a condition that counts rewarded advert closes towards a goal, from building it through
 * counting to saving it as a record. The fixture supplies the settings, the adverts module and the
 * modules manager; Condition() builds the goal and InitModule() starts the module. A condition
 * hands out controllers, which count once started, and the tests feed them by raising the static
 * close event directly, with no provider or advert involved. Counting depends on how far the
 * module has got: before Setup() closes are missed, after it they count.
 */
#include "framework/FrameworkTypes.h"
#include "framework/config/ConfigRecord.h"
#include "services/adverts/AdsModule.h"
#include "services/adverts/AdvertsFixture.h"
#include "services/adverts/AdvertsTypes.h"
#include "services/adverts/CompleteRewardedAdsCondition.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

using Services::Adverts::AdsModule;
using Services::Adverts::CompleteRewardedAdsCondition;
using Services::Adverts::CompleteRewardedAdsConditionConfig;

namespace {

/// Raises rewarded closes as a provider would.
struct Raise
{
    static void Close(bool rewarded) { Services::Adverts::IAdsProvider::RaiseRewardedAdClose(rewarded); }
};

class RewardedAdsCondition : public Testing::AdvertsFixture
{
protected:
    RewardedAdsCondition()
    {
        // Equation and condition configs hold only a type name and JSON text, so both sets of
        // types are registered before a test asks a config to build its object.
        Framework::RegisterFrameworkTypes(engine.Engine());
        Services::Adverts::RegisterAdvertsTypes(engine.Engine());
        module.SetSettings(&settings);
    }

    // The goal is passed as an equation built from JSON. std::to_string(3.0) gives "3.000000", so
    // the data reads {"value": 3.000000}.
    std::unique_ptr<CompleteRewardedAdsCondition> Condition(double needed)
    {
        Framework::EquationConfig equation{
            "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "{\"value\": " + std::to_string(needed) + "}"};
        return std::make_unique<CompleteRewardedAdsCondition>(&module, "Ads", equation.Get());
    }

    // Setup() comes before Init(). Tests about a module that is only partly started call Setup()
    // by itself or delay this helper.
    void InitModule()
    {
        module.Setup(manager, nullptr);
        module.Init(nullptr);
    }

    // These member initialisers run before the constructor body, so settings and module both exist
    // when SetSettings() joins them.
    Services::Adverts::AdsSettings& settings = Make<Services::Adverts::AdsSettings>("AdsSettings");
    AdsModule& module = Make<AdsModule>("Ads");
    Framework::ModulesManager& manager = Make<Framework::ModulesManager>("Modules");
};

TEST_F(RewardedAdsCondition, CompletesOnTheThirdRewardedCloseAndIgnoresClosesWithoutReward)
{
    InitModule();
    auto condition = Condition(3);
    auto controller = condition->GetController();
    int progress = 0;
    int completes = 0;
    auto p = controller->OnProgress().Subscribe([&progress](Framework::IConditionController&) { progress++; });
    auto c = controller->OnComplete().Subscribe([&completes](Framework::IConditionController&) { completes++; });
    // Start() answers whether the goal is already met, which it is not at 0 of 3.
    EXPECT_FALSE(controller->Start());
    Raise::Close(true);
    Raise::Close(false);
    Raise::Close(true);
    EXPECT_EQ(completes, 0);
    Raise::Close(true);
    // Of the four closes so far, true, false, true and true, the three with a reward each raise
    // progress once; the third of them also completes.
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(controller->Check());
    // A further rewarded close after completion must not raise completion a second time.
    Raise::Close(true);
    EXPECT_EQ(completes, 1);

    // Reset() clears the count but keeps the goal, so the controller reads 0 of 3 again.
    controller->Reset();
    EXPECT_FALSE(controller->Check());
    EXPECT_DOUBLE_EQ(controller->Progress(), 0.0);
    EXPECT_DOUBLE_EQ(controller->CompleteValue(), 3.0);
}

// The goal reads in the player's language and counts in its plural forms.
TEST_F(RewardedAdsCondition, ItsGoalReadsInThePlayersLanguageWithThePluralOfItsCount)
{
    engine.Engine().GetLocalisation().SetTerm(
        std::string(Services::Adverts::CompleteRewardedAdsConditionController::kMissionDescriptionKey),
        "Watch {0, plural, one {# video} other {# videos}}");
    // A count of 1 takes the "one" branch and 3 takes "other". The count is a double, yet # must
    // print it as "1" or "3" with no decimals.
    for (const auto& [needed, text] : {std::pair{1.0, "Watch 1 video"}, std::pair{3.0, "Watch 3 videos"}})
    {
        auto condition = Condition(needed);
        EXPECT_EQ(condition->GetController()->MissionDescription(), text);
    }
}

TEST_F(RewardedAdsCondition, ARestoredControllerAtItsGoalIsCompleteAtOnce)
{
    auto condition = Condition(3);
    // The second argument is the restored progress. With 3 of 3 already reached, Start() answers
    // true without a single close.
    auto controller = condition->GetController(3, 3);
    EXPECT_TRUE(controller->Start());
    // Progress that is not a number is taken as 0. Kept as it is, NaN would compare false with any
    // goal and the condition could never complete.
    auto damaged = condition->GetController(3, std::nan(""));
    EXPECT_DOUBLE_EQ(damaged->Progress(), 0.0);
}

TEST_F(RewardedAdsCondition, ControllerStartedBeforeTheModuleCountsOnlyLaterCloses)
{
    auto condition = Condition(1);
    auto controller = condition->GetController();
    EXPECT_FALSE(controller->Start());
    // The module has not been set up yet, so this close is lost for good and is not added later.
    Raise::Close(true);
    EXPECT_DOUBLE_EQ(controller->Progress(), 0.0);
    InitModule();
    ASSERT_TRUE(module.IsInitialized());
    // The controller was started once, before the module, and needs no second Start() to pick up
    // closes from here on.
    Raise::Close(true);
    EXPECT_TRUE(controller->Check());
}

TEST_F(RewardedAdsCondition, AnAdvertWatchedWhileTheModuleIsStillStartingCounts)
{
    // The game is playable before the adverts module has finished starting (it waits for both
    // kinds of advert): a rewarded advert shown meanwhile still counts.
    module.Setup(manager, nullptr);
    // Guards the premise: after Setup() alone the module is not yet initialised, so the close
    // below falls in the gap between the two steps.
    ASSERT_FALSE(module.IsInitialized());
    auto condition = Condition(1);
    auto controller = condition->GetController();
    EXPECT_FALSE(controller->Start());
    Raise::Close(true);
    EXPECT_TRUE(controller->Check());
}

TEST_F(RewardedAdsCondition, ItsRecordRoundTripsThroughTheRegistry)
{
    auto condition = Condition(4);
    // The record keeps a type name and data. Get() builds a new condition from them, so the goal
    // of 4 and the module name have to survive as data.
    const auto record = Framework::ConditionConfig::FromModel(condition.get());
    EXPECT_EQ(record.type, std::string(CompleteRewardedAdsConditionConfig::kTypeName));
    auto rebuilt = record.Get();
    ASSERT_NE(rebuilt, nullptr);
    auto* typed = dynamic_cast<CompleteRewardedAdsCondition*>(rebuilt.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_DOUBLE_EQ(typed->NeededCount(), 4.0);
    auto config = typed->GetConfig();
    EXPECT_EQ(dynamic_cast<CompleteRewardedAdsConditionConfig&>(*config).adsModule, "Ads");

    // Hostile data builds nothing.
    Framework::ConditionConfig bad{std::string(CompleteRewardedAdsConditionConfig::kTypeName), "{\"adsModule\": 5}"};
    EXPECT_EQ(bad.Get(), nullptr);
}

} // namespace
