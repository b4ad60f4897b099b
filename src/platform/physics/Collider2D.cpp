#include "platform/physics/Collider2D.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Physics {

namespace {
std::vector<BoxCollider2D*>& Colliders()
{
    static std::vector<BoxCollider2D*> s_colliders;
    return s_colliders;
}

Vector3 WorldScale(const Transform& transform)
{
    Vector3 scale = transform.LocalScale();
    for (const Transform* p = transform.Parent(); p != nullptr; p = p->Parent())
    {
        scale = {scale.x * p->LocalScale().x, scale.y * p->LocalScale().y, scale.z * p->LocalScale().z};
    }
    return scale;
}
} // namespace

bool BoxCollider2D::OverlapPoint(Vector2 point) const
{
    const Vector3 position = GetTransform().Position();
    const Vector3 scale = WorldScale(GetTransform());
    const float cx = position.x + _offset.x * scale.x;
    const float cy = position.y + _offset.y * scale.y;
    const float hw = std::fabs(_size.x * scale.x) * 0.5f;
    const float hh = std::fabs(_size.y * scale.y) * 0.5f;
    return point.x >= cx - hw && point.x <= cx + hw && point.y >= cy - hh && point.y <= cy + hh;
}

void BoxCollider2D::Deserialize(const FieldReader& fields)
{
    std::vector<float> values;
    if (fields.Read("size", values))
    {
        if (values.size() == 2 && std::isfinite(values[0]) && std::isfinite(values[1]))
        {
            _size = {values[0], values[1]};
        }
        else
        {
            fields.Error("field 'size' must be [width, height]");
        }
    }
    if (fields.Read("offset", values))
    {
        if (values.size() == 2 && std::isfinite(values[0]) && std::isfinite(values[1]))
        {
            _offset = {values[0], values[1]};
        }
        else
        {
            fields.Error("field 'offset' must be [x, y]");
        }
    }
}

void BoxCollider2D::OnEnable()
{
    if (!_listed)
    {
        Colliders().push_back(this);
        _listed = true;
    }
}

void BoxCollider2D::OnDisable()
{
    if (_listed)
    {
        std::erase(Colliders(), this);
        _listed = false;
    }
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask)
{
    BoxCollider2D* best = nullptr;
    float bestZ = 0.0f;
    for (BoxCollider2D* collider : Colliders())
    {
        if (!collider->IsAlive() || !collider->IsActiveAndEnabled()
            || (layerMask & (1u << collider->GetGameObject().Layer())) == 0 || !collider->OverlapPoint(point))
        {
            continue;
        }
        const float z = collider->GetTransform().Position().z;
        if (best == nullptr || z < bestZ)
        {
            best = collider;
            bestZ = z;
        }
    }
    return best;
}

} // namespace Platform::Physics
