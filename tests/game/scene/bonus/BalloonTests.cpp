/*
 * Checks the two bonus objects that cross the sky, a balloon and a UFO, from their arrival to
 * their end. The fixture loads an empty scene, a module with one model for each and a view that
 * shows what the module invokes. Balloons are made through the module's controller, while the UFO
 * is instantiated and set up by hand so that its flight is known. Rewards and offers are announced
 * through static events, which the tests subscribe to and the destructor clears.
 */
#include "app/GameTypes.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/bonus/Balloon.h"
#include "game/scene/bonus/DynamicInteractiveElementsView.h"
#include "game/scene/bonus/Ufo.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "support/TestEngine.h"

#include <cmath>

#include <gtest/gtest.h>

using Engagement::DynamicInteractiveElements::DynamicInteractiveElement;
using Engagement::DynamicInteractiveElements::DynamicInteractiveElementModel;
using Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule;
using Game::Balloon;
using Game::Ufo;

namespace {

/// The elements module with one balloon model and one UFO model on the game's element templates,
/// the elements view in the scene, and a camera four units wide.
class BonusFixture : public testing::Test
{
protected:
    BonusFixture()
        : t(Testing::TestEngine::Options{TIDEMOOR_ASSETS_DIR})
    {
        App::RegisterGameTypes(t.Engine());
        auto& resources = t.Engine().GetResources();
        // Elements are made at the root of the active scene.
        resources.AddSource("BonusTestScene", R"({"type": "SceneLayout", "fields": {"objects": []}})");
        t.Engine().GetScenes().SetBuildScenes({"BonusTestScene"});
        auto scene = t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
        // The scene has to be active before an element is invoked, as it gives the element its
        // place.
        EXPECT_TRUE(t.StepUntil([&] { return scene && scene->IsDone(); }, 10));
        // With chances of 1 here and 0 for the UFOs, each invoked element is a balloon.
        resources.AddSource("TestBalloons", R"({"type": "DynamicInteractiveElementModel", "fields": {
            "_chances": 1, "_possibleDynamicInteractiveElementsPrefabs": ["BalloonElement"]}})");
        resources.AddSource("TestUfos", R"({"type": "DynamicInteractiveElementModel", "fields": {
            "_chances": 0, "_possibleDynamicInteractiveElementsPrefabs": ["UfoElement"]}})");
        resources.AddSource("TestElementsSettings", R"({"type": "DynamicInteractiveElementsSettings", "fields": {
            "_elementsModels": ["TestBalloons", "TestUfos"], "_waitingMinTime": 20, "_waitingMaxTime": 40}})");
        resources.AddSource(
            "TestElements",
            R"({"type": "DynamicInteractiveElementsModule", "fields": {"_settings": "TestElementsSettings"}})");
        module = resources.Load<DynamicInteractiveElementsModule>("TestElements");
        balloons = resources.Load<DynamicInteractiveElementModel>("TestBalloons");
        ufos = resources.Load<DynamicInteractiveElementModel>("TestUfos");
        auto& camera = t.Engine().CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
        // This size gives the half-width of 2 that the tests measure against: a balloon starts
        // within it and the UFO beyond it.
        camera.SetOrthographicSize(3.56f);
        manager = std::make_unique<Framework::ModulesManager>();
        manager->SetItems({}, {}, {}, {module});
        manager->Load();
        // The module's controller is used by Invoked, so loading has to be complete first.
        EXPECT_TRUE(t.StepUntil([&] { return manager->IsLoaded(); }));
        view = &t.Engine().CreateGameObject("Elements").AddComponent<Game::DynamicInteractiveElementsView>();
        view->SetModule(module);
        // Lets the view start before an element is invoked.
        t.Step();
    }

    ~BonusFixture() override
    {
        // The random source and the element events are static and would otherwise carry this
        // test's lambdas, with references to its locals, into the next test.
        Framework::RandomHelper::SetRangeSource({});
        DynamicInteractiveElement::ResetStaticEvents();
    }

    // Asks for an element and steps until an object of type T is in the scene, because the prefab
    // is made some frames later. The search result is stored inside the condition, so the object
    // that ends the wait is the one returned. It is null when none came in time, and callers check
    // that.
    template <typename T>
    T* Invoked()
    {
        module->Controller()->InvokeElement();
        T* element = nullptr;
        EXPECT_TRUE(t.StepUntil([&] { return (element = t.Engine().FindObjectOfType<T>()) != nullptr; }, 10));
        return element;
    }

    Testing::TestEngine t;
    std::unique_ptr<Framework::ModulesManager> manager;
    DynamicInteractiveElementsModule* module = nullptr;
    DynamicInteractiveElementModel* balloons = nullptr;
    DynamicInteractiveElementModel* ufos = nullptr;
    Game::DynamicInteractiveElementsView* view = nullptr;
};

} // namespace

