#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Economy {

class CurrencyController;

/// The currency that a price, reward, condition or action names by two keys: its economy
/// module's and its own. The module asset is loaded asynchronously; until it has arrived the
/// currency is absent. Shared between an object and its pending load, so the load may finish
/// after the object is gone. Main thread only.
class CurrencyBinding final
{
public:
    /// The module key used when a record names none.
    static constexpr std::string_view kDefaultModuleKey = "Economy";

    /// Starts loading the module; the currency is set on a later frame when the module holds it.
    static std::shared_ptr<CurrencyBinding> Resolve(std::string moduleKey, std::string currencyKey);
    /// A binding to a currency at hand (absent for null).
    static std::shared_ptr<CurrencyBinding> Of(CurrencyController* currency);

    CurrencyController* Currency() const { return _currency.Get(); }

    /// The module key: that of the currency's module once it is set up, else the one asked for.
    std::string ModuleKey() const;
    /// The currency key: that of the currency when present, else the one asked for.
    std::string CurrencyKey() const;

    /// Whether the module lookup has finished (successfully or not).
    bool IsResolved() const { return _resolved; }

    /// Raised once when the module lookup finishes, currency found or not.
    Platform::Sink<> OnResolved() { return Platform::Sink<>(_onResolved); }

private:
    Platform::Ref<CurrencyController> _currency;
    std::string _moduleKey;
    std::string _currencyKey;
    bool _resolved = false;
    Platform::Event<> _onResolved;
};

} // namespace Economy
