#include "FishingSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using Fishing::FishingGameController;
using EState = FishingGameController::EState;

using FishingSceneTest = Testing::FishingSceneFixture;

TEST_F(FishingSceneTest, EachTierIsFilledInItsBandAndOnlyWhenItStartsAboveTheBottom)
{
    EXPECT_FLOAT_EQ(Trip().FishingDepth(), 6.0f);
    int pearls = 0;
    int coins = 0;
    for (Fishing::Fishable* fishable : Fishables())
    {
        const float y = fishable->Transform().Position().y;
        const std::string& key = fishable->Model()->Key();
        EXPECT_NE(key, "TicketFish") << "a band starting within a unit of the bottom stays empty";
        if (key == "PearlFish")
        {
            ++pearls;
            EXPECT_GE(y, -4.0f);
            EXPECT_LE(y, -1.0f);
        }
        if (key == "CoinFish")
        {
            ++coins;
            EXPECT_GE(y, -5.5f);
            EXPECT_LE(y, -4.9f);
        }
        EXPECT_GE(fishable->Transform().Position().x, -0.5f);
        EXPECT_LE(fishable->Transform().Position().x, 0.5f);
    }
    EXPECT_EQ(pearls, 3);
    EXPECT_EQ(coins, 1);
    EXPECT_GT(view->DecorationCount(), 0u);
}

TEST_F(FishingSceneTest, TheHookCatchesOnlyWhileRisingAndTheLimitReelsInAtOnceThenPaysExactlyOnce)
{
    const double pearlsBefore = Pearls();
    // The player's touch on the prompt casts.
    host->GetEngine().GetInput().InjectPointerDown(0, {540.0f, 960.0f});
    host->Step();
    host->GetEngine().GetInput().InjectPointerUp(0, {540.0f, 960.0f});
    host->Step();
    ASSERT_EQ(Trip().State(), EState::Launch);
    ASSERT_TRUE(StepUntil([&] { return Hook().GetGameObject().ActiveSelf(); }, 200))
        << "the boat's cast drops the hook in";

    std::vector<Fishing::Fishable*> pearls;
    for (Fishing::Fishable* fishable : Fishables())
    {
        if (fishable->Model()->Key() == "PearlFish")
        {
            pearls.push_back(fishable);
        }
    }
    ASSERT_EQ(pearls.size(), 3u);
    Touch(*pearls[0]);
    EXPECT_FALSE(pearls[0]->IsHooked()) << "nothing is caught on the way down";

    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::Fishing; }, 200));
    host->Step();
    Touch(*pearls[0]);
    EXPECT_TRUE(pearls[0]->IsHooked());
    EXPECT_EQ(Trip().Rewards().size(), 1u);
    Touch(*pearls[0]);
    EXPECT_EQ(Trip().Rewards().size(), 1u) << "a fishable is caught once";
    Touch(*pearls[1]);
    EXPECT_EQ(Trip().State(), EState::Reel) << "the second catch reaches the limit";
    Touch(*pearls[2]);
    EXPECT_FALSE(pearls[2]->IsHooked()) << "nothing is caught while reeling in";
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore);

    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::End; }, 200));
    EXPECT_NEAR(view->MainCameraY(), 0.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 4.0);
    EXPECT_EQ(states, (std::vector<EState>{EState::Launch, EState::Fishing, EState::Reel, EState::End}));
    host->Step();
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 4.0);
    EXPECT_FALSE(Hook().GetGameObject().ActiveSelf());
}

} // namespace
