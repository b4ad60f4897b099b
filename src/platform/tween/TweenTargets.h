#pragma once

#include "platform/scene/Transform.h"
#include "platform/tween/TweenEngine.h"

namespace Platform::Tween {

/// How a rotation tween turns.
enum class ERotateMode : int
{
    /// The short way round: never more than 180 degrees.
    Shortest = 0,
    /// Exactly the given angle: 720 is two full turns.
    Beyond360 = 1,
};

// Tweens of transforms, tied to the transform (so to its object's life), on the current tween
// engine. Each reads its start value when it starts, not when it is made.

Tween DoMove(Transform& transform, Vector3 end, double duration);
Tween DoLocalMove(Transform& transform, Vector3 end, double duration);
Tween DoLocalMoveX(Transform& transform, float end, double duration);
Tween DoLocalMoveY(Transform& transform, float end, double duration);
/// Moves in `jumps` hops of `power` units high (on y) while travelling to `end`.
Tween DoJump(Transform& transform, Vector3 end, float power, int jumps, double duration);
Tween DoLocalJump(Transform& transform, Vector3 end, float power, int jumps, double duration);
Tween DoScale(Transform& transform, Vector3 end, double duration);
Tween DoScale(Transform& transform, float end, double duration);
Tween DoRotate(Transform& transform, float degrees, double duration, ERotateMode mode = ERotateMode::Shortest);

Tween DoAnchorPos(RectTransform& rect, Vector2 end, double duration);
Tween DoAnchorPosX(RectTransform& rect, float end, double duration);
Tween DoAnchorPosY(RectTransform& rect, float end, double duration);
Tween DoJumpAnchorPos(RectTransform& rect, Vector2 end, float power, int jumps, double duration);
Tween DoSizeDelta(RectTransform& rect, Vector2 end, double duration);

/// A float through a getter and a setter (slider values, material floats, alphas).
Tween DoFloat(
    const Object* owner, std::function<float()> getter, std::function<void(float)> setter, float end, double duration);

/// The height of a hop at eased progress `t` of `jumps` hops of `power` (0 at each landing).
float JumpHeight(float t, float power, int jumps);

} // namespace Platform::Tween
