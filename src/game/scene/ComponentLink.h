#pragma once

#include "platform/core/Object.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Game {

/// A reference to a component of another object of the same scene or template, stored as that
/// object's name. The component is looked up on first use (the object may still be getting its
/// components while the reference is read) and kept; a destroyed one reads as null.
template <typename T>
class ComponentLink final
{
public:
    ComponentLink() = default;

    ComponentLink(T* component) // NOLINT(google-explicit-constructor): stands in for a pointer
        : _component(component)
    { }

    T* Get() const
    {
        if (T* component = _component.Get())
        {
            return component;
        }
        Platform::GameObject* object = _object.Get();
        if (object == nullptr)
        {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Platform::Transform>)
        {
            _component = &object->GetTransform();
        }
        else
        {
            _component = object->GetComponent<T>();
        }
        return _component.Get();
    }

    T* operator->() const { return Get(); }

    explicit operator bool() const { return Get() != nullptr; }

    /// Reads the object name under `key`; false when the field is missing or names no object.
    bool Read(const Platform::FieldReader& fields, std::string_view key)
    {
        Platform::GameObject* object = nullptr;
        if (!fields.Has(key) || !fields.ReadObject(key, object))
        {
            return false;
        }
        _object = object;
        _component.Reset();
        return true;
    }

    void SetObject(Platform::GameObject* object)
    {
        _object = object;
        _component.Reset();
    }

    void Reset()
    {
        _object.Reset();
        _component.Reset();
    }

private:
    Platform::Ref<Platform::GameObject> _object;
    mutable Platform::Ref<T> _component;
};

/// Reads a list of object names into links; unknown names are logged and skipped.
template <typename T>
bool ReadComponentLinks(const Platform::FieldReader& fields, std::string_view key, std::vector<ComponentLink<T>>& out)
{
    if (!fields.Has(key))
    {
        return false;
    }
    const Platform::FieldReader list = fields.Child(key);
    if (!list.IsArray())
    {
        fields.Error("field '" + std::string(key) + "' should be a list of object names");
        return false;
    }
    out.clear();
    for (size_t i = 0; i < list.Size(); i++)
    {
        const Platform::FieldReader item = list.At(i);
        const std::optional<std::string> name = item.AsString();
        if (!name.has_value() || fields.Resolver() == nullptr)
        {
            fields.Error("field '" + std::string(key) + "' holds something that is not an object name");
            continue;
        }
        auto* object = dynamic_cast<Platform::GameObject*>(fields.Resolver()->ResolveObject(*name));
        if (object == nullptr)
        {
            fields.Error("field '" + std::string(key) + "' names an unknown object");
            continue;
        }
        ComponentLink<T> link;
        link.SetObject(object);
        out.push_back(std::move(link));
    }
    return true;
}

} // namespace Game
