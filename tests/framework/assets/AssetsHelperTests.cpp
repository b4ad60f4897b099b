/*
 * Checks the asset helper's calls on a test engine: sprites set on images, assets and modules
 * handed on, templates built into instances, and unloading. The results arrive on a later frame,
 * so a test makes its request, looks at the state in between, lets time pass and then looks at the
 * outcome. A failed request still calls back once, with null, and logs the reason, whereas an
 * image destroyed before its load is done gets neither a callback nor an error. The fixture
 * supplies a few small assets by key, and the parameterised suites reuse it for the failing cases.
 */
#include "framework/FrameworkTypes.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/Bootstrap.h"
#include "support/TestEngine.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Framework::AssetsHelper;
using Framework::Image;
using Framework::Sprite;
using Platform::GameObject;
using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {
// An empty module type, enough to tell a module of the right type from other assets.
class ReefModule final : public Framework::Module
{ };

class AssetsHelperTest : public testing::Test
{
protected:
    TestEngine t;
    CapturingLogSink log;

    // The types are registered before any source that names them is loaded. The two sprites differ
    // in size, and Fish is a template with an image on its root and one child.
    AssetsHelperTest()
    {
        auto& engine = t.Engine();
        Framework::RegisterFrameworkTypes(engine);
        engine.AssetTypes().Register<ReefModule>("ReefModule");
        auto& resources = engine.GetResources();
        resources.AddSource(
            "Coin", R"({"type": "Sprite", "fields": {"_texture": "coin.png", "_width": 32, "_height": 16}})");
        resources.AddSource(
            "Gem", R"({"type": "Sprite", "fields": {"_texture": "gem.png", "_width": 8, "_height": 8}})");
        resources.AddSource("Reef", R"({"type": "ReefModule", "fields": {}})");
        resources.AddSource("Manager", R"({"type": "ModulesManager", "fields": {}})");
        resources.AddSource("Fish", R"({"type": "SceneLayout", "fields": {"objects": [
            {"name": "Fish", "rect": true, "components": [{"type": "AssetImage", "fields": {"_sprite": "Coin"}}]},
            {"name": "Fin", "parent": "Fish"}
        ]}})");
        resources.AddSource("Empty", R"({"type": "SceneLayout", "fields": {"objects": []}})");
        // An empty scene is made active, so the instances built later have a scene to go into and
        // are the only objects there besides the test's own.
        engine.GetScenes().SetBuildScenes({"Empty"});
        auto load = engine.GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
        t.StepUntil([&] { return load->IsDone(); }, 10);
        // Whatever the loading logged is dropped, so the tests see only their own messages.
        log.Clear();
    }

    // The default size of 100 by 50 matches neither sprite, so a resize always shows. The engine
    // owns the image. The cast to a reference throws if the object was made without a rect
    // transform.
    Image& MakeImage(const std::string& name, Platform::Vector2 size = {100.0f, 50.0f})
    {
        GameObject& object = t.Engine().CreateGameObject(name, nullptr, true);
        dynamic_cast<Platform::RectTransform&>(object.GetTransform()).SetSizeDelta(size);
        return object.AddComponent<Image>();
    }

    static Platform::Vector2 SizeOf(const Image& image)
    {
        return dynamic_cast<Platform::RectTransform&>(image.GetTransform()).SizeDelta();
    }
};
} // namespace

// The third argument asks for the image to take the sprite's size, here from 100 by 50 to 32 by
// 16.
TEST_F(AssetsHelperTest, SetSpriteHidesTheImageUntilTheSpriteIsThere)
{
    Image& image = MakeImage("Icon");
    int calls = 0;
    Sprite* given = nullptr;
    AssetsHelper::SetSprite("Coin", image, true, [&](Sprite* sprite) {
        calls++;
        given = sprite;
    });
    // Nothing is shown between the request and the load, so the player never sees an image without
    // its picture.
    EXPECT_FALSE(image.IsVisible());
    EXPECT_EQ(image.GetSprite(), nullptr);
    t.Step();
    t.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(image.IsVisible());
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(image.GetSprite(), given);
    // The address is the asset's key, while the picture's name comes from its texture: "coin.png"
    // gives "coin".
    EXPECT_EQ(image.SpriteAddress(), "Coin");
    EXPECT_EQ(image.Sprite(), "coin") << "the image draws the picture the asset names";
    EXPECT_EQ(SizeOf(image), (Platform::Vector2{32.0f, 16.0f}));
    // Half a second more would show a callback that runs again.
    t.Advance(0.5);
    EXPECT_EQ(calls, 1);
}

