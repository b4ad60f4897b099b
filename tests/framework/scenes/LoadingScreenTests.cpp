/*
 * Plays the whole loading sequence on a test engine and watches what the player would see. A
 * loading scene starts the game scene, the module chain runs, and a bar and a text show one shared
 * progress value until ScenesManager reports the game active. The fixture builds both scenes from
 * JSON and records the translation terms that the text requests. Separate tests check the
 * percentage rounding, the split of progress between scene load and chain, and widgets created
 * after loading has ended.
 */
#include "framework/FrameworkTypes.h"
#include "framework/scenes/LoadingProgress.h"
#include "framework/scenes/LoadingProgressBar.h"
#include "framework/scenes/LoadingProgressText.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTestHooks.h"
#include "support/TestEngine.h"

#include <charconv>

#include <gtest/gtest.h>

using Framework::LoadingProgressText;
using Framework::ScenesManager;
using Platform::UI::UiTestHooks;

namespace {

class StepModule final : public Framework::Module
{
protected:
    // Finishes at once, so the modules add steps to the chain without adding waiting time.
    void RunSetup(Framework::Callback callback) override { callback(); }
};

/// A loading scene with the bar and the text, and a game scene whose chain has two modules.
class LoadingScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        // Type names in the JSON below resolve against these registrations, StepModule included.
        Framework::RegisterFrameworkTypes(t.Engine());
        t.Engine().AssetTypes().Register<StepModule>("StepModule");
        auto& r = t.Engine().GetResources();
        // Boot starts the Game scene with LoadingModules, whose list is empty. The names Loading,
        // Bar and Step matter, because the tests find the widgets by these paths.
        r.AddSource("LoadingLayout", R"({"type": "SceneLayout", "fields": {"objects": [
            {"name": "Boot", "components": [{"type": "Bootstrap", "fields": {"_isALoadingScene": true,
              "_modulesManager": "LoadingModules", "_startScene": "Game"}}]},
            {"name": "Loading", "rect": true, "components": [{"type": "Canvas"}], "children": [
              {"name": "Bar", "rect": true, "components": [{"type": "Slider", "fields": {"fillRect": "Fill"}},
                {"type": "LoadingProgressBar"}], "children": [{"name": "Fill", "rect": true}]},
              {"name": "Step", "rect": true, "components": [{"type": "Label"}, {"type": "LocalizedText"},
                {"type": "LoadingProgressText"}]}]}]}})");
        r.AddSource("GameLayout", R"({"type": "SceneLayout", "fields": {"objects": [{"name": "World"}]}})");
        r.AddSource("Game", R"({"type": "Scene", "fields": {"_index": 1, "_loadingSceneIndex": 0}})");
        r.AddSource("A", R"({"type": "StepModule"})");
        r.AddSource("B", R"({"type": "StepModule"})");
        r.AddSource("LoadingModules", R"({"type": "ModulesManager", "fields": {"_modules": []}})");
        r.AddSource("GameModules", R"({"type": "ModulesManager", "fields": {"_modules": ["A", "B"]}})");
        // The order gives the indices: LoadingLayout is 0 and GameLayout is 1, matching
        // _loadingSceneIndex and _index in the Game asset.
        t.Engine().GetScenes().SetBuildScenes({"LoadingLayout", "GameLayout"});
        // The chain may run whole within a frame: every translation the text asks for is noted.
        Platform::UI::LocalizedText::SetTranslator([this](const std::string& term) {
            // Skips a term equal to the previous one, so repeated requests during a pass leave a
            // single entry.
            if (_terms.empty() || _terms.back() != term)
            {
                _terms.push_back(term);
            }
            return term + " {VALUE}/{TOTAL}";
        });
    }

    // The translator is shared state and captures this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { Platform::UI::LocalizedText::SetTranslator(nullptr); }

    Testing::TestEngine t;
    std::vector<std::string> _terms;
};

