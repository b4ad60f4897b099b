#pragma once

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Transform.h"
#include "toolkit/behaviours/Behaviours.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Toolkit {

/// The pool of world objects kept in a data asset, so that it outlives scenes: instances are
/// built into the active scene, and those destroyed with their scene count as empty slots.
/// Fields: "_objectPrefab" (a layout whose first root carries a `TObject`), "_objectPoolSize",
/// "_resizeObjectPoolOnDemand" (0 or less: never grows). Main thread only.
template <typename TObject>
class AssetObjectPool : public Platform::DataAsset
{
    static_assert(std::is_base_of_v<WorldBehaviour, TObject> || std::is_base_of_v<SerializedWorldBehaviour, TObject>);

public:
    void SetPrefab(const Platform::SceneLayout* prefab) { _objectPrefab = prefab; }

    void SetPoolSize(int size) { _objectPoolSize = std::clamp(size, 0, kMaxSlots); }

    void SetResizeOnDemand(int step) { _resizeObjectPoolOnDemand = std::min(step, kMaxSlots); }

    bool IsBuilt() const { return _built; }

    size_t SlotCount() const { return _pool.size(); }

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
            if (std::none_of(
                    _pool.begin() + static_cast<std::ptrdiff_t>(before),
                    _pool.end(),
                    [](const Platform::Ref<TObject>& slot) { return static_cast<bool>(slot); }))
            {
                return nullptr; // the template gives no instances: growing again would not help
            }
        }
    }

    TObject* PickFromPoolAndSetInWorld(Platform::Transform* parent)
    {
        TObject* object = PickFromPool(0);
        if (object != nullptr)
        {
            object->GetTransform().SetParent(parent, false);
            object->GetGameObject().SetActive(true);
        }
        return object;
    }

    TObject* PickFromPoolAndSetInWorld(Platform::Transform* parent, Platform::Vector3 position, bool worldPosition)
    {
        TObject* object = PickFromPoolAndSetInWorld(parent);
        if (object != nullptr)
        {
            worldPosition ? object->GetTransform().SetPosition(position)
                          : object->GetTransform().SetLocalPosition(position);
        }
        return object;
    }

    /// `rotation` in degrees: a world rotation when `worldPosition`, else a local one.
    TObject* PickFromPoolAndSetInWorld(
        Platform::Transform* parent, Platform::Vector3 position, float rotation, bool worldPosition)
    {
        TObject* object = PickFromPoolAndSetInWorld(parent, position, worldPosition);
        if (object != nullptr)
        {
            Platform::Transform& transform = object->GetTransform();
            float parents = 0.0f;
            for (const Platform::Transform* at = transform.Parent(); worldPosition && at != nullptr; at = at->Parent())
            {
                parents += at->LocalRotation();
            }
            transform.SetLocalRotation(rotation - parents);
        }
        return object;
    }

    void ReturnToPool(TObject& object)
    {
        object.GetTransform().SetParent(nullptr, false);
        object.GetGameObject().SetActive(false);
        for (auto& slot : _pool)
        {
            if (!slot)
            {
                slot = &object;
                return;
            }
        }
    }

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

    void ResizePool() { AddSlots(_resizeObjectPoolOnDemand); }

    void Deserialize(const Platform::FieldReader& fields) override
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
        auto& scenes = Platform::Engine::Current().GetScenes();
        Platform::LoadedScene* scene = scenes.ActiveScene();
        if (scene == nullptr)
        {
            scene = &scenes.Persistent();
        }
        const std::vector<Platform::GameObject*> roots = scenes.Instantiate(*_objectPrefab, *scene);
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

} // namespace Toolkit
