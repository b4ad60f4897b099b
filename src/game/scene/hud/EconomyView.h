#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <vector>

namespace Economy {
class EconomyModule;
}

namespace Game {

class CurrencyView;

/// Starts the main scene's HUD counters once the economy is ready: each counter registers on its
/// currency as soon as the economy has initialised, and shows its value once every module of the
/// scene has loaded. Fields: "_economyModule" (asset), "_softCurrencyView", "_hardCurrencyView",
/// "_spinWheelTicketsView" (object names), "_currenciesViews" (object names, in start order).
/// Main thread only.
class EconomyView final : public Platform::Component
{
public:
    CurrencyView* SoftCurrencyView() const { return _softCurrencyView.Get(); }

    CurrencyView* HardCurrencyView() const { return _hardCurrencyView.Get(); }

    /// None in a scene without a spin-wheel counter.
    CurrencyView* SpinWheelTicketsView() const { return _spinWheelTicketsView.Get(); }

    Economy::EconomyModule* EconomyModule() const { return _economyModule.Get(); }

    /// For views built in code: the module and the counters to start.
    void Configure(
        Economy::EconomyModule* economy, CurrencyView* soft, CurrencyView* hard, CurrencyView* tickets,
        std::vector<CurrencyView*> views);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEconomyReady();
    void InitViews();

    Platform::Ref<Economy::EconomyModule> _economyModule;
    Platform::ComponentRef<CurrencyView> _softCurrencyView;
    Platform::ComponentRef<CurrencyView> _hardCurrencyView;
    Platform::ComponentRef<CurrencyView> _spinWheelTicketsView;
    std::vector<Platform::ComponentRef<CurrencyView>> _currenciesViews;
    Platform::Subscription _initialize;
    Platform::Subscription _loadComplete;
};

} // namespace Game
