/*
 * Exercises scene loading, resource loading and the activity of game objects through a test engine
 * that moves on only when a test steps it. Scene tests register a component type and two JSON
 * layouts, start an asynchronous operation, step frames until it is done, and then look at the
 * scenes and objects that result. Resource tests cover failed loads and the release of an asset.
 * The last tests count frame callbacks while objects move between active and inactive parents, and
 * follow a component slot as its claimants are destroyed.
 */
#include "platform/scene/ComponentRef.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {
// Carries a label and a reference to another object, so a test can see both that plain fields were
// read and that references were resolved.
class Marker : public Platform::Component
{
public:
    Platform::ObjectRef target;
    std::string label;

    void Deserialize(const Platform::FieldReader& fields) override
    {
        fields.Read("label", label);
        target.Read(fields, "target");
    }
};

// Call this before loading a scene. The position in SetBuildScenes is the build index, so 0 is
// First and 1 is Second. Only First holds a Marker, which lets a search for that type tell whether
// First's objects exist.
void AddLayouts(Platform::Engine& engine)
{
    engine.ComponentTypes().Register<Marker>("Marker");
    engine.GetResources().AddSource("First", R"({"type": "SceneLayout", "fields": {"objects": [
        {"name": "Root", "components": [{"type": "Marker", "fields": {"label": "root", "target": "Child"}}]},
        {"name": "Child", "parent": "Root"}
    ]}})");
    engine.GetResources().AddSource("Second", R"({"type": "SceneLayout", "fields": {"objects": [{"name": "Other"}]}})");
    engine.GetScenes().SetBuildScenes({"First", "Second"});
}
} // namespace

TEST(Scenes, LoadBuildsTheLayoutWithReferencesBetweenObjects)
{
    TestEngine t;
    AddLayouts(t.Engine());
    auto op = t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
    ASSERT_TRUE(op);
    // Loading is asynchronous even for a small in-memory layout: nothing is finished until frames
    // are stepped.
    EXPECT_FALSE(op->IsDone());
    t.StepUntil([&] { return op->IsDone(); }, 10);
    auto* scene = t.Engine().GetScenes().GetSceneByBuildIndex(0);
    ASSERT_NE(scene, nullptr);
    auto* marker = t.Engine().FindObjectOfType<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->label, "root");
    // Root names Child before Child appears in the list, so a filled target shows that references
    // don't depend on listing order.
    ASSERT_NE(marker->target, nullptr);
    EXPECT_EQ(marker->target->Name(), "Child");
    EXPECT_EQ(marker->target->GetTransform().Parent(), &marker->GetTransform());
}

TEST(Scenes, ActivationWaitsUntilAllowed)
{
    TestEngine t;
    AddLayouts(t.Engine());
    auto op = t.Engine().GetScenes().LoadSceneAsync(1, Platform::ELoadSceneMode::Additive);
    // Must come before the first step, or the scene could activate before the hold takes effect.
    op->SetAllowSceneActivation(false);
    for (int i = 0; i < 5; i++)
    {
        t.Step();
    }
    // While activation is held back, progress stops at 0.9 however many frames pass, and the scene
    // can't yet be looked up by its index.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(t.Engine().GetScenes().GetSceneByBuildIndex(1), nullptr);
    op->SetAllowSceneActivation(true);
    // One frame is enough once activation is allowed, as the loading itself has already been done.
    t.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(t.Engine().GetScenes().GetSceneByBuildIndex(1), nullptr);
}

TEST(Scenes, SingleLoadReplacesEveryLoadedSceneButKeepsPersistentObjects)
{
    TestEngine t;
    AddLayouts(t.Engine());
    auto& scenes = t.Engine().GetScenes();
    auto first = scenes.LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
    t.StepUntil([&] { return first->IsDone(); }, 10);
    auto& keeper = t.Engine().CreateGameObject("Keeper");
    // Must happen before the Single load starts replacing scenes, since the keeper would otherwise
    // go with the scene it was created in.
    scenes.DontDestroyOnLoad(keeper);
    // The Ref tests false once its object is gone, so it can be checked after the load, where
    // using the plain reference to a destroyed object would be undefined.
    Platform::Ref<Platform::GameObject> keeperRef(&keeper);
    auto second = scenes.LoadSceneAsync(1, Platform::ELoadSceneMode::Single);
    t.StepUntil([&] { return second->IsDone(); }, 10);
    EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
    EXPECT_EQ(scenes.ActiveScene(), scenes.GetSceneByBuildIndex(1));
    EXPECT_TRUE(keeperRef);
}

TEST(Scenes, UnknownBuildIndexIsAnErrorNotACrash)
{
    // Declared before the engine, so it is there for the engine's whole life and is destroyed
    // after it.
    CapturingLogSink log;
    TestEngine t;
    AddLayouts(t.Engine());
    EXPECT_EQ(t.Engine().GetScenes().LoadSceneAsync(7, Platform::ELoadSceneMode::Single), nullptr);
    EXPECT_TRUE(log.Contains("no scene with build index 7"));
}

TEST(Scenes, UnloadRemovesTheScene)
{
    TestEngine t;
    AddLayouts(t.Engine());
    auto& scenes = t.Engine().GetScenes();
    auto op = scenes.LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
    t.StepUntil([&] { return op->IsDone(); }, 10);
    // Unloading is an operation of its own and also needs frames before the scene is gone.
    auto unload = scenes.UnloadSceneAsync(scenes.GetSceneByBuildIndex(0));
    ASSERT_TRUE(unload);
    t.StepUntil([&] { return unload->IsDone(); }, 10);
    EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
    // The scene's objects go with it: First held the one Marker, so none is left to find.
    EXPECT_EQ(t.Engine().FindObjectOfType<Marker>(), nullptr);
}

