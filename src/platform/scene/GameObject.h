#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/IComponentHost.h"
#include "platform/scene/Transform.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class LoadedScene;

/// A scene object: a transform and a list of components. Owned by its scene; destroyed through
/// `Engine::Destroy`, at the end of the frame.
class GameObject final : public Object
{
public:
    GameObject(IComponentHost& host, std::string name, bool rectTransform = false);
    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }

    LoadedScene* Scene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }

    /// The object's tag (empty: untagged), asked by touch tests.
    const std::string& Tag() const { return _tag; }

    void SetTag(std::string tag) { _tag = std::move(tag); }

    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// The object's layer, 0 to 31, matched against layer masks by touch tests and raycasts.
    int Layer() const { return _layer; }

    void SetLayer(int layer) { _layer = layer < 0 || layer > 31 ? 0 : layer; }

    /// Active itself and under active parents (kept as flags and parents change, not searched).
    bool ActiveInHierarchy() const { return _activeInHierarchy && IsAlive(); }

    void SetActive(bool active);

    /// Adds a component. When the object is active it wakes and enables at once.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    /// Adds a component made elsewhere (a type registry).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* GetComponent() const
    {
        for (const auto& component : _components)
        {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && typed->IsAlive())
            {
                return typed;
            }
        }
        return nullptr;
    }

    template <typename T>
    T* GetComponentInChildren() const;

    /// The first live component that claimed `slot`, or null; no search of the component list
    /// unless the one found last was destroyed. The slot is filled as components are added.
    Component* SlotComponent(EComponentSlot slot) const
    {
        Component* found = _slots[static_cast<size_t>(slot)];
        return found == nullptr || found->IsAlive() ? found : RefindSlot(slot);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Used by the engine: wakes and enables components added while the object was being built.
    void Activate();
    /// Used by the engine when the object is destroyed.
    void DestroyNow();

    bool IsPendingDestroy() const { return _pendingDestroy; }

    /// The frame loop that runs its components.
    IComponentHost& Host() const { return _host; }

private:
    friend class Engine;
    friend class LoadedScene;
    friend class SceneSystem;
    friend class Component;
    friend class Transform;

    Component& Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool wasActive);
    void Wake(Component& component);
    void RefreshEnabled(Component& component);
    Component* RefindSlot(EComponentSlot slot) const;
    /// Brings the kept active-in-hierarchy flag of this object and those below up to date.
    void RecomputeActive();

    IComponentHost& _host;
    LoadedScene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    mutable std::array<Component*, static_cast<size_t>(EComponentSlot::Count)> _slots{};
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _building = false;
    bool _pendingDestroy = false;
};

template <typename T>
T* GameObject::GetComponentInChildren() const
{
    if (auto* found = GetComponent<T>())
    {
        return found;
    }
    for (Transform* child : _transform->Children())
    {
        if (auto* found = child->GetGameObject().GetComponentInChildren<T>())
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace Platform
