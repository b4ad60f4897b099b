#pragma once

#include "economy/currencies/CurrencyBinding.h"
#include "framework/blocks/CountingConditionController.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace Economy {

class CurrencyController;
class ChangeCurrencyValueConditionConfig;
class CurrencyValueConditionConfig;

/// The shared body of the two currency conditions: a currency and the equation of the target.
class CurrencyConditionBase : public Framework::ICondition
{
public:
    CurrencyController* Currency() const { return _currency->Currency(); }

    const std::shared_ptr<CurrencyBinding>& Binding() const { return _currency; }

    Framework::IEquation* ValueEquation() const { return _valueEquation.get(); }

    /// The target: the equation computed with no variables (0 without an equation).
    double ComputeTarget() const;

protected:
    CurrencyConditionBase(std::shared_ptr<CurrencyBinding> currency, std::unique_ptr<Framework::IEquation> equation)
        : _currency(std::move(currency))
        , _valueEquation(std::move(equation))
    { }

private:
    std::shared_ptr<CurrencyBinding> _currency;
    std::unique_ptr<Framework::IEquation> _valueEquation;
};

/// The shared body of the two currency condition controllers: events, progress, target and the
/// subscription to the currency's coalesced changes (taken up later when the currency arrives
/// after `Start`).
class CurrencyConditionControllerBase : public Framework::CountingConditionController
{
public:
    ~CurrencyConditionControllerBase() override;

    bool Start() override;
    void Stop() override;

protected:
    CurrencyConditionControllerBase(CurrencyConditionBase& condition, double completeValue, double progress)
        : CountingConditionController(completeValue, progress)
        , _base(condition)
    { }

    /// A change of the currency's visible value.
    virtual void OnCurrencyChange(double delta) = 0;

    /// The currency arrived after `Start`.
    virtual void OnCurrencyArrived() { }

    void Listen(CurrencyController& currency);

    CurrencyConditionBase& _base;

private:
    Platform::Subscription _changeSubscription;
    Platform::Subscription _resolvedSubscription;
};

/// Met by earning (positive target) or spending (negative target) an amount of a currency.
class ChangeCurrencyValueCondition final : public CurrencyConditionBase
{
public:
    /// The condition of a record; its currency arrives once the economy module is loaded.
    explicit ChangeCurrencyValueCondition(const ChangeCurrencyValueConditionConfig& config);
    ChangeCurrencyValueCondition(CurrencyController* currency, std::unique_ptr<Framework::IEquation> valueEquation);

    std::unique_ptr<Framework::IConditionController> GetController() override;
    /// Resumes from a stored target and progress; met at once when the progress covers it.
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;
};

/// Counts the coalesced changes of a currency in the direction of the target.
class ChangeCurrencyValueConditionController final : public CurrencyConditionControllerBase
{
public:
    ChangeCurrencyValueConditionController(ChangeCurrencyValueCondition& condition, double target, double progress);

    /// The amount to earn or spend: the target's magnitude.
    double CompleteValue() const override;
    bool Check() override;
    void Reset() override;
    /// "Spend" (negative target) or "Earn", followed by the currency's view key.
    std::string MissionKey() const;
    /// "Mission_" + mission key + "_Description".
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

protected:
    void OnCurrencyChange(double delta) override;
};

/// Met while a currency has reached at least a value (the highest value seen counts).
class CurrencyValueCondition final : public CurrencyConditionBase
{
public:
    explicit CurrencyValueCondition(const CurrencyValueConditionConfig& config);
    CurrencyValueCondition(CurrencyController* currency, std::unique_ptr<Framework::IEquation> valueEquation);

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;
};

/// Follows the highest visible value of a currency.
class CurrencyValueConditionController final : public CurrencyConditionControllerBase
{
public:
    CurrencyValueConditionController(CurrencyValueCondition& condition, double target, double progress);

    bool Check() override;
    void Reset() override;
    /// "Mission_" + view key + "Value_Description".
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

protected:
    void OnCurrencyChange(double delta) override;
    void OnCurrencyArrived() override;

private:
    void FollowValue();
};

/// The record of an earn-or-spend condition: "economyModule", "currency", "valueEquation".
class ChangeCurrencyValueConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Economy.ChangeCurrencyValueConditionConfig";

    std::string economyModule;
    std::string currency;
    Framework::EquationConfig valueEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// The record of a value condition: "economyModule", "currency", "valueEquation".
class CurrencyValueConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Economy.CurrencyValueConditionConfig";

    std::string economyModule;
    std::string currency;
    Framework::EquationConfig valueEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Economy
