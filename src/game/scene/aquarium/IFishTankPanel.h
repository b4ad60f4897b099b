#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace Economy::Generators {
class GeneratorModel;
} // namespace Economy::Generators

namespace Economy::Improvements {
class GeneralImprovementsController;
} // namespace Economy::Improvements

namespace Game {

class SpecialFishesModule;

/// What the fishes of a tank need of the opened floor that hosts them: the floor panel they swim
/// in, its sorting, its touch surface and ripples, and the floor's generator. The opened floor
/// panel implements it and hands itself to its tank's `FishSpawner::Init`.
class IFishTankPanel
{
public:
    virtual ~IFishTankPanel() = default;

    /// The floor panel's transform: fishes are its children and swim in its local space.
    virtual Platform::Transform& FishesParent() = 0;
    virtual int32_t SortingLayerId() const = 0;
    virtual int SortingOrder() const = 0;
    /// Raised with the world point (x, y) of each touch that begins on the floor's fish touch
    /// surface.
    virtual Platform::Sink<Platform::Vector2> OnFishTouchDown() = 0;
    /// Plays one touch ripple at a world point.
    virtual void Touch(Platform::Vector3 worldPoint) = 0;
    /// The floor's generator asset (its list of fishes); null while unknown.
    virtual const Economy::Generators::GeneratorModel* GeneratorModel() const = 0;
    /// The floor's place in the tower, lowest first.
    virtual int GeneratorIndex() const = 0;
    /// The tower's general improvements; null while unknown.
    virtual Economy::Improvements::GeneralImprovementsController* Improvements() const = 0;

    /// The special fishes, of which the floor shows the owned ones of its generator; null while
    /// unknown (no special fish swims then).
    virtual SpecialFishesModule* SpecialFishes() const { return nullptr; }
};

} // namespace Game
