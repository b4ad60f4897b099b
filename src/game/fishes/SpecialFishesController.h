#pragma once

#include "platform/core/Event.h"

#include <vector>

namespace Game {

class SpecialFishModel;
class SpecialFishesModule;

/// Owns special fishes and announces them. Main thread only.
class SpecialFishesController final
{
public:
    /// Restores every configured fish's owned flag from the module's record.
    explicit SpecialFishesController(SpecialFishesModule& context);

    /// Makes a fish owned: saves, runs its mechanic once and raises `OnFishOwn`. A fish that is
    /// already owned is left as it is (its mechanic already runs), and false is answered.
    bool OwnFish(SpecialFishModel& fish);

    /// This module's fishes that are owned in the other module's save file and not owned here;
    /// owns nothing itself.
    std::vector<SpecialFishModel*> ImportFishesFrom(SpecialFishesModule& other) const;

    /// Runs the mechanic of every owned fish once (at initialisation).
    void ExecuteOwnedMechanics();

    /// The module's initialisation: the owned fishes' mechanics run again.
    void Init() { ExecuteOwnedMechanics(); }

    /// Drops the subscribers and empties every rarity's list of fishes.
    void Dispose();

    Platform::Sink<SpecialFishModel&> OnFishOwn() { return Platform::Sink<SpecialFishModel&>(_onFishOwn); }

private:
    SpecialFishesModule& _context;
    Platform::Event<SpecialFishModel&> _onFishOwn;
};

} // namespace Game
