/*
 * Turns an interface object's rectangle into a world point by going from canvas root space to
 * screen space and then through the main camera.
 */
#include "screens/store/UiPoint.h"

#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace Screens::Store {

Platform::Vector3 UiWorldPosition(const Platform::GameObject& object)
{
    const auto* rect = dynamic_cast<const Platform::RectTransform*>(&object.GetTransform());
    const Platform::UI::Canvas* canvas = nullptr;
    // Starts at the object itself and climbs, so the nearest canvas wins.
    for (const Platform::Transform* at = &object.GetTransform(); at != nullptr && canvas == nullptr; at = at->Parent())
    {
        canvas = at->GetGameObject().GetComponent<Platform::UI::Canvas>();
    }
    auto* camera = Platform::Engine::Current().GetRenderPipeline().MainCamera();
    if (rect == nullptr || canvas == nullptr || camera == nullptr)
    {
        // Without a rectangle, a canvas or a camera there is nothing to convert, and the
        // transform's own position serves instead.
        return object.GetTransform().Position();
    }
    const Platform::Render::RectF screen = canvas->RootRectToScreen(rect->RectInRoot());
    // The centre, not the corner: x 100 with width 50 gives 125.
    const Platform::Vector2 world = camera->ScreenToWorld({screen.x + screen.w * 0.5f, screen.y + screen.h * 0.5f});
    return {world.x, world.y, 0.0f};
}

} // namespace Screens::Store
