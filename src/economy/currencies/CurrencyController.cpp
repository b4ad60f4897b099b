/*
 * Keeps a currency's balance as a working amount and a published amount. Setup seeds only the
 * working one, from the model or from a save, and Add, Substract and Set change it without telling
 * listeners. Init registers with the late-update manager, whose OnLateUpdate call runs Sync, which
 * copies the working amount across and raises one event with the difference. Dispose undoes the
 * registration and the subscriptions.
 */
#include "economy/currencies/CurrencyController.h"

#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/currencies/EconomySaveData.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <cmath>

namespace Economy {

CurrencyController::~CurrencyController()
{
    // The late-update manager may already be gone when the assets are torn down; the reference
    // reads as null then.
    if (auto* manager = _lateUpdateManager.Get())
    {
        manager->Remove(this);
    }
}

const std::string& CurrencyController::Key() const
{
    if (const CurrencyModel* model = _model.Get())
    {
        return model->Key();
    }
    return Name();
}

void CurrencyController::SetModel(CurrencyModel* model)
{
    _model = model;
}

void CurrencyController::Setup(EconomyModule& context)
{
    _context = &context;
    const CurrencyModel* model = _model.Get();
    _frameCurrencyValue = model != nullptr ? model->StartingValue() : 0.0;
}

void CurrencyController::Setup(EconomyModule& context, const CurrencyData& currencyData)
{
    // Tested before the sign because NaN < 0.0 is false: a NaN amount would pass the check below
    // and become the balance.
    if (!std::isfinite(currencyData.Ammount()))
    {
        Framework::Log::Warn(
            "CurrencyController", "The saved amount of {0} is not a number; it starts from its starting value", Key());
        Setup(context);
        return;
    }
    if (currencyData.Ammount() < 0.0)
    {
        // No currency is ever below zero: the file was damaged.
        Framework::Log::Warn(
            "CurrencyController",
            "The saved amount of {0} is negative ({1}); it starts from its starting value",
            Key(),
            currencyData.Ammount());
        Setup(context);
        return;
    }
    _context = &context;
    // Only the working amount is seeded. With a save of 250 and a published value still at 0, the
    // next Sync raises OnChange with 250; calling SyncSilent first publishes it without that
    // event.
    _frameCurrencyValue = currencyData.Ammount();
}

void CurrencyController::Init()
{
    Framework::LateUpdateManager* manager = Framework::LateUpdateManager::Instance();
    if (manager == nullptr)
    {
        return;
    }
    // A currency initialised again under another manager leaves the old one first, so that both do
    // not update it.
    if (auto* previous = _lateUpdateManager.Get(); previous != nullptr && previous != manager)
    {
        previous->Remove(this);
    }
    _lateUpdateManager = manager;
    manager->Add(*this);
}

void CurrencyController::Add(double value)
{
    // Zero, negative and non-finite amounts are ignored (NaN fails the comparison).
    if (value > 0.0 && std::isfinite(value))
    {
        _frameCurrencyValue += value;
    }
}

void CurrencyController::Substract(double value)
{
    if (value > 0.0 && std::isfinite(value))
    {
        _frameCurrencyValue -= value;
    }
}

void CurrencyController::Set(double value)
{
    if (!std::isfinite(value))
    {
        Framework::Log::Warn("CurrencyController", "Refused to set {0} to a value that is not a number", Key());
        return;
    }
    _frameCurrencyValue = value;
}

void CurrencyController::Sync()
{
    // Changes that cancel out within a frame, such as Add(5) then Substract(5), end here without
    // an event.
    if (_frameCurrencyValue == _value)
    {
        return;
    }
    const double previous = _value;
    // Stored before the event, so a listener calling Value() reads the new amount: going from 100
    // to 130 raises 30.
    _value = _frameCurrencyValue;
    _onChange.Raise(_value - previous);
}

void CurrencyController::SyncSilent()
{
    if (_frameCurrencyValue == _value)
    {
        return;
    }
    // The next OnChange delta is counted from this value, so the silently published part is not
    // reported there later.
    _value = _frameCurrencyValue;
    _onDisplayChange.Raise();
}

void CurrencyController::Dispose()
{
    if (auto* manager = _lateUpdateManager.Get())
    {
        manager->Remove(this);
    }
    _lateUpdateManager.Reset();
    _onChange.Clear();
    _onDisplayChange.Clear();
}

void CurrencyController::OnLateUpdate()
{
    Sync();
}

void CurrencyController::Deserialize(const Platform::FieldReader& fields)
{
    CurrencyModel* model = nullptr;
    if (fields.ReadAsset("_model", model))
    {
        _model = model;
    }
    else if (!fields.Has("_model"))
    {
        fields.Error("a currency needs its \"_model\"");
    }
}

bool CurrencyController::RequestSave(ESaveTiming timing) const
{
    EconomyModule* economy = _context.Get();
    EconomyPersistenceManager* persistence = economy != nullptr ? economy->Persistence() : nullptr;
    if (persistence == nullptr)
    {
        // Having nothing to save to counts as success, so callers can treat false as a real write
        // failure.
        return true;
    }
    switch (timing)
    {
        case ESaveTiming::Now:
            return persistence->Save();
        case ESaveTiming::Async:
            persistence->SaveAsync();
            return true;
        case ESaveTiming::Debounced:
            persistence->WaitAndSaveAsync();
            return true;
    }
    return true;
}

} // namespace Economy
