#pragma once

#include "platform/scene/Component.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace Platform {

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vector2&) const = default;
};

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vector3&) const = default;
};

/// An axis-aligned rectangle, y up: (x, y) is its bottom-left corner.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect&) const = default;

    float XMax() const { return x + width; }

    float YMax() const { return y + height; }

    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    bool Contains(Vector2 point) const
    {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

class RectTransform;

/// The position, scale and rotation of a scene object, with a parent and children.
class Transform : public Component
{
public:
    Transform() = default;

    Transform* Parent() const { return _parent; }

    /// Itself as an interface transform, or null (no type search).
    RectTransform* AsRect();
    const RectTransform* AsRect() const;

    /// Re-parents; null makes the object a root of its scene.
    void SetParent(Transform* parent);

    const std::vector<Transform*>& Children() const { return _children; }

    /// Re-parents; with `worldPositionStays` the object keeps where it is in the world (a rect
    /// transform keeps its place on its canvas).
    void SetParent(Transform* parent, bool worldPositionStays);

    /// The place among the parent's children (drawing order: later siblings are drawn on top).
    int SiblingIndex() const;
    /// Moves among the siblings; out-of-range indices are clamped.
    void SetSiblingIndex(int index);

    void SetAsFirstSibling() { SetSiblingIndex(0); }

    void SetAsLastSibling();

    Vector3 LocalPosition() const { return _localPosition; }

    void SetLocalPosition(Vector3 position)
    {
        if (Differs(position, _localPosition))
        {
            ForgetWorld();
        }
        _localPosition = position;
    }

    Vector3 LocalScale() const { return _localScale; }

    void SetLocalScale(Vector3 scale)
    {
        if (_isRect && !(scale == _localScale))
        {
            MarkDrawDirty();
        }
        if (Differs(scale, _localScale))
        {
            ForgetWorld();
        }
        _localScale = scale;
    }

    /// Rotation about the screen's normal, in degrees.
    float LocalRotation() const { return _localRotation; }

    void SetLocalRotation(float degrees)
    {
        if (Differs(degrees, _localRotation))
        {
            ForgetWorld();
        }
        _localRotation = degrees;
    }

    /// World position, following the parents' positions, scales and rotations.
    Vector3 Position() const;
    void SetPosition(Vector3 world);

    void Deserialize(const FieldReader& fields) override;

    /// Marks this object and its parents as holding a change a layout has to look at (a size, a
    /// child list, an active flag, a text); the interface lays out only the marked branches.
    void MarkLayoutDirty();

    bool IsLayoutDirty() const { return _layoutDirty; }

    /// Used by the layout pass: this object was looked at.
    void ClearLayoutDirty() { _layoutDirty = false; }

    /// Used by the layout pass: keeps the mark of a branch that still holds one below, without
    /// counting it as new.
    void KeepLayoutMark() { _layoutDirty = true; }

    /// Marks that what an interface draws at or under it may have moved or grown (a rectangle
    /// moved, resized or scaled, a node switched on, a text changed), up the tree until a node
    /// already marked: a world canvas trusts the bounds of its last drawing, to leave itself out
    /// while it lies off the camera, only while its own mark is clear. Every layout mark is a
    /// draw mark too.
    void MarkDrawDirty();

    bool IsDrawDirty() const { return _drawDirty; }

    /// Called by the drawing of a world canvas for each node it visits.
    void ClearDrawDirty() { _drawDirty = false; }

    /// Counts the marks that landed on an unmarked object (or woke one): while it stays the
    /// same, no layout has anything new to look at.
    static uint64_t LayoutMarks();
    /// Counts a change as a new mark even when its objects were marked already.
    static void CountLayoutMark();

    /// Counts the changes of parent of every transform (what lists built from the tree compare).
    static uint64_t ParentChanges();

    /// The local-to-world map the drawing worked out for this object (the six numbers of an
    /// affine map, its world depth, and the product of the depth scales from it up), kept until
    /// it or an object above it moves, turns, scales or changes parent.
    struct WorldMap
    {
        float a = 1.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 1.0f;
        float tx = 0.0f;
        float ty = 0.0f;
        float depth = 0.0f;
        float depthScale = 1.0f;
    };

    /// The kept map, or null when it has to be worked out again.
    const WorldMap* KnownWorld() const { return _worldKnown ? &_world : nullptr; }

    /// Keeps a map worked out from the parent's kept one (a kept map always has its parents'
    /// kept too, which is what lets a change forget the maps below it and stop at one already
    /// forgotten).
    void KeepWorld(const WorldMap& world) const
    {
        _world = world;
        _worldKnown = true;
    }

protected:
    struct RectTag
    { };

    explicit Transform(RectTag /*rect*/)
        : _isRect(true)
    { }

    void OnDestroy() override;
    /// Called after the parent changed, to keep the object where it was.
    virtual void KeepPlace(const Transform* oldParent);

    /// Called after the parent changed.
    virtual void ParentChanged() { }

private:
    /// Bit for bit: the same value written again keeps the kept maps, any other (a zero's sign,
    /// another NaN) forgets them.
    static bool Differs(float a, float b) { return std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b); }

    static bool Differs(const Vector3& a, const Vector3& b)
    {
        return Differs(a.x, b.x) || Differs(a.y, b.y) || Differs(a.z, b.z);
    }

    /// Forgets the kept world maps of this object and of everything under it.
    void ForgetWorld();

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    float _localRotation = 0.0f;
    const bool _isRect = false;
    bool _layoutDirty = false;
    bool _drawDirty = true;
    mutable bool _worldKnown = false;
    mutable WorldMap _world;
};