// Without the resize argument and a callback the sprite is still set, but the 8 by 8 of Gem is not
// applied.
TEST_F(AssetsHelperTest, SetSpriteWithoutResizeKeepsTheSize)
{
    Image& image = MakeImage("Icon");
    AssetsHelper::SetSprite("Gem", image);
    t.Advance(0.1);
    EXPECT_EQ(image.SpriteAddress(), "Gem");
    EXPECT_EQ(SizeOf(image), (Platform::Vector2{100.0f, 50.0f}));
}

namespace {
// One way in which an address yields no sprite, with the message the log must hold.
struct NoSpriteCase
{
    std::string name;
    std::string address;
    std::string expectedError;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const NoSpriteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds a parameter to the fixture, so that TEST_P bodies can use its engine and helpers.
class AssetsHelperNoSprite : public AssetsHelperTest, public testing::WithParamInterface<NoSpriteCase>
{ };
} // namespace

TEST_P(AssetsHelperNoSprite, ShowsTheImageWithoutASpriteAndKeepsItsSize)
{
    const NoSpriteCase& c = GetParam();
    Image& image = MakeImage("Icon");
    // The image starts with a sprite, and so does the variable below, so the nulls checked at the
    // end must have been put there by the failed request.
    image.SetSprite(t.Engine().GetResources().Load<Sprite>("Gem"));
    int calls = 0;
    Sprite* given = image.GetSprite();
    AssetsHelper::SetSprite(c.address, image, true, [&](Sprite* sprite) {
        calls++;
        given = sprite;
    });
    t.Advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(given, nullptr);
    EXPECT_EQ(image.GetSprite(), nullptr);
    // The image becomes visible again even though the load failed; otherwise it would stay hidden
    // for good.
    EXPECT_TRUE(image.IsVisible());
    EXPECT_EQ(SizeOf(image), (Platform::Vector2{100.0f, 50.0f}));
    EXPECT_TRUE(log.Contains(c.expectedError));
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    AssetsHelper, AssetsHelperNoSprite,
    testing::Values(
        NoSpriteCase{"UnknownAddress", "Nowhere", "Nothing can be loaded at the address 'Nowhere'"},
        NoSpriteCase{"EmptyAddress", "", "Nothing can be loaded at the address ''"},
        NoSpriteCase{"NotASprite", "Reef", "The asset at 'Reef' is not a Sprite"}),
    [](const testing::TestParamInfo<NoSpriteCase>& p) { return p.param.name; });

// Covers both ways an image can go while its sprite loads: with its whole object, or as a
// component taken off an object that stays.
TEST_F(AssetsHelperTest, ImageDestroyedBeforeTheLoadGetsNothingAndNoCallback)
{
    Image& onObject = MakeImage("Icon");
    Image& alone = MakeImage("Other");
    int calls = 0;
    AssetsHelper::SetSprite("Coin", onObject, true, [&](Sprite*) { calls++; });
    AssetsHelper::SetSprite("Gem", alone, true, [&](Sprite*) { calls++; });
    t.Engine().Destroy(onObject.GetGameObject());
    t.Engine().Destroy(alone);
    t.Advance(0.1);
    EXPECT_EQ(calls, 0);
    // An image that is gone is an ordinary event, not a failure, so no error may be logged for it.
    EXPECT_EQ(log.Count("[ERROR]"), 0u);
}

TEST_F(AssetsHelperTest, TwoLoadsOnOneImageLeaveTheLastToComplete)
{
    Image& image = MakeImage("Icon");
    std::vector<std::string> order;
    AssetsHelper::SetSprite("Coin", image, false, [&](Sprite* s) { order.push_back(s->Key()); });
    // The step puts the two requests in different frames, so Coin is due first. Both callbacks
    // run, and the image ends with the sprite that completed last.
    t.Step();
    AssetsHelper::SetSprite("Gem", image, false, [&](Sprite* s) { order.push_back(s->Key()); });
    t.Advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"Coin", "Gem"}));
    EXPECT_EQ(image.SpriteAddress(), "Gem");
    EXPECT_TRUE(image.IsVisible());
}

TEST_F(AssetsHelperTest, OneLoadServesEveryImageStillThere)
{
    Image& first = MakeImage("First");
    Image& gone = MakeImage("Gone");
    Image& last = MakeImage("Last");
    // A null entry in the list is passed over and does not stop the images after it from being
    // served.
    AssetsHelper::SetSprite("Coin", {&first, nullptr, &gone, &last});
    EXPECT_FALSE(first.IsVisible());
    EXPECT_FALSE(last.IsVisible());
    // Destroyed between the request and the load; the image listed behind it must still get the
    // sprite.
    t.Engine().Destroy(gone.GetGameObject());
    t.Advance(0.1);
    EXPECT_EQ(first.SpriteAddress(), "Coin");
    EXPECT_EQ(last.SpriteAddress(), "Coin");
    EXPECT_TRUE(first.IsVisible());
    EXPECT_TRUE(last.IsVisible());
}

