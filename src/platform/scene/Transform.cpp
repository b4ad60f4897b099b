#include "platform/scene/Transform.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {
void ReadVector(const FieldReader& fields, std::string_view key, Vector3& out)
{
    std::vector<float> values;
    if (fields.Read(key, values) && values.size() >= 2)
    {
        out.x = values[0];
        out.y = values[1];
        out.z = values.size() >= 3 ? values[2] : out.z;
    }
}

void ReadVector(const FieldReader& fields, std::string_view key, Vector2& out)
{
    std::vector<float> values;
    if (fields.Read(key, values) && values.size() >= 2)
    {
        out.x = values[0];
        out.y = values[1];
    }
}
} // namespace

void Transform::SetParent(Transform* parent)
{
    if (parent == _parent || parent == this)
    {
        return;
    }
    if (_parent != nullptr)
    {
        std::erase(_parent->_children, this);
    }
    _parent = parent;
    if (_parent != nullptr)
    {
        _parent->_children.push_back(this);
    }
}

Vector3 Transform::Position() const
{
    Vector3 position = _localPosition;
    for (const Transform* p = _parent; p != nullptr; p = p->_parent)
    {
        const float radians = p->_localRotation * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float x = position.x * p->_localScale.x;
        const float y = position.y * p->_localScale.y;
        position = {
            p->_localPosition.x + x * c - y * s,
            p->_localPosition.y + x * s + y * c,
            p->_localPosition.z + position.z * p->_localScale.z};
    }
    return position;
}

void Transform::SetPosition(Vector3 world)
{
    if (_parent == nullptr)
    {
        _localPosition = world;
        return;
    }
    const Vector3 origin = _parent->Position();
    // Undo the parents' rotation and scale, outermost last.
    float rotation = 0.0f;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    for (const Transform* p = _parent; p != nullptr; p = p->_parent)
    {
        rotation += p->_localRotation;
        scale = {scale.x * p->_localScale.x, scale.y * p->_localScale.y, scale.z * p->_localScale.z};
    }
    const float radians = -rotation * std::numbers::pi_v<float> / 180.0f;
    const float dx = world.x - origin.x;
    const float dy = world.y - origin.y;
    const float x = dx * std::cos(radians) - dy * std::sin(radians);
    const float y = dx * std::sin(radians) + dy * std::cos(radians);
    _localPosition = {
        scale.x != 0.0f ? x / scale.x : 0.0f,
        scale.y != 0.0f ? y / scale.y : 0.0f,
        scale.z != 0.0f ? (world.z - origin.z) / scale.z : 0.0f};
}

void Transform::Deserialize(const FieldReader& fields)
{
    ReadVector(fields, "position", _localPosition);
    ReadVector(fields, "scale", _localScale);
    fields.Read("rotation", _localRotation);
}

void Transform::OnDestroy()
{
    SetParent(nullptr);
    for (Transform* child : _children)
    {
        child->_parent = nullptr;
    }
    _children.clear();
}

void RectTransform::Deserialize(const FieldReader& fields)
{
    Transform::Deserialize(fields);
    ReadVector(fields, "anchoredPosition", _anchoredPosition);
    ReadVector(fields, "sizeDelta", _sizeDelta);
    ReadVector(fields, "anchorMin", _anchorMin);
    ReadVector(fields, "anchorMax", _anchorMax);
    ReadVector(fields, "pivot", _pivot);
}

} // namespace Platform
