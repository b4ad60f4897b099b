/*
 * Exercises the composite rewards: one that takes several rewards, one that picks by weight, and
 * one that chooses by a condition. Each test builds the composite, asks it for a controller and
 * takes through that, while CountingReward notes which inner reward was reached and with what
 * multiplier. The last test goes the other way, rebuilding such rewards from their JSON records
 * and writing one back.
 */
#include "framework/FrameworkTypes.h"
#include "framework/modules/TestModules.h"
#include "framework/rewards/FrameworkRewards.h"
#include "support/TestEngine.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using Framework::IReward;
using Framework::IRewardController;
using Framework::RewardConfig;

namespace {
/// A reward that records every take of any of its controllers.
class CountingReward final : public IReward
{
public:
    class Controller final : public IRewardController
    {
    public:
        // Keeps a reference to the reward, so the reward must outlive the controllers it hands
        // out.
        explicit Controller(CountingReward& owner)
            : _owner(owner)
        { }

        bool CanBeMultiplied() const override { return true; }

        // A plain take is recorded as multiplier 1, so both kinds of take can be compared in one
        // list.
        void Take() override { _owner.takes.push_back(1.0f); }

        void Take(float multiplier) override { _owner.takes.push_back(multiplier); }

    private:
        CountingReward& _owner;
    };

    std::unique_ptr<IRewardController> GetController() override
    {
        controllersMade++;
        return std::make_unique<Controller>(*this);
    }

    // This reward has no record form, so it cannot stand in for the ones in the record test.
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override { return nullptr; }

    std::vector<float> takes;
    int controllersMade = 0;
};

struct RewardsTest : testing::Test
{
    // The records name reward types as text, which can be resolved once the framework's types are
    // registered.
    RewardsTest() { Framework::RegisterFrameworkTypes(t.Engine()); }

    // The range source is shared by the whole process, and a test here installs one that refers to
    // its own local variable. Clearing it stops later tests from calling into a dead frame.
    ~RewardsTest() override { Framework::RandomHelper::SetRangeSource(nullptr); }

    Testing::TestEngine t;
};
} // namespace

TEST_F(RewardsTest, MultipleRewardsTakesEachThroughANewController)
{
    auto a = std::make_unique<CountingReward>();
    auto b = std::make_unique<CountingReward>();
    // Raw pointers are kept because ownership moves into the composite; they stay valid as long as
    // it lives.
    CountingReward* first = a.get();
    CountingReward* second = b.get();
    std::vector<std::unique_ptr<IReward>> rewards;
    rewards.push_back(std::move(a));
    rewards.push_back(nullptr); // an empty slot keeps its place
    rewards.push_back(std::move(b));
    Framework::MultipleRewards multiple(std::move(rewards));
    auto controller = multiple.GetController();
    auto& typed = dynamic_cast<Framework::MultipleRewardsController&>(*controller);
    EXPECT_EQ(typed.RewardControllers().size(), 3U);
    // The null reward yields a null controller, so controller positions match reward positions.
    EXPECT_EQ(typed.RewardControllers()[1], nullptr);
    EXPECT_TRUE(first->takes.empty());
    controller->Take(3.0f);
    EXPECT_EQ(first->takes, std::vector<float>({3.0f}));
    EXPECT_EQ(second->takes, std::vector<float>({3.0f}));
    // A fresh controller for the next take (an address compare would pass or fail as the heap
    // happens to reuse the freed one).
    EXPECT_EQ(first->controllersMade, 2);
    // One controller came from GetController and one replaced it after the take, which makes two
    // for each reward.
    EXPECT_EQ(second->controllersMade, 2);
    EXPECT_NE(typed.RewardControllers()[2], nullptr);
}

TEST_F(RewardsTest, RandomRewardPicksByWeightAndCachesWhenAsked)
{
    auto cached = std::make_unique<CountingReward>();
    auto fresh = std::make_unique<CountingReward>();
    std::vector<std::unique_ptr<Framework::RandomRewardChances>> entries;
    entries.push_back(std::make_unique<Framework::RandomRewardChances>(std::move(cached), 1.0f, true));
    // With weights 1 and 3 the total is 4. The first entry owns rolls from 3 to 4 and the second
    // those below 3. Just the first asks for its controller to be cached.
    entries.push_back(std::make_unique<Framework::RandomRewardChances>(std::move(fresh), 3.0f, false));
    Framework::RandomReward random(std::move(entries));
    auto controller = random.GetController();
    auto& typed = dynamic_cast<Framework::RandomRewardController&>(*controller);
    auto* first = random.RewardsChances()[0].get();
    auto* second = random.RewardsChances()[1].get();
    EXPECT_EQ(second->Index(), 1);

    float roll = 4.0f;
    // Captures `roll` by reference, so assigning to it later steers the next pick without
    // installing a new source.
    Framework::RandomHelper::SetRangeSource([&roll](float, float) { return roll; });
    controller->Take();
    EXPECT_EQ(typed.PickedReward(), first);
    IRewardController* kept = first->RewardController();
    controller->Take(2.0f);
    // The cached entry keeps the same controller across takes, and both takes, 1 and 2, reached
    // the same reward.
    EXPECT_EQ(first->RewardController(), kept);
    EXPECT_EQ(dynamic_cast<CountingReward*>(first->Reward())->takes, std::vector<float>({1.0f, 2.0f}));

    // 1 is below the boundary of 3, so the second entry is picked.
    roll = 1.0f;
    controller->Take();
    EXPECT_EQ(typed.PickedReward(), second);
    IRewardController* last = second->RewardController();
    // An entry that does not cache still holds a controller after its take.
    EXPECT_NE(second->RewardController(), nullptr);
    EXPECT_EQ(dynamic_cast<CountingReward*>(second->Reward())->takes.size(), 1U);
    (void)last;
}

