/*
 * Checks the panel of a bought floor: its milestone bar, collecting, touch ripples, visiting
 * walkers, collect bar and ticket office. The milestone fraction is tested as a plain function,
 * without booting a game; the other tests share a fixture that buys floor 0 and hands over its
 * opened panel. They drive the economy side through the generator (level, stored batch) or call
 * the panel directly, then read back what the scene objects report. Some results are there in the
 * same call, while movement, timed effects and the coin total need frames stepped with Advance
 * before they are read. Pointers into a panel last only until the floor opens a new one.
 */
#include "TowerFixture.h"
#include "economy/generators/Generator.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/scene/effects/CurrencyTextEffect.h"
#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/scene/tower/TicketsOfficer.h"
#include "game/scene/tower/TouchFishEffect.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTestHooks.h"

#include <gtest/gtest.h>

using Game::OpenedGeneratorPanel;

namespace {

// The bar runs from the last milestone to one level before the next, so its length is next - last
// - 1. Level 17 between 10 and 25 gives 7 / 14 = 0.5, and level 1 between 0 and 10 gives 1 / 9.
// From level 24 on the result is -1, a marker for a completed bar and not a fraction, so callers
// must test for it before using the value.
TEST(OpenedGeneratorPanel, MilestoneBarReadsFullOneLevelBeforeTheMilestone)
{
    struct Case
    {
        uint32_t level, last, next;
        float fraction;
    };

    for (const Case& c : std::vector<Case>{
             {10, 10, 25, 0.0f},
             {17, 10, 25, 0.5f},
             {23, 10, 25, 13.0f / 14.0f},
             {24, 10, 25, -1.0f},
             {25, 10, 25, -1.0f},
             {1, 0, 10, 1.0f / 9.0f}})
    {
        EXPECT_FLOAT_EQ(OpenedGeneratorPanel::MilestoneFraction(c.level, c.last, c.next), c.fraction)
            << c.level << " between " << c.last << " and " << c.next;
    }
}

// Leaves floor 0 bought and its opened panel in place, so that Opened(0) is not null when a test
// body starts.
class OpenedPanelHeadless : public Testing::TowerFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: it boots the game and finds the tower that the calls below reach
        // through.
        TowerFixture::SetUp();
        SetCoins(10.0);
        ASSERT_NE(Closed(0), nullptr);
        Closed(0)->Purchase();
        // The purchase swaps the panel over some frames. Until the new one is there, the cast
        // behind Opened(0) has nothing to find.
        ASSERT_TRUE(WaitForPanel(0));
        ASSERT_NE(Opened(0), nullptr);
    }
};

TEST_F(OpenedPanelHeadless, MilestoneBarFollowsTheLevel)
{
    // Level 10 is itself a milestone, so the bar starts again from empty here and does not stand
    // full.
    Generator(0).SetLevel(10);
    EXPECT_FLOAT_EQ(Opened(0)->LevelSlider()->NormalizedValue(), 0.0f);
    EXPECT_FALSE(Opened(0)->LevelSliderCompleted());
    Generator(0).SetLevel(17);
    EXPECT_FLOAT_EQ(Opened(0)->LevelSlider()->NormalizedValue(), 0.5f);
    Generator(0).SetLevel(24);
    // MilestoneFraction gives -1 at level 24; the panel turns that marker into a completed flag
    // and a slider at 1, so the negative number never shows on the bar.
    EXPECT_TRUE(Opened(0)->LevelSliderCompleted());
    EXPECT_FLOAT_EQ(Opened(0)->LevelSlider()->NormalizedValue(), 1.0f);
}

