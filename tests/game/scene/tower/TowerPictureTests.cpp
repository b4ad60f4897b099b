/*
 * Compares drawn frames of the tower with stored pictures: at the start, after the first purchase
 * and scrolled to the roof. Each test boots its own game with fixed randomness and a shifted
 * clock, waits until the tower is built and the opening camera move is over, then draws. Seed and
 * clock are set before booting, as the game reads them from its first frames on.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "support/PictureCheck.h"
#include "support/PictureGame.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kStored = std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "tower" / "pictures";

/// The whole game headless with its sprites rasterised, drawn on the software surface.
class TowerPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fishes start at random places, and the street clock reads the local time: the same
        // fishes and ten past ten wherever the test runs.
        Testing::PictureGame::MakeRepeatable(20261226);
        // The shift is 36,600 seconds, ten hours and ten minutes, added to what the game's clock
        // reads at that moment.
        _game.Wall().Set(_game.Wall().UtcNowUnixSeconds() + 10.0 * 3600.0 + 10.0 * 60.0);
        _game.SkipFirstStart();
        ASSERT_TRUE(_game.Boot());
        App::GameHost& host = _game.Host();
        for (int i = 0; i < 600 && _view == nullptr; i++)
        {
            _view = host.GetEngine().FindObjectOfType<Game::GeneratorsView>();
            if (_view == nullptr || !_view->IsInitialized())
            {
                // Dropping an unfinished view keeps the loop going, so the check after it fails
                // both for a missing tower and for one never initialized.
                _view = nullptr;
                host.Step();
            }
        }
        ASSERT_NE(_view, nullptr);
        // The intro glide ends on the ground floor.
        Advance(2.5);
    }

    void Advance(double seconds)
    {
        // Rounded to whole frames at 60 a second: 2.5 s gives 150. The same count on each run
        // keeps moving sprites at the same places in the picture.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); i++)
        {
            _game.Host().Step();
        }
    }

    Platform::Render::PixelBuffer Draw() { return _game.Draw(); }

    Testing::PictureGame _game;
    Game::GeneratorsView* _view = nullptr;
};

TEST_F(TowerPicture, Start)
{
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "TowerStart"));
}

TEST_F(TowerPicture, AfterTheFirstPurchase)
{
    auto* closed = dynamic_cast<Game::ClosedGeneratorPanel*>(_view->Floor(0)->CurrentPanel());
    ASSERT_NE(closed, nullptr);
    closed->Purchase();
    // Ninety frames let the opened panel replace the closed one before the picture is taken. The
    // closed pointer is not used again after the purchase.
    Advance(1.5);
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "TowerFirstPurchase"));
}

TEST_F(TowerPicture, ScrolledToTheRoof)
{
    Toolkit::VerticalDraggableCamera* camera = _view->DraggableCamera();
    ASSERT_NE(camera, nullptr);
    const Platform::Vector3 at = camera->GetTransform().Position();
    // Only the height changes; x and z are kept from the camera's present position. The target is
    // the camera's own upper soft limit, so it follows the height of the tower.
    camera->MoveTo({at.x, camera->MaxSoftLimit(), at.z});
    Advance(0.5);
    EXPECT_TRUE(Testing::MatchesStoredPicture(Draw(), kStored, "TowerRoof"));
}

} // namespace
