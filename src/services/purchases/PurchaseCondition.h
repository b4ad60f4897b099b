#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Services::Purchases {

class InAppPurchasesModule;

/// Met by the first completed purchase (a mission's "buy something").
class PurchaseCondition final : public Framework::ICondition
{
public:
    /// `moduleKey` is kept for the record when the module itself is missing.
    PurchaseCondition(InAppPurchasesModule* module, std::string moduleKey);

    /// Null when there is no such module or it is gone.
    InAppPurchasesModule* GetInAppPurchasesModule() const { return _inAppPurchasesModule.Get(); }

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    Platform::Ref<InAppPurchasesModule> _inAppPurchasesModule;
    std::string _moduleKey;
};

/// Completes once, on the first `Completed` result after it started (results of purchases that
/// arrive later as pending purchases do not count).
class PurchaseConditionController final : public Framework::IConditionController
{
public:
    static constexpr std::string_view kMissionDescriptionKey = "Mission_Purchase_Description";

    explicit PurchaseConditionController(PurchaseCondition& condition);
    ~PurchaseConditionController() override;
    PurchaseConditionController(const PurchaseConditionController&) = delete;
    PurchaseConditionController& operator=(const PurchaseConditionController&) = delete;

    Platform::Sink<Framework::IConditionController&> OnProgress() override
    {
        return Platform::Sink<Framework::IConditionController&>(_onProgress);
    }

    Platform::Sink<Framework::IConditionController&> OnComplete() override
    {
        return Platform::Sink<Framework::IConditionController&>(_onComplete);
    }

    double Progress() const override { return _completed ? 1.0 : 0.0; }

    double CompleteValue() const override { return 1.0; }

    bool Check() override { return _completed; }

    /// Listens to results once the module is initialised; answers whether already completed.
    bool Start() override;
    void Stop() override;

    void Reset() override { }

    void Dispose() override;

    std::string MissionDescriptionKey() const override { return std::string(kMissionDescriptionKey); }

private:
    void ListenToResults();

    PurchaseCondition& _condition;
    bool _completed = false;
    Platform::Subscription _initializeSubscription;
    Platform::Subscription _resultSubscription;
    Platform::Event<Framework::IConditionController&> _onProgress;
    Platform::Event<Framework::IConditionController&> _onComplete;
};

/// The record: {"inAppPurchasesModule": module key}.
class PurchaseConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.InAppPurchases.PurchaseConditionConfig";

    std::string inAppPurchasesModule;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Services::Purchases
