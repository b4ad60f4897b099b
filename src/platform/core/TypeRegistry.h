#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

/// A table from a type name stored in data to a factory of that type.
template <typename TBase>
class TypeRegistry final
{
public:
    using Factory = std::function<std::unique_ptr<TBase>()>;

    template <typename T>
    void Register(std::string name)
    {
        _factories[std::move(name)] = []() {
            return std::make_unique<T>();
        };
    }

    void Register(std::string name, Factory factory) { _factories[std::move(name)] = std::move(factory); }

    /// A new instance, or null for an unknown name.
    std::unique_ptr<TBase> Create(std::string_view name) const
    {
        auto it = _factories.find(name);
        if (it == _factories.end())
        {
            return nullptr;
        }
        return it->second();
    }

    bool Contains(std::string_view name) const { return _factories.find(name) != _factories.end(); }

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

} // namespace Platform
