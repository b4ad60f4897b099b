/*
 * Tests three components that react to the screen: one removes its object by aspect ratio, one
 * sizes a world canvas to a camera, and one lays bars over the areas cut off by a notch. The
 * expected values rest on the test engine's 1080 x 1920 screen. Settings are fed in through JSON
 * deserialization before the engine steps, and object removal is observed through Ref handles.
 */
#include "platform/app/Engine.h"
#include "platform/core/Application.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "support/TestEngine.h"
#include "toolkit/screen/ScreenUtilities.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

// One row of the aspect ratio test: a label for failure messages, the component's settings as
// JSON, and whether the object should survive.
struct AspectCase
{
    const char* name;
    const char* fields;
    bool kept;
};

TEST(AspectRatioDestroyer, KeepsTheObjectOnlyOnScreensWithinTheLimits)
{
    // The screen ratio is 1080 / 1920 = 0.5625. It passes a minimum of 0.5 and breaks a maximum of
    // 0.5. The last row's limits would both reject it, but neither use flag is set, so they must
    // be ignored.
    for (const AspectCase& c :
         {AspectCase{"AboveTheMinimum", R"({"_useMinAspectRatio": true, "_minAspectRatio": 0.5})", true},
          AspectCase{"AboveTheMaximum", R"({"_useMaxAspectRatio": true, "_maxAspectRatio": 0.5})", false},
          AspectCase{"NoLimits", R"({"_minAspectRatio": 0.9, "_maxAspectRatio": 0.1})", true}})
    {
        Testing::TestEngine engine;
        GameObject& object = engine.Engine().CreateGameObject("Landscape");
        auto& destroyer = object.AddComponent<Toolkit::AspectRatioDestroyer>();
        const auto json = nlohmann::json::parse(c.fields);
        destroyer.Deserialize(FieldReader(&json, c.name));
        // Taken before stepping, because the object may be gone afterwards and the raw reference
        // must not be used then.
        const Ref<GameObject> watched(&object);
        engine.Step();
        engine.Step();
        EXPECT_EQ(static_cast<bool>(watched), c.kept) << c.name << " on 1080 x 1920 (0.5625)";
    }
}

TEST(FitWorldCanvasToScreen, FillsWhatTheCameraSees)
{
    Testing::TestEngine engine;
    auto& camera = engine.Engine().CreateGameObject("Camera").AddComponent<Render::Camera>();
    GameObject& canvas = engine.Engine().CreateGameObject("Board", nullptr, true);
    auto& fit = canvas.AddComponent<Toolkit::FitWorldCanvasToScreen>();
    fit.Fit(camera);
    // Casting to a reference throws std::bad_cast if the canvas has no RectTransform, so a wrong
    // setup cannot slip through as a null pointer.
    auto& rect = dynamic_cast<RectTransform&>(canvas.GetTransform());
    EXPECT_EQ(rect.SizeDelta(), (Vector2{1080.0f, 1920.0f}));
    EXPECT_EQ(rect.LocalPosition().x, 0.0f);
    EXPECT_EQ(rect.LocalPosition().y, 0.0f);
    // At this scale the 1080 units of canvas width span 10.8 world units.
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.01f);
}

/// A notch overlay: the panel (fitted to the safe area) under a root, with its two bars.
class NotchOverlay : public ::testing::Test
{
protected:
    void Build()
    {
        auto& engine = _engine.Engine();
        _root = &engine.CreateGameObject("Overlay", nullptr, true);
        GameObject& panel = engine.CreateGameObject("Safe", nullptr, true);
        panel.GetTransform().SetParent(&_root->GetTransform(), false);
        _top = &engine.CreateGameObject("Top", nullptr, true);
        _bottom = &engine.CreateGameObject("Bottom", nullptr, true);
        TopBar().SetSizeDelta({1080.0f, 10.0f});
        // The panel stays off until the settings are read, so the notch component becomes active
        // with both bars already assigned.
        panel.SetActive(false);
        _notch = &panel.AddComponent<Toolkit::Notch>();
        nlohmann::json json = nlohmann::json::object();
        json["_topNotch"] = "Top";
        json["_bottomNotch"] = "Bottom";

        struct Resolver final : IReferenceResolver
        {
            GameObject* top;
            GameObject* bottom;

            DataAsset* ResolveAsset(std::string_view) override { return nullptr; }

            // Any name other than "Top" yields the bottom bar, which is enough for the two names
            // used in the JSON.
            Object* ResolveObject(std::string_view name) override { return name == "Top" ? top : bottom; }
        } resolver;

        resolver.top = _top;
        resolver.bottom = _bottom;
        // The JSON and the resolver are locals of Build, so both references have to be resolved
        // during this call.
        _notch->Deserialize(FieldReader(&json, "notch", &resolver));
        panel.SetActive(true);
    }

    RectTransform& TopBar() { return dynamic_cast<RectTransform&>(_top->GetTransform()); }

    RectTransform& BottomBar() { return dynamic_cast<RectTransform&>(_bottom->GetTransform()); }

    Testing::TestEngine _engine;
    GameObject* _root = nullptr;
    GameObject* _top = nullptr;
    GameObject* _bottom = nullptr;
    Toolkit::Notch* _notch = nullptr;
};

// The notch component sits on the panel, yet the parent root is what must disappear, so the Ref
// watches the root.
TEST_F(NotchOverlay, AScreenWithoutInsetsRemovesTheOverlay)
{
    Build();
    const Ref<GameObject> root(_root);
    _engine.Step();
    EXPECT_FALSE(root) << "a desktop window has no notch";
}

TEST_F(NotchOverlay, BarsCoverTheInsetsInReferenceUnits)
{
    // 5 % cut at the top, 2 % at the bottom of 1920 pixels.
    _engine.Engine().GetApplication().SetSafeArea(ScreenArea{0.0f, 38.4f, 1080.0f, 1920.0f * 0.93f});
    // The insets are in place before the panel is switched on, so one step is enough for the
    // layout.
    Build();
    _engine.Step();
    ASSERT_TRUE(_root->IsAlive());
    // The safe area starts at 38.4 and is 0.93 * 1920 = 1785.6 high, leaving 1920 - 38.4 - 1785.6
    // = 96 at the top. The tolerance absorbs float rounding.
    EXPECT_NEAR(TopBar().SizeDelta().y, 96.0f, 1e-2f);
    EXPECT_NEAR(TopBar().AnchoredPosition().y, 96.0f, 1e-2f);
    EXPECT_NEAR(BottomBar().SizeDelta().y, 38.4f, 1e-2f);
    // Each bar is shifted outwards by its own height, the top one up and the bottom one down,
    // hence the negative sign.
    EXPECT_NEAR(BottomBar().AnchoredPosition().y, -38.4f, 1e-2f);
    EXPECT_FLOAT_EQ(BottomBar().SizeDelta().x, 1080.0f);
}

} // namespace
