/*
 * Checks how the number of improvements bought becomes fishes in the tank. The fixture adds the
 * controller to the spawner's object and steps once so that it starts; a test then calls
 * UpdateFishes, steps until the controller is idle and reads the fishes back. The last test needs
 * none of this, because the fish level is worked out by a static function from a plain list.
 */
#include "AquariumFixture.h"

using Game::ImprovesGeneratorFishesController;

namespace {

class FishCountFixture : public Testing::AquariumFixture
{
protected:
    FishCountFixture()
        : controller(spawner->GetGameObject().AddComponent<ImprovesGeneratorFishesController>())
    {
        t.Step();
    }

    void Settle()
    {
        // A failed ASSERT leaves only this helper, so the test that called it carries on with its
        // own checks.
        ASSERT_TRUE(t.StepUntil([&]() { return !controller.IsUpdating(); }, 100));
    }

    std::vector<float> Scales() const
    {
        std::vector<float> scales;
        for (const auto& fish : controller.ActiveFishes())
        {
            scales.push_back(fish->Transform().LocalScale().x);
        }
        return scales;
    }

    ImprovesGeneratorFishesController& controller;
};

} // namespace

TEST_F(FishCountFixture, ShowsOneFishPerImprovementBoughtThenGrowsThemInTurn)
{
    // The scales below hold only for four kinds of fish, since growth begins when each has been
    // shown.
    ASSERT_EQ(model->GeneralImprovesFishes().size(), 4u);

    struct Case
    {
        int bought;
        std::vector<float> scales;
    };

    // The first fish is free, so 5 bought makes 6 steps: 4 fishes appear and the 2 left over grow
    // fishes 0 and 1 to 1.1. With 9 bought there are 10 steps, and the 6 left over go round once
    // and then reach fishes 0 and 1 again.
    const std::vector<Case> cases = {
        {0, {1.0f}},
        {2, {1.0f, 1.0f, 1.0f}},
        {3, {1.0f, 1.0f, 1.0f, 1.0f}},
        {5, {1.1f, 1.1f, 1.0f, 1.0f}},
        {9, {1.2f, 1.2f, 1.1f, 1.1f}},
    };
    for (const Case& c : cases)
    {
        // Steps already shown are kept: going up case after case is the same as a fresh load.
        controller.UpdateFishes(c.bought, false);
        Settle();
        const std::vector<float> scales = Scales();
        ASSERT_EQ(scales.size(), c.scales.size()) << c.bought << " bought";
        for (size_t i = 0; i < scales.size(); i++)
        {
            EXPECT_NEAR(scales[i], c.scales[i], 1e-5f) << c.bought << " bought, fish " << i;
        }
        // This counts steps and not swimming fishes, so it goes on past four.
        EXPECT_EQ(controller.FishesCount(), c.bought + 1);
    }
    for (size_t i = 0; i < controller.ActiveFishes().size(); i++)
    {
        EXPECT_EQ(controller.ActiveFishes()[i]->Priority(), static_cast<int>(i));
    }
}

TEST_F(FishCountFixture, MakesOneFishAFrameAndFoldsARequestMadeMeanwhileIntoTheRunningOne)
{
    // One fish comes without any request.
    Settle();
    ASSERT_EQ(controller.ActiveFishes().size(), 1u);
    controller.UpdateFishes(1, false);
    // Made before a frame has run, so the first request is still under way. The total must end at
    // 3 + 1 = 4, not at the sum of both requests.
    controller.UpdateFishes(3, false);
    t.Step();
    EXPECT_EQ(controller.ActiveFishes().size(), 2u);
    t.Step();
    EXPECT_EQ(controller.ActiveFishes().size(), 3u);
    Settle();
    EXPECT_EQ(controller.ActiveFishes().size(), 4u);
}

TEST(ImprovesGeneratorFishesController, FishLevelComesFromTheImprovementsOnSale)
{
    using Sale = ImprovesGeneratorFishesController::ImprovementOnSale;

    // In each entry the first number is the level on sale, the second the local index and the
    // third the generator, -1 when it is for all.
    struct Case
    {
        const char* name;
        std::vector<Sale> onSale;
        int generator;
        int level;
    };

    // Ten generators: local indices 0 to 9 are floors, 10 is the improvement for all of them.
    const std::vector<Case> cases = {
        {"nothing on sale", {}, 2, 0},
        {"its own improvement is on sale", {{1, 1, 1}, {1, 2, 2}, {2, 0, 0}}, 2, 1},
        {"the first of its own counts", {{2, 3, 3}, {3, 3, 3}}, 3, 2},
        {"none for it, the last comes after it", {{1, 3, 3}, {1, 4, 4}}, 2, 2},
        {"none for it, the last comes before it", {{1, 3, 3}, {1, 4, 4}}, 5, 1},
        {"the improvement for all comes after every floor", {{4, 10, -1}}, 9, 5},
    };
    // An entry for the generator itself gives its level. Otherwise the last entry decides: if it
    // lies after the generator, that one has already had this level, so 1 becomes 2 for generator
    // 2; if it lies before, the level stays 1 for generator 5.
    for (const Case& c : cases)
    {
        EXPECT_EQ(ImprovesGeneratorFishesController::CurrentFishLevel(c.onSale, c.generator), c.level) << c.name;
    }
}
