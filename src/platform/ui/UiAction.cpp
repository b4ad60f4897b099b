/*
 * Turns the bindings of a template into calls on components. Registration files an invoker under
 * its type and method name; reading a template looks each binding up there, checks the argument's
 * kind and keeps a copy of the operation, while the target object is filled in later. Firing runs
 * the stored bindings in order and then the handlers added by code. Mistakes in a template are
 * reported as it is read, and a binding that fails when fired is logged once.
 */
#include "platform/ui/UiAction.h"

#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/IUiHost.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace Platform::UI {

namespace {
constexpr std::string_view kLogClass = "UiAction";

// Joins the two names with a dot, as in "ShopScreen.Hide"; registration and lookup must build the
// key alike.
std::string KeyOf(std::string_view type, std::string_view method)
{
    return std::string(type) + "." + std::string(method);
}

/// A constant of a template: a flag, a number, a text or [x, y].
std::optional<UiValue> ReadConstant(const FieldReader& item)
{
    if (item.IsBool())
    {
        return UiValue(*item.AsBool());
    }
    if (item.IsNumber())
    {
        const double number = *item.AsDouble();
        // The bound lies well inside the range of a float, so the narrowing below cannot overflow;
        // NaN and infinity are turned away as well.
        if (!std::isfinite(number) || std::abs(number) > 1e30)
        {
            return std::nullopt;
        }
        return UiValue(static_cast<float>(number));
    }
    if (item.IsString())
    {
        return UiValue(*item.AsString());
    }
    if (item.IsArray() && item.Size() == 2 && item.At(0).IsNumber() && item.At(1).IsNumber())
    {
        const double x = *item.At(0).AsDouble();
        const double y = *item.At(1).AsDouble();
        if (std::isfinite(x) && std::isfinite(y) && std::abs(x) <= 1e30 && std::abs(y) <= 1e30)
        {
            return UiValue(Vector2{static_cast<float>(x), static_cast<float>(y)});
        }
    }
    return std::nullopt;
}
} // namespace

std::string_view DescribeKind(EUiValue kind)
{
    switch (kind)
    {
        case EUiValue::None:
            return "nothing";
        case EUiValue::Bool:
            return "a flag";
        case EUiValue::Number:
            return "a number";
        case EUiValue::Text:
            return "a text";
        case EUiValue::Vector2:
            return "a two-number vector";
    }
    // Reached only by a value outside the enumerators.
    return "something unknown";
}

void BindingTable::RegisterOperation(
    const std::string& typeName, const std::string& method, EUiValue argument, Invoker invoker)
{
    // Registering the same name again replaces the operation, but bindings already read keep the
    // copy they took.
    _operations[KeyOf(typeName, method)] = Operation{argument, std::move(invoker)};
}

const BindingTable::Operation* BindingTable::Find(std::string_view typeName, std::string_view method) const
{
    auto it = _operations.find(KeyOf(typeName, method));
    // The pointer leads into the map, whose entries stay in place while others are added.
    return it == _operations.end() ? nullptr : &it->second;
}

BindingTable* BindingsOf(const Component& component)
{
    // A component without an object has no engine to look for, so the host is not asked.
    IUiHost* host = component.HasGameObject() ? UiHostOf(component) : nullptr;
    return host == nullptr ? nullptr : &host->GetUi().GetBindings();
}

BindingTable* Bindings::CurrentTable()
{
    UiSystem* ui = UiSystem::Current();
    if (ui == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, "a binding was registered with no interface running; it is dropped");
        return nullptr;
    }
    return &ui->GetBindings();
}

// The header only declares GameObject, so its templates get the components through this function,
// as plain pointers that own nothing.
std::vector<Component*> BindingTable::TargetComponents(GameObject& target)
{
    std::vector<Component*> components;
    for (const auto& component : target.Components())
    {
        components.push_back(component.get());
    }
    return components;
}

