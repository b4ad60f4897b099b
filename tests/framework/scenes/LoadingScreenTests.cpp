#include "framework/FrameworkTypes.h"
#include "framework/scenes/LoadingProgressBar.h"
#include "framework/scenes/LoadingProgressText.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTestHooks.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::LoadingProgressText;
using Framework::ScenesManager;
using Platform::UI::UiTestHooks;

namespace {

class StepModule final : public Framework::Module
{
protected:
    void RunSetup(Framework::Callback callback) override { callback(); }
};

/// A loading scene with the bar and the text, and a game scene whose chain has two modules.
class LoadingScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        Framework::RegisterFrameworkTypes(t.Engine());
        t.Engine().AssetTypes().Register<StepModule>("StepModule");
        auto& r = t.Engine().GetResources();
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
        t.Engine().GetScenes().SetBuildScenes({"LoadingLayout", "GameLayout"});
        // The chain may run whole within a frame: every translation the text asks for is noted.
        Platform::UI::LocalizedText::SetTranslator([this](const std::string& term) {
            if (_terms.empty() || _terms.back() != term)
            {
                _terms.push_back(term);
            }
            return term + " {VALUE}/{TOTAL}";
        });
    }

    void TearDown() override { Platform::UI::LocalizedText::SetTranslator(nullptr); }

    Testing::TestEngine t;
    std::vector<std::string> _terms;
};

TEST(LoadingProgressTextValue, IsAWholePercentage)
{
    EXPECT_EQ(LoadingProgressText::ProgressValue(0.456f), "46");
    EXPECT_EQ(LoadingProgressText::ProgressValue(0.0f), "0");
    EXPECT_EQ(LoadingProgressText::ProgressValue(0.125f), "13");
    EXPECT_EQ(LoadingProgressText::ProgressValue(1.0f), "100");
    EXPECT_EQ(LoadingProgressText::ProgressValue(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST_F(LoadingScreen, FollowsTheSceneLoadAndThenTheLoadChain)
{
    std::vector<float> barValues;
    std::vector<std::string> values;
    t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
    // Watch the widgets every frame while the loading scene is there.
    for (int frame = 0; frame < 1000 && !ScenesManager::IsActive(); frame++)
    {
        t.Step();
        if (auto step = UiTestHooks::Read("Loading/Step"))
        {
            if (auto it = step->parameters.find("VALUE"); it != step->parameters.end())
            {
                if (values.empty() || values.back() != it->second)
                {
                    values.push_back(it->second);
                }
            }
        }
        if (auto bar = UiTestHooks::Read("Loading/Bar"); bar && bar->value)
        {
            if (barValues.empty() || barValues.back() != *bar->value)
            {
                barValues.push_back(*bar->value);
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
    // Scene-load percentages first, then the chain's step counter.
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), "0");
    EXPECT_NE(std::find(values.begin(), values.end(), "90"), values.end());
    // The bar rises from the scene load to the chain's steps.
    ASSERT_FALSE(barValues.empty());
    EXPECT_TRUE(std::is_sorted(barValues.begin(), barValues.end())) << barValues.size();
}

TEST_F(LoadingScreen, WidgetsStartedWhileActiveListenToNothing)
{
    t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
    ASSERT_TRUE(t.StepUntil([] { return ScenesManager::IsActive(); }, 1000));
    // The loading layout built again in an active game shows what it was given.
    auto& scenes = t.Engine().GetScenes();
    auto* layout = t.Engine().GetResources().Load<Platform::SceneLayout>("LoadingLayout");
    scenes.Instantiate(*layout, scenes.Persistent());
    t.Step();
    const auto step = UiTestHooks::Read("Loading/Step");
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->term.empty());
    EXPECT_TRUE(step->parameters.empty());
    EXPECT_EQ(UiTestHooks::Read("Loading/Bar")->value, 0.0f);
}

} // namespace
