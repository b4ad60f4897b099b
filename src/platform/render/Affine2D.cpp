#include "platform/render/Affine2D.h"

#include <cmath>
#include <numbers>

namespace Platform::Render {

Affine2D Affine2D::FromTrs(Vector2 position, float degrees, Vector2 scale)
{
    if (degrees == 0.0f)
    {
        // What the trigonometry below gives for no turn (cos 1, sin 0), signs of zero included.
        return {scale.x, 0.0f * scale.x, -0.0f * scale.y, scale.y, position.x, position.y};
    }
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

Affine2D Affine2D::WorldOf(const Transform& transform, float& depth)
{
    Affine2D world;
    depth = transform.LocalPosition().z;
    for (const Transform* t = &transform; t != nullptr; t = t->Parent())
    {
        const Vector3 p = t->LocalPosition();
        const Vector3 s = t->LocalScale();
        world = FromTrs({p.x, p.y}, t->LocalRotation(), {s.x, s.y}) * world;
        if (t != &transform)
        {
            depth = p.z + depth * s.z;
        }
    }
    return world;
}

Affine2D Affine2D::WorldOf(const Transform& transform)
{
    float depth = 0.0f;
    return WorldOf(transform, depth);
}

} // namespace Platform::Render
