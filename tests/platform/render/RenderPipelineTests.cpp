/*
 * Checks the order in which passes and renderers are drawn, the world maps they are drawn with,
 * and the camera's mapping between world and screen. Most tests draw into a NullRenderDevice and
 * have callbacks or recording renderers append names to a list, which is then compared with the
 * expected sequence. The world map tests compare the kept map of an object with one worked out
 * afresh by walking up its parents. The camera tests use plain numbers for an output of 1080 x
 * 1920.
 */
#include "platform/null/NullBackend.h"
#include "platform/render/Affine2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Renderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "support/TestEngine.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Render;
using Testing::TestEngine;

namespace {
/// Writes its name into a shared list when drawn.
class RecordingRenderer final : public Renderer
{
public:
    // Owned by the test and shared by its renderers. It must be set before the first drawing,
    // because Draw does not check it.
    std::vector<std::string>* drawn = nullptr;

    void Draw(RenderContext& /*context*/) override { drawn->push_back(GetGameObject().Name()); }
};

Camera& AddCamera(Engine& engine, float size = 5.0f)
{
    Camera& camera = engine.CreateGameObject("Camera").AddComponent<Camera>();
    camera.SetOrthographicSize(size);
    return camera;
}
} // namespace

TEST(RenderPipeline, PassesRunInOrderAfterTheWorldAndStopWhenTheirSubscriptionGoes)
{
    TestEngine t;
    RenderPipeline& pipeline = t.Engine().GetRenderPipeline();
    std::vector<std::string> calls;
    // Added first but with the highest number, so the result shows that the number decides and not
    // the time of adding.
    Subscription late = pipeline.AddPass(10, [&](IRenderDevice&) { calls.push_back("late"); });
    Subscription first = pipeline.AddPass(0, [&](IRenderDevice&) { calls.push_back("first"); });
    // Same number as the pass before it: equal numbers run in the order they were added.
    Subscription second = pipeline.AddPass(0, [&](IRenderDevice&) { calls.push_back("second"); });
    // A pass that removes itself while the passes run.
    Subscription once;
    // The lambda holds the subscription by reference, so the variable has to exist before the pass
    // that resets it is created.
    once = pipeline.AddPass(5, [&](IRenderDevice&) {
        calls.push_back("once");
        // Removing the running pass must not disturb the round: "late" still follows it in this
        // drawing, and the next one no longer has "once".
        once.Reset();
    });
    NullRenderDevice device;
    pipeline.Render(device);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "once", "late"}));

    calls.clear();
    second.Reset();
    pipeline.Render(device);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    // One clear and one present for each Render call, however many passes ran.
    EXPECT_EQ(device.Clears(), 2);
    EXPECT_EQ(device.Presents(), 2);
}

TEST(RenderPipeline, HeadlessFramesDrawNothing)
{
    TestEngine t;
    int passes = 0;
    Subscription pass = t.Engine().GetRenderPipeline().AddPass(0, [&](IRenderDevice&) { passes++; });
    // The frames themselves do run; it is the drawing that is left out, so the pass is never
    // called.
    t.Step();
    t.Step();
    EXPECT_EQ(passes, 0);
}

TEST(RenderPipeline, TheEngineDrawsEveryFrameOnTheBackendsDevice)
{
    // Declared before the engine, which keeps a pointer to it, so it is destroyed after the
    // engine.
    ManualTimeSource time;
    EngineOptions options;
    options.timeSource = &time;
    auto device = std::make_unique<NullRenderDevice>(SizeI{540, 960});
    // Taken before the device is moved into the backend. Moving a unique_ptr leaves the object
    // where it is, so the reference stays good for as long as the engine owns the backend.
    NullRenderDevice& seen = *device;
    options.backend = std::make_unique<NullBackend>(std::move(device));
    Engine engine(std::move(options));
    int passes = 0;
    Subscription pass = engine.GetRenderPipeline().AddPass(0, [&](IRenderDevice& drawnOn) {
        EXPECT_EQ(&drawnOn, &seen);
        passes++;
    });
    time.Advance(1.0 / 60.0);
    engine.Frame();
    time.Advance(1.0 / 60.0);
    engine.Frame();
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(seen.Presents(), 2);
    // The output size is the device's own, half of the 1080 x 1920 used elsewhere here.
    EXPECT_EQ(engine.GetRenderPipeline().OutputSize(), (SizeI{540, 960}));
}

