/*
 * Runs whole loads through a modules manager and checks the order of states, the step count, the
 * callbacks and the clean-up. SetItems takes upgraders, services, downloaders and modules in that
 * order, and Load works through them in the same sequence. The doubles call back at once unless
 * told to hold, so a load gets through its items inside Load(), and one more frame brings it to
 * Loaded. The modules write to a shared journal, which shows the order across them.
 */
#include "framework/modules/ModulesManager.h"
#include "framework/modules/TestModules.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::ModulesManager;
using State = Framework::ModulesManager::EState;
using Testing::CapturingLogSink;
using Testing::TestEngine;
using Testing::TestModule;

// The journal is declared before the modules because they keep its address; it therefore outlives
// them. The engine comes first for the same reason of lifetime.
class ModulesManagerTest : public testing::Test
{
protected:
    TestEngine t;
    std::vector<std::string> journal;
    TestModule a{"A", &journal};
    TestModule b{"B", &journal};
    TestModule c{"C", &journal};
    Testing::TestService service{"Service"};
    Testing::TestDownloader downloader{"Downloader"};
    ModulesManager manager;
};

// Stages with nothing to do are still announced, so a listener sees the same sequence of states
// whatever the lists hold. Loaded is not among them until a frame has passed.
TEST_F(ModulesManagerTest, EmptyListsGoThroughEveryStateToSetup)
{
    std::vector<State> states;
    auto s = manager.OnStateChange().Subscribe([&](State state) { states.push_back(state); });
    manager.SetItems({}, {}, {}, {&a});
    manager.Load();
    EXPECT_EQ(
        states,
        (std::vector<State>{
            State::UpgradingPersistence,
            State::SettingUpServices,
            State::Downloading,
            State::SettingUpModules,
            State::InitializingModules}));
    t.Step();
    EXPECT_EQ(states.back(), State::Loaded);
}

// A module counts twice, once for setup and once for initialisation: 3 * 2 + 1 service + 1
// downloader = 8. Each step raises one progress event.
TEST_F(ModulesManagerTest, CountsEightStepsForThreeModulesOneServiceAndOneDownloader)
{
    int progressEvents = 0;
    auto s = manager.OnLoadProgress().Subscribe([&] { progressEvents++; });
    manager.SetItems({}, {&service}, {&downloader}, {&a, &b, &c});
    manager.Load();
    EXPECT_EQ(manager.TotalLoadingSteps(), 8);
    EXPECT_EQ(progressEvents, 8);
    EXPECT_EQ(manager.CurrentLoadingStep(), 8);
}

// Initialisation may rely on other modules, even later ones in the list, being set up already.
TEST_F(ModulesManagerTest, SetsUpEveryModuleBeforeInitialisingAny)
{
    manager.SetItems({}, {}, {}, {&a, &b, &c});
    manager.Load();
    EXPECT_EQ(journal, (std::vector<std::string>{"setup A", "setup B", "setup C", "init A", "init B", "init C"}));
}

TEST_F(ModulesManagerTest, WaitsForEachItemBeforeStartingTheNext)
{
    // A keeps its setup callback, so the manager stays in SettingUpModules until the test calls
    // it.
    a.holdSetup = true;
    manager.SetItems({}, {}, {}, {&a, &b});
    manager.Load();
    EXPECT_EQ(journal, (std::vector<std::string>{"setup A"}));
    EXPECT_EQ(manager.State(), State::SettingUpModules);
    // Releasing the callback runs the rest of the load inside this call, so the journal is
    // complete on return.
    a.heldSetup();
    EXPECT_EQ(journal, (std::vector<std::string>{"setup A", "setup B", "init A", "init B"}));
}

// Completion is put off to the next frame, which gives code that called Load() time to subscribe
// after it returns. By the time the event is raised, the state already reads Loaded.
TEST_F(ModulesManagerTest, LoadCompleteComesOneFrameAfterTheLastInitialisation)
{
    int completes = 0;
    State stateAtComplete = State::Awake;
    auto s = manager.OnLoadComplete().Subscribe([&] {
        completes++;
        stateAtComplete = manager.State();
    });
    manager.SetItems({}, {}, {}, {&a});
    manager.Load();
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(manager.IsLoaded());
    t.Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(stateAtComplete, State::Loaded);
}

// Cleaning depends on each downloader's own answer from CleanAfterInitialization. It has happened
// by the time Load() returns, without a frame step.
TEST_F(ModulesManagerTest, CleansDownloadersThatAskForItInListOrder)
{
    Testing::TestDownloader keeper("Keeper", false);
    manager.SetItems({}, {}, {&downloader, &keeper}, {&a});
    manager.Load();
    EXPECT_EQ(downloader.cleans, 1);
    EXPECT_EQ(keeper.cleans, 0);
}

