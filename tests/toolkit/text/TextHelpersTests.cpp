/*
 * Tests text helpers: a label that reveals its last characters in a loop, a panel that widens to
 * its text, and a warper that bends characters along a curve. The first two run on labels in a
 * test engine, while the warper is called directly with positions. Text size comes from a
 * substituted measurer, so the panel result does not depend on a font.
 */
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiDrawContext.h"
#include "support/TestEngine.h"
#include "toolkit/text/TextHelpers.h"
#include "toolkit/text/TextWarper.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(TextVisibleCharacters, RevealsTheLastThreeOneByOneAndStartsOver)
{
    Testing::TestEngine engine;
    GameObject& object = engine.Engine().CreateGameObject("Waiting", nullptr, true);
    auto& label = object.AddComponent<UI::Label>();
    label.SetText("Loading...");
    object.AddComponent<Toolkit::TextVisibleCharacters>();
    // The initial quarter second moves the samples away from the start of a step, so each later
    // 0.4 s advance catches exactly one change.
    engine.Advance(0.25, 1.0 / 64.0);
    std::vector<int> shown{label.MaxVisibleCharacters()};
    for (int i = 0; i < 4; i++)
    {
        engine.Advance(0.4, 1.0 / 64.0);
        shown.push_back(label.MaxVisibleCharacters());
    }
    // "Loading..." has 10 characters, so the cycle starts with the last three hidden at 7, climbs
    // to 10 and wraps.
    EXPECT_EQ(shown, (std::vector<int>{7, 8, 9, 10, 7}));
    object.SetActive(false);
    engine.Advance(1.0);
    EXPECT_EQ(label.MaxVisibleCharacters(), 7) << "stopped while switched off";
}

TEST(TextVisibleCharacters, CountsWhatThePlayerSees)
{
    // With true the tags are left out and "Fish..." counts 7; with false the three characters of
    // the tag count as text.
    EXPECT_EQ(Toolkit::TextVisibleCharacters::CharacterCount("<b>Fish</b>...", true), 7);
    EXPECT_EQ(Toolkit::TextVisibleCharacters::CharacterCount("<b>", false), 3);
    // The last letter takes two bytes in UTF-8, so five bytes must count as four characters.
    EXPECT_EQ(Toolkit::TextVisibleCharacters::CharacterCount("Caf\xC3\xA9", true), 4);
}

} // namespace

namespace {

TEST(TextAutoSizePanel, WidensToTheTextAndKeepsItsHeight)
{
    Testing::TestEngine engine;
    // The measurer is global state, so it is reset after Refresh to keep it from affecting later
    // tests.
    UI::SetLabelMeasurer([](const UI::Label&, Vector2& out) {
        out = {240.0f, 50.0f};
        return true;
    });
    GameObject& object = engine.Engine().CreateGameObject("Badge", nullptr, true);
    object.AddComponent<UI::Label>().SetText("x2 income");
    auto& panel = object.AddComponent<Toolkit::TextAutoSizePanel>();
    auto& rect = dynamic_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta({10.0f, 80.0f});
    panel.Refresh();
    UI::SetLabelMeasurer(nullptr);
    // The width is the measured 240 plus 100 of padding. The height stays at 80 although the text
    // measured 50.
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, 340.0f);
    EXPECT_FLOAT_EQ(rect.SizeDelta().y, 80.0f);
}

TEST(TextWarper, CharactersRideTheDefaultWave)
{
    Toolkit::TextWarper warper;

    struct Row
    {
        float midX;
        float y;
    };

    // A 400 wide text from x = -200: the curve's keys at 0, 0.25, 0.5, 0.75 and 1 of the width.
    for (Row row :
         {Row{-200.0f, 0.0f},
          Row{-100.0f, 2.0f},
          Row{0.0f, 0.0f},
          Row{100.0f, 2.0f},
          Row{200.0f, 0.0f},
          Row{-150.0f, 1.0f},
          Row{500.0f, 0.0f}})
    {
        // The share of the width is (midX + 200) / 400. For -150 that is 0.125, halfway up to the
        // first peak of 2, so y is 1. For 500 it is 1.75, past the last key, where y stays 0.
        EXPECT_NEAR(warper.Warp(row.midX, -200.0f, 400.0f).y, row.y, 1e-3f) << "at " << row.midX;
    }
    const auto rising = warper.Warp(-150.0f, -200.0f, 400.0f);
    EXPECT_GT(rising.angle, 0.0f);
    EXPECT_LT(rising.angle, 90.0f) << "turned up the slope";
    const auto falling = warper.Warp(-50.0f, -200.0f, 400.0f);
    // Angles run from 0 to 360, so a downward slope shows up as a value below 360 rather than as a
    // negative one.
    EXPECT_GT(falling.angle, 270.0f);
    const auto flat = warper.Warp(-100.0f, -200.0f, 400.0f);
    // At the peak the slope is about zero, and rounding can land on either side of the wrap.
    EXPECT_TRUE(flat.angle < 1.0f || flat.angle > 359.0f) << flat.angle;
}

} // namespace
