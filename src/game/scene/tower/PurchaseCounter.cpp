/*
 * Answers what a currency's display shows and whether it covers a cost, and passes a panel's
 * spending and gains on to that display. Reads go through the view of the currency's model and
 * fall back to the currency's own value when there is no view. The two changing calls touch
 * displays and leave the currency itself alone, so paying is the caller's job.
 */
#include "game/scene/tower/PurchaseCounter.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyView.h"
#include "game/scene/hud/CurrencyView.h"

namespace Game {

PurchaseCounter::PurchaseCounter(Economy::CurrencyController* currency)
    : _currency(currency)
{ }

Economy::CurrencyView* PurchaseCounter::View() const
{
    Economy::CurrencyController* currency = _currency.Get();
    if (currency == nullptr || currency->Model() == nullptr)
    {
        return nullptr;
    }
    return currency->Model()->View();
}

double PurchaseCounter::CurrencyValue() const
{
    if (Economy::CurrencyView* view = View())
    {
        return view->ShownValue();
    }
    // With no currency at all the amount reads 0, so CanSpend then accepts a cost of 0 but refuses
    // 5.
    const Economy::CurrencyController* currency = _currency.Get();
    return currency != nullptr ? currency->Value() : 0.0;
}

bool PurchaseCounter::CanSpend(double cost) const
{
    if (Economy::CurrencyView* view = View())
    {
        return view->CanSpend(cost);
    }
    return CurrencyValue() >= cost;
}

void PurchaseCounter::Substract(double cost)
{
    if (Economy::CurrencyView* view = View())
    {
        view->Lower(cost);
    }
}

void PurchaseCounter::Add(double amount)
{
    // A plain display follows gains by itself; the HUD counter lags until told.
    if (Game::CurrencyView* hud = Game::CurrencyView::Of(_currency.Get()))
    {
        hud->Add(amount);
    }
}

} // namespace Game