void UiAction::Invoke(const UiValue& value)
{
    // A handler may destroy the control; walk a copy of the bindings.
    auto bindings = _bindings;
    for (size_t i = 0; i < bindings.size(); i++)
    {
        Binding& binding = bindings[i];
        GameObject* target = binding.target.Get();
        // A constant wins over the control's value: a slider at 0.4 bound with the argument 1
        // hands over 1.
        const UiValue& argument = binding.argument.has_value() ? *binding.argument : value;
        // A lost target is caught before the invoker runs; the invoker itself answers false for a
        // missing component or a value of the wrong kind.
        if (target == nullptr || !binding.operation.invoke(*target, argument))
        {
            if (i < _bindings.size() && !_bindings[i].reported)
            {
                // Marked in the member list, since a mark on the copy would vanish with it and the
                // error would return at every firing.
                _bindings[i].reported = true;
                LogLine(
                    ELogLevel::Error,
                    kLogClass,
                    binding.context + ": the binding to " + binding.component + "." + binding.method
                        + (target == nullptr ? " has lost its object"
                                             : " finds no such component on its object, or was handed "
                                   + std::string(DescribeKind(KindOf(argument)))));
            }
        }
    }
    // Handlers added by code get no value; they have to ask the control for it.
    _event.Raise();
}

void UiAction::Read(const Component& owner, const FieldReader& fields, std::string_view key)
{
    // Without an interface the table is null, and every well-formed binding is then reported as
    // naming an unknown operation.
    Read(fields, key, BindingsOf(owner));
}

const BindingTable* UiAction::CurrentTable()
{
    UiSystem* ui = UiSystem::Current();
    return ui == nullptr ? nullptr : &ui->GetBindings();
}

void UiAction::Read(const FieldReader& fields, std::string_view key, const BindingTable* table)
{
    // A missing key is no error and leaves the list as it was.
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
        // The index counts rejected items too, so "onValueChanged[1]" names the second entry as
        // written in the template.
        const std::string where = std::string(key) + "[" + std::to_string(index++) + "]";
        if (!item.IsObject())
        {
            fields.Error("field '" + where + "' must be {\"target\", \"component\", \"method\"}");
            continue;
        }
        Binding binding;
        if (!item.Read("component", binding.component) || !item.Read("method", binding.method))
        {
            fields.Error("field '" + where + "' needs \"component\" and \"method\"");
            continue;
        }
        if (!item.Has("target") || item.Child("target").IsNull())
        {
            fields.Error("field '" + where + "' needs a \"target\" naming an object of the template");
            continue;
        }
        const BindingTable::Operation* operation =
            table == nullptr ? nullptr : table->Find(binding.component, binding.method);
        if (operation == nullptr)
        {
            fields.Error(
                "field '" + where + "' names " + binding.component + "." + binding.method
                + ", which is not an operation controls can call");
            continue;
        }
        const std::string name = binding.component + "." + binding.method;
        if (item.Has("argument"))
        {
            binding.argument = ReadConstant(item.Child("argument"));
            if (!binding.argument.has_value())
            {
                fields.Error("field '" + where + ".argument' must be a flag, a number, a text or [x, y]");
                continue;
            }
            // An operation that takes nothing refuses a constant, rather than silently ignoring
            // it.
            if (operation->argument == EUiValue::None
                || !BindingTable::Fits(KindOf(*binding.argument), operation->argument))
            {
                fields.Error(
                    "field '" + where + ".argument' is " + std::string(DescribeKind(KindOf(*binding.argument)))
                    + ", but " + name + " takes " + std::string(DescribeKind(operation->argument)));
                continue;
            }
        }
        else if (operation->argument != EUiValue::None && !BindingTable::Fits(_raises, operation->argument))
        {
            // With no constant the control's own value must fit, so a toggle's flag cannot drive
            // an operation that takes a number. An operation that takes nothing accepts any
            // control, because its invoker ignores the value.
            fields.Error(
                "field '" + where + "' binds " + name + ", which takes "
                + std::string(DescribeKind(operation->argument)) + ", but the control gives "
                + std::string(DescribeKind(_raises)) + " and no \"argument\" is named");
            continue;
        }
        // A copy, so that firing needs no table lookup and no pointer into the table.
        binding.operation = *operation;
        binding.context = fields.Context() + "." + where;
        // Bindings are only appended, so this index still names the same one when the callback
        // runs. The callback also holds `this`, so the action must stay at its address until then.
        const size_t slot = _bindings.size();
        _bindings.push_back(std::move(binding));
        // The target is filled once the whole template is built; the list may grow meanwhile.
        item.BindObject("target", [this, slot](Object* object) { return _bindings[slot].target.Take(object); });
    }
}

} // namespace Platform::UI
