#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Component;
class FieldReader;
class GameObject;
} // namespace Platform

namespace Platform::UI {

/// The public operations that templates may bind controls to, by component type and name
/// (`Bindings::Register<ShopScreen>("ShopScreen", "Hide", &ShopScreen::Hide)`).
class Bindings final
{
public:
    using Invoker = std::function<bool(GameObject& target)>;

    template <typename T>
    static void Register(const std::string& typeName, const std::string& method, void (T::*function)())
    {
        RegisterInvoker(typeName, method, [function](GameObject& target) {
            for (const auto& component : TargetComponents(target))
            {
                if (auto* typed = dynamic_cast<T*>(component); typed != nullptr && typed->IsAlive())
                {
                    (typed->*function)();
                    return true;
                }
            }
            return false;
        });
    }

    static void RegisterInvoker(const std::string& typeName, const std::string& method, Invoker invoker);
    /// The invoker of a registered operation, or null.
    static const Invoker* Find(std::string_view typeName, std::string_view method);

private:
    static std::vector<Component*> TargetComponents(GameObject& target);
};

/// A list of calls made when a control fires: bindings read from a template ({"target": object
/// name, "component": type, "method": operation}) and handlers added by code. A binding that
/// names an unknown object or operation is reported with its template and field and dropped.
class UiAction final
{
public:
    UiAction() = default;
    UiAction(const UiAction&) = delete;
    UiAction& operator=(const UiAction&) = delete;

    /// Adds a handler until the subscription goes.
    [[nodiscard]] Subscription Subscribe(std::function<void()> handler) { return _event.Subscribe(std::move(handler)); }

    /// Adds a handler for as long as the control lives (or until `RemoveAll`).
    void AddListener(std::function<void()> handler) { _event.SubscribeForever(std::move(handler)); }

    /// Drops the handlers added by code (template bindings stay).
    void RemoveAll() { _event.Clear(); }

    /// Makes every call: template bindings first, in order, then the handlers.
    void Invoke();

    /// Reads template bindings from the array `key` of `fields`.
    void Read(const FieldReader& fields, std::string_view key);

    size_t BindingCount() const { return _bindings.size(); }

private:
    struct Binding
    {
        Ref<GameObject> target;
        std::string component;
        std::string method;
        std::string context;
        bool reported = false;
    };

    std::vector<Binding> _bindings;
    Event<> _event;
};

} // namespace Platform::UI
