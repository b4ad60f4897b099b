/*
 * Drives ScreenView through JSON templates, with no view class written for the screens. The
 * fixture registers the component types and template sources, instantiates a canvas with two
 * views, and keeps a pointer to each. A test opens a view by a button click or by Show, steps the
 * engine until the screen is visible, and then compares the view, the ViewManager's stack and the
 * camera lock. The manager is reached through static calls, so it is reset before and after every
 * test. The motion cases reuse the same fixture but splice extra fields into the popup's template
 * before it is loaded.
 */
#include "app/GameTypes.h"
#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/Popup.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/ui/UiTestHooks.h"
#include "support/TestEngine.h"

#include <string>

#include <gtest/gtest.h>

using Game::ViewManager;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using EScreen = Game::ViewManager::EScreen;

namespace {

/// A popup of a test's own: what it was handed before opening, and how often it opened.
class NotePopup final : public Game::Popup
{
public:
    // Filled by the callback given to Show; it stays empty in a popup opened by a button or by a
    // plain Show.
    std::string note;
    // Counted per instance, so a value of 1 after a reopen means that a new popup was built, not
    // that the old one opened again.
    int opens = 0;

protected:
    void OnOpen() override { opens++; }
};

// A canvas with a shop button bound to the shop's view, and the views of two popups.
constexpr const char* kScene = R"({"type": "SceneLayout", "fields": {"objects": [
  {"name": "Hud", "rect": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "ShopButton", "rect": true, "transform": {"anchoredPosition": [0, -800], "sizeDelta": [200, 100]},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
       {"target": "ShopView", "component": "ScreenView", "method": "Toggle"}]}}]},
    {"name": "ShopView", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
     "components": [{"type": "ScreenView", "fields": {"_assetKey": "Note", "_screen": "Shop"}}]},
    {"name": "NoteView", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
     "components": [{"type": "ScreenView", "fields": {"_assetKey": "Note"}}]}]}]}})";

// The house popup: overlay, panel and a close button bound to the popup's own hide.
constexpr const char* kNote = R"({"type": "SceneLayout", "fields": {"objects": [
  {"name": "Note", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
   "components": [{"type": "NotePopup", "fields": {"_overlay": "Overlay", "_content": "Panel", "_buttons": ["Close"]}}],
   "children": [
     {"name": "Overlay", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "components": [{"type": "Image", "fields": {"color": "#0B3C5D"}}]},
     {"name": "Panel", "rect": true, "transform": {"sizeDelta": [800, 600]}, "components": [{"type": "Image"}],
      "children": [{"name": "Close", "rect": true, "transform": {"sizeDelta": [120, 120]},
        "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
          {"target": "Note", "component": "Popup", "method": "Hide"}]}}]}]}]}]}})";

class ScreenViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewManager::ResetForTests();
        auto& engine = t.Engine();
        App::RegisterGameTypes(engine);
        // The string must match the component type written in kNote, since templates find
        // components by name. It has to be registered before anything instantiates that template.
        engine.ComponentTypes().Register<NotePopup>("NotePopup");
        engine.GetResources().AddSource("Note", kNote);
        engine.GetResources().AddSource("TestScene", kScene);
        engine.CreateGameObject("ViewManager").AddComponent<ViewManager>();
        auto* layout = engine.GetResources().Load<Platform::SceneLayout>("TestScene");
        ASSERT_NE(layout, nullptr);
        engine.GetScenes().Instantiate(*layout, engine.GetScenes().Persistent());
        shop = UiTestHooks::Find("ShopView")->GetComponent<Game::ScreenView>();
        note = UiTestHooks::Find("NoteView")->GetComponent<Game::ScreenView>();
        t.Step();
    }

    void TearDown() override { ViewManager::ResetForTests(); }

    // Waits for a view that was already asked to show; it doesn't start the show itself. The half
    // second afterwards outlasts the default show, which the OpenByDefault case expects to be
    // complete at 0.3 s.
    NotePopup* Open(Game::ScreenView& view)
    {
        EXPECT_TRUE(t.StepUntil([&] { return view.IsVisible(); }, 10));
        t.Advance(0.5);
        return view.ScreenAs<NotePopup>();
    }

    // Declared before the engine, so it is constructed first and destroyed after it.
    Testing::CapturingLogSink log;
    Testing::TestEngine t;
    Game::ScreenView* shop = nullptr;
    Game::ScreenView* note = nullptr;
};

} // namespace

