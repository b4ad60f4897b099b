/*
 * Loads assets by address and puts them to use, as pictures on images and sprite renderers or as
 * template instances in a scene. Loads go through LoadAsset, which logs a failure and still calls
 * back with null, so callers finish their work either way. A picture's target is switched off at
 * once and on again when the result is assigned. Since that happens later, callbacks hold their
 * targets by Ref and check that they are still alive.
 */
#include "framework/assets/AssetsHelper.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scenes.h"

#include <filesystem>

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "AssetsHelper";

/// The image, unless it was destroyed (or is being destroyed this frame).
Image* LiveImage(const Platform::Ref<Image>& ref)
{
    Image* image = ref.Get();
    if (image == nullptr || image->GetGameObject().IsPendingDestroy())
    {
        return nullptr;
    }
    return image;
}

// A null asset passes without a message here because LoadAsset has already logged it; only an
// asset of another type is reported.
Sprite* AsSprite(const std::string& address, Platform::DataAsset* asset)
{
    auto* sprite = dynamic_cast<Sprite*>(asset);
    if (asset != nullptr && sprite == nullptr)
    {
        Log::Error(kLogClass, "The asset at '" + address + "' is not a Sprite; the image shows none");
    }
    return sprite;
}
} // namespace

// `done` must hold a function, since it is called without a check, on failure too.
void AssetsHelper::LoadAsset(std::string_view address, std::function<void(Platform::DataAsset*)> done)
{
    auto request = Platform::Engine::Current().GetResources().LoadAsync(address);
    // The address is copied into a string because the caller's view may no longer be valid when
    // the load ends.
    request->Then([address = std::string(address), done = std::move(done)](Platform::DataAsset* asset) {
        if (asset == nullptr)
        {
            // The store says why only on the first failed load of a name; say it every time.
            Log::Error(kLogClass, "Nothing can be loaded at the address '" + address + "'");
        }
        done(asset);
    });
}

void AssetsHelper::LogWrongType(const std::string& address, const std::string& expected)
{
    Log::Error(kLogClass, "The asset at '" + address + "' is not a " + expected);
}

void AssetsHelper::SetSprite(std::string_view address, Image& image)
{
    SetSprite(address, image, false, nullptr);
}

// The callback receives null when loading fails or the asset is not a sprite, but is not called at
// all when the image is gone by then.
void AssetsHelper::SetSprite(std::string_view address, Image& image, bool resize, SpriteCallback callback)
{
    image.GetGameObject().SetActive(false);
    Platform::Ref<Image> target(&image);
    LoadAsset(
        address,
        [address = std::string(address), target, resize, callback = std::move(callback)](Platform::DataAsset* asset) {
            Image* live = LiveImage(target);
            if (live == nullptr)
            {
                return;
            }
            Sprite* sprite = AsSprite(address, asset);
            live->SetSprite(sprite);
            // The native size comes from the sprite, so it can be applied only after the sprite is
            // set.
            if (resize)
            {
                live->SetNativeSize();
            }
            live->GetGameObject().SetActive(true);
            if (callback)
            {
                callback(sprite);
            }
        });
}

// One load serves all the images. Null entries are skipped, and each target is checked on its own,
// so one destroyed image does not keep the others from their sprite.
void AssetsHelper::SetSprite(std::string_view address, const std::vector<Image*>& images)
{
    std::vector<Platform::Ref<Image>> targets;
    targets.reserve(images.size());
    for (Image* image : images)
    {
        if (image == nullptr)
        {
            continue;
        }
        image->GetGameObject().SetActive(false);
        targets.emplace_back(image);
    }
    LoadAsset(address, [address = std::string(address), targets = std::move(targets)](Platform::DataAsset* asset) {
        Sprite* sprite = AsSprite(address, asset);
        for (const auto& target : targets)
        {
            if (Image* image = LiveImage(target))
            {
                image->SetSprite(sprite);
                image->GetGameObject().SetActive(true);
            }
        }
    });
}

