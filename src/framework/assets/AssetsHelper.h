#pragma once

#include "framework/assets/Image.h"
#include "framework/assets/Sprite.h"
#include "framework/modules/Module.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Framework {

/// Loads assets by address (the asset's name) without blocking: every load completes on a later
/// frame, on the main thread, and hands its result on then. Several loads may be pending at once;
/// callers that need an order chain them in their callbacks. An address that holds nothing (or
/// nothing of the asked type) is a logged error and gives the callback null. Main thread only.
class AssetsHelper final
{
public:
    AssetsHelper() = delete;

    using SpriteCallback = std::function<void(Sprite*)>;

    /// Hides the image's object at once and loads the sprite at `address`. On completion the image
    /// gets it (no sprite when the address holds none) and its object is shown again. When the
    /// image is destroyed meanwhile nothing happens. Two calls on one image: the last to complete
    /// wins.
    static void SetSprite(std::string_view address, Image& image);
    /// As above; with `resize` the image takes the sprite's size (and keeps its own without a
    /// sprite); then `callback` gets the sprite, or null. No callback when the image is gone.
    static void SetSprite(std::string_view address, Image& image, bool resize, SpriteCallback callback);
    /// One load for several images: each is hidden at once; on completion each one still there
    /// gets the sprite and is shown again, in order. Null entries are skipped.
    static void SetSprite(std::string_view address, const std::vector<Image*>& images);
    /// The world form: hides the renderer's object at once; on a later frame the renderer draws the
    /// sprite at `address` (a `Sprite` asset's texture, or a picture file of that key) and its
    /// object is shown again. An address that holds no sprite leaves it drawing none (logged).
    /// Nothing happens when the renderer is destroyed meanwhile; the last call to complete wins.
    static void SetSprite(std::string_view address, Platform::Render::SpriteRenderer& renderer);

    /// Loads the asset at `address`; `callback` gets it, or null when it is missing or not a `T`.
    /// Called exactly once, on a later frame.
    template <typename T>
    static void Get(std::string_view address, std::function<void(T*)> callback)
    {
        static_assert(std::is_polymorphic_v<T>, "assets are found by their dynamic type");
        LoadAsset(
            address, [address = std::string(address), callback = std::move(callback)](Platform::DataAsset* asset) {
                T* typed = dynamic_cast<T*>(asset);
                if (asset != nullptr && typed == nullptr)
                {
                    LogWrongType(address, Platform::SimpleTypeName<T>());
                }
                if (callback)
                {
                    callback(typed);
                }
            });
    }

    /// `Get` for module assets, addressed by their keys: an asset that is not a `T` module gives null.
    template <typename T>
    static void GetModule(std::string_view address, std::function<void(T*)> callback)
    {
        static_assert(std::is_base_of_v<Module, T>, "GetModule loads modules");
        Get<T>(address, std::move(callback));
    }

    /// Loads the object template (a `SceneLayout`) at `address` and builds an instance of it in the
    /// active scene. `callback` gets the instance's root object (`T` = `Platform::GameObject`) or
    /// the root's `T` component; null when the template is missing, there is no active scene, or
    /// the root has no `T` (that instance is then released). Called exactly once, on a later frame.
    template <typename T>
    static void Instantiate(std::string_view address, std::function<void(T*)> callback)
    {
        InstantiateTemplate(address, Placement{}, Adapt<T>(address, std::move(callback)));
    }

    /// As above, with the instance made a child of `parent` (in the parent's scene). A parent
    /// destroyed before the load completes gives null and no instance.
    template <typename T>
    static void Instantiate(std::string_view address, Platform::Transform& parent, std::function<void(T*)> callback)
    {
        Placement placement;
        placement.hasParent = true;
        placement.parent = &parent;
        InstantiateTemplate(address, placement, Adapt<T>(address, std::move(callback)));
    }

    /// As above, with the instance's root placed at a world position and rotation (degrees).
    template <typename T>
    static void
    Instantiate(std::string_view address, Platform::Vector3 position, float rotation, std::function<void(T*)> callback)
    {
        Placement placement;
        placement.hasPose = true;
        placement.position = position;
        placement.rotation = rotation;
        InstantiateTemplate(address, placement, Adapt<T>(address, std::move(callback)));
    }

    /// Destroys an instance made by `Instantiate`, or any scene object, with its children.
    static void ReleaseInstance(Platform::GameObject& instance);
    /// Destroys the object that holds the component.
    static void ReleaseInstance(Platform::Component& instance);
    /// Lets a loaded asset go: it is freed by the next `UnloadUnusedAssets`.
    static void UnloadObject(const Platform::DataAsset& asset);
    /// Frees every loaded asset that was let go; answers how many were freed.
    static size_t UnloadUnusedAssets();

private:
    struct Placement
    {
        bool hasParent = false;
        Platform::Ref<Platform::Transform> parent;
        bool hasPose = false;
        Platform::Vector3 position;
        float rotation = 0.0f;
    };

    static void LoadAsset(std::string_view address, std::function<void(Platform::DataAsset*)> done);
    static void LogWrongType(const std::string& address, const std::string& expected);
    static void InstantiateTemplate(
        std::string_view address, const Placement& placement, std::function<void(Platform::GameObject*)> done);
    /// Destroys an instance whose root lacks the asked component, so that it does not linger unowned.
    static void RejectInstance(const std::string& address, const std::string& expected, Platform::GameObject& instance);

    template <typename T>
    static std::function<void(Platform::GameObject*)> Adapt(std::string_view address, std::function<void(T*)> callback)
    {
        static_assert(
            std::is_same_v<T, Platform::GameObject> || std::is_base_of_v<Platform::Component, T>,
            "an instance is a scene object or one of its components");
        return [address = std::string(address), callback = std::move(callback)](Platform::GameObject* instance) {
            if constexpr (std::is_same_v<T, Platform::GameObject>)
            {
                if (callback)
                {
                    callback(instance);
                }
            }
            else
            {
                T* component = instance != nullptr ? instance->GetComponent<T>() : nullptr;
                if (instance != nullptr && component == nullptr)
                {
                    RejectInstance(address, Platform::SimpleTypeName<T>(), *instance);
                }
                if (callback)
                {
                    callback(component);
                }
            }
        };
    }
};

} // namespace Framework
