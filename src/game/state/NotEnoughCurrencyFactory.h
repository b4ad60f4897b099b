#pragma once

#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game {

/// An offer of hard currency for a shortfall: the amount to grant and the store product that
/// sells it. The empty deal has amount 0 and no product.
class CurrencyDeal final
{
public:
    CurrencyDeal() = default;

    CurrencyDeal(double currencyAmmount, Platform::DataAsset* iapProduct)
        : _currencyAmmount(currencyAmmount)
        , _iapProduct(iapProduct)
    { }

    double CurrencyAmmount() const { return _currencyAmmount; }

    /// The in-app purchase product asset; null for none.
    Platform::DataAsset* IapProduct() const { return _iapProduct.Get(); }

    bool operator==(const CurrencyDeal& other) const
    {
        return _currencyAmmount == other._currencyAmmount && IapProduct() == other.IapProduct();
    }

private:
    double _currencyAmmount = 0.0;
    Platform::Ref<Platform::DataAsset> _iapProduct;
};

/// Turns a missing amount of hard currency into the offer that covers it. Fields:
/// "_factoryMode" (0 minimal deal, 1 minimal deal with threshold, 2 selective deal),
/// "_iapProduct" (the minimal deal's product), "_useRound" (true), "_roundValue" (100),
/// "_ammountThreshold", "_currencyDeals" (objects {"_currencyAmmount", "_iapProduct"}, by
/// increasing amount).
class NotEnoughCurrencyFactory : public Platform::DataAsset
{
public:
    enum class EFactoryMode : int32_t
    {
        MinimalDeal = 0,
        MinimalDealWithThreshold = 1,
        SelectiveDeal = 2,
    };

    /// The offer for a missing amount, by the factory's mode; the empty deal (logged) when none.
    CurrencyDeal GetNotEnoughCurrencyDeal(double currencyValue) const;
    /// Rounded up to the next multiple of the round value when rounding is on.
    double GetRoundedValue(double currencyValue) const;
    CurrencyDeal GetMinimalDeal(double currencyValue) const;
    CurrencyDeal GetMinimalDealWithThreshold(double currencyValue) const;
    /// The first listed deal of at least that amount; the empty deal (logged) when none is.
    CurrencyDeal GetSelectiveDeal(double currencyValue) const;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For factories made in code (tests).
    void
    Set(EFactoryMode mode, Platform::DataAsset* product, bool useRound, int roundValue, float threshold,
        std::vector<CurrencyDeal> deals);

private:
    EFactoryMode _factoryMode = EFactoryMode::MinimalDealWithThreshold;
    Platform::Ref<Platform::DataAsset> _iapProduct;
    bool _useRound = true;
    int _roundValue = 100;
    float _ammountThreshold = 0.0f;
    std::vector<CurrencyDeal> _currencyDeals;
};

} // namespace Game
