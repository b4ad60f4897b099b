/*
 * Boots a game, brings it to the state of a returning player and measures the screen rectangles of
 * HUD pieces. The tests check that the pieces on the street don't overlap, that they scroll with
 * the street except in a tutorial, and that the links row stays between its neighbours. SetUp does
 * the long preparation and ends with the camera at rest, the position the first two tests measure
 * from. Rectangles are read after a step, because the layout follows camera and visibility changes
 * in the frame.
 */
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/FittedRow.h"
#include "game/scene/hud/StreetAnchor.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "game/state/GameStateModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::Render::RectF;
using Platform::UI::UiTestHooks;

// The comparisons are strict, so pieces that only touch don't overlap: with a from 0 to 10 and b
// starting at 10, 10 < 10 is false.
bool Overlap(const RectF& a, const RectF& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A missing object and an inactive one both give no rectangle, so a hidden piece can't pass for
// one of zero size. Callers have to check before they use the value.
std::optional<RectF> RectOf(Platform::GameObject* object)
{
    if (object == nullptr)
    {
        return std::nullopt;
    }
    const Platform::UI::NodeState node = UiTestHooks::ReadNode(*object);
    if (!node.active)
    {
        return std::nullopt;
    }
    return node.rect;
}

// A path that finds nothing goes on as a null object and ends as no rectangle.
std::optional<RectF> RectOf(const std::string& path)
{
    return RectOf(UiTestHooks::Find(path));
}

// Returns null when the pipeline, its main camera or the component is missing; SetUp stops the
// test in that case.
Toolkit::VerticalDraggableCamera* TowerCamera()
{
    Platform::Render::RenderPipeline* pipeline = Platform::Render::RenderPipeline::Current();
    Platform::Render::Camera* main = pipeline != nullptr ? pipeline->MainCamera() : nullptr;
    return main != nullptr ? main->GetGameObject().GetComponent<Toolkit::VerticalDraggableCamera>() : nullptr;
}

/// A returning player's tower at its foot, the missions running and every deal on sale.
class HudLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The third session, five days after the first: every deal is unlocked.
        game.Wall().Set(3'900'000'000.0 - 2'208'988'800.0);
        // Each pass plays a session and then moves the clock, first by five days and then by two
        // hours. The session that is kept therefore starts 439,200 s after the first.
        for (const double later : {5.0 * 86400.0, 7200.0})
        {
            host = game.Boot();
            ASSERT_TRUE(host);
            // The session is quit and its host destroyed before the clock moves, so the jump falls
            // between two sessions and not inside one.
            Testing::HeadlessGame::Quit(*host);
            host.reset();
            game.Wall().Set(game.Wall().UtcNowUnixSeconds() + later);
        }
        host = game.Boot();
        ASSERT_TRUE(host);
        auto* gameState = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
        ASSERT_TRUE(gameState != nullptr && gameState->FtueState() != nullptr);
        using EStep = Game::FtueStateController::EFirstTimeFlowStep;
        // Registers the steps one at a time, from the one after the current step up to and
        // including the last tutorial step. If the player is already there, the loop does nothing.
        for (int step = static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep()) + 1;
             step <= static_cast<int>(EStep::UpgradeTutorialEnds_Press);
             step++)
        {
            gameState->FtueState()->RegisterFirstTimeFlowStep(static_cast<EStep>(step), true);
        }
        auto* deals = dynamic_cast<Engagement::Deals::DealsModule*>(Framework::ModulesManager::Get("Deals"));
        ASSERT_NE(deals, nullptr);
        // The deals start once the store has answered.
        for (int i = 0;
             i < 600 && (deals->Controller() == nullptr || deals->Controller()->GetDealByKey("Starter") == nullptr);
             i++)
        {
            // Waits at most 600 steps; the checks after the loop fail if the deals never came.
            host->Step();
        }
        ASSERT_NE(deals->Controller(), nullptr);
        for (const char* key : {"Starter", "NoAds", "Weekend"})
        {
            Engagement::Deals::DealController* deal = deals->Controller()->GetDealByKey(key);
            ASSERT_NE(deal, nullptr) << key;
            deals->Controller()->SetDealActive(*deal);
        }
        host->RunFor(8.0);
        camera = TowerCamera();
        ASSERT_NE(camera, nullptr);
        // The tests compare positions with those at the foot of the tower, so a camera still
        // gliding would shift their results.
        ASSERT_FLOAT_EQ(camera->GetTransform().Position().y, camera->MinSoftLimit()) << "the glide has ended";
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no host to quit.
        if (host)
        {
            Testing::HeadlessGame::Quit(*host);
        }
    }

    // Moves the camera relative to where it is, keeps x and z, and steps once so that the pieces
    // have followed before they are measured.
    void RaiseCamera(float units)
    {
        const Platform::Vector3 at = camera->GetTransform().Position();
        camera->MoveTo({at.x, at.y + units, at.z});
        host->Step();
    }

    Testing::HeadlessGame game;
    // Declared after game, so it is destroyed before it.
    std::unique_ptr<App::GameHost> host;
    // Belongs to the host's scene and is valid only as long as the host is.
    Toolkit::VerticalDraggableCamera* camera = nullptr;
};

