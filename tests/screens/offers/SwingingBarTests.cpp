/*
 * Tests the swinging multiplier bar by loading its layout into a bare screen fixture and moving
 * time forward by hand. Setup writes the panel labels and puts the arrow at its left end, Init
 * starts the swing, and Stop ends it and returns the value under the arrow. The fixture collects
 * each value the bar reports, so the tests can compare the order of the panels passed as well as
 * the arrow's position.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/SwingingBar.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Screens::Offers::SwingingBar;

/// The shipped bar of three panels, on its own over the HUD.
class SwingingBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& scenes = screens.Engine().GetScenes();
        auto* layout = screens.Engine().GetResources().Load<Platform::SceneLayout>("SwingingBar");
        ASSERT_NE(layout, nullptr);
        scenes.Instantiate(*layout, scenes.Persistent());
        // One frame is run after the layout is instantiated, before the bar is looked up and
        // subscribed to.
        screens.Advance(1.0 / 60.0);
        bar = screens.Engine().FindObjectOfType<SwingingBar>();
        ASSERT_NE(bar, nullptr);
        changes = bar->OnValueChange().Subscribe([this](float value) { values.push_back(value); });
    }

    Platform::RectTransform& Part(const std::string& name)
    {
        Platform::GameObject* object = Platform::UI::UiTestHooks::Find("SwingingBar/" + name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetTransform().AsRect();
    }

    // The panel number occurs twice in the path: panel 1 reads SwingingBar/Value1/Text1.
    std::string Text(int panel)
    {
        return Part("Value" + std::to_string(panel) + "/Text" + std::to_string(panel))
            .GetGameObject()
            .GetComponent<Platform::UI::Label>()
            ->Text();
    }

    float ArrowX() { return Part("Arrow").AnchoredPosition().x; }

    Testing::ScreenFixture screens;
    SwingingBar* bar = nullptr;
    std::vector<float> values;
    // Declared last and so destroyed first, before the vector its callback writes to.
    Platform::Subscription changes;
};

TEST_F(SwingingBarTest, SetUpLabelsEachPanelDownFromTheBestValue)
{
    struct Case
    {
        float maxValue;
        float interval;
        std::vector<std::string> texts;
    };

    for (const Case& c : std::vector<Case>{
             {3.0f, 1.0f, {"x3", "x2", "x1"}},
             {5.0f, 2.0f, {"x5", "x3", "x1"}},
             {1.5f, 0.25f, {"x1.5", "x1.25", "x1"}},
         })
    {
        // Panel i shows maxValue - i * interval, without trailing zeros: 1.5 with a step of 0.25
        // gives x1.5, x1.25 and x1. Calling Setup again on the same bar relabels it and returns
        // the arrow to the start.
        bar->Setup(c.maxValue, c.interval);
        for (int i = 0; i < 3; i++)
        {
            EXPECT_EQ(Text(i), c.texts[i]) << c.maxValue << " step " << c.interval;
        }
        EXPECT_FLOAT_EQ(ArrowX(), -SwingingBar::kTravel);
        EXPECT_FLOAT_EQ(bar->CurrentValue(), c.maxValue) << "the arrow starts over the first panel";
    }
}

TEST_F(SwingingBarTest, TheArrowSwingsOutAndBackEachSecondAndStopsWhereItIs)
{
    bar->Setup(3.0f, 1.0f);
    // Drops anything reported during Setup, so that the list holds the swing's own values.
    values.clear();
    bar->Init();
    bar->Init(); // a second start does not run a second swing
    screens.Advance(0.25);
    EXPECT_NEAR(ArrowX(), 0.0f, 20.0f) << "halfway across after a quarter of the swing";
    // At 0.55 s the arrow has just turned at the far end, hence the tolerance. The starting 3 is
    // missing from the list because the arrow already stood over that panel, and only changes are
    // reported.
    screens.Advance(0.3);
    EXPECT_NEAR(ArrowX(), SwingingBar::kTravel, 20.0f);
    EXPECT_EQ(values, (std::vector<float>{2.0f, 1.0f}));
    screens.Advance(0.5);
    EXPECT_EQ(values, (std::vector<float>{2.0f, 1.0f, 2.0f, 3.0f})) << "back over every panel to the first";

    // This makes 1.3 s in all, 0.3 s into the second swing, which puts the arrow over the middle
    // panel with the value 2.
    screens.Advance(0.25);
    const float stoppedAt = ArrowX();
    EXPECT_FLOAT_EQ(bar->Stop(), 2.0f);
    EXPECT_FALSE(bar->IsSwinging());
    screens.Advance(1.0);
    EXPECT_FLOAT_EQ(ArrowX(), stoppedAt) << "a stopped arrow stays";
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 2.0f);

    bar->Init();
    screens.Advance(0.1);
    bar->GetGameObject().SetActive(false);
    EXPECT_FALSE(bar->IsSwinging()) << "a hidden bar does not swing on";
}

TEST_F(SwingingBarTest, BetweenPanelsTheLastValueStays)
{
    for (int i = 0; i < 3; i++)
    {
        // Narrower panels leave gaps between them and free the arrow's starting point.
        Part("Value" + std::to_string(i)).SetSizeDelta({100.0f, 100.0f});
    }
    bar->Setup(3.0f, 1.0f);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.0f) << "the arrow's start is left of the first panel";
    bar->Init();
    screens.Advance(0.5);
    // Here the 3 is reported, since the arrow begins over no panel and enters the first one. The
    // list was not cleared, so it also shows that Setup reported no 0.
    EXPECT_EQ(values, (std::vector<float>{3.0f, 2.0f, 1.0f})) << "no value for the gaps";
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 1.0f);
}

} // namespace
