/*
 * Checks how levels allow expansions, how expanding multiplies income and reveals parts, and how
 * rewards and saves follow. Tests edit setups or write a save before StartAll, because that is
 * when the floors take up their state. A level change raises the allowed index, Open and Expand
 * move the current index up to it, and ClaimReward advances a separate reward index behind them.
 * The restart tests run two fixtures in turn and carry the save files between them through a
 * temporary directory.
 */
#include "ExpansionsFixture.h"
#include "economy/generators/GeneratorActions.h"
#include "support/TestEngine.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using Economy::Expansions::GeneratorExpansionData;
using Economy::Expansions::GeneratorExpansionsController;
using Economy::Expansions::GeneratorsExpansionsSaveData;

namespace {

class GeneratorExpansionsControllerTest : public testing::Test, public Testing::ExpansionsFixture
{
protected:
    /// Records every value raised by a floor's `OnCanExpandChange`.
    std::vector<bool> Follow(size_t index)
    {
        // The handle is stored so that it outlives this call. The returned vector is a copy taken
        // before later events, so tests read the member raised instead.
        _subscriptions.push_back(Tank(index).OnCanExpandChange().Subscribe([this](bool v) { raised.push_back(v); }));
        return raised;
    }

    /// Buys the first floor: one level, then the opening the main scene makes.
    void BuyFirstFloor()
    {
        SetCoins(1e9);
        ASSERT_EQ(Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
        Tank(0).Open();
    }

    std::vector<bool> raised;

private:
    // Declared after raised, so the handles are destroyed before the vector that their callbacks
    // write to.
    std::vector<Platform::Subscription> _subscriptions;
};

// An expansion index of -1 means never opened, while the reward index starts at 0 because it names
// the next reward to claim.
TEST_F(GeneratorExpansionsControllerTest, ANewFloorIsNeverOpenedAndShowsNothing)
{
    StartAll();
    ASSERT_EQ(expansionsModule->Controllers().size(), 3u);
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(Tank(i).CurrentExpansionIndex(), -1);
        EXPECT_EQ(Tank(i).AllowedExpansionIndex(), -1);
        EXPECT_EQ(Tank(i).CurrentRewardIndex(), 0);
        EXPECT_FALSE(Tank(i).CanExpand());
        EXPECT_FALSE(Tank(i).CanClaimReward());
        EXPECT_EQ(Tank(i).Generator(), &Floor(i));
        EXPECT_EQ(Tank(i).ExpansionsComponents().size(), 3u) << "the inactive plants are collected too";
        EXPECT_FALSE(Shown(i, "Sand"));
        EXPECT_FALSE(Shown(i, "Castle"));
    }
}

TEST_F(GeneratorExpansionsControllerTest, AFirstExpansionOfLevelZeroIsAllowedFromTheStart)
{
    expansions[0].levelRequired = 0;
    StartAll();
    EXPECT_EQ(Tank(0).AllowedExpansionIndex(), 0);
    EXPECT_TRUE(Tank(0).CanExpand());
}

// CanExpand is true while the allowed index is ahead of the current one, and the event is raised
// only when that answer changes. At level 30 the allowed index goes from 0 to 2. The first Expand
// reaches 1, still behind 2, so nothing is raised; the second reaches 2 and raises false.
TEST_F(GeneratorExpansionsControllerTest, LevelsAllowExpansionsAndExpandingTakesThemOneByOne)
{
    StartAll();
    Follow(0);
    BuyFirstFloor();
    EXPECT_EQ(Tank(0).CurrentExpansionIndex(), 0);
    EXPECT_EQ(Tank(0).AllowedExpansionIndex(), 0);
    EXPECT_EQ(raised, (std::vector<bool>{true, false})) << "level 1 allows the opening, which takes it";

    // One purchase passes both later thresholds: the allowed index moves by two, raised once.
    raised.clear();
    Floor(0).SetLevel(30);
    EXPECT_EQ(Tank(0).AllowedExpansionIndex(), 2);
    EXPECT_EQ(raised, (std::vector<bool>{true}));

    raised.clear();
    Tank(0).Expand();
    EXPECT_EQ(Tank(0).CurrentExpansionIndex(), 1);
    EXPECT_TRUE(raised.empty());
    Tank(0).Expand();
    EXPECT_EQ(Tank(0).CurrentExpansionIndex(), 2);
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_FALSE(Tank(0).CanExpand());
}

// The allowed index is worked out on a level change, and only when no expansion is pending. Level
// 10 makes it 1 while the current index is 0, so level 30 leaves it there. Expand closes the gap
// without looking at the level again.
TEST_F(GeneratorExpansionsControllerTest, APendingExpansionHoldsTheAllowedIndexUntilTheNextLevelChange)
{
    StartAll();
    BuyFirstFloor();
    Floor(0).SetLevel(10);
    ASSERT_EQ(Tank(0).AllowedExpansionIndex(), 1);
    Floor(0).SetLevel(30);
    EXPECT_EQ(Tank(0).AllowedExpansionIndex(), 1) << "an expansion is pending";
    // Following starts late, so the true raised at level 10 is missed. Subscribing does not replay
    // the current value either.
    Follow(0);
    Tank(0).Expand();
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    Floor(0).SetLevel(31);
    EXPECT_EQ(Tank(0).AllowedExpansionIndex(), 2);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST_F(GeneratorExpansionsControllerTest, ExpandingPastTheLastExpansionDoesNothing)
{
    StartAll();
    BuyFirstFloor();
    Floor(0).SetLevel(30);
    Tank(0).Expand();
    Tank(0).Expand();
    const double power = Floor(0).Power();
    Testing::CapturingLogSink log;
    Tank(0).Expand();
    EXPECT_EQ(Tank(0).CurrentExpansionIndex(), 2);
    EXPECT_EQ(Floor(0).Power(), power);
    EXPECT_TRUE(log.Contains("nothing to expand"));
}

// Needs two games one after the other, so it builds its own fixtures. The first is destroyed at
// the end of its block, before the second starts from the copied files.
TEST(GeneratorExpansionsRestart, ReachedFactorsMultiplyTheFloorsIncomeAndARestartAppliesTheSameProduct)
{
    // Factors 2 for the opening, 3 and 4 after: reaching the last multiplies the income by 24.
    const std::vector<Testing::ExpansionSetup> setups = {
        {1, 5, 2, {"Sand"}}, {10, 10, 3, {"Sand", "Plants"}}, {25, 20, 4, {"Sand", "Plants", "Castle"}}};
    Testing::TempDir saves;
    double perSecond = 0.0;
    {
        Testing::ExpansionsFixture first;
        first.expansions = setups;
        first.StartAll();
        first.SetCoins(1e9);
        ASSERT_EQ(first.Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
        const double base = first.Floor(0).Power();
        first.Tank(0).Open();
        EXPECT_DOUBLE_EQ(first.Floor(0).Power(), base * 2.0) << "the opening applies the first factor";
        first.Floor(0).SetLevel(30);
        // Income depends on the level as well, so a new base is taken here. The two expansions
        // multiply it by 3 * 4 = 12, and the opening's 2 brings the whole multiplier to 24.
        const double level30 = first.Floor(0).Power();
        first.Tank(0).Expand();
        first.Tank(0).Expand();
        EXPECT_DOUBLE_EQ(first.Floor(0).Power(), level30 * 12.0);
        EXPECT_DOUBLE_EQ(first.Floor(0).PowerMultiplier(), 24.0);
        EXPECT_DOUBLE_EQ(first.Floor(1).PowerMultiplier(), 1.0) << "the factor is the floor's own";
        EXPECT_DOUBLE_EQ(
            first.Controller().GetTotalPowerPerSecond(true), first.Controller().GetTotalPowerPerSecond(false))
            << "not a temporary multiplier";
        perSecond = first.Floor(0).PowerPerSecond();
        first.FinishSaves();
        first.t.Advance(1.5);
        first.CopySavesTo(saves.Path());
    }
    Testing::ExpansionsFixture second;
    second.expansions = setups;
    second.CopySavesFrom(saves.Path());
    second.StartAll();
    // The expansions record keeps two indexes per floor and no product. After loading, the factors
    // of indexes 0 to 2 must count exactly once: leaving them out would give 1, and applying them
    // twice would give 576.
    EXPECT_EQ(second.Tank(0).CurrentExpansionIndex(), 2);
    EXPECT_DOUBLE_EQ(second.Floor(0).PowerMultiplier(), 24.0);
    EXPECT_DOUBLE_EQ(second.Floor(0).PowerPerSecond(), perSecond);
    EXPECT_TRUE(second.Shown(0, "Castle"));
    EXPECT_TRUE(second.Shown(0, "Plants"));
}

// PrepareExpandComponents activates the parts that the current expansion adds and sets their flash
// to 1; ExpandComponents then fades it to 0 over time. Both depend on the current index, so they
// come after Open or Expand.
TEST_F(GeneratorExpansionsControllerTest, ExpandingPreparesTheNewComponentsAndPlaysThemIn)
{
    StartAll();
    BuyFirstFloor();
    Tank(0).PrepareExpandComponents();
    Tank(0).ExpandComponents();
    EXPECT_TRUE(Shown(0, "Sand"));
    EXPECT_FALSE(Shown(0, "Plants"));
    EXPECT_FALSE(Shown(0, "Castle"));
    t.Advance(1.5);

    Floor(0).SetLevel(10);
    Tank(0).Expand();
    Tank(0).PrepareExpandComponents();
    auto& plants = Part(0, "Plants");
    auto& sand = Part(0, "Sand");
    EXPECT_TRUE(plants.GetGameObject().ActiveSelf());
    EXPECT_TRUE(plants.IsReadyToExpand());
    EXPECT_EQ(plants.FlashAmount(), 1.0f);
    EXPECT_FALSE(sand.IsReadyToExpand()) << "already shown: it is left as it is";
    Tank(0).ExpandComponents();
    t.Advance(0.5);
    EXPECT_GT(plants.FlashAmount(), 0.0f);
    EXPECT_LT(plants.FlashAmount(), 1.0f);
    t.Advance(0.6);
    EXPECT_EQ(plants.FlashAmount(), 0.0f);
    EXPECT_FALSE(plants.IsExpanding());
}

// A reward is claimable while its index is not above the current expansion index. After the
// opening both are 0, so one claim pays 5 and moves the reward index to 1. The next claim finds 1
// above 0, returns 0 and raises no event.
TEST_F(GeneratorExpansionsControllerTest, ARewardIsClaimedOnceItsExpansionIsReached)
{
    StartAll();
    BuyFirstFloor();
    ASSERT_TRUE(Tank(0).CanClaimReward());
    const double before = pearls->FrameCurrencyValue();
    std::vector<int> claimed;
    auto subscription = GeneratorExpansionsController::OnClaimReward().Subscribe(
        [&](GeneratorExpansionsController& c, const Economy::Expansions::Expansion& e) {
            EXPECT_EQ(&c, &Tank(0));
            claimed.push_back(e.Index());
        });
    int rewardChanges = 0;
    auto changes = Tank(0).OnCurrentRewardChange().Subscribe([&] { rewardChanges++; });
    EXPECT_EQ(Tank(0).ClaimReward(), 5.0);
    EXPECT_EQ(pearls->FrameCurrencyValue(), before + 5.0);
    EXPECT_EQ(Tank(0).CurrentRewardIndex(), 1);
    EXPECT_FALSE(Tank(0).CanClaimReward());
    EXPECT_EQ(Tank(0).ClaimReward(), 0.0) << "each reward is paid once";
    EXPECT_EQ(pearls->FrameCurrencyValue(), before + 5.0);
    EXPECT_EQ(claimed, (std::vector<int>{0}));
    EXPECT_EQ(rewardChanges, 1);

    // Two expansions later, their rewards come one claim at a time, in order.
    Floor(0).SetLevel(30);
    Tank(0).Expand();
    Tank(0).Expand();
    EXPECT_EQ(Tank(0).ClaimReward(), 10.0);
    EXPECT_TRUE(Tank(0).CanClaimReward());
    EXPECT_EQ(Tank(0).ClaimReward(), 20.0);
    EXPECT_FALSE(Tank(0).CanClaimReward());
    EXPECT_EQ(claimed, (std::vector<int>{0, 1, 2}));
    FinishSaves();
    const auto saved = ReadSave();
    ASSERT_TRUE(saved.EntryAt(0) != nullptr);
    // The pair is the current expansion index and the next reward index; 3 is one past the last
    // reward.
    EXPECT_EQ(*saved.EntryAt(0), (GeneratorExpansionData{2, 3}));
}

// The count is static and goes 0, 1, 2, 1, 0 as two floors open and claim. The overall event fires
// only when the count leaves or returns to 0, while the per-floor event fires for each of the four
// changes.
TEST_F(GeneratorExpansionsControllerTest, ClaimableFloorsAreCountedAcrossTheTower)
{
    StartAll();
    std::vector<bool> some;
    auto subscription =
        GeneratorExpansionsController::OnCanClaimSomeRewardChange().Subscribe([&](bool v) { some.push_back(v); });
    int changes = 0;
    auto each = GeneratorExpansionsController::OnCanClaimRewardChange().Subscribe(
        [&](GeneratorExpansionsController&) { changes++; });
    SetCoins(1e9);
    for (size_t i = 0; i < 2; i++)
    {
        ASSERT_EQ(Floor(i).Upgrade(), Economy::EPurchaseResult::Bought);
        Tank(i).Open();
    }
    EXPECT_EQ(some, (std::vector<bool>{true}));
    EXPECT_EQ(GeneratorExpansionsController::CanClaimSomeRewardCount(), 2);
    EXPECT_TRUE(GeneratorExpansionsController::CanClaimSomeReward());
    Tank(0).ClaimReward();
    Tank(1).ClaimReward();
    EXPECT_EQ(some, (std::vector<bool>{true, false}));
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(GeneratorExpansionsController::CanClaimSomeReward());
}

// The static count outlives the floor, so a floor destroyed while claimable has to take its share
// out. Otherwise the count would stay at 1 with nothing left to claim.
TEST_F(GeneratorExpansionsControllerTest, AFloorThatGoesWithAClaimableRewardStopsCounting)
{
    StartAll();
    BuyFirstFloor();
    ASSERT_EQ(GeneratorExpansionsController::CanClaimSomeRewardCount(), 1);
    t.Engine().Destroy(Tank(0).GetGameObject());
    t.Step();
    EXPECT_EQ(GeneratorExpansionsController::CanClaimSomeRewardCount(), 0);
}

// A prestige resets levels but not expansions, so the current index can be ahead of the allowed
// one. After loading they are 1 and -1, which must not count as a possible expansion.
TEST(GeneratorExpansionsRestart, TheIndexesSurviveARestartAndAPrestige)
{
    Testing::TempDir saves;
    {
        Testing::ExpansionsFixture first;
        first.StartAll();
        first.SetCoins(1e9);
        ASSERT_EQ(first.Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
        first.Tank(0).Open();
        first.Floor(0).SetLevel(12);
        first.Tank(0).Expand();
        EXPECT_EQ(first.Tank(0).ClaimReward(), 5.0);
        // The prestige's reset: the tower goes back to level 0, the expansions record stays.
        Economy::Generators::RestartGeneratorsAction restart(first.module);
        ASSERT_TRUE(restart.GetController()->Execute({}));
        first.FinishSaves();
        first.t.Advance(1.5);
        first.CopySavesTo(saves.Path());
    }
    Testing::ExpansionsFixture second;
    second.CopySavesFrom(saves.Path());
    second.StartAll();
    auto& tank = second.Tank(0);
    EXPECT_EQ(second.Floor(0).Level(), 0u);
    EXPECT_EQ(tank.CurrentExpansionIndex(), 1);
    EXPECT_EQ(tank.CurrentRewardIndex(), 1);
    EXPECT_EQ(tank.AllowedExpansionIndex(), -1);
    EXPECT_DOUBLE_EQ(second.Floor(0).PowerMultiplier(), 2.0) << "the factors reached stay";
    EXPECT_FALSE(second.Shown(0, "Sand")) << "hidden while the floor is not owned";
    EXPECT_FALSE(second.Shown(0, "Plants"));

    // Buying the floor again: opening keeps the index and adds no factor; the expansion already
    // reached is not offered again.
    std::vector<bool> canExpand;
    auto subscription = tank.OnCanExpandChange().Subscribe([&](bool v) { canExpand.push_back(v); });
    second.SetCoins(1e9);
    // Level 1 brings the allowed index to 0, still behind the current index of 1. Open must leave
    // the current index alone, since going back to 0 would let the same factors be earned twice.
    ASSERT_EQ(second.Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
    tank.Open();
    EXPECT_EQ(tank.CurrentExpansionIndex(), 1);
    EXPECT_DOUBLE_EQ(second.Floor(0).PowerMultiplier(), 2.0);
    second.Floor(0).SetLevel(12);
    EXPECT_EQ(tank.AllowedExpansionIndex(), 1);
    EXPECT_FALSE(tank.CanExpand());
    EXPECT_TRUE(canExpand.empty()) << "no expansion became possible";
    second.Floor(0).SetLevel(25);
    EXPECT_TRUE(tank.CanExpand());
    EXPECT_EQ(canExpand, (std::vector<bool>{true}));
}

// The single entry covers floor 0, and the other floors fall back to -1 and 0. The next save
// writes an entry for each floor and keeps {1, 1}, although floor 0 is not owned in this game.
TEST_F(GeneratorExpansionsControllerTest, FloorsBeyondAShorterSaveListStartNeverOpened)
{
    GeneratorsExpansionsSaveData data;
    data._generatorExpansionData = std::vector<std::optional<GeneratorExpansionData>>{GeneratorExpansionData{1, 1}};
    WriteSave(data);
    StartAll();
    EXPECT_EQ(Tank(0).CurrentExpansionIndex(), 1);
    EXPECT_EQ(Tank(1).CurrentExpansionIndex(), -1);
    EXPECT_EQ(Tank(2).CurrentExpansionIndex(), -1);
    EXPECT_EQ(Tank(2).CurrentRewardIndex(), 0);

    SetCoins(1e9);
    ASSERT_EQ(Floor(2).Upgrade(), Economy::EPurchaseResult::Bought);
    Tank(2).Open();
    FinishSaves();
    const auto saved = ReadSave();
    ASSERT_TRUE(saved._generatorExpansionData.has_value());
    ASSERT_EQ(saved._generatorExpansionData->size(), 3u) << "written with one entry per floor";
    EXPECT_EQ(*saved.EntryAt(0), (GeneratorExpansionData{1, 1}));
    EXPECT_EQ(*saved.EntryAt(1), (GeneratorExpansionData{-1, 0}));
    EXPECT_EQ(*saved.EntryAt(2), (GeneratorExpansionData{0, 0}));
}

// With three expansions the current index runs from -1 to 2 and the reward index from 0 to 3. So 9
// becomes 2, -4 becomes 0, -7 becomes -1 and 99 becomes 3. Each of these four logs a message, and
// the missing entry logs none.
TEST_F(GeneratorExpansionsControllerTest, SavedIndexesOutOfRangeAreBroughtIntoRange)
{
    GeneratorsExpansionsSaveData data;
    data._generatorExpansionData = std::vector<std::optional<GeneratorExpansionData>>{
        GeneratorExpansionData{9, -4}, std::nullopt, GeneratorExpansionData{-7, 99}};
    WriteSave(data);
    Testing::CapturingLogSink log;
    StartAll();
    EXPECT_EQ(Tank(0).CurrentExpansionIndex(), 2);
    EXPECT_EQ(Tank(0).CurrentRewardIndex(), 0);
    EXPECT_EQ(Tank(1).CurrentExpansionIndex(), -1) << "a missing entry is a floor never opened";
    EXPECT_EQ(Tank(2).CurrentExpansionIndex(), -1);
    EXPECT_EQ(Tank(2).CurrentRewardIndex(), 3);
    EXPECT_EQ(log.Count("does not exist"), 4u);
}

// Ownership and expansions are kept in separate records, so one can exist without the other.
// Loading then does the opening itself, factor included; floor 1 is not owned and stays at -1.
TEST(GeneratorExpansionsRestart, AnOwnedFloorThatWasNeverOpenedIsOpenedAtLoad)
{
    // The tower's record says the first floor is owned; the expansions record has no file yet.
    Testing::TempDir saves;
    {
        Testing::GeneratorsFixture tower;
        tower.Start();
        tower.SetCoins(1e9);
        ASSERT_EQ(tower.Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
        tower.t.Advance(1.5);
        Testing::CopySaves(tower.t.DataDir(), saves.Path());
    }
    Testing::ExpansionsFixture game;
    game.expansions[0].factor = 1.5;
    game.CopySavesFrom(saves.Path());
    game.StartAll();
    EXPECT_EQ(game.Tank(0).CurrentExpansionIndex(), 0);
    EXPECT_DOUBLE_EQ(game.Floor(0).PowerMultiplier(), 1.5);
    EXPECT_TRUE(game.Shown(0, "Sand"));
    EXPECT_EQ(game.Tank(1).CurrentExpansionIndex(), -1);
    game.FinishSaves();
    EXPECT_EQ(*game.ReadSave().EntryAt(0), (GeneratorExpansionData{0, 0}));
}

// The floor still gets a controller, only with an empty list, so callers have an object to work
// with. Open, Expand and ClaimReward then change nothing, and the neighbouring floors keep their
// expansions.
TEST_F(GeneratorExpansionsControllerTest, AMissingTemplateLeavesItsFloorWithoutExpansions)
{
    t.Engine().GetResources().AddSource("Floor2Tank", R"({"type": "SceneLayout", "fields": {"objects": [
        {"name": "Tank"}]}})");
    Testing::CapturingLogSink log;
    StartAll();
    ASSERT_NE(expansionsModule->GetController(1), nullptr);
    EXPECT_TRUE(Tank(1).Expansions().empty());
    EXPECT_TRUE(log.Contains("gave no expansions controller"));
    SetCoins(1e9);
    ASSERT_EQ(Floor(1).Upgrade(), Economy::EPurchaseResult::Bought);
    Tank(1).Open();
    Tank(1).Expand();
    EXPECT_EQ(Tank(1).CurrentExpansionIndex(), -1);
    EXPECT_EQ(Tank(1).ClaimReward(), 0.0);
    EXPECT_EQ(Tank(0).Expansions().size(), 3u) << "the other floors are as configured";
}

// Factors multiply, so a 0 would wipe out the floor's income, and a negative reward would take
// currency away. They become 1 and 0, the values that have no effect, and both replacements are
// logged.
TEST_F(GeneratorExpansionsControllerTest, UnusableTemplateNumbersAreReplaced)
{
    expansions[0].reward = -5;
    expansions[1].factor = 0;
    Testing::CapturingLogSink log;
    StartAll();
    EXPECT_EQ(Tank(0).Expansions()[0].CurrencyReward(), 0.0);
    EXPECT_EQ(Tank(0).Expansions()[1].GeneratorPowerMultiplicator(), 1.0);
    EXPECT_TRUE(log.Contains("pays nothing"));
    EXPECT_TRUE(log.Contains("it is 1"));
}

} // namespace
