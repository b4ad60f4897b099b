#pragma once

#include "platform/scene/Component.h"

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

/// The position, scale and rotation of a scene object, with a parent and children.
class Transform : public Component
{
public:
    Transform* Parent() const { return _parent; }

    /// Re-parents; null makes the object a root of its scene.
    void SetParent(Transform* parent);

    const std::vector<Transform*>& Children() const { return _children; }

    Vector3 LocalPosition() const { return _localPosition; }

    void SetLocalPosition(Vector3 position) { _localPosition = position; }

    Vector3 LocalScale() const { return _localScale; }

    void SetLocalScale(Vector3 scale) { _localScale = scale; }

    /// Rotation about the screen's normal, in degrees.
    float LocalRotation() const { return _localRotation; }

    void SetLocalRotation(float degrees) { _localRotation = degrees; }

    /// World position, following the parents' positions, scales and rotations.
    Vector3 Position() const;
    void SetPosition(Vector3 world);

    void Deserialize(const FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    float _localRotation = 0.0f;
};

/// The transform of an interface object: a rectangle placed against its parent's rectangle.
class RectTransform final : public Transform
{
public:
    Vector2 AnchoredPosition() const { return _anchoredPosition; }

    void SetAnchoredPosition(Vector2 position) { _anchoredPosition = position; }

    Vector2 SizeDelta() const { return _sizeDelta; }

    void SetSizeDelta(Vector2 size) { _sizeDelta = size; }

    Vector2 AnchorMin() const { return _anchorMin; }

    Vector2 AnchorMax() const { return _anchorMax; }

    void SetAnchors(Vector2 min, Vector2 max)
    {
        _anchorMin = min;
        _anchorMax = max;
    }

    Vector2 Pivot() const { return _pivot; }

    void SetPivot(Vector2 pivot) { _pivot = pivot; }

    void Deserialize(const FieldReader& fields) override;

private:
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
};

} // namespace Platform
