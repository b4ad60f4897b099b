/*
 * Plays fishing trips in the booted game and checks what the sea holds, how the hook behaves and
 * what the player is shown and paid. A trip goes through Launch, Fishing, Reel and End; catches
 * count while the state is Fishing, and the pearls reach the balance by End. The rewards screen
 * then counts up the amounts already paid, and only an advert adds to them. Tests cast either by a
 * touch or through LaunchHook, then use the fixture's Touch for the catches. Balances are compared
 * with the one read at the start, so the amount the game begins with does not matter.
 */
#include "FishingSceneFixture.h"
#include "fishing/FishingGameRewardsScreen.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/store/WatchVideoButton.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace {

using Fishing::FishingGameController;
using EState = FishingGameController::EState;

using FishingSceneTest = Testing::FishingSceneFixture;

// Depths are positive in the settings and negative in the scene: the pearl fishes' band from 1 to
// 4 is y from -4 to -1.
TEST_F(FishingSceneTest, EachTierIsFilledInItsBandAndOnlyWhenItStartsAboveTheBottom)
{
    EXPECT_FLOAT_EQ(Trip().FishingDepth(), 6.0f);
    int pearls = 0;
    int coins = 0;
    for (Fishing::Fishable* fishable : Fishables())
    {
        const float y = fishable->Transform().Position().y;
        const std::string& key = fishable->Model()->Key();
        // With a depth of 6, the ticket band starts at 5, exactly one unit above the bottom, and
        // gets nothing. The coin band starts at 4.9, which leaves 1.1, and is filled.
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
        // The hook can only reach what is near the middle, so the sideways spread is checked for
        // every kind.
        EXPECT_GE(fishable->Transform().Position().x, -0.5f);
        EXPECT_LE(fishable->Transform().Position().x, 0.5f);
    }
    EXPECT_EQ(pearls, 3);
    EXPECT_EQ(coins, 1);
    EXPECT_GT(view->DecorationCount(), 0u);
}

// The prompt waits in the sky, clear of the fisherman in his boat.
TEST_F(FishingSceneTest, TheStartPromptLeavesTheFishermanInSight)
{
    const auto prompt = Platform::UI::UiTestHooks::Read("FishingHud/TouchToStart/TouchToStartText");
    ASSERT_TRUE(prompt.has_value() && prompt->active);
    Platform::GameObject* boat = Root("Boat");
    ASSERT_NE(boat, nullptr);
    const auto* camera = Root("FishingCamera")->GetComponent<Platform::Render::Camera>();
    ASSERT_NE(camera, nullptr);
    for (Platform::Transform* part : boat->GetTransform().Children())
    {
        const Platform::Vector3 at = part->Position();
        const Platform::Vector2 shown = camera->WorldToScreen({at.x, at.y});
        // Screen y grows downwards, so the prompt's lower edge must have a smaller y than the
        // part. Each part is judged by its position, not by its drawn bounds.
        EXPECT_LT(prompt->rect.y + prompt->rect.h, shown.y) << part->GetGameObject().Name();
    }
}

// One trip with a limit of two and three pearl fishes to touch: the first is tried too early, then
// caught, the second fills the limit, and the third comes too late. Two catches of 2 pearls pay 4.
TEST_F(FishingSceneTest, TheHookCatchesOnlyWhileRisingAndTheLimitReelsInAtOnceThenPaysExactlyOnce)
{
    const double pearlsBefore = Pearls();
    // The player's touch on the prompt casts.
    host->GetEngine().GetInput().InjectPointerDown(0, {540.0f, 960.0f});
    // The press and the release fall in separate frames, so the input sees a whole tap.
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
    // The hook is in the water but the state is still Launch, so this contact must leave the fish
    // free to be caught later.
    Touch(*pearls[0]);
    EXPECT_FALSE(pearls[0]->IsHooked()) << "nothing is caught on the way down";

    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::Fishing; }, 200));
    host->Step();
    Touch(*pearls[0]);
    EXPECT_TRUE(pearls[0]->IsHooked());
    EXPECT_EQ(Trip().Rewards().size(), 1u);
    // The same fish touches the hook again while already on it; the rewards must stay at one.
    Touch(*pearls[0]);
    EXPECT_EQ(Trip().Rewards().size(), 1u) << "a fishable is caught once";
    Touch(*pearls[1]);
    // The change to Reel is seen within the single frame Touch steps, with no further waiting.
    EXPECT_EQ(Trip().State(), EState::Reel) << "the second catch reaches the limit";
    Touch(*pearls[2]);
    EXPECT_FALSE(pearls[2]->IsHooked()) << "nothing is caught while reeling in";
    // Both catches are on the hook by now, yet the balance must not move before the trip ends.
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore);

    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::End; }, 200));
    EXPECT_NEAR(view->MainCameraY(), 0.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 4.0);
    // The whole list is compared, so a state entered twice or out of order fails as well.
    EXPECT_EQ(states, (std::vector<EState>{EState::Launch, EState::Fishing, EState::Reel, EState::End}));
    // One more frame after End would show a payment that is repeated every frame.
    host->Step();
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 4.0);
    EXPECT_FALSE(Hook().GetGameObject().ActiveSelf());
}