TEST_F(BonusFixture, APickedBalloonRisesSwayingAndIsGoneAboveTwelveWithoutPaying)
{
    int rewards = 0;
    auto taken = DynamicInteractiveElement::OnTakeReward().Subscribe([&](DynamicInteractiveElement&) { rewards++; });
    Balloon* balloon = Invoked<Balloon>();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->Key(), "BalloonElement");
    const auto start = balloon->Transform().Position();
    // The allowance is one frame of rising: 0.2 / 60 is about 0.0033.
    EXPECT_NEAR(start.y, 0.0f, 0.2f / 60.0f + 1e-5f) << "it has risen for the frame it came";
    EXPECT_FLOAT_EQ(start.z, -5.0f);
    EXPECT_LE(std::abs(start.x), 2.0f) << "within the camera's half-width";
    EXPECT_FLOAT_EQ(balloon->RendererTransform()->LocalRotation(), -10.0f);

    t.Advance(1.0);
    const float risen = balloon->Transform().Position().y - start.y;
    // Frame time x 0.2 along the tilted up direction: between cos(10 deg) and 1 of 0.2 a second.
    EXPECT_GE(risen, 0.2f * std::cos(10.0f * 3.14159265f / 180.0f) - 1e-3f);
    EXPECT_LE(risen, 0.2f + 1e-3f);
    EXPECT_GT(balloon->RendererTransform()->LocalRotation(), -10.0f) << "the swing has begun";

    // A Ref turns false once its object is destroyed, so it can be tested where the plain pointer
    // no longer may be used.
    Platform::Ref<Balloon> alive(balloon);
    // After 56 seconds in all the balloon is at 56 x 0.2 = 11.2 at most, still under 12. The
    // longer step of 0.1 only saves frames.
    t.Advance(55.0, 0.1);
    ASSERT_TRUE(alive) << "still below height 12";
    EXPECT_TRUE(alive->IsRising());
    // At 63 seconds even the slowest rise, 63 x 0.2 x cos(10 deg), gives about 12.4, so it must
    // have passed 12.
    t.Advance(7.0, 0.1);
    EXPECT_FALSE(alive) << "gone once above height 12";
    EXPECT_EQ(rewards, 0);
}

TEST_F(BonusFixture, ATappedBalloonPaysTheOfferTakenTimesThreeAndShowsIt)
{
    Economy::CurrencyController pearls;
    balloons->SetReward(std::make_unique<Economy::CurrencyReward>(&pearls, 5.0));
    balloons->SetAdMultiplier(1.0f, 3.0f);
    // Answers within the event, as if the player had accepted the offer at once, so the reward is
    // settled before Interact returns.
    auto offer = DynamicInteractiveElement::OnAdReward().Subscribe(
        [](DynamicInteractiveElement&, DynamicInteractiveElement::MultiplierCallback answer) { answer(3.0f); });
    double extra = 0.0;
    auto extras = DynamicInteractiveElement::OnAdRewardTake().Subscribe(
        [&](DynamicInteractiveElement&, double value) { extra += value; });
    int rewards = 0;
    auto taken = DynamicInteractiveElement::OnTakeReward().Subscribe([&](DynamicInteractiveElement&) { rewards++; });

    Balloon* balloon = Invoked<Balloon>();
    ASSERT_NE(balloon, nullptr);
    // Gives the balloon some frames of rising, so that the stop below is a real change.
    t.Advance(0.5);
    Platform::Ref<Balloon> alive(balloon);
    balloon->Interact();
    EXPECT_FALSE(balloon->IsRising()) << "it stops where it was tapped";
    EXPECT_FALSE(balloon->RendererTransform()->GetGameObject().ActiveSelf()) << "burst";
    // The reward pays its 5 and the offer adds the rest, 5 x (3 - 1) = 10. The extras event
    // reports only that added part.
    EXPECT_EQ(balloon->ShownReward(), "15") << "5 paid by the reward and 10 by the offer";
    // The balloon is destroyed in this step, so from here on only the Ref may be asked about it.
    t.Step();
    EXPECT_DOUBLE_EQ(pearls.FrameCurrencyValue(), 15.0);
    EXPECT_DOUBLE_EQ(extra, 10.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(alive);
}

TEST_F(BonusFixture, AUfoCrossesTheSkyBobbingAndLeavesWithoutPaying)
{
    // The lowest draws: the UFO comes from the right (its offset negated) at the lowest height.
    Framework::RandomHelper::SetRangeSource([](float min, float) { return min; });
    int rewards = 0;
    auto taken = DynamicInteractiveElement::OnTakeReward().Subscribe([&](DynamicInteractiveElement&) { rewards++; });
    Ufo* ufo = nullptr;
    // The object arrives through the callback some frames later, hence the wait before it is used.
    Framework::AssetsHelper::Instantiate<Ufo>("UfoElement", [&](Ufo* made) { ufo = made; });
    ASSERT_TRUE(t.StepUntil([&] { return ufo != nullptr; }, 10));
    // The flight lasts 4 seconds. It is set before Setup, which puts the UFO at its start.
    ufo->SetFlight(4.0f, 1);
    ufo->Setup(*view, *ufos, "UfoElement");
    const auto start = ufo->Transform().Position();
    EXPECT_GT(start.x, 2.0f) << "off the right edge of the screen";
    EXPECT_TRUE(ufo->FacesRight()) << "turned when its offset is negative";
    float lowest = start.y;
    float highest = start.y;
    Platform::Ref<Ufo> alive(ufo);
    // 230 frames are about 3.83 seconds, just short of the flight's end, so the UFO must still be
    // there. The loop also stops if it goes early.
    for (int frame = 0; frame < 230 && alive; frame++)
    {
        t.Step();
        // The step may have destroyed the UFO, so it is asked again before its position is read.
        if (alive)
        {
            lowest = std::min(lowest, alive->Transform().Position().y);
            highest = std::max(highest, alive->Transform().Position().y);
        }
    }
    ASSERT_TRUE(alive);
    EXPECT_LT(alive->Transform().Position().x, -1.5f) << "it flies across to the left";
    // The bob only goes up from the starting height, so the lowest point is the start itself.
    EXPECT_NEAR(lowest, start.y, 1e-4f);
    EXPECT_NEAR(highest, start.y + 0.2f, 0.02f) << "it bobs by its amplitude";
    // Brings the total to about 4.33 seconds, past the 4 of the flight.
    t.Advance(0.5);
    EXPECT_FALSE(alive) << "gone at the end of its flight";
    EXPECT_EQ(rewards, 0);
}
