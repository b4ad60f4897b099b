#include "platform/scene/Component.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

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
    _gameObject->RefreshEnabled(*this);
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
