#pragma once

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Transform.h"
#include "toolkit/behaviours/Behaviours.h"
#include "toolkit/pools/PoolSlots.h"

#include <type_traits>
#include <vector>

namespace Toolkit {

/// The pool of world objects kept in a data asset, so that it outlives scenes: instances are
/// built into the active scene, and those destroyed with their scene count as empty slots.
/// Fields: "_objectPrefab" (a layout whose first root carries a `TObject`), "_objectPoolSize",
/// "_resizeObjectPoolOnDemand" (0 or less: never grows). Main thread only.
template <typename TObject>
class AssetObjectPool : public Platform::DataAsset, public Detail::PoolSlots<TObject>
{
    static_assert(std::is_base_of_v<WorldBehaviour, TObject> || std::is_base_of_v<SerializedWorldBehaviour, TObject>);

public:
    TObject* PickFromPoolAndSetInWorld(Platform::Transform* parent)
    {
        TObject* object = this->PickFromPool(0);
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
        this->Reclaim(object);
    }

    void Deserialize(const Platform::FieldReader& fields) override { this->ReadPoolFields(fields); }

protected:
    /// The active scene, else the persistent one, so the pool fills between scenes too.
    Platform::LoadedScene* InstanceScene() override
    {
        auto& scenes = Platform::Engine::Current().GetScenes();
        Platform::LoadedScene* scene = scenes.ActiveScene();
        return scene != nullptr ? scene : &scenes.Persistent();
    }
};

} // namespace Toolkit
