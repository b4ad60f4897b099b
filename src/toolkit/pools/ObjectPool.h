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
#include "toolkit/pools/PoolSlots.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Toolkit {

/// A pool of switched-off instances of a template, handed out switched on, taken back switched
/// off, and grown by `_resizeObjectPoolOnDemand` when it runs dry. The template is a layout whose
/// first root carries a `TObject`; instances are built into the pool's own scene.
template <typename TObject>
class ObjectPool : public Platform::Component, public Detail::PoolSlots<TObject>
{
public:
    void SetInitializeOnAwake(bool initialize) { _initializeOnAwake = initialize; }

    TObject* PickFromPoolAndSetInWorld(Platform::Transform* parent)
    {
        TObject* object = this->PickFromPool(0);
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
        this->Reclaim(object);
    }

    void Deserialize(const Platform::FieldReader& fields) override
    {
        Component::Deserialize(fields);
        this->ReadPoolFields(fields);
        fields.Read("_initializeOnAwake", _initializeOnAwake);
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
                this->Initialize();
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

    /// Instances are built into the pool's own scene (the active one while it has none).
    Platform::LoadedScene* InstanceScene() override
    {
        Platform::LoadedScene* scene = GetGameObject().Scene();
        return scene != nullptr ? scene : Platform::Engine::Current().GetScenes().ActiveScene();
    }

private:
    bool _initializeOnAwake = true;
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