TEST(Resources, MissingMalformedAndUnknownAssetsAreErrorsNamingTheAsset)
{
    CapturingLogSink log;
    TestEngine t;
    auto& resources = t.Engine().GetResources();
    // Cut off in the middle of the JSON. AddSource takes the text as it is; the failure shows at
    // Load, which returns null and logs the asset's name.
    resources.AddSource("Broken", "{\"type\": ");
    resources.AddSource("Strange", R"({"type": "NoSuchType"})");
    EXPECT_EQ(resources.Load("Missing"), nullptr);
    EXPECT_EQ(resources.Load("Broken"), nullptr);
    EXPECT_EQ(resources.Load("Strange"), nullptr);
    EXPECT_TRUE(log.Contains("'Missing'"));
    EXPECT_TRUE(log.Contains("'Broken'"));
    EXPECT_TRUE(log.Contains("unknown type 'NoSuchType'"));
}

TEST(Resources, AsyncLoadCompletesOnALaterFrameAndReleaseFreesTheAsset)
{
    TestEngine t;
    auto& resources = t.Engine().GetResources();
    resources.AddSource("Layout", R"({"type": "SceneLayout", "fields": {"objects": []}})");
    auto request = resources.LoadAsync("Layout");
    EXPECT_FALSE(request->IsDone());
    t.StepUntil([&] { return request->IsDone(); }, 5);
    ASSERT_NE(request->Asset(), nullptr);
    Platform::Ref<Platform::DataAsset> ref(request->Asset());
    // Neither the Ref nor the finished request keeps the asset in use. After Release the sweep
    // frees exactly one asset, the Ref becomes empty, and the request's asset must not be used
    // again.
    resources.Release("Layout");
    EXPECT_EQ(resources.UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(resources.IsLoaded("Layout"));
}

namespace {
/// Counts its frames, so that a test sees whether the frame loop still calls it.
class Ticker final : public Platform::Component
{
public:
    // Asks for both callbacks up front; the test relies on each counter rising by one per step
    // while the object is active.
    Ticker() { WantUpdates(Platform::kUpdateEveryFrame | Platform::kUpdateLate); }

    int updates = 0;
    int lateUpdates = 0;

protected:
    void Update() override { updates++; }

    void LateUpdate() override { lateUpdates++; }
};
} // namespace

TEST(GameObjects, AnObjectMovedUnderASleepingParentSleepsWithItAndWakesWhenMovedBack)
{
    TestEngine t;
    Platform::Engine& engine = t.Engine();
    Platform::GameObject& awake = engine.CreateGameObject("Awake");
    Platform::GameObject& asleep = engine.CreateGameObject("Asleep");
    asleep.SetActive(false);
    Platform::GameObject& child = engine.CreateGameObject("Child");
    Platform::GameObject& grandchild = engine.CreateGameObject("Grandchild");
    // The ticker sits two levels below the object that will be moved, so the change of activity
    // has to travel down the hierarchy to reach it.
    grandchild.GetTransform().SetParent(&child.GetTransform());
    auto& ticker = grandchild.AddComponent<Ticker>();
    t.Step();
    t.Step();
    ASSERT_EQ(ticker.updates, 2);
    ASSERT_EQ(ticker.lateUpdates, 2);

    // Nothing is deactivated directly here: the grandchild goes to sleep purely because its new
    // ancestor is inactive.
    child.GetTransform().SetParent(&asleep.GetTransform());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    t.Step();
    EXPECT_EQ(ticker.updates, 2) << "no frames under a sleeping parent";
    EXPECT_EQ(ticker.lateUpdates, 2);

    child.GetTransform().SetParent(&awake.GetTransform());
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
    t.Step();
    // Counting resumes from 2 to 3, so the frame missed while asleep is not made up.
    EXPECT_EQ(ticker.updates, 3);
    EXPECT_EQ(ticker.lateUpdates, 3);

    // Switching an ancestor off hides the grandchild at once, without a step. Switching off the
    // middle object afterwards hides what is below it but leaves the object above it active.
    awake.SetActive(false);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    awake.SetActive(true);
    child.SetActive(false);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(awake.ActiveInHierarchy());
}

TEST(GameObjects, AComponentSlotPassesToTheNextOfItsKindWhenTheFirstGoes)
{
    // Two components claiming the same slot: the first one added answers, then the next.
    class Claimer final : public Platform::Component
    {
    public:
        Claimer() { ClaimSlot(Platform::EComponentSlot::Graphic); }
    };

    TestEngine t;
    Platform::GameObject& object = t.Engine().CreateGameObject("Object");
    EXPECT_EQ(object.SlotComponent(Platform::EComponentSlot::Graphic), nullptr);
    auto& first = object.AddComponent<Claimer>();
    auto& second = object.AddComponent<Claimer>();
    EXPECT_EQ(object.SlotComponent(Platform::EComponentSlot::Graphic), &first);
    // The slot passes on as soon as Destroy returns, with no frame in between. Destroying the last
    // claimant leaves the slot null.
    t.Engine().Destroy(first);
    EXPECT_EQ(object.SlotComponent(Platform::EComponentSlot::Graphic), &second);
    t.Engine().Destroy(second);
    EXPECT_EQ(object.SlotComponent(Platform::EComponentSlot::Graphic), nullptr);
    EXPECT_EQ(object.SlotComponent(Platform::EComponentSlot::Canvas), nullptr);
}
