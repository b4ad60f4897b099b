#include "platform/ui/UiAction.h"

#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Platform::UI {

namespace {
constexpr std::string_view kLogClass = "UiAction";

std::map<std::string, Bindings::Invoker, std::less<>>& Table()
{
    static std::map<std::string, Bindings::Invoker, std::less<>> s_table;
    return s_table;
}

std::string KeyOf(std::string_view type, std::string_view method)
{
    return std::string(type) + "." + std::string(method);
}
} // namespace

void Bindings::RegisterInvoker(const std::string& typeName, const std::string& method, Invoker invoker)
{
    Table()[KeyOf(typeName, method)] = std::move(invoker);
}

const Bindings::Invoker* Bindings::Find(std::string_view typeName, std::string_view method)
{
    auto it = Table().find(KeyOf(typeName, method));
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<Component*> Bindings::TargetComponents(GameObject& target)
{
    std::vector<Component*> components;
    for (const auto& component : target.Components())
    {
        components.push_back(component.get());
    }
    return components;
}

void UiAction::Invoke()
{
    // A handler may destroy the control; walk a copy of the bindings.
    auto bindings = _bindings;
    for (size_t i = 0; i < bindings.size(); i++)
    {
        Binding& binding = bindings[i];
        GameObject* target = binding.target.Get();
        const Bindings::Invoker* invoker = Bindings::Find(binding.component, binding.method);
        if (target == nullptr || invoker == nullptr || !(*invoker)(*target))
        {
            if (i < _bindings.size() && !_bindings[i].reported)
            {
                _bindings[i].reported = true;
                LogLine(
                    ELogLevel::Error,
                    kLogClass,
                    binding.context + ": the binding to " + binding.component + "." + binding.method
                        + (target == nullptr ? " has lost its object" : " finds no such component on its object"));
            }
        }
    }
    _event.Raise();
}

void UiAction::Read(const FieldReader& fields, std::string_view key)
{
    if (!fields.Has(key))
    {
        return;
    }
    const FieldReader list = fields.Child(key);
    if (!list.IsArray())
    {
        fields.Error("field '" + std::string(key) + "' must be an array of bindings");
        return;
    }
    size_t index = 0;
    for (const FieldReader& item : list.Items())
    {
        const std::string where = std::string(key) + "[" + std::to_string(index++) + "]";
        if (!item.IsObject())
        {
            fields.Error("field '" + where + "' must be {\"target\", \"component\", \"method\"}");
            continue;
        }
        Binding binding;
        GameObject* target = nullptr;
        if (!item.Read("component", binding.component) || !item.Read("method", binding.method))
        {
            fields.Error("field '" + where + "' needs \"component\" and \"method\"");
            continue;
        }
        if (!item.Has("target") || !item.ReadObject("target", target) || target == nullptr)
        {
            fields.Error("field '" + where + "' needs a \"target\" naming an object of the template");
            continue;
        }
        if (Bindings::Find(binding.component, binding.method) == nullptr)
        {
            fields.Error(
                "field '" + where + "' names " + binding.component + "." + binding.method
                + ", which is not an operation controls can call");
            continue;
        }
        binding.target = target;
        binding.context = fields.Context() + "." + where;
        _bindings.push_back(std::move(binding));
    }
}

} // namespace Platform::UI
