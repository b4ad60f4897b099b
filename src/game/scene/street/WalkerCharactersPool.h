#pragma once

#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Transform.h"

#include <vector>

namespace Platform {
class LoadedScene;
class SceneLayout;
} // namespace Platform

namespace Game {

class WalkerCharacter;

/// A pool of one kind of walker, held in a data asset so that every floor's spawner shares it.
/// Fields: "_objectPrefab" (a template whose first root carries a `WalkerCharacter`),
/// "_objectPoolSize" (walkers made at first use), "_resizeObjectPoolOnDemand" (walkers added when
/// all are out; 0: none, the pool is then exhausted).
class WalkerCharactersPool final : public Platform::DataAsset
{
public:
    static constexpr int kMaxSize = 1000;

    /// A free walker, switched on, a child of `parent` at a local position; null when none is free.
    WalkerCharacter* PickFromPoolAndSetInWorld(Platform::Transform* parent, Platform::Vector3 localPosition);
    /// Takes a walker back, detached and switched off.
    void ReturnToPool(WalkerCharacter& walker);

    void SetPrefab(const Platform::SceneLayout* prefab) { _objectPrefab = prefab; }

    void SetSizes(int poolSize, int resizeStep);
    /// Walkers made so far that still exist (free or out).
    size_t Made() const;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    WalkerCharacter* Create(Platform::LoadedScene* scene);

    const Platform::SceneLayout* _objectPrefab = nullptr;
    int _objectPoolSize = 4;
    int _resizeObjectPoolOnDemand = 0;
    bool _built = false;
    std::vector<Platform::Ref<WalkerCharacter>> _free;
    std::vector<Platform::Ref<WalkerCharacter>> _all;
};

} // namespace Game
