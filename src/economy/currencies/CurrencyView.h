#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace Economy {

class CurrencyController;

/// The HUD display of one currency: a stand-in that shows the currency's visible value and lets
/// screens test and lower the shown amount while coins fly. It stores itself in its currency's
/// model when it is set up. Field: "_currency" (the `CurrencyController` asset name). The main
/// scene's HUD counter derives from it, so that screens reach the real counter through the model.
class CurrencyView : public Platform::Component
{
public:
    CurrencyController* Currency() const { return _currency.Get(); }

    /// The amount on display.
    virtual double ShownValue() const { return _shownValue; }

    /// Whether the shown amount covers `amount`.
    virtual bool CanSpend(double amount) const { return _shownValue >= amount; }

    /// Lowers the shown amount ahead of the currency (coins leaving the display).
    virtual void Lower(double amount);
    /// Names the currency without registering the display (it registers at `Setup`).
    void SetCurrency(CurrencyController* currency);

    /// Binds the display to a currency and registers it with the currency's model.
    void Setup(CurrencyController* currency);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    /// Tells the currency's followers that the display's amounts moved (`OnDisplayChange`).
    void NoteDisplayChange() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<CurrencyController> _currency;
    double _shownValue = 0.0;
    Platform::Subscription _changeSubscription;
};

} // namespace Economy