TEST(RenderPipeline, RenderersDrawByLayerThenOrderThenFartherFirst)
{
    TestEngine t;
    Engine& engine = t.Engine();
    AddCamera(engine);
    std::vector<std::string> drawn;
    // Returns a pointer so that a test can switch a renderer off after adding it.
    const auto add = [&](const char* name, const char* layer, int order, float z) {
        GameObject& object = engine.CreateGameObject(name);
        object.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
        auto& renderer = object.AddComponent<RecordingRenderer>();
        renderer.drawn = &drawn;
        renderer.SetSortingLayerId(engine.GetRenderPipeline().Layers().IdOf(layer));
        renderer.SetSortingOrder(order);
        return &renderer;
    };
    // Order -5 is the lowest of all, yet this is drawn last: order counts only within a layer.
    add("tutorial", "Tutorial", -5, 0.0f);
    add("ui", "UI", 0, 0.0f);
    // Near and far share layer and order, so depth decides between them: z 9 is drawn before z 1.
    // They are added the other way round to rule out a match by chance.
    add("near", "Default", 1, 1.0f);
    add("far", "Default", 1, 9.0f);
    add("back", "Default", 0, 0.0f);
    RecordingRenderer* hidden = add("hidden", "Default", 0, 0.0f);
    // Switched off, so its name must be missing from the list.
    hidden->SetEnabled(false);
    NullRenderDevice device;
    engine.GetRenderPipeline().Render(device);
    EXPECT_EQ(drawn, (std::vector<std::string>{"back", "far", "near", "ui", "tutorial"}));
}

// Depth is the world's, through the parents' places and scales, and a renderer draws with the
// world map the drawing worked out for it.
TEST(RenderPipeline, RenderersSortByWorldDepthAndDrawWithTheirWorldMap)
{
    TestEngine t;
    Engine& engine = t.Engine();
    AddCamera(engine);
    std::vector<std::string> drawn;
    std::vector<Affine2D> maps;

    class MapRecorder final : public Renderer
    {
    public:
        std::vector<std::string>* drawn = nullptr;
        std::vector<Affine2D>* maps = nullptr;

        void Draw(RenderContext& context) override
        {
            drawn->push_back(GetGameObject().Name());
            // Copied while drawing, as the context's pointer is used only during the call. Without
            // a map the default one is stored, which would then fail the comparison for the turned
            // and scaled child.
            maps->push_back(context.DrawnWorld() != nullptr ? *context.DrawnWorld() : Affine2D{});
        }
    };

    GameObject& shelf = engine.CreateGameObject("Shelf");
    shelf.GetTransform().SetLocalPosition({1.0f, 2.0f, 2.0f});
    // Uneven scale together with a turn fills all parts of the map, so a swapped or dropped term
    // would show.
    shelf.GetTransform().SetLocalScale({2.0f, 0.5f, 3.0f});
    shelf.GetTransform().SetLocalRotation(30.0f);
    const auto add = [&](const char* name, Transform* parent, Vector3 at) {
        GameObject& object = engine.CreateGameObject(name);
        // False keeps the local values as they are instead of preserving the world place.
        object.GetTransform().SetParent(parent, false);
        object.GetTransform().SetLocalPosition(at);
        auto& renderer = object.AddComponent<MapRecorder>();
        renderer.drawn = &drawn;
        renderer.maps = &maps;
        return &object.GetTransform();
    };
    // Locally nearer, but 2 + 3 x 1.5 = 6.5 deep in the world: drawn before the loose one at 5.
    Transform* onShelf = add("onShelf", &shelf.GetTransform(), {0.5f, 0.25f, 1.5f});
    Transform* loose = add("loose", nullptr, {0.0f, 0.0f, 5.0f});
    NullRenderDevice device;
    engine.GetRenderPipeline().Render(device);
    ASSERT_EQ(drawn, (std::vector<std::string>{"onShelf", "loose"}));
    float depth = 0.0f;
    // WorldOf gives the map as its result and the world depth through its second argument.
    const Affine2D expected = Affine2D::WorldOf(*onShelf, depth);
    EXPECT_FLOAT_EQ(depth, onShelf->Position().z);
    EXPECT_FLOAT_EQ(depth, 6.5f);
    // maps follows the drawing order asserted above, so index 0 is onShelf and index 1 is loose.
    for (const auto& [got, want] : {std::pair{maps[0], expected}, std::pair{maps[1], Affine2D::WorldOf(*loose)}})
    {
        EXPECT_FLOAT_EQ(got.a, want.a);
        EXPECT_FLOAT_EQ(got.b, want.b);
        EXPECT_FLOAT_EQ(got.c, want.c);
        EXPECT_FLOAT_EQ(got.d, want.d);
        EXPECT_FLOAT_EQ(got.tx, want.tx);
        EXPECT_FLOAT_EQ(got.ty, want.ty);
    }
    // Guards the test itself: a zero here would mean that the shelf's turn did not reach the map
    // and that the comparison proved little.
    EXPECT_NE(expected.c, 0.0f);
}