// However far the finger drags, the whole hook stays in the water the camera shows, and a turn of
// the finger moves it back at once.
TEST_F(FishingSceneTest, TheHookIsSteeredNoFurtherThanTheVisibleWater)
{
    auto& input = host->GetEngine().GetInput();
    input.InjectPointerDown(0, {540.0f, 960.0f});
    host->Step();
    input.InjectPointerUp(0, {540.0f, 960.0f});
    host->Step();
    ASSERT_TRUE(StepUntil([&] { return Hook().CanMove(); }, 400)) << "steering comes during the dive";
    auto* sprite = Hook().GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const auto* camera = Root("FishingCamera")->GetComponent<Platform::Render::Camera>();
    ASSERT_NE(camera, nullptr);

    // Both targets lie 860 pixels from the starting point at 540 and beyond the screen's sides, so
    // the drag asks for more than the water allows in either direction.
    for (const float edge : {1400.0f, -320.0f})
    {
        input.InjectPointerDown(0, {540.0f, 1200.0f});
        host->Step();
        for (int i = 1; i <= 20; i++)
        {
            // Twenty equal moves, one per frame. Towards 1400 each is 43 pixels, so the first ends
            // at 583 and the last at 1400.
            input.InjectPointerMove(0, {540.0f + (edge - 540.0f) * static_cast<float>(i) / 20.0f, 1200.0f});
            host->Step();
        }
        const Platform::Render::RectF water = camera->VisibleWorld();
        const std::optional<Platform::Render::RectF> hook = sprite->WorldBounds();
        ASSERT_TRUE(hook.has_value() && hook->w > 0.0f);
        // The hook's drawn bounds are compared, not its centre, so no part of the sprite may leave
        // the view. The small margin allows for float rounding.
        EXPECT_GE(hook->x, water.x - 1e-4f) << "dragged to " << edge;
        EXPECT_LE(hook->x + hook->w, water.x + water.w + 1e-4f) << "dragged to " << edge;
        // Without this, a hook that never moved would pass the two checks above.
        EXPECT_GT(std::abs(Hook().Transform().LocalPosition().x), 0.3f) << "it reached the edge";

        const float atEdge = Hook().Transform().LocalPosition().x;
        // The finger turns back by 30 pixels, from 1400 to 1370 or from -320 to -290, and is still
        // far past the edge. The hook must follow in the same frame, so the distance dragged
        // beyond the limit must not have to be undone first.
        input.InjectPointerMove(0, {edge - (edge > 540.0f ? 30.0f : -30.0f), 1200.0f});
        host->Step();
        EXPECT_LT(std::abs(Hook().Transform().LocalPosition().x), std::abs(atEdge)) << "back at once";
        // The finger is lifted so that the next side starts as a new drag from the middle.
        input.InjectPointerUp(0, {edge, 1200.0f});
        host->Step();
    }
}

