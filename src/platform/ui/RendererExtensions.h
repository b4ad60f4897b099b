#pragma once

#include "platform/render/Rect.h"
#include "platform/scene/Transform.h"

namespace Platform::Render {
class Camera;
}

namespace Platform::UI {

/// Whether all four corners of a world rectangle (x, y its lower-left corner, y up) fall on an
/// output of that size (edges included) as the camera sees them.
bool IsVisibleFrom(const Rect& worldRect, const Render::Camera& camera, Render::SizeI output);

/// Whether all four corners of the rectangle are on screen for the camera: a rectangle of a world
/// canvas (or of any tree of rect transforms standing in the world) through the camera, one of a
/// screen canvas as that canvas draws it. Rotations are not followed. Uses the output size the
/// render pipeline last drew to.
bool IsVisibleFrom(const RectTransform& rect, const Render::Camera& camera);

} // namespace Platform::UI
