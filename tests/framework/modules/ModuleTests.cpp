/*
 * Drives single modules through setup, initialisation, stop, clear and unload, and checks which
 * hooks run, which events are raised and when callbacks come. Most tests use a module double that
 * counts its hook runs, together with a condition the test meets by hand. Two managers are passed
 * to Setup merely as owners; neither loads anything here. Tutorials, upgraders and the view key
 * from the settings are covered at the end.
 */
#include "framework/modules/Module.h"
#include "framework/modules/ModulesManager.h"
#include "framework/modules/TestModules.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::EModuleUnloadMode;
using Framework::ModulesManager;
using Testing::ManualCondition;
using Testing::TestEngine;
using Testing::TestModule;

// The engine is declared first, so it exists before the managers and is destroyed after them.
class ModuleTest : public testing::Test
{
protected:
    TestEngine t;
    ModulesManager manager;
    ModulesManager other;
};

// The second Setup skips the hook and the event but still calls back, so a loader waiting on the
// callback can go on. It also replaces the stored manager.
TEST_F(ModuleTest, SetupTwiceRunsOnceButRecordsTheNewManager)
{
    TestModule module("A");
    int setupEvents = 0;
    int callbacks = 0;
    auto s = module.OnSetup().Subscribe([&] { setupEvents++; });
    module.Setup(manager, [&] { callbacks++; });
    module.Setup(other, [&] { callbacks++; });
    EXPECT_EQ(module.setups, 1);
    EXPECT_EQ(setupEvents, 1);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(module.GetModulesManager(), &other);
}

