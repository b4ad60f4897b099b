#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform::Physics {

class BoxCollider2D;

/// A component told when a collider starts to overlap a trigger on its object, or the trigger it
/// carries starts to overlap another collider.
class ITriggerHandler2D
{
public:
    virtual ~ITriggerHandler2D() = default;
    /// `other` is the collider on the other object of the contact.
    virtual void OnTriggerEnter2D(BoxCollider2D& other) = 0;
};

/// A rectangle in the world that touches can hit, centred on its object (plus an offset) and
/// scaled with it; rotations are not followed. Fields: "size" [w, h], "offset" [x, y] (world
/// units), "isTrigger" (false: a trigger reports the colliders that enter it). The object's
/// layer is matched against the layer masks of the tests.
class BoxCollider2D final : public Component
{
public:
    Vector2 Size() const { return _size; }

    void SetSize(Vector2 size) { _size = size; }

    Vector2 Offset() const { return _offset; }

    void SetOffset(Vector2 offset) { _offset = offset; }

    bool IsTrigger() const { return _isTrigger; }

    void SetTrigger(bool trigger) { _isTrigger = trigger; }

    /// Whether a world point lies inside.
    bool OverlapPoint(Vector2 point) const;
    /// Whether the two rectangles overlap (touching edges count).
    bool Overlaps(const BoxCollider2D& other) const;

    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _size{1.0f, 1.0f};
    Vector2 _offset;
    bool _isTrigger = false;
    bool _listed = false;
};

/// Point tests against the enabled colliders. Main thread only.
class Physics2D final
{
public:
    /// The collider at a world point on a layer of `layerMask`, the nearest (smallest z) first;
    /// null when none.
    static BoxCollider2D* OverlapPoint(Vector2 point, uint32_t layerMask = 0xFFFFFFFFu);

    /// Finds the contacts of triggers with other colliders (on other objects) and tells the
    /// handlers on both objects of each contact that began since the last step; a contact that
    /// ends (moved apart, disabled, destroyed) can begin again. The frame loop calls it once a
    /// frame, after the fixed steps.
    static void StepContacts();
    /// Forgets every contact (a new engine).
    static void ClearContacts();
};

} // namespace Platform::Physics
