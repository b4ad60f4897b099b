/*
 * Runs the tutorial overlay from its layout above the HUD and checks its dimmer, its text panels
 * and the rectangles it lifts to the front. SetUp finds the view through TutorialView::Current and
 * counts its hide events. The tests then call the view directly or click by node path, and advance
 * the engine between calls because fades, slides and panel building take frames. Much of what is
 * checked is the order of calls: a hide during a fade, a request before its panel exists, a Clean
 * during a slide.
 */
#include "platform/render/Rect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/tutorial/StoryText.h"
#include "screens/tutorial/TutorialMask.h"
#include "screens/tutorial/TutorialView.h"
#include "support/ScreenFixture.h"

#include <utility>

#include <gtest/gtest.h>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using Screens::Tutorial::TutorialView;

/// The overlay of the main scene over the HUD, with no tutorial running.
class TutorialOverlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& scenes = screens.Engine().GetScenes();
        auto* layout = screens.Engine().GetResources().Load<Platform::SceneLayout>("Tutorials");
        ASSERT_NE(layout, nullptr);
        scenes.Instantiate(*layout, scenes.Persistent());
        screens.Advance(1.0 / 60.0);
        view = TutorialView::Current();
        ASSERT_NE(view, nullptr);
        hidden = view->OnHide().Subscribe([this]() { hides++; });
    }

    // Half a second covers the fade-in, so the dimmer is fully up when this returns.
    void Up()
    {
        view->Show();
        screens.Advance(0.5);
    }

    Testing::ScreenFixture screens;
    TutorialView* view = nullptr;
    int hides = 0;
    Platform::Subscription hidden;
};

TEST_F(TutorialOverlay, ShowsAndHidesOnceEachWayAndAnEarlyHideDropsTheShowsCompletion)
{
    // The completions add 1, 10 and 100, so the total tells which of them have run.
    int shown = 0;
    view->Hide();
    screens.Advance(0.5);
    EXPECT_EQ(hides, 0) << "hiding a hidden overlay raises nothing";

    view->Show([&]() { shown++; });
    screens.Advance(0.1);
    view->Show([&]() { shown += 10; });
    EXPECT_EQ(shown, 10) << "already visible: the second completion runs at once, mid fade";
    // The fade has now had 0.4 s in all and the first completion runs, taking the total from 10 to
    // 11. The second Show neither replaced it nor restarted it.
    screens.Advance(0.3);
    EXPECT_EQ(shown, 11);
    EXPECT_TRUE(view->IsVisible());

    view->Hide();
    screens.Advance(0.5);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(view->IsVisible());

    view->Show([&]() { shown += 100; });
    screens.Advance(0.1);
    view->Hide();
    screens.Advance(0.5);
    // A completion that outlived the hide would have made this 111.
    EXPECT_EQ(shown, 11) << "the hide came before the dimmer was up";
    EXPECT_EQ(hides, 2);
}

// The dimmer takes the taps except in its holes, which let them through to what lies beneath.
TEST_F(TutorialOverlay, TheDimmerBlocksEveryTapButThoseInItsHole)
{
    const auto popup = screens.Open("ExitConfirmation");
    ASSERT_TRUE(popup.IsOpen());
    Up();
    EXPECT_EQ(popup.Click("Panel/Close"), EClickResult::Blocked) << "the dimmer lies over every screen";

    const auto state = popup.Read("Panel/Close");
    ASSERT_TRUE(state.has_value());
    // The hole reaches 10 units past the button on each side: the origin moves back by 10 and the
    // size grows by 20. The Confirm button must lie outside this margin for the blocked click
    // below to hold.
    const Platform::Render::RectF around{
        state->rect.x - 10.0f, state->rect.y - 10.0f, state->rect.w + 20.0f, state->rect.h + 20.0f};
    // The hole is a function that answers a rectangle, not a fixed rectangle. This one holds its
    // own copy, so its answer stays the same.
    view->Mask()->AddHole(this, [around]() { return std::optional<Platform::Render::RectF>(around); });
    EXPECT_EQ(popup.Click("Panel/Confirm"), EClickResult::Blocked) << "outside the hole";
    EXPECT_EQ(popup.Click("Panel/Close"), EClickResult::Clicked) << "the hole lets the tap through";
}

TEST_F(TutorialOverlay, ActionsAskedBeforeThePanelExistsMakeOnePanelAndTheLastTextWins)
{
    view->ShowAction("Tutorial_Collect_Action", false);
    view->ShowAction("Tutorial_Purchase_Action", false);
    EXPECT_EQ(view->ActionTextPanel(), nullptr) << "it is built on a later frame";
    screens.Advance(0.5);
    ASSERT_NE(view->ActionTextPanel(), nullptr);
    size_t panels = 0;
    // Counting by name among the siblings catches a second panel that the first request might have
    // built, which ActionTextPanel alone would not reveal.
    for (Platform::Transform* child : view->ActionTextPanel()->Parent()->Children())
    {
        panels += child->GetGameObject().Name() == "ActionTextPanel" ? 1 : 0;
    }
    EXPECT_EQ(panels, 1u);
    auto* label = view->ActionTextPanel()->GetGameObject().GetComponentInChildren<Platform::UI::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "Buy the Guppy Tank");
}

