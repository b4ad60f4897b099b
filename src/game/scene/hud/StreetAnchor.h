#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Toolkit {
class VerticalDraggableCamera;
}

namespace Game {

/// Keeps a piece of the HUD on the street at the foot of the tower (the mission buttons, the
/// settings gear, the deal buttons): it moves with the tower camera, so that it slides off the
/// screen with the street when the tower is scrolled up instead of covering the floors, and comes
/// back with it. Resting at the foot of the tower, it stands where its template lays it out. While
/// a tutorial runs it stays there whatever the camera does, so that the tutorial can always point
/// at it. It moves only when the camera moves or a tutorial starts or ends. Main thread only.
class StreetAnchor final : public Platform::Component
{
public:
    /// Places the rectangle for the camera's current height (also run by the camera's moves).
    void Place();

    /// How far below its laid-out place it stands now, in canvas units.
    float Offset() const { return _offset; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<Toolkit::VerticalDraggableCamera> _camera;
    Platform::Vector2 _home;
    float _offset = 0.0f;
    bool _started = false;
    Platform::Subscription _cameraMove;
    Platform::Subscription _tutorial;
};

} // namespace Game