constexpr const char* kMissions = "HUD/MissionsSidePanel/MissionButton1";
constexpr const char* kGear = "SettingsButton/SettingsLink";

/// The pieces standing on the street: the deal buttons, then the mission button and the gear.
std::vector<Platform::GameObject*> StreetPieces()
{
    std::vector<Platform::GameObject*> pieces;
    if (const Platform::GameObject* row = UiTestHooks::Find("HUD/DealsSidePanel"))
    {
        for (Platform::Transform* child : row->GetTransform().Children())
        {
            // A deal that is switched off takes no room on the street and must not enter the
            // count.
            if (child->GetGameObject().IsAlive() && child->GetGameObject().ActiveSelf())
            {
                pieces.push_back(&child->GetGameObject());
            }
        }
    }
    // Both may be null here. RectOf then gives no rectangle and NameOf says "missing", so the
    // callers fail with a readable message.
    pieces.push_back(UiTestHooks::Find(kMissions));
    pieces.push_back(UiTestHooks::Find(kGear));
    return pieces;
}

std::string NameOf(const Platform::GameObject* piece)
{
    return piece != nullptr ? UiTestHooks::PathOf(*piece) : std::string("missing");
}

} // namespace

// At the foot of the tower the mission button, the gear and the deals stand on the street, clear
// of each other and of the bottom bar.
TEST_F(HudLayout, TheStreetPiecesLeaveEachOtherRoom)
{
    std::vector<Platform::GameObject*> pieces = StreetPieces();
    // Counted before the three neighbours are added, so a missing deal can't be hidden by them.
    ASSERT_EQ(pieces.size(), 5u) << "three deals, the mission button and the gear";
    for (const char* path :
         {"GameMenu/MenuView/MenuButton", "HUD/SidePanel/WatchVideosLink", "HUD/BoostLink/BoostLinkPanel"})
    {
        pieces.push_back(UiTestHooks::Find(path));
    }
    std::vector<RectF> rects;
    for (Platform::GameObject* piece : pieces)
    {
        const auto rect = RectOf(piece);
        ASSERT_TRUE(rect.has_value()) << NameOf(piece);
        rects.push_back(*rect);
    }
    for (size_t i = 0; i < rects.size(); i++)
    {
        // Starting at i + 1 compares each pair once and no piece with itself: eight pieces make 28
        // pairs.
        for (size_t j = i + 1; j < rects.size(); j++)
        {
            EXPECT_FALSE(Overlap(rects[i], rects[j])) << NameOf(pieces[i]) << " #" << i << " and " << NameOf(pieces[j]);
        }
    }
}

