/*
 * Pauses the engine's running routines and tweens and holds both update managers, keeping what it
 * needs to undo exactly that later.
 */
#include "framework/update/GameFreeze.h"

#include "platform/app/Engine.h"

namespace Framework {

GameFreeze::~GameFreeze()
{
    Thaw();
}

void GameFreeze::Freeze()
{
    if (_frozen || !Platform::Engine::HasCurrent())
    {
        return;
    }
    auto& engine = Platform::Engine::Current();
    _frozen = true;
    _generation = engine.Generation();
    _routines = engine.GetScheduler().PauseRunning();
    _tweens = engine.GetTweens().PauseRunning();
    _updates = UpdateManager::Instance();
    _lateUpdates = LateUpdateManager::Instance();
    if (auto* updates = _updates.Get())
    {
        updates->Hold();
    }
    if (auto* lateUpdates = _lateUpdates.Get())
    {
        lateUpdates->Hold();
    }
}

void GameFreeze::Thaw()
{
    if (!_frozen)
    {
        return;
    }
    _frozen = false;
    // The pause records belong to the scheduler and tween engine that issued them, so they are
    // resumed only if that same engine is still current.
    if (Platform::Engine::HasCurrent() && Platform::Engine::Current().Generation() == _generation)
    {
        auto& engine = Platform::Engine::Current();
        engine.GetScheduler().Resume(_routines);
        engine.GetTweens().Resume(_tweens);
    }
    _routines = {};
    _tweens = {};
    // Done whichever engine is current: a manager that still exists must get back the one hold
    // taken in Freeze.
    if (auto* updates = _updates.Get())
    {
        updates->Release();
    }
    if (auto* lateUpdates = _lateUpdates.Get())
    {
        lateUpdates->Release();
    }
    _updates.Reset();
    _lateUpdates.Reset();
}

} // namespace Framework
