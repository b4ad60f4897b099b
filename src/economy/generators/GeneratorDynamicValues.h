#pragma once

#include "framework/blocks/IDynamicValue.h"
#include "framework/blocks/IEquation.h"
#include "framework/modules/Module.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <memory>

namespace Economy::Generators {

class GeneratorsModule;

/// The tower's income per second passed through an equation, as a value that screens and
/// missions can follow. An asset ("IncomePerSecondDynamicValue") with the fields
/// "_generatorsModule" (the module's asset name), "_valueEquation" (an equation record, applied
/// to [income per second]; the income itself without one) and "_discardTemporaryBoost".
class IncomePerSecondDynamicValue final : public Platform::DataAsset, public Framework::IDynamicValue
{
public:
    IncomePerSecondDynamicValue();
    IncomePerSecondDynamicValue(
        GeneratorsModule* module, std::unique_ptr<Framework::IEquation> valueEquation, bool discardTemporaryBoost);
    ~IncomePerSecondDynamicValue() override;

    GeneratorsModule* GetGeneratorsModule() const;

    const Framework::IEquation* ValueEquation() const { return _valueEquation.get(); }

    bool DiscardTemporaryBoost() const { return _discardTemporaryBoost; }

    /// The equation at [income]; the income when there is no equation; 0 for a value that is not
    /// a finite number.
    double Evaluate(double incomePerSecond) const;

    std::unique_ptr<Framework::IDynamicValueController> GetController() override;
    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::Ref<Framework::Module> _generatorsModule;
    std::unique_ptr<Framework::IEquation> _valueEquation;
    bool _discardTemporaryBoost = false;
};

/// Follows the tower's total income; raises `OnValueChange` with the change of the value (new
/// minus old), only when it changes. Main thread only.
class IncomePerSecondDynamicValueController final : public Framework::IDynamicValueController
{
public:
    explicit IncomePerSecondDynamicValueController(IncomePerSecondDynamicValue& dynamicValue);
    ~IncomePerSecondDynamicValueController() override;

    double Value() const override { return _value; }

    Platform::Sink<double> OnValueChange() override { return Platform::Sink<double>(_onValueChange); }

    void Dispose();

private:
    void SubscribeToTotal(GeneratorsModule& module);
    void OnTotalChange();
    double ComputeValue() const;

    IncomePerSecondDynamicValue& _dynamicValue;
    double _value = 0.0;
    Platform::Subscription _initializeSubscription;
    Platform::Subscription _totalSubscription;
    Platform::Event<double> _onValueChange;
};

} // namespace Economy::Generators