// Scrolled up, the street's pieces go down the screen with the street instead of covering the
// floors; a tutorial keeps them in place so that it can point at them.
TEST_F(HudLayout, TheStreetPiecesScrollAwayWithTheStreetButStayForATutorial)
{
    // The list is taken once and kept, so home[i] stays the starting place of pieces[i] even when
    // a piece is later hidden.
    const std::vector<Platform::GameObject*> pieces = StreetPieces();
    std::vector<RectF> home;
    for (Platform::GameObject* piece : pieces)
    {
        const auto rect = RectOf(piece);
        ASSERT_TRUE(rect.has_value()) << NameOf(piece);
        home.push_back(*rect);
    }
    const Platform::Render::Camera& view = *camera->Camera();
    // The world's origin serves as the mark on the street: the change in its screen position is
    // how far the street has moved.
    const float before = view.WorldToScreen({0.0f, 0.0f}).y;
    RaiseCamera(2.0f);
    const float streetMoved = view.WorldToScreen({0.0f, 0.0f}).y - before;
    // Without a clear movement, pieces that stood still would also pass the comparison below.
    ASSERT_GT(streetMoved, 50.0f);
    for (size_t i = 0; i < pieces.size(); i++)
    {
        const auto rect = RectOf(pieces[i]);
        ASSERT_TRUE(rect.has_value()) << NameOf(pieces[i]);
        EXPECT_NEAR(rect->y - home[i].y, streetMoved, 1.0f) << NameOf(pieces[i]) << " moves with the street";
    }

    // Raises the camera by what is left to its upper limit: at 5 with a limit of 30 that is 25
    // units.
    RaiseCamera(camera->MaxSoftLimit() - camera->GetTransform().Position().y);
    const auto bottom = static_cast<float>(view.CurrentOutput().h);
    for (Platform::GameObject* piece : pieces)
    {
        const auto rect = RectOf(piece);
        // A piece may be switched off or have its top edge at or below the bottom of the output;
        // both keep it out of sight.
        EXPECT_TRUE(!rect.has_value() || rect->y >= bottom) << NameOf(piece) << " is off the screen at the top";
    }

    // The camera stays at the top, so the pieces can only come back to their places because of the
    // tutorial.
    Game::GameStateManager::SetIsTutorialActive(true);
    host->Step();
    for (size_t i = 0; i < pieces.size(); i++)
    {
        const auto rect = RectOf(pieces[i]);
        ASSERT_TRUE(rect.has_value()) << NameOf(pieces[i]);
        EXPECT_NEAR(rect->y, home[i].y, 1.0f) << NameOf(pieces[i]) << " stays for the tutorial";
    }
    // The flag is set through a static call and not kept in the fixture, so it is put back for the
    // tests that follow.
    Game::GameStateManager::SetIsTutorialActive(false);
}

// However many links the row under the counters shows, it keeps clear of the watch-videos and
// boost links beside it, shrinking only once the links need more than its room.
TEST_F(HudLayout, TheLinksRowNeverReachesTheLinksBesideIt)
{
    Platform::GameObject* row = UiTestHooks::Find("HUD/LinksSidePanel");
    ASSERT_NE(row, nullptr);
    std::vector<Platform::GameObject*> links;
    for (Platform::Transform* child : row->GetTransform().Children())
    {
        links.push_back(&child->GetGameObject());
        // All links start hidden, so the loop below decides how many are shown.
        child->GetGameObject().SetActive(false);
    }
    ASSERT_EQ(links.size(), 6u);
    Platform::GameObject* watchVideos = UiTestHooks::Find("HUD/SidePanel/WatchVideosLink");
    ASSERT_NE(watchVideos, nullptr);
    // A hidden link has no rectangle, and the row's left bound is measured from this one.
    watchVideos->SetActive(true);
    float fewScale = 0.0f;
    for (size_t shown = 1; shown <= links.size(); shown++)
    {
        SCOPED_TRACE(shown);
        // Earlier links stay on, so the third pass shows the first three together.
        links[shown - 1]->SetActive(true);
        host->Step();
        const auto left = RectOf("HUD/SidePanel/WatchVideosLink");
        const auto right = RectOf("HUD/BoostLink/BoostLinkPanel");
        ASSERT_TRUE(left.has_value() && right.has_value());
        for (size_t i = 0; i < shown; i++)
        {
            const auto link = RectOf(UiTestHooks::PathOf(*links[i]));
            ASSERT_TRUE(link.has_value());
            // Touching the neighbour is allowed, crossing its edge is not.
            EXPECT_GE(link->x, left->x + left->w) << links[i]->Name();
            EXPECT_LE(link->x + link->w, right->x) << links[i]->Name();
        }
        const float scale = row->GetTransform().LocalScale().x;
        if (shown == 1)
        {
            // The scale with one link is the measure for the rest. Two to four links must keep it,
            // five and six must each be smaller than it.
            fewScale = scale;
        }
        if (shown <= 4)
        {
            EXPECT_FLOAT_EQ(scale, fewScale) << "room enough: the links keep their size";
        }
        else
        {
            EXPECT_LT(scale, fewScale);
        }
    }
}