// Follows the same pearls through the trip's payment, the screen's count, the advert, the counter
// and the saved game. Each stage must agree on the total, and nothing may be paid or reported
// twice.
TEST_F(FishingSceneTest, TheRewardsCountThePearlsUpAndAnAdvertMultipliesThemOnceThenTheTowerKeepsThem)
{
    using Fishing::FishingGameRewardsScreen;
    const double pearlsBefore = Pearls();
    std::vector<double> reported;
    // The subscription is kept in a local variable so that it lasts until the test ends.
    auto report = FishingGameRewardsScreen::OnHardCurrencyRewardsTake().Subscribe(
        [&](Economy::CurrencyModel*, double total) { reported.push_back(total); });
    Trip().LaunchHook();
    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::Fishing; }, 300));
    host->Step();
    for (Fishing::Fishable* fishable : Fishables())
    {
        // Three pearl fishes are listed and the limit is two; once the second is caught the state
        // is no longer Fishing and the third is passed over.
        if (fishable->Model()->Key() == "PearlFish" && Trip().State() == EState::Fishing)
        {
            Touch(*fishable);
        }
    }
    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::End; }, 300));
    Game::ScreenView* rewardsView = Game::ScreenView::Find("FishingGameRewards");
    ASSERT_NE(rewardsView, nullptr);
    FishingGameRewardsScreen* screen = nullptr;
    ASSERT_TRUE(
        StepUntil([&] { return (screen = rewardsView->ScreenAs<FishingGameRewardsScreen>()) != nullptr; }, 120));
    EXPECT_EQ(screen->CurrentRewardType(), FishingGameRewardsScreen::ERewardType::HardCurrency);
    ASSERT_TRUE(StepUntil([&] { return screen->CurrentCurrencyValue() == 4.0; }, 120))
        << "two catches of 2 count up to 4";
    EXPECT_DOUBLE_EQ(screen->TotalHardCurrencyEarned(), 4.0);
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 4.0) << "the trip paid them already";

    // The advert's end, twice: the shipped multiplier of 3 adds 8 pearls, once.
    Screens::Store::WatchVideoButton* watch = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] { return (watch = host->GetEngine().FindObjectOfType<Screens::Store::WatchVideoButton>()) != nullptr; },
        120));
    watch->RewardedAdCallback(true);
    watch->RewardedAdCallback(true);
    // The advert raises the trip's 4 pearls to 4 times 3, which is 12 with the 4 already paid. A
    // second payment of 8 would bring the gain to 20.
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 12.0);
    EXPECT_DOUBLE_EQ(screen->TotalHardCurrencyEarned(), 12.0);

    ASSERT_TRUE(
        StepUntil([&] { return screen->CurrentRewardType() == FishingGameRewardsScreen::ERewardType::End; }, 120));
    ASSERT_TRUE(StepUntil([&] { return screen->CanClose(); }, 120));
    const auto* counter = Game::CurrencyView::Of(Resources().Load<Economy::CurrencyController>("PearlsCurrency"));
    ASSERT_NE(counter, nullptr);
    host->Step();
    // The counter climbs towards the balance over several frames, so the loop stops as soon as the
    // two agree and gives up after 300 frames.
    for (int i = 0; i < 300 && counter->CurrencyValue() != Pearls(); i++)
    {
        host->Step();
    }
    EXPECT_DOUBLE_EQ(counter->CurrencyValue(), pearlsBefore + 12.0) << "the counter shows what was paid, once";
    // Pearls counted a second time would show as a further climb during these frames.
    for (int i = 0; i < 120; i++)
    {
        host->Step();
    }
    EXPECT_DOUBLE_EQ(counter->CurrencyValue(), pearlsBefore + 12.0) << "and climbs no further";
    EXPECT_EQ(reported, (std::vector<double>{12.0})) << "the trip's pearls are reported once, with the advert's";
    screen->Hide();
    ASSERT_TRUE(Testing::HeadlessGame::WaitUntilLoaded(*host, true)) << "closing goes back to the tower";
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 12.0);
    Testing::HeadlessGame::Quit(*host);
    // The first host is gone before the second boots on the same data folder, so the balance read
    // below can only come from what was saved. The module, view and screen pointers are of no use
    // from here on.
    host.reset();
    host = game.Boot();
    EXPECT_DOUBLE_EQ(Pearls(), pearlsBefore + 12.0) << "what was shown is what was saved";
}

