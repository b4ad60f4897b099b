#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Platform {
class Component;
class FieldReader;
class GameObject;
} // namespace Platform

namespace Platform::UI {

/// What a control hands to the operation it is bound to: nothing for a click, the new value of a
/// slider (a number), a toggle (a flag) or a scroll view (its normalised position), or the
/// constant the binding names in the template.
using UiValue = std::variant<std::monostate, bool, float, std::string, Vector2>;

/// The kinds of `UiValue`, in its order.
enum class EUiValue : int
{
    None = 0,
    Bool = 1,
    Number = 2,
    Text = 3,
    Vector2 = 4,
};

/// The kind of a value.
inline EUiValue KindOf(const UiValue& value)
{
    return static_cast<EUiValue>(value.index());
}

/// The name of a kind in messages ("a number").
std::string_view DescribeKind(EUiValue kind);

/// The public operations that templates may bind controls to, by component type and name, kept
/// per engine by its interface (`engine.GetUi().GetBindings().Register<ShopScreen>("ShopScreen",
/// "Hide", &ShopScreen::Hide)`). An operation takes no argument, or one flag, whole number,
/// number, text or two-number vector.
class BindingTable final
{
public:
    /// Calls the operation on the first live component of the type on `target`; false when it
    /// has none or the value does not fit the operation.
    using Invoker = std::function<bool(GameObject& target, const UiValue& argument)>;

    struct Operation
    {
        /// What the operation takes (`None`: nothing).
        EUiValue argument = EUiValue::None;
        Invoker invoke;
    };

    template <typename T>
    void Register(const std::string& typeName, const std::string& method, void (T::*function)())
    {
        RegisterOperation(typeName, method, EUiValue::None, [function](GameObject& target, const UiValue&) {
            T* typed = FirstOf<T>(target);
            if (typed != nullptr)
            {
                (typed->*function)();
            }
            return typed != nullptr;
        });
    }

    template <typename T, typename Arg>
    void Register(const std::string& typeName, const std::string& method, void (T::*function)(Arg))
    {
        using Plain = std::remove_cvref_t<Arg>;
        RegisterOperation(
            typeName, method, KindOfArgument<Plain>(), [function](GameObject& target, const UiValue& value) {
                const std::optional<Plain> argument = ValueAs<Plain>(value);
                T* typed = argument.has_value() ? FirstOf<T>(target) : nullptr;
                if (typed != nullptr)
                {
                    (typed->*function)(*argument);
                }
                return typed != nullptr;
            });
    }

    void RegisterOperation(const std::string& typeName, const std::string& method, EUiValue argument, Invoker invoker);
    /// A registered operation, or null.
    const Operation* Find(std::string_view typeName, std::string_view method) const;

    size_t Size() const { return _operations.size(); }

    /// Whether a value of kind `given` can be handed to an operation that takes `wanted`
    /// (numbers go to whole-number operations rounded).
    static bool Fits(EUiValue given, EUiValue wanted) { return given == wanted; }

private:
    template <typename T>
    static T* FirstOf(GameObject& target)
    {
        for (Component* component : TargetComponents(target))
        {
            if (auto* typed = dynamic_cast<T*>(component); typed != nullptr && typed->IsAlive())
            {
                return typed;
            }
        }
        return nullptr;
    }

    template <typename A>
    static constexpr EUiValue KindOfArgument()
    {
        if constexpr (std::is_same_v<A, bool>)
        {
            return EUiValue::Bool;
        }
        else if constexpr (std::is_arithmetic_v<A>)
        {
            return EUiValue::Number;
        }
        else if constexpr (std::is_same_v<A, std::string>)
        {
            return EUiValue::Text;
        }
        else
        {
            static_assert(std::is_same_v<A, Vector2>, "a bound operation takes a flag, a number, a text or a Vector2");
            return EUiValue::Vector2;
        }
    }

