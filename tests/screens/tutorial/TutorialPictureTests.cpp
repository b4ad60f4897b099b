#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "support/PictureCheck.h"
#include "support/PictureGame.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

/// A new player's first start in the whole game, sprites rasterised, drawn on the software
/// surface: the terms accepted, the keeper starts on the tower.
class TutorialPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        Testing::PictureGame::MakeRepeatable(20261227);
        _game.Wall().Set(_game.Wall().UtcNowUnixSeconds() + 10.0 * 3600.0 + 10.0 * 60.0);
        ASSERT_TRUE(_game.Boot());
        _game.Host().RunFor(1.0);
        ASSERT_EQ(
            Platform::UI::UiTestHooks::Click("Screens/TermsOfUseView/TermsOfUse/Panel/Accept"),
            Platform::UI::EClickResult::Clicked);
        // The glide, then the first line of the counters written out.
        _game.Host().RunFor(8.0);
    }

    Platform::Render::PixelBuffer Draw() { return _game.Draw(); }

    void TapOverlay()
    {
        Platform::UI::UiSystem::Current()->Tap({100.0f, 400.0f});
        _game.Host().RunFor(5.0);
    }

    Testing::PictureGame _game;
};

TEST_F(TutorialPicture, TheKeeperPresentsTheCoins)
{
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), Testing::ScreenFixture::StoredPictures(), "TutorialStory"));
}

TEST_F(TutorialPicture, TheHandPointsAtTheFirstTank)
{
    TapOverlay();
    TapOverlay();
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), Testing::ScreenFixture::StoredPictures(), "TutorialFirstTank"));
}

} // namespace