// Init calls back at once when its condition is unmet, so one waiting module does not hold up a
// load. The module initialises when the condition is met, and the callback is not run a second
// time.
TEST_F(ModuleTest, UnmetInitConditionCallsBackAtOnceAndInitialisesLater)
{
    TestModule module("A");
    ManualCondition condition;
    module.condition = &condition;
    int initEvents = 0;
    int callbacks = 0;
    auto s = module.OnInitialize().Subscribe([&] { initEvents++; });
    module.Setup(manager, nullptr);
    module.Init([&] { callbacks++; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(module.IsInitialized());
    EXPECT_EQ(initEvents, 0);
    condition.Meet();
    EXPECT_TRUE(module.IsInitialized());
    EXPECT_EQ(initEvents, 1);
    EXPECT_EQ(callbacks, 1);
    // The controller's disposal is checked after a frame has passed, not straight after Meet().
    t.Step();
    EXPECT_EQ(condition.disposed, 1);
}

TEST_F(ModuleTest, MetInitConditionInitialisesAtOnce)
{
    TestModule module("A");
    ManualCondition condition;
    condition.met = true;
    module.condition = &condition;
    module.Setup(manager, nullptr);
    module.Init(nullptr);
    EXPECT_TRUE(module.IsInitialized());
}

// Repeating Init still runs the new callback, but neither the hook nor the event.
TEST_F(ModuleTest, InitOfAnInitialisedModuleRaisesNothing)
{
    TestModule module("A");
    int initEvents = 0;
    auto s = module.OnInitialize().Subscribe([&] { initEvents++; });
    module.Setup(manager, nullptr);
    module.Init(nullptr);
    int callbacks = 0;
    module.Init([&] { callbacks++; });
    EXPECT_EQ(initEvents, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(module.inits, 1);
}

// Stop ends initialisation but leaves the setup in place. The second Init therefore succeeds
// without reaching the old subscriber, which leaves initEvents at 1.
TEST_F(ModuleTest, StopDropsInitialiseSubscribersButKeepsSetupOnes)
{
    TestModule module("A");
    int setupEvents = 0;
    int initEvents = 0;
    auto a = module.OnSetup().Subscribe([&] { setupEvents++; });
    auto b = module.OnInitialize().Subscribe([&] { initEvents++; });
    module.Setup(manager, nullptr);
    module.Init(nullptr);
    module.Stop();
    EXPECT_TRUE(module.IsSetup());
    EXPECT_FALSE(module.IsInitialized());
    module.Init(nullptr);
    EXPECT_EQ(initEvents, 1);
    // Setup would be skipped while the module still counts as set up, so it is cleared first. The
    // setup subscriber survives both Stop and Clear and hears the second setup.
    module.Clear();
    module.Setup(manager, nullptr);
    EXPECT_EQ(setupEvents, 2);
}

// A condition met after Stop must not bring the stopped module back to life.
TEST_F(ModuleTest, StopWhileWaitingForTheConditionEndsTheWait)
{
    TestModule module("A");
    ManualCondition condition;
    module.condition = &condition;
    module.Setup(manager, nullptr);
    module.Init(nullptr);
    module.Stop();
    condition.Meet();
    EXPECT_FALSE(module.IsInitialized());
}

// One unload scenario: exists is what Unload is told about the module being in the next list, and
// setupAfter is whether the setup should survive.
struct UnloadCase
{
    const char* name;
    EModuleUnloadMode mode;
    bool exists;
    bool setupAfter;
};

void PrintTo(const UnloadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModuleUnload : public ModuleTest, public testing::WithParamInterface<UnloadCase>
{ };

TEST_P(ModuleUnload, FollowsTheModeForItsCase)
{
    const auto& c = GetParam();
    TestModule module("A");
    // The mode under test goes to the side that exists selects, and the other side gets Clear. In
    // the Stop and None rows, reading the wrong side would clear the module and fail the setup
    // check.
    module.whenExists = c.exists ? c.mode : EModuleUnloadMode::Clear;
    module.whenNotExists = c.exists ? EModuleUnloadMode::Clear : c.mode;
    module.Setup(manager, nullptr);
    module.Init(nullptr);
    module.Unload(c.exists);
    EXPECT_EQ(module.IsSetup(), c.setupAfter);
    EXPECT_EQ(module.IsInitialized(), c.mode == EModuleUnloadMode::None);
    module.Setup(manager, nullptr);
    module.Init(nullptr);
    // Setting up and initialising again shows what was lost: Clear ends with 2 setups and 2 inits,
    // Stop with 1 and 2, None with 1 and 1.
    EXPECT_EQ(module.setups, c.setupAfter ? 1 : 2);
    EXPECT_EQ(module.inits, c.mode == EModuleUnloadMode::None ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModuleUnload,
    testing::Values(
        UnloadCase{"ClearWhenListed", EModuleUnloadMode::Clear, true, false},
        UnloadCase{"ClearWhenNotListed", EModuleUnloadMode::Clear, false, false},
        UnloadCase{"StopWhenListed", EModuleUnloadMode::Stop, true, true},
        UnloadCase{"NoneWhenListed", EModuleUnloadMode::None, true, true},
        UnloadCase{"NoneWhenNotListed", EModuleUnloadMode::None, false, true}),
    [](const testing::TestParamInfo<UnloadCase>& p) { return std::string(p.param.name); });

namespace {
class TestTutorial final : public Framework::TutorialModule
{
public:
    TestTutorial() { SetName("Tutorial"); }

    // Lets a test begin with a tutorial that is already completed, without going through
    // Complete().
    void MarkCompleted() { SetCompleted(true); }
};
} // namespace

// A completed tutorial skips initialisation but still calls back, so the load can continue.
TEST_F(ModuleTest, CompletedTutorialNeverInitialises)
{
    TestTutorial tutorial;
    tutorial.MarkCompleted();
    int initEvents = 0;
    int callbacks = 0;
    auto s = tutorial.OnInitialize().Subscribe([&] { initEvents++; });
    tutorial.Setup(manager, nullptr);
    tutorial.Init([&] { callbacks++; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(initEvents, 0);
    EXPECT_FALSE(tutorial.IsInitialized());
}

// Complete() does not guard against repeats: two calls raise two events. After Stop a further call
// reaches no one, so the count stays at 2.
TEST_F(ModuleTest, TutorialCompleteRaisesEveryTimeAndStopDropsListeners)
{
    TestTutorial tutorial;
    int completes = 0;
    auto s = tutorial.OnComplete().Subscribe([&] { completes++; });
    tutorial.Complete();
    tutorial.Complete();
    EXPECT_TRUE(tutorial.IsCompleted());
    EXPECT_EQ(completes, 2);
    tutorial.Stop();
    tutorial.Complete();
    EXPECT_EQ(completes, 2);
}

// The event carries the difference, not the new value: going from 0 to 2 reports 2, setting 2
// again reports nothing, and going to 3 reports 1.
TEST_F(ModuleTest, UpgraderReportsOnlyRealChanges)
{
    Testing::TestUpgrader upgrader("U");
    std::vector<int> changes;
    auto s = upgrader.OnProgress().Subscribe([&](int change) { changes.push_back(change); });
    upgrader.SetProgress(2);
    upgrader.SetProgress(2);
    upgrader.SetProgress(3);
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

namespace {
/// A feature module whose settings come from JSON text.
class SettingsModule final : public Framework::Module
{
public:
    explicit SettingsModule(const std::string& settingsJson)
    {
        SetName("Reef");
        std::string error;
        auto document = Platform::JsonDocument::Parse(settingsJson, error);
        // A constructor cannot hold an ASSERT, because that returns on failure, so the check below
        // guards the use of the document.
        EXPECT_TRUE(document.has_value()) << error;
        if (document)
        {
            _settings.Deserialize(document->Root("ReefSettings"));
        }
    }

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return &_settings; }

private:
    Framework::ModuleSettings _settings;
};
} // namespace

// A view key in the settings is ignored until the override flag is true. With the flag false or
// absent, the module's own name is used.
TEST(ModuleSettings, ViewKeyIsTheSettingsOneOnlyWhenTheyOverrideIt)
{
    TestEngine t;
    EXPECT_EQ(SettingsModule(R"({})").ViewKey(), "Reef");
    EXPECT_EQ(SettingsModule(R"({"_overrideViewKey": false, "_viewKey": "Lagoon"})").ViewKey(), "Reef");
    EXPECT_EQ(SettingsModule(R"({"_overrideViewKey": true, "_viewKey": "Lagoon"})").ViewKey(), "Lagoon");
}
