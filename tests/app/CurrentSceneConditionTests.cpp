// The framework's scene condition on the shipped game's own scenes: the loading scene, then the main one.
#include "app/GameHost.h"
#include "framework/conditions/FrameworkConditions.h"
#include "framework/scenes/ScenesManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

TEST(CurrentSceneCondition, MetInTheCurrentSceneAndOnlyWhenEnteredFromTheGivenOne)
{
    Testing::TempDir data;
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = data.Path();
    options.inlineWorker = true;
    App::GameHost host(options);
    ASSERT_TRUE(host.Boot());
    // The scenes are read only after two seconds of running, when the main scene has followed the
    // loading one and there is a previous scene to ask about.
    host.RunFor(2.0);
    Framework::Scene* current = Framework::ScenesManager::CurrentScene();
    ASSERT_NE(current, nullptr);
    Framework::Scene* previous = Framework::ScenesManager::PreviousScene();
    EXPECT_TRUE(Framework::CurrentSceneCondition(current).GetController()->Start());
    // With the flag set, the third argument is the scene the current one must have been entered
    // from.
    EXPECT_EQ(Framework::CurrentSceneCondition(current, true, previous).GetController()->Progress(), 1.0);
    // The scene is current, but it was not entered from itself, so the origin alone fails the
    // condition.
    EXPECT_FALSE(Framework::CurrentSceneCondition(current, true, current).GetController()->Check());
    Framework::Scene other;
    // This scene was never made current.
    EXPECT_FALSE(Framework::CurrentSceneCondition(&other).GetController()->Check());
    Testing::CapturingLogSink log;
    EXPECT_EQ(Framework::CurrentSceneCondition(current).GetConfig(), nullptr);
    EXPECT_NE(Framework::CurrentSceneCondition(current).GetController(3, 4), nullptr);
}
