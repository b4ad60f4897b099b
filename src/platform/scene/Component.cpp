/*
 * Keeps a component's enabled, sleep and update flags and passes changes on: sleeping and waking
 * go to the host, enabling goes to the owning object, which decides on the callbacks. Only the
 * count of dropped updates is shared by the whole process.
 */
#include "platform/scene/Component.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<uint64_t> s_updatesDropped{0};
} // namespace

uint64_t Component::UpdatesDroppedCount()
{
    return s_updatesDropped.load(std::memory_order_relaxed);
}

void Component::SetUpdateFlags(uint32_t flags)
{
    // Counts only when a set bit is cleared: going from 3 to 1 leaves 3 & ~1 = 2 and counts, going
    // from 1 to 3 leaves 0.
    if ((_updateFlags & ~flags) != 0)
    {
        s_updatesDropped.fetch_add(1, std::memory_order_relaxed);
    }
    _updateFlags = flags;
}

void Component::SleepUpdates()
{
    if (!_asleep && _gameObject != nullptr)
    {
        _asleep = true;
        Host().SleepUpdates(*this);
    }
}

void Component::WakeUpdates()
{
    if (_asleep && _gameObject != nullptr)
    {
        _asleep = false;
        Host().WakeUpdates(*this);
    }
}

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
    // Written straight to the field, without SetEnabled, since the component may not have an
    // object yet.
    fields.Read("enabled", _enabled);
}

} // namespace Platform
