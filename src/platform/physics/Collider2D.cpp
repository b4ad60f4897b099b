/*
 * Tests world rectangles against points and each other, and reports trigger contacts as they
 * begin. Enabled colliders enter a shared list and leave it when disabled; the point query and the
 * contact step both walk that list. The step compares the overlapping pairs it finds with those
 * kept from the step before, stores the new set, and only then calls the handlers on both objects.
 * Boxes are worked out from the transforms at each test, so a moved object needs no update call.
 */
#include "platform/physics/Collider2D.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Physics {

namespace {
// Raw pointers in the order the colliders were enabled; OnDisable has to take an entry out before
// its collider goes away.
std::vector<BoxCollider2D*>& Colliders()
{
    static std::vector<BoxCollider2D*> s_colliders;
    return s_colliders;
}

/// A contact of a trigger with another collider, by instance ids (a destroyed collider's id is
/// never reused).
using Contact = std::pair<uint64_t, uint64_t>;

std::vector<Contact>& Contacts()
{
    static std::vector<Contact> s_contacts;
    return s_contacts;
}

struct Box
{
    float xMin;
    float yMin;
    float xMax;
    float yMax;
};

// Multiplies the scales component by component up the parents, leaving rotation out: a local x
// scale of 2 under a parent's 3 gives 6.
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

namespace {
Box WorldBox(const Transform& transform, Vector2 size, Vector2 offset)
{
    const Vector3 position = transform.Position();
    const Vector3 scale = WorldScale(transform);
    // A negative scale mirrors the offset but must not swap the box's edges, hence fabs below. At
    // x 10 with size 4, offset 1 and scale -2 the centre is 8 and the half width 4, so the box
    // runs from 4 to 12.
    const float cx = position.x + offset.x * scale.x;
    const float cy = position.y + offset.y * scale.y;
    const float hw = std::fabs(size.x * scale.x) * 0.5f;
    const float hh = std::fabs(size.y * scale.y) * 0.5f;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void TellHandlers(BoxCollider2D& on, BoxCollider2D& other)
{
    // Handlers may add components; walk a copy of the list, skipping what went away.
    std::vector<Ref<Component>> components;
    for (const auto& component : on.GetGameObject().Components())
    {
        components.emplace_back(component.get());
    }
    for (const auto& ref : components)
    {
        // Checked anew for each component, since the handler called before may have disabled
        // either side.
        Component* component = ref.Get();
        if (component == nullptr || !component->IsActiveAndEnabled() || !other.IsActiveAndEnabled()
            || other.GetGameObject().IsPendingDestroy())
        {
            continue;
        }
        if (auto* handler = dynamic_cast<ITriggerHandler2D*>(component))
        {
            handler->OnTriggerEnter2D(other);
        }
    }
}
} // namespace

bool BoxCollider2D::OverlapPoint(Vector2 point) const
{
    const Box box = WorldBox(GetTransform(), _size, _offset);
    return point.x >= box.xMin && point.x <= box.xMax && point.y >= box.yMin && point.y <= box.yMax;
}

bool BoxCollider2D::Overlaps(const BoxCollider2D& other) const
{
    const Box a = WorldBox(GetTransform(), _size, _offset);
    const Box b = WorldBox(other.GetTransform(), other._size, other._offset);
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

void BoxCollider2D::Deserialize(const FieldReader& fields)
{
    std::vector<float> values;
    if (fields.Read("size", values))
    {
        // Both numbers are taken or neither: a wrong count, NaN or infinity is reported and the
        // old size stays.
        if (values.size() == 2 && std::isfinite(values[0]) && std::isfinite(values[1]))
        {
            _size = {values[0], values[1]};
        }
        else
        {
            fields.Error("field 'size' must be [width, height]");
        }
    }
    fields.Read("isTrigger", _isTrigger);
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
        // Layer n answers to bit n, so layer 3 needs the mask bit 8; the shift is defined for
        // layers 0 to 31.
        if (!collider->IsAlive() || !collider->IsActiveAndEnabled()
            || (layerMask & (1u << collider->GetGameObject().Layer())) == 0 || !collider->OverlapPoint(point))
        {
            continue;
        }
        const float z = collider->GetTransform().Position().z;
        // On equal z the collider listed first wins, as only a strictly smaller z replaces it.
        if (best == nullptr || z < bestZ)
        {
            best = collider;
            bestZ = z;
        }
    }
    return best;
}

void Physics2D::StepContacts()
{
    std::vector<Ref<BoxCollider2D>> live;
    for (BoxCollider2D* collider : Colliders())
    {
        if (collider->IsActiveAndEnabled() && !collider->GetGameObject().IsPendingDestroy())
        {
            live.emplace_back(collider);
        }
    }
    std::vector<Contact> current;
    std::vector<std::pair<Ref<BoxCollider2D>, Ref<BoxCollider2D>>> began;
    const std::vector<Contact>& previous = Contacts();
    for (size_t i = 0; i < live.size(); i++)
    {
        for (size_t j = i + 1; j < live.size(); j++)
        {
            BoxCollider2D& a = *live[i];
            BoxCollider2D& b = *live[j];
            if ((!a.IsTrigger() && !b.IsTrigger()) || &a.GetGameObject() == &b.GetGameObject() || !a.Overlaps(b))
            {
                continue;
            }
            // Smaller id first, so a pair compares equal whichever collider is listed first: ids 7
            // and 4 give (4, 7). Re-enabling a collider moves it to the end of the list, which
            // would otherwise make a lasting contact look new.
            const Contact contact = std::minmax(a.InstanceId(), b.InstanceId());
            current.push_back(contact);
            if (std::find(previous.begin(), previous.end(), contact) == previous.end())
            {
                began.emplace_back(live[i], live[j]);
            }
        }
    }
    // `previous` refers to this same list, so it may be replaced only once all pairs have been
    // compared.
    Contacts() = std::move(current);
    // Told after the pass, so that a handler moving or destroying colliders cannot upset it; a
    // collider a handler destroyed or switched off is told nothing more.
    const auto usable = [](const Ref<BoxCollider2D>& c) {
        return c && c->IsActiveAndEnabled() && !c->GetGameObject().IsPendingDestroy();
    };
    for (auto& [a, b] : began)
    {
        if (usable(a) && usable(b))
        {
            TellHandlers(*a, *b);
        }
        if (usable(a) && usable(b))
        {
            TellHandlers(*b, *a);
        }
    }
}

// Pairs still overlapping at the next step then count as begun and are told again.
void Physics2D::ClearContacts()
{
    Contacts().clear();
}

} // namespace Platform::Physics
