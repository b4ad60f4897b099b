/*
 * Plays the fishing trip to two moments, a hook rising with one catch and the rewards screen after
 * the trip, and compares each drawn frame with a stored picture. The fixture replaces only the
 * making of the host, so the inherited set-up and helpers run on a game that can be drawn. Both
 * tests cast with a touch, wait for the Fishing state, put fishables on the hook, then step a
 * fixed number of frames, so that the drawing falls on the same frame every run.
 */
#include "FishingSceneFixture.h"
#include "fishing/FishingGameRewardsScreen.h"
#include "game/scene/screens/ScreenView.h"
#include "support/PictureCheck.h"
#include "support/PictureGame.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "pictures";

/// The fishing scene drawn on the software surface with its sprites rasterised.
class FishingPicture : public Testing::FishingSceneFixture
{
protected:
    std::string RemoteSettings() const override { return {}; }

    std::unique_ptr<App::GameHost> MakeHost() override
    {
        // The sea's decorations and fishes are scattered at random: the same ones every run.
        Framework::RandomHelper::Seed(20261227);
        // Both helpers are given the data folder the host is then made on, so they come before it.
        Testing::HeadlessGame::AcceptTermsOfUse(game.DataDir());
        Testing::HeadlessGame::LeaveTutorialsFinished(game.DataDir());
        auto made = Testing::PictureGame::MakeHost(game.DataDir(), game.Wall());
        // These are EXPECT checks because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(made->Boot());
        EXPECT_TRUE(Testing::HeadlessGame::WaitUntilLoaded(*made));
        return made;
    }

    Platform::Render::PixelBuffer Draw() { return _surface.Draw(*host); }

private:
    Testing::PictureSurface _surface;
};

TEST_F(FishingPicture, TheHookRisesThroughTheSeaWithACatch)
{
    // The player's touch on the prompt casts.
    host->GetEngine().GetInput().InjectPointerDown(0, {540.0f, 960.0f});
    host->Step();
    host->GetEngine().GetInput().InjectPointerUp(0, {540.0f, 960.0f});
    ASSERT_TRUE(StepUntil([&] { return Trip().State() == Fishing::FishingGameController::EState::Fishing; }, 300));
    // The deepest catch, where the hook starts to rise.
    Fishing::Fishable* deepest = nullptr;
    for (Fishing::Fishable* fishable : Fishables())
    {
        // Depth runs down the negative y axis, so the deepest fishable is the one with the
        // smallest y.
        if (deepest == nullptr || fishable->Transform().Position().y < deepest->Transform().Position().y)
        {
            deepest = fishable;
        }
    }
    ASSERT_NE(deepest, nullptr);
    Touch(*deepest);
    ASSERT_EQ(Trip().Rewards().size(), 1u);
    for (int i = 0; i < 40; i++)
    {
        host->Step();
    }
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "FishingDeepSea"));
}

TEST_F(FishingPicture, TheRewardsScreenCountsUpTheFirstKindOfCatch)
{
    host->GetEngine().GetInput().InjectPointerDown(0, {540.0f, 960.0f});
    host->Step();
    host->GetEngine().GetInput().InjectPointerUp(0, {540.0f, 960.0f});
    ASSERT_TRUE(StepUntil([&] { return Trip().State() == Fishing::FishingGameController::EState::Fishing; }, 300));
    // Every fish of the deepest band the hook passes first, up to the limit.
    for (Fishing::Fishable* fishable : Fishables())
    {
        // The state is read again before each touch, since the touch that reaches the limit ends
        // the Fishing state and leaves the rest of the list uncaught.
        if (Trip().State() == Fishing::FishingGameController::EState::Fishing && !fishable->Model()->IsChest())
        {
            Touch(*fishable);
        }
    }
    ASSERT_TRUE(StepUntil([&] { return Trip().State() == Fishing::FishingGameController::EState::End; }, 600));
    Game::ScreenView* rewardsView = Game::ScreenView::Find("FishingGameRewards");
    ASSERT_NE(rewardsView, nullptr);
    ASSERT_TRUE(StepUntil([&] { return rewardsView->ScreenAs<Fishing::FishingGameRewardsScreen>() != nullptr; }, 120));
    for (int i = 0; i < 240; i++)
    {
        host->Step();
    }
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "FishingRewards"));
}

} // namespace
