/*
 * Runs the life of a scene object: it owns the components, keeps the active flag in step with the
 * parents, and decides when a component gets Awake, OnEnable, OnDisable and OnDestroy. Flags on
 * the component record which callbacks have run, so Attach, Activate, SetActive and DestroyNow can
 * overlap without repeating one. Switching an object updates the active flags of its branch first
 * and notifies components second, so callbacks see the final state. Start is not called here, only
 * queued with the host.
 */
#include "platform/scene/GameObject.h"

namespace Platform {

GameObject::GameObject(IComponentHost& host, std::string name, bool rectTransform)
    : _host(host)
{
    SetName(std::move(name));
    std::unique_ptr<Transform> transform;
    if (rectTransform)
    {
        transform = std::make_unique<RectTransform>();
    }
    else
    {
        transform = std::make_unique<Transform>();
    }
    _transform = transform.get();
    transform->_gameObject = this;
    transform->SetName(Name());
    // The transform takes index 0, which DestroyNow relies on to end it last.
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::RecomputeActive()
{
    const Transform* parent = _transform->Parent();
    const bool active = _activeSelf && (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
    // The objects below take nothing from above but this flag, so an unchanged one ends the walk.
    if (active == _activeInHierarchy)
    {
        return;
    }
    _activeInHierarchy = active;
    for (Transform* child : _transform->Children())
    {
        child->GetGameObject().RecomputeActive();
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref._gameObject = this;
    ref.SetName(Name());
    _components.push_back(std::move(component));
    // None is 255, beyond the six slots, so a component that claims nothing skips this.
    if (const auto slot = static_cast<size_t>(ref.Slot()); slot < _slots.size())
    {
        if (_slots[slot] == nullptr || !_slots[slot]->IsAlive())
        {
            // Searches instead of storing ref, because an older live component of the same kind
            // comes first.
            RefindSlot(ref.Slot());
        }
    }
    if (!_building && ActiveInHierarchy())
    {
        Wake(ref);
        RefreshEnabled(ref);
    }
    return ref;
}

Component* GameObject::RefindSlot(EComponentSlot slot) const
{
    Component*& cached = _slots[static_cast<size_t>(slot)];
    cached = nullptr;
    for (const auto& component : _components)
    {
        if (component->Slot() == slot && component->IsAlive())
        {
            cached = component.get();
            break;
        }
    }
    return cached;
}

void GameObject::Wake(Component& component)
{
    if (component._awoken || !component.IsAlive())
    {
        return;
    }
    // Set before the call, so an Awake that leads back here does not run twice.
    component._awoken = true;
    component.Awake();
}

void GameObject::RefreshEnabled(Component& component)
{
    if (_building || !component.IsAlive())
    {
        return;
    }
    const bool shouldBeEnabled = component._enabled && ActiveInHierarchy() && !_pendingDestroy;
    if (shouldBeEnabled && !component._awoken)
    {
        Wake(component);
    }
    if (shouldBeEnabled && !component._enabledCalled)
    {
        component._enabledCalled = true;
        _host.RegisterComponent(component);
        component.OnEnable();
        if (!component._started)
        {
            _host.QueueStart(component);
        }
    }
    else if (!shouldBeEnabled && component._enabledCalled)
    {
        component._enabledCalled = false;
        component.OnDisable();
    }
}

void GameObject::Activate()
{
    _building = false;
    if (!ActiveInHierarchy())
    {
        return;
    }
    // Indexes: a wake may add components.
    for (size_t i = 0; i < _components.size(); i++)
    {
        Wake(*_components[i]);
    }
    // A second pass, so that the components have all had Awake before this loop enables the first.
    for (size_t i = 0; i < _components.size(); i++)
    {
        RefreshEnabled(*_components[i]);
    }
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active)
    {
        return;
    }
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RecomputeActive();
    // A branch that wakes brings what it draws back (under a plain transform as well).
    _transform->MarkDrawDirty();
    // Its parent's layout lines up one child more or fewer; its own layouts waited while it slept.
    if (_transform->AsRect() != nullptr)
    {
        _transform->MarkLayoutDirty();
        Transform::CountLayoutMark();
    }
    PropagateActive(wasActive);
}

void GameObject::PropagateActive(bool wasActive)
{
    const bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive)
    {
        return;
    }
    for (size_t i = 0; i < _components.size(); i++)
    {
        RefreshEnabled(*_components[i]);
    }
    // Walks a copy, since the callbacks may add or move children.
    for (Transform* child : std::vector<Transform*>(_transform->Children()))
    {
        GameObject& childObject = child->GetGameObject();
        // A child switched off itself was inactive before and stays so, and its branch with it.
        if (childObject._activeSelf)
        {
            childObject.PropagateActive(wasActive);
        }
    }
}

void GameObject::DestroyNow()
{
    if (!IsAlive())
    {
        return;
    }
    for (Transform* child : std::vector<Transform*>(_transform->Children()))
    {
        child->GetGameObject().DestroyNow();
    }
    // From here RefreshEnabled finds that no component should be enabled, so a callback cannot
    // switch one back on.
    _pendingDestroy = true;
    // Components go in reverse order of addition; the transform (first) goes last.
    for (size_t i = _components.size(); i-- > 0;)
    {
        Component& component = *_components[i];
        if (!component.IsAlive())
        {
            continue;
        }
        if (component._enabledCalled)
        {
            component._enabledCalled = false;
            component.OnDisable();
        }
        // A component that never woke gets no OnDestroy; the transform gets it regardless.
        if (component._awoken || &component == _transform)
        {
            component.OnDestroy();
        }
        component.MarkDestroyed();
    }
    // The object itself stays alive until its components have had their callbacks.
    MarkDestroyed();
}

} // namespace Platform
