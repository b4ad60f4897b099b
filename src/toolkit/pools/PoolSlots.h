#pragma once

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"

#include <algorithm>
#include <vector>

namespace Toolkit::Detail {

/// The slots of a pool of switched-off template instances, shared by the scene pools and the
/// pools kept in data assets: built on first use, handed out from the first free slot, grown by
/// `_resizeObjectPoolOnDemand` when dry, and taken back into the first empty slot. Instances
/// destroyed elsewhere count as empty slots. The owner says which scene instances are built into.
/// Main thread only.
template <typename TObject>
class PoolSlots
{
public:
    PoolSlots(const PoolSlots&) = delete;
    PoolSlots& operator=(const PoolSlots&) = delete;

    void SetPrefab(const Platform::SceneLayout* prefab) { _objectPrefab = prefab; }

    void SetPoolSize(int size) { _objectPoolSize = std::clamp(size, 0, kMaxSlots); }

    void SetResizeOnDemand(int step) { _resizeObjectPoolOnDemand = std::min(step, kMaxSlots); }

    bool IsBuilt() const { return _built; }

    size_t SlotCount() const { return _pool.size(); }

    /// Builds a fresh array of `_objectPoolSize` switched-off instances; an earlier array is
    /// dropped without destroying its instances.
    void Initialize()
    {
        _pool.clear();
        _built = true;
        AddSlots(_objectPoolSize);
    }

    void Initialize(int objectPoolSize)
    {
        SetPoolSize(objectPoolSize);
        Initialize();
    }

    /// The first free instance at or after slot `i`, growing the pool when it may; none when
    /// nothing is free.
    TObject* PickFromPool(int i = 0)
    {
        if (!_built)
        {
            Initialize();
        }
        size_t from = i < 0 ? 0 : static_cast<size_t>(i);
        while (true)
        {
            for (size_t slot = from; slot < _pool.size(); slot++)
            {
                if (TObject* object = _pool[slot].Get())
                {
                    _pool[slot].Reset();
                    return object;
                }
            }
            if (_resizeObjectPoolOnDemand <= 0)
            {
                return nullptr;
            }
            from = std::max(from, _pool.size());
            const size_t before = _pool.size();
            ResizePool();
            if (!AnyAlive(before))
            {
                return nullptr; // the template gives no instances: growing again would not help
            }
        }
    }

    /// Destroys the instances the pool holds (not those handed out) and forgets the array.
    void Clear()
    {
        if (!_built)
        {
            return;
        }
        auto& engine = Platform::Engine::Current();
        for (auto& slot : _pool)
        {
            if (TObject* object = slot.Get())
            {
                engine.Destroy(object->GetGameObject());
            }
        }
        _pool.clear();
        _built = false;
    }

    /// Adds `_resizeObjectPoolOnDemand` new instances after the current slots.
    void ResizePool() { AddSlots(_resizeObjectPoolOnDemand); }

protected:
    PoolSlots() = default;
    ~PoolSlots() = default;

    /// The scene new instances are built into; none builds nothing.
    virtual Platform::LoadedScene* InstanceScene() = 0;

    /// Puts a detached, switched-off instance into the first empty slot; with no empty slot (or
    /// no pool) it stays outside the pool.
    void Reclaim(TObject& object)
    {
        for (auto& slot : _pool)
        {
            if (!slot)
            {
                slot = &object;
                return;
            }
        }
    }

    /// Reads "_objectPrefab", "_objectPoolSize" and "_resizeObjectPoolOnDemand"; sizes out of
    /// range are reported and read as 0.
    void ReadPoolFields(const Platform::FieldReader& fields)
    {
        const Platform::SceneLayout* prefab = nullptr;
        if (fields.ReadAsset("_objectPrefab", prefab))
        {
            _objectPrefab = prefab;
        }
        fields.Read("_objectPoolSize", _objectPoolSize);
        fields.Read("_resizeObjectPoolOnDemand", _resizeObjectPoolOnDemand);
        if (_objectPoolSize < 0 || _objectPoolSize > kMaxSlots)
        {
            fields.Error("_objectPoolSize out of range");
            _objectPoolSize = 0;
        }
        if (_resizeObjectPoolOnDemand > kMaxSlots)
        {
            fields.Error("_resizeObjectPoolOnDemand out of range");
            _resizeObjectPoolOnDemand = 0;
        }
    }

private:
    /// A guard against a corrupt size building a huge pool.
    static constexpr int kMaxSlots = 100000;

    bool AnyAlive(size_t from) const
    {
        return std::any_of(
            _pool.begin() + static_cast<std::ptrdiff_t>(from), _pool.end(), [](const Platform::Ref<TObject>& slot) {
                return static_cast<bool>(slot);
            });
    }

    void AddSlots(int count)
    {
        for (int n = 0; n < count && _pool.size() < static_cast<size_t>(kMaxSlots); n++)
        {
            _pool.emplace_back(CreateInstance());
        }
    }

    TObject* CreateInstance()
    {
        if (_objectPrefab == nullptr)
        {
            return nullptr;
        }
        Platform::LoadedScene* scene = InstanceScene();
        if (scene == nullptr)
        {
            return nullptr;
        }
        const std::vector<Platform::GameObject*> roots =
            Platform::Engine::Current().GetScenes().Instantiate(*_objectPrefab, *scene);
        if (roots.empty())
        {
            return nullptr;
        }
        roots.front()->SetActive(false);
        return roots.front()->template GetComponent<TObject>();
    }

    const Platform::SceneLayout* _objectPrefab = nullptr;
    int _objectPoolSize = 0;
    int _resizeObjectPoolOnDemand = 0;
    bool _built = false;
    std::vector<Platform::Ref<TObject>> _pool;
};

} // namespace Toolkit::Detail
