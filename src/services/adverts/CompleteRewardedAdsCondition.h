#pragma once

#include "framework/blocks/CountingConditionController.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Services::Adverts {

class AdsModule;

/// A mission condition met after N rewarded adverts watched to their reward, whatever their
/// placement; N is the equation's value with no variables.
class CompleteRewardedAdsCondition final : public Framework::ICondition
{
public:
    /// `moduleKey` is kept for the record when the module itself is missing.
    CompleteRewardedAdsCondition(
        AdsModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> equation);

    /// Null when there is no such module or it is gone.
    AdsModule* GetAdsModule() const { return _adsModule.Get(); }

    const Framework::IEquation* AdsNeededEquation() const { return _adsNeededEquation.get(); }

    /// N; 1 (logged) when there is no equation or it gives no count.
    double NeededCount() const;

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    Platform::Ref<AdsModule> _adsModule;
    std::string _moduleKey;
    std::unique_ptr<Framework::IEquation> _adsNeededEquation;
};

/// Counts rewarded closes with reward for one use of the condition, from the moment the adverts
/// module is set up (its provider is there; an advert may be shown before the module has finished
/// starting, which waits for both kinds of advert). Destroying it disposes it.
class CompleteRewardedAdsConditionController final : public Framework::CountingConditionController
{
public:
    static constexpr std::string_view kMissionDescriptionKey = "Mission_CompleteRewardedAds_Description";
    static constexpr std::string_view kMissionIconAddress = "CompleteRewardedAdsIcon";

    CompleteRewardedAdsConditionController(
        CompleteRewardedAdsCondition& condition, double completeValue, double progress);
    ~CompleteRewardedAdsConditionController() override;
    CompleteRewardedAdsConditionController(const CompleteRewardedAdsConditionController&) = delete;
    CompleteRewardedAdsConditionController& operator=(const CompleteRewardedAdsConditionController&) = delete;

    /// Answers whether met already; otherwise counts from the module's set-up on.
    bool Start() override;
    void Stop() override;
    void Reset() override;

    std::string MissionDescriptionKey() const override { return std::string(kMissionDescriptionKey); }

    /// "Watch {0} videos" with N.
    std::string MissionDescription() const override;
    void SetMissionIcon(Framework::Image& image) const override;

private:
    void Listen();
    void OnRewardedAdClose(bool rewarded);

    CompleteRewardedAdsCondition& _condition;
    Platform::Subscription _setupSubscription;
    Platform::Subscription _closeSubscription;
};

/// The record of the condition: {"adsModule": module key, "adsNeededEquation": an equation record}.
class CompleteRewardedAdsConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Ads.CompleteRewardedAdsConditionConfig";

    std::string adsModule;
    Framework::EquationConfig adsNeededEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Services::Adverts
