#pragma once

#include "platform/core/Event.h"

namespace Game {

class CurrencyPack;
class ShopModule;
class TimeJump;

/// Performs the shop's two purchases and announces them. Main thread only.
class ShopController final
{
public:
    explicit ShopController(ShopModule& context)
        : _context(context)
    { }

    /// Gives the pack's amount times the multiplier (computed in single precision) and saves the
    /// economy in the background. The caller has settled payment (a completed store purchase, or
    /// a free pack its timer allows).
    void PurchaseCurrencyPack(CurrencyPack& currencyPack, float multiplier);
    /// Pays the tower's income for the jump's seconds times the multiplier, then takes the price
    /// once (not multiplied) and saves the economy at once. The caller has checked that the price
    /// can be paid. Answers the amount earned.
    double PurchaseTimeJump(TimeJump& timeJump, float multiplier);

    Platform::Sink<TimeJump&, float> OnPurchaseTimeJump()
    {
        return Platform::Sink<TimeJump&, float>(_onPurchaseTimeJump);
    }

    Platform::Sink<CurrencyPack&, float> OnPurchaseCurrencyPack()
    {
        return Platform::Sink<CurrencyPack&, float>(_onPurchaseCurrencyPack);
    }

private:
    ShopModule& _context;
    Platform::Event<TimeJump&, float> _onPurchaseTimeJump;
    Platform::Event<CurrencyPack&, float> _onPurchaseCurrencyPack;
};

} // namespace Game