TEST_F(AssetsHelperTest, GetHandsOnTheAssetOnceOnALaterFrame)
{
    int calls = 0;
    Sprite* found = nullptr;
    AssetsHelper::Get<Sprite>("Coin", [&](Sprite* s) {
        calls++;
        found = s;
    });
    // The callback must not run inside the call itself, so callers can rely on the code after the
    // request running first.
    EXPECT_EQ(calls, 0);
    t.Advance(0.5);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Texture(), "coin.png");
}

namespace {
// One request that finds nothing, made either as a sprite or, when asModule is set, as a module.
struct GetNothingCase
{
    std::string name;
    std::string address;
    bool asModule = false;
    std::string expectedError;
};

// Shows the case by name in test output.
void PrintTo(const GetNothingCase& c, std::ostream* os)
{
    *os << c.name;
}

class AssetsHelperGetNothing : public AssetsHelperTest, public testing::WithParamInterface<GetNothingCase>
{ };
} // namespace

TEST_P(AssetsHelperGetNothing, GivesNullOnceAndLogsEveryTime)
{
    const GetNothingCase& c = GetParam();
    int calls = 0;
    bool gotSomething = false;
    // Both requests are made before any frame passes. Each must get its own callback and its own
    // log entry, so an error is not held back because the same one was logged before.
    for (int i = 0; i < 2; i++)
    {
        if (c.asModule)
        {
            AssetsHelper::GetModule<ReefModule>(c.address, [&](ReefModule* m) {
                calls++;
                // Gathers over both requests, so a single result that is not null is enough to
                // fail the test.
                gotSomething |= m != nullptr;
            });
        }
        else
        {
            AssetsHelper::Get<Sprite>(c.address, [&](Sprite* s) {
                calls++;
                gotSomething |= s != nullptr;
            });
        }
    }
    t.Advance(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(gotSomething);
    EXPECT_EQ(log.Count(c.expectedError), 2u);
}

// The wrong type is tried both ways: Reef exists but is no sprite, and Manager exists but is no
// ReefModule. The message names the type that was asked for.
INSTANTIATE_TEST_SUITE_P(
    AssetsHelper, AssetsHelperGetNothing,
    testing::Values(
        GetNothingCase{"UnknownAddress", "Nowhere", false, "Nothing can be loaded at the address 'Nowhere'"},
        GetNothingCase{"WrongType", "Reef", false, "The asset at 'Reef' is not a Sprite"},
        GetNothingCase{"ModuleKeyOfANonModule", "Manager", true, "The asset at 'Manager' is not a ReefModule"},
        GetNothingCase{"UnknownModule", "Nowhere", true, "Nothing can be loaded at the address 'Nowhere'"}),
    [](const testing::TestParamInfo<GetNothingCase>& p) { return p.param.name; });

// The key given to AddSource is the address GetModule looks for, and the module reports it as its
// own key.
TEST_F(AssetsHelperTest, GetModuleFindsAModuleByItsKey)
{
    ReefModule* found = nullptr;
    AssetsHelper::GetModule<ReefModule>("Reef", [&](ReefModule* m) { found = m; });
    t.Advance(0.1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Key(), "Reef");
}

// With no parent given, the instance goes into the active scene. The component comes from the
// template's root, which is why its transform has the one child, Fin.
TEST_F(AssetsHelperTest, InstantiateBuildsTheTemplateInTheActiveScene)
{
    int calls = 0;
    Image* image = nullptr;
    AssetsHelper::Instantiate<Image>("Fish", [&](Image* i) {
        calls++;
        image = i;
    });
    t.Advance(0.1);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->SpriteAddress(), "Coin");
    EXPECT_EQ(image->Sprite(), "coin");
    EXPECT_EQ(image->GetGameObject().Scene(), t.Engine().GetScenes().ActiveScene());
    EXPECT_EQ(image->GetTransform().Children().size(), 1u);

    // Releasing takes any component of the instance and removes the whole object; the step lets
    // the removal take effect.
    AssetsHelper::ReleaseInstance(*image);
    t.Step();
    EXPECT_EQ(t.Engine().FindObjectOfType<Image>(), nullptr);
}

// Both requests are under way at once and build separate instances of the same template, one under
// a parent and one at a position with a rotation.
TEST_F(AssetsHelperTest, InstantiatePlacesTheInstanceUnderAParentOrAtAPose)
{
    GameObject& tank = t.Engine().CreateGameObject("Tank");
    tank.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject* child = nullptr;
    GameObject* placed = nullptr;
    AssetsHelper::Instantiate<GameObject>("Fish", tank.GetTransform(), [&](GameObject* o) { child = o; });
    AssetsHelper::Instantiate<GameObject>(
        "Fish", Platform::Vector3{3.0f, 4.0f, 0.0f}, 90.0f, [&](GameObject* o) { placed = o; });
    t.Advance(0.1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), &tank.GetTransform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform().Position(), (Platform::Vector3{3.0f, 4.0f, 0.0f}));
    EXPECT_EQ(placed->GetTransform().LocalRotation(), 90.0f);
}

