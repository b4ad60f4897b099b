/*
 * Offers the generators' total income per second, passed through an optional equation, as a value
 * that listeners can follow. The asset holds the module reference, the equation and the boost
 * flag; its controller computes a first value on construction, then subscribes to the total, at
 * once or after the module has initialised. Each change of the total makes it compute the value
 * again and raise the difference. The controller keeps a plain reference to the asset, so the
 * asset must outlive it.
 */
#include "economy/generators/GeneratorDynamicValues.h"

#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"

#include <array>
#include <cmath>

namespace Economy::Generators {

IncomePerSecondDynamicValue::IncomePerSecondDynamicValue() = default;

IncomePerSecondDynamicValue::IncomePerSecondDynamicValue(
    GeneratorsModule* module, std::unique_ptr<Framework::IEquation> valueEquation, bool discardTemporaryBoost)
    : _generatorsModule(static_cast<Framework::Module*>(module))
    , _valueEquation(std::move(valueEquation))
    , _discardTemporaryBoost(discardTemporaryBoost)
{ }

IncomePerSecondDynamicValue::~IncomePerSecondDynamicValue() = default;

GeneratorsModule* IncomePerSecondDynamicValue::GetGeneratorsModule() const
{
    return static_cast<GeneratorsModule*>(_generatorsModule.Get());
}

double IncomePerSecondDynamicValue::Evaluate(double incomePerSecond) const
{
    double value = incomePerSecond;
    if (_valueEquation)
    {
        const std::array<double, 1> vars{incomePerSecond};
        value = _valueEquation->Calc(vars);
    }
    // NaN must not get through: it compares unequal even to itself, so OnTotalChange would see a
    // change each time.
    return std::isfinite(value) ? value : 0.0;
}

std::unique_ptr<Framework::IDynamicValueController> IncomePerSecondDynamicValue::GetController()
{
    return std::make_unique<IncomePerSecondDynamicValueController>(*this);
}

void IncomePerSecondDynamicValue::Deserialize(const Platform::FieldReader& fields)
{
    GeneratorsModule* module = nullptr;
    // When no asset is read, the module set earlier stays in place.
    if (fields.ReadAsset("_generatorsModule", module))
    {
        _generatorsModule = static_cast<Framework::Module*>(module);
    }
    _valueEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_valueEquation"));
    fields.Read("_discardTemporaryBoost", _discardTemporaryBoost);
}

IncomePerSecondDynamicValueController::IncomePerSecondDynamicValueController(IncomePerSecondDynamicValue& dynamicValue)
    : _dynamicValue(dynamicValue)
{
    // Computed before any subscription, so Value() has an answer right after construction.
    _value = ComputeValue();
    GeneratorsModule* module = _dynamicValue.GetGeneratorsModule();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        SubscribeToTotal(*module);
        return;
    }
    // The handler holds a Ref instead of the bare pointer and checks it again when the event
    // arrives, which may be much later.
    Platform::Ref<Framework::Module> ref(module);
    _initializeSubscription = module->OnInitialize().Subscribe([this, ref]() {
        _initializeSubscription.Reset();
        if (auto* m = static_cast<GeneratorsModule*>(ref.Get()))
        {
            SubscribeToTotal(*m);
        }
    });
}

IncomePerSecondDynamicValueController::~IncomePerSecondDynamicValueController()
{
    Dispose();
}

double IncomePerSecondDynamicValueController::ComputeValue() const
{
    GeneratorsModule* module = _dynamicValue.GetGeneratorsModule();
    GeneratorsController* controller = module != nullptr ? module->Controller() : nullptr;
    const double total =
        controller != nullptr ? controller->GetTotalPowerPerSecond(_dynamicValue.DiscardTemporaryBoost()) : 0.0;
    // Without a module or controller the total is 0, yet it still goes through the equation, so
    // the value need not be 0.
    return _dynamicValue.Evaluate(total);
}

void IncomePerSecondDynamicValueController::SubscribeToTotal(GeneratorsModule& module)
{
    if (GeneratorsController* controller = module.Controller())
    {
        // The event carries no number; the handler pulls the new total through ComputeValue. It
        // captures this, so the subscription must not outlive the controller.
        _totalSubscription = controller->OnTotalPowerPerSecondChange().Subscribe([this]() { OnTotalChange(); });
    }
}

void IncomePerSecondDynamicValueController::OnTotalChange()
{
    const double old = _value;
    _value = ComputeValue();
    if (_value != old)
    {
        // _value is already updated here, so a listener that reads Value() sees the new one. Going
        // from 100 to 130 raises 30.
        _onValueChange.Raise(_value - old);
    }
}

void IncomePerSecondDynamicValueController::Dispose()
{
    // Listeners go first, then the two subscriptions whose handlers point at this object.
    _onValueChange.Clear();
    _initializeSubscription.Reset();
    _totalSubscription.Reset();
}

} // namespace Economy::Generators
