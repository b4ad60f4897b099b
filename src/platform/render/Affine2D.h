#pragma once

#include "platform/scene/Transform.h"

namespace Platform::Render {

/// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2D operator*(const Affine2D& inner) const
    {
        return {
            a * inner.a + c * inner.b,
            b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,
            b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx,
            b * inner.tx + d * inner.ty + ty};
    }

    /// Scale, then rotate (degrees, counter-clockwise with y up), then move.
    static Affine2D FromTrs(Vector2 position, float degrees, Vector2 scale);
    /// The local-to-world map of a transform, through its parents.
    static Affine2D WorldOf(const Transform& transform);
    /// The same, with the transform's world depth (`Transform::Position().z`) from the same walk.
    static Affine2D WorldOf(const Transform& transform, float& depth);
};

} // namespace Platform::Render
