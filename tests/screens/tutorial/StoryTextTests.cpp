/*
 * Drives a real StoryText panel on the test engine and checks how it types a line, pauses, answers
 * taps and reports progress. SetUp builds the panel from its layout and subscribes to its line
 * changes; the tests start a story with Begin, let time pass through the engine and call Next in
 * place of a tap. Line changes and the end of the story land in one event list, so their order can
 * be compared. The random source is replaced for the length of a test, which makes typing times
 * predictable.
 */
#include "framework/rewards/RandomHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"
#include "screens/tutorial/StoryText.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::Tutorials::StoryTextInfo;
using Screens::Tutorial::StoryText;

/// The shipped story panel over the HUD. Lines use terms the texts do not know, which show as
/// themselves, so a test writes its lines in their terms. Every random pause is the longest.
class StoryTextPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The source belongs to the class, not to this fixture, so TearDown has to replace it or
        // later tests would draw from it too.
        Framework::RandomHelper::SetRangeSource([](float, float max) { return max; });
        auto& scenes = screens.Engine().GetScenes();
        auto* layout = screens.Engine().GetResources().Load<Platform::SceneLayout>("StoryTextPanel");
        ASSERT_NE(layout, nullptr);
        scenes.Instantiate(*layout, scenes.Persistent());
        screens.Advance(1.0 / 60.0);
        story = screens.Engine().FindObjectOfType<StoryText>();
        ASSERT_NE(story, nullptr);
        label = story->GetGameObject().GetComponentInChildren<Platform::UI::Label>();
        ASSERT_NE(label, nullptr);
        textNext =
            story->OnTextNext().Subscribe([this](int32_t index) { events.push_back("next " + std::to_string(index)); });
    }

    void TearDown() override { Framework::RandomHelper::SetRangeSource({}); }

    static std::vector<StoryTextInfo> Lines(std::initializer_list<const char*> terms)
    {
        std::vector<StoryTextInfo> lines;
        for (const char* term : terms)
        {
            lines.push_back({"Keeper", term});
        }
        return lines;
    }

    // A listener lasts for one ending or until Clear, so a test that clears the panel must call
    // this again to hear the next end.
    void ListenToEnd()
    {
        story->AddStoryEndListener([this]() { events.push_back("end"); });
    }

    /// Types the line to its end.
    void TypeAll() { screens.Advance(5.0); }

    // Looks at direct children and at the marker's own active flag. It also answers false when
    // there is no such child, so a test needs a true answer somewhere to prove the marker exists.
    bool NextIconShown() const
    {
        for (Platform::Transform* child : story->GetGameObject().GetTransform().Children())
        {
            if (child->GetGameObject().Name() == "StoryNext")
            {
                return child->GetGameObject().ActiveSelf();
            }
        }
        return false;
    }

    Testing::ScreenFixture screens;
    StoryText* story = nullptr;
    Platform::UI::Label* label = nullptr;
    std::vector<std::string> events;
    Platform::Subscription textNext;
};

TEST_F(StoryTextPanel, ATapFinishesTheLineBeingTypedAndTheNextOneMovesOn)
{
    ListenToEnd();
    story->Begin(Lines({"One line only."}));
    // With 0.1 s before the first letter and at most 0.04 s after each, 0.3 s shows about six of
    // the 14 characters, so the tap falls in mid-line.
    screens.Advance(0.3);
    ASSERT_TRUE(story->IsWriting());
    ASSERT_LT(label->MaxVisibleCharacters(), 14);

    story->Next();
    EXPECT_FALSE(story->IsWriting());
    EXPECT_EQ(label->MaxVisibleCharacters(), 14) << "the whole line shows at once";
    EXPECT_TRUE(events.empty()) << "finishing a line moves nowhere";

    story->Next();
    EXPECT_EQ(events, (std::vector<std::string>{"next 0", "end"}));
    story->Next();
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1) << "the end is heard once: its listeners are gone";
}

// "a,b." waits the comma's pause after the comma and the full stop's after the full stop; the
// letters wait the longest random pause (the scripted draw).
TEST_F(StoryTextPanel, PausesFollowTheCharacterJustShown)
{
    story->Begin(Lines({"a,b."}));
    // The panel's own timings: start 0.1, letters at most 0.04, comma 0.15, full stop 0.3.
    const std::vector<std::pair<double, int>> timeline = {
        {0.1 + 0.01, 1}, {0.1 + 0.04 + 0.01, 2}, {0.1 + 0.04 + 0.15 + 0.01, 3}, {0.1 + 0.04 + 0.15 + 0.04 + 0.01, 4}};
    double now = 0.0;
    for (const auto& [at, visible] : timeline)
    {
        // Each step stops a sixtieth of a second past the listed time: 0.11 ends at about 0.127 s,
        // before the second letter is due at 0.14, and 0.15 then adds 0.04 to reach 0.167 s.
        screens.Advance(at - now + 1.0 / 60.0);
        now = at + 1.0 / 60.0;
        EXPECT_EQ(label->MaxVisibleCharacters(), visible) << "at " << at << " s";
    }
    EXPECT_TRUE(story->IsWriting()) << "the full stop's pause still runs";
    // The full stop appears at 0.33 s and its pause ends at 0.63 s; this step goes from about
    // 0.357 to 0.757 s.
    screens.Advance(0.4);
    EXPECT_FALSE(story->IsWriting());
}

TEST_F(StoryTextPanel, FromTheSecondLineOnAFinishedLineFadesOutAndTapsWaitForIt)
{
    ListenToEnd();
    story->Begin(Lines({"First.", "Second.", "Third."}));
    TypeAll();
    story->Next();
    EXPECT_EQ(story->CurrentTextIndex(), 1) << "leaving the first line switches at once";
    TypeAll();
    story->Next();
    EXPECT_EQ(story->CurrentTextIndex(), 1) << "the second line fades out first";
    // These two taps land inside the fade. Had they counted, the event list below would hold more
    // than one entry for index 1.
    story->Next();
    story->Next();
    screens.Advance(0.2);
    EXPECT_EQ(story->CurrentTextIndex(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"next 0", "next 1"})) << "taps during the fade did nothing";
    EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);
}

TEST_F(StoryTextPanel, TheContinueMarkerHidesOnTheLastLineOnlyWhenNobodyWaitsForTheEnd)
{
    story->Begin(Lines({"Last."}));
    TypeAll();
    EXPECT_FALSE(NextIconShown()) << "nothing to continue to";

    // Clear comes before ListenToEnd because it drops end listeners; in the other order the marker
    // would stay hidden here as well.
    story->Clear();
    ListenToEnd();
    story->Begin(Lines({"Last."}));
    TypeAll();
    EXPECT_TRUE(NextIconShown()) << "its end is awaited";
}

TEST_F(StoryTextPanel, ClearDropsTheEndListenersAndTheLines)
{
    ListenToEnd();
    story->Begin(Lines({"Line."}));
    TypeAll();
    story->Clear();
    EXPECT_TRUE(story->Lines().empty());
    story->Next();
    EXPECT_TRUE(events.empty()) << "a cleared panel has no story to end";
    story->Begin(Lines({"Again."}));
    TypeAll();
    story->Next();
    // The fixture's own subscription to line changes survives Clear, which is why this entry still
    // arrives while the end does not.
    EXPECT_EQ(events, (std::vector<std::string>{"next 0"})) << "the old end listener went with Clear";
}

} // namespace
