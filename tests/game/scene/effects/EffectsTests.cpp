/*
 * Runs three timed effects, the sparks, the rising amount text and the blink, on a clock the tests
 * step by hand. ScriptedRandom replaces the source behind RandomHelper, so waits and choices come
 * from a queue and can be predicted. The queue is consumed in the order the effects draw, so each
 * script has to be filled before the first draw and must follow that order. Layouts are given as
 * inline JSON and reach the pools as prefabs.
 */
#include "app/GameTypes.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/effects/CurrencyTextEffectPool.h"
#include "game/scene/effects/SparksPool.h"
#include "game/scene/effects/Wink.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scenes.h"
#include "support/TestEngine.h"
#include "toolkit/input/ScreenDeviceHelper.h"

#include <deque>

#include <gtest/gtest.h>

namespace {

/// Random draws scripted by the test: each draw takes the next value of the queue (as a share of
/// the range), the middle of the range once it is empty.
class ScriptedRandom
{
public:
    // The source captures this object, so it is valid only while the object lives at the same
    // address. A share of 0.9 on a range from 0.5 to 3 returns 0.5 + 2.5 x 0.9 = 2.75.
    ScriptedRandom()
    {
        Framework::RandomHelper::SetRangeSource([this](float min, float max) {
            float share = 0.5f;
            if (!shares.empty())
            {
                share = shares.front();
                shares.pop_front();
            }
            return min + (max - min) * share;
        });
    }

    // Takes the capturing source away again; a draw made after the test would otherwise reach a
    // destroyed queue.
    ~ScriptedRandom() { Framework::RandomHelper::SetRangeSource({}); }

    // A copy's destructor would remove the source while the first object is still in use.
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    std::deque<float> shares;
};

class EffectsTest : public ::testing::Test
{
protected:
    // The layouts name their components by text, such as "Spark", so the types are registered
    // before any layout is used.
    void SetUp() override { App::RegisterGameTypes(t.Engine()); }

    // Declared before random, so it is destroyed after it and the scripted source is gone before
    // the engine is.
    Testing::TestEngine t;
    ScriptedRandom random;
};

} // namespace

