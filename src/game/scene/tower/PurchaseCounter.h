#pragma once

#include "platform/core/Object.h"

namespace Economy {
class CurrencyController;
class CurrencyView;
} // namespace Economy

namespace Game {

/// The HUD counter of a currency as the tower's panels use it: the amount on display, whether it
/// covers a cost, and the changes a panel makes to it. Found through the currency's model; every
/// call is safe without a counter (the currency's own value stands in). Main thread only.
class PurchaseCounter final
{
public:
    PurchaseCounter() = default;
    explicit PurchaseCounter(Economy::CurrencyController* currency);

    Economy::CurrencyController* Currency() const { return _currency.Get(); }

    /// The amount on display (coins still flying in do not count).
    double CurrencyValue() const;
    /// Whether the amount on display covers `cost`.
    bool CanSpend(double cost) const;
    /// Money left the display (a purchase the panel just paid).
    void Substract(double cost);
    /// An earning shown without flying coins (at the counter's next late update).
    void Add(double amount);

private:
    Economy::CurrencyView* View() const;

    Platform::Ref<Economy::CurrencyController> _currency;
};

} // namespace Game
