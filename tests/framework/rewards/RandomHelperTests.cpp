/*
 * Pins down the arithmetic of weighted picking and the bounds of the random draws. GetTotalChances
 * sums the weights, PickWithRoll maps a given roll to an entry, and PickWithChances draws the roll
 * itself. Tests either seed the generator or replace the range source; both are shared state, so a
 * replaced source has to be put back.
 */
#include "framework/rewards/RandomHelper.h"

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Framework::IPickChances;
using Framework::RandomHelper;

namespace {
struct Weight final : IPickChances<int>
{
    explicit Weight(float weight)
        : w(weight)
    { }

    float Chances() const override { return w; }

    float w;
};

struct RollCase
{
    const char* name;
    std::vector<float> weights;
    float roll;
    // Index into `weights` of the entry expected to win.
    int picked;
};

void PrintTo(const RollCase& c, std::ostream* os)
{
    *os << c.name;
}

class RandomHelperRoll : public testing::TestWithParam<RollCase>
{ };
} // namespace

TEST_P(RandomHelperRoll, TheFirstEntryOwnsTheTopOfTheRange)
{
    const RollCase& c = GetParam();
    std::vector<Weight> weights;
    for (float w : c.weights)
    {
        weights.emplace_back(w);
    }
    // Filled in a second loop because growing `weights` could move its elements and leave earlier
    // pointers dangling.
    std::vector<IPickChances<int>*> entries;
    for (auto& w : weights)
    {
        entries.push_back(&w);
    }
    std::span<IPickChances<int>* const> span(entries);
    const float total = RandomHelper::GetTotalChances(span);
    EXPECT_EQ(RandomHelper::PickWithRoll(span, total, c.roll), entries[static_cast<size_t>(c.picked)]);
}

// Shares run downward from the total. For {1, 3} the total is 4: the first entry has 3 to 4 with 3
// included, and the second has what lies below, so 2.999 is its. In {0, 5} the first entry's share
// shrinks to the single point 5. A roll of -1 passes every share and falls to the last entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomHelperRoll,
    testing::Values(
        RollCase{"TopGoesFirst", {1, 3}, 4.0f, 0}, RollCase{"BoundaryGoesToTheEarlier", {1, 3}, 3.0f, 0},
        RollCase{"JustBelowTheBoundary", {1, 3}, 2.999f, 1}, RollCase{"Bottom", {1, 3}, 0.0f, 1},
        RollCase{"ZeroWeightNeverWinsBelowTheTop", {0, 5}, 4.99f, 1},
        RollCase{"ZeroWeightFirstWinsAtTheTop", {0, 5}, 5.0f, 0},
        RollCase{"BelowTheRoundingRemainderGoesToTheLast", {0.1f, 0.2f, 0.3f}, -1.0f, 2}),
    [](const testing::TestParamInfo<RollCase>& p) { return std::string(p.param.name); });

TEST(RandomHelper, DrawsStayInsideTheClosedRange)
{
    RandomHelper::Seed(7);
    bool sawTwo = false;
    for (int i = 0; i < 2000; i++)
    {
        const float f = RandomHelper::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        // The integer form excludes its upper bound, unlike the float form: 0 to 3 gives 0, 1 or
        // 2. sawTwo guards against a range that stops one short.
        const int n = RandomHelper::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawTwo = sawTwo || n == 2;
    }
    EXPECT_TRUE(sawTwo);
    // An empty integer range answers its lower bound.
    EXPECT_EQ(RandomHelper::Range(5, 5), 5);
}

TEST(RandomHelper, PairPicksAnswerNothingWhenNothingIsPicked)
{
    // Rolling the maximum picks the first entry, even one of weight 0. For the map that is the
    // smallest key, since std::map is ordered by key.
    RandomHelper::SetRangeSource([](float, float max) { return max; });
    EXPECT_EQ(
        RandomHelper::PickWithChances(std::vector<std::pair<std::string, float>>{{"a", 1}, {"b", 3}}),
        std::optional<std::string>("a"));
    EXPECT_EQ(RandomHelper::PickWithChances(std::map<int, float>{{1, 0}, {2, 5}}), std::optional<int>(1));
    EXPECT_FALSE(RandomHelper::PickWithChances(std::vector<std::pair<int, float>>{}).has_value());
    // A roll below zero leaves these pair picks empty, whereas PickWithRoll answers its last
    // entry.
    RandomHelper::SetRangeSource([](float, float) { return -1.0f; });
    EXPECT_FALSE(RandomHelper::PickWithChances(std::vector<std::pair<int, float>>{{1, 1}}).has_value());
    // The source outlives this test, so leaving it in place would make later draws answer -1.
    RandomHelper::SetRangeSource(nullptr);
}

TEST(RandomHelper, UniformPickCoversTheList)
{
    RandomHelper::Seed(3);
    const std::vector<int> list{1, 2, 3};
    std::set<int> seen;
    // With a fixed seed, 200 draws are ample for three items; an index range that missed one end
    // would leave the set smaller than 3.
    for (int i = 0; i < 200; i++)
    {
        seen.insert(RandomHelper::Pick(list));
    }
    EXPECT_EQ(seen.size(), 3U);
}
