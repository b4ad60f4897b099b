#pragma once

#include "platform/core/Object.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

/// The readable name of a type, for error lines ("Label", not its mangled form).
template <typename T>
std::string TypeName()
{
    const char* mangled = typeid(T).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (auto colon = name.rfind("::"); colon != std::string::npos)
    {
        name.erase(0, colon + 2);
    }
    return name;
}

/// A template's reference to a component of one of its objects (or, with `ObjectRef`, to the
/// object itself), written in the template as the object's name. Read in `Deserialize` with
/// `Read(fields, "_field")`; it is filled once every component of the instance exists and before
/// any of them wakes, so a component may name objects listed after it. A name that finds no object,
/// or an object without a `T`, is an error naming the template, the object and the field. A
/// destroyed target reads as null. The name forms are described with `SceneSystem::Instantiate`.
template <typename T>
class ComponentRef final
{
public:
    ComponentRef() = default;

    ComponentRef(T* target) // NOLINT(google-explicit-constructor): stands in for a pointer
        : _target(target)
    { }

    T* Get() const { return _target.Get(); }

    T* operator->() const { return _target.Get(); }

    T& operator*() const { return *_target.Get(); }

    explicit operator bool() const { return _target.Get() != nullptr; }

    bool operator==(const T* other) const { return _target.Get() == other; }

    operator const Ref<T>&() const { return _target; } // NOLINT(google-explicit-constructor): a Ref where one is asked

    void Reset() { _target.Reset(); }

    /// Reads the object name under `key`; false when the field is missing. A null value empties
    /// the reference.
    bool Read(const FieldReader& fields, std::string_view key)
    {
        return fields.BindObject(key, [this](Object* object) { return Take(object); });
    }

    /// Takes `object`'s `T`; answers what the object lacks when it has none (empty when taken).
    std::string Take(Object* object)
    {
        _target.Reset();
        if (object == nullptr)
        {
            return {};
        }
        auto* gameObject = dynamic_cast<GameObject*>(object);
        if (gameObject == nullptr)
        {
            return "is not a scene object";
        }
        T* target = nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
        {
            target = gameObject;
        }
        else if constexpr (std::is_base_of_v<Transform, T>)
        {
            target = dynamic_cast<T*>(&gameObject->GetTransform());
        }
        else
        {
            target = gameObject->template GetComponent<T>();
        }
        if (target == nullptr)
        {
            return "has no " + TypeName<T>();
        }
        _target = target;
        return {};
    }

private:
    Ref<T> _target;
};

/// A template's reference to one of its objects.
using ObjectRef = ComponentRef<GameObject>;

/// Reads a list of object names into references, filled as `ComponentRef::Read` fills one; false
/// when the field is missing. The list must not grow or shrink until the instance is built.
template <typename T>
bool ReadRefs(const FieldReader& fields, std::string_view key, std::vector<ComponentRef<T>>& out)
{
    if (!fields.Has(key))
    {
        return false;
    }
    const FieldReader list = fields.Child(key);
    if (!list.IsArray())
    {
        fields.Error("field '" + std::string(key) + "' should be a list of object names");
        return false;
    }
    out.clear();
    out.resize(list.Size());
    for (size_t i = 0; i < list.Size(); i++)
    {
        ComponentRef<T>* ref = &out[i];
        list.BindObject(i, [ref](Object* object) { return ref->Take(object); });
    }
    return true;
}

} // namespace Platform
