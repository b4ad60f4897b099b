/*
 * Connects a pair of keys to a live currency, either by loading the economy module or from a
 * currency already at hand. Until a currency is present, the key getters answer from the stored
 * keys, so an owner can write its record at any time.
 */
#include "economy/currencies/CurrencyBinding.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "platform/app/Engine.h"

namespace Economy {

std::shared_ptr<CurrencyBinding> CurrencyBinding::Resolve(std::string moduleKey, std::string currencyKey)
{
    auto binding = std::make_shared<CurrencyBinding>();
    binding->_moduleKey = std::move(moduleKey);
    binding->_currencyKey = std::move(currencyKey);
    // Without an engine or a module key there is nothing to load, so the binding is finished at
    // once. The event is not raised on this path, so callers should test IsResolved before waiting
    // for it.
    if (!Platform::Engine::HasCurrent() || binding->_moduleKey.empty())
    {
        binding->_resolved = true;
        return binding;
    }
    auto request = Platform::Engine::Current().GetResources().LoadAsync(binding->_moduleKey);
    // The callback holds its own shared pointer, which keeps the binding alive until the load has
    // finished.
    request->Then([binding](Platform::DataAsset* asset) {
        // A null asset or one of another type fails this cast; the currency then stays absent, but
        // the lookup still counts as finished.
        if (auto* module = dynamic_cast<EconomyModule*>(asset))
        {
            binding->_currency = module->GetCurrency(binding->_currencyKey);
        }
        // The flag and the currency are set before the event, so listeners find both in place.
        binding->_resolved = true;
        binding->_onResolved.Raise();
    });
    return binding;
}

std::shared_ptr<CurrencyBinding> CurrencyBinding::Of(CurrencyController* currency)
{
    auto binding = std::make_shared<CurrencyBinding>();
    binding->_currency = currency;
    binding->_resolved = true;
    if (currency != nullptr)
    {
        binding->_currencyKey = currency->Key();
        if (const EconomyModule* module = currency->Context())
        {
            binding->_moduleKey = module->Key();
        }
    }
    return binding;
}

std::string CurrencyBinding::ModuleKey() const
{
    // The currency's module is asked on each call, because a currency bound by Of may have had no
    // module at that time.
    if (const CurrencyController* currency = _currency.Get())
    {
        if (const EconomyModule* module = currency->Context())
        {
            return module->Key();
        }
    }
    return _moduleKey.empty() ? std::string(kDefaultModuleKey) : _moduleKey;
}

std::string CurrencyBinding::CurrencyKey() const
{
    if (const CurrencyController* currency = _currency.Get())
    {
        return currency->Key();
    }
    return _currencyKey;
}

} // namespace Economy
