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

namespace {
/// The transform's kept world map, worked out from its parent's (kept on the way) when it has
/// none: a frame that moved nothing walks up no parents.
const Transform::WorldMap& KnownWorldOf(const Transform& transform)
{
    if (const Transform::WorldMap* known = transform.KnownWorld())
    {
        return *known;
    }
    const Vector3 p = transform.LocalPosition();
    const Vector3 s = transform.LocalScale();
    Affine2D map = Affine2D::FromTrs({p.x, p.y}, transform.LocalRotation(), {s.x, s.y});
    Transform::WorldMap world;
    world.depth = p.z;
    world.depthScale = s.z;
    if (const Transform* parent = transform.Parent())
    {
        const Transform::WorldMap& up = KnownWorldOf(*parent);
        map = Affine2D{up.a, up.b, up.c, up.d, up.tx, up.ty} * map;
        world.depth = up.depth + p.z * up.depthScale;
        world.depthScale = up.depthScale * s.z;
    }
    world.a = map.a;
    world.b = map.b;
    world.c = map.c;
    world.d = map.d;
    world.tx = map.tx;
    world.ty = map.ty;
    transform.KeepWorld(world);
    return *transform.KnownWorld();
}
} // namespace

Affine2D Affine2D::WorldOf(const Transform& transform, float& depth)
{
    const Transform::WorldMap& world = KnownWorldOf(transform);
    depth = world.depth;
    return {world.a, world.b, world.c, world.d, world.tx, world.ty};
}

Affine2D Affine2D::WorldOf(const Transform& transform)
{
    float depth = 0.0f;
    return WorldOf(transform, depth);
}

} // namespace Platform::Render