TEST_F(OpenedPanelHeadless, CollectingPaysTheBatchAndShowsItsAmount)
{
    // A known start makes the later sums exact: 100 coins and a batch of 1500 come to 1600.
    SetCoins(100.0);
    // Dividing by the current power makes the product 1500 whatever power the game data gives the
    // first generator. Store then puts one batch of that size in the tank.
    Generator(0).MultiplyPower(1500.0 / Generator(0).Power());
    Generator(0).Store();
    ASSERT_DOUBLE_EQ(Generator(0).CurrencyStored(), 1500.0);
    Opened(0)->Collect();
    // Read in the same frame as the tap, so the text has to be set by Collect itself. 1500 is
    // written as 1.50K.
    EXPECT_EQ(Opened(0)->SoftCurrencyFormatted(), "1.50K");
    // The amount rises over the middle of the tank, clear of the panel beside it.
    // (The scene's text pool when there is one, else a label of the panel's own.)
    const Platform::Transform* amount = nullptr;
    if (auto* effect = Opened(0)->Canvas()->GetGameObject().GetComponentInChildren<Game::CurrencyTextEffect>())
    {
        amount = &effect->GetTransform();
    }
    else if (
        const Platform::GameObject* label = Platform::UI::UiTestHooks::Find("Floor0_Guppies/OpenedPanel/CollectAmount"))
    {
        amount = &label->GetTransform();
    }
    // One of the two lookups must have found the amount; the position checks below depend on it.
    ASSERT_NE(amount, nullptr);
    // Both lie on the panel's canvas: compare them in its units.
    const auto* amountRect = dynamic_cast<const Platform::RectTransform*>(amount);
    // Anchored positions exist on rect transforms alone, so both objects are cast, and a failed
    // cast stops the test before it is used.
    const auto* tankRect = dynamic_cast<const Platform::RectTransform*>(&Opened(0)->FishInteractor()->GetTransform());
    ASSERT_NE(amountRect, nullptr);
    ASSERT_NE(tankRect, nullptr);
    // Guards the comparison that follows: if the tank sat at the panel's centre, an amount wrongly
    // placed at x = 0 would match it as well.
    ASSERT_LT(tankRect->AnchoredPosition().x, -100.0f) << "the tank fills the panel's left side";
    EXPECT_FLOAT_EQ(amountRect->AnchoredPosition().x, tankRect->AnchoredPosition().x);
    // Three frames at 1/60 s let the payment arrive before the total is read.
    Advance(0.05);
    EXPECT_DOUBLE_EQ(Coins(), 1600.0);
    EXPECT_EQ(Framework::BigNumbersHelper::FormatWithSuffix(Coins(), false), "1.60K");
    // Nothing waits now: another tap does nothing.
    Opened(0)->Collect();
    Advance(0.05);
    EXPECT_DOUBLE_EQ(Coins(), 1600.0);

    // A second batch collected while the first amount still rises takes its place: one amount
    // shows at a time, never two stacked.
    Generator(0).Store();
    Opened(0)->Collect();
    Advance(0.05);
    int amounts = 0;
    for (const Platform::Transform* child : Opened(0)->Canvas()->GetTransform().Children())
    {
        const Platform::GameObject& object = child->GetGameObject();
        // A replaced amount can still hang in the child list while it waits to be destroyed, so
        // only living objects not marked for destruction count.
        amounts += object.Name() == "CollectAmount" && object.IsAlive() && !object.IsPendingDestroy() ? 1 : 0;
    }
    // Zero is accepted too: an amount taken from the scene's text pool need not be a child with
    // this name.
    EXPECT_LE(amounts, 1);
}

TEST_F(OpenedPanelHeadless, ASecondMilestoneWithinTwoSecondsPlaysNoEffect)
{
    // Reaching level 10 starts the effect and the two-second wait. Level 25 comes one second in
    // and is left out; after 1.1 s more, 2.1 s in all, the effect is over and level 50 plays the
    // second one.
    Generator(0).SetLevel(10);
    EXPECT_EQ(Opened(0)->LevelMultiplierEffectsPlayed(), 1);
    EXPECT_TRUE(Opened(0)->LevelMultiplierEffectActive());
    Advance(1.0);
    Generator(0).SetLevel(25);
    EXPECT_EQ(Opened(0)->LevelMultiplierEffectsPlayed(), 1);
    Advance(1.1);
    EXPECT_FALSE(Opened(0)->LevelMultiplierEffectActive());
    Generator(0).SetLevel(50);
    EXPECT_EQ(Opened(0)->LevelMultiplierEffectsPlayed(), 2);
}