// The upgrader adds its TotalSteps of 1 to the module's setup and initialisation, which gives 3.
TEST_F(ModulesManagerTest, UpgraderStepsCountTowardsTheTotal)
{
    Testing::TestUpgrader upgrader("Upgrader");
    manager.SetItems({&upgrader}, {}, {}, {&a});
    manager.Load();
    EXPECT_EQ(manager.TotalLoadingSteps(), 3);
    EXPECT_EQ(manager.CurrentLoadingStep(), 3);
}

// The number in a log line is the count of steps finished before it, so the download is 0, the
// setup 1 and the initialisation 2. The save lock is set beforehand to show that a load lifts it.
TEST_F(ModulesManagerTest, LoadClearsTheSaveLockAndLogsEachStep)
{
    CapturingLogSink log;
    manager.SetName("MainModules");
    manager.SetItems({}, {}, {&downloader}, {&a});
    manager.SetLockSaveGame(true);
    manager.Load();
    EXPECT_FALSE(manager.LockSaveGame());
    EXPECT_TRUE(log.Contains("[NOTICE][ModulesManager] 0: Download Downloader"));
    EXPECT_TRUE(log.Contains("[NOTICE][ModulesManager] 1: Setup A"));
    EXPECT_TRUE(log.Contains("[NOTICE][ModulesManager] 2: Initialize A"));
}

// Keys need not be unique: a and twin are both called "A", and the lookup returns the one listed
// first. An unknown key gives null.
TEST_F(ModulesManagerTest, FindsModulesByKeyAndTypeFirstInListOrder)
{
    TestModule twin("A");
    manager.SetItems({}, {}, {}, {&a, &twin, &b});
    EXPECT_EQ(manager.GetModule("A"), &a);
    EXPECT_EQ(manager.GetModule("Z"), nullptr);
    EXPECT_EQ(manager.GetModule<TestModule>(), &a);
    EXPECT_EQ(manager.GetModule<TestModule>("B"), &b);
    EXPECT_TRUE(manager.Exists(&twin));
    EXPECT_FALSE(manager.Exists(&c));
}

// The next manager's list decides which unload mode applies. Module a is in it and its mode for
// that case is None, so it stays initialised. Module b is absent and falls under its default
// Clear, which undoes the setup.
TEST_F(ModulesManagerTest, UnloadRetiresModulesAgainstTheNextManager)
{
    ModulesManager next;
    a.whenExists = Framework::EModuleUnloadMode::None;
    next.SetItems({}, {}, {}, {&a});
    manager.SetItems({}, {}, {}, {&a, &b});
    manager.Load();
    manager.Unload(&next);
    EXPECT_TRUE(a.IsInitialized());
    EXPECT_FALSE(b.IsSetup());
    EXPECT_EQ(manager.State(), State::Unloaded);
}

// A low-memory notice from the application is enough to start the release; the test makes no call
// to the manager itself.
TEST_F(ModulesManagerTest, LowMemoryReleasesUnusedAssetsWithWarnings)
{
    CapturingLogSink log;
    manager.SetItems({}, {}, {}, {&a});
    manager.Load();
    t.Engine().GetApplication().NotifyLowMemory();
    EXPECT_TRUE(log.Contains("[WARN][ModulesManager] Memory Low, unloading unused assets..."));
    EXPECT_TRUE(log.Contains("[WARN][ModulesManager] Unused assets unloaded"));
}

TEST(ModulesManagerAsset, UnknownModuleNameFailsTheLoadWithAMessage)
{
    CapturingLogSink log;
    TestEngine t;
    // The type is registered under the name that the JSON uses, and before the asset is loaded.
    t.Engine().AssetTypes().Register<ModulesManager>("ModulesManager");
    t.Engine().GetResources().AddSource(
        "BadModules", R"({"type": "ModulesManager", "fields": {"_modules": ["NoSuchModule"]}})");
    auto* manager = t.Engine().GetResources().Load<ModulesManager>("BadModules");
    // The asset itself is still created when a module name is unknown; the manager's Load()
    // follows before the outcome is checked.
    ASSERT_NE(manager, nullptr);
    manager->Load();
    EXPECT_TRUE(log.Contains("NoSuchModule"));
    // An unknown module ends the application with exit code 1 instead of loading without it.
    EXPECT_TRUE(t.Engine().GetApplication().IsQuitting());
    EXPECT_EQ(t.Engine().GetApplication().ExitCode(), 1);
}
