/*
 * Brings the HUD counters up in two waits, one after the other: first for the economy module to
 * initialise, then for the modules manager to finish loading. A wait is skipped when its condition
 * already holds, so the whole chain can run inside Start. Both steps walk the same list, so a
 * counter given only as the soft, hard or tickets one is not started here.
 */
#include "game/scene/hud/EconomyView.h"

#include "economy/currencies/EconomyModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/io/FieldReader.h"

namespace Game {

void EconomyView::Configure(
    Economy::EconomyModule* economy, CurrencyView* soft, CurrencyView* hard, CurrencyView* tickets,
    std::vector<CurrencyView*> views)
{
    _economyModule = economy;
    _softCurrencyView = soft;
    _hardCurrencyView = hard;
    _spinWheelTicketsView = tickets;
    // A second call replaces the list instead of adding to it.
    _currenciesViews.clear();
    for (CurrencyView* view : views)
    {
        _currenciesViews.emplace_back(view);
    }
}

void EconomyView::Start()
{
    Economy::EconomyModule* economy = _economyModule.Get();
    if (economy == nullptr)
    {
        Framework::Log::Warn("EconomyView", "No economy module: the HUD counters stay empty");
        return;
    }
    if (economy->IsInitialized())
    {
        OnEconomyReady();
        return;
    }
    _initialize = economy->OnInitialize().Subscribe([this]() {
        // Dropped on the first raise, so that a later one does not set the counters up again.
        _initialize.Reset();
        OnEconomyReady();
    });
}

// Every counter in the list is set up before the first one is started, also when loading has
// already finished.
void EconomyView::OnEconomyReady()
{
    Economy::EconomyModule* economy = _economyModule.Get();
    Framework::ModulesManager* manager = economy != nullptr ? economy->GetModulesManager() : nullptr;
    for (auto& view : _currenciesViews)
    {
        if (view)
        {
            view->Setup();
        }
    }
    // Without a manager there is no loading to wait for, so the counters start at once.
    if (manager == nullptr || manager->IsLoaded())
    {
        InitViews();
        return;
    }
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _loadComplete.Reset();
        InitViews();
    });
}

void EconomyView::InitViews()
{
    for (auto& view : _currenciesViews)
    {
        if (view)
        {
            view->Init();
        }
    }
}

void EconomyView::OnDestroy()
{
    // Both handlers capture this component, so neither subscription may outlive it.
    _initialize.Reset();
    _loadComplete.Reset();
}

void EconomyView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Economy::EconomyModule* economy = nullptr;
    // When the read fails, the module set earlier stays in place.
    if (fields.ReadAsset("_economyModule", economy))
    {
        _economyModule = economy;
    }
    _softCurrencyView.Read(fields, "_softCurrencyView");
    _hardCurrencyView.Read(fields, "_hardCurrencyView");
    _spinWheelTicketsView.Read(fields, "_spinWheelTicketsView");
    Platform::ReadRefs(fields, "_currenciesViews", _currenciesViews);
}

} // namespace Game
