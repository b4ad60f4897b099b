#pragma once

#include "framework/update/Singleton.h"
#include "platform/scene/ComponentRef.h"
#include "toolkit/cameras/VerticalDraggableCamera.h"

namespace Game {

/// Turns scenery layers into parallax layers of the tower camera: a layer's speed grows with its
/// depth (depth / `_maxZPosition` x `_maxZSpeedMultiplier`). Fields: "_draggableCamera" (object
/// name), "_maxZPosition" (100), "_maxZSpeedMultiplier" (0.01). Main thread only.
class ParallaxManager final : public Framework::Singleton<ParallaxManager>
{
public:
    /// Registers `element` (ignored at depth 0) and moves its height towards `yReference` by its
    /// speed, so that it lines up when the camera stands at the reference. Answers its speed.
    float Add(Platform::Transform& element, float yReference);
    /// `Add` for each direct child, each with its local height + `yReference` as its reference.
    void AddChildren(Platform::Transform& element, float yReference);

    void SetCamera(Toolkit::VerticalDraggableCamera* camera) { _draggableCamera = camera; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Toolkit::VerticalDraggableCamera> _draggableCamera;
    float _maxZPosition = 100.0f;
    float _maxZSpeedMultiplier = 0.01f;
};

} // namespace Game
