#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace Platform::Physics {

/// A rectangle in the world that touches can hit, centred on its object (plus an offset) and
/// scaled with it; rotations are not followed. Fields: "size" [w, h], "offset" [x, y] (world
/// units). The object's layer is matched against the layer masks of the tests.
class BoxCollider2D final : public Component
{
public:
    Vector2 Size() const { return _size; }

    void SetSize(Vector2 size) { _size = size; }

    Vector2 Offset() const { return _offset; }

    void SetOffset(Vector2 offset) { _offset = offset; }

    /// Whether a world point lies inside.
    bool OverlapPoint(Vector2 point) const;

    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _size{1.0f, 1.0f};
    Vector2 _offset;
    bool _listed = false;
};

/// Point tests against the enabled colliders. Main thread only.
class Physics2D final
{
public:
    /// The collider at a world point on a layer of `layerMask`, the nearest (smallest z) first;
    /// null when none.
    static BoxCollider2D* OverlapPoint(Vector2 point, uint32_t layerMask = 0xFFFFFFFFu);
};

} // namespace Platform::Physics
