#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <functional>

namespace Platform {
class SceneLayout;
}

namespace Economy::Generators {
class FishModel;
}

namespace Game {

class Fish;
class IFishTankPanel;

/// Creates the fishes of one tank, as children of its floor panel. Sits on the floor's tank
/// object; the opened floor panel initialises it. Field: "_fishPrefab" (a template whose first
/// root carries a `Fish`; without one, a bare fish object is made).
class FishSpawner final : public Platform::Component
{
public:
    /// Called by the opened floor panel once it is set up.
    void Init(IFishTankPanel& generatorPanel);
    /// A new fish of that model and priority, swimming in the floor panel. Null before `Init`.
    Fish* Spawn(const Economy::Generators::FishModel& model, int priority, bool spawnEffects);

    IFishTankPanel* GeneratorPanel() const { return _generatorPanel; }

    bool IsInitialized() const { return _isInitialized; }

    Platform::Sink<> OnInitialize() { return Platform::Sink<>(_onInitialize); }

    /// Runs `ready` once the spawner is initialised: at once when it already is, else at its
    /// `OnInitialize`, once. Keep the answer (empty when it ran at once) until then.
    [[nodiscard]] Platform::Subscription WhenInitialized(std::function<void()> ready);

    void SetFishPrefab(const Platform::SceneLayout* prefab) { _fishPrefab = prefab; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    const Platform::SceneLayout* _fishPrefab = nullptr;
    IFishTankPanel* _generatorPanel = nullptr;
    bool _isInitialized = false;
    Platform::Event<> _onInitialize;
};

} // namespace Game