/// A sea of one special fish and one chest.
class FishingSpecialCatchTest : public Testing::FishingSceneFixture
{
protected:
    // Both tiers share the band from 1 to 4 and hold exactly one fishable each. The limit is also
    // 2, so touching both fills it and reels the hook in.
    std::string RemoteSettings() const override
    {
        const std::string equation = R"({"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": )";
        return R"({"fishingDepthEquationConfig": )" + equation + R"({"value": 6}}, )"
            + R"("maxRewardsEquationConfig": )" + equation + R"({"value": 2}}, "fishableDepthTierConfigs": [)"
            + R"({"minDepth": 1, "maxDepth": 4, "minQuantity": 1, "maxQuantity": 1, "fishableChances": [{"key": "SpecialFish", "chances": 1}]}, )"
            + R"({"minDepth": 1, "maxDepth": 4, "minQuantity": 1, "maxQuantity": 1, "fishableChances": [{"key": "TreasureChest", "chances": 1}]}]})";
    }
};

// Takes the screen through its rewards by hand: first the special fish, shown as the pearls it
// sold for, then the chest, which has to be opened before it can be taken.
TEST_F(FishingSpecialCatchTest, AnOwnedSpecialFishShowsWhatItSoldForAndAChestOpensWithATap)
{
    using Fishing::FishingGameRewardsScreen;
    using EType = FishingGameRewardsScreen::ERewardType;
    std::vector<double> reported;
    auto report = FishingGameRewardsScreen::OnHardCurrencyRewardsTake().Subscribe(
        [&](Economy::CurrencyModel*, double total) { reported.push_back(total); });
    // Every fish the special catch can be is owned already.
    auto* fishes = Resources().Load<Game::SpecialFishesSettings>("SpecialFishesSettings");
    ASSERT_NE(fishes, nullptr);
    // Which fish the catch turns out to be is left to the game, so all of them are owned
    // beforehand and the outcome is a sale in every case.
    for (Game::SpecialFishModel* fish : fishes->Fishes())
    {
        fish->Own();
    }
    const double pearlsBefore = Pearls();
    Trip().LaunchHook();
    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::Fishing; }, 300));
    host->Step();
    ASSERT_EQ(Fishables().size(), 2u);
    for (Fishing::Fishable* fishable : Fishables())
    {
        Touch(*fishable);
    }
    ASSERT_TRUE(StepUntil([&] { return Trip().State() == EState::End; }, 300));
    // Read at End, before the screen has been touched, so this is what the trip itself paid. The
    // chest may add pearls to the 10 for the fish, which is why the check below is a lower bound.
    const double tripPearls = Pearls() - pearlsBefore;
    EXPECT_GE(tripPearls, 10.0) << "the owned fish was sold for 10 pearls";
    Game::ScreenView* rewardsView = Game::ScreenView::Find("FishingGameRewards");
    FishingGameRewardsScreen* screen = nullptr;
    ASSERT_TRUE(
        StepUntil([&] { return (screen = rewardsView->ScreenAs<FishingGameRewardsScreen>()) != nullptr; }, 120));
    ASSERT_TRUE(StepUntil([&] { return screen->CurrentCurrencyValue() > 0.0; }, 120));
    EXPECT_EQ(screen->CurrentRewardType(), EType::SpecialFish);
    EXPECT_DOUBLE_EQ(screen->CurrentCurrencyValue(), 10.0);
    for (int i = 0; i < 120; i++)
    {
        host->Step();
    }
    screen->TakeReward();
    ASSERT_TRUE(StepUntil(
        [&] { return screen->CurrentRewardType() == EType::Chest && screen->CurrentCurrencyValue() > 0.0; }, 120));
    // The chest is still closed, so this call must leave the screen on the same reward.
    screen->TakeReward();
    EXPECT_EQ(screen->CurrentRewardType(), EType::Chest) << "a chest is opened before its reward can be taken";
    for (int i = 0; i < 60; i++)
    {
        host->Step();
    }
    // Only after the opening and the frames that follow does the next TakeReward move the screen
    // on, which the wait for CanClose confirms.
    screen->OpenChest();
    for (int i = 0; i < 120; i++)
    {
        host->Step();
    }
    screen->TakeReward();
    ASSERT_TRUE(StepUntil([&] { return screen->CanClose(); }, 300));
    // The report must equal the trip's whole gain in one entry, so the fish and the chest may not
    // be reported separately.
    EXPECT_EQ(reported, (std::vector<double>{tripPearls})) << "the sold fish and the chest's pearls, once";
}

} // namespace
