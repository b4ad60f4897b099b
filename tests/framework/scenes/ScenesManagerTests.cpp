/*
 * Runs the change of scene end to end on scenes, layouts and module managers kept in memory as
 * JSON. The fixture registers the types and sources, Boot() loads build scene 0 and steps the
 * engine until ScenesManager is active, and the tests then reload or change the scene and step
 * again. ScenesManager is reached through static calls, and s_setups counts module setups across
 * the whole run of a test. The SceneContext test at the end needs neither the fixture nor a boot.
 */
#include "framework/FrameworkTypes.h"
#include "framework/scenes/Bootstrap.h"
#include "framework/scenes/ScenesManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::ScenesManager;
using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {
// The modules are created from data, so a test holds no pointer to them and counts through this
// variable. It outlives a single test, which is why SetUp() resets it.
int s_setups = 0;

class CountingModule final : public Framework::Module
{
protected:
    void RunSetup(Framework::Callback callback) override
    {
        s_setups++;
        // Reports the setup as finished before RunSetup returns, so this module adds no waiting
        // steps to a change of scene.
        callback();
    }
};

/// A loading scene with the boot component and one game scene, in memory.
class ScenesFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        s_setups = 0;
        // The JSON below names its types by string, so they are registered before anything is
        // loaded. CountingModule exists only here and needs its own registration.
        Framework::RegisterFrameworkTypes(t.Engine());
        t.Engine().AssetTypes().Register<CountingModule>("CountingModule");
        auto& r = t.Engine().GetResources();
        r.AddSource("LoadingLayout", R"({"type": "SceneLayout", "fields": {"objects": [{"name": "Boot",
            "components": [{"type": "Bootstrap", "fields": {"_isALoadingScene": true,
            "_modulesManager": "LoadingModules", "_startScene": "Game"}}]}]}})");
        r.AddSource("GameLayout", R"({"type": "SceneLayout", "fields": {"objects": [{"name": "World"}]}})");
        // Both indices are positions in the list given to SetBuildScenes: 1 is GameLayout and 0 is
        // LoadingLayout.
        r.AddSource("Game", R"({"type": "Scene", "fields": {"_index": 1, "_loadingSceneIndex": 0}})");
        // Index 5 lies outside the list of two build scenes, so the asset itself loads but a
        // change to it cannot succeed.
        r.AddSource("Broken", R"({"type": "Scene", "fields": {"_index": 5, "_loadingSceneIndex": 0}})");
        r.AddSource("Counter", R"({"type": "CountingModule"})");
        r.AddSource("LoadingModules", R"({"type": "ModulesManager", "fields": {"_modules": []}})");
        // Nothing in the data of Game names this manager, yet the tests expect it to be current
        // together with Game. Keep the two keys in step when renaming either.
        r.AddSource("GameModules", R"({"type": "ModulesManager", "fields": {"_modules": ["Counter"]}})");
        r.AddSource("BrokenModules", R"({"type": "ModulesManager", "fields": {"_modules": []}})");
        t.Engine().GetScenes().SetBuildScenes({"LoadingLayout", "GameLayout"});
    }

    void Boot()
    {
        // Only the loading scene is requested here; its Bootstrap component carries on to the
        // scene in _startScene.
        t.Engine().GetScenes().LoadSceneAsync(0, Platform::ELoadSceneMode::Single);
        ASSERT_TRUE(t.StepUntil([] { return ScenesManager::IsActive(); }, 1000));
    }

    TestEngine t;
};
} // namespace