TEST_F(EffectsTest, ASparkStoppedWhileAsleepReturnsAtOnceAndOneMidFlashWhenTheFlashEnds)
{
    auto& engine = t.Engine();
    engine.GetResources().AddSource("TestSpark", R"({"type": "SceneLayout", "fields": {"objects": [
          {"name": "Spark", "components": [{"type": "Spark", "fields": {"_renderer": "Sparkle"}}]},
          {"name": "Sparkle", "parent": "Spark", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Spark"}}]}]}})");
    auto& pool = engine.CreateGameObject("Sparks").AddComponent<Game::SparksPool>();
    pool.SetPrefab(engine.GetResources().Load<Platform::SceneLayout>("TestSpark"));
    pool.SetPoolSize(2);
    auto& tank = engine.CreateGameObject("Tank").AddComponent<Platform::Render::SpriteRenderer>();

    // First spark: no flash at once (0.5 > 0.1), sleeps 0.5 + 2.5 x 0.9 s; the second flashes at once.
    random.shares = {0.5f, 0.9f, 0.0f};
    EXPECT_EQ(pool.Activate(&tank, 3, 0.1f), 2); // the pool holds two
    EXPECT_EQ(pool.PickFromPool(0), nullptr);
    t.Step(0.12); // the stop: the sleeper returns now, the flashing one when its flash ends
    t.Step(0.01);
    Game::Spark* returned = pool.PickFromPool(0);
    ASSERT_NE(returned, nullptr);
    // Handed back so that one spark is free again; the null from the next pick then shows that the
    // other one is still flashing.
    pool.ReturnToPool(*returned);
    EXPECT_EQ(pool.PickFromPool(1), nullptr);
    t.Advance(0.3);
    EXPECT_NE(pool.PickFromPool(1), nullptr);
}

TEST_F(EffectsTest, AnAmountTextRisesFadesAndStaysOnTheScreen)
{
    auto& engine = t.Engine();
    auto& camera = engine.CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
    camera.SetOrthographicSize(4.0f);
    // Reset after the camera has its size and before the limits are read, so that they belong to
    // this camera.
    Toolkit::ScreenDeviceHelper::Reset();
    engine.GetResources().AddSource("TestText", R"({"type": "SceneLayout", "fields": {"objects": [
          {"name": "Text", "rect": true, "components": [{"type": "CurrencyTextEffect", "fields": {"_currencyText": "Label"}}]},
          {"name": "Label", "rect": true, "parent": "Text", "components": [{"type": "Label", "fields": {"fontSize": 40}}]}]}})");
    auto& pool = engine.CreateGameObject("Texts", nullptr, true).AddComponent<Game::CurrencyTextEffectPool>();
    pool.SetPrefab(engine.GetResources().Load<Platform::SceneLayout>("TestText"));
    // A single text makes the second Activate fail while the first is showing.
    pool.SetPoolSize(1);
    auto& parent = engine.CreateGameObject("Floor");
    const float limit = Toolkit::ScreenDeviceHelper::ScreenLimits().x;
    ASSERT_GT(limit, 0.0f);

    int done = 0;
    Game::CurrencyTextEffect* effect = pool.Activate(
        "+1.60K", {}, &parent.GetTransform(), {limit + 1.0f, 0.0f, 0.0f}, true, [&](Game::CurrencyTextEffect&) {
            done++;
        });
    ASSERT_NE(effect, nullptr);
    const float halfWidth = dynamic_cast<Platform::RectTransform&>(effect->GetTransform()).SizeDelta().x / 1000.0f;
    EXPECT_GT(halfWidth, 0.06f); // the text's width and the margin
    // Placed one unit beyond the limit, the text is pulled back until its edge meets it: with a
    // half width of 0.1 its centre stands at limit - 0.1.
    EXPECT_NEAR(effect->GetTransform().Position().x, limit - halfWidth, 1e-4);
    EXPECT_EQ(pool.Activate("+1", {}, &parent.GetTransform(), {}, false), nullptr); // exhausted

    // The text is still opaque after 0.5 s, so the fade comes later; by 1.05 s it has ended,
    // called back, hidden itself and dropped its text.
    t.Advance(0.5);
    EXPECT_NEAR(effect->Text()->Alpha(), 1.0f, 1e-3);
    EXPECT_EQ(done, 0);
    t.Advance(0.55);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
    EXPECT_EQ(effect->Text()->Text(), "");

    // Without the limit check the text stays where it was placed.
    Game::CurrencyTextEffect* free = pool.Activate("+1", {}, &parent.GetTransform(), {limit + 1.0f, 0.0f, 0.0f}, false);
    ASSERT_NE(free, nullptr);
    EXPECT_FLOAT_EQ(free->GetTransform().Position().x, limit + 1.0f);
}

TEST_F(EffectsTest, ABlinkIsSometimesDoubled)
{
    auto& figure = t.Engine().CreateGameObject("Walker");
    figure.AddComponent<Game::Wink>();
    // First wait 2 + 3 x 0 s; then a doubling draw (0.1 < 0.2) and a plain one (0.9).
    random.shares = {0.0f, 0.1f, 0.9f, 0.0f};
    std::vector<double> times;
    double now = 0.0;
    int last = 0;
    auto* wink = figure.GetComponent<Game::Wink>();
    for (int frame = 0; frame < 600; frame++)
    {
        t.Step(0.01);
        now += 0.01;
        // The counter is compared after each step, so a recorded time is the end of the frame in
        // which the blink was counted. The tolerance of 0.02 s below allows for two frames.
        if (wink->Blinks() != last)
        {
            last = wink->Blinks();
            times.push_back(now);
        }
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 2.0, 0.02);
    EXPECT_NEAR(times[1], 2.3, 0.02); // doubled
    EXPECT_NEAR(times[2], 4.3, 0.02); // then 2 s on
}