TEST_F(OpenedPanelHeadless, TouchesTakeTheFiveRipplesInTurnOnTheFloorsSorting)
{
    const Game::GeneratorPanel& floor = Floor(0);
    // Plain pointers are kept in the starting order, because the panel reorders its own list with
    // each touch and the checks below need to know which ripple was which.
    std::vector<Game::TouchFishEffect*> ripples;
    for (const auto& ripple : Opened(0)->TouchEffects())
    {
        ripples.push_back(ripple.Get());
    }
    ASSERT_EQ(ripples.size(), OpenedGeneratorPanel::kTouchEffects);
    for (Game::TouchFishEffect* ripple : ripples)
    {
        ASSERT_NE(ripple, nullptr);
        EXPECT_FALSE(ripple->IsPlaying());
        ASSERT_NE(ripple->Renderer(), nullptr);
        EXPECT_EQ(ripple->Renderer()->SortingLayerId(), floor.SortingLayerId());
        EXPECT_EQ(ripple->Renderer()->SortingOrder(), floor.TouchEffectsSortingOrder());
    }

    // Touch points are world positions, so they are built from the floor's own position and land
    // on the floor wherever it stands.
    const Platform::Vector3 base = floor.GetTransform().Position();
    for (int i = 0; i < 5; i++)
    {
        Opened(0)->Touch({base.x - 1.0f + 0.1f * static_cast<float>(i), base.y + 0.5f, 2.0f});
    }
    // Five touches and five ripples playing mean that no touch took a ripple already in use.
    for (Game::TouchFishEffect* ripple : ripples)
    {
        EXPECT_TRUE(ripple->IsPlaying());
    }
    // A sixth touch restarts the oldest ripple at the new point, a little nearer the camera.
    Opened(0)->Touch({base.x + 0.2f, base.y + 0.4f, 2.0f});
    const Platform::Vector3 at = ripples[0]->GetTransform().Position();
    EXPECT_NEAR(at.x, base.x + 0.2f, 1e-4f);
    EXPECT_NEAR(at.y, base.y + 0.4f, 1e-4f);
    // The touch came in at z = 2.0 and the ripple stands at 1.9, so it is drawn 0.1 in front of
    // the point touched.
    EXPECT_NEAR(at.z, 1.9f, 1e-4f);
    // A used ripple moves to the back of the list, which keeps the oldest at the front. Five
    // touches bring the order round to 0, 1, 2, 3, 4 again; the sixth takes ripple 0 and leaves 1,
    // 2, 3, 4, 0.
    EXPECT_EQ(Opened(0)->TouchEffects().back().Get(), ripples[0]);
    EXPECT_EQ(Opened(0)->TouchEffects().front().Get(), ripples[1]);
    Advance(1.0);
    for (Game::TouchFishEffect* ripple : ripples)
    {
        EXPECT_FALSE(ripple->IsPlaying());
    }
}

TEST_F(OpenedPanelHeadless, WalkersVisitTheFloorOnItsSortingAndFollowItsLayer)
{
    Game::GeneratorPanel& floor = Floor(0);
    Game::WalkerCharactersSpawner* spawner = Opened(0)->WalkerSpawner();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->Behaviour(), Game::WalkerCharacterAI::EBehaviour::AquariumWalker);
    Advance(0.2);
    // The list is copied, and no frame runs until the layer checks on it are done, so the walkers
    // it points to cannot leave in between.
    std::vector<Game::WalkerCharacter*> walkers = spawner->Walkers();
    ASSERT_FALSE(walkers.empty()) << "the first walker sets off as the floor opens";
    const Platform::Vector3 base = floor.GetTransform().Position();
    for (Game::WalkerCharacter* walker : walkers)
    {
        // On the floor's shelf, in front of everything of the floor. The street runs from off the
        // floor's left edge to behind its panel, so that walkers leave at the left edge.
        const Platform::Vector3 at = walker->GetTransform().Position();
        EXPECT_NEAR(at.y, base.y + 0.03f, 0.05f);
        EXPECT_GE(at.x - base.x, -2.16f);
        EXPECT_LE(at.x - base.x, 1.06f);
        EXPECT_LT(at.z, base.z - 5.0f);
        ASSERT_NE(walker->Renderer(), nullptr);
        // An empty list of parts would let the loop below pass without checking anything.
        ASSERT_FALSE(walker->Renderer()->Parts().empty());
        for (const auto& part : walker->Renderer()->Parts())
        {
            EXPECT_EQ(part->SortingLayerId(), floor.SortingLayerId());
            EXPECT_EQ(part->SortingOrder(), floor.WalkersSortingOrder());
        }
    }

    // The new layer must reach walkers and ripples within this call, as no frame is stepped before
    // they are read. The order inside the layer stays the floor's own.
    floor.SetSortingLayerId(1);
    for (const auto& part : walkers.front()->Renderer()->Parts())
    {
        EXPECT_EQ(part->SortingLayerId(), 1);
        EXPECT_EQ(part->SortingOrder(), floor.WalkersSortingOrder());
    }
    for (const auto& ripple : Opened(0)->TouchEffects())
    {
        EXPECT_EQ(ripple->Renderer()->SortingLayerId(), 1);
        EXPECT_EQ(ripple->Renderer()->SortingOrder(), floor.TouchEffectsSortingOrder());
    }
    Advance(0.5); // the first fish has arrived
    auto* fish = floor.FishesParent()->GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>();
    ASSERT_NE(fish, nullptr);
    // Layer 2 is used because the floor was already on layer 1 when the fish was looked up; asking
    // for 1 again would prove nothing about sprites that arrived later.
    floor.SetSortingLayerId(2);
    EXPECT_EQ(fish->SortingLayerId(), 2);
    EXPECT_EQ(fish->SortingOrder(), floor.FishesSortingOrder());
}