TEST_F(ScreenViewTest, OneDataOnlyViewOpensPushesAndReleasesEachScreen)
{
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ScreenId(), EScreen::Shop);
    // The click reaches Toggle through the onClick entry in kScene, and Toggle on a closed view
    // opens it.
    EXPECT_EQ(UiTestHooks::Click("ShopButton"), EClickResult::Clicked);
    NotePopup* screen = Open(*shop);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->opens, 1);
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Shop);
    // Both views load the "Note" template, yet this screen is named "Shop" and the popup below
    // "Note": the identifier gives the name where there is one.
    EXPECT_EQ(ViewManager::NameOf(*screen), "Shop");
    EXPECT_TRUE(Game::CameraLock::IsLocked());

    // A popup over it leaves the identifier alone, and the stack lists both, the top one last.
    note->Show<NotePopup>([](NotePopup& popup) { popup.note = "handed over before it opened"; });
    NotePopup* popup = Open(*note);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->note, "handed over before it opened");
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Shop);
    ASSERT_EQ(ViewManager::CurrentScreens().size(), 2u);
    EXPECT_EQ(ViewManager::NameOf(*ViewManager::CurrentScreens().back()), "Note");

    // Its close button, bound to the popup base, hides it; hidden, it is released.
    const std::string close = UiTestHooks::PathOf(popup->GetGameObject()) + "/Panel/Close";
    // Two instances of the template are open here, each with its own Panel/Close, so the full path
    // is needed to press the popup's button and not the shop's.
    EXPECT_EQ(UiTestHooks::Click(close), EClickResult::Clicked);
    t.Advance(0.5);
    EXPECT_EQ(note->ScreenInstance(), nullptr);
    // The shop is still open beneath, so closing the popup must not free the camera.
    EXPECT_TRUE(Game::CameraLock::IsLocked());

    // The shop's overlay covers its button; the toggle closes it, and the next open builds a
    // fresh screen.
    EXPECT_EQ(UiTestHooks::Click("ShopButton"), EClickResult::Blocked);
    shop->Toggle();
    t.Advance(0.5);
    EXPECT_EQ(shop->ScreenInstance(), nullptr);
    EXPECT_EQ(ViewManager::CurrentScreen(), EScreen::Gameplay);
    EXPECT_FALSE(Game::CameraLock::IsLocked());
    EXPECT_EQ(UiTestHooks::Click("ShopButton"), EClickResult::Clicked);
    EXPECT_EQ(Open(*shop)->opens, 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(ScreenViewTest, AHideAskedForWhileTheScreenIsBuiltClosesItOnceBuilt)
{
    // Show only starts the build, so the Hide below arrives before there is a screen to hide. The
    // view has to remember it and apply it once the screen exists, or the popup would stay open
    // and keep the camera locked.
    note->Show();
    EXPECT_TRUE(note->IsSpawning());
    note->Hide();
    t.Advance(0.5);
    EXPECT_EQ(note->ScreenInstance(), nullptr);
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    EXPECT_FALSE(Game::CameraLock::IsLocked());
}

// "Shopp" is misspelt on purpose. The log has to name both the field and the bad value, so that
// whoever edits a template can find the slip.
TEST_F(ScreenViewTest, AScreenIdNoScreenHasIsReportedWithItsField)
{
    t.Engine().GetResources().AddSource("Typo", R"({"type": "SceneLayout", "fields": {"objects": [
      {"name": "V", "components": [{"type": "ScreenView", "fields": {"_assetKey": "Note", "_screen": "Shopp"}}]}]}})");
    auto* layout = t.Engine().GetResources().Load<Platform::SceneLayout>("Typo");
    ASSERT_NE(layout, nullptr);
    t.Engine().GetScenes().Instantiate(*layout, t.Engine().GetScenes().Persistent());
    EXPECT_TRUE(log.Contains("_screen")) << (log.Lines().empty() ? "no log line" : log.Lines().front());
    EXPECT_TRUE(log.Contains("Shopp"));
}

namespace {

/// The motion of a popup at a few moments: the overlay's alpha and the panel's scale.
struct MotionCase
{
    const char* name;
    /// Extra fields of the popup in the template.
    const char* fields;
    // Seconds from the moment the view becomes visible, not from the call to Show, which includes
    // the build.
    double at;
    float overlayAlpha;
    float panelScale;
};

// Googletest finds this overload through the namespace of MotionCase and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PopupMotion : public ScreenViewTest, public ::testing::WithParamInterface<MotionCase>
{ };

} // namespace

TEST_P(PopupMotion, FadesTheOverlayAndScalesThePanelAsTheTemplateSays)
{
    const MotionCase& c = GetParam();
    std::string popup = kNote;
    const std::string fields = R"("_buttons": ["Close"])";
    // The extra fields go straight after the buttons, so a non-empty string must begin with a
    // comma to keep the JSON valid; an empty one leaves the template as it was. The searched text
    // must match kNote to the letter, because replace throws when find returns npos.
    popup.replace(popup.find(fields), fields.size(), fields + c.fields);
    t.Engine().GetResources().AddSource("Timed", popup);
    // The key is changed before Show, so that the build loads the spliced template and not "Note".
    note->SetAssetKey("Timed");
    note->Show();
    ASSERT_TRUE(t.StepUntil([&] { return note->IsVisible(); }, 10));
    t.Advance(c.at - 1.0 / 120.0);
    auto* screen = note->ScreenAs<NotePopup>();
    ASSERT_NE(screen, nullptr);
    const std::string root = UiTestHooks::PathOf(screen->GetGameObject());
    EXPECT_NEAR(UiTestHooks::Read(root + "/Overlay")->color.a, c.overlayAlpha, 0.02f);
    EXPECT_NEAR(UiTestHooks::Find(root + "/Panel")->GetTransform().LocalScale().x, c.panelScale, 0.03f);
}

// The first case adds no fields and so pins the defaults: alpha 0.6 and scale 1 by 0.3 s. In the
// second, half of the alpha 0.8 is 0.4, and half the way from nothing to full scale is 0.5.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupMotion,
    ::testing::Values(
        MotionCase{"OpenByDefault", "", 0.3, 0.6f, 1.0f},
        // Linear over 0.5 s: half way at 0.25 s.
        MotionCase{
            "HalfWayThroughASlowerLinearShow",
            R"(, "_showDuration": 0.5, "_showEase": "Linear", "_overlayAlpha": 0.8)",
            0.25,
            0.4f,
            0.5f}));
