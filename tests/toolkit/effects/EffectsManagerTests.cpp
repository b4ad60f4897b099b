/*
 * Covers the effects queue, the colour flicks and the helper that moves one point of a line. An
 * idle queue plays a new effect at once and moves on when the current one raises its end event or
 * is destroyed, so a fake effect that ends on command is used beside real animations. The flicks
 * and the line run on engine time and are read after a known stretch of it.
 */
#include "platform/app/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/TestEngine.h"
#include "toolkit/easing/EasingAnimation.h"
#include "toolkit/effects/ColorFlicks.h"
#include "toolkit/effects/EffectsManager.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// An effect that ends when the test says so.
class FakeEffect final : public Toolkit::IEffectable
{
public:
    void Play() override { plays++; }

    Event<IEffectable&>& OnEnd() override { return _onEnd; }

    void End() { _onEnd.Raise(*this); }

    int plays = 0;

private:
    Event<IEffectable&> _onEnd;
};

TEST(EffectsManager, PlaysEffectsOneAfterAnother)
{
    Testing::TestEngine engine;
    auto* queue = Toolkit::EffectsManager::Instance();
    FakeEffect first;
    FakeEffect second;
    queue->AddEffect(first);
    EXPECT_EQ(first.plays, 1) << "an idle queue plays at once";
    queue->AddEffect(second);
    EXPECT_EQ(second.plays, 0);
    first.End();
    EXPECT_EQ(second.plays, 1);
    first.End();
    EXPECT_EQ(second.plays, 1) << "a late end of an earlier effect changes nothing";
    second.End();
    EXPECT_EQ(queue->CurrentEffect(), nullptr);
}

TEST(EffectsManager, AnEffectDestroyedInTheQueueIsSkippedAndOneDestroyedWhilePlayingHandsOn)
{
    Testing::TestEngine engine;
    auto* queue = Toolkit::EffectsManager::Instance();
    auto& playing = engine.Engine().CreateGameObject("A").AddComponent<Toolkit::ValueEasingAnimation>();
    // Ten seconds cannot run out in two frames, so only its destruction can let the queue move on.
    playing.SetDuration(10.0);
    auto& doomed = engine.Engine().CreateGameObject("B").AddComponent<Toolkit::ValueEasingAnimation>();
    FakeEffect last;
    queue->AddEffect(playing);
    queue->AddEffect(doomed);
    queue->AddEffect(last);
    engine.Engine().Destroy(doomed.GetGameObject());
    engine.Engine().Destroy(playing.GetGameObject());
    // Destroyed objects go at the end of a frame; the second step leaves the queue a further frame
    // to hand on.
    engine.Step();
    engine.Step();
    EXPECT_EQ(last.plays, 1);
    EXPECT_EQ(queue->CurrentEffect(), &last);
}

TEST(ColorFlicks, TextsPulseInPhaseWithTheGameClock)
{
    Testing::TestEngine engine;
    GameObject& object = engine.Engine().CreateGameObject("Title");
    auto& label = object.AddComponent<UI::Label>();
    auto& flick = object.AddComponent<Toolkit::TextColorFlick>();
    flick.SetStartColor({0.0f, 0.0f, 0.0f, 1.0f});
    flick.SetEndColor({1.0f, 1.0f, 1.0f, 1.0f});
    flick.SetDuration(1.0f);

    struct Row
    {
        double time;
        float shade;
    };

    double now = 0.0;
    // From the end colour at 1 s through the middle at 2 s to the start colour at 3 s: one sweep
    // takes two durations.
    for (Row row : {Row{1.0, 1.0f}, Row{2.0, 0.5f}, Row{3.0, 0.0f}})
    {
        engine.Step(row.time - now);
        now = row.time;
        EXPECT_NEAR(label.Color().r, row.shade, 1e-4f) << "at " << row.time << " s";
    }
}

TEST(ColorFlicks, AnImageFlicksBackAndForthForEverAndPlayDoesNotRestartIt)
{
    Testing::TestEngine engine;
    GameObject& object = engine.Engine().CreateGameObject("Glow");
    auto& image = object.AddComponent<UI::Image>();
    auto& flick = object.AddComponent<Toolkit::ImageColorFlick>();
    flick.SetStartColor({1.0f, 0.0f, 0.0f, 1.0f});
    flick.SetEndColor({0.0f, 0.0f, 1.0f, 1.0f});
    flick.SetDuration(1.0f);
    // Play leaves a running flick alone, so Stop comes first to make the run begin here with the
    // colours and duration just set.
    flick.Stop();
    flick.Play();
    engine.Advance(1.0, 1.0 / 64.0);
    EXPECT_NEAR(image.Color().b, 1.0f, 1e-3f);
    // A restart would head for blue again and end the next second with no red.
    flick.Play();
    engine.Advance(1.0, 1.0 / 64.0);
    EXPECT_NEAR(image.Color().r, 1.0f, 1e-3f) << "back at the start colour, not restarted";
    engine.Advance(10.5, 1.0 / 64.0);
    EXPECT_TRUE(flick.IsPlaying());
    // After 12.5 s in all, the flick is half a second into a leg from red to blue, hence half of
    // the red.
    EXPECT_NEAR(image.Color().r, 0.5f, 0.05f);
}

TEST(LineRendererExtensions, DOMoveXMovesOnlyThatPointsX)
{
    Testing::TestEngine engine;
    auto& line = engine.Engine().CreateGameObject("Line").AddComponent<Render::LineRenderer>();
    line.SetPoints({{0.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, 4.0f}});
    Toolkit::LineRendererExtensions::DOMoveX(line, 1, 5.0f, 0.5f);
    // There are three points, so index 7 names none and must leave the line as it is.
    Toolkit::LineRendererExtensions::DOMoveX(line, 7, 5.0f, 0.5f);
    engine.Advance(0.6);
    EXPECT_EQ(line.Points()[0], (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(line.Points()[1], (Vector2{5.0f, 2.0f}));
    EXPECT_EQ(line.Points()[2], (Vector2{3.0f, 4.0f}));
}

} // namespace