TEST_F(OpenedPanelHeadless, TheCollectBarLiesOnTheGlassOverTheWalkers)
{
    Game::GeneratorPanel& floor = Floor(0);
    Platform::UI::Canvas* collect = Opened(0)->CollectCanvas();
    ASSERT_NE(collect, nullptr);
    EXPECT_TRUE(collect->IsRootCanvas()) << "the bar draws on its own, among the floor's sprites";
    EXPECT_EQ(collect->RenderMode(), Platform::UI::ECanvasRenderMode::WorldSpace);
    // Together with the upper bound below, this leaves the orders from 6 to 9 above the floor's
    // base order, with the walkers' order lower still.
    EXPECT_GT(collect->SortingOrder(), floor.RendererOrder() + 5) << "over the glass";
    EXPECT_GT(collect->SortingOrder(), floor.WalkersSortingOrder()) << "no visitor hides \"Collect!\"";
    EXPECT_LT(collect->SortingOrder(), floor.RendererOrder() + 10) << "under the floor above";
    EXPECT_EQ(collect->SortingLayerId(), floor.SortingLayerId());
    // The bar has a canvas of its own, so its scale must match the panel's canvas or it would be
    // drawn at another size than its surroundings.
    EXPECT_FLOAT_EQ(collect->ScaleFactor(), Opened(0)->Canvas()->ScaleFactor());
    for (const char* part : {"CollectBar", "CollectText"})
    {
        const Platform::GameObject* node =
            Platform::UI::UiTestHooks::Find(std::string("Floor0_Guppies/OpenedPanel/CollectArea/") + part);
        ASSERT_NE(node, nullptr) << part;
        // Being a child in the hierarchy is not enough: the nearest drawing canvas decides the
        // sorting, and for both nodes that must be the collect canvas.
        EXPECT_EQ(Platform::UI::DrawingCanvas(node->GetTransform()), collect) << part;
    }

    floor.SetSortingLayerId(1);
    EXPECT_EQ(collect->SortingLayerId(), 1);
}

TEST_F(OpenedPanelHeadless, TheTicketOfficeOpensWhenTheTankCollectsByItself)
{
    Game::TicketsOfficer* office = Opened(0)->TicketsOfficer();
    ASSERT_NE(office, nullptr);
    ASSERT_NE(office->OfficeBox(), nullptr);
    ASSERT_NE(office->OfficeLight(), nullptr);
    // The resting height is measured while the office is closed. Both later checks add kRise to
    // it, so it has to be taken before the level changes.
    const float lowered = office->OfficeBox()->LocalPosition().y;
    EXPECT_FALSE(office->IsOpen());
    EXPECT_NE(office->OfficeLight()->GetColor(), office->LightOnColor());

    Generator(0).SetLevel(10); // the guppies collect by themselves from level 10
    ASSERT_TRUE(Generator(0).AutoCollect());
    // After 0.1 s the booth is still on its way; the next 0.15 s brings it to 0.25 s, when it must
    // be open and lit.
    Advance(0.1);
    EXPECT_FALSE(office->IsOpen()) << "the booth is still rising";
    Advance(0.15);
    EXPECT_TRUE(office->IsOpen());
    EXPECT_NEAR(office->OfficeBox()->LocalPosition().y, lowered + Game::TicketsOfficer::kRise, 1e-5f);
    EXPECT_EQ(office->OfficeLight()->GetColor(), office->LightOnColor());
    Advance(0.05);
    ASSERT_NE(office->Attendant(), nullptr) << "the location's attendant arrives";
    auto* attendant = office->Attendant()->GetComponent<Platform::Render::SpriteRenderer>();
    ASSERT_NE(attendant, nullptr);
    EXPECT_EQ(attendant->SortingLayerId(), Floor(0).SortingLayerId());
    EXPECT_EQ(attendant->SortingOrder(), Floor(0).FishesSortingOrder());

    // A floor opened when its tank already collects by itself shows the office open at once.
    Platform::Ref<Game::TicketsOfficer> first(office);
    Floor(0).Open();
    Advance(0.05);
    ASSERT_FALSE(first) << "the old panel went";
    ASSERT_TRUE(WaitForPanel(0));
    Game::TicketsOfficer* again = Opened(0)->TicketsOfficer();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsOpen());
    // The height is local to the panel, so the value measured on the first panel also holds for
    // its replacement. This time no rise is waited for.
    EXPECT_NEAR(again->OfficeBox()->LocalPosition().y, lowered + Game::TicketsOfficer::kRise, 1e-5f);
}

} // namespace