TEST_F(TutorialOverlay, TapsOnTheDimmerAdvanceTheStoryUntilItIsHidden)
{
    int ended = 0;
    view->ShowStory(
        {{"Keeper", "First."}, {"Keeper", "Second."}}, [&]() { ended++; }, true);
    // Three seconds type the short line out. A tap on a line still being typed would only finish
    // it, and the index would stay at 0.
    screens.Advance(3.0);
    Screens::Tutorial::StoryText* story = view->StoryTextPanel();
    ASSERT_NE(story, nullptr);
    ASSERT_EQ(UiTestHooks::Click("Tutorials/Overlay"), EClickResult::Clicked);
    EXPECT_EQ(story->CurrentTextIndex(), 1);
    screens.Advance(3.0);
    ASSERT_EQ(UiTestHooks::Click("Tutorials/Overlay"), EClickResult::Clicked);
    // The second line fades out before the story moves on, so the end is heard only after some
    // frames.
    screens.Advance(0.5);
    EXPECT_EQ(ended, 1);

    view->ShowStory({{"Keeper", "Again."}}, {}, true);
    screens.Advance(3.0);
    // The story pointer taken above is still read after this, so the test relies on the panel
    // being kept and reused across ShowStory and HideStory. Clean is the call that destroys it.
    view->HideStory();
    screens.Advance(0.5);
    UiTestHooks::Click("Tutorials/Overlay");
    EXPECT_TRUE(story->Lines().empty()) << "a hidden story is cleared and taps reach nothing";
}

TEST_F(TutorialOverlay, CleanWhileTheStorySlidesOutDestroysItAtTheEndWithoutClearingIt)
{
    view->ShowStory({{"Keeper", "Bye."}}, {}, true);
    screens.Advance(3.0);
    // The Ref turns null once the panel is destroyed, so it can be asked after the view has let go
    // of the panel; a plain pointer would dangle.
    Platform::Ref<Screens::Tutorial::StoryText> story(view->StoryTextPanel());
    ASSERT_NE(story.Get(), nullptr);
    view->HideStory();
    // No frame runs between HideStory and Clean, so the slide has only begun. The view forgets the
    // panel at once, while the object lives on until the slide ends.
    view->Clean();
    EXPECT_EQ(view->StoryTextPanel(), nullptr);
    ASSERT_NE(story.Get(), nullptr) << "still sliding";
    EXPECT_FALSE(story->Lines().empty()) << "not cleared";
    screens.Advance(0.5);
    EXPECT_EQ(story.Get(), nullptr);

    view->ShowStory({{"Keeper", "Hello."}}, {}, true);
    screens.Advance(1.0);
    EXPECT_NE(view->StoryTextPanel(), nullptr) << "a new panel";
}

// Lifted from the HUD (a root of its own), a rectangle keeps its place and size on screen over
// the dimmer, also when it is lifted while popping in from scale 0, and goes back as it was.
TEST_F(TutorialOverlay, ALiftedRectangleKeepsItsPlaceOnScreenAndGoesBackAsItWas)
{
    // The first case is lifted at its normal scale, the second at scale 0.
    for (const auto& [path, poppingIn] : {std::pair{"HUD/TopBar/Coins", false}, {"HUD/BoostLink/BoostLinkPanel", true}})
    {
        SCOPED_TRACE(path);
        Platform::GameObject* node = UiTestHooks::Find(path);
        ASSERT_NE(node, nullptr);
        Platform::RectTransform* rect = node->GetTransform().AsRect();
        Platform::Transform* parent = rect->Parent();
        // The sibling index is kept along with the parent, since going back to the right parent at
        // another index would change the drawing order.
        const int sibling = rect->SiblingIndex();
        const Platform::Vector2 position = rect->AnchoredPosition();
        const Platform::Vector2 size = rect->SizeDelta();
        const Platform::Vector2 anchorMin = rect->AnchorMin();
        const auto before = UiTestHooks::ReadNode(*node);

        if (poppingIn)
        {
            rect->SetLocalScale({0.0f, 0.0f, 1.0f});
        }
        view->ShowRectTransform(*rect, 0);
        EXPECT_NE(rect->Parent(), parent);
        // The scale returns to 1 only after the lift, as in a pop-in. The size expected below
        // therefore cannot come from the size on screen at the moment of lifting, which was zero.
        rect->SetLocalScale({1.0f, 1.0f, 1.0f});
        screens.Advance(0.1);
        ASSERT_EQ(UiTestHooks::Find("Tutorials/TutorialFront/" + node->Name()), node);
        const auto shown = UiTestHooks::ReadNode(*node);
        // The place on screen may differ by up to one unit, as it is worked out under another
        // parent; the values compared after HideRectTransform must match exactly.
        EXPECT_NEAR(shown.rect.x, before.rect.x, 1.0f) << "it keeps its place on screen";
        EXPECT_NEAR(shown.rect.y, before.rect.y, 1.0f);
        EXPECT_NEAR(shown.rect.w, before.rect.w, 1.0f) << "and its size";
        EXPECT_NEAR(shown.rect.h, before.rect.h, 1.0f);

        view->HideRectTransform(*rect);
        EXPECT_EQ(rect->Parent(), parent);
        EXPECT_EQ(rect->SiblingIndex(), sibling);
        EXPECT_EQ(rect->AnchoredPosition(), position);
        EXPECT_EQ(rect->SizeDelta(), size);
        EXPECT_EQ(rect->AnchorMin(), anchorMin);
    }
}

} // namespace