    template <typename A>
    static std::optional<A> ValueAs(const UiValue& value)
    {
        if constexpr (std::is_same_v<A, bool>)
        {
            return std::holds_alternative<bool>(value) ? std::optional<A>(std::get<bool>(value)) : std::nullopt;
        }
        else if constexpr (std::is_integral_v<A>)
        {
            return std::holds_alternative<float>(value)
                ? std::optional<A>(static_cast<A>(std::lround(std::get<float>(value))))
                : std::nullopt;
        }
        else if constexpr (std::is_arithmetic_v<A>)
        {
            return std::holds_alternative<float>(value) ? std::optional<A>(static_cast<A>(std::get<float>(value)))
                                                        : std::nullopt;
        }
        else if constexpr (std::is_same_v<A, std::string>)
        {
            return std::holds_alternative<std::string>(value) ? std::optional<A>(std::get<std::string>(value))
                                                              : std::nullopt;
        }
        else
        {
            return std::holds_alternative<Vector2>(value) ? std::optional<A>(std::get<Vector2>(value)) : std::nullopt;
        }
    }

    static std::vector<Component*> TargetComponents(GameObject& target);

    std::map<std::string, Operation, std::less<>> _operations;
};

/// The binding table of the engine running `component`'s object; null when that engine has no
/// interface.
BindingTable* BindingsOf(const Component& component);

/// The older spelling of a registration, kept so that `Bindings::Register<T>(...)` still builds:
/// it registers into the table of the interface made last. New code registers into its engine's
/// table (`engine.GetUi().GetBindings()`).
struct Bindings final
{
    template <typename T, typename Function>
    static void Register(const std::string& typeName, const std::string& method, Function function)
    {
        if (BindingTable* table = CurrentTable())
        {
            table->Register<T>(typeName, method, function);
        }
    }

private:
    static BindingTable* CurrentTable();
};

/// A list of calls made when a control fires: bindings read from a template ({"target": object
/// name, "component": type, "method": operation, "argument": an optional constant}) and handlers
/// added by code. A control that fires with a value (a slider, a toggle, a scroll view) hands it
/// to every binding that names no constant. A binding that names an unknown object or operation,
/// or whose argument does not fit the operation, is reported with its template and field and
/// dropped.
class UiAction final
{
public:
    /// `raises`: the kind of value the control fires with (`None` for a click).
    explicit UiAction(EUiValue raises = EUiValue::None)
        : _raises(raises)
    { }

    UiAction(const UiAction&) = delete;
    UiAction& operator=(const UiAction&) = delete;

    /// Adds a handler until the subscription goes.
    [[nodiscard]] Subscription Subscribe(std::function<void()> handler) { return _event.Subscribe(std::move(handler)); }

    /// Adds a handler for as long as the control lives (or until `RemoveAll`).
    void AddListener(std::function<void()> handler) { _event.SubscribeForever(std::move(handler)); }

    /// Drops the handlers added by code (template bindings stay).
    void RemoveAll() { _event.Clear(); }

    /// Makes every call: template bindings first, in order, then the handlers.
    void Invoke() { Invoke(UiValue{}); }

    /// As `Invoke`, handing `value` to the bindings that name no constant.
    void Invoke(const UiValue& value);

    /// Reads template bindings from the array `key` of `fields`, naming operations of `owner`'s
    /// engine (`owner` is the control that fires).
    void Read(const Component& owner, const FieldReader& fields, std::string_view key);

    /// The older spelling: names operations of the interface made last.
    void Read(const FieldReader& fields, std::string_view key) { Read(fields, key, CurrentTable()); }

    size_t BindingCount() const { return _bindings.size(); }

private:
    struct Binding
    {
        ObjectRef target;
        std::string component;
        std::string method;
        BindingTable::Operation operation;
        /// The constant of the template; none: the control's own value.
        std::optional<UiValue> argument;
        std::string context;
        bool reported = false;
    };

    void Read(const FieldReader& fields, std::string_view key, const BindingTable* table);
    static const BindingTable* CurrentTable();

    EUiValue _raises = EUiValue::None;
    std::vector<Binding> _bindings;
    Event<> _event;
};

} // namespace Platform::UI
