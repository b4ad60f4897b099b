#pragma once

#include "economy/currencies/CurrencyBinding.h"
#include "framework/blocks/IPrice.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace Economy {

class CurrencyController;
class CurrencyPriceConfig;

/// A price paid in one currency, with a discount that grows towards a free price.
class CurrencyPrice final : public Framework::IPrice
{
public:
    /// The price of a record; its currency arrives once the economy module is loaded.
    explicit CurrencyPrice(const CurrencyPriceConfig& config);
    CurrencyPrice(CurrencyController* currency, float baseAmount);

    CurrencyController* Currency() const { return _currency->Currency(); }

    float BaseAmount() const { return _baseAmmount; }

    /// The base amount less the discount.
    float Ammount() const;

    bool IsFree() const { return Ammount() <= 0.0f; }

    /// Whether the currency's working value covers the price, so that a second payment in the
    /// same frame sees the first one. A free price can always be paid.
    bool CanPay() const;
    /// Takes the price from the currency and raises `OnPay`. Refused (false, with a warning, no
    /// event) when the currency cannot cover it. Does not save: callers save afterwards.
    bool Pay();
    /// Raises the discount by `substractMultiplier`, never above a free price.
    void ImprovePriceMultiplier(float substractMultiplier);

    /// Raised after every payment.
    Platform::Sink<Framework::IPrice&> OnPay() { return Platform::Sink<Framework::IPrice&>(_onPay); }

    std::unique_ptr<Framework::IPriceConfig> GetConfig() const override;

private:
    std::shared_ptr<CurrencyBinding> _currency;
    float _baseAmmount = 0.0f;
    float _substractMultiplier = 0.0f;
    Platform::Event<Framework::IPrice&> _onPay;
};

/// The record of a currency price: "baseAmount", "economyModule", "currency".
class CurrencyPriceConfig final : public Framework::IPriceConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.CurrencyPriceConfig";

    float baseAmount = 0.0f;
    std::string economyModule;
    std::string currency;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IPrice> Get() const override;
};

} // namespace Economy
