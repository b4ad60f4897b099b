#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace Game {

class FishSpawner;
class SpecialFishModel;
class SpecialFishesModule;

/// The special fishes of a tank: every owned special fish of the floor's generator swims there
/// (nearest the glass), and one owned during the visit arrives with its effect. Sits beside the
/// tank's `FishSpawner`; the special-fishes module comes from the floor panel.
class SpecialFishesView final : public Platform::Component
{
public:
    static constexpr int kPriority = 10;

    int Spawned() const { return _spawned; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSpawnerReady();
    void OnModuleReady();
    bool IsThisFloors(const SpecialFishModel& fish) const;

    Platform::Ref<FishSpawner> _spawner;
    SpecialFishesModule* _module = nullptr;
    int _spawned = 0;
    Platform::Subscription _spawnerReady;
    Platform::Subscription _moduleReady;
    Platform::Subscription _fishOwn;
};

} // namespace Game