// The world map of an object is kept between drawings; whatever moves, turns, scales or
// re-parents it or an object above it gives the map a walk up its parents gives.
TEST(RenderPipeline, AKeptWorldMapFollowsEveryChangeAboveIt)
{
    TestEngine t;
    Engine& engine = t.Engine();
    Transform& root = engine.CreateGameObject("Root").GetTransform();
    Transform& middle = engine.CreateGameObject("Middle").GetTransform();
    Transform& other = engine.CreateGameObject("Other").GetTransform();
    Transform& leaf = engine.CreateGameObject("Leaf").GetTransform();
    middle.SetParent(&root, false);
    leaf.SetParent(&middle, false);
    other.SetLocalPosition({-4.0f, 1.0f, 0.5f});
    other.SetLocalRotation(90.0f);
    leaf.SetLocalPosition({1.0f, 0.5f, 1.0f});
    // The reference answer, worked out without anything kept. Each parent's map is multiplied on
    // the left, so the leaf's own map is applied to a point first. Depth follows the same path:
    // with leaf z 1, a middle at z 0 scaled by 3 and a root at z 2, it is 0 + 1 x 3 = 3, then 2 +
    // 3 x 1 = 5.
    const auto walked = [](const Transform& transform, float& depth) {
        Affine2D world;
        depth = transform.LocalPosition().z;
        for (const Transform* node = &transform; node != nullptr; node = node->Parent())
        {
            const Vector3 p = node->LocalPosition();
            const Vector3 s = node->LocalScale();
            world = Affine2D::FromTrs({p.x, p.y}, node->LocalRotation(), {s.x, s.y}) * world;
            if (node != &transform)
            {
                depth = p.z + depth * s.z;
            }
        }
        return world;
    };
    // The steps build on each other and run in this order; each starts from the state the previous
    // one left. Moving the old parent, for instance, tests something only because the leaf has
    // already left it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing",
         [] {
         }},
        {"the root moves",
         [&] {
             root.SetLocalPosition({3.0f, -2.0f, 2.0f});
         }},
        {"the middle turns",
         [&] {
             middle.SetLocalRotation(30.0f);
         }},
        {"the middle scales",
         [&] {
             middle.SetLocalScale({2.0f, 0.5f, 3.0f});
         }},
        {"the root is placed in the world",
         [&] {
             root.SetPosition({-1.0f, 4.0f, 1.0f});
         }},
        {"the same place written again",
         [&] {
             // Writing an equal value must leave the result right as well.
             root.SetLocalPosition(root.LocalPosition());
         }},
        {"the leaf moves under another",
         [&] {
             leaf.SetParent(&other, false);
         }},
        {"its new parent moves",
         [&] {
             other.SetLocalPosition({0.0f, 6.0f, 0.0f});
         }},
        {"the old parent moves",
         [&] {
             // The leaf is no longer below this object, so its map must stay as it was.
             middle.SetLocalPosition({9.0f, 9.0f, 9.0f});
         }},
        {"the leaf becomes a root",
         [&] {
             leaf.SetParent(nullptr, false);
         }},
    };
    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE(what);
        // Kept before the change, as a drawing would.
        float before = 0.0f;
        (void)Affine2D::WorldOf(leaf, before);
        change();
        float depth = 0.0f;
        float walkedDepth = 0.0f;
        const Affine2D got = Affine2D::WorldOf(leaf, depth);
        const Affine2D want = walked(leaf, walkedDepth);
        // The origin and the two unit points fix an affine map completely, so agreement on these
        // three means agreement everywhere.
        for (const Vector2 point : {Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, Vector2{0.0f, 1.0f}})
        {
            EXPECT_NEAR(got.Apply(point).x, want.Apply(point).x, 1e-4f);
            EXPECT_NEAR(got.Apply(point).y, want.Apply(point).y, 1e-4f);
        }
        EXPECT_NEAR(depth, walkedDepth, 1e-4f);
        // The transform's own world position serves as a second, independent check of the depth.
        EXPECT_NEAR(depth, leaf.Position().z, 1e-4f);
    }
}

