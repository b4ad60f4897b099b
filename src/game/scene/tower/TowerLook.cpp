/*
 * Stateless helpers that apply look and visibility to scene objects, each leaving things as they
 * are when its target is null. RenderThrough is the one with a lasting effect: the canvas keeps
 * its two mapping functions and calls them later.
 */
#include "game/scene/tower/TowerLook.h"

#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

namespace Game::TowerLook {

void Tint(Platform::UI::Image* image, const Economy::Color& color)
{
    if (image == nullptr)
    {
        return;
    }
    const float alpha = image->Alpha();
    image->SetColor({color.r, color.g, color.b, alpha});
}

void SetIcon(Platform::UI::Image* image, const std::string& key, std::string_view suffix)
{
    if (image == nullptr)
    {
        return;
    }
    auto& sprites = Platform::Engine::Current().GetRenderPipeline().Sprites();
    // The order sets the preference: with key "Pool" and suffix "Big", "PoolIcon" is tried first
    // and "PoolBig" only if that sprite is absent.
    for (const std::string& candidate : {key + "Icon", key + std::string(suffix)})
    {
        if (sprites.Has(candidate))
        {
            image->SetSprite(candidate);
            return;
        }
    }
}

void RenderThrough(Platform::UI::Canvas* canvas, Toolkit::VerticalDraggableCamera* camera)
{
    if (canvas == nullptr || camera == nullptr || camera->Camera() == nullptr)
    {
        return;
    }
    // The lambdas may outlive the camera, so they hold a Ref and return the point unmapped once it
    // is gone. The output size is read on every call, so a resized window needs no new mapping.
    Platform::Ref<Platform::Render::Camera> ref(camera->Camera());
    canvas->SetWorldMapping(
        [ref](Platform::Vector2 world) {
            return ref ? ref->WorldToScreen(world, Platform::Engine::Current().GetUi().OutputSize()) : world;
        },
        [ref](Platform::Vector2 screen) {
            return ref ? ref->ScreenToWorld(screen, Platform::Engine::Current().GetUi().OutputSize()) : screen;
        });
}

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active)
{
    if (Platform::GameObject* live = object.Get(); live != nullptr && live->ActiveSelf() != active)
    {
        live->SetActive(active);
    }
}

} // namespace Game::TowerLook