/// The transform of an interface object: a rectangle placed against its parent's rectangle.
class RectTransform final : public Transform
{
public:
    RectTransform()
        : Transform(RectTag{})
    { }

    Vector2 AnchoredPosition() const { return _anchoredPosition; }

    void SetAnchoredPosition(Vector2 position)
    {
        if (position != _anchoredPosition)
        {
            _anchoredPosition = position;
            MarkDrawDirty();
        }
    }

    Vector2 SizeDelta() const { return _sizeDelta; }

    void SetSizeDelta(Vector2 size)
    {
        if (size != _sizeDelta)
        {
            _sizeDelta = size;
            SizeChanged();
        }
    }

    Vector2 AnchorMin() const { return _anchorMin; }

    Vector2 AnchorMax() const { return _anchorMax; }

    void SetAnchors(Vector2 min, Vector2 max)
    {
        if (min != _anchorMin || max != _anchorMax)
        {
            _anchorMin = min;
            _anchorMax = max;
            SizeChanged();
        }
    }

    Vector2 Pivot() const { return _pivot; }

    void SetPivot(Vector2 pivot)
    {
        if (pivot != _pivot)
        {
            _pivot = pivot;
            MarkLayoutDirty();
        }
    }

    /// The lower-left corner's offset from the lower-left anchor.
    Vector2 OffsetMin() const;
    /// The upper-right corner's offset from the upper-right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    /// Sets the width (axis 0) or height (axis 1) of the rectangle, keeping the anchors and the pivot.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The parent's rectangle in its own space (pivot at the origin); for a root, or under a
    /// plain transform, a rectangle of the size delta around the origin.
    Rect ParentRect() const;
    /// The rectangle in its own space: the origin is its pivot, y up.
    Rect GetRect() const;
    /// Where its pivot stands in the parent's space (the parent's pivot is the origin).
    Vector2 LocalPivotPosition() const;

    /// The top of the chain of rect transforms this one hangs in (itself when its parent is not
    /// a rect transform).
    const RectTransform& RootRect() const;
    /// Its pivot in the space of `RootRect()` (the root's pivot is the origin), with the local
    /// scales of the chain below the root applied; rotations are not followed.
    Vector2 PivotInRoot() const;
    /// The product of the local scales from itself up to (not including) the root.
    Vector2 ScaleInRoot() const;
    /// Its rectangle in the space of `RootRect()`.
    Rect RectInRoot() const;
    /// `local` (a rectangle about a pivot) scaled by `scale` and placed at `pivot`, mirrored back to a
    /// positive size where a scale is negative: the arithmetic of `RectInRoot()`.
    static Rect PlaceScaled(const Rect& local, Vector2 pivot, Vector2 scale);

    void Deserialize(const FieldReader& fields) override;

protected:
    void KeepPlace(const Transform* oldParent) override;

    void ParentChanged() override { SizeChanged(); }

private:
    /// Marks the layouts a new size concerns: its own, its parents', and those of the children
    /// that stretch with it.
    void SizeChanged();

    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
};

inline RectTransform* Transform::AsRect()
{
    return _isRect ? static_cast<RectTransform*>(this) : nullptr;
}

inline const RectTransform* Transform::AsRect() const
{
    return _isRect ? static_cast<const RectTransform*>(this) : nullptr;
}

/// `transform` as an interface transform; null for null or a plain transform.
inline RectTransform* RectOf(Transform* transform)
{
    return transform != nullptr ? transform->AsRect() : nullptr;
}

inline const RectTransform* RectOf(const Transform* transform)
{
    return transform != nullptr ? transform->AsRect() : nullptr;
}

} // namespace Platform