// Renderers switched off and on again, often enough for their old places to pile up, are each
// drawn once, in the order they were last switched on; one destroyed while off is gone.
TEST(RenderPipeline, RenderersSwitchedOffAndOnAreDrawnOnceEach)
{
    TestEngine t;
    Engine& engine = t.Engine();
    AddCamera(engine);
    std::vector<std::string> drawn;
    std::vector<RecordingRenderer*> renderers;
    // All four share layer, order and depth, so the order in which they were switched on is what
    // remains to sort them.
    for (const char* name : {"a", "b", "c", "gone"})
    {
        auto& renderer = engine.CreateGameObject(name).AddComponent<RecordingRenderer>();
        renderer.drawn = &drawn;
        renderers.push_back(&renderer);
    }
    NullRenderDevice device;
    for (int round = 0; round < 100; round++)
    {
        // One is toggled through the component and one through its object, since both ways take a
        // renderer out and put it back.
        renderers[0]->SetEnabled(false);
        renderers[0]->SetEnabled(true);
        renderers[1]->GetGameObject().SetActive(false);
        renderers[1]->GetGameObject().SetActive(true);
    }
    // Switched off before it is destroyed, so that it is removed while it is not among the active
    // renderers.
    renderers[3]->SetEnabled(false);
    engine.Destroy(renderers[3]->GetGameObject());
    t.Step();
    engine.GetRenderPipeline().Render(device);
    // In each round a and then b went to the end, which leaves c, never touched, in front.
    EXPECT_EQ(drawn, (std::vector<std::string>{"c", "a", "b"}));

    drawn.clear();
    renderers[2]->SetEnabled(false);
    engine.GetRenderPipeline().Render(device);
    renderers[2]->SetEnabled(true);
    engine.GetRenderPipeline().Render(device);
    // Two drawings in one list: a and b while c is off, then a, b and c, with c now last because
    // it was switched on latest.
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "a", "b", "c"}));
}

// One row of the camera table: eye is the camera's place, screen the pixel expected for world.
struct CameraCase
{
    const char* name;
    Vector3 eye;
    float orthographicSize;
    Vector2 world;
    Vector2 screen;
};

void PrintTo(const CameraCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraMapping : public testing::TestWithParam<CameraCase>
{ };

// The second half feeds the computed pixel back in, so the two mappings must be inverses of each
// other.
TEST_P(CameraMapping, WorldAndScreenMapBothWays)
{
    const CameraCase& c = GetParam();
    TestEngine t;
    Camera& camera = AddCamera(t.Engine(), c.orthographicSize);
    camera.GetTransform().SetLocalPosition(c.eye);
    const SizeI output{1080, 1920};
    const Vector2 screen = camera.WorldToScreen(c.world, output);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
    const Vector2 back = camera.ScreenToWorld(screen, output);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
}

// Pixels per unit are 1920 / (2 x size). At size 5 that is 192, so the world point (1, -1) lands
// at (540 + 192, 960 + 192) = (732, 1152). At 2.5 it is 384, which puts a point one unit to the
// right at 924.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraMapping,
    testing::ValuesIn(std::vector<CameraCase>{
        {"CentreOfViewIsCentreOfScreen", {3.0f, -2.0f, -10.0f}, 5.0f, {3.0f, -2.0f}, {540.0f, 960.0f}},
        {"TopEdgeIsOrthographicSizeUp", {0.0f, 0.0f, 0.0f}, 5.0f, {0.0f, 5.0f}, {540.0f, 0.0f}},
        {"WorldYUpIsScreenYDown", {0.0f, 0.0f, 0.0f}, 5.0f, {1.0f, -1.0f}, {732.0f, 1152.0f}},
        {"SmallerSizeZoomsIn", {0.0f, 10.0f, 0.0f}, 2.5f, {1.0f, 10.0f}, {924.0f, 960.0f}},
    }),
    [](const testing::TestParamInfo<CameraCase>& row) { return std::string(row.param.name); });

TEST(Camera, VisibleWorldFollowsTheOutputsShape)
{
    TestEngine t;
    Camera& camera = AddCamera(t.Engine(), 4.0f);
    camera.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    const RectF world = camera.VisibleWorld({1080, 1920});
    EXPECT_FLOAT_EQ(world.h, 8.0f);
    // The height is twice the size, 8, and the width follows from the output's shape: 8 x 1080 /
    // 1920 = 4.5.
    EXPECT_FLOAT_EQ(world.w, 4.5f);
    EXPECT_FLOAT_EQ(world.x, 1.0f - 2.25f);
    // y is the lower edge in world terms, 2 - 4 = -2, as world y points up.
    EXPECT_FLOAT_EQ(world.y, -2.0f);
}
