/*
 * Moves a rectangle down by as much as the camera has risen, converted from world units to canvas
 * units. Start records the laid-out position, subscribes to camera moves and tutorial changes and
 * places once; each placement is worked out from that recorded position, so offsets never add up.
 */
#include "game/scene/hud/StreetAnchor.h"

#include "game/state/GameStateManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

namespace Game {

void StreetAnchor::Start()
{
    Platform::RectTransform* rect = GetTransform().AsRect();
    if (rect == nullptr)
    {
        return;
    }
    // Must be read before the first placement, or an offset would become part of the home
    // position.
    _home = rect->AnchoredPosition();
    _started = true;
    if (auto* pipeline = Platform::Render::RenderPipeline::Current())
    {
        if (Platform::Render::Camera* main = pipeline->MainCamera())
        {
            _camera = main->GetGameObject().GetComponent<Toolkit::VerticalDraggableCamera>();
        }
    }
    if (Toolkit::VerticalDraggableCamera* camera = _camera.Get())
    {
        _cameraMove = camera->OnCameraMove().Subscribe([this]() { Place(); });
    }
    _tutorial = GameStateManager::OnTutorialActiveChange().Subscribe([this]() { Place(); });
    Place();
}

void StreetAnchor::OnDestroy()
{
    // The handlers call Place on this component, so they have to go with it.
    _cameraMove.Reset();
    _tutorial.Reset();
}

void StreetAnchor::Place()
{
    Platform::RectTransform* rect = GetTransform().AsRect();
    Toolkit::VerticalDraggableCamera* camera = _camera.Get();
    // Place is public, so it may be called before Start has recorded the home position.
    if (!_started || rect == nullptr || camera == nullptr || camera->Camera() == nullptr)
    {
        return;
    }
    // Stays 0 during a tutorial, without camera limits or without a usable canvas, which puts the
    // rectangle back home.
    float offset = 0.0f;
    const Platform::UI::Canvas* canvas = Platform::UI::NearestCanvas(GetTransform());
    if (camera->LimitsSet() && !GameStateManager::IsTutorialActive() && canvas != nullptr
        && canvas->ScaleFactor() > 0.0f)
    {
        // The street stands still in the world: the camera's height above its lowest rest is how
        // far the street, and this rectangle with it, has gone down the screen.
        const Platform::Render::Camera& view = *camera->Camera();
        const float pixelsPerUnit = view.PixelsPerUnit(view.CurrentOutput());
        const float raised = camera->GetTransform().Position().y - camera->MinSoftLimit();
        // Raised by 2 units at 100 pixels per unit and a canvas scale of 2, the offset is 2 * 100
        // / 2 = 100. A camera below the soft limit gives a negative offset, which moves the
        // rectangle up.
        offset = raised * pixelsPerUnit / canvas->ScaleFactor();
    }
    if (offset == _offset)
    {
        return;
    }
    _offset = offset;
    rect->SetAnchoredPosition({_home.x, _home.y - offset});
}

} // namespace Game
