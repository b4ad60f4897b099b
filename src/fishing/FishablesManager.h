#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace Fishing {

class DeepSeaView;
class FishableDepthTier;
class Fishable;

/// Fills the depth tiers with fishables when the scene starts and reports each catch to the
/// trip. Owned by the deep-sea view. Main thread only.
class FishablesManager final
{
public:
    /// A tier is filled only when its band starts more than this above the dive depth.
    static constexpr float kSpawnMargin = 1.0f;

    explicit FishablesManager(DeepSeaView& view);

    DeepSeaView& View() const { return _view; }

    /// True exactly while the hook rises.
    bool CanFish() const;

    /// Spawns every tier whose band starts above the dive depth (with the margin).
    void SpawnAll();
    /// Spawns one fishable of the tier at a random place of its band; nothing when the tier has
    /// no fishable to pick.
    void Spawn(FishableDepthTier& tier);
    /// Adds the fishable's catch to the trip; reels in at once when that reaches the limit.
    void Hook(Fishable& fishable);

    /// The fishables spawned and still there, in the order they arrived.
    std::vector<Fishable*> CurrentFishables() const;

private:
    DeepSeaView& _view;
    std::vector<Platform::Ref<Fishable>> _currentFishables;
};

} // namespace Fishing