TEST(LoadingProgressTextValue, IsAWholePercentage)
{
    EXPECT_EQ(LoadingProgressText::ProgressValue(0.456f), "46");
    EXPECT_EQ(LoadingProgressText::ProgressValue(0.0f), "0");
    // 12.5 goes up to 13, so halves round away from zero.
    EXPECT_EQ(LoadingProgressText::ProgressValue(0.125f), "13");
    EXPECT_EQ(LoadingProgressText::ProgressValue(1.0f), "100");
    // Not-a-number shows as 0, so a bad progress value cannot reach the screen as text.
    EXPECT_EQ(LoadingProgressText::ProgressValue(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST_F(LoadingScreen, OneProgressGoesForwardFromTheSceneLoadThroughTheLoadChain)
{
    // The percentage shown each time it changes, and the bar's fill each frame.
    std::vector<float> fills;
    std::vector<int> percents;
    t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
    // Watch the widgets every frame while the loading scene is there.
    for (int frame = 0; frame < 1000 && !ScenesManager::IsActive(); frame++)
    {
        t.Step();
        // Read the screen only while it lives (not on the frame it is taken down).
        const Platform::GameObject* screen = UiTestHooks::Find("Loading");
        if (screen == nullptr || !screen->IsAlive() || screen->IsPendingDestroy())
        {
            continue;
        }
        if (auto step = UiTestHooks::Read("Loading/Step"))
        {
            if (auto it = step->parameters.find("VALUE"); it != step->parameters.end())
            {
                // Stays -1 if the text does not begin with a number, which the next check then
                // reports.
                int percent = -1;
                std::from_chars(it->second.data(), it->second.data() + it->second.size(), percent);
                EXPECT_GE(percent, 0) << "VALUE is '" << it->second << "'";
                // Records changes and not frames, so the list stays short; a step backwards would
                // still appear in it and fail the sorted check.
                if (percents.empty() || percents.back() != percent)
                {
                    percents.push_back(percent);
                }
            }
        }
        // The bar shows the same share as the text, each frame.
        auto* bar = UiTestHooks::Find("Loading/Bar");
        if (auto* slider = bar != nullptr ? bar->GetComponent<Platform::UI::Slider>() : nullptr)
        {
            fills.push_back(slider->NormalizedValue());
            if (!percents.empty())
            {
                // The text is rounded to a whole percent and may differ from the bar by up to 0.5;
                // the extra 0.01 absorbs float error. A fill of 0.456 gives 45.6 against 46, a
                // difference of 0.4.
                EXPECT_NEAR(fills.back() * 100.0f, static_cast<float>(percents.back()), 0.51f) << frame;
            }
        }
    }
    ASSERT_TRUE(ScenesManager::IsActive());
    EXPECT_EQ(UiTestHooks::Find("Loading"), nullptr) << "the loading scene is gone";
    // The chain's passes, in order, as the text shows them.
    EXPECT_EQ(
        _terms,
        (std::vector<std::string>{
            "Scene_UpgradingPersistence",
            "Scene_SettingUpServices",
            "Scene_Downloading",
            "Scene_SettingUpModules",
            "Scene_InitializingModules"}));
    // From nothing to the whole, through the scene load's part, never back.
    ASSERT_GE(percents.size(), 3u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // Final order alone would also hold if progress jumped straight from 0 to a late value. This
    // asks for at least one percentage strictly between 0 and 25.
    EXPECT_TRUE(std::any_of(percents.begin(), percents.end(), [](int p) { return p > 0 && p < 25; }))
        << "the scene load moves the percentage";
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << fills.size();
}

TEST(LoadingProgress, SharesTheWholeBetweenTheSceneLoadAndTheChain)
{
    using Framework::LoadingProgress;
    EXPECT_FLOAT_EQ(LoadingProgress::OfSceneLoad(0.0f), 0.0f);
    // A finished scene load and a chain with 0 of 58 steps done must give the same value, or the
    // bar would jump at the handover.
    EXPECT_FLOAT_EQ(LoadingProgress::OfSceneLoad(1.0f), LoadingProgress::OfLoadChain(0, 58));
    EXPECT_FLOAT_EQ(LoadingProgress::OfLoadChain(58, 58), 1.0f);
    EXPECT_LT(LoadingProgress::OfLoadChain(6, 58), LoadingProgress::OfLoadChain(7, 58));
    // Nonsense stays inside the scale.
    EXPECT_FLOAT_EQ(LoadingProgress::OfSceneLoad(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // Input above 1 is clamped, so it cannot run into the chain's part.
    EXPECT_FLOAT_EQ(LoadingProgress::OfSceneLoad(7.0f), LoadingProgress::kSceneShare);
    // A chain of zero steps answers the start of its part instead of dividing by zero.
    EXPECT_FLOAT_EQ(LoadingProgress::OfLoadChain(3, 0), LoadingProgress::kSceneShare);
    // More steps done than exist, 99 of 58, stops at the whole.
    EXPECT_FLOAT_EQ(LoadingProgress::OfLoadChain(99, 58), 1.0f);
}

TEST_F(LoadingScreen, WidgetsStartedWhileActiveListenToNothing)
{
    t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
    // The game must be active first, since the test is about widgets that start after loading is
    // over.
    ASSERT_TRUE(t.StepUntil([] { return ScenesManager::IsActive(); }, 1000));
    // The loading layout built again in an active game shows what it was given.
    auto& scenes = t.Engine().GetScenes();
    auto* layout = t.Engine().GetResources().Load<Platform::SceneLayout>("LoadingLayout");
    // Placed in the persistent scene, and then given one frame so that its components can start.
    scenes.Instantiate(*layout, scenes.Persistent());
    t.Step();
    const auto step = UiTestHooks::Read("Loading/Step");
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->term.empty());
    EXPECT_TRUE(step->parameters.empty());
    // The slider still has its initial 0. Had the bar picked up the finished load's progress, it
    // would show a filled value here.
    EXPECT_EQ(UiTestHooks::Read("Loading/Bar")->value, 0.0f);
}

} // namespace
