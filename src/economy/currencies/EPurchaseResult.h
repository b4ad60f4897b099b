#pragma once

namespace Economy {

/// How a purchase ended: bought, or why not, for the caller to show. A refusal is also logged.
enum class EPurchaseResult : int
{
    Bought = 0,
    /// The currency holds less than the price (as shown this frame, and after this frame's
    /// purchases).
    NotEnoughCurrency = 1,
    /// The price is not a finite amount (a fault in the data).
    CannotBePriced = 2,
    /// The purchase has no currency to pay with (a fault in the data).
    NoCurrency = 3,
    /// What was asked for is not on sale now (not offered, at its last level, or another purchase
    /// is still raising its events).
    NotOnSale = 4,
};

} // namespace Economy
