#pragma once

#include "engagement/EngagementTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/ModulesManager.h"
#include "support/TestEngine.h"

#include <memory>

#include <gtest/gtest.h>

namespace Testing {

/// One engagement module on a test engine whose data folder outlives it: `StartEngine` and
/// `LoadModule` start the game, `Quit` closes it, and the next start on the same folder is a
/// restart of the process. The wall clock of each new engine stands at `_wallNow`.
class EngagementModuleFixture : public testing::Test
{
protected:
    /// A new engine on the data folder (the last one goes first: one engine at a time) with the
    /// framework and engagement types and the game's persistence provider; its resources.
    Platform::Resources& StartEngine()
    {
        _manager.reset();
        _engine.reset();
        _engine = std::make_unique<TestEngine>(TestEngine::Options{}, _data.Path());
        _engine->Wall().Set(_wallNow);
        Framework::RegisterFrameworkTypes(Engine());
        Engagement::RegisterEngagementTypes(Engine());
        auto& resources = Engine().GetResources();
        resources.AddSource("TidemoorPersistenceProvider", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
        return resources;
    }

    /// Starts loading `module` through a new manager of its own, without waiting.
    void BeginLoading(Framework::Module& module)
    {
        _manager = std::make_unique<Framework::ModulesManager>();
        _manager->SetItems({}, {}, {}, {&module});
        _manager->Load();
    }

    /// Runs frames until the manager has loaded; the test fails when it does not.
    void FinishLoading()
    {
        ASSERT_TRUE(_engine->StepUntil([&] { return _manager->IsLoaded(); }));
    }

    void LoadModule(Framework::Module& module)
    {
        BeginLoading(module);
        FinishLoading();
    }

    /// Closes the game through its quit path (pending saves are written) and lets `away` seconds
    /// of wall time pass before the next start.
    void Quit(double away = 0.0)
    {
        Engine().GetApplication().Quit();
        _engine->Step();
        _wallNow = _engine->Wall().UtcNowUnixSeconds() + away;
    }

    /// Runs the game for `seconds` of game time in frames of `step`.
    void Wait(double seconds, double step = 0.5) { _engine->Advance(seconds, step); }

    Platform::Engine& Engine() { return _engine->Engine(); }

    TempDir _data;
    double _wallNow = 3'000'000'000.0;
    std::unique_ptr<TestEngine> _engine;
    std::unique_ptr<Framework::ModulesManager> _manager;
};

} // namespace Testing
