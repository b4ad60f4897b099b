/*
 * Keeps the amount a currency display shows, which can run below the currency's value for a while.
 * `Awake` calls `Setup`, which copies the value, registers the display with the model and
 * subscribes to changes. Screens call `Lower` ahead of the currency, and the change handler brings
 * the two together afterwards.
 */
#include "economy/currencies/CurrencyView.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Economy {

void CurrencyView::Lower(double amount)
{
    if (amount > 0.0)
    {
        _shownValue -= amount;
        NoteDisplayChange();
    }
}

void CurrencyView::NoteDisplayChange() const
{
    if (CurrencyController* currency = _currency.Get())
    {
        currency->NoteDisplayChange();
    }
}

void CurrencyView::SetCurrency(CurrencyController* currency)
{
    _currency = currency;
}

void CurrencyView::Setup(CurrencyController* currency)
{
    // Dropped before the null check, so that a display set up with null no longer follows its
    // former currency.
    _changeSubscription.Reset();
    _currency = currency;
    if (currency == nullptr)
    {
        return;
    }
    _shownValue = currency->Value();
    if (CurrencyModel* model = currency->Model())
    {
        model->Setup(this);
    }
    currency->NoteDisplayChange();
    _changeSubscription = currency->OnChange().Subscribe([this](double delta) {
        if (delta > 0.0)
        {
            // Gains show at once; losses were lowered by the screen that spent the money.
            _shownValue += delta;
        }
        if (const CurrencyController* live = _currency.Get())
        {
            // From 100, `Lower(30)` shows 70; when the currency then drops to 70, the minimum
            // stays 70 and the loss is not counted twice.
            _shownValue = std::min(_shownValue, live->Value());
        }
    });
}

void CurrencyView::Deserialize(const Platform::FieldReader& fields)
{
    CurrencyController* currency = nullptr;
    if (fields.ReadAsset("_currency", currency))
    {
        _currency = currency;
    }
}

void CurrencyView::Awake()
{
    Setup(_currency.Get());
}

void CurrencyView::OnDestroy()
{
    _changeSubscription.Reset();
    if (CurrencyController* currency = _currency.Get())
    {
        // Another display may have registered since, and its entry must stay.
        if (CurrencyModel* model = currency->Model(); model != nullptr && model->View() == this)
        {
            model->Setup(nullptr);
            currency->NoteDisplayChange();
        }
    }
}

} // namespace Economy