void AssetsHelper::SetSprite(std::string_view address, Platform::Render::SpriteRenderer& renderer)
{
    renderer.GetGameObject().SetActive(false);
    Platform::Ref<Platform::Render::SpriteRenderer> target(&renderer);
    // Shared by both paths below. The renderer takes a picture key and not a Sprite object, so a
    // picture without an asset can be assigned in the same way.
    auto assign = [target](const std::string& key) {
        Platform::Render::SpriteRenderer* live = target.Get();
        if (live == nullptr || live->GetGameObject().IsPendingDestroy())
        {
            return;
        }
        live->SetSprite(key);
        live->GetGameObject().SetActive(true);
    };
    auto& engine = Platform::Engine::Current();
    if (!engine.GetResources().Exists(address))
    {
        // A picture file is a sprite by its own key; it needs no asset in between.
        std::string key(address);
        if (!engine.GetRenderPipeline().Sprites().Has(key))
        {
            Log::Error(kLogClass, "No sprite at the address '" + key + "'; the renderer shows none");
            // A missing picture still goes through `assign`, so the renderer is switched on again
            // and not left off.
            key.clear();
        }
        // Waits for the next frame, so the renderer is still switched off when this call returns.
        engine.GetScheduler().NextFrame([assign, key]() { assign(key); }, &renderer);
        return;
    }
    LoadAsset(address, [address = std::string(address), assign](Platform::DataAsset* asset) {
        Sprite* sprite = AsSprite(address, asset);
        assign(sprite != nullptr ? sprite->PictureKey() : std::string());
    });
}

// Every path calls `done` once, with the instance or with null, so a caller can rely on it to end
// its wait. The parent and the scene are looked up after the load because they may change while it
// runs.
void AssetsHelper::InstantiateTemplate(
    std::string_view address, const Placement& placement, std::function<void(Platform::GameObject*)> done)
{
    LoadAsset(address, [address = std::string(address), placement, done = std::move(done)](Platform::DataAsset* asset) {
        auto* layout = dynamic_cast<Platform::SceneLayout*>(asset);
        if (layout == nullptr)
        {
            if (asset != nullptr)
            {
                LogWrongType(address, "SceneLayout");
            }
            done(nullptr);
            return;
        }
        auto& engine = Platform::Engine::Current();
        Platform::LoadedScene* scene = nullptr;
        Platform::Transform* parent = nullptr;
        // The flag tells "no parent wanted" from "the parent is gone", as the reference is null in
        // both cases. Without it, an instance meant for a destroyed parent would end up at the top
        // of the active scene.
        if (placement.hasParent)
        {
            parent = placement.parent.Get();
            if (parent == nullptr || parent->GetGameObject().IsPendingDestroy())
            {
                Log::Warn(kLogClass, "The parent of an instance of '" + address + "' is gone; no instance is made");
                done(nullptr);
                return;
            }
            // The instance joins its parent's scene, which need not be the active one.
            scene = parent->GetGameObject().Scene();
        }
        else
        {
            scene = engine.GetScenes().ActiveScene();
        }
        if (scene == nullptr)
        {
            Log::Error(kLogClass, "There is no scene to make an instance of '" + address + "' in");
            done(nullptr);
            return;
        }
        auto roots = engine.GetScenes().Instantiate(*layout, *scene, parent);
        if (roots.empty())
        {
            Log::Error(kLogClass, "The template '" + address + "' holds no object");
            done(nullptr);
            return;
        }
        // If the template has several roots, the first one is placed and handed over.
        Platform::GameObject* instance = roots.front();
        // Without a pose the instance keeps the placement it got from the template.
        if (placement.hasPose)
        {
            instance->GetTransform().SetPosition(placement.position);
            instance->GetTransform().SetLocalRotation(placement.rotation);
        }
        done(instance);
    });
}

// The instance already exists in the scene when its type turns out wrong, so it is destroyed here
// and the caller must not use it afterwards.
void AssetsHelper::RejectInstance(
    const std::string& address, const std::string& expected, Platform::GameObject& instance)
{
    Log::Error(
        kLogClass, "The template '" + address + "' has no " + expected + " on its root; the instance is released");
    Platform::Engine::Current().Destroy(instance);
}

void AssetsHelper::ReleaseInstance(Platform::GameObject& instance)
{
    Platform::Engine::Current().Destroy(instance);
}

// Destroys the whole game object that carries the component, not the component alone.
void AssetsHelper::ReleaseInstance(Platform::Component& instance)
{
    Platform::Engine::Current().Destroy(instance.GetGameObject());
}

// The store is given the asset's key, so the release concerns what it holds under that key.
void AssetsHelper::UnloadObject(const Platform::DataAsset& asset)
{
    Platform::Engine::Current().GetResources().Release(asset.Key());
}

size_t AssetsHelper::UnloadUnusedAssets()
{
    return Platform::Engine::Current().GetResources().UnloadUnusedAssets();
}

} // namespace Framework