namespace {
// One request that leaves no instance; destroyParent removes the parent while the template is
// still loading.
struct NoInstanceCase
{
    std::string name;
    std::string address;
    bool destroyParent = false;
    std::string expectedLog;
};

// Keeps the printed parameter down to the case's name.
void PrintTo(const NoInstanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class AssetsHelperNoInstance : public AssetsHelperTest, public testing::WithParamInterface<NoInstanceCase>
{ };
} // namespace

TEST_P(AssetsHelperNoInstance, CallsBackOnceWithNullAndLeavesNoInstance)
{
    const NoInstanceCase& c = GetParam();
    GameObject& tank = t.Engine().CreateGameObject("Tank");
    int calls = 0;
    bool gotSomething = false;
    // One callback serves both branches, so the checks below are the same with and without a
    // parent.
    auto callback = [&](Platform::Transform* instance) {
        calls++;
        gotSomething |= instance != nullptr;
    };
    if (c.destroyParent)
    {
        AssetsHelper::Instantiate<Platform::Transform>(c.address, tank.GetTransform(), callback);
        // The request was accepted with a living parent, which disappears before the instance can
        // be built.
        t.Engine().Destroy(tank);
    }
    else
    {
        AssetsHelper::Instantiate<Platform::Transform>(c.address, callback);
    }
    t.Advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotSomething);
    EXPECT_TRUE(log.Contains(c.expectedLog));
    for (const auto& object : t.Engine().GetScenes().ActiveScene()->Objects())
    {
        // Only living objects count, so an instance that was built and then destroyed does not
        // fail the check.
        EXPECT_FALSE(object->IsAlive() && object->Name() == "Fish");
    }
}

// Four separate causes: nothing at the address, an asset of another type, a template without
// objects, and a parent that is gone. The last uses a valid template, so only the parent can be to
// blame.
INSTANTIATE_TEST_SUITE_P(
    AssetsHelper, AssetsHelperNoInstance,
    testing::Values(
        NoInstanceCase{"UnknownTemplate", "Nowhere", false, "Nothing can be loaded at the address 'Nowhere'"},
        NoInstanceCase{"NotATemplate", "Coin", false, "The asset at 'Coin' is not a SceneLayout"},
        NoInstanceCase{"EmptyTemplate", "Empty", false, "The template 'Empty' holds no object"},
        NoInstanceCase{"ParentGone", "Fish", true, "The parent of an instance of 'Fish' is gone"}),
    [](const testing::TestParamInfo<NoInstanceCase>& p) { return p.param.name; });

// The template itself is fine but its root has no Bootstrap. The callback gets null, and the
// instance built to look for it must not stay behind.
TEST_F(AssetsHelperTest, InstanceWithoutTheAskedComponentIsReleased)
{
    int calls = 0;
    AssetsHelper::Instantiate<Framework::Bootstrap>("Fish", [&](Framework::Bootstrap* b) {
        calls++;
        EXPECT_EQ(b, nullptr);
    });
    t.Advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("The template 'Fish' has no Bootstrap on its root"));
    // Fish carries an image on its root, so finding none shows that the instance was removed.
    EXPECT_EQ(t.Engine().FindObjectOfType<Image>(), nullptr);
}

TEST_F(AssetsHelperTest, UnloadedAssetsAreFreedByTheNextUnloadOfUnusedAssets)
{
    Sprite* coin = nullptr;
    AssetsHelper::Get<Sprite>("Coin", [&](Sprite* s) { coin = s; });
    t.Advance(0.1);
    ASSERT_NE(coin, nullptr);
    // The reference does not keep the sprite loaded; it turns empty once the sprite is freed.
    Platform::Ref<Sprite> ref(coin);
    AssetsHelper::UnloadObject(*coin);
    // UnloadObject only gives the sprite up. It stays loaded until UnloadUnusedAssets runs, which
    // returns how many assets it freed, here the one.
    EXPECT_TRUE(t.Engine().GetResources().IsLoaded("Coin"));
    EXPECT_EQ(AssetsHelper::UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(t.Engine().GetResources().IsLoaded("Coin"));
    EXPECT_FALSE(ref);

    AssetsHelper::Get<Sprite>("Coin", [&](Sprite* s) { coin = s; });
    t.Advance(0.1);
    EXPECT_NE(coin, nullptr);
}
