#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <vector>

namespace Economy::Improvements {
class GeneralImprovementsController;
}

namespace Game {

class Fish;
class FishSpawner;

/// The ordinary fishes of a tank: one more for each general improvement bought for the floor's
/// generator, and once the generator's whole list swims, the fishes grow in turn instead. Sits
/// beside the tank's `FishSpawner`.
class ImprovesGeneratorFishesController final : public Platform::Component
{
public:
    /// What the count needs of an improvement on sale: its level, its local index and the index
    /// of the generator it is for (-1 for all generators).
    struct ImprovementOnSale
    {
        int level = 0;
        int localIndex = 0;
        int targetIndex = -1;
    };

    /// The fish level of a generator from the improvements on sale (in ascending order): the
    /// level of the first one for it; else the last one's level, plus one when that one comes
    /// after the generator in its cycle; 0 for none.
    static int CurrentFishLevel(const std::vector<ImprovementOnSale>& improvements, int generatorIndex);
    static int
    CurrentFishLevel(const Economy::Improvements::GeneralImprovementsController& improvements, int generatorIndex);

    /// Brings the tank to `level` + 1 fish steps, one step a frame; a request while steps are
    /// still being made extends the running ones.
    void UpdateFishes(int level, bool spawnEffects);

    int FishesCount() const { return _fishesCount; }

    bool IsUpdating() const { return _updatingFishes; }

    const std::vector<Platform::Ref<Fish>>& ActiveFishes() const { return _activeFishes; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSpawnerReady();
    void Step(int index);

    Platform::Ref<FishSpawner> _spawner;
    bool _updatingFishes = false;
    bool _spawnEffects = false;
    int _fishesCount = 0;
    std::vector<Platform::Ref<Fish>> _activeFishes;
    Platform::Subscription _spawnerReady;
    Platform::Subscription _improvementApplied;
    Platform::ScheduleHandle _routine;
};

} // namespace Game
