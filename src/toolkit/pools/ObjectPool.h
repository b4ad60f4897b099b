#pragma once

#include "framework/scenes/ScenesManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Transform.h"
#include "toolkit/behaviours/Behaviours.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Toolkit {

/// A pool of switched-off instances of a template, handed out switched on, taken back switched
/// off, and grown by `_resizeObjectPoolOnDemand` when it runs dry. The template is a layout whose
/// first root carries a `TObject`; instances are built into the pool's own scene.
template <typename TObject>
class ObjectPool : public Platform::Component
{
public:
    void SetPrefab(const Platform::SceneLayout* prefab) { _objectPrefab = prefab; }

    void SetPoolSize(int size) { _objectPoolSize = size; }

    void SetResizeOnDemand(int step) { _resizeObjectPoolOnDemand = step; }

    void SetInitializeOnAwake(bool initialize) { _initializeOnAwake = initialize; }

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
        _objectPoolSize = objectPoolSize;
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

    TObject* PickFromPoolAndSetInWorld(Platform::Transform* parent)
    {
        TObject* object = PickFromPool(0);
        if (object != nullptr)
        {
            SetParent(*object, parent);
            object->GetGameObject().SetActive(true);
        }
        return object;
    }

    TObject* PickFromPoolAndSetInWorld(Platform::Transform* parent, Platform::Vector3 position, bool worldPosition)
    {
        TObject* object = PickFromPoolAndSetInWorld(parent);
        if (object != nullptr)
        {
            worldPosition ? SetPosition(*object, position) : SetLocalPosition(*object, position);
        }
        return object;
    }

    /// `rotation` is in degrees about the screen's normal, always set as a world rotation.
    TObject* PickFromPoolAndSetInWorld(
        Platform::Transform* parent, Platform::Vector3 position, float rotation, bool worldPosition)
    {
        TObject* object = PickFromPoolAndSetInWorld(parent, position, worldPosition);
        if (object != nullptr)
        {
            SetRotation(*object, rotation);
        }
        return object;
    }

    /// Takes an instance back, detached and switched off, into the first empty slot; with no empty
    /// slot (or no pool) it stays detached and switched off, outside the pool.
    void ReturnToPool(TObject& object)
    {
        SetParent(object, nullptr);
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

    void Deserialize(const Platform::FieldReader& fields) override
    {
        Component::Deserialize(fields);
        const Platform::SceneLayout* prefab = nullptr;
        if (fields.ReadAsset("_objectPrefab", prefab))
        {
            _objectPrefab = prefab;
        }
        fields.Read("_objectPoolSize", _objectPoolSize);
        fields.Read("_resizeObjectPoolOnDemand", _resizeObjectPoolOnDemand);
        fields.Read("_initializeOnAwake", _initializeOnAwake);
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

protected:
    virtual void SetPosition(TObject& object, Platform::Vector3 position) = 0;
    virtual void SetLocalPosition(TObject& object, Platform::Vector3 position) = 0;
    virtual void SetRotation(TObject& object, float degrees) = 0;
    virtual void SetLocalRotation(TObject& object, float degrees) = 0;
    virtual void SetParent(TObject& object, Platform::Transform* parent) = 0;

    void Awake() override
    {
        if (_initializeOnAwake)
        {
            _sceneChange = Framework::ScenesManager::OnSceneChange().Subscribe([this]() {
                _sceneChange.Reset();
                Initialize();
            });
        }
    }

    void OnDestroy() override { _sceneChange.Reset(); }

    /// World rotation in degrees: the object's own plus its parents'.
    static float WorldRotation(const Platform::Transform* transform)
    {
        float degrees = 0.0f;
        for (; transform != nullptr; transform = transform->Parent())
        {
            degrees += transform->LocalRotation();
        }
        return degrees;
    }

    static void SetWorldRotation(Platform::Transform& transform, float degrees)
    {
        transform.SetLocalRotation(degrees - WorldRotation(transform.Parent()));
    }

private:
    /// A guard against a corrupt size building a huge pool.
    static constexpr int kMaxSlots = 100000;

    bool AnyAlive(size_t from) const
    {
        for (size_t slot = from; slot < _pool.size(); slot++)
        {
            if (_pool[slot])
            {
                return true;
            }
        }
        return false;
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
        auto& scenes = Platform::Engine::Current().GetScenes();
        Platform::LoadedScene* scene = GetGameObject().Scene();
        if (scene == nullptr)
        {
            scene = scenes.ActiveScene();
        }
        if (scene == nullptr)
        {
            return nullptr;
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
    bool _initializeOnAwake = true;
    bool _built = false;
    std::vector<Platform::Ref<TObject>> _pool;
    Platform::Subscription _sceneChange;
};

namespace Detail {

/// Placement shared by the interface and world pools: reparenting keeps the local values.
template <typename TObject>
class TransformPlacedPool : public ObjectPool<TObject>
{
protected:
    void SetPosition(TObject& object, Platform::Vector3 position) override
    {
        object.GetTransform().SetPosition(position);
    }

    void SetLocalPosition(TObject& object, Platform::Vector3 position) override
    {
        object.GetTransform().SetLocalPosition(position);
    }

    void SetRotation(TObject& object, float degrees) override
    {
        ObjectPool<TObject>::SetWorldRotation(object.GetTransform(), degrees);
    }

    void SetLocalRotation(TObject& object, float degrees) override { object.GetTransform().SetLocalRotation(degrees); }

    void SetParent(TObject& object, Platform::Transform* parent) override
    {
        object.GetTransform().SetParent(parent, false);
    }
};

} // namespace Detail

/// A pool of interface elements, placed through their rectangle transforms.
template <typename TObject>
class UiObjectPool : public Detail::TransformPlacedPool<TObject>
{
    static_assert(std::is_base_of_v<UiBehaviour, TObject> || std::is_base_of_v<SerializedUiBehaviour, TObject>);
};

/// A pool of world objects, placed through their transforms.
template <typename TObject>
class WorldObjectPool : public Detail::TransformPlacedPool<TObject>
{
    static_assert(std::is_base_of_v<WorldBehaviour, TObject> || std::is_base_of_v<SerializedWorldBehaviour, TObject>);
};

} // namespace Toolkit
