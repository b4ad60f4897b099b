#include "platform/scene/Component.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

Transform& Component::GetTransform() const
{
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
    {
        return;
    }
    _enabled = enabled;
    // A layout, a layout element or a graphic switched on or off changes what its layout measures.
    if (_slot != EComponentSlot::None)
    {
        GetTransform().MarkLayoutDirty();
        Transform::CountLayoutMark();
    }
    _gameObject->RefreshEnabled(*this);
}

IComponentHost& Component::Host() const
{
    return _gameObject->Host();
}

bool Component::IsActiveAndEnabled() const
{
    return IsAlive() && _enabled && _gameObject != nullptr && _gameObject->ActiveInHierarchy();
}

void Component::Deserialize(const FieldReader& fields)
{
    fields.Read("enabled", _enabled);
}

} // namespace Platform