TEST_F(RewardsTest, SelectiveRewardSwitchesOnceTheConditionIsMet)
{
    auto condition = std::make_unique<Testing::ManualCondition>();
    Testing::ManualCondition* manual = condition.get();
    auto completed = std::make_unique<CountingReward>();
    auto uncompleted = std::make_unique<CountingReward>();
    // Taken before the moves below, so the test can see which reward a take reached.
    CountingReward* done = completed.get();
    CountingReward* notDone = uncompleted.get();
    Framework::SelectiveReward selective(std::move(condition), std::move(completed), std::move(uncompleted));
    auto controller = selective.GetController();
    auto& typed = dynamic_cast<Framework::SelectiveRewardController&>(*controller);
    int changes = 0;
    // Set before the condition is met, because the change is reported during Meet.
    typed.OnRewardChange = [&changes] {
        changes++;
    };
    controller->Take();
    EXPECT_EQ(notDone->takes.size(), 1U);
    manual->Meet();
    EXPECT_EQ(changes, 1);
    controller->Take(2.0f);
    // The same controller now reaches the completed reward, and the multiplier is passed on
    // unchanged.
    EXPECT_EQ(done->takes, std::vector<float>({2.0f}));
    EXPECT_EQ(typed.SelectedReward(), done);
    EXPECT_NE(typed.SelectedRewardController(), nullptr);
}

TEST_F(RewardsTest, RecordsRebuildInOrderAndSelectiveNeedsAllThree)
{
    // A complete record of a MultipleRewards with no entries, used below wherever some valid
    // reward is needed.
    const std::string coins = R"({"type": "com.Orvanta.VantrelFramework.MultipleRewardsConfig",
        "data": {"rewards": []}})";
    // The middle record has an empty type and stands for an empty slot. It must come back as null
    // instead of being dropped, or the later entries would shift.
    RewardConfig multiple(
        std::string(Framework::MultipleRewardsConfig::kTypeName),
        R"({"rewards": [)" + coins + R"(, {"type": "", "data": ""}, )" + coins + "]}");
    auto built = multiple.Get();
    auto* typed = dynamic_cast<Framework::MultipleRewards*>(built.get());
    ASSERT_NE(typed, nullptr);
    ASSERT_EQ(typed->Rewards().size(), 3U);
    EXPECT_EQ(typed->Rewards()[1], nullptr);
    EXPECT_NE(dynamic_cast<Framework::MultipleRewards*>(typed->Rewards()[2].get()), nullptr);
    // Writing back stores the nested data as escaped text, although the input gave it as a plain
    // object. Both forms are therefore met by this type, and the empty slot is written with two
    // empty strings.
    EXPECT_EQ(
        RewardConfig::FromModel(typed).data,
        R"({"rewards":[{"type":"com.Orvanta.VantrelFramework.MultipleRewardsConfig","data":"{\"rewards\":[]}"},)"
        R"({"type":"","data":""},{"type":"com.Orvanta.VantrelFramework.MultipleRewardsConfig",)"
        R"("data":"{\"rewards\":[]}"}]})");

    // The second entry has a negative weight and no reward. It is kept in place with weight 0 and
    // a null reward, so the list still has two entries.
    RewardConfig random(
        std::string(Framework::RandomRewardConfig::kTypeName),
        R"({"rewardsChances": [{"rewardConfig": )" + coins + R"(, "chances": 2.5, "cacheController": true},
            {"chances": -4}]})");
    Testing::CapturingLogSink log;
    auto randomModel = random.Get();
    auto* randomTyped = dynamic_cast<Framework::RandomReward*>(randomModel.get());
    ASSERT_NE(randomTyped, nullptr);
    ASSERT_EQ(randomTyped->RewardsChances().size(), 2U);
    EXPECT_EQ(randomTyped->RewardsChances()[0]->Chances(), 2.5f);
    EXPECT_TRUE(randomTyped->RewardsChances()[0]->CacheController());
    EXPECT_EQ(randomTyped->RewardsChances()[1]->Chances(), 0.0f);
    EXPECT_EQ(randomTyped->RewardsChances()[1]->Reward(), nullptr);

    RewardConfig selective(
        std::string(Framework::SelectiveRewardConfig::kTypeName),
        R"({"selectCondition": {"type": "", "data": ""}, "completedReward": )" + coins + R"(, "uncompletedReward": )"
            + coins + "}");
    // The empty condition record gives no condition, and without it the whole reward is refused
    // instead of being built in part.
    EXPECT_EQ(selective.Get(), nullptr);
    EXPECT_TRUE(log.Contains("needs its condition and both rewards"));
}