TEST_F(ScenesFixture, FirstBootReachesActiveWithOnlyTheGameSceneLoaded)
{
    Boot();
    auto& scenes = t.Engine().GetScenes();
    // The loading scene must be gone once the game is active, not merely hidden behind it.
    EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
    ASSERT_NE(scenes.GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(scenes.ActiveScene(), scenes.GetSceneByBuildIndex(1));
    ASSERT_NE(ScenesManager::CurrentScene(), nullptr);
    EXPECT_EQ(ScenesManager::CurrentScene()->Key(), "Game");
    EXPECT_EQ(ScenesManager::CurrentModulesManager()->Key(), "GameModules");
    // LoadingModules is empty and GameModules lists one module, so one boot gives exactly one
    // setup.
    EXPECT_EQ(s_setups, 1);
    EXPECT_EQ(t.Engine().GetApplication().CrashMetadata().at("active_scene"), "Game");
}

TEST_F(ScenesFixture, ChangeSceneRaisesItsEventsInOrder)
{
    Boot();
    std::vector<std::string> events;
    auto a = ScenesManager::OnBeforeSceneChange().Subscribe([&](Framework::Scene&) { events.push_back("before"); });
    auto b = ScenesManager::OnStateChange().Subscribe(
        [&] { events.push_back("state" + std::to_string(static_cast<int>(ScenesManager::State()))); });
    auto c = ScenesManager::OnSceneChange().Subscribe([&] { events.push_back("scene"); });
    auto d = ScenesManager::OnLoadSceneProgress().Subscribe([&](float) {
        // Progress may be raised many times, so repeats in a row are folded into one entry.
        // Reading back() needs an entry to exist already, which "before" provides.
        if (events.back() != "progress")
        {
            events.push_back("progress");
        }
    });
    ASSERT_TRUE(ScenesManager::ReloadScene());
    ASSERT_TRUE(t.StepUntil([] { return ScenesManager::IsActive(); }, 1000));
    // The number is the state read inside the handler. "scene" stands between state0 and state1,
    // so its handlers run before the state moves on.
    EXPECT_EQ(events, (std::vector<std::string>{"before", "state0", "progress", "scene", "state1", "state2"}));
    EXPECT_EQ(ScenesManager::Progress(), 0.0f);
}

TEST_F(ScenesFixture, ReloadClearsModulesWithTheDefaultModeAndSetsThemUpAgain)
{
    Boot();
    ASSERT_TRUE(ScenesManager::ReloadScene());
    ASSERT_TRUE(t.StepUntil([] { return ScenesManager::IsActive(); }, 1000));
    // One setup comes from the boot and one from the reload.
    EXPECT_EQ(s_setups, 2);
    EXPECT_EQ(ScenesManager::PreviousScene(), ScenesManager::CurrentScene());
}

TEST_F(ScenesFixture, SecondChangeDuringAChangeIsRefused)
{
    CapturingLogSink log;
    Boot();
    ASSERT_TRUE(ScenesManager::ReloadScene());
    // No step has run since the first request, so that change is still under way.
    EXPECT_FALSE(ScenesManager::ReloadScene());
    EXPECT_TRUE(log.Contains("[WARN][ScenesManager] A change of scene"));
    ASSERT_TRUE(t.StepUntil([] { return ScenesManager::IsActive(); }, 1000));
    // Still two: a refused request that started anything would have led to a third setup.
    EXPECT_EQ(s_setups, 2);
}

TEST_F(ScenesFixture, BootRunsOncePerProcess)
{
    Boot();
    // The loading scene is shown again for the reload: its boot component must not start again.
    ASSERT_TRUE(ScenesManager::ReloadScene());
    ASSERT_TRUE(t.StepUntil([] { return ScenesManager::IsActive(); }, 1000));
    EXPECT_FALSE(Framework::Bootstrap::IsBootPending());
    EXPECT_EQ(s_setups, 2);
}

TEST_F(ScenesFixture, SceneWithoutABuildIndexStopsTheGameWithAMessage)
{
    CapturingLogSink log;
    Boot();
    auto* broken = t.Engine().GetResources().Load<Framework::Scene>("Broken");
    ASSERT_NE(broken, nullptr);
    ScenesManager::ChangeScene(*broken);
    // The result is not checked here because the next line tests the same condition.
    t.StepUntil([&] { return t.Engine().GetApplication().IsQuitting(); }, 200);
    EXPECT_TRUE(t.Engine().GetApplication().IsQuitting());
    EXPECT_TRUE(log.Contains("[ERROR][Application] Cannot go on: the scene Broken has no valid build index"));
}

TEST(SceneContext, UnknownKeyAnswersTheDefaultTemplate)
{
    TestEngine t;
    Framework::RegisterFrameworkTypes(t.Engine());
    auto& r = t.Engine().GetResources();
    r.AddSource("Default", R"({"type": "SceneLayout", "fields": {"objects": []}})");
    r.AddSource("Dark", R"({"type": "SceneLayout", "fields": {"objects": []}})");
    r.AddSource("Context", R"({"type": "SceneContext", "fields": {"_defaultTemplate": "Default",
        "_skinTemplates": {"dark": "Dark"}}})");
    auto* context = r.Load<Framework::SceneContext>("Context");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetSkinTemplate("dark")->Key(), "Dark");
    // "light" is not among the skin templates, so the lookup falls back to _defaultTemplate
    // instead of returning null.
    EXPECT_EQ(context->GetSkinTemplate("light")->Key(), "Default");
}
